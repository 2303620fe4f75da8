// Command targets as automation objects: the reference count, the
// IDispatch that EnableAutomation gives an object, and the dispatch and
// interface maps behind it (name lookup, argument conversion, the call of
// the member and the errors a caller sees).
#include "fxo_util.h"

#include <vector>

// ---- the map roots ---------------------------------------------------------------------

static const AFX_DISPMAP_ENTRY* RootDispatchEntries()
{
    static const AFX_DISPMAP_ENTRY entries[] = { { nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, 0, nullptr } };
    return entries;
}

static const AFX_INTERFACEMAP_ENTRY* RootInterfaceEntries()
{
    static const AFX_INTERFACEMAP_ENTRY entries[] = { { nullptr, FxInterfacePart_End } };
    return entries;
}

const AFX_DISPMAP CCmdTarget::dispatchMap = { nullptr, &RootDispatchEntries };
const AFX_INTERFACEMAP CCmdTarget::interfaceMap = { nullptr, &RootInterfaceEntries };

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const
{
    return &CCmdTarget::dispatchMap;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const
{
    return &CCmdTarget::interfaceMap;
}

// ---- looking entries up ------------------------------------------------------------------

// The DISPID of the entry at 0-based nIndex of the map at nDepth.
static DISPID EntryDispID(const AFX_DISPMAP_ENTRY* pEntry, UINT nIndex, UINT nDepth)
{
    if (pEntry->lDispID != DISPID_UNKNOWN)
        return pEntry->lDispID;
    return (DISPID)MAKELONG(nIndex + 1, nDepth);
}

static const AFX_DISPMAP_ENTRY* FindDispEntryByID(const AFX_DISPMAP* pMap, DISPID dispid)
{
    for (UINT nDepth = 0; pMap != nullptr; pMap = pMap->pBaseMap, ++nDepth)
    {
        const AFX_DISPMAP_ENTRY* pEntries = pMap->pfnGetEntries();
        for (UINT i = 0; pEntries[i].lpszName != nullptr; ++i)
        {
            if (EntryDispID(&pEntries[i], i, nDepth) == dispid)
                return &pEntries[i];
        }
    }
    return nullptr;
}

// The DISPID of the first entry, most derived map first, whose name equals
// lpszName ignoring case; DISPID_UNKNOWN when none does.
static DISPID FindDispIDByName(const AFX_DISPMAP* pMap, LPCOLESTR lpszName)
{
    for (UINT nDepth = 0; pMap != nullptr; pMap = pMap->pBaseMap, ++nDepth)
    {
        const AFX_DISPMAP_ENTRY* pEntries = pMap->pfnGetEntries();
        for (UINT i = 0; pEntries[i].lpszName != nullptr; ++i)
        {
            WCHAR szName[256];
            if (::MultiByteToWideChar(CP_ACP, 0, pEntries[i].lpszName, -1, szName, 256) == 0)
                continue;
            if (::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, szName, -1, lpszName, -1) == CSTR_EQUAL)
                return EntryDispID(&pEntries[i], i, nDepth);
        }
    }
    return DISPID_UNKNOWN;
}

// ---- the IDispatch of a command target ----------------------------------------------------

static void FillExcepInfo(EXCEPINFO* pExcepInfo, WORD wCode, SCODE sc, LPCSTR lpszDescription,
                          LPCSTR lpszSource, LPCSTR lpszHelpFile, DWORD dwHelpContext)
{
    if (pExcepInfo == nullptr)
        return;
    memset(pExcepInfo, 0, sizeof(*pExcepInfo));
    // An EXCEPINFO carries either a code of the method or a status.
    pExcepInfo->wCode = wCode;
    pExcepInfo->scode = wCode != 0 ? 0 : (sc != 0 ? sc : E_FAIL);
    CString strSource = lpszSource != nullptr && *lpszSource != '\0' ? CString(lpszSource)
                                                                      : CString(AfxGetAppName());
    pExcepInfo->bstrSource = FxAllocBSTR(strSource);
    if (lpszDescription != nullptr && *lpszDescription != '\0')
        pExcepInfo->bstrDescription = FxAllocBSTR(lpszDescription);
    if (lpszHelpFile != nullptr && *lpszHelpFile != '\0')
        pExcepInfo->bstrHelpFile = FxAllocBSTR(lpszHelpFile);
    pExcepInfo->dwHelpContext = dwHelpContext;
}

struct FxDispatchPart : public IDispatch
{
    explicit FxDispatchPart(CCmdTarget* pOwner) : m_pOwner(pOwner) {}
    virtual ~FxDispatchPart() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        return m_pOwner->ExternalQueryInterface(&riid, ppvObject);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)m_pOwner->ExternalAddRef(); }
    // The owner may be gone when this returns 0: nothing is touched after.
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)m_pOwner->ExternalRelease(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (pctinfo == nullptr)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo != nullptr)
            *ppTInfo = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

    CCmdTarget* m_pOwner;
};

HRESULT STDMETHODCALLTYPE FxDispatchPart::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                                        DISPID* rgDispId)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0 || rgszNames == nullptr || rgDispId == nullptr)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    rgDispId[0] = rgszNames[0] != nullptr ? FindDispIDByName(m_pOwner->GetDispatchMap(), rgszNames[0])
                                          : DISPID_UNKNOWN;
    if (rgDispId[0] == DISPID_UNKNOWN)
        hr = DISP_E_UNKNOWNNAME;
    // The members take their arguments by position only: no parameter has
    // a name.
    for (UINT i = 1; i < cNames; ++i)
    {
        rgDispId[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// One argument as the member will see it.  bOwned: arg holds its own copy
// (cleared afterwards); otherwise it shares the caller's data.
struct FxDispArgSlot
{
    VARIANT arg;
    bool bOwned;
};

// Makes slot from the caller's argument for one kind character; the
// status of the conversion.
static HRESULT ConvertArgument(BYTE nKind, VARIANT* pSrc, FxDispArgSlot& slot)
{
    ::VariantInit(&slot.arg);
    slot.bOwned = false;
    if (nKind & FX_VTS_BYREF)
    {
        VARTYPE vt = (VARTYPE)((nKind & ~FX_VTS_BYREF) | VT_BYREF);
        if (vt == (VT_VARIANT | VT_BYREF))
        {
            // Any argument serves: a VARIANT* member gets the caller's
            // VARIANT (FxDispArg<VARIANT*> looks through a by-ref one).
            slot.arg = *pSrc;
            return S_OK;
        }
        if (V_VT(pSrc) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(pSrc) != nullptr &&
            V_VT(V_VARIANTREF(pSrc)) == vt)
            pSrc = V_VARIANTREF(pSrc);
        if (V_VT(pSrc) != vt || V_BYREF(pSrc) == nullptr)
            return DISP_E_TYPEMISMATCH;
        slot.arg = *pSrc;
        return S_OK;
    }
    HRESULT hr;
    if (nKind == VT_VARIANT)
        hr = ::VariantCopyInd(&slot.arg, pSrc);
    else
        hr = ::VariantChangeType(&slot.arg, pSrc, 0, (VARTYPE)(nKind == FX_VTS_WBSTR ? (BYTE)VT_BSTR : nKind));
    if (FAILED(hr))
    {
        ::VariantInit(&slot.arg);
        return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    }
    slot.bOwned = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FxDispatchPart::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                                 DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                                 EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (pDispParams == nullptr)
        return E_INVALIDARG;
    const AFX_DISPMAP_ENTRY* pEntry = FindDispEntryByID(m_pOwner->GetDispatchMap(), dispIdMember);
    // Every entry is a method; a property get of one is the same call
    // (clients that cannot tell them apart send both flags).
    if (pEntry == nullptr || (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (pDispParams->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    UINT nParams = (UINT)strlen(pEntry->lpszParams);
    if (nParams != pEntry->nArgs)
    {
        TRACE("dispatch map entry \"%s\" lists %u kinds for %u parameters\n", pEntry->lpszName, nParams,
              pEntry->nArgs);
        return E_UNEXPECTED;
    }
    if (pDispParams->cArgs != nParams)
        return DISP_E_BADPARAMCOUNT;

    // The arguments arrive last first: parameter i is rgvarg[cArgs - 1 - i].
    std::vector<FxDispArgSlot> slots(nParams + 1);
    std::vector<VARIANT> args(nParams + 1);
    HRESULT hr = S_OK;
    UINT nConverted = 0;
    for (; nConverted < nParams; ++nConverted)
    {
        UINT nSrc = nParams - 1 - nConverted;
        hr = ConvertArgument((BYTE)pEntry->lpszParams[nConverted], &pDispParams->rgvarg[nSrc], slots[nConverted]);
        if (FAILED(hr))
        {
            if (puArgErr != nullptr)
                *puArgErr = nSrc;
            break;
        }
        args[nConverted] = slots[nConverted].arg;
    }

    if (SUCCEEDED(hr))
    {
        // The thunk learns the result type from V_VT of its result.
        VARIANT result;
        memset(&result, 0, sizeof(result));
        V_VT(&result) = pEntry->vt;
        try
        {
            pEntry->pfn(m_pOwner, args.data(), &result);
        }
        catch (COleDispatchException* e)
        {
            FillExcepInfo(pExcepInfo, e->m_wCode, e->m_scError, e->m_strDescription, e->m_strSource,
                          e->m_strHelpFile, e->m_dwHelpContext);
            e->Delete();
            hr = DISP_E_EXCEPTION;
        }
        catch (CException* e)
        {
            char szText[512] = "";
            e->GetErrorMessage(szText, sizeof(szText));
            FillExcepInfo(pExcepInfo, 0, COleException::Process(e), szText, nullptr, nullptr, 0);
            e->Delete();
            hr = DISP_E_EXCEPTION;
        }
        catch (...)
        {
            // No C++ exception may leave through a COM call.
            FillExcepInfo(pExcepInfo, 0, E_UNEXPECTED, "Unexpected error in a dispatch method.", nullptr,
                          nullptr, 0);
            hr = DISP_E_EXCEPTION;
        }
        // No result for a failed call (the member may have left it half
        // made), for a method without one, or when a VARIANT result was
        // declared for a member that returns nothing.
        if (hr == DISP_E_EXCEPTION || V_VT(&result) == VT_VARIANT)
            ::VariantInit(&result);
        else if (pEntry->vt == VT_EMPTY)
            ::VariantClear(&result);
        if (pVarResult != nullptr)
            *pVarResult = result;
        else
            ::VariantClear(&result);
    }

    for (UINT i = 0; i < nConverted; ++i)
    {
        if (slots[i].bOwned)
            ::VariantClear(&slots[i].arg);
    }
    return hr;
}

// ---- automation members of CCmdTarget ------------------------------------------------------

void CCmdTarget::EnableAutomation()
{
    if (m_pxDispatch == nullptr)
        m_pxDispatch = new FxDispatchPart(this);
}

void CCmdTarget::FreeDispatchPart()
{
    delete m_pxDispatch;
    m_pxDispatch = nullptr;
}

IDispatch* CCmdTarget::GetIDispatch(BOOL bAddRef)
{
    if (m_pxDispatch == nullptr)
        return nullptr;
    if (bAddRef)
        m_pxDispatch->AddRef();
    return m_pxDispatch;
}

IUnknown* CCmdTarget::GetControllingUnknown()
{
    return m_pxDispatch;
}

IUnknown* CCmdTarget::GetInterface(const void* piid)
{
    if (m_pxDispatch == nullptr || piid == nullptr)
        return nullptr;
    REFIID riid = *(const IID*)piid;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch))
        return m_pxDispatch;
    for (const AFX_INTERFACEMAP* pMap = GetInterfaceMap(); pMap != nullptr; pMap = pMap->pBaseMap)
    {
        for (const AFX_INTERFACEMAP_ENTRY* pEntry = pMap->pfnGetEntries(); pEntry->piid != nullptr; ++pEntry)
        {
            if (pEntry->nPart == FxInterfacePart_Dispatch && IsEqualIID(riid, *pEntry->piid))
                return m_pxDispatch;
        }
    }
    return nullptr;
}

DWORD CCmdTarget::ExternalAddRef()
{
    return InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease()
{
    return InternalRelease();
}

HRESULT CCmdTarget::ExternalQueryInterface(const void* piid, LPVOID* ppvObj)
{
    if (ppvObj == nullptr)
        return E_POINTER;
    IUnknown* pUnk = GetInterface(piid);
    *ppvObj = pUnk;
    if (pUnk == nullptr)
        return E_NOINTERFACE;
    ExternalAddRef();
    return S_OK;
}

void CCmdTarget::ExternalDisconnect()
{
    if (m_pxDispatch != nullptr)
        ::CoDisconnectObject(m_pxDispatch, 0);
}

DWORD CCmdTarget::InternalAddRef()
{
    return (DWORD)::InterlockedIncrement(&m_dwRef);
}

DWORD CCmdTarget::InternalRelease()
{
    LONG nRef = ::InterlockedDecrement(&m_dwRef);
    if (nRef == 0)
        OnFinalRelease();
    return (DWORD)nRef;
}

void CCmdTarget::OnFinalRelease()
{
    delete this;
}

// ---- results of the thunks ---------------------------------------------------------------

// Stores a value of the member's natural type and converts it to the
// entry's type; a value that does not convert stays in its own type.
static void ChangeResultType(VARIANT* pResult, VARTYPE vt)
{
    if (vt == VT_VARIANT || V_VT(pResult) == vt)
        return;
    ::VariantChangeType(pResult, pResult, 0, vt);
}

void AFXAPI FxDispSetResultLong(VARIANT* pResult, VARTYPE vt, LONG nValue)
{
    ::VariantInit(pResult);
    if (vt == VT_EMPTY)
        return;
    if (vt == VT_BOOL)
    {
        V_VT(pResult) = VT_BOOL;
        V_BOOL(pResult) = nValue ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    }
    V_VT(pResult) = VT_I4;
    V_I4(pResult) = nValue;
    ChangeResultType(pResult, vt);
}

void AFXAPI FxDispSetResultDouble(VARIANT* pResult, VARTYPE vt, double dValue)
{
    ::VariantInit(pResult);
    if (vt == VT_EMPTY)
        return;
    V_VT(pResult) = VT_R8;
    V_R8(pResult) = dValue;
    ChangeResultType(pResult, vt);
}

void AFXAPI FxDispSetResultText(VARIANT* pResult, VARTYPE vt, LPCSTR lpszText)
{
    ::VariantInit(pResult);
    if (vt == VT_EMPTY)
        return;
    V_VT(pResult) = VT_BSTR;
    V_BSTR(pResult) = FxAllocBSTR(lpszText);
    ChangeResultType(pResult, vt);
}

FxDispArg<LPCSTR>::FxDispArg(VARIANT& v)
{
    if (V_VT(&v) == VT_BSTR)
        m_str = FxNarrowFromBSTR(V_BSTR(&v));
}
