// Command targets, message maps and command-UI updates.
//
// Every object that receives window messages, commands or thread messages
// is a CCmdTarget.  Its class declares a message map with
// DECLARE_MESSAGE_MAP() and defines the entries in its .cpp between
// BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP() with the
// ON_* macros of fxmsgmap.h.  A map chains to its base class's map, so a
// derived class sees the base's entries after its own.
//
// How an entry reaches its handler: each ON_* macro expands to a table row
// holding the message, the notification code, the id range and a small
// function (a captureless lambda compiled in the scope of theClass) that
// unpacks wParam and lParam into the handler's own argument types and calls
// the member.  The handler's signature is therefore checked by the compiler
// at the map.
//
// Commands are routed by CCmdTarget::OnCmdMsg: it searches the object's own
// map; classes that route further (dialogs to the thread and application,
// frames to their views and documents) override it.  CCmdUI carries one
// command's enable, check, radio and text state from ON_UPDATE_COMMAND_UI
// handlers to a menu item or a control.
#ifndef FXCMD_H
#define FXCMD_H

#include <windows.h>
#include "fxcore.h"
#include "fxres.h"
#include "fxwinbase.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
struct IDispatch;
struct IUnknown;

// Command codes for OnCmdMsg.  Control notifications use their own codes
// (BN_CLICKED is 0, so a button click reaches ON_COMMAND entries too);
// WM_NOTIFY notifications pass MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND              0
#define CN_UPDATE_COMMAND_UI    ((UINT)(-1))

// One dispatched message, command or notification as a handler thunk sees
// it.  A thunk may clear bHandled (the _EX entries and ContinueRouting do)
// so that the search goes on to the next entry or target.
struct FxMsgCall
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;          // command or control id (commands and notifications)
    void* pExtra;      // CCmdUI* for updates, AFX_NOTIFY* for notifications
    BOOL bHandled;
};

typedef LRESULT (*AFX_PMSG_THUNK)(CCmdTarget* pTarget, FxMsgCall& call);

// Kinds of entries: window messages are searched by CWnd::OnWndMsg,
// commands and notifications by OnCmdMsg, thread messages by
// CWinThread::DispatchThreadMessageEx.
enum FxEntryKind
{
    FxEntryEnd = 0,
    FxEntryWindow,
    FxEntryRegistered,        // window message whose number is a variable
    FxEntryCommand,           // WM_COMMAND, WM_NOTIFY and their reflections
    FxEntryThread,
    FxEntryRegisteredThread
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;            // message; for commands WM_COMMAND, WM_NOTIFY,
                              // or WM_REFLECT_BASE plus one of them
    UINT nCode;               // notification or CN_ code (low word for WM_NOTIFY)
    UINT nID;                 // first id of the range
    UINT nLastID;             // last id of the range (== nID for one id)
    UINT nKind;               // FxEntryKind
    const UINT* pnRegistered; // the variable of a registered message
    AFX_PMSG_THUNK pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* pBaseMap;                    // null for CCmdTarget
    const AFX_MSGMAP_ENTRY* (*pfnGetEntries)();    // the class's own rows
};

// What OnCmdMsg reports when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// pExtra of a WM_NOTIFY command.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Opaque maps of the automation half (dispatch and interface maps).
struct AFX_DISPMAP;
struct AFX_INTERFACEMAP;

#define DECLARE_MESSAGE_MAP() \
private: \
    static const AFX_MSGMAP_ENTRY* _GetMessageEntries(); \
protected: \
    static const AFX_MSGMAP messageMap; \
    virtual const AFX_MSGMAP* GetMessageMap() const override;

// The entries live in a static table inside _GetMessageEntries so that the
// typedef ThisClass is in scope for every entry's thunk.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; } \
    const AFX_MSGMAP theClass::messageMap = { &baseClass::messageMap, &theClass::_GetMessageEntries }; \
    const AFX_MSGMAP_ENTRY* theClass::_GetMessageEntries() \
    { \
        typedef theClass ThisClass; \
        static_assert(sizeof(ThisClass) > 0, "message map of a complete class"); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, FxEntryEnd, nullptr, nullptr } \
        }; \
        return _messageEntries; \
    }

// A command target: the root of everything that has a message map.
//
// Invariants:
// 1. GetMessageMap() answers the map of the object's most derived class;
//    following pBaseMap ends at CCmdTarget's own (empty) map.
// 2. m_dwRef starts at 1 and only the automation half changes it; when
//    InternalRelease brings it to 0, OnFinalRelease runs (default: delete).
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    virtual ~CCmdTarget();

    // Routes a command, a command-UI update (nCode CN_UPDATE_COMMAND_UI,
    // pExtra the CCmdUI*) or a notification (nCode MAKELONG(code,
    // WM_NOTIFY), pExtra an AFX_NOTIFY*).  With pHandlerInfo the handler is
    // only looked for and reported, not called.  TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor of the application (counted; see CWinApp::DoWaitCursor).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Automation (fxole.h).  EnableAutomation gives the object an
    // IDispatch over its dispatch map; the object's COM identity is that
    // IDispatch, which also answers the interface map's extra IIDs.
    void EnableAutomation();
    BOOL IsAutomationEnabled() const { return m_pxDispatch != nullptr; }
    // The object's IDispatch (null without automation), with a reference
    // added when bAddRef.
    IDispatch* GetIDispatch(BOOL bAddRef);
    IUnknown* GetControllingUnknown();
    // The interface riid of this object without adding a reference, or null.
    IUnknown* GetInterface(const void* piid);
    // COM's view of the reference count (the same count as Internal*).
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    HRESULT ExternalQueryInterface(const void* piid, LPVOID* ppvObj);
    // Breaks every outside client's connection (CoDisconnectObject): their
    // references are released and their later calls fail.
    void ExternalDisconnect();

    // Reference count shared with the automation half of the framework.
    DWORD InternalAddRef();
    DWORD InternalRelease();
    virtual void OnFinalRelease();
    virtual const AFX_DISPMAP* GetDispatchMap() const;
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

    // Looks up the first entry of the map chain, from the most derived
    // class up, that matches (kind group, message, code, id).  Commands
    // match nCode exactly and nID within [nID, nLastID].  Null when none.
    static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, UINT nKind, UINT nMessage,
                                             UINT nCode, UINT nID);

    LONG m_dwRef;

protected:
    static const AFX_MSGMAP messageMap;
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The roots of every dispatch and interface map chain (no entries).
    static const AFX_DISPMAP dispatchMap;
    static const AFX_INTERFACEMAP interfaceMap;

    // Searches this object's map for command entries and calls the first
    // one that handles (see FxMsgCall::bHandled).  Used by OnCmdMsg.
    BOOL DispatchCmdMsg(UINT nMsg, UINT nCode, UINT nID, void* pExtra,
                        AFX_CMDHANDLERINFO* pHandlerInfo);

    friend class CWnd;
    friend class CWinThread;
private:
    static const AFX_MSGMAP_ENTRY* _GetMessageEntries();
    // The IDispatch of EnableAutomation (fxo_cmdtarget.cpp), or null.
    struct FxDispatchPart* m_pxDispatch;
    void FreeDispatchPart();
};

// The state of one command for menu items, controls, toolbar buttons and
// status panes.  An ON_UPDATE_COMMAND_UI handler calls Enable, SetCheck,
// SetRadio or SetText; the update target decides what they change.
//
// Invariants:
// 1. Exactly one of m_pMenu (with m_nIndex the item's position) and
//    m_pOther (a window) names the user-interface element, or neither for
//    a pure test of whether a command is enabled (see CCmdUI::m_bEnabled).
// 2. m_bEnableChanged is set once any handler called Enable during the
//    current DoUpdate.
class CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI() {}

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Called by a handler that wants the next target to update too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's route for the state of m_nID.  With bDisableIfNoHndler
    // a command that no target handles is disabled (menus of frames).
    // Returns TRUE when an update handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;            // menu item position
    CMenu* m_pMenu;           // the popup holding the item, or null
    CMenu* m_pSubMenu;        // the item's popup when it opens one
    CMenu* m_pParentMenu;     // the menu bar holding m_pMenu, or null
    CWnd* m_pOther;           // the control or bar, or null
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;         // number of items of m_pMenu
    BOOL m_bEnabled;          // last state Enable gave (for pure tests)
};

// Updates every item of a popup menu through pTarget's command route, as
// a window does when the popup opens (WM_INITMENUPOPUP).  Items that open a
// popup of their own are skipped; separators too.  With
// bDisableIfNoHndler a command that no target handles is disabled.
void AFXAPI AfxUpdatePopupMenu(CCmdTarget* pTarget, CMenu* pPopupMenu, BOOL bDisableIfNoHndler);

#include "fxmsgmap.h"

#endif
