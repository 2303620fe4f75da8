// Advanced Scheduling Options over the real scheduler control: what OK and
// Cancel leave in the dialog's schedule string, message 48 when the
// control delivers none, the order the control is set up in, and a control
// that cannot be created.
#include "qelnavfixture.h"

#include "qeladvancedscheduledlg.h"
#include "qelr_res.h"
#include "qeltestsupport.h"
#include "quibutility.h"

#include <functional>

namespace {

// Child windows of the scheduler control (platform/scheduler/include/tavosched.h).
const int kEveryDays = 1103;
const int kDays = 1111;
const int kMonday = 1122;

// The dialog with a script run at the end of its initialisation, and what
// the control held then.
class ScriptedScheduleDlg : public QELAdvancedScheduleDlg
{
public:
    ScriptedScheduleDlg(const char* pszSchedule, std::function<void(ScriptedScheduleDlg&)> script)
        : QELAdvancedScheduleDlg(pszSchedule, nullptr), m_script(std::move(script))
    {
    }
    BOOL OnInitDialog() override
    {
        BOOL bResult = QELAdvancedScheduleDlg::OnInitDialog();
        m_bInitialised = TRUE;
        m_bReadOnly = m_ocxScheduler.GetReadOnly();
        m_bOptionFlag = m_ocxScheduler.GetOptionFlag();
        m_strNls = m_ocxScheduler.GetNLSLanguage();
        m_script(*this);
        return bResult;
    }
    HWND Child(int nID) { return ::GetDlgItem(m_ocxScheduler.m_hWnd, nID); }
    void Press(int nID) { PostMessage(WM_COMMAND, nID, 0); }

    std::function<void(ScriptedScheduleDlg&)> m_script;
    BOOL m_bInitialised = FALSE;
    BOOL m_bReadOnly = TRUE;
    BOOL m_bOptionFlag = TRUE;
    CString m_strNls;
};

class AdvancedSchedule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(TestResources());
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override
    {
        FxTestHook::Enable(FALSE);
        AfxSetResourceHandle(TestResources());
        PumpUntilIdle();
    }
};

TEST_F(AdvancedSchedule, OkGivesTheControlsStringAfterTheSetUpOrder)
{
    struct Case {
        const char* id;
        const char* given;
        void (*edit)(ScriptedScheduleDlg&);
        const char* result;
    } cases[] = {
        {"at-once-unchanged", "/R=I", [](ScriptedScheduleDlg&) {}, "/R=I"},
        {"once-to-every-days", "/R=O/SD=24075/ST=10:00",
         [](ScriptedScheduleDlg& d) {
             ::SendMessage(d.Child(kEveryDays), BM_CLICK, 0, 0);
             ::SetWindowTextA(d.Child(kDays), "5");
         },
         "/R=D/EV=05/SD=24075/ST=10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto edit = c.edit;
        ScriptedScheduleDlg dlg(c.given, [edit](ScriptedScheduleDlg& d) {
            edit(d);
            d.Press(IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_STREQ(c.result, dlg.GetScheduleString().GetString());
        EXPECT_FALSE(dlg.m_bReadOnly) << "editable in this dialog";
        EXPECT_FALSE(dlg.m_bOptionFlag) << "option flag cleared last";
        EXPECT_STREQ(QuibCoreUtility::GetNLSLang().GetString(), dlg.m_strNls);
        EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    }
}

TEST_F(AdvancedSchedule, CancelKeepsTheCallersString)
{
    ScriptedScheduleDlg dlg("/R=O/SD=24075/ST=10:00", [](ScriptedScheduleDlg& d) {
        ::SendMessage(d.Child(kEveryDays), BM_CLICK, 0, 0);
        d.Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("/R=O/SD=24075/ST=10:00", dlg.GetScheduleString().GetString());
}

TEST_F(AdvancedSchedule, NoScheduleFromTheControlGivesMessage48AndCancel)
{
    // No week day left: the entries make no schedule.
    ScriptedScheduleDlg dlg("/R=W/DL= MON/SD=24075/ST=10:00", [](ScriptedScheduleDlg& d) {
        ::SendMessage(d.Child(kMonday), BM_CLICK, 0, 0);
        d.Press(IDOK);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("/R=W/DL= MON/SD=24075/ST=10:00", dlg.GetScheduleString().GetString());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ("The scheduler gave no schedule; the changes are discarded.", boxes[0].strText);
    EXPECT_EQ((UINT)MB_OK, boxes[0].nType & 0x0F);
}

TEST_F(AdvancedSchedule, ControlThatCannotBeCreatedKeepsTheDialogShut)
{
    // This program's own dialog 157 names a class nobody registered.
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    ScriptedScheduleDlg dlg("/R=I", [](ScriptedScheduleDlg& d) { d.Press(IDOK); });
    EXPECT_NE(IDOK, dlg.DoModal());
    EXPECT_FALSE(dlg.m_bInitialised);
    EXPECT_STREQ("/R=I", dlg.GetScheduleString().GetString());
}

TEST_F(AdvancedSchedule, WrapperCreatesTheControlByItsClassId)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 500, 320, NULL, NULL));
    TavoSchedOCX ocx;
    ASSERT_TRUE(ocx.Create("ignored", "", WS_VISIBLE, CRect(0, 0, 450, 290), &parent, 1151));
    EXPECT_EQ(1151, ocx.GetDlgCtrlID());
    EXPECT_EQ(&ocx, CWnd::FromHandlePermanent(ocx.m_hWnd));
    ocx.SetNLSLanguage("Testish_Land.1252");
    EXPECT_STREQ("Testish_Land.1252", ocx.GetNLSLanguage());
    ocx.SetReadOnly(TRUE);
    EXPECT_TRUE(ocx.GetReadOnly());
    EXPECT_TRUE(ocx.SetScheduleString("/R=H/EV=01:30/SD=24075/ST=10:00/GMT"));
    EXPECT_FALSE(ocx.SetScheduleString("/R=Q"));
    BSTR bstr = ::SysAllocString(L"old");
    EXPECT_TRUE(ocx.GetScheduleString(&bstr));
    EXPECT_EQ(0, lstrcmpW(L"/R=H/EV=01:30/SD=24075/ST=10:00/GMT", bstr));
    ::SysFreeString(bstr);
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, ocx.m_hWnd);
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the dialog.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_F(AdvancedSchedule, DISABLED_PictureOfTheDialog)
{
    ScriptedScheduleDlg dlg("/R=H/EV=06:00/SD=26361/ST=08:00/ED=27001/ET=18:00", [](ScriptedScheduleDlg& d) {
        d.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpUntilIdle();
        ::Sleep(500);   // the X server draws after the window's own painting
        PumpUntilIdle();
        // The client area: without a window manager the caption is not drawn.
        CRect rc;
        d.GetClientRect(&rc);
        d.ClientToScreen(&rc);
        const char* file = getenv("QEL_SCREENSHOT_FILE");
        EXPECT_TRUE(SaveScreenPicture(rc, file ? file : "advanced-schedule.bmp"));
        d.Press(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
}

}  // namespace
