// The wizard's schedule page: the duration from the preset, the run-now
// box against the schedule string (also after Advanced Scheduling Options
// was cancelled), and the duration check.
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qelr_res.h"
#include "qelwizardhost.h"
#include "qelwizardschedule.h"

#include <cstring>

namespace qeltest {
namespace {

// Answers the next dialog that is activated on this thread with a button,
// by posting it the command once it is up.
class DialogAnswer
{
public:
    explicit DialogAnswer(int nButton)
    {
        // Set before the hook is installed, since the hook may run from then on. The callback is
        // static and has no object, so the button is shared and only one DialogAnswer should exist
        // at a time.
        s_nButton = nButton;
        m_hHook = ::SetWindowsHookExA(WH_CBT, Hook, NULL, ::GetCurrentThreadId());
    }
    // The hook lasts as long as the object, so the scope of the object decides which dialogs are
    // answered.
    ~DialogAnswer() { ::UnhookWindowsHookEx(m_hHook); }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        // At this code wParam is the window about to be activated. Other windows of the thread
        // come through here too, so the class name picks out dialogs: "#32770" is the system's
        // dialog class.
        if (nCode == HCBT_ACTIVATE) {
            char szClass[16] = "";
            ::GetClassNameA((HWND)wParam, szClass, sizeof szClass);
            // Posted and not sent, as the activation is still under way; the dialog handles the
            // command later in its own message loop.
            if (strcmp(szClass, "#32770") == 0)
                ::PostMessageA((HWND)wParam, WM_COMMAND, s_nButton, 0);
        }
        // The result is passed on because a nonzero value would stop the activation.
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    static int s_nButton;
    HHOOK m_hHook;
};
int DialogAnswer::s_nButton = IDCANCEL;

// A plain sheet without QELWizardContext, unlike the sheets of the pages that ask for node or
// product.
class ScheduleSheet : public CPropertySheet
{
public:
    ScheduleSheet(const char* maximum, const char* schedule, const char* duration)
        : CPropertySheet("Collection Wizard"), m_schedule(maximum, schedule, duration)
    {
        AddPage(&m_schedule);
        SetWizardMode();
    }
    QELWizardSchedule m_schedule;
};

// Needs no repository, so it derives from the plain test class and its tests run once, not for
// each backend.
class WizardSchedule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog templates and strings are looked up in this module, so it must be set before
        // a sheet is created.
        AfxSetResourceHandle(TestResources());
        FxTestHook::Enable(TRUE);
        FxTestHook::ClearRecords();
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
    void TearDown() override
    {
        CloseWizard(m_pSheet, m_parent);
        // Switched off only after the windows are closed, so the hook still covers the teardown.
        FxTestHook::Enable(FALSE);
    }
    void Open(const char* maximum, const char* schedule, const char* duration)
    {
        ASSERT_TRUE(OpenWizard(m_pSheet, new ScheduleSheet(maximum, schedule, duration), m_parent));
    }
    QELWizardSchedule& Page() { return m_pSheet->m_schedule; }
    std::string Text(int nID)
    {
        CString s;
        Page().GetDlgItemText(nID, s);
        return (LPCTSTR)s;
    }
    void Click(int nID)
    {
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)Page().GetDlgItem(nID)->m_hWnd);
        PumpUntilIdle();
    }
    bool RunNow() { return Page().IsDlgButtonChecked(IDC_QEL_SCHEDULE_RUN_NOW) == BST_CHECKED; }

    CWnd m_parent;
    std::unique_ptr<ScheduleSheet> m_pSheet;
};

TEST_F(WizardSchedule, ThePresetsFillTheFieldsAndTheBox)
{
    struct Case {
        const char* id;
        const char* schedule;
        const char* duration;
        const char* hours;
        const char* minutes;
        bool runNow;
    };
    // 5400 seconds are 1 hour and 30 minutes. 3659 are 1 hour and 59 seconds, and the seconds are
    // dropped, leaving 0 minutes. With no duration the hours stay empty and the minutes get 30;
    // with no schedule the string becomes "/R=I", which checks the box.
    const Case cases[] = {
        {"new-collection", "", "", "", "30", true},
        {"ninety-minutes", "/R=I", "5400", "1", "30", true},
        {"seconds-below-a-minute-dropped", "/R=D/ST=08:00", "3659", "1", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open("5", c.schedule, c.duration);
        EXPECT_EQ(c.hours, Text(IDC_QEL_SCHEDULE_HOURS));
        EXPECT_EQ(c.minutes, Text(IDC_QEL_SCHEDULE_MINUTES));
        EXPECT_EQ("5", Text(IDC_QEL_SCHEDULE_MAXIMUM));
        EXPECT_EQ(c.runNow, RunNow());
        EXPECT_EQ(*c.schedule ? c.schedule : "/R=I", std::string(Page().GetScheduleString().GetString()));
        // Only the window goes here; the sheet object is deleted when the next Open resets the
        // pointer.
        m_pSheet->DestroyWindow();
        PumpUntilIdle();
    }
}

// Each up-down steps the edit beside it by 1, up raising it, never below 0.
TEST_F(WizardSchedule, TheUpDownsStepTheEditBesideThem)
{
    struct Case {
        const char* id;
        int spin;
        int edit;
        int delta;
        const char* expected;
    };
    // A delta of -1 raises the value. The sheet opens with 5400 seconds, so the hours go from 1 to
    // 2 and the minutes from 30 to 29; an empty maximum counts as 0 and stays there on the way
    // down.
    const Case cases[] = {
        {"hours-up", IDC_QEL_SCHEDULE_HOURS_SPIN, IDC_QEL_SCHEDULE_HOURS, -1, "2"},
        {"minutes-down", IDC_QEL_SCHEDULE_MINUTES_SPIN, IDC_QEL_SCHEDULE_MINUTES, 1, "29"},
        {"maximum-up", IDC_QEL_SCHEDULE_MAXIMUM_SPIN, IDC_QEL_SCHEDULE_MAXIMUM, -1, "6"},
        {"maximum-empty-down-stays-0", IDC_QEL_SCHEDULE_MAXIMUM_SPIN, IDC_QEL_SCHEDULE_MAXIMUM, 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The id also steers the case: one that contains "empty" opens with a blank maximum.
        Open(strstr(c.id, "empty") ? "" : "5", "/R=I", "5400");
        Page().SetDlgItemText(IDC_QEL_SCHEDULE_MINUTES, "30");
        // The notification is built by hand and sent to the page as the up-down control would send
        // it. A result of 0 lets the control go on with its own change.
        NMUPDOWN notify = {};
        notify.hdr.hwndFrom = Page().GetDlgItem(c.spin)->GetSafeHwnd();
        notify.hdr.idFrom = c.spin;
        notify.hdr.code = UDN_DELTAPOS;
        notify.iDelta = c.delta;
        EXPECT_EQ(0, Page().SendMessage(WM_NOTIFY, c.spin, (LPARAM)&notify));
        EXPECT_EQ(c.expected, Text(c.edit));
        m_pSheet->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_F(WizardSchedule, UncheckingAndCancellingAdvancedLeavesTheBoxOverRunAtOnce)
{
    Open("", "", "");
    // This only changes the box. The click below is what runs the handler, which finds the box
    // unchecked and opens the advanced options.
    Page().CheckDlgButton(IDC_QEL_SCHEDULE_RUN_NOW, BST_UNCHECKED);
    {
        // The block removes the hook once the dialog was answered, so the click further down runs
        // without it.
        DialogAnswer cancel(IDCANCEL);
        Click(IDC_QEL_SCHEDULE_RUN_NOW);
    }
    EXPECT_EQ("/R=I", std::string(Page().GetScheduleString().GetString()));
    EXPECT_TRUE(RunNow()) << "the box says what the string does: run at once";

    SCOPED_TRACE("checking-again-sets-run-at-once");
    Click(IDC_QEL_SCHEDULE_RUN_NOW);
    EXPECT_TRUE(RunNow());
    EXPECT_EQ("/R=I", std::string(Page().GetScheduleString().GetString()));
}

TEST_F(WizardSchedule, ADurationIsNeeded)
{
    Open("", "", "");
    struct Case {
        const char* id;
        const char* hours;
        const char* minutes;
        bool passes;
        const char* hoursAfter;
        const char* minutesAfter;
    };
    // Besides the result, the rows pin how the fields are rewritten: a value that is zero,
    // negative or not a number is blanked. So "2" and "0" pass and leave "2" and an empty field,
    // while "0" and "-5" leave nothing and fail.
    const Case cases[] = {
        {"minutes-only", "", "30", true, "", "30"},
        {"hours-only", "2", "0", true, "2", ""},
        {"nothing", "", "", false, "", ""},
        {"zero-and-negative", "0", "-5", false, "", ""},
        {"not-a-number", "abc", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        Page().SetDlgItemText(IDC_QEL_SCHEDULE_HOURS, c.hours);
        Page().SetDlgItemText(IDC_QEL_SCHEDULE_MINUTES, c.minutes);
        LRESULT nNext = Page().OnWizardNext();
        PumpUntilIdle();
        // 0 lets the wizard go on and -1 keeps it on the page.
        EXPECT_EQ(c.passes ? 0 : -1, (int)nNext);
        EXPECT_EQ(c.hoursAfter, Text(IDC_QEL_SCHEDULE_HOURS));
        EXPECT_EQ(c.minutesAfter, Text(IDC_QEL_SCHEDULE_MINUTES));
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        if (c.passes) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // An ASSERT, because boxes[0] is read next.
        ASSERT_EQ(1u, boxes.size());
        EXPECT_STREQ("Enter a duration in hours or in minutes.", (LPCTSTR)boxes[0].strText);
        EXPECT_EQ((UINT)MB_ICONWARNING, boxes[0].nType & MB_ICONMASK);
        EXPECT_EQ(Page().GetDlgItem(IDC_QEL_SCHEDULE_MINUTES)->m_hWnd, ::GetFocus());
    }
}

}  // namespace
}  // namespace qeltest
