// The control container (fxocc.h): the site that hosts one windowed
// in-process control, dialog templates that name controls by class id,
// and the CWnd calls that reach a hosted control by dispatch id.
//
// One site per hosted control.  Its invariants:
// 1. From creation to the end of the control's window, the window carries
//    the site as its property kSiteProp, and the site holds the control's
//    IOleObject, IOleInPlaceObject and IDispatch (in m_driver).
// 2. The site watches the control's window (a comctl32 subclass): when the
//    window receives WM_NCDESTROY the site closes the control, lets go of
//    its client site and releases everything it holds.  The site object
//    itself lives as long as its COM references (the control may keep one
//    until SetClientSite(NULL)).
//
//   CoCreateInstance -> SetClientSite -> Load / InitNew -> DoVerb(in place)
//     -> window found, id, style, Z order -> bound
//   bound --WM_NCDESTROY--> Close, SetClientSite(NULL), released
#include "fxo_util.h"
#include "fxocc_int.h"
#include "fxw_state.h"

#include <ocidl.h>
#include <vector>

static BOOL g_bOccEnabled = FALSE;

void AFXAPI AfxEnableControlContainer()
{
    g_bOccEnabled = TRUE;
}

BOOL FxOccEnabled()
{
    return g_bOccEnabled;
}

// ---- the site ---------------------------------------------------------------------------

static const char kSiteProp[] = "FxOleControlSite";
static const UINT_PTR kSubclassId = 0x4678;   // the site's subclass of the control's window

class FxControlSite final : public IOleClientSite, public IOleInPlaceSite
{
public:
    FxControlSite(HWND hWndParent, const RECT& rect) : m_hWndParent(hWndParent), m_rect(rect) {}

    // Creates and activates the control; FALSE leaves nothing behind (the
    // caller then releases the site).
    BOOL Create(REFCLSID clsid, const BYTE* pState, DWORD cbState, DWORD dwStyle, UINT nID, HWND hWndInsertAfter);
    COleDispatchDriver& Driver() { return m_driver; }
    IUnknown* GetControlUnknown() const { return m_pObject; }
    HWND GetControlWnd() const { return m_hWndCtrl; }

    // IUnknown
    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceSite) || IsEqualIID(riid, IID_IOleWindow))
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else
        {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return (ULONG)InterlockedIncrement(&m_nRefs); }
    ULONG WINAPI Release() override
    {
        LONG n = InterlockedDecrement(&m_nRefs);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }

    // IOleClientSite: nothing is saved, linked or contained here.
    HRESULT WINAPI SaveObject() override { return E_NOTIMPL; }
    HRESULT WINAPI GetMoniker(DWORD, DWORD, IMoniker** ppmk) override
    {
        if (ppmk != NULL)
            *ppmk = NULL;
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetContainer(IOleContainer** ppContainer) override
    {
        if (ppContainer != NULL)
            *ppContainer = NULL;
        return E_NOINTERFACE;
    }
    HRESULT WINAPI ShowObject() override { return S_OK; }
    HRESULT WINAPI OnShowWindow(BOOL) override { return S_OK; }
    HRESULT WINAPI RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    HRESULT WINAPI GetWindow(HWND* phwnd) override
    {
        if (phwnd == NULL)
            return E_POINTER;
        *phwnd = m_hWndParent;
        return S_OK;
    }
    HRESULT WINAPI ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite: the control lives in the hosting window at m_rect.
    HRESULT WINAPI CanInPlaceActivate() override { return S_OK; }
    HRESULT WINAPI OnInPlaceActivate() override { return S_OK; }
    HRESULT WINAPI OnUIActivate() override { return S_OK; }
    HRESULT WINAPI GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                    LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override
    {
        if (ppFrame == NULL || ppDoc == NULL || lprcPosRect == NULL || lprcClipRect == NULL)
            return E_POINTER;
        *ppFrame = NULL;
        *ppDoc = NULL;
        *lprcPosRect = m_rect;
        *lprcClipRect = m_rect;
        if (lpFrameInfo != NULL)
        {
            lpFrameInfo->fMDIApp = FALSE;
            lpFrameInfo->hwndFrame = ::GetAncestor(m_hWndParent, GA_ROOT);
            lpFrameInfo->haccel = NULL;
            lpFrameInfo->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT WINAPI Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT WINAPI OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT WINAPI OnInPlaceDeactivate() override { return S_OK; }
    HRESULT WINAPI DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT WINAPI DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT WINAPI OnPosRectChange(LPCRECT lprcPosRect) override
    {
        if (lprcPosRect == NULL)
            return E_POINTER;
        m_rect = *lprcPosRect;
        if (m_pInPlace != NULL)
            m_pInPlace->SetObjectRects(&m_rect, &m_rect);
        return S_OK;
    }

    // The end of the control's window (invariant 2).
    void Disconnect();

private:
    ~FxControlSite()
    {
        ASSERT(m_pObject == NULL);
    }
    static LRESULT CALLBACK WatchProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uId,
                                      DWORD_PTR dwRefData);

    LONG m_nRefs = 1;
    HWND m_hWndParent;
    RECT m_rect;                        // the control's place in the parent (pixels)
    HWND m_hWndCtrl = NULL;
    IOleObject* m_pObject = NULL;
    IOleInPlaceObject* m_pInPlace = NULL;
    COleDispatchDriver m_driver;
};

BOOL FxControlSite::Create(REFCLSID clsid, const BYTE* pState, DWORD cbState, DWORD dwStyle, UINT nID,
                           HWND hWndInsertAfter)
{
    HRESULT hr = ::CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IOleObject, (void**)&m_pObject);
    if (FAILED(hr))
    {
        TRACE("control %s could not be created (0x%08lX)\n", (LPCTSTR)FxGuidText(clsid), (unsigned long)hr);
        m_pObject = NULL;
        return FALSE;
    }
    DWORD dwMisc = 0;
    m_pObject->GetMiscStatus(DVASPECT_CONTENT, &dwMisc);
    if (dwMisc & OLEMISC_SETCLIENTSITEFIRST)
        m_pObject->SetClientSite(this);

    FxComPtr<IPersistStreamInit> pPersist;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, (void**)&pPersist)))
    {
        if (pState != NULL)
        {
            FxComPtr<IStream> pStream;
            hr = ::CreateStreamOnHGlobal(NULL, TRUE, &pStream);
            if (SUCCEEDED(hr))
                hr = pStream->Write(pState, cbState, NULL);
            LARGE_INTEGER zero = {};
            if (SUCCEEDED(hr))
                hr = pStream->Seek(zero, STREAM_SEEK_SET, NULL);
            if (SUCCEEDED(hr))
                hr = pPersist->Load(pStream.Get());
        }
        else
        {
            hr = pPersist->InitNew();
        }
        if (FAILED(hr))
            TRACE("control %s refused its state (0x%08lX)\n", (LPCTSTR)FxGuidText(clsid), (unsigned long)hr);
    }
    if (!(dwMisc & OLEMISC_SETCLIENTSITEFIRST))
        m_pObject->SetClientSite(this);

    hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, this, 0, m_hWndParent, &m_rect);
    if (SUCCEEDED(hr))
        hr = m_pObject->QueryInterface(IID_IOleInPlaceObject, (void**)&m_pInPlace);
    if (SUCCEEDED(hr))
        hr = m_pInPlace->GetWindow(&m_hWndCtrl);
    if (SUCCEEDED(hr) && (m_hWndCtrl == NULL || ::GetParent(m_hWndCtrl) != m_hWndParent))
        hr = E_UNEXPECTED;
    LPDISPATCH lpDispatch = NULL;
    if (SUCCEEDED(hr))
        hr = m_pObject->QueryInterface(IID_IDispatch, (void**)&lpDispatch);
    if (FAILED(hr))
    {
        TRACE("control %s could not be activated (0x%08lX)\n", (LPCTSTR)FxGuidText(clsid), (unsigned long)hr);
        m_hWndCtrl = NULL;
        Disconnect();
        return FALSE;
    }
    m_driver.AttachDispatch(lpDispatch, TRUE);

    ::SetWindowLongPtr(m_hWndCtrl, GWLP_ID, (LONG_PTR)nID);
    const DWORD dwTaken = WS_TABSTOP | WS_GROUP | WS_DISABLED;
    DWORD dwOld = (DWORD)::GetWindowLongPtr(m_hWndCtrl, GWL_STYLE);
    ::SetWindowLongPtr(m_hWndCtrl, GWL_STYLE, (LONG_PTR)((dwOld & ~dwTaken) | (dwStyle & dwTaken)));
    ::SetWindowPos(m_hWndCtrl, hWndInsertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(m_hWndCtrl, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);

    ::SetPropA(m_hWndCtrl, kSiteProp, (HANDLE)this);
    ::SetWindowSubclass(m_hWndCtrl, WatchProc, kSubclassId, (DWORD_PTR)this);
    return TRUE;
}

void FxControlSite::Disconnect()
{
    m_driver.ReleaseDispatch();
    if (m_pInPlace != NULL)
    {
        m_pInPlace->Release();
        m_pInPlace = NULL;
    }
    if (m_pObject != NULL)
    {
        m_pObject->Close(OLECLOSE_NOSAVE);
        m_pObject->SetClientSite(NULL);
        m_pObject->Release();
        m_pObject = NULL;
    }
}

LRESULT CALLBACK FxControlSite::WatchProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uId,
                                         DWORD_PTR dwRefData)
{
    if (nMsg != WM_NCDESTROY)
        return ::DefSubclassProc(hWnd, nMsg, wParam, lParam);
    // The control finishes with its window first; then it goes.
    LRESULT lResult = ::DefSubclassProc(hWnd, nMsg, wParam, lParam);
    ::RemoveWindowSubclass(hWnd, WatchProc, uId);
    ::RemovePropA(hWnd, kSiteProp);
    FxControlSite* pSite = (FxControlSite*)dwRefData;
    pSite->m_hWndCtrl = NULL;
    pSite->Disconnect();
    pSite->Release();
    return lResult;
}

// Creates a site and its control; the site (owned by the control's window
// from then on) or null.
static FxControlSite* CreateSite(REFCLSID clsid, const RECT& rect, HWND hWndParent, DWORD dwStyle, UINT nID,
                                 HWND hWndInsertAfter, const BYTE* pState, DWORD cbState)
{
    FxControlSite* pSite = new FxControlSite(hWndParent, rect);
    if (!pSite->Create(clsid, pState, cbState, dwStyle, nID, hWndInsertAfter))
    {
        pSite->Release();
        return NULL;
    }
    return pSite;
}

static FxControlSite* SiteOf(HWND hWnd)
{
    return hWnd != NULL ? (FxControlSite*)::GetPropA(hWnd, kSiteProp) : NULL;
}

// ---- CWnd's control calls ---------------------------------------------------------------

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID)
{
    ASSERT(m_hWnd == NULL);
    HWND hWndParent = pParentWnd->GetSafeHwnd();
    if (hWndParent == NULL || m_hWnd != NULL)
        return FALSE;
    FxControlSite* pSite = CreateSite(clsid, rect, hWndParent, dwStyle, nID, HWND_TOP, NULL, 0);
    if (pSite == NULL)
        return FALSE;
    HWND hWndCtrl = pSite->GetControlWnd();
    if (lpszWindowName != NULL && *lpszWindowName != '\0')
        ::SetWindowText(hWndCtrl, lpszWindowName);
    if (!SubclassWindow(hWndCtrl))
    {
        ::DestroyWindow(hWndCtrl);
        return FALSE;
    }
    return TRUE;
}

// The driver of the control in pWnd's window; throws when there is none.
static COleDispatchDriver& DriverOf(const CWnd* pWnd)
{
    FxControlSite* pSite = SiteOf(pWnd->GetSafeHwnd());
    if (pSite == NULL)
        AfxThrowOleException(CO_E_OBJNOTCONNECTED);
    return pSite->Driver();
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...)
{
    COleDispatchDriver& driver = DriverOf(this);
    va_list argList;
    va_start(argList, pbParamInfo);
    struct VaEnd
    {
        va_list& list;
        ~VaEnd() { va_end(list); }
    } vaEnd{ argList };
    driver.InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    DriverOf(this).GetProperty(dwDispID, vtProp, pvProp);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    COleDispatchDriver& driver = DriverOf(this);
    va_list argList;
    va_start(argList, vtProp);
    struct VaEnd
    {
        va_list& list;
        ~VaEnd() { va_end(list); }
    } vaEnd{ argList };
    driver.SetPropertyV(dwDispID, vtProp, argList);
}

LPUNKNOWN CWnd::GetControlUnknown()
{
    FxControlSite* pSite = SiteOf(m_hWnd);
    return pSite != NULL ? pSite->GetControlUnknown() : NULL;
}

// ---- dialog templates that name controls ------------------------------------------------

// One control item taken out of a template.
struct FxOccControlItem
{
    CLSID clsid;
    UINT nID;
    DWORD dwStyle;
    RECT rcDialogUnits;     // x, y, x + cx, y + cy
    int nIndex;             // its place among all the template's items
};

struct FxOccDialogInfo
{
    std::vector<DWORD> templ;                  // the template without the control items (DWORD aligned)
    std::vector<FxOccControlItem> controls;
    int nItems = 0;                            // items of the original template
};

static const BYTE* AlignDword(const BYTE* pStart, const BYTE* p)
{
    size_t n = (size_t)(p - pStart);
    return pStart + ((n + 3) & ~(size_t)3);
}

// Skips a "name or ordinal" field (0xFFFF and a number, or a text).
static const WORD* SkipNameOrOrdinal(const WORD* p)
{
    if (*p == 0xFFFF)
        return p + 2;
    while (*p != 0)
        ++p;
    return p + 1;
}

// Reads the template's header: TRUE for the extended form; *pnItems and
// the first item's place.
static BOOL ReadTemplateHeader(LPCDLGTEMPLATE lpTemplate, int* pnItems, const BYTE** ppFirstItem,
                               const WORD** ppItemCount)
{
    const BYTE* pStart = (const BYTE*)lpTemplate;
    const WORD* pw = (const WORD*)pStart;
    BOOL bEx = pw[1] == 0xFFFF;
    DWORD dwStyle;
    const WORD* p;
    if (bEx)
    {
        // dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y, cx, cy
        memcpy(&dwStyle, pStart + 12, sizeof(dwStyle));
        *ppItemCount = (const WORD*)(pStart + 16);
        p = (const WORD*)(pStart + 26);
    }
    else
    {
        // style, exStyle, cdit, x, y, cx, cy
        memcpy(&dwStyle, pStart, sizeof(dwStyle));
        *ppItemCount = (const WORD*)(pStart + 8);
        p = (const WORD*)(pStart + 18);
    }
    *pnItems = **ppItemCount;
    p = SkipNameOrOrdinal(p);   // menu
    p = SkipNameOrOrdinal(p);   // class
    p = SkipNameOrOrdinal(p);   // caption
    if (dwStyle & (DS_SETFONT | DS_SHELLFONT))
    {
        p += bEx ? 3 : 1;        // point size (weight, italic and character set)
        p = SkipNameOrOrdinal(p);
    }
    *ppFirstItem = AlignDword(pStart, (const BYTE*)p);
    return bEx;
}

// Reads one item at pItem; answers the end of its data (not aligned).
static const BYTE* ReadItem(const BYTE* pItem, BOOL bEx, FxOccControlItem* pOut, BOOL* pbControl)
{
    const BYTE* p = pItem;
    DWORD dwStyle;
    short coords[4];
    UINT nID;
    if (bEx)
    {
        memcpy(&dwStyle, p + 8, sizeof(dwStyle));
        memcpy(coords, p + 12, sizeof(coords));
        DWORD dwID;
        memcpy(&dwID, p + 20, sizeof(dwID));
        nID = dwID;
        p += 24;
    }
    else
    {
        memcpy(&dwStyle, p, sizeof(dwStyle));
        memcpy(coords, p + 8, sizeof(coords));
        WORD wID;
        memcpy(&wID, p + 16, sizeof(wID));
        nID = wID;
        p += 18;
    }
    const WORD* pClass = (const WORD*)p;
    *pbControl = FALSE;
    if (pClass[0] != 0xFFFF && pClass[0] == '{')
    {
        WCHAR szClass[64];
        int n = 0;
        while (pClass[n] != 0 && n < 63)
        {
            szClass[n] = pClass[n];
            ++n;
        }
        szClass[n] = 0;
        if (SUCCEEDED(::CLSIDFromString(szClass, &pOut->clsid)))
        {
            *pbControl = TRUE;
            pOut->nID = nID;
            pOut->dwStyle = dwStyle;
            pOut->rcDialogUnits.left = coords[0];
            pOut->rcDialogUnits.top = coords[1];
            pOut->rcDialogUnits.right = coords[0] + coords[2];
            pOut->rcDialogUnits.bottom = coords[1] + coords[3];
        }
    }
    const WORD* pw = SkipNameOrOrdinal(pClass);
    pw = SkipNameOrOrdinal(pw);          // title
    // Creation data, skipped the way the dialog manager reads it.
    if (*pw != 0)
        pw += *pw / sizeof(WORD);
    else
        ++pw;
    return (const BYTE*)pw;
}

LPCDLGTEMPLATE FxOccPreCreateDialog(LPCDLGTEMPLATE lpTemplate, FxOccDialogInfo** ppInfo)
{
    if (!g_bOccEnabled || lpTemplate == NULL)
        return lpTemplate;
    const BYTE* pStart = (const BYTE*)lpTemplate;
    int nItems;
    const BYTE* pItem;
    const WORD* pItemCount;
    BOOL bEx = ReadTemplateHeader(lpTemplate, &nItems, &pItem, &pItemCount);
    const BYTE* pFirstItem = pItem;

    // First pass: the items and where each begins and ends.
    std::vector<FxOccControlItem> controls;
    std::vector<std::pair<const BYTE*, const BYTE*>> kept;
    for (int i = 0; i < nItems; ++i)
    {
        FxOccControlItem item = {};
        BOOL bControl;
        const BYTE* pEnd = ReadItem(pItem, bEx, &item, &bControl);
        if (bControl)
        {
            item.nIndex = i;
            controls.push_back(item);
        }
        else
        {
            kept.emplace_back(pItem, pEnd);
        }
        pItem = AlignDword(pStart, pEnd);
    }
    if (controls.empty())
        return lpTemplate;

    // The copy: the header as it is, with the item count of the kept items.
    FxOccDialogInfo* pInfo = new FxOccDialogInfo;
    pInfo->nItems = nItems;
    pInfo->controls = controls;
    // The header ends where the first item begins.
    size_t cbHeader = (size_t)(pFirstItem - pStart);
    std::vector<BYTE> bytes(pStart, pStart + cbHeader);
    for (const auto& range : kept)
    {
        bytes.insert(bytes.end(), range.first, range.second);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    WORD nKept = (WORD)kept.size();
    memcpy(bytes.data() + ((const BYTE*)pItemCount - pStart), &nKept, sizeof(nKept));
    pInfo->templ.resize((bytes.size() + 3) / 4);
    memcpy(pInfo->templ.data(), bytes.data(), bytes.size());

    FxOccFreeDialogInfo(*ppInfo);
    *ppInfo = pInfo;
    return (LPCDLGTEMPLATE)pInfo->templ.data();
}

void FxOccFreeDialogInfo(FxOccDialogInfo* pInfo)
{
    delete pInfo;
}

// The persisted state of control nID in the dialog-init resource, or null.
static const BYTE* FindControlState(const BYTE* pInit, UINT nID, DWORD* pcb)
{
    // Entries of (WORD control id, WORD message, DWORD length, data), ending
    // with a control id of 0; 0x0376 hands the control its stream.
    const WORD kLoadFromStream = 0x0376;
    WORD nIDC, nMsg;
    DWORD dwLen;
    const BYTE* pData;
    while (FxNextDlgInitEntry(&pInit, &nIDC, &nMsg, &dwLen, &pData))
    {
        if (nIDC == nID && nMsg == kLoadFromStream)
        {
            *pcb = dwLen;
            return pData;
        }
    }
    return NULL;
}

BOOL FxOccCreateDlgControls(CWnd* pDlg, LPCTSTR lpszTemplateName, FxOccDialogInfo* pInfo)
{
    if (pInfo == NULL)
        return TRUE;
    HWND hDlg = pDlg->GetSafeHwnd();
    const BYTE* pInit = NULL;
    if (lpszTemplateName != NULL)
    {
        HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, MAKEINTRESOURCE(240));
        HRSRC hResource = ::FindResource(hInst, lpszTemplateName, MAKEINTRESOURCE(240));
        HGLOBAL hData = hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
        pInit = hData != NULL ? (const BYTE*)::LockResource(hData) : NULL;
    }

    // The dialog manager made the other items in template order, each
    // below the one before: a control goes right after the item before it.
    BOOL bAll = TRUE;
    HWND hWndPrev = NULL;
    size_t nNext = 0;
    for (int i = 0; i < pInfo->nItems; ++i)
    {
        if (nNext >= pInfo->controls.size() || pInfo->controls[nNext].nIndex != i)
        {
            hWndPrev = hWndPrev == NULL ? ::GetWindow(hDlg, GW_CHILD) : ::GetWindow(hWndPrev, GW_HWNDNEXT);
            continue;
        }
        const FxOccControlItem& item = pInfo->controls[nNext++];
        RECT rc = item.rcDialogUnits;
        ::MapDialogRect(hDlg, &rc);
        DWORD cbState = 0;
        const BYTE* pState = pInit != NULL ? FindControlState(pInit, item.nID, &cbState) : NULL;
        FxControlSite* pSite = CreateSite(item.clsid, rc, hDlg, item.dwStyle, item.nID,
                                          hWndPrev != NULL ? hWndPrev : HWND_TOP, pState, cbState);
        if (pSite == NULL)
        {
            bAll = FALSE;
            continue;
        }
        hWndPrev = pSite->GetControlWnd();
    }
    return bAll;
}
