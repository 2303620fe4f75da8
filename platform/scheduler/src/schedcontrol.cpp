// The scheduler control's COM side: in-place activation, persisted state
// and the dispatch interface (schedcontrol.h).
#include "schedcontrol.h"

#include <oleauto.h>

#include "fxwide.h"

#include "tavosched.h"

namespace {

// Counts live SchedControl objects: the constructor adds one and the destructor takes one away.
// DllCanUnloadNow reads it through SchedObjectCount, so a missed step would unload the DLL too
// early or hold it loaded.
LONG g_nObjects = 0;

// The names of the dispatch ids, for clients that look them up.
struct DispName {
    const WCHAR* name;
    DISPID id;
};
// GetIDsOfNames searches this table without regard to case; Invoke then switches on the ids.
const DispName kDispNames[] = {
    {L"OptionFlag", TAVOSCHED_DISPID_OPTIONFLAG},
    {L"NLSLanguage", TAVOSCHED_DISPID_NLSLANGUAGE},
    {L"ReadOnly", TAVOSCHED_DISPID_READONLY},
    {L"SetScheduleString", TAVOSCHED_DISPID_SETSCHEDULE},
    {L"GetScheduleString", TAVOSCHED_DISPID_GETSCHEDULE},
};

// Reads exactly n bytes; false at the stream's end.
bool ReadBytes(IStream* pStm, void* p, ULONG n)
{
    // A stream may report success and still deliver fewer bytes than asked, so the count is
    // compared as well as the result. A request for 0 bytes succeeds without touching the stream,
    // which lets ReadCounted pass a null pointer for an empty string.
    ULONG nRead = 0;
    return n == 0 || (SUCCEEDED(pStm->Read(p, n, &nRead)) && nRead == n);
}

// Reads a WORD length and then that many bytes, with no terminator in the stream. *text is
// assigned last, so a failed read leaves it as it was.
bool ReadCounted(IStream* pStm, std::string* text)
{
    WORD n;
    if (!ReadBytes(pStm, &n, sizeof n))
        return false;
    std::string s(n, '\0');
    if (!ReadBytes(pStm, n ? &s[0] : nullptr, n))
        return false;
    *text = s;
    return true;
}

// The counterpart of ReadCounted. The length must fit a WORD, so text beyond 65535 bytes is cut
// there and the count written matches the bytes that follow.
HRESULT WriteCounted(IStream* pStm, const std::string& text)
{
    WORD n = (WORD)(text.size() > 0xFFFF ? 0xFFFF : text.size());
    HRESULT hr = pStm->Write(&n, sizeof n, nullptr);
    if (SUCCEEDED(hr) && n > 0)
        hr = pStm->Write(text.data(), n, nullptr);
    return hr;
}

}  // namespace

LONG SchedObjectCount()
{
    return g_nObjects;
}

SchedControl::SchedControl()
{
    InterlockedIncrement(&g_nObjects);
}

// Deactivation comes before the site is released, because InPlaceDeactivate still needs m_pSite to
// tell the container that the window is gone.
SchedControl::~SchedControl()
{
    InPlaceDeactivate();
    if (m_pSite != nullptr)
        m_pSite->Release();
    InterlockedDecrement(&g_nObjects);
}

// The object has several base interfaces, each with its own pointer value, so the casts matter: a
// plain this would give the caller the wrong method table. IUnknown is answered with the
// IOleObject pointer each time, since COM compares IUnknown pointers to tell whether two
// interfaces belong to one object. IOleWindow and IPersist are served by the interfaces derived
// from them.
HRESULT WINAPI SchedControl::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
        *ppv = static_cast<IOleObject*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
        *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (IsEqualIID(riid, IID_IPersistStreamInit) || IsEqualIID(riid, IID_IPersist))
        *ppv = static_cast<IPersistStreamInit*>(this);
    else if (IsEqualIID(riid, IID_IDispatch))
        *ppv = static_cast<IDispatch*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The caller owns the returned pointer and must release it, hence the extra reference.
    AddRef();
    return S_OK;
}

ULONG WINAPI SchedControl::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefs);
}

ULONG WINAPI SchedControl::Release()
{
    // The new count is kept in a local because m_nRefs no longer exists once the object has
    // deleted itself.
    LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

// ---- IOleObject -------------------------------------------------------------------------

HRESULT WINAPI SchedControl::SetClientSite(IOleClientSite* pSite)
{
    // The new site gains its reference before the old one loses its own. If both are the same
    // object, the reverse order could drop its last reference and leave m_pSite dangling. A null
    // site just clears the link.
    if (pSite != nullptr)
        pSite->AddRef();
    if (m_pSite != nullptr)
        m_pSite->Release();
    m_pSite = pSite;
    return S_OK;
}

HRESULT WINAPI SchedControl::GetClientSite(IOleClientSite** ppSite)
{
    if (ppSite == nullptr)
        return E_POINTER;
    *ppSite = m_pSite;
    // The caller gets its own reference; with no site set, the result is a null pointer and S_OK.
    if (m_pSite != nullptr)
        m_pSite->AddRef();
    return S_OK;
}

HRESULT WINAPI SchedControl::Close(DWORD)
{
    // The save option is ignored: closing takes the window down but writes no state.
    return InPlaceDeactivate();
}

// Activates the control in place: it asks the site for a parent window and a position, announces
// the activation, and then creates the window. The four verbs accepted have the same effect.
HRESULT WINAPI SchedControl::DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                                    LPCRECT lprcPosRect)
{
    if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_UIACTIVATE && iVerb != OLEIVERB_SHOW &&
        iVerb != OLEIVERB_PRIMARY)
        return OLEOBJ_S_INVALIDVERB;
    // A repeated verb on an active control does nothing, so there is never a second window and the
    // site gets no second notice.
    if (m_hWnd != nullptr)
        return S_OK;
    // The site passed with the verb takes precedence over the one stored by SetClientSite; without
    // either there is nothing to activate in.
    IOleClientSite* pSite = pActiveSite != nullptr ? pActiveSite : m_pSite;
    IOleInPlaceSite* pInPlace = nullptr;
    if (pSite == nullptr || FAILED(pSite->QueryInterface(IID_IOleInPlaceSite, (void**)&pInPlace)))
        return E_UNEXPECTED;
    HRESULT hr = pInPlace->CanInPlaceActivate();
    HWND hParent = hwndParent;
    RECT rcPos = {0, 0, 0, 0};
    // The site's own window replaces hwndParent as the parent.
    if (hr == S_OK)
        hr = pInPlace->GetWindow(&hParent);
    if (SUCCEEDED(hr)) {
        IOleInPlaceFrame* pFrame = nullptr;
        IOleInPlaceUIWindow* pDoc = nullptr;
        RECT rcClip;
        OLEINPLACEFRAMEINFO info = {};
        info.cb = sizeof info;
        hr = pInPlace->GetWindowContext(&pFrame, &pDoc, &rcPos, &rcClip, &info);
        // The frame and document interfaces come back as part of GetWindowContext but are not used
        // here, so their references are given back at once.
        if (pFrame != nullptr)
            pFrame->Release();
        if (pDoc != nullptr)
            pDoc->Release();
        // A rectangle given by the caller overrides the position reported by the site.
        if (lprcPosRect != nullptr)
            rcPos = *lprcPosRect;
    }
    if (SUCCEEDED(hr))
        hr = pInPlace->OnInPlaceActivate();
    if (SUCCEEDED(hr) && !CreateControlWindow(hParent, rcPos))
        hr = E_FAIL;
    pInPlace->Release();
    return SUCCEEDED(hr) ? S_OK : (hr == S_FALSE ? E_FAIL : hr);
}

HRESULT WINAPI SchedControl::SetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    if (dwDrawAspect != DVASPECT_CONTENT || psizel == nullptr)
        return E_INVALIDARG;
    // Records the size for GetExtent and Save without resizing the window; the window's size
    // follows SetObjectRects.
    m_extent = *psizel;
    return S_OK;
}

HRESULT WINAPI SchedControl::GetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    if (dwDrawAspect != DVASPECT_CONTENT || psizel == nullptr)
        return E_INVALIDARG;
    *psizel = m_extent;
    return S_OK;
}

HRESULT WINAPI SchedControl::GetMiscStatus(DWORD, DWORD* pdwStatus)
{
    // The status is the same for whichever aspect is asked. OLEMISC_SETCLIENTSITEFIRST asks the
    // container to set the site before loading the state, and OLEMISC_ACTIVATEWHENVISIBLE to
    // activate the control whenever it is shown.
    if (pdwStatus == nullptr)
        return E_POINTER;
    *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                 OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
}

// ---- IOleInPlaceObject ------------------------------------------------------------------

HRESULT WINAPI SchedControl::GetWindow(HWND* phwnd)
{
    if (phwnd == nullptr)
        return E_POINTER;
    *phwnd = m_hWnd;
    // Before activation and after deactivation the handle returned is null, together with E_FAIL.
    return m_hWnd != nullptr ? S_OK : E_FAIL;
}

// Both Close and the destructor come through here. The early return makes a second call harmless
// and keeps the site from being notified twice.
HRESULT WINAPI SchedControl::InPlaceDeactivate()
{
    if (m_hWnd == nullptr)
        return S_OK;
    HWND hWnd = m_hWnd;
    DestroyWindow(hWnd);     // its WM_NCDESTROY clears m_hWnd
    m_hWnd = nullptr;
    IOleInPlaceSite* pInPlace = nullptr;
    // The site hears of the deactivation after the window is destroyed. Without a site, or with
    // one that lacks IOleInPlaceSite, the notice is left out and the call still succeeds.
    if (m_pSite != nullptr && SUCCEEDED(m_pSite->QueryInterface(IID_IOleInPlaceSite, (void**)&pInPlace))) {
        pInPlace->OnInPlaceDeactivate();
        pInPlace->Release();
    }
    return S_OK;
}

HRESULT WINAPI SchedControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT)
{
    if (lprcPosRect == nullptr)
        return E_POINTER;
    // MoveWindow takes a width and height where the RECT has edges: {10, 20, 110, 70} becomes
    // position 10,20 and size 100 by 50. The clip rectangle is ignored, and with no window the
    // call has no effect.
    if (m_hWnd != nullptr)
        MoveWindow(m_hWnd, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                   lprcPosRect->bottom - lprcPosRect->top, TRUE);
    return S_OK;
}

// ---- IPersistStreamInit -----------------------------------------------------------------

HRESULT WINAPI SchedControl::GetClassID(CLSID* pClsid)
{
    if (pClsid == nullptr)
        return E_POINTER;
    *pClsid = CLSID_TavoScheduler;
    return S_OK;
}

// Reads the fields in the order Save writes them: signature, version, extent, banner, language.
// The schedule is not part of this state, so m_spec stays as it is.
HRESULT WINAPI SchedControl::Load(LPSTREAM pStm)
{
    if (pStm == nullptr)
        return E_POINTER;
    char signature[4];
    WORD version;
    DWORD cx, cy;
    std::string banner, nls;
    // Everything is read into locals and the members are set only after the last read succeeds, so
    // a foreign or truncated stream leaves the control unchanged. The || chain stops at the first
    // failure, which keeps the reads in stream order.
    if (!ReadBytes(pStm, signature, sizeof signature) || memcmp(signature, TAVOSCHED_STATE_SIGNATURE, 4) != 0 ||
        !ReadBytes(pStm, &version, sizeof version) || version != TAVOSCHED_STATE_VERSION ||
        !ReadBytes(pStm, &cx, sizeof cx) || !ReadBytes(pStm, &cy, sizeof cy) || !ReadCounted(pStm, &banner) ||
        !ReadCounted(pStm, &nls))
        return E_FAIL;
    m_extent.cx = (LONG)cx;
    m_extent.cy = (LONG)cy;
    m_strBanner = banner;
    m_strNLSLanguage = nls;
    // A window that already exists has to be given the new banner text here.
    if (m_hWnd != nullptr)
        SetDlgItemTextA(m_hWnd, TAVOSCHED_IDC_BANNER, m_strBanner.c_str());
    return S_OK;
}

// Any change to the order or width of these fields must be made in Load and GetSizeMax too.
// Writing stops at the first failure and returns its code, possibly with part of the state already
// in the stream.
HRESULT WINAPI SchedControl::Save(LPSTREAM pStm, BOOL)
{
    if (pStm == nullptr)
        return E_POINTER;
    WORD version = TAVOSCHED_STATE_VERSION;
    DWORD cx = (DWORD)m_extent.cx, cy = (DWORD)m_extent.cy;
    HRESULT hr = pStm->Write(TAVOSCHED_STATE_SIGNATURE, 4, nullptr);
    if (SUCCEEDED(hr))
        hr = pStm->Write(&version, sizeof version, nullptr);
    if (SUCCEEDED(hr))
        hr = pStm->Write(&cx, sizeof cx, nullptr);
    if (SUCCEEDED(hr))
        hr = pStm->Write(&cy, sizeof cy, nullptr);
    if (SUCCEEDED(hr))
        hr = WriteCounted(pStm, m_strBanner);
    if (SUCCEEDED(hr))
        hr = WriteCounted(pStm, m_strNLSLanguage);
    return hr;
}

HRESULT WINAPI SchedControl::GetSizeMax(ULARGE_INTEGER* pcbSize)
{
    if (pcbSize == nullptr)
        return E_POINTER;
    // Signature 4, version 2, extent 8, then a 2-byte length before each string. A new control,
    // with the banner "Schedule" and no language, needs 4 + 2 + 8 + 2 + 8 + 2 + 0 = 26 bytes.
    pcbSize->QuadPart = 4 + 2 + 8 + 2 + m_strBanner.size() + 2 + m_strNLSLanguage.size();
    return S_OK;
}

HRESULT WINAPI SchedControl::InitNew()
{
    // The member initializers have already given the defaults, so there is nothing left to set.
    return S_OK;
}

// ---- IDispatch --------------------------------------------------------------------------

HRESULT WINAPI SchedControl::GetTypeInfoCount(UINT* pctinfo)
{
    // A count of 0 tells clients that there is no type information, so names have to be resolved
    // through GetIDsOfNames.
    if (pctinfo == nullptr)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT WINAPI SchedControl::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    HRESULT hr = S_OK;
    // Only the first name can be a member; those after it name parameters, and none are known
    // here. Asking for "readonly" plus a parameter name fills in the first id, sets the second to
    // DISPID_UNKNOWN and returns DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < cNames; ++i) {
        rgDispId[i] = DISPID_UNKNOWN;
        for (const DispName& n : kDispNames)
            if (i == 0 && lstrcmpiW(rgszNames[i], n.name) == 0)
                rgDispId[i] = n.id;
        if (rgDispId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// Checks the call kind and the argument count per id, converts the argument and passes it to the
// operations below. A schedule that is refused is not a COM error: the call returns S_OK with
// VARIANT_FALSE as its result.
HRESULT WINAPI SchedControl::Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                                    EXCEPINFO*, UINT* puArgErr)
{
    if (pParams == nullptr)
        return E_POINTER;
    // Clients may combine flags, such as method with property get, so get and method can both be
    // true. A put excludes the other two.
    const bool bPut = (wFlags & DISPATCH_PROPERTYPUT) != 0;
    const bool bGet = (wFlags & DISPATCH_PROPERTYGET) != 0 && !bPut;
    const bool bMethod = (wFlags & DISPATCH_METHOD) != 0 && !bPut;
    // A put has its value as the one named argument; a method its own.
    auto arg = [&](UINT i) -> VARIANT& { return pParams->rgvarg[pParams->cArgs - 1 - i]; };
    // DISPPARAMS holds its arguments last first, which arg() reverses, so i counts from the left.
    // One level of VARIANT reference is unwrapped before the conversion. On success the caller
    // owns *out and must clear it.
    auto coerce = [&](UINT i, VARTYPE vt, VARIANT* out) -> HRESULT {
        VariantInit(out);
        VARIANT* pIn = &arg(i);
        if (V_VT(pIn) == (VT_VARIANT | VT_BYREF))
            pIn = V_VARIANTREF(pIn);
        HRESULT hr = VariantChangeType(out, pIn, 0, vt);
        if (FAILED(hr) && puArgErr != nullptr)
            *puArgErr = i;
        return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
    };
    // pResult is null when the client does not want the result.
    auto setBool = [&](bool b) {
        if (pResult != nullptr) {
            VariantInit(pResult);
            V_VT(pResult) = VT_BOOL;
            V_BOOL(pResult) = b ? VARIANT_TRUE : VARIANT_FALSE;
        }
    };

    switch (id) {
    case TAVOSCHED_DISPID_OPTIONFLAG:
    case TAVOSCHED_DISPID_READONLY:
    case TAVOSCHED_DISPID_NLSLANGUAGE:
        if (bPut) {
            if (pParams->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            VARIANT v;
            HRESULT hr = coerce(0, id == TAVOSCHED_DISPID_NLSLANGUAGE ? VT_BSTR : VT_BOOL, &v);
            if (FAILED(hr))
                return hr;
            if (id == TAVOSCHED_DISPID_NLSLANGUAGE)
                m_strNLSLanguage = FxBstrToNarrow(V_BSTR(&v));
            else if (id == TAVOSCHED_DISPID_READONLY)
                SetReadOnly(V_BOOL(&v) != VARIANT_FALSE);
            else
                SetOptionFlag(V_BOOL(&v) != VARIANT_FALSE);
            // Frees the string that the conversion may have allocated; by now the setter has used
            // the value.
            VariantClear(&v);
            return S_OK;
        }
        if (bGet) {
            if (pParams->cArgs != 0)
                return DISP_E_BADPARAMCOUNT;
            if (id == TAVOSCHED_DISPID_NLSLANGUAGE) {
                if (pResult != nullptr) {
                    V_VT(pResult) = VT_BSTR;
                    V_BSTR(pResult) = FxToBstr(m_strNLSLanguage);
                }
            } else {
                setBool(id == TAVOSCHED_DISPID_READONLY ? m_bReadOnly : m_bOptionFlag);
            }
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    case TAVOSCHED_DISPID_SETSCHEDULE: {
        if (!bMethod)
            return DISP_E_MEMBERNOTFOUND;
        if (pParams->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        VARIANT v;
        HRESULT hr = coerce(0, VT_BSTR, &v);
        if (FAILED(hr))
            return hr;
        bool ok = SetScheduleString(FxBstrToNarrow(V_BSTR(&v)));
        VariantClear(&v);
        setBool(ok);
        return S_OK;
    }
    case TAVOSCHED_DISPID_GETSCHEDULE: {
        if (!bMethod)
            return DISP_E_MEMBERNOTFOUND;
        if (pParams->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        // The schedule goes back through a by-reference string argument, which arrives either
        // directly or wrapped in a VARIANT reference. Anything else is a type mismatch, as there
        // would be nowhere to store the text.
        VARIANT& out = arg(0);
        BSTR* pOut = nullptr;
        if (V_VT(&out) == (VT_BSTR | VT_BYREF))
            pOut = V_BSTRREF(&out);
        else if (V_VT(&out) == (VT_VARIANT | VT_BYREF) && V_VT(V_VARIANTREF(&out)) == (VT_BSTR | VT_BYREF))
            pOut = V_BSTRREF(V_VARIANTREF(&out));
        if (pOut == nullptr) {
            if (puArgErr != nullptr)
                *puArgErr = 0;
            return DISP_E_TYPEMISMATCH;
        }
        std::string text;
        bool ok = GetScheduleString(&text);
        // The caller's old string is freed before its pointer is overwritten, or it would leak. On
        // failure the argument receives empty text, and the result tells the two cases apart.
        SysFreeString(*pOut);
        *pOut = FxToBstr(ok ? text : std::string());
        setBool(ok);
        return S_OK;
    }
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// ---- the program's operations -----------------------------------------------------------

bool SchedControl::SetScheduleString(const std::string& text)
{
    // Parsing into a local keeps the held schedule and the display unchanged when the text is not
    // valid.
    SchedSpec spec;
    if (!SchedParse(text, &spec))
        return false;
    m_spec = spec;
    ShowSpec();
    return true;
}

bool SchedControl::GetScheduleString(std::string* text)
{
    // Read-only, the control shows what it holds; editable, it delivers
    // what the user entered, when that makes a schedule.
    SchedSpec spec = m_spec;
    // Without a window there are no entries to read, so the held schedule is delivered even when
    // the control is editable.
    if (!m_bReadOnly && m_hWnd != nullptr && !ReadSpec(&spec))
        return false;
    if (!SchedCheck(spec))
        return false;
    // What the user entered becomes the held schedule only after it passes SchedCheck, so the
    // control and the caller agree on it.
    m_spec = spec;
    *text = SchedFormat(spec);
    return true;
}

void SchedControl::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    ShowSpec();
}

void SchedControl::SetOptionFlag(bool bOption)
{
    // The flag is remembered even without a window; the redraw message needs one.
    m_bOptionFlag = bOption;
    if (m_hWnd == nullptr)
        return;
    SendMessageA(m_hWnd, WM_SETREDRAW, bOption ? FALSE : TRUE, 0);
    // Turning redraw back on does not repaint what was missed meanwhile, so the frame, the
    // background and the child windows are invalidated explicitly.
    if (!bOption)
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}
