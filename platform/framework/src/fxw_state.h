// Private state of the framework's window half: what each thread keeps
// (its current CWinThread, its handle maps, the window being created, its
// hooks) and the process-wide application pointer.
//
// Invariants of FxThreadState:
// 1. permWnd maps each HWND bound on this thread to its CWnd; a CWnd is in
//    at most one of permWnd and tempWnd.
// 2. The temporary maps own their objects; DeleteTempObjects detaches and
//    deletes them (never the handles).
// 3. pWndInit is non-null only between AfxHookWindowCreate and the
//    HCBT_CREATEWND of the window being created (or AfxUnhookWindowCreate).
#ifndef FXW_STATE_H
#define FXW_STATE_H

#include <windows.h>
#include <commctrl.h>
#include <unordered_map>
#include "fxwin.h"

struct FxThreadState
{
    CWinThread* pCurrentThread = nullptr;

    std::unordered_map<HWND, CWnd*> permWnd;
    std::unordered_map<HWND, CWnd*> tempWnd;
    std::unordered_map<HMENU, CMenu*> tempMenu;
    std::unordered_map<HDC, CDC*> tempDC;
    std::unordered_map<HGDIOBJ, CGdiObject*> tempGdi;
    std::unordered_map<HIMAGELIST, CImageList*> tempImageList;

    // Window creation hook.
    CWnd* pWndInit = nullptr;
    ATOM atomInit = 0;            // class atom of the window expected, 0 any
    HHOOK hHookCbt = nullptr;

    // Message filter hook of Win32's modal loops (ProcessMessageFilter).
    HHOOK hHookMsgFilter = nullptr;

    // The window whose control notifications are ignored while its
    // UpdateData runs (setting a control's text must not run handlers).
    HWND hLockoutNotifyWindow = nullptr;

    // The message being processed by AfxCallWndProc (Default, GetCurrentMessage).
    MSG lastSentMsg = {};
    // Message buffer of AfxPumpMessage on threads without a CWinThread.
    MSG msgCur = {};

    // Frees every temporary object of the thread.
    void DeleteTempObjects();
};

// The calling thread's state, created on first use.
FxThreadState* FxGetThreadState();
// Frees the calling thread's state (framework threads, when they end).
void FxFreeThreadState();

// Installs the calling thread's WH_MSGFILTER hook (once).
void FxInstallMessageFilter();

// The application object (set by the CWinApp constructor).
extern CWinApp* g_pFxApp;

// Set once the process has begun to exit (an exit handler that AfxWinInit
// registers, so it runs before the destructors of global objects).  From
// then on the Wine server connection may be gone, and a Win32 call from a
// destructor would end the process with exit status 0 instead of the
// program's own: the framework's destructors skip their Win32 calls.
extern volatile bool g_bFxProcessEnding;

// Loads string resource nID; when it is missing, answers lpszDefault.
CString FxLoadStringOr(UINT nID, LPCTSTR lpszDefault);

// The English text of one of the framework's own prompts (AFX_IDP_...),
// used when the program's resources do not define it; "" for other ids.
LPCTSTR FxBuiltInPrompt(UINT nIDPrompt);

// Builds rString from lpszFormat, replacing %1 and %2 with the texts.
void FxFormat2(CString& rString, LPCTSTR lpszFormat, LPCTSTR lpsz1, LPCTSTR lpsz2);

// One entry of a dialog-init resource (WORD control id, WORD message, DWORD
// length, data; a control id of 0 ends it): TRUE with the entry at *pp,
// which then moves to the next one; FALSE at the end.
BOOL FxNextDlgInitEntry(const BYTE** pp, WORD* pnIDC, WORD* pnMsg, DWORD* pdwLen, const BYTE** ppData);

// A frame's title: the text of string nIDResource up to its first newline
// (the document string's window part); "" when the string is missing.
CString FxFrameTitle(UINT nIDResource);

#endif
