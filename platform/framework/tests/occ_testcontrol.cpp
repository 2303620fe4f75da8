// The test program's ActiveX control (occ_testcontrol.h): just enough of
// the in-place protocol to be hosted, a dispatch interface, and counters
// that tell the tests how it was treated.
#include "occ_testcontrol.h"

#include <oleauto.h>
#include <string>

// Serves a minimal control through a class factory that is registered inside the process. A
// container gives the control a client site, initialises it with InitNew or Load and activates it
// with DoVerb, which creates the child window; Invoke then reaches its value and state by number.
// Object and window point at each other, through m_hWnd and the window's user data, and the window
// procedure clears m_hWnd when the window ends. Two file-wide counters record how many controls
// exist and how many had lost their site before the last Release.
const CLSID CLSID_FxTestControl = { 0x6c1b0f4e, 0x3a2d, 0x4c59, { 0x9e, 0x71, 0x2b, 0x8f, 0x0d, 0x5a, 0x4c, 0x11 } };
// Differs from the class id above in its last byte only, and RegisterTestControl does not register
// it, so creating it has to fail.
const CLSID CLSID_FxUnregisteredControl = { 0x6c1b0f4e, 0x3a2d, 0x4c59,
                                            { 0x9e, 0x71, 0x2b, 0x8f, 0x0d, 0x5a, 0x4c, 0x12 } };

namespace {

int g_nAlive = 0;
// Counts the controls whose site was already NULL at their last Release, that is, whose container
// called SetClientSite(NULL) in time.
int g_nCleanlyReleased = 0;
const char kWindowClass[] = "FxTestControlWindow";

// The first conversion only measures, the second fills the string. The length is passed
// explicitly, so no terminator is counted: "echo:ping" gives n = 9, and SysAllocStringLen adds the
// terminator itself. The caller owns the result.
BSTR BstrOf(const std::string& text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), NULL, 0);
    BSTR b = SysAllocStringLen(NULL, (UINT)n);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), b, n);
    return b;
}

// Works by the BSTR's own length, so embedded NULs survive, and a null BSTR, whose length is 0,
// gives an empty text.
std::string TextOf(BSTR b)
{
    int n = WideCharToMultiByte(CP_ACP, 0, b, (int)SysStringLen(b), NULL, 0, NULL, NULL);
    std::string text((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, b, (int)SysStringLen(b), &text[0], n, NULL, NULL);
    return text;
}

class TestControl final : public IOleObject, public IOleInPlaceObject, public IPersistStreamInit, public IDispatch
{
public:
    TestControl() { ++g_nAlive; }

    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        // IUnknown is reachable through four bases, so one of them must be picked. It has to be
        // the same one each time, because COM compares IUnknown pointers to tell whether two
        // interfaces belong to one object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
            *ppv = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (IsEqualIID(riid, IID_IPersistStreamInit) || IsEqualIID(riid, IID_IPersist))
            *ppv = static_cast<IPersistStreamInit*>(this);
        else if (IsEqualIID(riid, IID_IDispatch))
            *ppv = static_cast<IDispatch*>(this);
        else
        {
            *ppv = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return (ULONG)++m_nRefs; }
    ULONG WINAPI Release() override
    {
        LONG n = --m_nRefs;
        if (n == 0)
        {
            // A site still held at this point means the container did not take it back; it is
            // released here, but the control does not count as cleanly released.
            if (m_pSite == NULL)
                ++g_nCleanlyReleased;
            else
                m_pSite->Release();
            // Must come before delete: DestroyWindow sends WM_NCDESTROY, and ControlWndProc then
            // writes to this object.
            if (m_hWnd != NULL)
                DestroyWindow(m_hWnd);
            --g_nAlive;
            delete this;
        }
        return (ULONG)n;
    }

    // IOleObject
    HRESULT WINAPI SetClientSite(IOleClientSite* pSite) override
    {
        // The new site is referenced before the old one is released, so setting the same site
        // again cannot drop its last reference in between.
        if (pSite != NULL)
            pSite->AddRef();
        if (m_pSite != NULL)
            m_pSite->Release();
        m_pSite = pSite;
        return S_OK;
    }
    HRESULT WINAPI GetClientSite(IOleClientSite** ppSite) override
    {
        *ppSite = m_pSite;
        // The caller receives a reference of its own and has to release it.
        if (m_pSite != NULL)
            m_pSite->AddRef();
        return S_OK;
    }
    HRESULT WINAPI SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Ends the window only. The site stays until SetClientSite replaces it or the last Release.
    HRESULT WINAPI Close(DWORD) override { return InPlaceDeactivate(); }
    HRESULT WINAPI SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT WINAPI InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    // Creates the control's window inside the container. It needs a site that supports
    // IOleInPlaceSite, either passed in or set earlier, and a position rectangle, which is read
    // without a check for null. Activating a control that already has a window succeeds and
    // changes nothing.
    HRESULT WINAPI DoVerb(LONG iVerb, LPMSG, IOleClientSite* pSite, LONG, HWND hwndParent, LPCRECT lprcPosRect) override
    {
        if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_SHOW)
            return E_NOTIMPL;
        if (m_hWnd != NULL)
            return S_OK;
        IOleClientSite* pUse = pSite != NULL ? pSite : m_pSite;
        IOleInPlaceSite* pInPlaceSite = NULL;
        if (pUse == NULL || FAILED(pUse->QueryInterface(IID_IOleInPlaceSite, (void**)&pInPlaceSite)))
            return E_FAIL;
        // The window named by the site takes precedence; the passed handle serves only if
        // GetWindow leaves the variable untouched.
        HWND hParent = hwndParent;
        pInPlaceSite->GetWindow(&hParent);
        pInPlaceSite->OnInPlaceActivate();
        RECT rc = *lprcPosRect;
        // Windows wants a width and a height where the rectangle has right and bottom: 10, 20,
        // 110, 70 becomes a window of 100 by 50 at 10, 20.
        m_hWnd = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                                 rc.bottom - rc.top, hParent, NULL, GetModuleHandleA(NULL), NULL);
        // Set only after creation, so messages sent during CreateWindowExA find no object in the
        // user data.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
        pInPlaceSite->Release();
        return m_hWnd != NULL ? S_OK : E_FAIL;
    }
    HRESULT WINAPI EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT WINAPI Update() override { return S_OK; }
    HRESULT WINAPI IsUpToDate() override { return S_OK; }
    HRESULT WINAPI GetUserClassID(CLSID* pClsid) override { return GetClassID(pClsid); }
    HRESULT WINAPI GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetExtent(DWORD, SIZEL*) override { return S_OK; }
    HRESULT WINAPI GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT WINAPI Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // The flags ask the container to set the client site before it initialises the control, and to
    // activate the control whenever it is visible.
    HRESULT WINAPI GetMiscStatus(DWORD, DWORD* pdwStatus) override
    {
        *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE;
        return S_OK;
    }
    HRESULT WINAPI SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    HRESULT WINAPI GetWindow(HWND* phwnd) override
    {
        *phwnd = m_hWnd;
        return m_hWnd != NULL ? S_OK : E_FAIL;
    }
    HRESULT WINAPI ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // m_hWnd is not cleared here but by ControlWndProc during DestroyWindow. A second call
    // therefore does nothing, and a later DoVerb can create a new window.
    HRESULT WINAPI InPlaceDeactivate() override
    {
        if (m_hWnd != NULL)
            DestroyWindow(m_hWnd);
        return S_OK;
    }
    HRESULT WINAPI UIDeactivate() override { return S_OK; }
    HRESULT WINAPI SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override
    {
        if (m_hWnd != NULL)
            MoveWindow(m_hWnd, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                       lprcPosRect->bottom - lprcPosRect->top, TRUE);
        return S_OK;
    }
    HRESULT WINAPI ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersistStreamInit
    HRESULT WINAPI GetClassID(CLSID* pClsid) override
    {
        *pClsid = CLSID_FxTestControl;
        return S_OK;
    }
    HRESULT WINAPI IsDirty() override { return S_FALSE; }
    // Takes the whole rest of the stream as the state, with no length in front, in pieces of up to
    // 64 bytes. A stream holding "state-7" gives 7 bytes on the first read and 0 on the next.
    HRESULT WINAPI Load(LPSTREAM pStm) override
    {
        m_strState.clear();
        char buf[64];
        ULONG nRead = 0;
        // The count has to be tested too, because a read at the end of the stream may return
        // S_FALSE, which still passes SUCCEEDED.
        while (SUCCEEDED(pStm->Read(buf, sizeof(buf), &nRead)) && nRead > 0)
            m_strState.append(buf, nRead);
        return S_OK;
    }
    HRESULT WINAPI Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    HRESULT WINAPI GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT WINAPI InitNew() override
    {
        // A text that Load would not produce by itself, so property 3 shows which of the two ways
        // the container chose.
        m_strState = "new";
        return S_OK;
    }

    // IDispatch
    HRESULT WINAPI GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // Id 1 is a number to read and write, id 2 a method that echoes a text, id 3 the state, which
    // can only be read. Another id, such as 99, or a known id with the wrong kind of call or
    // number of arguments, falls through to DISP_E_MEMBERNOTFOUND.
    HRESULT WINAPI Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult, EXCEPINFO*,
                          UINT*) override
    {
        if (id == 1 && (wFlags & DISPATCH_PROPERTYPUT) && pParams->cArgs == 1)
        {
            VARIANT v;
            VariantInit(&v);
            // Accepts whatever OLE can convert to a 32-bit integer. The result holds no memory, so
            // v needs no clearing.
            if (FAILED(VariantChangeType(&v, &pParams->rgvarg[0], 0, VT_I4)))
                return DISP_E_TYPEMISMATCH;
            m_nValue = V_I4(&v);
            return S_OK;
        }
        if (id == 1 && (wFlags & DISPATCH_PROPERTYGET) && pResult != NULL)
        {
            V_VT(pResult) = VT_I4;
            V_I4(pResult) = m_nValue;
            return S_OK;
        }
        if (id == 2 && (wFlags & DISPATCH_METHOD) && pParams->cArgs == 2)
        {
            // Arguments come last first: the text in is rgvarg[1].
            VARIANT& in = pParams->rgvarg[1];
            VARIANT& out = pParams->rgvarg[0];
            if (V_VT(&in) != VT_BSTR || V_VT(&out) != (VT_BSTR | VT_BYREF))
                return DISP_E_TYPEMISMATCH;
            // The argument is both in and out: the caller's old string is freed before its pointer
            // is overwritten, and the new string belongs to the caller.
            SysFreeString(*V_BSTRREF(&out));
            *V_BSTRREF(&out) = BstrOf("echo:" + TextOf(V_BSTR(&in)));
            if (pResult != NULL)
            {
                V_VT(pResult) = VT_BOOL;
                V_BOOL(pResult) = VARIANT_TRUE;
            }
            return S_OK;
        }
        if (id == 3 && (wFlags & DISPATCH_PROPERTYGET) && pResult != NULL)
        {
            V_VT(pResult) = VT_BSTR;
            // A fresh copy, which the caller has to free.
            V_BSTR(pResult) = BstrOf(m_strState);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    // Public because ControlWndProc, which is not a member, clears it.
    HWND m_hWnd = NULL;

private:
    // Private, so a control can live only on the heap and end only through Release.
    ~TestControl() = default;

    // Starts at 1 for the creator; CreateInstance gives that reference back.
    LONG m_nRefs = 1;
    IOleClientSite* m_pSite = NULL;
    LONG m_nValue = 0;
    std::string m_strState;
};

LRESULT CALLBACK ControlWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCDESTROY is the last message a window receives, so the handle must not be used after it.
    if (nMsg == WM_NCDESTROY)
    {
        // Destroyed with its parent: the control lets go of its window.
        if (TestControl* p = (TestControl*)GetWindowLongPtrA(hWnd, GWLP_USERDATA))
            p->m_hWnd = NULL;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// One static object that is never deleted, so its reference counts are constants and
// QueryInterface has no need to call AddRef.
class Factory : public IClassFactory
{
public:
    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory))
        {
            *ppv = this;
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        if (pOuter != NULL)
            return CLASS_E_NOAGGREGATION;
        TestControl* p = new TestControl;
        HRESULT hr = static_cast<IOleObject*>(p)->QueryInterface(riid, ppv);
        // Gives back the creator's reference. After a successful query the count goes from 2 to 1
        // and the caller holds the only reference; after a failed one it goes from 1 to 0 and the
        // control deletes itself.
        static_cast<IOleObject*>(p)->Release();
        return hr;
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

void RegisterTestControl()
{
    // The fixture calls this before every test, while the window class and the class object are to
    // be registered once per process.
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ControlWndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = kWindowClass;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    DWORD dwCookie = 0;
    // COM must already be initialised on this thread. REGCLS_MULTIPLEUSE lets the one factory
    // serve any number of creations.
    CoRegisterClassObject(CLSID_FxTestControl, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &dwCookie);
}

int TestControlsAlive()
{
    return g_nAlive;
}

int TestControlsCleanlyReleased()
{
    return g_nCleanlyReleased;
}
