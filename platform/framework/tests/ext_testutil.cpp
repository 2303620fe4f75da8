// The test document, views, frames and pages shared by the document,
// frame, bar, sheet and help tests.
#include "ext_testutil.h"

// ---- document and views ---------------------------------------------------------------

IMPLEMENT_DYNCREATE(ExtTestDoc, CDocument)

BOOL ExtTestDoc::s_bFailNew = FALSE;
// Number of documents now in existence, kept by the constructor and destructor. Tests compare it
// with an earlier reading to find documents that were not destroyed.
int ExtTestDoc::s_nAlive = 0;

ExtTestDoc::ExtTestDoc()
{
    ++s_nAlive;
}

ExtTestDoc::~ExtTestDoc()
{
    --s_nAlive;
}

BOOL ExtTestDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // The base has already set the document up, so this is a late refusal. The flag is not reset
    // here: each new document is refused until a test or fixture clears it.
    return !s_bFailNew;
}

IMPLEMENT_DYNCREATE(ExtTreeView, CTreeView)

void ExtTreeView::OnInitialUpdate()
{
    // The base is not called, so its customary first OnUpdate does not add an entry to m_hints.
    // The list then holds only updates that came from elsewhere.
    ++m_nInitialUpdates;
}

void ExtTreeView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    // Keeps the hint pair in order of arrival and drops the sender. The base is not called.
    m_hints.push_back({ lHint, pHint });
}

IMPLEMENT_DYNCREATE(ExtListView, CListView)

void ExtListView::OnInitialUpdate()
{
    ++m_nInitialUpdates;
}

void ExtListView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    m_hints.push_back({ lHint, pHint });
}

// ---- the splitter frame --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(ExtTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(ExtTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_EXT_RUN, OnRun)
    ON_COMMAND(ID_EXT_REFRESH, OnRefresh)
    ON_COMMAND(ID_EXT_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_EXT_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EXT_MODE, OnUpdateMode)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelpFinder)
END_MESSAGE_MAP()

static const UINT s_indicators[] = { ID_SEPARATOR, ID_EXT_MODE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL };

// Returning -1 makes Windows abandon the creation, so a bar that fails to load fails the whole
// frame. The base runs first because the bars become children of a frame it has set up.
int ExtTestFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_EXTFRAME))
        return -1;
    // The element count is worked out from the array, so an indicator added to s_indicators gets
    // its pane without a change here.
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(s_indicators, sizeof(s_indicators) / sizeof(s_indicators[0])))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // Both the bar and the frame have to allow docking before DockControlBar is called, because
    // the frame's dock sites are made by its own EnableDocking.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

// Builds one row of two panes. The left one takes the template's view class and the right one is
// an ExtListView whatever the template says. pContext is read without a check, so the frame must
// be created through a document template.
BOOL ExtTestFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(200, 50), pContext))
        return FALSE;
    return m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(ExtListView), CSize(0, 0), pContext);
}

void ExtTestFrame::OnRun() { m_log.push_back("run"); }
void ExtTestFrame::OnRefresh() { m_log.push_back("refresh"); }
// The update handler keeps this command disabled, so a "disabled" entry in the log means that it
// ran all the same.
void ExtTestFrame::OnDisabled() { m_log.push_back("disabled"); }
void ExtTestFrame::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void ExtTestFrame::OnUpdateMode(CCmdUI* pCmdUI)
{
    // A status bar pane shows its text only while enabled, so this goes with the text set below.
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(m_bAdmin ? "ADMIN" : "USER");
}

// ---- pages -------------------------------------------------------------------------------------

ExtPage::ExtPage(UINT nIDTemplate, std::vector<std::string>* pLog) : CPropertyPage(nIDTemplate), m_pLog(pLog)
{
}

// Entries read as the page's help id, a space and the event. Tests build the same string from the
// template id, such as IDD_PAGE_A followed by " apply", so the format must not change on one side
// only. Without a log, nothing is recorded.
void ExtPage::Log(const char* lpszWhat)
{
    if (m_pLog != NULL)
        m_pLog->push_back(std::to_string(m_nIDHelp) + " " + lpszWhat);
}

BOOL ExtPage::OnSetActive()
{
    Log("set-active");
    BOOL bResult = CPropertyPage::OnSetActive();
    // Zero leaves the sheet's buttons as they are. The cast requires that the page's parent window
    // is the property sheet itself.
    if (m_dwWizButtons != 0)
        ((CPropertySheet*)GetParent())->SetWizardButtons(m_dwWizButtons);
    return bResult;
}

BOOL ExtPage::OnKillActive()
{
    // Logged before the base validates the page's data, so an attempt to leave that is refused is
    // recorded too.
    Log("kill-active");
    return CPropertyPage::OnKillActive();
}

BOOL ExtPage::OnApply()
{
    Log("apply");
    return CPropertyPage::OnApply();
}

void ExtPage::OnReset()
{
    Log("reset");
    CPropertyPage::OnReset();
}

// The result tells the sheet where to go: a template id jumps to that page and 0 means the next
// page in order. With m_nNext set to IDD_WIZ3, the first page leads from index 0 straight to index
// 2.
LRESULT ExtPage::OnWizardNext()
{
    Log("next");
    return m_nNext;
}

LRESULT ExtPage::OnWizardBack()
{
    Log("back");
    return m_nBack;
}

BOOL ExtPage::OnWizardFinish()
{
    Log("finish");
    // Counts refusals down. Starting from 1, the first press logs "finish", lowers the count to 0
    // and keeps the wizard open; the second logs again and ends it.
    if (m_nRefuseFinish > 0)
    {
        --m_nRefuseFinish;
        return FALSE;
    }
    return TRUE;
}

void ExtPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Opt-in for each page. When the text is not an integer, DDX_Text reports it and the exchange
    // fails, which keeps the page active; "42" ends up in m_nNumber.
    if (m_bExchangeNumber)
        DDX_Text(pDX, IDC_PAGE_NUMBER, m_nNumber);
}

// ---- the child-sheet view and its frame ------------------------------------------------------

IMPLEMENT_DYNCREATE(ExtSheetView, CView)

ExtSheetView::ExtSheetView() : m_sheet("Object Properties"), m_pageA(IDD_PAGE_A, &m_log), m_pageB(IDD_PAGE_B, &m_log)
{
    // The order gives page A index 0 and page B index 1, which tests rely on. The pages are
    // members of the view, so the sheet must not delete them.
    m_sheet.AddPage(&m_pageA);
    m_sheet.AddPage(&m_pageB);
}

ExtSheetView::~ExtSheetView()
{
}

void ExtSheetView::OnDraw(CDC*)
{
}

void ExtSheetView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The sheet needs the view's window as its parent, so it cannot be created in the constructor.
    // The check keeps a repeated initial update from creating it twice.
    if (m_sheet.m_hWnd == NULL)
        m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0);
}

IMPLEMENT_DYNCREATE(ExtPlainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(ExtPlainFrame, CFrameWnd)
    ON_COMMAND(ID_EXT_REFRESH, OnRefresh)
END_MESSAGE_MAP()

void ExtPlainFrame::OnRefresh()
{
    m_log.push_back("refresh");
}

// ---- the fixture -----------------------------------------------------------------------------------

void DrainQuit()
{
    MSG msg;
    // Pumping comes first, because handling the waiting messages may itself post a quit. The loop
    // then removes WM_QUIT alone and leaves other messages queued.
    PumpUntilIdle();
    while (::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
}

void ExtFrameFixture::SetUp()
{
    // Open takes the frame from this pointer, so a value left by an earlier test would be mistaken
    // for the new frame.
    TestApp().m_pMainWnd = NULL;
    ExtTestDoc::s_bFailNew = FALSE;
    FxTestHook::Enable(TRUE);
}

void ExtFrameFixture::TearDown()
{
    // Closing comes first, while the test hook is still on and the main window pointer is still
    // set.
    Close();
    FxTestHook::Enable(FALSE);
    TestApp().m_pMainWnd = NULL;
}

BOOL ExtFrameFixture::Open(UINT nIDResource, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
{
    // Stored before anything can fail, so Close deletes the template even when no document opens.
    // A second Open needs a Close first, or this pointer is overwritten.
    m_pTemplate = new CSingleDocTemplate(nIDResource, RUNTIME_CLASS(ExtTestDoc), pFrameClass, pViewClass);
    m_pDoc = m_pTemplate->OpenDocumentFile(NULL);
    if (m_pDoc == NULL)
        return FALSE;
    m_pFrame = (CFrameWnd*)TestApp().m_pMainWnd;
    if (m_pFrame != NULL)
    {
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->SetWindowPos(NULL, 0, 0, 640, 480, SWP_NOZORDER);
    }
    PumpUntilIdle();
    return m_pFrame != NULL;
}

// Documents are closed before their template is deleted, since they are on its list. The document
// and frame pointers are only dropped, not deleted. With all members reset to NULL, a second call
// does no more than drain the queue, so a test may close early and leave TearDown to repeat it.
void ExtFrameFixture::Close()
{
    if (m_pTemplate != NULL)
    {
        m_pTemplate->CloseAllDocuments(FALSE);
        delete m_pTemplate;
        m_pTemplate = NULL;
    }
    m_pDoc = NULL;
    m_pFrame = NULL;
    DrainQuit();
}
