// Test support of the console (consoleclient.h).
#include "consoleclient.h"

#include "welkjobnotify.h"

namespace {

BSTR Wide(const char* text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, (UINT)(n - 1));
    MultiByteToWideChar(CP_ACP, 0, text, -1, b, n);
    return b;
}

VARIANT Element(const std::string& text)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = Wide(text.c_str());
    return v;
}

}  // namespace

VARIANT ArgTextValue(const char* text)
{
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = text ? Wide(text) : nullptr;
    return v;
}

VARIANT ArgLongValue(long value)
{
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT ArgBoolValue(bool value)
{
    VARIANT v;
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT ArgOutText(BSTR* place)
{
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&v) = place;
    return v;
}

VARIANT ArgOutLong(LONG* place)
{
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_I4;
    V_I4REF(&v) = place;
    return v;
}

VARIANT ArgVariantRef(VARIANT* place)
{
    VARIANT v;
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = place;
    return v;
}

VARIANT Destinations(const std::vector<std::pair<std::string, std::string>>& pairs,
                     VARTYPE elementType)
{
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {(ULONG)pairs.size(), 0}};
    SAFEARRAY* sa = SafeArrayCreate(elementType, 2, bounds);
    for (LONG j = 0; j < (LONG)pairs.size(); ++j)
        for (LONG i = 0; i < 2; ++i) {
            LONG at[2] = {i, j};
            const std::string& text = i == 0 ? pairs[(size_t)j].first : pairs[(size_t)j].second;
            VARIANT e = Element(text);
            if (elementType == VT_BSTR)
                SafeArrayPutElement(sa, at, V_BSTR(&e));
            else
                SafeArrayPutElement(sa, at, &e);
            VariantClear(&e);
        }
    VARIANT v;
    V_VT(&v) = VT_ARRAY | elementType;
    V_ARRAY(&v) = sa;
    return v;
}

VARIANT TextVector(const std::vector<std::string>& texts, VARTYPE elementType)
{
    SAFEARRAY* sa = SafeArrayCreateVector(elementType, 0, (ULONG)texts.size());
    for (LONG i = 0; i < (LONG)texts.size(); ++i) {
        VARIANT e = Element(texts[(size_t)i]);
        if (elementType == VT_BSTR)
            SafeArrayPutElement(sa, &i, V_BSTR(&e));
        else
            SafeArrayPutElement(sa, &i, &e);
        VariantClear(&e);
    }
    VARIANT v;
    V_VT(&v) = VT_ARRAY | elementType;
    V_ARRAY(&v) = sa;
    return v;
}

std::string Narrow(BSTR b)
{
    if (!b)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, b, (int)SysStringLen(b), nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    if (n)
        WideCharToMultiByte(CP_ACP, 0, b, (int)SysStringLen(b), &s[0], n, nullptr, nullptr);
    return s;
}

std::vector<std::string> TextsOf(const VARIANT& v, VARTYPE* vt)
{
    std::vector<std::string> texts;
    if (vt)
        *vt = V_VT(&v);
    if (V_VT(&v) != (VT_ARRAY | VT_VARIANT))
        return texts;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(V_ARRAY(&v), 1, &lower);
    SafeArrayGetUBound(V_ARRAY(&v), 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT e;
        VariantInit(&e);
        SafeArrayGetElement(V_ARRAY(&v), &i, &e);
        texts.push_back(V_VT(&e) == VT_BSTR ? Narrow(V_BSTR(&e)) : "<not a text>");
        VariantClear(&e);
    }
    return texts;
}

HRESULT CallMethod(IDispatch* object, const char* name, std::vector<VARIANT> args, bool* answer)
{
    BSTR wide = Wide(name);
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[1] = {wide};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
    SysFreeString(wide);
    if (SUCCEEDED(hr)) {
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                             (UINT)reversed.size(), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception = {};
        UINT argError = 0;
        hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &result,
                            &exception, &argError);
        if (answer)
            *answer = V_VT(&result) == VT_BOOL && V_BOOL(&result) != VARIANT_FALSE;
        VariantClear(&result);
    }
    for (VARIANT& v : args)
        if (!(V_VT(&v) & VT_BYREF))
            VariantClear(&v);
    return hr;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // Waits for the next message; the short cap lets conditions that no
        // message announces (a file on a node) be seen too.
        DWORD left = timeoutMs - elapsed;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 50 ? left : 50, QS_ALLINPUT);
    }
}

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
    static const char* const known[] = {"JobNotification", "StatusChange", "SetLogonInfoEx"};
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    for (int k = 0; k < 3; ++k) {
        BSTR wide = Wide(known[k]);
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
        if (id == 2)
            return S_OK;
        WelkJobNotifyUnpacker u(params->rgvarg[0]);
        Received r{u.GetJobID(), u.GetStatus(), u.GetDate(), u.GetNode(), u.GetOutput(),
                   u.GetError()};
        received.push_back(r);
        if (onNotification)
            onNotification(r);
        return S_OK;
    }
    if (id == 3) {
        logonTexts.clear();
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

std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string ProgramDirectory()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string dir(exe);
    return dir.substr(0, dir.find_last_of('\\'));
}
