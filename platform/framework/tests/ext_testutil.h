// Shared pieces of the document, frame, bar, sheet and help tests: a test
// document with two views in a splitter frame with a toolbar and a status
// bar, a frame holding a child property sheet inside its view, the pages
// the sheet tests use, and a fixture that opens and closes such frames.
#ifndef EXT_TESTUTIL_H
#define EXT_TESTUTIL_H

#include "win_testutil.h"
#include "fxext_test_res.h"

#include <string>
#include <vector>

// What reached a view: initial updates and the hints of UpdateAllViews.
struct ExtHint
{
    LPARAM lHint;
    CObject* pHint;
};

class ExtTestDoc : public CDocument
{
    DECLARE_DYNCREATE(ExtTestDoc)
public:
    ExtTestDoc();
    virtual ~ExtTestDoc();
    virtual BOOL OnNewDocument() override;

    static BOOL s_bFailNew;      // OnNewDocument answers FALSE
    static int s_nAlive;         // documents that exist now
};

class ExtTreeView : public CTreeView
{
    DECLARE_DYNCREATE(ExtTreeView)
public:
    virtual void OnInitialUpdate() override;
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    int m_nInitialUpdates = 0;
    std::vector<ExtHint> m_hints;
};

class ExtListView : public CListView
{
    DECLARE_DYNCREATE(ExtListView)
public:
    virtual void OnInitialUpdate() override;
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    int m_nInitialUpdates = 0;
    std::vector<ExtHint> m_hints;
};

// The splitter frame: toolbar IDR_EXTFRAME, status bar with a mode pane,
// a static splitter of the template's view and an ExtListView.
class ExtTestFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(ExtTestFrame)
public:
    CSplitterWnd m_wndSplitter;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    std::vector<std::string> m_log;
    BOOL m_bAdmin = TRUE;

    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnRun();
    afx_msg void OnRefresh();
    afx_msg void OnDisabled();
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMode(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// A page that records its notifications; OnWizardNext and OnWizardBack
// answer m_nNext / m_nBack, OnWizardFinish refuses m_nRefuseFinish times.
class ExtPage : public CPropertyPage
{
public:
    explicit ExtPage(UINT nIDTemplate, std::vector<std::string>* pLog = NULL);

    virtual BOOL OnSetActive() override;
    virtual BOOL OnKillActive() override;
    virtual BOOL OnApply() override;
    virtual void OnReset() override;
    virtual LRESULT OnWizardNext() override;
    virtual LRESULT OnWizardBack() override;
    virtual BOOL OnWizardFinish() override;
    virtual void DoDataExchange(CDataExchange* pDX) override;

    LRESULT m_nNext = 0;
    LRESULT m_nBack = 0;
    int m_nRefuseFinish = 0;
    DWORD m_dwWizButtons = 0;      // set on activation when not 0
    BOOL m_bExchangeNumber = FALSE; // DDX of IDC_PAGE_NUMBER (page A)
    int m_nNumber = 0;
    std::vector<std::string>* m_pLog;

private:
    void Log(const char* lpszWhat);
};

// The view holding a child sheet (created in OnInitialUpdate with the
// pages A and B).
class ExtSheetView : public CView
{
    DECLARE_DYNCREATE(ExtSheetView)
public:
    ExtSheetView();
    virtual ~ExtSheetView();
    virtual void OnDraw(CDC* pDC) override;
    virtual void OnInitialUpdate() override;

    CPropertySheet m_sheet;
    ExtPage m_pageA;
    ExtPage m_pageB;
    std::vector<std::string> m_log;
};

class ExtPlainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(ExtPlainFrame)
public:
    std::vector<std::string> m_log;
    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()
};

// Opens one document of a template as the test program's main window and
// closes it again, leaving the thread's queue clean (the main window's
// end posts WM_QUIT, which the tests must not see).
class ExtFrameFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens through a new template of the classes; FALSE when it failed.
    BOOL Open(UINT nIDResource, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    void Close();

    CSingleDocTemplate* m_pTemplate = NULL;
    CDocument* m_pDoc = NULL;
    CFrameWnd* m_pFrame = NULL;
};

// Removes a WM_QUIT left by a main window's end.
void DrainQuit();

#endif
