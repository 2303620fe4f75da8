// The job-notification object of the tests (qeljobreceiver.h).
#include "qeljobreceiver.h"

#include "qeltestsupport.h"
#include "welkjobnotify.h"

// Answers COM calls as a plain IDispatch object and keeps what arrives for a test to look up.
// Notifications come in through Invoke, which unpacks one, appends it to received and then runs
// the test's hook; the query methods at the end are linear searches over that same vector. Nothing
// here locks it, so a query must not overlap an incoming call on another thread.
HRESULT WINAPI Receiver::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI Receiver::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_refs);
}

ULONG WINAPI Receiver::Release()
{
    // Owned by the test; never deleted through COM.
    return (ULONG)InterlockedDecrement(&m_refs);
}

HRESULT WINAPI Receiver::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT WINAPI Receiver::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT WINAPI Receiver::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    // The position in this table plus one is the dispatch id that Invoke tests for, so the order
    // must stay. Names compare without regard to case: "statuschange" matches index 1 and gets id
    // 2. Names after the first stay unknown without changing the result.
    static const char* const known[] = {"JobNotification", "StatusChange", "SetLogonInfoEx"};
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    for (int k = 0; k < 3; ++k) {
        BSTR wide = NewBstr(known[k]);
        if (lstrcmpiW(names[0], wide) == 0)
            ids[0] = k + 1;
        SysFreeString(wide);
    }
    return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT WINAPI Receiver::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO*, UINT*)
{
    if (result)
        VariantInit(result);
    if (id == 1 || id == 2) {
        if (params->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        // A StatusChange is accepted but not recorded, so the queries do not see it.
        if (id == 2)
            return S_OK;
        WelkJobNotifyUnpacker u(params->rgvarg[0]);
        Received r{u.GetJobID(), u.GetStatus(), u.GetDate(), u.GetNode(), u.GetOutput(),
                   u.GetError()};
        // Recorded before the hook runs, so the hook can already ask Finished or Output about it.
        received.push_back(r);
        if (onNotification)
            onNotification(r);
        return S_OK;
    }
    if (id == 3) {
        logonTexts.clear();
        // DISPPARAMS holds the arguments last first; counting down restores the caller's order, so
        // of seven texts rgvarg[6] becomes logonTexts[0].
        for (UINT i = params->cArgs; i-- > 0;)
            logonTexts.push_back(V_VT(&params->rgvarg[i]) == VT_BSTR ? Narrow(V_BSTR(&params->rgvarg[i]))
                                                                    : "<not a text>");
        ++logonCalls;
        if (onLogon)
            onLogon();
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

std::vector<Received> Receiver::Of(unsigned long jobId) const
{
    std::vector<Received> of;
    for (const Received& r : received)
        if (r.jobId == jobId)
            of.push_back(r);
    return of;
}

bool Receiver::Finished(unsigned long jobId) const
{
    for (const Received& r : received)
        if (r.jobId == jobId &&
            (r.status == kCompleted || r.status == kFailed || r.status == kExpired))
            return true;
    return false;
}

unsigned long Receiver::LastStatus(unsigned long jobId) const
{
    // Later matches overwrite earlier ones: statuses 2, 8, 6 give 6.
    unsigned long status = 0;
    for (const Received& r : received)
        if (r.jobId == jobId)
            status = r.status;
    return status;
}

std::string Receiver::Output(unsigned long jobId) const
{
    std::string output;
    for (const Received& r : received)
        if (r.jobId == jobId)
            output += r.output;
    return output;
}
