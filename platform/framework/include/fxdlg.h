// Dialogs: CDialog (modal and modeless, from dialog templates), dialog
// data exchange (CDataExchange with the DDX_ and DDV_ routines), and the
// file dialog CFileDialog.
//
// A modal dialog (DoModal) runs the framework's own modal loop: its owner
// is disabled, messages go through PreTranslateMessage (so the dialog and
// its controls can filter keys) and IsDialogMessage, and the dialog gets
// WM_KICKIDLE when the queue is empty.  EndDialog ends the loop; DoModal
// answers EndDialog's result, or -1 when the dialog could not be created.
//
// Data exchange: DoDataExchange calls DDX_ routines (one control each) and
// DDV_ routines (a check of the value just exchanged).  On saving, a DDX_
// that cannot read its control, or a DDV_ whose check fails, tells the
// user in a message box, puts the focus on the control (selecting an
// edit's text) and throws CUserException; UpdateData catches it and
// answers FALSE.
#ifndef FXDLG_H
#define FXDLG_H

#include <windows.h>
#include <commdlg.h>
#include <vector>
#include "fxcore.h"
#include "fxwnd.h"

// The exception of a failed data exchange: the user has been told already,
// so whoever catches it shows nothing more.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() {}
};

[[noreturn]] void AFXAPI AfxThrowUserException();

// Dialog boxes.
//
// Invariants:
// 1. m_lpszTemplateName (a name or MAKEINTRESOURCE id) or
//    m_lpDialogTemplate (an in-memory template) names the template.
// 2. m_nIDHelp is the dialog's help id: the template's number unless
//    SetHelpID changed it (help context 0x20000 + m_nIDHelp).
// 3. While DoModal runs, m_nFlags holds WF_CONTINUEMODAL until EndDialog.
class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    // Modeless: creates the dialog from its template (found in the module
    // that holds it, AfxFindResourceHandle) with pParentWnd as owner (none
    // when null).  FALSE when the template is missing or creation failed.
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);

    // Runs the dialog modally; with no parent the thread's main window (its
    // active popup) owns it.  Answers EndDialog's result, -1 on failure.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with nResult (DoModal's answer), or hides a
    // modeless one.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    virtual void OnOK();
    virtual void OnCancel();

    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0); }
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    virtual BOOL PreTranslateMessage(MSG* pMsg) override;
    // Dialog, then the thread object, then the application.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    LPCTSTR m_lpszTemplateName;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;
    // The ActiveX controls that the template names (fxocc.h), taken out of
    // it before creation and made at WM_INITDIALOG; null when it names none.
    // The framework's own; freed with the dialog.
    struct FxOccDialogInfo* m_pOccDialogInfo = NULL;

protected:
    // Creates the window from an in-memory template bound to this object.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    // The owner of the modal dialog (see DoModal); disables nothing.
    HWND PreModal();
    void PostModal();
    // Filters keyboard and mouse messages through IsDialogMessage.
    BOOL PreTranslateInput(LPMSG lpMsg);

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
    // Help for the dialog (F1, the Help button through the application):
    // the context lParam, or 0x20000 plus the dialog's help id when lParam
    // is 0, goes to the application's WinHelp.  FALSE when there is none.
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // Shift+F1 help mode: the dialog's help context, or 0.
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    HWND m_hWndTop;           // top-level window disabled for the modal run

    DECLARE_MESSAGE_MAP()
};

// One data exchange between a window's members and its controls.
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control nIDC of the window, remembered as the control that a
    // failure puts the focus on.  A missing control is reported (ASSERT)
    // and throws CUserException.
    HWND PrepareCtrl(int nIDC);
    // As PrepareCtrl for an edit control: a failure selects its text too.
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last prepared control and throws
    // CUserException; the message has already been shown.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;   // TRUE: controls -> members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

// Text of an edit or any window; numbers are written in decimal, and read
// back requiring the whole text (blanks around it aside) to be a number of
// the member's type, else "Please enter ..." and Fail.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);   // also DWORD (the same type here)
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Check box state: 0 unchecked, 1 checked, 2 indeterminate.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (the buttons that follow up
// to the next WS_GROUP); value is the index of the checked one, -1 none.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Binds rControl to the control nIDC (subclasses it) the first time.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Combo box: its edit text (CBString), the selected index (CBIndex), or
// the list entry that begins with value (CBStringExact: equal to value).
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// List box: the selected index, or the selected entry's text (loading
// selects the entry that begins with value).
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);

// Checks of the value just exchanged (they apply to the last prepared
// control).  DDV_MaxChars also limits the edit's length when loading.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
// DDV_MinMaxDWord: DWORD is UINT here, so DDV_MinMaxUInt serves.
#define DDV_MinMaxDWord DDV_MinMaxUInt
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);

// The common dialogs' base: their owner is found as for modal dialogs.
class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog((UINT)0, pParentWnd) {}
};

// The file open and save dialogs.
//
// The filter is written as "Name|*.ext|Name|*.ext||" (blanks around a
// pattern are dropped); the default extension may be given with or
// without its leading dot.  With
// OFN_ALLOWMULTISELECT the dialog returns several files; GetStartPosition
// and GetNextPathName walk them in the dialog's order (one file yields its
// full path once).  m_ofn may be changed before DoModal (title, initial
// directory); its file buffer holds at least 32K characters when several
// files may be chosen.
class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = NULL, CWnd* pParentWnd = NULL);
    virtual ~CFileDialog();

    // IDOK when the user chose, IDCANCEL otherwise.
    virtual INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    POSITION GetStartPosition() const;
    // The full path at pos; advances pos (null after the last).
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAME m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    std::vector<char> m_filter; // the filter with '|' turned into NULs
    CString m_strDefExt;
    std::vector<char> m_fileBuffer;
    char m_szFileTitle[64];
};

#endif
