// The console's IDispatch base (consoledispatch.h).
#include "consoledispatch.h"

// Answers automation calls from a table of methods that a derived class supplies. A client turns a
// name into an id with GetIDsOfNames and passes it to Invoke, which checks the call against the
// table, puts the arguments in order and hands them to the derived class's Call. The table is kept
// by pointer, so it must outlive the object.
ConsoleDispatch::ConsoleDispatch(const ConsoleMethod* methods, size_t count)
    : m_methods(methods), m_count(count)
{
}

HRESULT WINAPI ConsoleDispatch::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *out = static_cast<IDispatch*>(this);
        // The pointer handed out counts as a reference, which the client gives back with Release.
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI ConsoleDispatch::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_refs);
}

ULONG WINAPI ConsoleDispatch::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    return (ULONG)left;
}

HRESULT WINAPI ConsoleDispatch::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT WINAPI ConsoleDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT WINAPI ConsoleDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                             DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    // Every id starts as unknown, so names that find no match are reported that way.
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    // Only the method name is known; named arguments are not.
    for (size_t m = 0; m < m_count; ++m) {
        // Table names must fit 63 characters and a terminator.
        WCHAR wide[64];
        MultiByteToWideChar(CP_ACP, 0, m_methods[m].name, -1, wide, 64);
        if (names[0] && lstrcmpiW(names[0], wide) == 0)
            ids[0] = m_methods[m].id;
    }
    // With extra names the call fails, although ids[0] still carries the method's id if it was
    // found.
    if (ids[0] == DISPID_UNKNOWN || count > 1)
        hr = DISP_E_UNKNOWNNAME;
    return hr;
}

HRESULT WINAPI ConsoleDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO*, UINT* argError)
{
    const ConsoleMethod* method = nullptr;
    for (size_t m = 0; m < m_count; ++m)
        if (m_methods[m].id == id)
            method = &m_methods[m];
    if (!method)
        return DISP_E_MEMBERNOTFOUND;
    // Tests one bit only, so a client that combines method and property-get flags is served, while
    // a pure property access is refused.
    if (!(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!params)
        return E_INVALIDARG;
    if (params->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    if (params->cArgs != method->argCount)
        return DISP_E_BADPARAMCOUNT;
    // rgvarg holds the arguments last first.
    std::vector<const VARIANT*> args;
    // With three arguments, rgvarg[2] is the first one and goes to args[0]. The pointers borrow
    // from params and hold only during this call.
    for (UINT i = 0; i < params->cArgs; ++i)
        args.push_back(&params->rgvarg[params->cArgs - 1 - i]);
    bool answer = false;
    UINT bad = 0;
    HRESULT hr = Call(id, args, &answer, &bad);
    // For three arguments with the first one at fault, bad is 0 and the client gets index 2.
    if (FAILED(hr)) {
        // The dispatch convention counts the offending argument from the end.
        if (argError && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND))
            *argError = params->cArgs - 1 - bad;
        return hr;
    }
    // A client that ignores the answer may pass null. VariantInit does not free an earlier value
    // in the result.
    if (result) {
        VariantInit(result);
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = answer ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}
