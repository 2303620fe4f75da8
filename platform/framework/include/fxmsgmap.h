// The entry macros of message maps (included by fxcmd.h).
//
// Each macro is one row of the table that BEGIN_MESSAGE_MAP opens.  Its
// thunk unpacks the message parameters into the handler's arguments with
// the types the handler declares (CWnd*, CDC*, CPoint, ...), calls the
// member of ThisClass and packs its result into the message result.  The
// handler signatures are the framework's usual ones:
//
//   ON_COMMAND(id, f)                    void f()
//   ON_COMMAND_EX(id, f)                 BOOL f(UINT id)    FALSE: go on routing
//   ON_COMMAND_RANGE(id1, id2, f)        void f(UINT id)
//   ON_UPDATE_COMMAND_UI(id, f)          void f(CCmdUI*)
//   ON_CONTROL(code, id, f), ON_BN_*, ON_EN_*, ON_LBN_*, ON_CBN_*   void f()
//   ON_NOTIFY(code, id, f)               void f(NMHDR*, LRESULT*)
//   ON_NOTIFY_RANGE(code, id1, id2, f)   void f(UINT id, NMHDR*, LRESULT*)
//   ON_NOTIFY_EX(code, id, f)            BOOL f(UINT id, NMHDR*, LRESULT*)
//   ON_NOTIFY_REFLECT(code, f)           void f(NMHDR*, LRESULT*)
//   ON_NOTIFY_REFLECT_EX(code, f)        BOOL f(NMHDR*, LRESULT*)  FALSE: parent too
//   ON_CONTROL_REFLECT(code, f)          void f()
//   ON_CONTROL_REFLECT_EX(code, f)       BOOL f()                  FALSE: parent too
//   ON_MESSAGE(msg, f), ON_REGISTERED_MESSAGE(var, f)   LRESULT f(WPARAM, LPARAM)
//   ON_THREAD_MESSAGE(msg, f), ON_REGISTERED_THREAD_MESSAGE(var, f)
//                                        void f(WPARAM, LPARAM)
//   ON_WM_xxx()                          the On<Message> member (see CWnd)
#ifndef FXMSGMAP_H
#define FXMSGMAP_H

// Builds message-map rows whose last column is a function that unpacks one message for its
// handler. Each ON_ macro goes through a window, command or literal row to this thunk. A lambda
// without captures converts to a plain function pointer, so rows fit in a static table. The
// handler may report through the returned LRESULT, through fx_c.bHandled, or through a structure
// behind pExtra or lParam. The static_cast is unchecked, so a table must be applied to objects of
// its own ThisClass. The variadic body keeps commas intact, and the void casts quiet unused-name
// warnings.
#define FX_THUNK(...) \
    [](CCmdTarget* fx_pT, FxMsgCall& fx_c) -> LRESULT { \
        ThisClass* fx_p = static_cast<ThisClass*>(fx_pT); \
        (void)fx_p; (void)fx_c; \
        __VA_ARGS__ \
    }

// Fills the columns in the order message, code, first id, last id, kind, registered-message
// variable, thunk. Window rows leave code and ids at 0. The trailing comma lets rows follow each
// other in the table without separators.
#define FX_WND_ENTRY(msg, ...) \
    { (UINT)(msg), 0, 0, 0, FxEntryWindow, nullptr, FX_THUNK(__VA_ARGS__) },

// The id columns form an inclusive range: a single-id macro passes the same id twice, so a row for
// 100 holds 100..100. The code column tells apart rows that share a message and an id, such as a
// command and its user-interface update.
#define FX_CMD_ENTRY(msg, code, id, idLast, ...) \
    { (UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(idLast), FxEntryCommand, nullptr, \
      FX_THUNK(__VA_ARGS__) },

// The short casts keep the sign of each half: lParam 0x0005FFF6 gives (-10, 5), where a bare
// LOWORD would give x = 65526. Negative values occur with a captured mouse or a monitor left of
// the primary one. The argument is evaluated twice, so pass an expression without side effects.
#define FX_LPARAM_POINT(lp) CPoint((short)LOWORD(lp), (short)HIWORD(lp))

// ---- commands -------------------------------------------------------------

#define ON_COMMAND(id, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, fx_p->memberFxn(); return 0;)
// The handler's answer goes into bHandled, not into the message result, which stays 0. ON_COMMAND
// never writes bHandled and so leaves whatever the dispatcher put there.
#define ON_COMMAND_EX(id, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, \
                 fx_c.bHandled = fx_p->memberFxn((UINT)fx_c.nID) ? TRUE : FALSE; return 0;)
// The handler receives the id that was actually sent: with a range of 100..109 and command 103 it
// gets 103, and can take 103 - 100 = 3 as an index.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, fx_p->memberFxn((UINT)fx_c.nID); return 0;)
// Joins the range with the BOOL answer, so a handler can decline single ids of its range by
// answering FALSE.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, \
                 fx_c.bHandled = fx_p->memberFxn((UINT)fx_c.nID) ? TRUE : FALSE; return 0;)
// The flag is cleared before the call because the same CCmdUI may have passed through an earlier
// handler that set it. A handler that leaves it FALSE ends the search (bHandled becomes TRUE); one
// that sets it makes bHandled FALSE. pExtra must point to a CCmdUI, as the cast does not check it.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, \
                 CCmdUI* fx_ui = static_cast<CCmdUI*>(fx_c.pExtra); \
                 fx_ui->m_bContinueRouting = FALSE; fx_p->memberFxn(fx_ui); \
                 fx_c.bHandled = !fx_ui->m_bContinueRouting; return 0;)
// Unlike the command range macros, this passes no separate id argument; the handler has to tell
// the items apart through the CCmdUI it is given.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, \
                 CCmdUI* fx_ui = static_cast<CCmdUI*>(fx_c.pExtra); \
                 fx_ui->m_bContinueRouting = FALSE; fx_p->memberFxn(fx_ui); \
                 fx_c.bHandled = !fx_ui->m_bContinueRouting; return 0;)

// ---- control notifications (WM_COMMAND) ----------------------------------

#define ON_CONTROL(code, id, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, code, id, id, fx_p->memberFxn(); return 0;)
// The id passed on is the control's, so one handler can serve a row of similar controls.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    FX_CMD_ENTRY(WM_COMMAND, code, id, idLast, fx_p->memberFxn((UINT)fx_c.nID); return 0;)

// The ON_xN_ macros below store just the numeric code, and codes overlap between control classes:
// BN_CLICKED and STN_CLICKED are both 0, LBN_SELCHANGE and CBN_SELCHANGE both 1. The prefix
// therefore does not restrict the row to one kind of control; the id has to do that.
#define ON_BN_CLICKED(id, memberFxn)        ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn)  ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Buttons send the focus notifications when they have the BS_NOTIFY style; without it this row and
// the next stay silent.
#define ON_BN_SETFOCUS(id, memberFxn)       ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn)      ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn)         ON_CONTROL(EN_CHANGE, id, memberFxn)
// EN_UPDATE arrives before the edit control redraws the changed text, EN_CHANGE after it. Changing
// the text inside either handler can raise the notification again.
#define ON_EN_UPDATE(id, memberFxn)         ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn)       ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn)      ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn)        ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// List boxes need LBS_NOTIFY to send this. It follows the user's selection, not one made with
// LB_SETCURSEL, so code that selects an item must do the follow-up work itself.
#define ON_LBN_SELCHANGE(id, memberFxn)     ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn)        ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn)     ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn)      ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn)     ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// When this arrives the edit part of the combo box may still show the old text; read the new
// choice through the selection index.
#define ON_CBN_SELCHANGE(id, memberFxn)     ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn)        ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn)      ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn)     ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn)    ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn)    ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn)      ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn)       ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn)      ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn)  ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// A static control reports clicks when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn)       ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn)        ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- WM_NOTIFY ------------------------------------------------------------

#define FX_NOTIFY_ARGS \
    AFX_NOTIFY* fx_n = static_cast<AFX_NOTIFY*>(fx_c.pExtra);

// Notification codes are negative numbers held in a UINT, and the row keeps their low 16 bits:
// NM_CLICK (-2, 0xFFFFFFFE) is stored as 0xFFFE. The lookup must compare codes in the same form.
// The handler replies by writing *pResult, while the thunk's own return value is 0 and does not
// carry the reply.
#define ON_NOTIFY(code, id, memberFxn) \
    FX_CMD_ENTRY(WM_NOTIFY, (WORD)(code), id, id, \
                 FX_NOTIFY_ARGS fx_p->memberFxn(fx_n->pNMHDR, fx_n->pResult); return 0;)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    FX_CMD_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast, \
                 FX_NOTIFY_ARGS fx_p->memberFxn((UINT)fx_c.nID, fx_n->pNMHDR, fx_n->pResult); \
                 return 0;)
// Two answers travel separately here: the BOOL sets bHandled and decides about routing, while
// *pResult holds the reply to the control.
#define ON_NOTIFY_EX(code, id, memberFxn) \
    FX_CMD_ENTRY(WM_NOTIFY, (WORD)(code), id, id, \
                 FX_NOTIFY_ARGS \
                 fx_c.bHandled = fx_p->memberFxn((UINT)fx_c.nID, fx_n->pNMHDR, fx_n->pResult) \
                     ? TRUE : FALSE; \
                 return 0;)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn) \
    FX_CMD_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast, \
                 FX_NOTIFY_ARGS \
                 fx_c.bHandled = fx_p->memberFxn((UINT)fx_c.nID, fx_n->pNMHDR, fx_n->pResult) \
                     ? TRUE : FALSE; \
                 return 0;)

// ---- reflected notifications (handled by the control itself) -------------

#define ON_NOTIFY_REFLECT(code, memberFxn) \
    FX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, \
                 FX_NOTIFY_ARGS fx_p->memberFxn(fx_n->pNMHDR, fx_n->pResult); return 0;)
// Adding WM_REFLECT_BASE keeps these rows apart from ordinary WM_NOTIFY rows, so a control that is
// itself a parent can have both. The ids are 0 because the receiver is the sending control and
// there is nothing to choose between.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    FX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, \
                 FX_NOTIFY_ARGS \
                 fx_c.bHandled = fx_p->memberFxn(fx_n->pNMHDR, fx_n->pResult) ? TRUE : FALSE; \
                 return 0;)
// The code needs no WORD cast: a WM_COMMAND notification code is already the 16-bit high half of
// wParam.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    FX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, fx_p->memberFxn(); return 0;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    FX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, \
                 fx_c.bHandled = fx_p->memberFxn() ? TRUE : FALSE; return 0;)

// ---- user and registered messages ----------------------------------------

#define ON_MESSAGE(message, memberFxn) \
    FX_WND_ENTRY(message, return (LRESULT)fx_p->memberFxn(fx_c.wParam, fx_c.lParam);)
// RegisterWindowMessage hands out numbers from 0xC000 up at run time, so the row stores the
// address of the variable instead of its value. The argument must be a variable that lives as long
// as the table, and it must be set before messages are matched against it.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, FxEntryRegistered, &(nMessageVariable), \
      FX_THUNK(return (LRESULT)fx_p->memberFxn(fx_c.wParam, fx_c.lParam);) },
// A message posted to a thread has no sender waiting for a result, so the handler returns void and
// the thunk answers 0.
#define ON_THREAD_MESSAGE(message, memberFxn) \
    { (UINT)(message), 0, 0, 0, FxEntryThread, nullptr, \
      FX_THUNK(fx_p->memberFxn(fx_c.wParam, fx_c.lParam); return 0;) },
// Combines the run-time number of a registered message with a thread row; the same rule about the
// variable's lifetime applies.
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, FxEntryRegisteredThread, &(nMessageVariable), \
      FX_THUNK(fx_p->memberFxn(fx_c.wParam, fx_c.lParam); return 0;) },

// ---- standard window messages --------------------------------------------

#define ON_WM_CREATE() \
    FX_WND_ENTRY(WM_CREATE, return (LRESULT)fx_p->OnCreate((LPCREATESTRUCT)fx_c.lParam);)
// The handler's result is passed back unchanged: FALSE from WM_NCCREATE stops the window's
// creation, whereas WM_CREATE uses -1 for that.
#define ON_WM_NCCREATE() \
    FX_WND_ENTRY(WM_NCCREATE, return (LRESULT)fx_p->OnNcCreate((LPCREATESTRUCT)fx_c.lParam);)
#define ON_WM_DESTROY() FX_WND_ENTRY(WM_DESTROY, fx_p->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() FX_WND_ENTRY(WM_NCDESTROY, fx_p->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() FX_WND_ENTRY(WM_CLOSE, fx_p->OnClose(); return 0;)
// The handler must validate the update region, normally by constructing a CPaintDC; otherwise
// Windows keeps generating WM_PAINT.
#define ON_WM_PAINT() FX_WND_ENTRY(WM_PAINT, fx_p->OnPaint(); return 0;)
#define ON_WM_NCPAINT() FX_WND_ENTRY(WM_NCPAINT, fx_p->OnNcPaint(); return 0;)
#define ON_WM_CANCELMODE() FX_WND_ENTRY(WM_CANCELMODE, fx_p->OnCancelMode(); return 0;)
#define ON_WM_SYSCOLORCHANGE() FX_WND_ENTRY(WM_SYSCOLORCHANGE, fx_p->OnSysColorChange(); return 0;)
#define ON_WM_SIZE() \
    FX_WND_ENTRY(WM_SIZE, fx_p->OnSize((UINT)fx_c.wParam, (short)LOWORD(fx_c.lParam), \
                                       (short)HIWORD(fx_c.lParam)); return 0;)
// Positions are signed: lParam 0xFFF8FFF8 arrives as (-8, -8).
#define ON_WM_MOVE() \
    FX_WND_ENTRY(WM_MOVE, fx_p->OnMove((short)LOWORD(fx_c.lParam), \
                                       (short)HIWORD(fx_c.lParam)); return 0;)
#define ON_WM_TIMER() FX_WND_ENTRY(WM_TIMER, fx_p->OnTimer((UINT_PTR)fx_c.wParam); return 0;)
// A nonzero result says the background is erased. The CDC wraps a handle the window does not own,
// so the handler must not store the pointer.
#define ON_WM_ERASEBKGND() \
    FX_WND_ENTRY(WM_ERASEBKGND, return (LRESULT)fx_p->OnEraseBkgnd(CDC::FromHandle((HDC)fx_c.wParam));)
// wParam is split: the low half is the activation state, the high half is nonzero when the window
// is minimised. The other window's handle can be null.
#define ON_WM_ACTIVATE() \
    FX_WND_ENTRY(WM_ACTIVATE, fx_p->OnActivate(LOWORD(fx_c.wParam), \
                                               CWnd::FromHandle((HWND)fx_c.lParam), \
                                               (BOOL)HIWORD(fx_c.wParam)); return 0;)
#define ON_WM_ACTIVATEAPP() \
    FX_WND_ENTRY(WM_ACTIVATEAPP, fx_p->OnActivateApp((BOOL)fx_c.wParam, (DWORD)fx_c.lParam); return 0;)
#define ON_WM_NCACTIVATE() \
    FX_WND_ENTRY(WM_NCACTIVATE, return (LRESULT)fx_p->OnNcActivate((BOOL)fx_c.wParam);)
#define ON_WM_MOUSEACTIVATE() \
    FX_WND_ENTRY(WM_MOUSEACTIVATE, \
                 return (LRESULT)fx_p->OnMouseActivate(CWnd::FromHandle((HWND)fx_c.wParam), \
                                                       LOWORD(fx_c.lParam), HIWORD(fx_c.lParam));)
#define ON_WM_SHOWWINDOW() \
    FX_WND_ENTRY(WM_SHOWWINDOW, fx_p->OnShowWindow((BOOL)fx_c.wParam, (UINT)fx_c.lParam); return 0;)
#define ON_WM_ENABLE() FX_WND_ENTRY(WM_ENABLE, fx_p->OnEnable((BOOL)fx_c.wParam); return 0;)
// wParam names the window losing the focus here, but the one gaining it in WM_KILLFOCUS below.
#define ON_WM_SETFOCUS() \
    FX_WND_ENTRY(WM_SETFOCUS, fx_p->OnSetFocus(CWnd::FromHandle((HWND)fx_c.wParam)); return 0;)
#define ON_WM_KILLFOCUS() \
    FX_WND_ENTRY(WM_KILLFOCUS, fx_p->OnKillFocus(CWnd::FromHandle((HWND)fx_c.wParam)); return 0;)
#define ON_WM_CAPTURECHANGED() \
    FX_WND_ENTRY(WM_CAPTURECHANGED, fx_p->OnCaptureChanged(CWnd::FromHandle((HWND)fx_c.lParam)); \
                 return 0;)

// Splits lParam into repeat count and flags: 0xC01E0001 gives a count of 1 and flags of 0xC01E.
// wParam is a virtual key for the key messages and a character code for the char ones.
#define FX_KEY_ENTRY(msg, fn) \
    FX_WND_ENTRY(msg, fx_p->fn((UINT)fx_c.wParam, LOWORD(fx_c.lParam), HIWORD(fx_c.lParam)); return 0;)
#define ON_WM_KEYDOWN()    FX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP()      FX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR()       FX_KEY_ENTRY(WM_CHAR, OnChar)
// Default processing turns system keys into actions such as Alt+F4, and the thunk does not invoke
// it; a handler that swallows the key loses them.
#define ON_WM_SYSKEYDOWN() FX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP()   FX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR()    FX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

// The point is in client coordinates and wParam holds the MK_ key and button flags.
#define FX_MOUSE_ENTRY(msg, fn) \
    FX_WND_ENTRY(msg, fx_p->fn((UINT)fx_c.wParam, FX_LPARAM_POINT(fx_c.lParam)); return 0;)
#define ON_WM_MOUSEMOVE()     FX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN()   FX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP()     FX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Double-click messages reach windows whose class has CS_DBLCLKS; others get a second button-down
// instead.
#define ON_WM_LBUTTONDBLCLK() FX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()   FX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP()     FX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() FX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN()   FX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP()     FX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// Unlike the client mouse rows, wParam is a hit-test code and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() \
    FX_WND_ENTRY(WM_NCLBUTTONDOWN, fx_p->OnNcLButtonDown((UINT)fx_c.wParam, FX_LPARAM_POINT(fx_c.lParam)); \
                 return 0;)
#define ON_WM_NCHITTEST() \
    FX_WND_ENTRY(WM_NCHITTEST, return (LRESULT)fx_p->OnNcHitTest(FX_LPARAM_POINT(fx_c.lParam));)
#define ON_WM_SETCURSOR() \
    FX_WND_ENTRY(WM_SETCURSOR, \
                 return (LRESULT)fx_p->OnSetCursor(CWnd::FromHandle((HWND)fx_c.wParam), \
                                                   LOWORD(fx_c.lParam), HIWORD(fx_c.lParam));)

// The position has just 16 bits, so a longer range needs GetScrollInfo. The window's own scroll
// bars send a null lParam. The cast to CScrollBar is unchecked, and a slider control sends this
// message too.
#define ON_WM_HSCROLL() \
    FX_WND_ENTRY(WM_HSCROLL, fx_p->OnHScroll(LOWORD(fx_c.wParam), (short)HIWORD(fx_c.wParam), \
                 (CScrollBar*)CWnd::FromHandle((HWND)fx_c.lParam)); return 0;)
#define ON_WM_VSCROLL() \
    FX_WND_ENTRY(WM_VSCROLL, fx_p->OnVScroll(LOWORD(fx_c.wParam), (short)HIWORD(fx_c.wParam), \
                 (CScrollBar*)CWnd::FromHandle((HWND)fx_c.lParam)); return 0;)
// The handler answers by changing the structure in place; the fixed 0 result carries nothing.
#define ON_WM_GETMINMAXINFO() \
    FX_WND_ENTRY(WM_GETMINMAXINFO, fx_p->OnGetMinMaxInfo((MINMAXINFO*)fx_c.lParam); return 0;)
#define ON_WM_WINDOWPOSCHANGING() \
    FX_WND_ENTRY(WM_WINDOWPOSCHANGING, fx_p->OnWindowPosChanging((WINDOWPOS*)fx_c.lParam); return 0;)
#define ON_WM_WINDOWPOSCHANGED() \
    FX_WND_ENTRY(WM_WINDOWPOSCHANGED, fx_p->OnWindowPosChanged((WINDOWPOS*)fx_c.lParam); return 0;)
// With wParam FALSE, lParam points to a single RECT. It coincides with rgrc[0], the first member
// of the structure, so the handler may touch nothing beyond that in this case.
#define ON_WM_NCCALCSIZE() \
    FX_WND_ENTRY(WM_NCCALCSIZE, fx_p->OnNcCalcSize((BOOL)fx_c.wParam, \
                                                   (NCCALCSIZE_PARAMS*)fx_c.lParam); return 0;)
#define ON_WM_DRAWITEM() \
    FX_WND_ENTRY(WM_DRAWITEM, fx_p->OnDrawItem((int)fx_c.wParam, (LPDRAWITEMSTRUCT)fx_c.lParam); \
                 return TRUE;)
#define ON_WM_MEASUREITEM() \
    FX_WND_ENTRY(WM_MEASUREITEM, \
                 fx_p->OnMeasureItem((int)fx_c.wParam, (LPMEASUREITEMSTRUCT)fx_c.lParam); return TRUE;)
// The result is the sort order, -1, 0 or 1, and so must be passed back, unlike the fixed TRUE of
// the other owner-draw rows.
#define ON_WM_COMPAREITEM() \
    FX_WND_ENTRY(WM_COMPAREITEM, \
                 return (LRESULT)fx_p->OnCompareItem((int)fx_c.wParam, (LPCOMPAREITEMSTRUCT)fx_c.lParam);)
#define ON_WM_DELETEITEM() \
    FX_WND_ENTRY(WM_DELETEITEM, \
                 fx_p->OnDeleteItem((int)fx_c.wParam, (LPDELETEITEMSTRUCT)fx_c.lParam); return TRUE;)
#define ON_WM_HELPINFO() \
    FX_WND_ENTRY(WM_HELP, return (LRESULT)fx_p->OnHelpInfo((HELPINFO*)fx_c.lParam);)
#define ON_WM_INITMENUPOPUP() \
    FX_WND_ENTRY(WM_INITMENUPOPUP, \
                 fx_p->OnInitMenuPopup(CMenu::FromHandle((HMENU)fx_c.wParam), LOWORD(fx_c.lParam), \
                                       (BOOL)HIWORD(fx_c.lParam)); return 0;)
// The menu is passed as a raw HMENU, not a CMenu. When a menu closes, the flags are 0xFFFF and the
// handle is null.
#define ON_WM_MENUSELECT() \
    FX_WND_ENTRY(WM_MENUSELECT, fx_p->OnMenuSelect(LOWORD(fx_c.wParam), HIWORD(fx_c.wParam), \
                                                   (HMENU)fx_c.lParam); return 0;)
#define ON_WM_ENTERIDLE() \
    FX_WND_ENTRY(WM_ENTERIDLE, fx_p->OnEnterIdle((UINT)fx_c.wParam, \
                                                 CWnd::FromHandle((HWND)fx_c.lParam)); return 0;)
// The signed point matters here: a menu asked for from the keyboard sends lParam -1, which arrives
// as (-1, -1).
#define ON_WM_CONTEXTMENU() \
    FX_WND_ENTRY(WM_CONTEXTMENU, fx_p->OnContextMenu(CWnd::FromHandle((HWND)fx_c.wParam), \
                                                     FX_LPARAM_POINT(fx_c.lParam)); return 0;)
// The command is passed unmasked, and Windows uses its low four bits itself. Compare after
// masking: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() \
    FX_WND_ENTRY(WM_SYSCOMMAND, fx_p->OnSysCommand((UINT)fx_c.wParam, fx_c.lParam); return 0;)
#define ON_WM_QUERYNEWPALETTE() \
    FX_WND_ENTRY(WM_QUERYNEWPALETTE, return (LRESULT)fx_p->OnQueryNewPalette();)
// wParam is the window that caused the change. A handler should skip realising its palette when
// that is its own window, or it would trigger the message again.
#define ON_WM_PALETTECHANGED() \
    FX_WND_ENTRY(WM_PALETTECHANGED, fx_p->OnPaletteChanged(CWnd::FromHandle((HWND)fx_c.wParam)); \
                 return 0;)
#define ON_WM_GETDLGCODE() FX_WND_ENTRY(WM_GETDLGCODE, return (LRESULT)fx_p->OnGetDlgCode();)
#define ON_WM_QUERYENDSESSION() \
    FX_WND_ENTRY(WM_QUERYENDSESSION, return (LRESULT)fx_p->OnQueryEndSession();)
#define ON_WM_ENDSESSION() \
    FX_WND_ENTRY(WM_ENDSESSION, fx_p->OnEndSession((BOOL)fx_c.wParam); return 0;)
// lParam stays raw because its meaning depends on the event: a child's handle for creation and
// destruction, a position for mouse clicks.
#define ON_WM_PARENTNOTIFY() \
    FX_WND_ENTRY(WM_PARENTNOTIFY, fx_p->OnParentNotify(LOWORD(fx_c.wParam), fx_c.lParam); return 0;)

// All seven WM_CTLCOLORxxx messages go to one OnCtlColor(CDC*, CWnd*, UINT
// nCtlColor) with nCtlColor the CTLCOLOR_ kind.
#define FX_CTLCOLOR_ENTRY(msg) \
    FX_WND_ENTRY(msg, return (LRESULT)fx_p->OnCtlColor(CDC::FromHandle((HDC)fx_c.wParam), \
                                                       CWnd::FromHandle((HWND)fx_c.lParam), \
                                                       (UINT)(fx_c.message - WM_CTLCOLORMSGBOX));)
// Expands to seven rows sharing one handler. The messages are consecutive, so subtracting the
// first yields the kind: WM_CTLCOLORSTATIC 0x0138 - 0x0132 = 6, which is CTLCOLOR_STATIC. The
// brush the handler returns becomes the message result.
#define ON_WM_CTLCOLOR() \
    FX_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX) FX_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT) \
    FX_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX) FX_CTLCOLOR_ENTRY(WM_CTLCOLORBTN) \
    FX_CTLCOLOR_ENTRY(WM_CTLCOLORDLG) FX_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR) \
    FX_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)

// ---- reflected window messages -------------------------------------------

#define ON_WM_DRAWITEM_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, fx_p->DrawItem((LPDRAWITEMSTRUCT)fx_c.lParam); \
                 return TRUE;)
// The control id in wParam is dropped, since the control measures its own items; the sizes go back
// through the structure.
#define ON_WM_MEASUREITEM_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, \
                 fx_p->MeasureItem((LPMEASUREITEMSTRUCT)fx_c.lParam); return TRUE;)
#define ON_WM_COMPAREITEM_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_COMPAREITEM, \
                 return (LRESULT)fx_p->CompareItem((LPCOMPAREITEMSTRUCT)fx_c.lParam);)
#define ON_WM_DELETEITEM_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_DELETEITEM, \
                 fx_p->DeleteItem((LPDELETEITEMSTRUCT)fx_c.lParam); return TRUE;)
// The reflected scroll rows omit the scroll bar argument because the receiver is the scroll bar
// itself. The position is again limited to 16 signed bits.
#define ON_WM_HSCROLL_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, \
                 fx_p->HScroll(LOWORD(fx_c.wParam), (short)HIWORD(fx_c.wParam)); return 0;)
#define ON_WM_VSCROLL_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, \
                 fx_p->VScroll(LOWORD(fx_c.wParam), (short)HIWORD(fx_c.wParam)); return 0;)
// The reflected colour message carries an AFX_CTLCOLOR; a null brush lets
// the parent decide.
#define ON_WM_CTLCOLOR_REFLECT() \
    FX_WND_ENTRY(WM_REFLECT_BASE + WM_CTLCOLORMSGBOX, \
                 AFX_CTLCOLOR* fx_cc = (AFX_CTLCOLOR*)fx_c.lParam; \
                 return (LRESULT)fx_p->CtlColor(CDC::FromHandle(fx_cc->hDC), fx_cc->nCtlType);)

#endif
