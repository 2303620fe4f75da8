// COleDispatchDriver: a client's calls to another object's IDispatch, with
// the program's own argument types turned into VARIANTs and back, and the
// call's failures turned into the framework's OLE exceptions.
#include "fxo_util.h"

#include <vector>

// Wraps one IDispatch pointer and makes calls through it. The pointer arrives by attaching,
// copying or CreateDispatch, and m_bAutoRelease says whether the driver owes it a Release. Calls
// and property access all end in InvokeHelperV, which reads the variable arguments by a
// zero-terminated string of kind bytes, packs them into VARIANTs, invokes, writes by-reference
// values back and stores the converted result. Failures there leave as exceptions, while
// CreateDispatch reports them by its return value and pError.
COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(NULL), m_bAutoRelease(TRUE)
{
}

// Adds no reference: with bAutoRelease the driver takes over the caller's, without it the caller
// must keep the object alive.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}

// The copy holds a reference of its own and so releases it, even when the source does not own its
// pointer.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE)
{
    if (m_lpDispatch != NULL)
        m_lpDispatch->AddRef();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc)
{
    if (this != &dispatchSrc)
    {
        LPDISPATCH lpDispatch = dispatchSrc.m_lpDispatch;
        // Added before AttachDispatch lets go of the old pointer: both drivers may hold the same
        // object, and the release could otherwise end it.
        if (lpDispatch != NULL)
            lpDispatch->AddRef();
        AttachDispatch(lpDispatch, TRUE);
    }
    return *this;
}

COleDispatchDriver::~COleDispatchDriver()
{
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    ReleaseDispatch();
    FxComPtr<IUnknown> pUnk;
    HRESULT hr = ::CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                    IID_IUnknown, (void**)&pUnk);
    // OleRun brings the object into its running state before its IDispatch is asked for.
    if (SUCCEEDED(hr))
        hr = ::OleRun(pUnk.Get());
    LPDISPATCH lpDispatch = NULL;
    if (SUCCEEDED(hr))
        hr = pUnk->QueryInterface(IID_IDispatch, (void**)&lpDispatch);
    if (FAILED(hr))
    {
        if (pError != NULL)
            pError->m_sc = hr;
        return FALSE;
    }
    // The reference QueryInterface returned passes to the driver, so no further AddRef is needed.
    AttachDispatch(lpDispatch, TRUE);
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError)
{
    // Released here as well, so that an unknown ProgID leaves the driver empty, just as a failed
    // creation does.
    ReleaseDispatch();
    BSTR bstrProgID = FxAllocBSTR(lpszProgID);
    CLSID clsid;
    HRESULT hr = bstrProgID != NULL ? ::CLSIDFromProgID(bstrProgID, &clsid) : E_OUTOFMEMORY;
    ::SysFreeString(bstrProgID);
    if (FAILED(hr))
    {
        if (pError != NULL)
            pError->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

// The pointer leaves without a Release: a reference the driver owned is now the caller's to
// release.
LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH lpDispatch = m_lpDispatch;
    m_lpDispatch = NULL;
    return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch != NULL)
    {
        LPDISPATCH lpDispatch = m_lpDispatch;
        // Cleared before the Release, which may run foreign code: a nested call on this driver
        // then finds no pointer to release a second time.
        m_lpDispatch = NULL;
        if (m_bAutoRelease)
            lpDispatch->Release();
    }
}

void AFX_CDECL COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                                const BYTE* pbParamInfo, ...)
{
    va_list argList;
    va_start(argList, pbParamInfo);
    // va_end must run even when the call throws.
    struct VaEnd
    {
        va_list& list;
        ~VaEnd() { va_end(list); }
    } vaEnd{ argList };
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
}

// What one argument needs after the call: a BSTR the driver made, or a
// 32-bit or VARIANT_BOOL copy to write back to the caller's long* / BOOL*.
struct FxDriverArg
{
    BSTR bstrOwned = NULL;
    // The VARIANT points at this copy during the call, so the struct must stay where it is until
    // the value has been written back.
    LONG nLong = 0;
    long* plCaller = NULL;
    VARIANT_BOOL bBool = VARIANT_FALSE;
    BOOL* pbCaller = NULL;
};

// Fills v from the next argument of kind nKind; FALSE for a kind this
// driver does not know.
static BOOL FetchArgument(BYTE nKind, va_list* pArgs, VARIANT& v, FxDriverArg& extra)
{
    ::VariantInit(&v);
    if (nKind & FX_VTS_BYREF)
    {
        // Without the by-reference flag, the kind byte is the VARTYPE of the value pointed to.
        VARTYPE vt = (VARTYPE)(nKind & ~FX_VTS_BYREF);
        V_VT(&v) = (VARTYPE)(vt | VT_BYREF);
        switch (vt)
        {
        // Where the sizes agree, the caller's own pointer is passed on and the called object
        // writes straight into the caller's variable.
        case VT_I2: V_I2REF(&v) = va_arg(*pArgs, short*); break;
        case VT_I4:
            // The caller's long is 64 bits here; a VT_I4 is 32.
            extra.plCaller = va_arg(*pArgs, long*);
            // A null pointer sends 0, and nothing is written back after the call.
            extra.nLong = extra.plCaller != NULL ? (LONG)*extra.plCaller : 0;
            V_I4REF(&v) = &extra.nLong;
            break;
        case VT_R4: V_R4REF(&v) = va_arg(*pArgs, float*); break;
        case VT_R8: V_R8REF(&v) = va_arg(*pArgs, double*); break;
        case VT_BSTR: V_BSTRREF(&v) = va_arg(*pArgs, BSTR*); break;
        case VT_DISPATCH: V_DISPATCHREF(&v) = va_arg(*pArgs, LPDISPATCH*); break;
        case VT_ERROR: V_ERRORREF(&v) = va_arg(*pArgs, SCODE*); break;
        case VT_BOOL:
            extra.pbCaller = va_arg(*pArgs, BOOL*);
            // BOOL and VARIANT_BOOL differ in size and in their value for true: any nonzero BOOL
            // travels as VARIANT_TRUE, which is -1.
            extra.bBool = extra.pbCaller != NULL && *extra.pbCaller ? VARIANT_TRUE : VARIANT_FALSE;
            V_BOOLREF(&v) = &extra.bBool;
            break;
        case VT_VARIANT: V_VARIANTREF(&v) = va_arg(*pArgs, VARIANT*); break;
        case VT_UNKNOWN: V_UNKNOWNREF(&v) = va_arg(*pArgs, LPUNKNOWN*); break;
        default: V_VT(&v) = VT_EMPTY; return FALSE;
        }
        return TRUE;
    }
    switch (nKind)
    {
    // Variable arguments are promoted: short and BYTE arrive as int and float as double, so they
    // must be read that way and then narrowed.
    case VT_I2: V_VT(&v) = VT_I2; V_I2(&v) = (SHORT)va_arg(*pArgs, int); break;
    // Only the low 32 bits of the caller's long travel: 4294967297 arrives as 1.
    case VT_I4: V_VT(&v) = VT_I4; V_I4(&v) = (LONG)va_arg(*pArgs, long); break;
    case VT_R4: V_VT(&v) = VT_R4; V_R4(&v) = (FLOAT)va_arg(*pArgs, double); break;
    case VT_R8: V_VT(&v) = VT_R8; V_R8(&v) = va_arg(*pArgs, double); break;
    case VT_DATE: V_VT(&v) = VT_DATE; V_DATE(&v) = va_arg(*pArgs, DATE); break;
    case VT_CY: V_VT(&v) = VT_CY; V_CY(&v) = va_arg(*pArgs, CY); break;
    case VT_BSTR:
    {
        // A null text travels as a null BSTR, which OLE reads as "no text".
        LPCSTR lpsz = va_arg(*pArgs, LPCSTR);
        if (lpsz != NULL)
        {
            extra.bstrOwned = FxAllocBSTR(lpsz);
            // InvokeHelperV catches this exception to free the strings already made for earlier
            // arguments.
            if (extra.bstrOwned == NULL)
                AfxThrowMemoryException();
        }
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = extra.bstrOwned;
        break;
    }
    // This BSTR is the caller's own: it is neither copied nor recorded in extra, so the driver
    // does not free it.
    case FX_VTS_WBSTR: V_VT(&v) = VT_BSTR; V_BSTR(&v) = va_arg(*pArgs, BSTR); break;
    // No AddRef: the caller's reference must last for the length of the call.
    case VT_DISPATCH: V_VT(&v) = VT_DISPATCH; V_DISPATCH(&v) = va_arg(*pArgs, LPDISPATCH); break;
    case VT_ERROR: V_VT(&v) = VT_ERROR; V_ERROR(&v) = va_arg(*pArgs, SCODE); break;
    case VT_BOOL: V_VT(&v) = VT_BOOL; V_BOOL(&v) = va_arg(*pArgs, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_VARIANT:
    {
        // The caller's VARIANT travels as it is (a shallow copy it keeps
        // owning); a null pointer travels as an empty one.
        const VARIANT* pv = va_arg(*pArgs, const VARIANT*);
        if (pv != NULL)
            v = *pv;
        break;
    }
    case VT_UNKNOWN: V_VT(&v) = VT_UNKNOWN; V_UNKNOWN(&v) = va_arg(*pArgs, LPUNKNOWN); break;
    case VT_UI1: V_VT(&v) = VT_UI1; V_UI1(&v) = (BYTE)va_arg(*pArgs, int); break;
    default: return FALSE;
    }
    return TRUE;
}

// Stores result (already of type vtRet) where pvRet says; the result
// VARIANT is left empty.
static void StoreResult(VARTYPE vtRet, void* pvRet, VARIANT& result)
{
    if (pvRet == NULL)
    {
        ::VariantClear(&result);
        return;
    }
    // The target must have the exact type written here: VT_I4 fills a long, not a 32-bit LONG, and
    // VT_BSTR assigns to a constructed CString. Interface pointers and VARIANTs are moved out, so
    // the caller owns them, and whatever the target held before is overwritten without a release.
    // That is why the end resets result with VariantInit and not VariantClear.
    switch (vtRet)
    {
    case VT_I2: *(short*)pvRet = V_I2(&result); break;
    case VT_I4: *(long*)pvRet = V_I4(&result); break;
    case VT_R4: *(float*)pvRet = V_R4(&result); break;
    case VT_R8: *(double*)pvRet = V_R8(&result); break;
    case VT_DATE: *(double*)pvRet = V_DATE(&result); break;
    case VT_CY: *(CY*)pvRet = V_CY(&result); break;
    case VT_BSTR: *(CString*)pvRet = FxNarrowFromBSTR(V_BSTR(&result)); ::VariantClear(&result); break;
    case VT_DISPATCH: *(LPDISPATCH*)pvRet = V_DISPATCH(&result); break;
    case VT_UNKNOWN: *(LPUNKNOWN*)pvRet = V_UNKNOWN(&result); break;
    case VT_ERROR: *(SCODE*)pvRet = V_ERROR(&result); break;
    // VARIANT_TRUE is -1; the comparison makes it a BOOL of 1.
    case VT_BOOL: *(BOOL*)pvRet = V_BOOL(&result) != VARIANT_FALSE; break;
    case VT_UI1: *(BYTE*)pvRet = V_UI1(&result); break;
    case VT_VARIANT: *(VARIANT*)pvRet = result; break;
    default: ::VariantClear(&result); break;
    }
    ::VariantInit(&result);
}

[[noreturn]] static void ThrowDispatchException(EXCEPINFO& excepInfo)
{
    // A server may put off filling in the strings until they are asked for, so this must run
    // before they are read.
    if (excepInfo.pfnDeferredFillIn != NULL)
        excepInfo.pfnDeferredFillIn(&excepInfo);
    // The texts are copied into the exception, after which the BSTRs, owned by the receiver of an
    // EXCEPINFO, are freed. The exception is thrown by pointer, and whoever catches it calls
    // Delete.
    COleDispatchException* e =
        new COleDispatchException(FxNarrowFromBSTR(excepInfo.bstrDescription), (UINT)excepInfo.dwHelpContext,
                                  excepInfo.wCode);
    e->m_scError = excepInfo.scode;
    e->m_strSource = FxNarrowFromBSTR(excepInfo.bstrSource);
    e->m_strHelpFile = FxNarrowFromBSTR(excepInfo.bstrHelpFile);
    ::SysFreeString(excepInfo.bstrSource);
    ::SysFreeString(excepInfo.bstrDescription);
    ::SysFreeString(excepInfo.bstrHelpFile);
    throw e;
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList)
{
    if (m_lpDispatch == NULL)
        AfxThrowOleException(E_POINTER);

    // No kind string means a call without arguments.
    const char* pszKinds = pbParamInfo != NULL ? (const char*)pbParamInfo : "";
    UINT nArgs = (UINT)strlen(pszKinds);
    std::vector<VARIANT> rgvarg(nArgs + 1);
    // Must not grow once arguments are fetched: by-reference VARIANTs point into its elements, and
    // a reallocation would leave them dangling. The spare element keeps both vectors non-empty
    // when there are no arguments.
    std::vector<FxDriverArg> extras(nArgs + 1);
    auto freeOwned = [&]() {
        for (UINT i = 0; i < nArgs; ++i)
        {
            if (extras[i].bstrOwned != NULL)
                ::SysFreeString(extras[i].bstrOwned);
            // Set to null so that a second run frees nothing twice.
            extras[i].bstrOwned = NULL;
        }
    };

    // The arguments go last first: parameter i is rgvarg[nArgs - 1 - i].
    va_list args;
    // FetchArgument needs a va_list* to advance the list across calls. Where va_list is an array
    // type, the parameter argList has decayed to a pointer and its address would have the wrong
    // type; a local copy has the right one.
    va_copy(args, argList);
    struct VaEnd
    {
        va_list& list;
        ~VaEnd() { va_end(list); }
    } vaEnd{ args };
    for (UINT i = 0; i < nArgs; ++i)
    {
        try
        {
            // Fetched in the caller's order, stored in reverse: of three arguments, the first goes
            // to rgvarg[2] and the last to rgvarg[0], while extras keeps the caller's order.
            if (!FetchArgument((BYTE)pszKinds[i], &args, rgvarg[nArgs - 1 - i], extras[i]))
            {
                // Freed here because the handler below catches only memory exceptions, and the OLE
                // exception passes it by.
                freeOwned();
                AfxThrowOleException(E_INVALIDARG);
            }
        }
        catch (CMemoryException*)
        {
            freeOwned();
            throw;
        }
    }

    DISPPARAMS dispparams = {};
    dispparams.cArgs = nArgs;
    dispparams.rgvarg = nArgs != 0 ? rgvarg.data() : NULL;
    DISPID dispidNamed = DISPID_PROPERTYPUT;
    // A property put must name its new value DISPID_PROPERTYPUT. Named arguments stand first in
    // rgvarg, so the value has to be the last one passed: with an index and a value, the value
    // lands in rgvarg[0].
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
    {
        dispparams.cNamedArgs = 1;
        dispparams.rgdispidNamedArgs = &dispidNamed;
    }

    VARIANT result;
    ::VariantInit(&result);
    EXCEPINFO excepInfo;
    memset(&excepInfo, 0, sizeof(excepInfo));
    UINT nArgErr = (UINT)-1;
    HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &dispparams,
                                      vtRet != VT_EMPTY ? &result : NULL, &excepInfo, &nArgErr);
    // Done before hr is looked at, so that success and both kinds of failure free the strings.
    freeOwned();
    if (FAILED(hr))
    {
        ::VariantClear(&result);
        if (hr == DISP_E_EXCEPTION)
            ThrowDispatchException(excepInfo);
        AfxThrowOleException(hr);
    }
    // Reached only on success: after a failed call the caller's long and BOOL variables keep their
    // old values.
    for (UINT i = 0; i < nArgs; ++i)
    {
        if (extras[i].plCaller != NULL)
            *extras[i].plCaller = extras[i].nLong;
        if (extras[i].pbCaller != NULL)
            *extras[i].pbCaller = extras[i].bBool != VARIANT_FALSE;
    }

    if (vtRet == VT_EMPTY)
        return;
    // Converted in place when the object answers in another type: a VT_I2 of 5 asked for as VT_I4
    // becomes a VT_I4 of 5. VT_VARIANT takes the answer as it came.
    if (vtRet != VT_VARIANT && V_VT(&result) != vtRet)
    {
        hr = ::VariantChangeType(&result, &result, 0, vtRet);
        // The call itself has already taken effect and by-reference values are written back; only
        // the result is lost.
        if (FAILED(hr))
        {
            ::VariantClear(&result);
            AfxThrowOleException(hr);
        }
    }
    StoreResult(vtRet, pvRet, result);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    // The cast only reaches a non-const helper: the call leaves the driver's own members alone.
    // NULL stands for no arguments.
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL);
}

void AFX_CDECL COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    va_list argList;
    va_start(argList, vtProp);
    struct VaEnd
    {
        va_list& list;
        ~VaEnd() { va_end(list); }
    } vaEnd{ argList };
    SetPropertyV(dwDispID, vtProp, argList);
}

void COleDispatchDriver::SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList)
{
    // A kind string of one argument and its terminator. The value must be passed as FetchArgument
    // reads that kind, so VT_BSTR takes an LPCSTR, not a BSTR.
    BYTE rgbParams[2] = { (BYTE)vtProp, 0 };
    // Interface pointers are set by reference, all other types by value.
    WORD wFlags = (vtProp == VT_DISPATCH || vtProp == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    InvokeHelperV(dwDispID, wFlags, VT_EMPTY, NULL, rgbParams, argList);
}
