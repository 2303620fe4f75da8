// Controls: wrappers of the standard and common controls (CStatic, CButton,
// CBitmapButton, CEdit, CListBox, CComboBox, CScrollBar, CProgressCtrl,
// CSpinButtonCtrl, CTabCtrl, CListCtrl, CTreeCtrl, CRichEditCtrl) and
// CImageList.
//
// A control object is bound to its window either by its Create (a new
// child window) or by subclassing a control of a dialog template
// (DDX_Control, SubclassDlgItem).  The operations are thin wrappers of the
// controls' messages; they work from any thread, since they only send
// messages.  Owner-drawn controls receive their WM_DRAWITEM (and
// WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM) reflected from the parent
// into the virtual DrawItem (MeasureItem, CompareItem, DeleteItem).
#ifndef FXCTRL_H
#define FXCTRL_H

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include "fxcore.h"
#include "fxwnd.h"

// Registers the common control classes (once per process).
void AFXAPI AfxInitCommonControls();
// Loads the rich edit libraries so that "RICHEDIT" controls can be
// created (once per process); FALSE when they are missing.
BOOL AFXAPI AfxInitRichEdit();

// Constructing an object creates no window. The inline methods send to m_hWnd, so they have
// meaning only once the object is bound to a live control. That control needs the SS_ICON or
// SS_BITMAP style for the matching kind of image to show.
class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() {}
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // Answers the icon shown before, null if there was none. Nothing here destroys either handle,
    // so the caller keeps hIcon alive while the control shows it.
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessage(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessage(m_hWnd, STM_GETICON, 0, 0); }
    // The bitmap shown before comes back to the caller undeleted: setting B over A answers A, and
    // whoever created A must still delete it.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return (HBITMAP)::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
    }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
};

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    CButton() {}
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The answer is a set of bits, so test it with a mask: BST_CHECKED or BST_INDETERMINATE may be
    // combined with BST_PUSHED and BST_FOCUS. For the check state alone use GetCheck.
    UINT GetState() const { return (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0); }
    // Changes just the pressed look. The check state stays as it is; SetCheck changes that.
    void SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, bHighlight, 0); }
    int GetCheck() const { return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0); }
    // nCheck is BST_UNCHECKED, BST_CHECKED or, for three-state buttons, BST_INDETERMINATE.
    // Clearing the other buttons of a radio group is left to the caller.
    void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, nCheck, 0); }
    // Keeps the low byte of the window style, which holds the button type; alignment flags such as
    // BS_LEFT lie above it. A style of BS_LEFT | BS_AUTOCHECKBOX (0x103) gives 3. BS_ICON and
    // BS_BITMAP also lie in the low byte and survive the mask.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xff; }
    // Replaces the BS_ bits of a button that exists already. With bRedraw FALSE the old look stays
    // on screen until the button is next painted.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE)
    {
        ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, (LPARAM)bRedraw);
    }
    // Icons and bitmaps share BM_SETIMAGE and are told apart by wParam. The previous image is
    // answered, not deleted, so its owner must still free it.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return (HBITMAP)::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
    }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }

    // Draws an owner-drawn button (BS_OWNERDRAW); the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Reflected parent messages enter here on their way to DrawItem. An override should pass what
    // it does not handle on to this class, or owner drawing stops.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A push button drawn from up to four bitmaps: up (normal), down
// (pressed), focused and disabled.  A missing down, focused or disabled
// bitmap falls back to the up one.
class CBitmapButton : public CButton
{
    DECLARE_DYNAMIC(CBitmapButton)
public:
    // The bitmaps start empty; LoadBitmaps or AutoLoad has to succeed before the button has
    // anything to draw.
    CBitmapButton() {}

    // Loads the bitmaps by resource name or id (0 or null skips one).
    // FALSE when the up bitmap is missing.
    BOOL LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel = NULL,
                     LPCTSTR lpszBitmapResourceFocus = NULL, LPCTSTR lpszBitmapResourceDisabled = NULL);
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0,
                     UINT nIDBitmapResourceFocus = 0, UINT nIDBitmapResourceDisabled = 0);
    // Binds the owner-drawn button nID of pParent and loads the bitmaps
    // named by its caption followed by "U", "D", "F" and "X"; the button is
    // then sized to its bitmap.  FALSE when the button or its "U" bitmap is
    // missing.
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    // Resizes the button to the size of its up bitmap.
    void SizeToContent();

    // Windows paints nothing for a BS_OWNERDRAW button, so what this draws is the button's whole
    // appearance. The structure carries the target (hDC, rcItem) and the state bits (itemState).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The four bitmaps live in the object, so the object has to outlive the window that is painted
    // from them. This one is the image the other three fall back to.
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

// Lines and characters count from 0, and -1 as a default argument means the current line or
// selection. In a multiline control that wraps, line numbers refer to lines as displayed, so they
// can change when the control is resized.
class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const { return (BOOL)::SendMessage(m_hWnd, EM_CANUNDO, 0, 0); }
    // Never less than 1: an empty control still has one line.
    int GetLineCount() const { return (int)::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0); }
    // The control sets this flag when the user edits the text. Clear it after loading or saving,
    // so that GetModify reports later changes alone.
    void SetModify(BOOL bModified = TRUE) { ::SendMessage(m_hWnd, EM_SETMODIFY, bModified, 0); }
    // The formatting rectangle, in which text is laid out. It can be smaller or larger than the
    // client area.
    void GetRect(LPRECT lpRect) const { ::SendMessage(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
    // Packs the start in the low word and the position after the last selected character in the
    // high word. Selecting characters 2 to 4 gives 0x00050002; equal words mean a bare caret.
    // Positions above 65535 do not fit, and the control then answers -1.
    DWORD GetSel() const { return (DWORD)::SendMessage(m_hWnd, EM_GETSEL, 0, 0); }
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Copies line nIndex into lpszBuffer (nMaxLength characters at most, no
    // terminator added by the control); answers the characters copied.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    // The character position at which line nLine starts, or -1 when the text has fewer lines. Use
    // it to turn a line number into the character index that other messages want.
    int LineIndex(int nLine = -1) const { return (int)::SendMessage(m_hWnd, EM_LINEINDEX, nLine, 0); }
    int LineLength(int nLine = -1) const { return (int)::SendMessage(m_hWnd, EM_LINELENGTH, nLine, 0); }
    // The reverse of LineIndex: the line containing character nIndex. With -1 it is the line where
    // the selection starts, or the caret's line when nothing is selected.
    int LineFromChar(int nIndex = -1) const { return (int)::SendMessage(m_hWnd, EM_LINEFROMCHAR, nIndex, 0); }
    // Relative amounts; negative values scroll back. The parameters are swapped on the way,
    // because EM_LINESCROLL wants the horizontal count in wParam and the lines in lParam.
    void LineScroll(int nLines, int nChars = 0) { ::SendMessage(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    int GetFirstVisibleLine() const { return (int)::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    // With nothing selected the text is inserted at the caret. By default the change cannot be
    // undone; pass TRUE to let Undo revert it.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
    }
    // The cast through BYTE stops sign extension where TCHAR is a signed char: 0xB7 arrives as
    // 0xB7 and not as 0xFFFFFFB7. A ch of 0 makes the control show the typed characters.
    void SetPasswordChar(TCHAR ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, (WPARAM)(BYTE)ch, 0); }
    TCHAR GetPasswordChar() const { return (TCHAR)::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
    // The answer tells whether the call succeeded, not what the previous state was.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // Limits what the user can type or paste. Text already present, or set by the program with
    // WM_SETTEXT, is not cut. 0 selects the control's own maximum.
    void LimitText(int nChars = 0) { ::SendMessage(m_hWnd, EM_LIMITTEXT, nChars, 0); }
    void SetLimitText(UINT nMax) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    // Both flags are passed, so both margins change together; to keep one, pass its present value.
    // The widths are pixels packed into 16 bits each.
    void SetMargins(UINT nLeft, UINT nRight)
    {
        ::SendMessage(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
    }
    // Positions are in dialog units, for multiline controls. nTabStops 0 restores the default
    // spacing, 1 repeats rgTabStops[0] as an even spacing, and more gives one position per entry.
    // The control does not redraw itself, so invalidate it if text is already shown.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return (BOOL)::SendMessage(m_hWnd, EM_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops);
    }
    void EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    // A standard edit control remembers one operation, so a second Undo reverses the first.
    // EmptyUndoBuffer forgets it, after which CanUndo answers FALSE.
    BOOL Undo() { return (BOOL)::SendMessage(m_hWnd, EM_UNDO, 0, 0); }
    // Deletes the selection without touching the clipboard, unlike Cut; it does not empty the
    // control.
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
};

// Items are addressed by index from 0. Failures come back as LB_ERR (-1), or LB_ERRSPACE (-2) when
// an insertion runs out of memory, so check for negative results. Inserting or deleting shifts the
// indexes behind it, while item data stays with its item.
class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return (int)::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetHorizontalExtent() const { return (int)::SendMessage(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0); }
    // The control does not measure its strings: the caller passes the widest width in pixels. A
    // horizontal bar also needs the WS_HSCROLL style.
    void SetHorizontalExtent(int cxExtent) { ::SendMessage(m_hWnd, LB_SETHORIZONTALEXTENT, cxExtent, 0); }
    int GetTopIndex() const { return (int)::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)::SendMessage(m_hWnd, LB_SETTOPINDEX, nIndex, 0); }
    // A bad index gives LB_ERR cast to DWORD_PTR, that is, all bits set, which cannot be told from
    // a stored value of -1.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessage(m_hWnd, LB_GETITEMDATA, nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return (int)::SendMessage(m_hWnd, LB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
    }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    // The list box stores the bare pointer and never frees what it points to. Fetch and release
    // the objects before DeleteString or ResetContent drops the items.
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return (int)::SendMessage(m_hWnd, LB_GETITEMRECT, nIndex, (LPARAM)lpRect);
    }
    // Positive when the item is selected, 0 when it is not, and LB_ERR (-1) for a bad index;
    // testing for nonzero would take the error for a selection.
    int GetSel(int nIndex) const { return (int)::SendMessage(m_hWnd, LB_GETSEL, nIndex, 0); }
    // No buffer size reaches the control, so lpszBuffer needs room for GetTextLen(nIndex) + 1
    // characters. In an owner-drawn list without LBS_HASSTRINGS the buffer receives the item's
    // data value instead of text.
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    {
        return (int)::SendMessage(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)lpszBuffer);
    }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)::SendMessage(m_hWnd, LB_GETTEXTLEN, nIndex, 0); }
    // The index matters only for LBS_OWNERDRAWVARIABLE lists; otherwise pass 0 and the height
    // applies to every item.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return (int)::SendMessage(m_hWnd, LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return (int)::SendMessage(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0); }
    int GetCaretIndex() const { return (int)::SendMessage(m_hWnd, LB_GETCARETINDEX, 0, 0); }
    // bScroll travels in the low word of lParam, where TRUE lets a partly visible item count as
    // visible and FALSE scrolls until it is wholly visible.
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    {
        return (int)::SendMessage(m_hWnd, LB_SETCARETINDEX, nIndex, MAKELONG(bScroll, 0));
    }

    // Single-selection list boxes.
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0); }
    // Passing -1 clears the selection, and the control then answers LB_ERR although nothing
    // failed. No LBN_SELCHANGE is sent, so the caller updates whatever depends on the selection.
    int SetCurSel(int nSelect) { return (int)::SendMessage(m_hWnd, LB_SETCURSEL, nSelect, 0); }
    // Multiple-selection list boxes.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)::SendMessage(m_hWnd, LB_SETSEL, bSelect, nIndex); }
    // LB_ERR for a single-selection list box. Otherwise it is the array size to allocate before
    // calling GetSelItems.
    int GetSelCount() const { return (int)::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0); }
    // Fills rgIndex with at most nMaxItems indexes and answers how many were written, or LB_ERR
    // for a single-selection list box.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return (int)::SendMessage(m_hWnd, LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex);
    }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);

    // With LBS_SORT the item lands at its sorted place, so use the answered index, and not
    // GetCount() - 1, for a following SetItemData.
    int AddString(LPCTSTR lpszItem) { return (int)::SendMessage(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszItem); }
    // Answers the number of items left. Later items move down by one, so a loop that deletes
    // several should run from the highest index to the lowest.
    int DeleteString(UINT nIndex) { return (int)::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0); }
    // Places the item exactly at nIndex, or at the end for -1, and does not sort even in an
    // LBS_SORT list.
    int InsertString(int nIndex, LPCTSTR lpszItem)
    {
        return (int)::SendMessage(m_hWnd, LB_INSERTSTRING, nIndex, (LPARAM)lpszItem);
    }
    void ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
    // Matches a prefix without regard to case. The search begins after nStartAfter and wraps round
    // to the top; -1 searches from the first item. With items "Red" and "Redwood", searching for
    // "red" from -1 finds "Red" and from 0 finds "Redwood".
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    {
        return (int)::SendMessage(m_hWnd, LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem);
    }
    // Same start and wrap rules as FindString, but the whole text has to match, still ignoring
    // case.
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return (int)::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
    }
    // Searches by prefix as FindString does and selects the match. When nothing matches, the
    // answer is LB_ERR and the selection stays.
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    {
        return (int)::SendMessage(m_hWnd, LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem);
    }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // An implementation fills in itemHeight. For a fixed-height list in a dialog template, Windows
    // sends WM_MEASUREITEM while the dialog is being created, before DDX_Control has bound an
    // object; such a list needs its height set by other means, such as SetItemHeight.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Orders items of a sorted owner-drawn list without LBS_HASSTRINGS, whose items the control
    // cannot compare itself. WM_COMPAREITEM expects -1, 0 or 1 as item 1 sorts before, equal to or
    // after item 2.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    // The place to release what an item's data points to: WM_DELETEITEM comes when items are
    // removed or the list is destroyed.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The indexes refer to the list part, and failures come back as CB_ERR (-1) or CB_ERRSPACE (-2).
// Selection and clipboard methods with character positions act on the edit field instead.
class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return (int)::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0); }
    // CB_ERR when no item is selected, which is also the case while the edit field holds freely
    // typed text.
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0); }
    // -1 clears both the list selection and the edit field. The parent gets no CBN_SELCHANGE for a
    // selection made this way.
    int SetCurSel(int nSelect) { return (int)::SendMessage(m_hWnd, CB_SETCURSEL, nSelect, 0); }
    // Start in the low word, end in the high word, as in CEdit::GetSel.
    DWORD GetEditSel() const { return (DWORD)::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0); }
    BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessage(m_hWnd, CB_LIMITTEXT, nMaxChars, 0); }
    // Both positions share one 32-bit lParam. An end of -1 becomes 0xFFFF and extends to the end
    // of the text, so SetEditSel(0, -1) selects everything; a start of -1 removes the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        return (BOOL)::SendMessage(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar));
    }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessage(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
    // The value, or the pointer passed through SetItemDataPtr, is stored as it is. The control
    // does not free it when the item goes.
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return (int)::SendMessage(m_hWnd, CB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
    }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // The control is not told the buffer's size: provide GetLBTextLen(nIndex) + 1 characters.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return (int)::SendMessage(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText);
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
    // nIndex -1 sets the selection field's height.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return (int)::SendMessage(m_hWnd, CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return (int)::SendMessage(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    // The rectangle is in screen coordinates, so convert it before using it within the parent.
    void GetDroppedControlRect(LPRECT lprect) const
    {
        ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect);
    }
    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }

    // With CBS_SORT the answered index is the sorted place, while InsertString puts the item where
    // it is told.
    int AddString(LPCTSTR lpszString) { return (int)::SendMessage(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int DeleteString(UINT nIndex) { return (int)::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0); }
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return (int)::SendMessage(m_hWnd, CB_INSERTSTRING, nIndex, (LPARAM)lpszString);
    }
    // Empties the list and, where there is one, the edit field too.
    void ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return (int)::SendMessage(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString);
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return (int)::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
    }
    // Searches by prefix after nStartAfter, wrapping round. A match also replaces the text in the
    // edit field; without one, neither selection nor text changes.
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return (int)::SendMessage(m_hWnd, CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString);
    }
    // This and the three methods below work on the edit field's selection, so they do nothing for
    // a CBS_DROPDOWNLIST box, which has no edit field.
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }

    // Called for list items and for the selection field; ODS_COMBOBOXEDIT in itemState marks the
    // latter. itemID is -1 when there is no item to draw, so check it before fetching text or
    // data.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A scroll bar that is a window of its own, hence SB_CTL in each inline call. The :: is needed
// because the members bear the names of the API functions, and an unqualified call would find the
// member.
class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // Answers the previous position. Windows does not leave the thumb where the user dragged it,
    // so the handler of WM_HSCROLL or WM_VSCROLL has to call this with the new position.
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
    }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    // The flags name the arrows to disable; the default disables none and so enables both. FALSE
    // can also mean that the arrows were already in that state.
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    // The value answered is the thumb's position after the call, so 0 may be a valid position and
    // not a failure. The caller fills in cbSize and fMask; fields not named in fMask are ignored.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
};

class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Both limits are packed as 16-bit values, so the range must lie within -32768 to 32767;
    // SetRange32 takes larger ones.
    void SetRange(short nLower, short nUpper) { ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { ::SendMessage(m_hWnd, PBM_SETRANGE32, nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper) const;
    // Each answers the previous position.
    int SetPos(int nPos) { return (int)::SendMessage(m_hWnd, PBM_SETPOS, nPos, 0); }
    int GetPos() const { return (int)::SendMessage(m_hWnd, PBM_GETPOS, 0, 0); }
    int OffsetPos(int nPos) { return (int)::SendMessage(m_hWnd, PBM_DELTAPOS, nPos, 0); }
    // Answers the previous step size, not a position. The new step takes effect at the next
    // StepIt.
    int SetStep(int nStep) { return (int)::SendMessage(m_hWnd, PBM_SETSTEP, nStep, 0); }
    // Advances by the step and starts over from the beginning once the upper limit is passed, so a
    // bar that should stay full must not be stepped beyond its last unit.
    int StepIt() { return (int)::SendMessage(m_hWnd, PBM_STEPIT, 0, 0); }
};

// An up-down control, usually paired with a buddy window whose value it changes. Ranges go through
// 32-bit messages, positions through the 16-bit ones.
class CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Each UDACCEL pairs a number of seconds the arrow is held with the increment used from then
    // on; order the entries by rising nSec.
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)::SendMessage(m_hWnd, UDM_SETACCEL, nAccel, (LPARAM)pAccel); }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const
    {
        return (UINT)::SendMessage(m_hWnd, UDM_GETACCEL, nAccel, (LPARAM)pAccel);
    }
    // 10 shows the buddy's number in decimal, 16 in hexadecimal. Answers the previous base, or 0
    // if nBase is neither.
    int SetBase(int nBase) { return (int)::SendMessage(m_hWnd, UDM_SETBASE, nBase, 0); }
    UINT GetBase() const { return (UINT)::SendMessage(m_hWnd, UDM_GETBASE, 0, 0); }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // Only the low 16 bits of nPos are sent, even though SetRange accepts 32-bit limits.
    int SetPos(int nPos) { return (int)::SendMessage(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0)); }
    // The raw UDM_GETPOS result: the low word is the position and a nonzero high word reports an
    // error, for example when the buddy's text is not a valid number.
    int GetPos() const { return (int)::SendMessage(m_hWnd, UDM_GETPOS, 0, 0); }
    // nUpper may be less than nLower, which reverses the arrows: with SetRange(100, 0) the up
    // arrow counts down towards 0.
    void SetRange(int nLower, int nUpper) { ::SendMessage(m_hWnd, UDM_SETRANGE32, nLower, nUpper); }
    // The control writes through both pointers, so the references must name real 32-bit ints.
    void GetRange(int& lower, int& upper) const
    {
        ::SendMessage(m_hWnd, UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper);
    }
};

// A list of same-sized images for list, tree and tab controls.
// Invariant: m_hImageList is the wrapped list or null; the destructor
// destroys a list this object made or attached (temporaries excepted).
class CImageList : public CObject
{
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() : m_hImageList(NULL) {}
    virtual ~CImageList();

    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    // Asks FxIsNullObject about this before it reads m_hImageList, so that an object it reports as
    // null yields NULL.
    HIMAGELIST GetSafeHandle() const { return FxIsNullObject(this) ? NULL : m_hImageList; }
    // Lets the object be passed where an HIMAGELIST is wanted. Ownership stays with the object, so
    // such a handle must not be destroyed or kept beyond the object's life.
    operator HIMAGELIST() const { return GetSafeHandle(); }

    // cx and cy apply to every image of the list. nInitial is the room made at first and nGrow the
    // number of images by which the list is enlarged when full.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // From a bitmap resource holding the images side by side, each cx wide;
    // crMask is the transparent colour.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // Each answers the index of the first new image, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    // The image list keeps its own copy of the picture, so the caller may destroy hIcon afterwards
    // and remains responsible for it.
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    // Images behind nImage move down by one, so indexes held by list or tree items then name other
    // pictures. -1 removes all images.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    // Answers the previous colour. CLR_NONE makes images draw transparently through their masks.
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
    {
        return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
    }
    // nOverlay counts from 1, not 0. Items refer to it through INDEXTOOVERLAYMASK(nOverlay) in
    // their state.
    BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }
    // Creates a new icon that belongs to the caller, who must release it with DestroyIcon.
    HICON ExtractIcon(int nImage) { return ImageList_ExtractIcon(NULL, m_hImageList, nImage); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    HIMAGELIST m_hImageList;
    // FALSE from construction, the normal case in which the object answers for its list.
    BOOL m_bNoDelete = FALSE;
};

// The control shows just the row of tabs. The pages beneath belong to the caller, who shows and
// hides them as the selection changes and places them with AdjustRect.
class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const { return (int)::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0); }
    // pTabCtrlItem->mask chooses which fields are filled. For TCIF_TEXT the caller also supplies
    // pszText and cchTextMax.
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const
    {
        return (BOOL)::SendMessage(m_hWnd, TCM_GETITEM, nItem, (LPARAM)pTabCtrlItem);
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return (BOOL)::SendMessage(m_hWnd, TCM_SETITEM, nItem, (LPARAM)pTabCtrlItem);
    }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return (BOOL)::SendMessage(m_hWnd, TCM_GETITEMRECT, nItem, (LPARAM)lpRect);
    }
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0); }
    // Answers the previously selected tab, or -1. No TCN_SELCHANGE is sent, so the caller has to
    // switch the page itself.
    int SetCurSel(int nItem) { return (int)::SendMessage(m_hWnd, TCM_SETCURSEL, nItem, 0); }
    int GetRowCount() const { return (int)::SendMessage(m_hWnd, TCM_GETROWCOUNT, 0, 0); }
    // Each answers the new item's index, or -1.
    int InsertItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return (int)::SendMessage(m_hWnd, TCM_INSERTITEM, nItem, (LPARAM)pTabCtrlItem);
    }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem) { return (BOOL)::SendMessage(m_hWnd, TCM_DELETEITEM, nItem, 0); }
    BOOL DeleteAllItems() { return (BOOL)::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0); }
    // Converts lpRect in place. FALSE turns the control's window rectangle into the area left for
    // a page; TRUE turns a wanted page area into the window rectangle needed around it.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { ::SendMessage(m_hWnd, TCM_ADJUSTRECT, bLarger, (LPARAM)lpRect); }
    // The caller sets pt in client coordinates; the answer is the tab there, or -1, and the
    // structure's flags say which part was hit.
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    {
        return (int)::SendMessage(m_hWnd, TCM_HITTEST, 0, (LPARAM)pHitTestInfo);
    }
};

// Rows are items and further columns are sub-items, with sub-item 0 being the item itself. Indexes
// are not lasting names: sorting, inserting and deleting change them, so identify a row by its
// item data.
class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Items.
    int GetItemCount() const { return (int)::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    // Creates no rows in an ordinary list; it reserves room ahead of many insertions. In an
    // LVS_OWNERDATA list it sets the number of rows the control shows.
    void SetItemCount(int nItems) { ::SendMessage(m_hWnd, LVM_SETITEMCOUNT, nItems, 0); }
    // The caller sets mask, iItem and iSubItem first, plus pszText and cchTextMax when LVIF_TEXT
    // is asked for.
    BOOL GetItem(LVITEM* pItem) const { return (BOOL)::SendMessage(m_hWnd, LVM_GETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(const LVITEM* pItem) { return (BOOL)::SendMessage(m_hWnd, LVM_SETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    // Each answers the new item's index, or -1.
    int InsertItem(const LVITEM* pItem) { return (int)::SendMessage(m_hWnd, LVM_INSERTITEM, 0, (LPARAM)pItem); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    BOOL DeleteItem(int nItem) { return (BOOL)::SendMessage(m_hWnd, LVM_DELETEITEM, nItem, 0); }
    BOOL DeleteAllItems() { return (BOOL)::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0); }
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The control reads just state and stateMask from pItem: bits outside stateMask stay
    // unchanged. nItem -1 applies the change to all items.
    BOOL SetItemState(int nItem, LVITEM* pItem)
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_SETITEMSTATE, nItem, (LPARAM)pItem);
    }
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return (UINT)::SendMessage(m_hWnd, LVM_GETITEMSTATE, nItem, nMask);
    }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_GETITEMPOSITION, nItem, (LPARAM)lpPoint);
    }
    // Searches after nItem, so -1 includes the first item. To visit the selected rows, start with
    // GetNextItem(-1, LVNI_SELECTED) and pass each answer back in until it is -1; with rows 1 and
    // 4 selected this gives 1, 4, -1.
    int GetNextItem(int nItem, int nFlags) const
    {
        return (int)::SendMessage(m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0));
    }
    UINT GetSelectedCount() const { return (UINT)::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
    // The search starts after nStart and excludes it; -1 starts at the first item. Answers -1 when
    // nothing matches.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
    {
        return (int)::SendMessage(m_hWnd, LVM_FINDITEM, nStart, (LPARAM)pFindInfo);
    }
    // The item at pt (client coordinates), -1 when none; pFlags receives
    // the LVHT_ flags.
    int HitTest(CPoint pt, UINT* pFlags = NULL) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    {
        return (int)::SendMessage(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo);
    }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0));
    }
    // Marks the rows from nFirst to nLast for repainting; they are drawn at the next WM_PAINT, so
    // call UpdateWindow if they must appear at once.
    BOOL RedrawItems(int nFirst, int nLast) { return (BOOL)::SendMessage(m_hWnd, LVM_REDRAWITEMS, nFirst, nLast); }
    BOOL Update(int nItem) { return (BOOL)::SendMessage(m_hWnd, LVM_UPDATE, nItem, 0); }
    int GetTopIndex() const { return (int)::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
    // Counts the rows that fit wholly in the view; in icon views it is the total number of items.
    int GetCountPerPage() const { return (int)::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
    // pfnCompare receives the lParam values of two items, not their indexes, and dwData as its
    // third argument. Rows therefore need distinguishing item data before sorting. The function
    // must not alter the list, and item indexes held from before are stale afterwards.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_SORTITEMS, dwData, (LPARAM)pfnCompare);
    }
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;

    // Columns.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return (int)::SendMessage(m_hWnd, LVM_INSERTCOLUMN, nCol, (LPARAM)pColumn);
    }
    // nSubItem -1 inserts the column without a sub-item index.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return (BOOL)::SendMessage(m_hWnd, LVM_DELETECOLUMN, nCol, 0); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_GETCOLUMN, nCol, (LPARAM)pColumn);
    }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMN, nCol, (LPARAM)pColumn);
    }
    // 0 for a column that does not exist.
    int GetColumnWidth(int nCol) const { return (int)::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0); }
    // The width is sent in the low word, as the ListView_SetColumnWidth macro does. cx may also be
    // LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER, which fit the column to its content or heading.
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0));
    }
    // The width of the text alone, without the padding a column adds; a column exactly this wide
    // would cut the text short.
    int GetStringWidth(LPCTSTR lpsz) const { return (int)::SendMessage(m_hWnd, LVM_GETSTRINGWIDTH, 0, (LPARAM)lpsz); }

    // Appearance.
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    COLORREF GetBkColor() const { return (COLORREF)::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
    BOOL SetBkColor(COLORREF cr) { return (BOOL)::SendMessage(m_hWnd, LVM_SETBKCOLOR, 0, cr); }
    BOOL SetTextColor(COLORREF cr) { return (BOOL)::SendMessage(m_hWnd, LVM_SETTEXTCOLOR, 0, cr); }
    BOOL SetTextBkColor(COLORREF cr) { return (BOOL)::SendMessage(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr); }
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    // The zero mask in wParam makes dwNewStyle replace the whole set of extended styles. To add
    // one, combine it with GetExtendedStyle(), or those already set are lost. Answers the previous
    // styles.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return (DWORD)::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle);
    }

    // Draws an owner-drawn (LVS_OWNERDRAWFIXED) row; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Items are named by HTREEITEM handles, not indexes. A handle stays good while its item exists and
// must be dropped once that item or one of its ancestors is deleted.
class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    UINT GetCount() const { return (UINT)::SendMessage(m_hWnd, TVM_GETCOUNT, 0, 0); }
    UINT GetIndent() const { return (UINT)::SendMessage(m_hWnd, TVM_GETINDENT, 0, 0); }
    void SetIndent(UINT nIndent) { ::SendMessage(m_hWnd, TVM_SETINDENT, nIndent, 0); }
    CImageList* GetImageList(UINT nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

    // The relation wanted goes in wParam and the starting item in lParam. The navigation methods
    // below are this call with a fixed TVGN_ code; null means there is no such item.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        return (HTREEITEM)::SendMessage(m_hWnd, TVM_GETNEXTITEM, nCode, (LPARAM)hItem);
    }
    // The first child only. Continue with GetNextSiblingItem until it gives null to visit the
    // others.
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(NULL, TVGN_FIRSTVISIBLE); }
    // Visible means not hidden under a collapsed parent, and hItem itself must be visible.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(NULL, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(NULL, TVGN_DROPHILITE); }
    // The first of possibly several top-level items; the rest are its next siblings.
    HTREEITEM GetRootItem() const { return GetNextItem(NULL, TVGN_ROOT); }

    // The caller sets hItem and mask, and for TVIF_TEXT a buffer in pszText with its size in
    // cchTextMax.
    BOOL GetItem(TVITEM* pItem) const { return (BOOL)::SendMessage(m_hWnd, TVM_GETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(TVITEM* pItem) { return (BOOL)::SendMessage(m_hWnd, TVM_SETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage,
                 UINT nState, UINT nStateMask, LPARAM lParam);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
    {
        return (HTREEITEM)::SendMessage(m_hWnd, TVM_INSERTITEM, 0, (LPARAM)lpInsertStruct);
    }
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                         UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the item's whole subtree with it. With TVI_ROOT as the item, everything goes, which
    // is what DeleteAllItems relies on.
    BOOL DeleteItem(HTREEITEM hItem) { return (BOOL)::SendMessage(m_hWnd, TVM_DELETEITEM, 0, (LPARAM)hItem); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    // nCode is TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE. Adding TVE_COLLAPSERESET to a collapse also
    // deletes the children, and their handles with them.
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)::SendMessage(m_hWnd, TVM_EXPAND, nCode, (LPARAM)hItem); }
    BOOL Select(HTREEITEM hItem, UINT nCode) { return (BOOL)::SendMessage(m_hWnd, TVM_SELECTITEM, nCode, (LPARAM)hItem); }
    // Moves the selection and makes the control send its TVN_SELCHANGING and TVN_SELCHANGED
    // notifications, so handlers run before this returns. Null leaves no item selected.
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    // Highlights an item as a drop target without changing the selection. Call it with null when
    // the drag ends to remove the highlight.
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
    // Expands parents and scrolls as needed. The answer is nonzero only if it scrolled without
    // expanding anything, so FALSE does not mean failure.
    BOOL EnsureVisible(HTREEITEM hItem) { return (BOOL)::SendMessage(m_hWnd, TVM_ENSUREVISIBLE, 0, (LPARAM)hItem); }
    // Sorts the direct children by text; grandchildren keep their order, because wParam is 0.
    BOOL SortChildren(HTREEITEM hItem) { return (BOOL)::SendMessage(m_hWnd, TVM_SORTCHILDREN, 0, (LPARAM)hItem); }
    // The item at pt (client coordinates), or null; pFlags receives the
    // TVHT_ flags.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = NULL) const;
    // The caller sets pt in client coordinates. The control fills in flags and hItem, and answers
    // the same item, or null.
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const
    {
        return (HTREEITEM)::SendMessage(m_hWnd, TVM_HITTEST, 0, (LPARAM)pHitTestInfo);
    }
    CEdit* EditLabel(HTREEITEM hItem);
    CEdit* GetEditControl() const;
};

// A rich edit control of the "RICHEDIT" window class.
class CRichEditCtrl : public CWnd
{
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() {}
    // Loads the rich edit libraries when needed.  FALSE when the control
    // cannot be created.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    BOOL SetWordCharFormat(CHARFORMAT& cf);
    void GetSel(long& nStartChar, long& nEndChar) const;
    // CHARRANGE holds 32-bit positions, so nothing is lost in texts beyond 65535 characters. cpMax
    // is the position after the last selected character.
    void GetSel(CHARRANGE& cr) const { ::SendMessage(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr); }
    void SetSel(long nStartChar, long nEndChar);
    // cpMin 0 with cpMax -1 selects the whole text.
    void SetSel(CHARRANGE& cr) { ::SendMessage(m_hWnd, EM_EXSETSEL, 0, (LPARAM)&cr); }
    CString GetSelText() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
    }
    long GetTextLength() const { return (long)::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
    int GetLineCount() const { return (int)::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    int LineIndex(int nLine = -1) const { return (int)::SendMessage(m_hWnd, EM_LINEINDEX, nLine, 0); }
    // As in CEdit, the argument is a character index: pass LineIndex(n) to measure line n.
    int LineLength(int nLine = -1) const { return (int)::SendMessage(m_hWnd, EM_LINELENGTH, nLine, 0); }
    void LineScroll(int nLines, int nChars = 0) { ::SendMessage(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    int GetFirstVisibleLine() const { return (int)::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    // EM_EXLIMITTEXT takes the limit in lParam, unlike the EM_LIMITTEXT that CEdit sends. 0 stands
    // for the control's default of 64K characters, not for unlimited.
    void LimitText(long nChars = 0) { ::SendMessage(m_hWnd, EM_EXLIMITTEXT, 0, nChars); }
    DWORD GetEventMask() const { return (DWORD)::SendMessage(m_hWnd, EM_GETEVENTMASK, 0, 0); }
    // A rich edit control sends no EN_CHANGE, EN_SELCHANGE and the like until the matching ENM_
    // bits are set here. The mask replaces the old one, which is answered, so combine with
    // GetEventMask() to add a bit.
    DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)::SendMessage(m_hWnd, EM_SETEVENTMASK, 0, dwEventMask); }
    // With bSysColor nonzero the system window colour is used and cr is ignored. Answers the
    // previous background colour.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    {
        return (COLORREF)::SendMessage(m_hWnd, EM_SETBKGNDCOLOR, bSysColor, cr);
    }
    UINT GetOptions() const { return (UINT)::SendMessage(m_hWnd, EM_GETOPTIONS, 0, 0); }
    // wOp says how dwFlags joins the present options: ECOOP_SET replaces them, while ECOOP_OR,
    // ECOOP_AND and ECOOP_XOR combine. To switch one option on and keep the rest, use ECOOP_OR
    // with that flag alone.
    void SetOptions(WORD wOp, DWORD dwFlags) { ::SendMessage(m_hWnd, EM_SETOPTIONS, wOp, dwFlags); }
    void HideSelection(BOOL bHide, BOOL bPerm) { ::SendMessage(m_hWnd, EM_HIDESELECTION, bHide, bPerm); }
    void EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    BOOL Undo() { return (BOOL)::SendMessage(m_hWnd, EM_UNDO, 0, 0); }
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    // The control picks the clipboard format itself, so pasted text can bring its formatting
    // along.
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
};

#endif
