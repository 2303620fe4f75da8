// The control container: a control created by class id as a child window,
// controls named by class id in dialog and property page templates with
// their dialog-init state, DDX_Control binding, calls by dispatch id and
// their failures, and what happens when a control cannot be made.
#include "win_testutil.h"
#include "fxocc_test_res.h"
#include "occ_testcontrol.h"

namespace {

// Hosts the test control in three ways, as a direct child of a plain window, from a dialog
// template and from a property page template, and checks its window, its state and its release.
// SetUp starts OLE before it registers the control's class, then notes the control counters and
// creates the parent window. Those counters belong to the whole process and are not reset, so the
// tests compare against the noted values. Property 3 tells how a control was initialised: "new"
// without stored data, otherwise the text it was given.
class OccHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        RegisterTestControl();
        m_nAliveBefore = TestControlsAlive();
        m_nCleanBefore = TestControlsCleanlyReleased();
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL,
                                      NULL));
    }
    void TearDown() override
    {
        // A test may have destroyed the parent already, which leaves no handle here.
        if (m_parent.GetSafeHwnd() != NULL)
            m_parent.DestroyWindow();
        // Messages still queued by this test are handled now, so that they do not reach the next
        // one.
        PumpUntilIdle();
    }

    // The value of the text property 3 of the control bound to pWnd.
    static CString StateOf(CWnd* pWnd)
    {
        CString strState;
        pWnd->GetProperty(3, VT_BSTR, &strState);
        return strState;
    }

    CWnd m_parent;
    int m_nAliveBefore = 0;
    int m_nCleanBefore = 0;
};

TEST_F(OccHost, ControlByClassIdIsAChildWindowReachedByDispatchId)
{
    CWnd wndCtrl;
    ASSERT_TRUE(wndCtrl.CreateControl(CLSID_FxTestControl, NULL, WS_VISIBLE | WS_TABSTOP, CRect(10, 20, 110, 70),
                                      &m_parent, 42));
    EXPECT_EQ(m_nAliveBefore + 1, TestControlsAlive());
    EXPECT_EQ(m_parent.m_hWnd, ::GetParent(wndCtrl.m_hWnd));
    EXPECT_EQ(42, wndCtrl.GetDlgCtrlID());
    // The permanent map must lead back to wndCtrl itself, which shows that the control's window is
    // attached to this object and not to a temporary wrapper.
    EXPECT_EQ(&wndCtrl, CWnd::FromHandlePermanent(wndCtrl.m_hWnd));
    EXPECT_TRUE(wndCtrl.GetStyle() & WS_TABSTOP);
    CRect rc;
    wndCtrl.GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates, while the rectangle given to CreateControl is
    // in the parent's client coordinates.
    m_parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(10, 20, 110, 70), rc);
    EXPECT_NE(nullptr, wndCtrl.GetControlUnknown());
    EXPECT_EQ("new", StateOf(&wndCtrl)) << "no persisted state: the control starts new";

    // The value passes through a variable argument list, so its C type has to fit VT_I4; the L
    // suffix makes it a long.
    wndCtrl.SetProperty(1, VT_I4, 1234L);
    long nValue = 0;
    wndCtrl.GetProperty(1, VT_I4, &nValue);
    EXPECT_EQ(1234, nValue);

    // The VTS_ macros are string literals that join into one list with a type byte for each
    // parameter: here a text in and a text by reference.
    static const BYTE params[] = VTS_BSTR VTS_PBSTR;
    // This must be a real BSTR, because the control frees it and stores its own string in its
    // place. The test then owns and frees that new string.
    BSTR bstrOut = ::SysAllocString(L"old");
    BOOL bResult = FALSE;
    wndCtrl.InvokeHelper(2, DISPATCH_METHOD, VT_BOOL, &bResult, params, "ping", &bstrOut);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(0, lstrcmpW(L"echo:ping", bstrOut));
    ::SysFreeString(bstrOut);

    // A dispatch id the control does not know: the call's status travels.
    try
    {
        wndCtrl.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
        ADD_FAILURE() << "no exception";
    }
    catch (COleException* e)
    {
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND, e->m_sc);
        e->Delete();
    }

    // The control goes with its window, with its client site let go of.
    wndCtrl.DestroyWindow();
    EXPECT_EQ(nullptr, wndCtrl.m_hWnd);
    EXPECT_EQ(m_nAliveBefore, TestControlsAlive());
    EXPECT_EQ(m_nCleanBefore + 1, TestControlsCleanlyReleased());
}

TEST_F(OccHost, CallsOnAWindowWithoutControlThrowOleException)
{
    CWnd wndPlain;
    ASSERT_TRUE(wndPlain.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 7));
    // A plain STATIC window has no control behind it, so the property call below has nothing to
    // dispatch to and must throw instead of leaving nValue at 0.
    EXPECT_EQ(nullptr, wndPlain.GetControlUnknown());
    try
    {
        long nValue = 0;
        wndPlain.GetProperty(1, VT_I4, &nValue);
        ADD_FAILURE() << "no exception";
    }
    catch (COleException* e)
    {
        // Any failure status will do; the test does not fix a particular code.
        EXPECT_TRUE(FAILED(e->m_sc));
        e->Delete();
    }
}

TEST_F(OccHost, UnregisteredClassLeavesNothing)
{
    CWnd wndCtrl;
    EXPECT_FALSE(wndCtrl.CreateControl(CLSID_FxUnregisteredControl, NULL, WS_VISIBLE, CRect(0, 0, 50, 50),
                                       &m_parent, 43));
    EXPECT_EQ(nullptr, wndCtrl.m_hWnd);
    // The parent has no child at all, so the failed creation left no window behind.
    EXPECT_EQ(nullptr, ::GetWindow(m_parent.m_hWnd, GW_CHILD));
}

TEST_F(OccHost, ControlsDestroyedWithTheirParentAreReleased)
{
    CWnd wndCtrl;
    ASSERT_TRUE(wndCtrl.CreateControl(CLSID_FxTestControl, NULL, WS_VISIBLE, CRect(0, 0, 50, 50), &m_parent, 44));
    // Only the parent is destroyed here. The control's window goes as its child, and wndCtrl must
    // notice that although nobody called its own DestroyWindow.
    m_parent.DestroyWindow();
    EXPECT_EQ(nullptr, wndCtrl.m_hWnd);
    EXPECT_EQ(m_nAliveBefore, TestControlsAlive());
    EXPECT_EQ(m_nCleanBefore + 1, TestControlsCleanlyReleased());
}

// A dialog whose template names the test control: what it finds when it
// is initialised.
class OccDialog : public CDialog
{
public:
    explicit OccDialog(UINT nIDTemplate) : CDialog(nIDTemplate) {}

    BOOL OnInitDialog() override
    {
        // The base class runs the first data exchange, which binds m_wndCtrl. StateOf has to come
        // after it, since a property call on an unbound window throws.
        CDialog::OnInitDialog();
        m_bInitialised = TRUE;
        m_strState = StateOf();
        HWND hCtrl = m_wndCtrl.GetSafeHwnd();
        if (hCtrl != NULL)
        {
            // GW_HWNDNEXT gives the next sibling in Z order, which is the order a dialog uses for
            // the Tab key.
            m_nNextAfterBefore = ::GetDlgCtrlID(::GetWindow(::GetDlgItem(m_hWnd, IDC_OCC_BEFORE), GW_HWNDNEXT));
            m_nNextAfterCtrl = ::GetDlgCtrlID(::GetWindow(hCtrl, GW_HWNDNEXT));
            CRect rcExpected(10, 20, 110, 70);
            // The template gives its rectangle in dialog units, which depend on the dialog's font,
            // so the expected one is mapped to pixels before the comparison.
            MapDialogRect(&rcExpected);
            CRect rc;
            m_wndCtrl.GetWindowRect(&rc);
            ScreenToClient(&rc);
            m_bPlaced = rc == rcExpected;
            m_bVisible = (m_wndCtrl.GetStyle() & WS_VISIBLE) != 0;
        }
        // Posted, so it is handled only after initialisation is over; the dialog then closes
        // itself with IDOK and DoModal returns without a user.
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_OCC_CONTROL, m_wndCtrl);
    }
    CString StateOf()
    {
        CString strState;
        m_wndCtrl.GetProperty(3, VT_BSTR, &strState);
        return strState;
    }

    CWnd m_wndCtrl;
    BOOL m_bInitialised = FALSE;
    BOOL m_bPlaced = FALSE;
    BOOL m_bVisible = FALSE;
    CString m_strState;
    int m_nNextAfterBefore = 0;     // ids of the windows next in Z (tab) order
    int m_nNextAfterCtrl = 0;
};

TEST_F(OccHost, DialogTemplateControlGetsItsPlaceOrderAndState)
{
    OccDialog dlg(IDD_OCC_DIALOG);
    // The windows are gone when DoModal returns, so the checks below read what OnInitDialog copied
    // into members.
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_TRUE(dlg.m_bInitialised);
    EXPECT_TRUE(dlg.m_bPlaced) << "at its template rectangle in dialog units";
    EXPECT_TRUE(dlg.m_bVisible) << "visible as its template item";
    EXPECT_EQ("state-7", dlg.m_strState) << "the dialog-init stream reaches the control";
    EXPECT_EQ(IDC_OCC_CONTROL, dlg.m_nNextAfterBefore) << "tab order: after the item before it";
    EXPECT_EQ(IDC_OCC_AFTER, dlg.m_nNextAfterCtrl) << "tab order: before the item after it";
    EXPECT_EQ(m_nAliveBefore, TestControlsAlive()) << "the control goes with the dialog";
    EXPECT_EQ(m_nCleanBefore + 1, TestControlsCleanlyReleased());
}

TEST_F(OccHost, ControlThatCannotBeCreatedKeepsTheDialogFromOpening)
{
    OccDialog dlg(IDD_OCC_MISSING);
    // DoModal answers -1 when the dialog could not be created, and OnInitDialog must not have run.
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.m_bInitialised);
}

class OccPage : public CPropertyPage
{
public:
    OccPage() : CPropertyPage(IDD_OCC_PAGE) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        CPropertyPage::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_OCC_CONTROL, m_wndCtrl);
    }
    CWnd m_wndCtrl;
};

TEST_F(OccHost, PropertyPageTemplateHostsTheControl)
{
    // Declared before the sheet, so the page is destroyed after the sheet that refers to it.
    OccPage page;
    CPropertySheet sheet("Sheet", &m_parent);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&m_parent, WS_CHILD));
    PumpUntilIdle();
    ASSERT_NE(nullptr, page.m_wndCtrl.GetSafeHwnd());
    EXPECT_EQ(page.m_hWnd, ::GetParent(page.m_wndCtrl.m_hWnd));
    CString strState;
    page.m_wndCtrl.GetProperty(3, VT_BSTR, &strState);
    EXPECT_EQ("new", strState) << "no dialog-init data: the control starts new";
    // Destroying the sheet takes the page and the control hosted on it along.
    sheet.DestroyWindow();
    EXPECT_EQ(m_nAliveBefore, TestControlsAlive());
}

}  // namespace
