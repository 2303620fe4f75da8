// Controls: creation of the standard and common controls, their few
// operations that are more than one message, owner-draw reflection, and
// image lists.
#include "fxw_state.h"

#include <mutex>

// Gives controls and image lists a C++ face. Most methods create a window of a fixed class or turn
// a call into one or two messages to m_hWnd, so the control must have been created or attached
// first. Owner-draw messages arrive in OnChildNotify, which lets the base class try them and then
// calls the control's own virtual operations. A CImageList owns its handle, except for the
// temporary wrappers that FromHandle keeps in the thread's state.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNCREATE(CImageList, CObject)

void AFXAPI AfxInitCommonControls()
{
    static std::once_flag once;
    // AfxWinInit calls this at each start, but the classes are registered just once in the
    // process.
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX icc = {};
        icc.dwSize = sizeof(icc);
        icc.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES;
        ::InitCommonControlsEx(&icc);
    });
}

BOOL AFXAPI AfxInitRichEdit()
{
    // Holds the outcome of the single attempt: a failed load is not tried again, and later calls
    // return the same FALSE. The libraries are not freed here, so the window class stays
    // available.
    static BOOL s_bLoaded = FALSE;
    static std::once_flag once;
    std::call_once(once, [] {
        // "RICHEDIT" comes from the first library, which rests on the
        // second.
        HMODULE hRich20 = ::LoadLibraryA("riched20.dll");
        HMODULE hRich32 = ::LoadLibraryA("riched32.dll");
        s_bLoaded = hRich20 != NULL && hRich32 != NULL;
    });
    return s_bLoaded;
}

// ---- standard controls ---------------------------------------------------------------

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// Empty so that a plain button need not override it; CBitmapButton does its painting in its
// override.
void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    if (message != WM_DRAWITEM)
        return FALSE;
    // The message counts as handled even if DrawItem is the empty default and draws nothing.
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    return TRUE;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // The positions are fetched through pointers because the message's packed return value has
    // only 16 bits for each.
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    nStartChar = (int)dwStart;
    nEndChar = (int)dwEnd;
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // The control reads the buffer's size from its first word.
    if (nMaxLength < (int)sizeof(WORD))
        return 0;
    *(LPWORD)lpszBuffer = (WORD)nMaxLength;
    // The size word is overwritten by the text, and the control adds no terminating null: the
    // caller must use the returned count as the length.
    return (int)::SendMessage(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

// Each end of the packed selection has 16 bits, so positions above 65535 need the overload with
// two integers.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    ::SendMessage(m_hWnd, EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
    if (!bNoScroll)
        ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// A start of 0 with an end of -1 selects all the text; a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessage(m_hWnd, EM_SETSEL, nStartChar, nEndChar);
    if (!bNoScroll)
        ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    // The length comes first so that the buffer can be sized. A bad index gives LB_ERR, and the
    // caller then gets an empty string rather than old contents.
    int nLen = (int)::SendMessage(m_hWnd, LB_GETTEXTLEN, nIndex, 0);
    if (nLen == LB_ERR)
    {
        rString.Empty();
        return;
    }
    ::SendMessage(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)rString.GetBufferSetLength(nLen));
    // Sets the string's length from the terminating null, as the length reported earlier may be
    // larger than the text copied.
    rString.ReleaseBuffer();
}

int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
{
    // The message selects when the first index is the smaller one.
    if (bSelect)
        return (int)::SendMessage(m_hWnd, LB_SELITEMRANGEEX, nFirstItem, nLastItem);
    // A larger first index makes the message clear the range, so clearing 2 to 5 is sent as 5, 2.
    // Callers must therefore pass the smaller index as nFirstItem in both cases.
    return (int)::SendMessage(m_hWnd, LB_SELITEMRANGEEX, nLastItem, nFirstItem);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 means equal, so a sorted owner-drawn list without item strings needs an override to get any
// real order.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// The owner-draw messages of list and combo boxes go to the control's own
// virtual operations (after any reflected map entry of the control).
template <class T>
static BOOL OwnerDrawNotify(T* pCtrl, UINT message, LPARAM lParam, LRESULT* pResult)
{
    // A template, because it calls the four operations on the control's own type and serves the
    // list box and the combo box alike.
    switch (message)
    {
    case WM_DRAWITEM:
        pCtrl->DrawItem((LPDRAWITEMSTRUCT)lParam);
        return TRUE;
    case WM_MEASUREITEM:
        pCtrl->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        return TRUE;
    case WM_COMPAREITEM:
    {
        // The comparison is the one message here whose answer matters to the sender, so it is
        // passed back through pResult when the caller supplies one.
        int nResult = pCtrl->CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        if (pResult != NULL)
            *pResult = nResult;
        return TRUE;
    }
    case WM_DELETEITEM:
        pCtrl->DeleteItem((LPDELETEITEMSTRUCT)lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    return OwnerDrawNotify(this, message, lParam, pResult);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // Works as CListBox::GetText does, on the list part of the combo box: ask for the length,
    // empty the string on CB_ERR, otherwise copy and trim.
    int nLen = (int)::SendMessage(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0);
    if (nLen == CB_ERR)
    {
        rString.Empty();
        return;
    }
    ::SendMessage(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)rString.GetBufferSetLength(nLen));
    rString.ReleaseBuffer();
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
        return TRUE;
    return OwnerDrawNotify(this, message, lParam, pResult);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    // The size must be set before the call or Windows rejects the structure. Only the fields
    // chosen by nMask are filled in. SB_CTL says that m_hWnd is itself the scroll bar, not a
    // window that has one.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

// ---- common controls -------------------------------------------------------------------

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    // The message fills in both limits whatever its first argument is; that only selects which
    // limit is also returned, and the return value is not used here.
    PBRANGE range = {};
    ::SendMessage(m_hWnd, PBM_GETRANGE, FALSE, (LPARAM)&range);
    nLower = range.iLow;
    nUpper = range.iHigh;
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    // The message answers with the previous buddy, so the result is the window being replaced, not
    // the new one.
    return CWnd::FromHandle((HWND)::SendMessage(m_hWnd, UDM_SETBUDDY, (WPARAM)pWndBuddy->GetSafeHwnd(), 0));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle((HWND)::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0));
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROLA, NULL, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const
{
    // The result is usually a temporary wrapper held by the thread's state, so use it at once and
    // do not store or delete it; it is NULL when the control has no image list.
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, TCM_GETIMAGELIST, 0, 0));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    // Returns the list that was set before. The tab control does not take ownership, so the caller
    // must keep the new image list alive as long as the control uses it.
    return CImageList::FromHandle(
        (HIMAGELIST)::SendMessage(m_hWnd, TCM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    TCITEM item = {};
    item.mask = TCIF_TEXT;
    // The cast is needed because the same structure is also used for reading text back; on
    // insertion the control only reads the string.
    item.pszText = (LPTSTR)lpszItem;
    return InsertItem(nItem, &item);
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    TCITEM item = {};
    // The control looks only at fields named in the mask; without TCIF_IMAGE the image index would
    // be ignored.
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = (LPTSTR)lpszItem;
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}

// ---- rich edit -------------------------------------------------------------------------------

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window class exists only once the rich edit libraries are loaded, so creation would fail
    // without this step.
    if (!AfxInitRichEdit())
        return FALSE;
    return CWnd::Create("RICHEDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    // The control reads cbSize to tell which version of the structure it was given, so it is set
    // here and callers need not do it.
    cf.cbSize = sizeof(CHARFORMAT);
    return (DWORD)::SendMessage(m_hWnd, EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT);
    // Where the selection mixes formats, the returned mask names only the attributes that are the
    // same throughout; the other fields of cf must not be relied on.
    return (DWORD)::SendMessage(m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    // Only attributes whose bits the caller has set in cf.dwMask are applied, so a mask of 0
    // changes nothing. The same holds for the two setters below.
    cf.cbSize = sizeof(CHARFORMAT);
    return (BOOL)::SendMessage(m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return (BOOL)::SendMessage(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}

BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    // With SCF_WORD, an empty selection inside a word formats that whole word.
    return (BOOL)::SendMessage(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, (LPARAM)&cf);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    CHARRANGE cr = {};
    ::SendMessage(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE cr;
    cr.cpMin = (LONG)nStartChar;
    cr.cpMax = (LONG)nEndChar;
    ::SendMessage(m_hWnd, EM_EXSETSEL, 0, (LPARAM)&cr);
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr = {};
    ::SendMessage(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr);
    CString str;
    // A selection from 3 to 8 gives 5 characters and asks for a buffer of 11 bytes, ten for text
    // and one for the null. With an empty selection no text is requested and the result is an
    // empty string.
    int nLen = (int)(cr.cpMax - cr.cpMin);
    if (nLen > 0)
    {
        // Room for two bytes a character: the control counts characters.
        LPSTR lpsz = str.GetBuffer(nLen * 2 + 1);
        ::SendMessage(m_hWnd, EM_GETSELTEXT, 0, (LPARAM)lpsz);
        str.ReleaseBuffer();
    }
    return str;
}

// ---- image lists -------------------------------------------------------------------------------

CImageList::~CImageList()
{
    // The handle is left alone if there is none, if this is a temporary wrapper whose handle has
    // another owner, or once the process is ending.
    if (m_hImageList != NULL && !m_bNoDelete && !g_bFxProcessEnding)
        ImageList_Destroy(Detach());
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (hImageList == NULL)
        return NULL;
    FxThreadState* pState = FxGetThreadState();
    // Each thread keeps one wrapper for a handle, so repeated calls return the same pointer until
    // the temporary objects are deleted. The map holds the wrapper, so callers must not delete it.
    auto it = pState->tempImageList.find(hImageList);
    if (it != pState->tempImageList.end())
        return it->second;
    CImageList* pList = new CImageList;
    pList->m_hImageList = hImageList;
    // Marks the handle as borrowed; otherwise deleting the wrapper would destroy an image list
    // still in use elsewhere.
    pList->m_bNoDelete = TRUE;
    pState->tempImageList[hImageList] = pList;
    return pList;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // The Create overloads pass their new handle straight in, so a failed creation arrives here as
    // NULL and becomes their FALSE.
    if (hImageList == NULL)
        return FALSE;
    // An object that already holds a list must be detached or emptied first, or the old handle
    // would be lost.
    ASSERT(m_hImageList == NULL);
    m_hImageList = hImageList;
    m_bNoDelete = FALSE;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // The caller takes over the handle and must destroy it, as the destructor then finds nothing
    // to release.
    HIMAGELIST hImageList = m_hImageList;
    m_hImageList = NULL;
    return hImageList;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == NULL)
        return FALSE;
    // Detaching first leaves the object empty whatever the call returns. Unlike the destructor,
    // this does not look at m_bNoDelete.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    // The number of images follows from the bitmap's width: 64 pixels with a cx of 16 make four
    // images, each as high as the bitmap.
    return Attach(ImageList_LoadImage(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, 0));
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    // The pixels are copied into the list, so the caller still owns both bitmaps. The result is
    // the index of the first new image, or -1 on failure.
    return ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle());
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    // The mask is derived from the image: pixels in the colour crMask become the transparent ones.
    return ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    // Overwrites an existing image, so the other images keep their indexes.
    return ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(),
                             (HBITMAP)pbmMask->GetSafeHandle());
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
