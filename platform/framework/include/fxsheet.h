// Property sheets and wizards over the common controls' property sheet:
// CPropertyPage (one page, a dialog from a template resource) and
// CPropertySheet (the sheet: modal, wizard, or modeless, also as a child
// window inside another window).
//
// Pages are handed to the control by their dialog template id and the
// module that holds it, so the control finds a page by template id: a
// wizard page's OnWizardNext or OnWizardBack may answer another page's
// template id to go there (0 goes to the neighbour, -1 stays).
//
// A page's window exists from the first time the page is shown until the
// sheet is destroyed.  The notifications of the control reach the page's
// virtual operations:
//   PSN_SETACTIVE -> OnSetActive (FALSE refuses the page)
//   PSN_KILLACTIVE -> OnKillActive (FALSE keeps the page: data invalid)
//   PSN_APPLY -> OnApply (OK and Apply Now), PSN_RESET -> OnReset (Cancel)
//   PSN_QUERYCANCEL -> OnQueryCancel, PSN_WIZBACK -> OnWizardBack,
//   PSN_WIZNEXT -> OnWizardNext, PSN_WIZFINISH -> OnWizardFinish
//   (FALSE keeps the wizard open).
//
// The modal run (DoModal) is the framework's own modal loop, so
// PreTranslateMessage and idle processing work as for dialogs; it answers
// IDOK, IDCANCEL or ID_WIZFINISH.  A modeless sheet (Create) shows no OK,
// Cancel, Apply Now or Help buttons unless it is a wizard.  Keyboard
// navigation of a sheet runs through PSM_ISDIALOGMESSAGE in
// PreTranslateMessage, before the accelerators of the frame around it.
#ifndef FXSHEET_H
#define FXSHEET_H

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include "fxwin.h"

class CPropertySheet;

// The control's callback of every sheet (it adapts the sheet's template to
// the style Create asked for).
int CALLBACK FxPropSheetCallback(HWND hWnd, UINT message, LPARAM lParam);

// Invariants:
// 1. m_psp.pszTemplate is the template id and m_psp.hInstance the module
//    that holds it (AfxFindResourceHandle at construction).
// 2. m_psp.lParam is this page.
class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    virtual ~CPropertyPage();

    // Tells the sheet that the page's data changed (Apply Now enables).
    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();
    // Sends PSM_QUERYSIBLINGS to the other pages; the first non-zero answer.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    // The sheet holding the page (its parent window), or null.
    CPropertySheet* GetSheet() const;

    virtual BOOL OnSetActive();      // loads the controls (UpdateData(FALSE)) after the first time; TRUE
    virtual BOOL OnKillActive();     // UpdateData(TRUE)
    virtual BOOL OnApply();          // OnOK; TRUE
    virtual void OnReset();          // OnCancel
    virtual void OnOK();             // nothing (the sheet ends, not the page)
    virtual void OnCancel();         // nothing
    virtual BOOL OnQueryCancel();    // TRUE
    virtual LRESULT OnWizardBack();  // 0
    virtual LRESULT OnWizardNext();  // 0
    virtual BOOL OnWizardFinish();   // TRUE

    virtual BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    PROPSHEETPAGE m_psp;
    CString m_strCaption;

protected:
    void CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption);
    BOOL m_bFirstSetActive;
    friend class CPropertySheet;
    DECLARE_MESSAGE_MAP()
};

// Invariants:
// 1. m_pages holds the pages in order (not owned); while the window exists
//    the control holds the same pages in the same order.
// 2. m_psh.nStartPage is the page shown first.
// 3. m_bModeless is TRUE for sheets made with Create.
class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    virtual ~CPropertySheet();

    // Appends a page (added to the control at once when the sheet exists).
    void AddPage(CPropertyPage* pPage);
    // Removes a page (its window goes; the object stays the caller's).
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);

    int GetPageCount() const { return (int)m_pages.GetSize(); }
    CPropertyPage* GetPage(int nPage) const { return (CPropertyPage*)m_pages[nPage]; }
    int GetPageIndex(CPropertyPage* pPage) const;
    // The page on show (the start page before the sheet exists).
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;

    // Wizard mode (before the sheet is created).
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);
    // PSBTN_BACK, PSBTN_NEXT, PSBTN_FINISH, PSBTN_OK, PSBTN_CANCEL, ...
    BOOL PressButton(int nButton);

    // Runs the sheet modally (see the top of this file); -1 when it could
    // not be created.
    virtual INT_PTR DoModal();
    // Creates the sheet modeless; with WS_CHILD in dwStyle (-1: a popup
    // with caption and system menu) it is a child of pParentWnd.  FALSE
    // when creation failed.
    virtual BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    // Ends a modal run with nEndID (a modeless sheet is destroyed).
    void EndDialog(int nEndID);

    // Called once the control has created the sheet and its first page.
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual BOOL ContinueModal() override;
    // The sheet, then the thread and the application.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    PROPSHEETHEADER m_psh;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    BOOL m_bModeless;
    // TRUE: a modeless sheet keeps its standard buttons and their row, for a
    // sheet that decides about them itself in its OnInitDialog (FALSE).
    BOOL m_bKeepModelessButtons = FALSE;

protected:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    // Builds m_psh with fresh page handles; FALSE when a page fails.
    BOOL BuildHeader(DWORD dwExtraFlags);
    void FreePageHandles();
    // Hides the standard buttons of a modeless non-wizard sheet and fits
    // the window to the tab control.
    void LayoutModeless();

    CPtrArray m_pages;            // CPropertyPage*
    HPROPSHEETPAGE* m_phPages;    // handed to the control, freed after creation
    DWORD m_dwCreateStyle;        // the window style Create asked for, or 0
    DWORD m_dwCreateExStyle;
    int m_nEndButton;             // IDOK, IDCANCEL or ID_WIZFINISH that ended the run
    BOOL m_bInitDone;

    friend class CPropertyPage;
    friend int CALLBACK FxPropSheetCallback(HWND hWnd, UINT message, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

#endif
