// The scheduler control object: its COM interfaces (IOleObject,
// IOleInPlaceObject, IPersistStreamInit, IDispatch) and its window.
//
// Invariants:
// 1. m_spec is the schedule the control holds: the last one loaded by
//    method 7 or delivered by method 9 (an immediate run at start).
// 2. m_hWnd exists from in-place activation (DoVerb) to deactivation or
//    to the end of the window (with its parent); the child windows then
//    show m_spec, and while m_bReadOnly they are disabled and any change
//    to them is undone.
// 3. The reference count starts at 1 for the creator; the object deletes
//    itself at 0.  All calls come on the thread that created it.
//
//   created --Load/InitNew--> --SetClientSite, DoVerb(in place)--> window
//   window --Close / InPlaceDeactivate / parent destroyed--> no window
#ifndef SCHEDCONTROL_H
#define SCHEDCONTROL_H

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <string>

#include "schedspec.h"

class SchedControl final : public IOleObject, public IOleInPlaceObject, public IPersistStreamInit, public IDispatch
{
public:
    SchedControl();

    // IUnknown
    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;

    // IOleObject
    HRESULT WINAPI SetClientSite(IOleClientSite* pSite) override;
    HRESULT WINAPI GetClientSite(IOleClientSite** ppSite) override;
    HRESULT WINAPI SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT WINAPI Close(DWORD dwSaveOption) override;
    HRESULT WINAPI SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT WINAPI GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT WINAPI InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT WINAPI DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex, HWND hwndParent,
                          LPCRECT lprcPosRect) override;
    HRESULT WINAPI EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT WINAPI Update() override { return S_OK; }
    HRESULT WINAPI IsUpToDate() override { return S_OK; }
    HRESULT WINAPI GetUserClassID(CLSID* pClsid) override { return GetClassID(pClsid); }
    HRESULT WINAPI GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT WINAPI SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    HRESULT WINAPI GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    HRESULT WINAPI Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT WINAPI EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT WINAPI GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
    HRESULT WINAPI SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject
    HRESULT WINAPI GetWindow(HWND* phwnd) override;
    HRESULT WINAPI ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT WINAPI InPlaceDeactivate() override;
    HRESULT WINAPI UIDeactivate() override { return S_OK; }
    HRESULT WINAPI SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
    HRESULT WINAPI ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersist, IPersistStreamInit (the layout of tavosched.h)
    HRESULT WINAPI GetClassID(CLSID* pClsid) override;
    HRESULT WINAPI IsDirty() override { return S_FALSE; }
    HRESULT WINAPI Load(LPSTREAM pStm) override;
    HRESULT WINAPI Save(LPSTREAM pStm, BOOL fClearDirty) override;
    HRESULT WINAPI GetSizeMax(ULARGE_INTEGER* pcbSize) override;
    HRESULT WINAPI InitNew() override;

    // IDispatch (the ids of tavosched.h)
    HRESULT WINAPI GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT WINAPI GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT WINAPI Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // The DLL's module, which owns the control's window class.
    static void SetModule(HINSTANCE hInstance);
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

private:
    ~SchedControl();

    // The window (schedwindow.cpp).
    BOOL CreateControlWindow(HWND hWndParent, const RECT& rc);
    void CreateChildren();
    // m_spec into the child windows, and their enabling.
    void ShowSpec();
    void UpdateEnabling();
    // The child windows' entries as a schedule: false when they make none.
    bool ReadSpec(SchedSpec* spec);
    LRESULT OnCommand(WORD nID, WORD nCode);

    // Method 7 and 9.
    bool SetScheduleString(const std::string& text);
    bool GetScheduleString(std::string* text);
    void SetReadOnly(bool bReadOnly);
    void SetOptionFlag(bool bOption);

    LONG m_nRefs = 1;
    IOleClientSite* m_pSite = nullptr;
    HWND m_hWnd = nullptr;
    HFONT m_hFont = nullptr;            // the children's font (the parent's), not owned
    SchedSpec m_spec;
    bool m_bReadOnly = false;
    bool m_bOptionFlag = false;         // TRUE holds redrawing until it is cleared
    bool m_bShowing = false;            // ShowSpec is filling the children
    std::string m_strBanner = "Schedule";
    std::string m_strNLSLanguage;
    SIZEL m_extent = {10000, 6000};     // HIMETRIC
};

#endif
