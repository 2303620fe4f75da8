// The operation dialogs on real (hidden) windows over a seeded repository:
// Delete Collection in both modes, Preferences, Format and Advanced
// Formatting Options, with ParseConnectString and SpinDeltaStep.
//
// col_a holds three format runs here: the seed's 1 (onyx/scowl, column id
// 17) and 2 (test/adams), and 3, a twin of 1 (same service, user and
// column id).  Rows come by service, then user: 1, 3, 2 (the twins first).
#include "qeldlgtestutil.h"

#include "qeldeletecollectiondlg.h"
#include "qeldiscoverydlg.h"
#include "qelnode.h"
#include "qelformat.h"
#include "qelnavview.h"
#include "qelpreferencesdlg.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelspinstep.h"
#include "qelstatements.h"

namespace qeltest {
namespace {

// The dialog with the selection's activity chosen by the test.
class TestDeleteDlg : public QELDeleteCollectionDlg
{
public:
    // The activity is fixed at construction, so it is already in place when Create builds the
    // window.
    TestDeleteDlg(const char* pszName, BOOL bFormatted, BOOL bActive)
        : QELDeleteCollectionDlg(pszName, bFormatted, nullptr), m_bTestActive(bActive)
    {
    }
    BOOL IsSelectionActive() override { return m_bTestActive; }
    CListCtrl& List() { return m_list; }
    BOOL m_bTestActive;
};

// Runs the delete dialog over col_a with its three runs. SetUp adds the twin anew for each test,
// and its id is known only at run time, so the tests refer to it through m_nTwin.
class DeleteCollectionDialog : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_nTwin = AddTwinOfRun1(*this);
    }

    void Open(TestDeleteDlg& dlg)
    {
        // Create makes the dialog modeless, so the test keeps control while it is open. The
        // condition below is never true and the time is zero: the call just lets waiting messages
        // through.
        ASSERT_TRUE(dlg.Create(IDD_QEL_DELETE_COLLECTION, nullptr));
        PumpUntil([] { return false; }, 0);
    }
    // One digit per row from the top. In this dialog 7 goes with a checked row and 8 with an
    // unchecked one, so "778" means the twins are checked and run 2 is not.
    static std::string Pictures(TestDeleteDlg& dlg) { return ListPictures(dlg.List()); }
    // The chosen runs' format ids, sorted.
    static std::vector<int> Chosen(const TestDeleteDlg& dlg)
    {
        std::vector<int> ids;
        // GetNext returns the current entry and moves pos on, which is why the loop header has no
        // step of its own. The cast relies on the list holding QELFormat objects.
        for (POSITION pos = dlg.GetChosenFormats().GetHeadPosition(); pos != nullptr;)
            ids.push_back(static_cast<QELFormat*>(dlg.GetChosenFormats().GetNext(pos))->GetFormatID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Rows count from 0: 0 and 1 are the twins, 2 is run 2.
    static void ClickRow(TestDeleteDlg& dlg, int nRow) { SendListClick(dlg, dlg.List(), IDC_QEL_DELETE_LIST, nRow); }
    static void ClickButton(CDialog& dlg, int nID)
    {
        // Sends the dialog the message a clicked button would send. The message does not change a
        // check box by itself, so a new box state after this call is the work of the dialog's
        // handler.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)dlg.GetDlgItem(nID)->GetSafeHwnd());
    }

    int m_nTwin = 0;
};

TEST_P(DeleteCollectionDialog, ChoosesExactlyWhatShowsChecked)
{
    enum Action { NONE, ROW0, ROW1, ROW2, BOX };
    struct Step {
        const char* id;
        Action action;
        const char* pictures;
        std::vector<int> chosen;   // 3 stands for the twin's id
        int box;
    };
    // The steps share one dialog, and each starts from what the step before left, so their order
    // is part of the test. The box follows the rows: checked for "777", unchecked for "888",
    // indeterminate for a mix. The chosen list names the twins once, so three checked rows give
    // two ids.
    const Step steps[] = {
        {"opened-all-checked", NONE, "777", {1, 2}, BST_CHECKED},
        // Unchecking the twin's own row drops run 1 too: both rows show unchecked.
        {"uncheck-twin", ROW1, "887", {2}, BST_INDETERMINATE},
        {"check-twin-again", ROW1, "777", {3, 2}, BST_CHECKED},
        {"uncheck-other", ROW2, "778", {3}, BST_INDETERMINATE},
        {"box-from-indeterminate-unchecks-all", BOX, "888", {}, BST_UNCHECKED},
        {"box-from-unchecked-checks-all", BOX, "777", {1, 2}, BST_CHECKED},
        {"box-from-checked-unchecks-all", BOX, "888", {}, BST_UNCHECKED},
        {"check-first-row", ROW0, "778", {1}, BST_INDETERMINATE},
    };
    TestDeleteDlg dlg("col_a", FALSE, TRUE);
    Open(dlg);
    // The state on opening: collection files are to be deleted too, and the advanced part is
    // folded away.
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_QEL_DELETE_FILES_BOX));
    EXPECT_TRUE(dlg.IsCollapsed());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        switch (s.action) {
        case ROW0: ClickRow(dlg, 0); break;
        case ROW1: ClickRow(dlg, 1); break;
        case ROW2: ClickRow(dlg, 2); break;
        case BOX: ClickButton(dlg, IDC_QEL_DELETE_FORMATTED_BOX); break;
        case NONE: break;
        }
        EXPECT_EQ(s.pictures, Pictures(dlg));
        // Both lists are brought to the same form before they are compared, with the twin's id
        // written as 1. If the twin's id were 7, a dialog holding {2, 7} would become {2, 1} and
        // then {1, 2}, which matches. Holding both twins would give {1, 1, 2} and fail.
        std::vector<int> want;
        for (int n : s.chosen) {
            // Either twin may stand for the run: the one the chosen list holds.
            want.push_back(n == 3 ? m_nTwin : n);
        }
        std::vector<int> got = Chosen(dlg);
        // The twins are one run: compare them as run 1.
        for (int& n : got)
            if (n == m_nTwin)
                n = 1;
        for (int& n : want)
            if (n == m_nTwin)
                n = 1;
        // Sorting has to come after the ids are replaced, since putting 1 in place of a higher id
        // can break the order Chosen returned.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(want, got);
        // The state is checked twice, in the control on the window and in the dialog's own record,
        // so the two cannot drift apart unnoticed.
        EXPECT_EQ((UINT)s.box, dlg.IsDlgButtonChecked(IDC_QEL_DELETE_FORMATTED_BOX));
        EXPECT_EQ(s.box, dlg.GetFormattedBoxState());
    }
    dlg.DestroyWindow();
}

// The question comes when the files box is off, when a run is unchecked or when the selection is
// inactive. Yes closes the dialog and No leaves it open with nothing decided.
TEST_P(DeleteCollectionDialog, OkAsksOnlyWhenSomethingStaysBehind)
{
    struct Case {
        const char* id;
        BOOL active;
        bool uncheckRow;
        bool filesOff;
        int answer;            // 0: no question expected
        bool closed;
    };
    const Case cases[] = {
        {"all-checked-with-files", TRUE, false, false, 0, true},
        {"files-off-yes", TRUE, false, true, IDYES, true},
        {"one-run-unchecked-no-stays", TRUE, true, false, IDNO, false},
        {"inactive-asks", FALSE, false, false, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Switched on again for each case: the checks below expect the one box of this case, not a
        // running total.
        FxTestHook::Enable(TRUE);
        TestDeleteDlg dlg("col_a", FALSE, c.active);
        Open(dlg);
        if (c.uncheckRow)
            ClickRow(dlg, 2);
        if (c.filesOff)
            dlg.CheckDlgButton(IDC_QEL_DELETE_FILES_BOX, BST_UNCHECKED);
        // Queued before OK is clicked, because the question is asked and answered inside that
        // click. When no question is expected no answer is queued.
        if (c.answer)
            FxTestHook::PushMessageBoxAnswer(c.answer);
        // The dialog has to be visible first, or the check below could not tell a dialog that was
        // closed from one that was not shown yet. SW_SHOWNA shows it without activating it.
        dlg.ShowWindow(SW_SHOWNA);
        ClickButton(dlg, IDOK);
        const auto& boxes = FxTestHook::GetMessageBoxes();
        if (c.answer == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // Fatal on purpose: boxes[0] below needs an entry.
            ASSERT_EQ(1u, boxes.size());
            EXPECT_STREQ("Formatted Data and Collection Files Cannot be Deleted from\nthe Trace Manager After the "
                         "Collection is Deleted.\n\nContinue Collection Delete?",
                         boxes[0].strText);
            EXPECT_STREQ("Delete Collection", boxes[0].strCaption);
            EXPECT_EQ((UINT)(MB_ICONWARNING | MB_YESNO), boxes[0].nType);
        }
        // A modeless dialog ended by EndDialog is hidden.
        EXPECT_EQ(!c.closed, dlg.IsWindowVisible() != FALSE);
        dlg.DestroyWindow();
    }
}

TEST_P(DeleteCollectionDialog, InactiveSelectionChoosesNothing)
{
    TestDeleteDlg dlg("col_a", FALSE, FALSE);
    Open(dlg);
    // Without a small image list the rows have no check pictures at all, so a choice made by a
    // click could not be seen.
    EXPECT_EQ(nullptr, (HIMAGELIST)::SendMessage(dlg.List().GetSafeHwnd(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(IDC_QEL_DELETE_FILES_BOX));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_QEL_DELETE_FILES_BOX)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_QEL_DELETE_FORMATTED_BOX)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_QEL_DELETE_ADVANCED)->IsWindowEnabled());
    // Two clicks on a row would otherwise flip it unseen to chosen.
    ClickRow(dlg, 2);
    ClickRow(dlg, 2);
    EXPECT_TRUE(Chosen(dlg).empty());
    dlg.DestroyWindow();
}

TEST_P(DeleteCollectionDialog, FormattedModeAndTheAdvancedToggle)
{
    TestDeleteDlg dlg("col_a", TRUE, TRUE);
    Open(dlg);
    CString strText;
    // The caption is compared exactly, including its leading blank.
    dlg.GetWindowText(strText);
    EXPECT_STREQ(" Delete Formatted Data", strText);
    dlg.GetDlgItemText(IDC_QEL_DELETE_PROMPT, strText);
    EXPECT_STREQ("Delete Formatted Data For Collection col_a?", strText);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_QEL_DELETE_FILES_BOX)->IsWindowVisible());
    ClickRow(dlg, 0);       // the twins
    // The first click took out both twins, but run 2 is still chosen, so OK stays enabled. The
    // click on row 2 leaves nothing to delete, and OK must go grey.
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    ClickRow(dlg, 2);       // the last checked run
    EXPECT_EQ("888", Pictures(dlg));
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());

    CRect rcCollapsed, rcFull;
    // The window is measured before and after the toggle: the dialog may grow downwards only, so
    // the top left corner and the width must be the same in both.
    dlg.GetWindowRect(&rcCollapsed);
    ClickButton(dlg, IDC_QEL_DELETE_ADVANCED);
    dlg.GetWindowRect(&rcFull);
    EXPECT_FALSE(dlg.IsCollapsed());
    EXPECT_GT(rcFull.Height(), rcCollapsed.Height());
    EXPECT_EQ(rcCollapsed.Width(), rcFull.Width());
    EXPECT_EQ(rcCollapsed.TopLeft(), rcFull.TopLeft());
    dlg.GetDlgItemText(IDC_QEL_DELETE_ADVANCED, strText);
    // The text comes back raw, with the ampersand that marks the shortcut key.
    EXPECT_STREQ("&Advanced <<", strText);
    dlg.DestroyWindow();
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the expanded dialog.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_P(DeleteCollectionDialog, DISABLED_PictureOfTheExpandedDialog)
{
    TestDeleteDlg dlg("col_a", FALSE, TRUE);
    Open(dlg);
    // Unchecking run 2 puts both kinds of row picture into the bitmap, and the box for the
    // formatted data becomes indeterminate.
    ClickRow(dlg, 2);
    ClickButton(dlg, IDC_QEL_DELETE_ADVANCED);
    EXPECT_TRUE(SaveClientPicture(dlg, "delete-collection.bmp"));
    dlg.DestroyWindow();
}

// Runs the tests of this fixture once for each back end that AllBackends lists.
INSTANTIATE_TEST_SUITE_P(Backends, DeleteCollectionDialog, AllBackends(), BackendName);

// ---- ParseConnectString and SpinDeltaStep -----------------------------------------------------

TEST(ParseConnectString, SplitsTheTypedLogon)
{
    struct Case {
        const char* id;
        const char* user;
        const char* password;
        // In the table "\"\"" stands for two quote characters, which the function writes for an
        // empty part; it is not an empty string.
        const char* wantUser;
        const char* wantPassword;
    };
    // Traced for the first case: "@onyx" is dropped, the slash splits the rest, and "tiger7"
    // replaces the typed password. Without a slash the password field counts, trimmed of blanks. A
    // slash with nothing after it still overrides the field, so "scowl/" turns "pw" into two
    // quotes.
    const Case cases[] = {
        {"full-logon", "scowl/tiger7@onyx", "typed", "scowl", "tiger7"},
        {"no-slash-keeps-password", "  scowl  ", " typed ", "scowl", "typed"},
        {"service-dropped", "scowl@onyx", "pw", "scowl", "pw"},
        {"leading-slash-empties-user", "/tiger7", "pw", "\"\"", "tiger7"},
        {"slash-empties-password-field", "scowl/", "pw", "scowl", "\"\""},
        {"both-empty", "", "", "\"\"", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LythString strUser = c.user, strPassword = c.password;
        // Both strings are changed in place, so each case needs its own copies.
        ParseConnectString(strUser, strPassword);
        EXPECT_STREQ(c.wantUser, strUser.GetString());
        EXPECT_STREQ(c.wantPassword, strPassword.GetString());
    }
}

// The new number is the old one minus delta times step, since a negative delta means up: 2500 with
// -1 and 100 gives 2600. Text that is no number counts as 0, so "abc" goes up to 5. The result
// stops at 0: 3 less 5 gives 0, not -2.
TEST(SpinDeltaStep, StepsTheBuddysNumber)
{
    struct Case {
        const char* id;
        const char* text;
        int delta;
        int step;
        const char* want;
    };
    const Case cases[] = {
        {"not-a-number-up", "abc", -1, 5, "5"},
        {"down-below-zero", "3", 1, 5, "0"},
        {"up-by-hundred", "2500", -1, 100, "2600"},
        {"down-by-hundred", "2500", 1, 100, "2400"},
    };
    // A bare edit control without a parent or WS_VISIBLE is enough here, because the function gets
    // the buddy's handle directly.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ::SetWindowTextA(hEdit, c.text);
        // Apart from iDelta the notification stays zero; there is no real spin control behind it.
        NMUPDOWN notify = {};
        notify.iDelta = c.delta;
        SpinDeltaStep(hEdit, &notify, c.step);
        char sz[32] = "";
        ::GetWindowTextA(hEdit, sz, sizeof sz);
        EXPECT_STREQ(c.want, sz);
    }
    ::DestroyWindow(hEdit);
}

// ---- Preferences, Format, Advanced Formatting Options ----------------------------------------

class FormatDialogs : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QELRegistrySettings settings;
        // The known starting values that the tests compare with: service, user, password, commit
        // interval and a partial flag of 0.
        settings.SaveFormatDefaults("store1", "defuser", "defpw", "1500", 0);
    }
    // Reads the registry anew on each call, so it shows what was really stored and not what a
    // dialog holds. Fields 0 to 3 are service, user, password and commit interval; 4 is the
    // partial flag as text.
    static LythString Stored(int nField)
    {
        LythString s[4];
        // Starts at -1, so a flag that was not loaded shows up as "-1" and cannot pass for 0 or 1.
        int nPartial = -1;
        QELRegistrySettings settings;
        settings.LoadFormatDefaults(s[0], s[1], s[2], s[3], nPartial);
        // Has to be handled before the array is indexed, as s has just the entries 0 to 3.
        if (nField == 4) {
            LythString t;
            t.Format("%d", nPartial);
            return t;
        }
        return s[nField];
    }
    // Plays the message an up-down control sends before it changes its position. A delta of -1
    // means up and 1 means down, in steps of 100 in these dialogs. The advanced options dialog
    // uses the same control id, so this works for it too.
    static void Spin(CDialog& dlg, int nDelta)
    {
        NMUPDOWN notify = {};
        notify.hdr.hwndFrom = dlg.GetDlgItem(IDC_QEL_PREF_COMMIT_SPIN)->GetSafeHwnd();
        notify.hdr.idFrom = IDC_QEL_PREF_COMMIT_SPIN;
        notify.hdr.code = UDN_DELTAPOS;
        notify.iDelta = nDelta;
        dlg.SendMessage(WM_NOTIFY, IDC_QEL_PREF_COMMIT_SPIN, (LPARAM)&notify);
    }
    static CString Text(CDialog& dlg, int nID)
    {
        CString s;
        dlg.GetDlgItemText(nID, s);
        return s;
    }
};

TEST_P(FormatDialogs, PreferencesShowAndStoreTheDefaults)
{
    QELPreferencesDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create(IDD_QEL_PREFERENCES, nullptr));
    PumpUntil([] { return false; }, 0);
    EXPECT_STREQ("store1", Text(dlg, IDC_QEL_PREF_SERVICE));
    EXPECT_STREQ("defuser", Text(dlg, IDC_QEL_PREF_USER));
    EXPECT_STREQ("1500", Text(dlg, IDC_QEL_PREF_COMMIT));
    // User and password are locked until the override box is checked.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_QEL_PREF_USER)->IsWindowEnabled());
    // The stored service is not among the console's, but the warning flag is off.
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    // CheckDlgButton sets the mark without telling the dialog, so the click message is sent by
    // hand to run the handler that enables the fields.
    dlg.CheckDlgButton(IDC_QEL_PREF_OVERRIDE, BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_PREF_OVERRIDE, BN_CLICKED),
                    (LPARAM)dlg.GetDlgItem(IDC_QEL_PREF_OVERRIDE)->GetSafeHwnd());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_QEL_PREF_USER)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_QEL_PREF_PASSWORD_LABEL)->IsWindowEnabled());
    Spin(dlg, -1);
    EXPECT_STREQ("1600", Text(dlg, IDC_QEL_PREF_COMMIT));
    // The user field takes a whole logon. OK stores "newuser" and "newpw" from it and drops
    // "elsewhere", because the service comes from its own field and is stored as "store2".
    dlg.SetDlgItemText(IDC_QEL_PREF_USER, "newuser/newpw@elsewhere");
    dlg.SetDlgItemText(IDC_QEL_PREF_SERVICE, "store2");
    dlg.CheckDlgButton(IDC_QEL_PREF_PARTIAL, BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_STREQ("store2", Stored(0).GetString());
    EXPECT_STREQ("newuser", Stored(1).GetString());
    EXPECT_STREQ("newpw", Stored(2).GetString());
    EXPECT_STREQ("1600", Stored(3).GetString());
    EXPECT_STREQ("1", Stored(4).GetString());
    dlg.DestroyWindow();
}

TEST_P(FormatDialogs, FormatOkStoresNothing)
{
    // The same dialog template as Preferences, but with the caption given here, and with an OK
    // that hands the values to the caller through members instead of storing them.
    QELFormatDlg dlg("Format Collection col_a", nullptr);
    ASSERT_TRUE(dlg.Create(IDD_QEL_PREFERENCES, nullptr));
    PumpUntil([] { return false; }, 0);
    CString strCaption;
    dlg.GetWindowText(strCaption);
    EXPECT_STREQ("Format Collection col_a", strCaption);
    dlg.SetDlgItemText(IDC_QEL_PREF_USER, "other/secret");
    dlg.SetDlgItemText(IDC_QEL_PREF_COMMIT, "900");
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    // The values as shown, unparsed; the registry keeps the defaults.
    EXPECT_STREQ("other/secret", (LPCTSTR)dlg.m_strUser);
    EXPECT_STREQ("900", (LPCTSTR)dlg.m_strCommitInterval);
    // The service was not touched, so it is still the default the dialog was filled with.
    EXPECT_STREQ("store1", (LPCTSTR)dlg.m_strService);
    EXPECT_STREQ("defuser", Stored(1).GetString());
    EXPECT_STREQ("1500", Stored(3).GetString());
    dlg.DestroyWindow();
}

TEST_P(FormatDialogs, AdvancedOptionsRoundTrip)
{
    struct Case {
        const char* id;
        BOOL partialIn;
        // 0 leaves the radio buttons as the dialog opened them.
        int checkAtOk;
        BOOL partialOut;
    };
    // The buttons run opposite to the flag: Yes stands for not partial. So partialIn TRUE opens
    // with No checked, and choosing Yes brings m_bPartial back as FALSE.
    const Case cases[] = {
        {"partial-shows-no", TRUE, 0, TRUE},
        {"full-shows-yes", FALSE, 0, FALSE},
        {"choose-yes", TRUE, IDC_QEL_ADVANCED_YES, FALSE},
        {"choose-no", FALSE, IDC_QEL_ADVANCED_NO, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELAdvancedFormatDlg dlg("2500", c.partialIn, nullptr);
        ASSERT_TRUE(dlg.Create(IDD_QEL_ADVANCED_FORMAT, nullptr));
        EXPECT_EQ((UINT)BST_CHECKED, dlg.IsDlgButtonChecked(c.partialIn ? IDC_QEL_ADVANCED_NO : IDC_QEL_ADVANCED_YES));
        // CheckRadioButton clears the buttons whose ids lie from the first to the second argument,
        // so the id of Yes has to come before that of No.
        if (c.checkAtOk)
            dlg.CheckRadioButton(IDC_QEL_ADVANCED_YES, IDC_QEL_ADVANCED_NO, c.checkAtOk);
        // One step down, which makes 2400 of the 2500 passed in, whichever button is chosen.
        Spin(dlg, 1);
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_STREQ("2400", (LPCTSTR)dlg.m_strCommitInterval);
        EXPECT_EQ(c.partialOut, dlg.m_bPartial);
        dlg.DestroyWindow();
    }
}

TEST_P(FormatDialogs, ChoosingAServiceTakesTheConsolesCredentialsWithTheOverrideOff)
{
    NavTestConsole console;
    std::string why;
    // One node with two databases, of which only QUARTZ has credentials. The other, store1, is
    // also the stored default, and the count of two below shows that it is listed once.
    ASSERT_TRUE(console.Start("[node alpha]\nroot = /tmp\ndatabase = QUARTZ\ndatabase = store1\n"
                              "[credentials QUARTZ]\nuser = qz_user\npassword = qz_pw\nrole =\n",
                              &why))
        << why;
    QELPreferencesDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create(IDD_QEL_PREFERENCES, nullptr));
    HWND hCombo = dlg.GetDlgItem(IDC_QEL_PREF_SERVICE)->GetSafeHwnd();
    EXPECT_EQ(2, (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    // The start index of -1 searches from the top of the list, and the match is on the whole text.
    int nAt = (int)::SendMessageA(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "QUARTZ");
    ASSERT_GE(nAt, 0);
    ::SendMessageA(hCombo, CB_SETCURSEL, nAt, 0);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand. The
    // console is stopped after this, so that it is still there while the change is handled.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_PREF_SERVICE, CBN_SELCHANGE), (LPARAM)hCombo);
    console.Stop();
    // The fields held "defuser" and "defpw" from the stored defaults. They must now show the
    // console's logon for QUARTZ, with the override still off.
    EXPECT_EQ((UINT)BST_UNCHECKED, dlg.IsDlgButtonChecked(IDC_QEL_PREF_OVERRIDE));
    EXPECT_STREQ("qz_user", Text(dlg, IDC_QEL_PREF_USER));
    EXPECT_STREQ("qz_pw", Text(dlg, IDC_QEL_PREF_PASSWORD));
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Backends, FormatDialogs, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest

namespace qeltest {
namespace {

// ---- Discovery --------------------------------------------------------------------------------

class DiscoveryDialog : public NavTest
{
protected:
    void TearDown() override
    {
        // Stop comes before the base takes the repository down, and it also runs for a test that
        // started no console.
        m_console.Stop();
        NavTest::TearDown();
    }
    // A failed ASSERT returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void StartConsole(const std::string& config)
    {
        std::string why;
        ASSERT_TRUE(m_console.Start(config, &why)) << why;
    }
    NavTestConsole m_console;
};

class TestDiscoveryDlg : public QELDiscoveryDlg
{
public:
    TestDiscoveryDlg() : QELDiscoveryDlg(nullptr) {}
    CListCtrl& List() { return m_list; }
};

TEST_P(DiscoveryDialog, ListsTheConsolesNodesAndInsertsUnknownOnesAtOnce)
{
    // The repository already knows Alpha but not zeta, so one list shows both an old and a new
    // node. They are given out of alphabetical order to show that the list does not sort them.
    ASSERT_NO_FATAL_FAILURE(StartConsole("[node zeta]\nroot = /tmp\n[node Alpha]\nroot = /tmp\n"));
    {
        // The inner block ends the dialog's life before the repository is looked at below.
        TestDiscoveryDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_QEL_DISCOVERY, nullptr));
        ASSERT_EQ(2, dlg.List().GetItemCount());
        // The console's order and spelling; a known node shows its texts.
        EXPECT_STREQ("zeta", dlg.List().GetItemText(0, 0));
        EXPECT_STREQ("Alpha", dlg.List().GetItemText(1, 0));
        EXPECT_STREQ("ok", dlg.List().GetItemText(1, 1));
        EXPECT_STREQ("01-Dec-2026 10.00.00 AM", dlg.List().GetItemText(1, 2));
        EXPECT_EQ("77", ListPictures(dlg.List()));
        EXPECT_TRUE(Logged("New Node Discovered and Added to Trace Repository: zeta\n"));
        SendListClick(dlg, dlg.List(), IDC_QEL_DISCOVERY_LIST, 0);
        // The click unchecked zeta. Alpha is still chosen, and one node is enough to keep OK
        // enabled.
        EXPECT_EQ("87", ListPictures(dlg.List()));
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_DISCOVERY_CLEAR_ALL, BN_CLICKED),
                        (LPARAM)dlg.GetDlgItem(IDC_QEL_DISCOVERY_CLEAR_ALL)->GetSafeHwnd());
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_DISCOVERY_SELECT_ALL, BN_CLICKED),
                        (LPARAM)dlg.GetDlgItem(IDC_QEL_DISCOVERY_SELECT_ALL)->GetSafeHwnd());
        // After Select All both nodes are checked; this click takes Alpha out again, so zeta is
        // the single name expected after OK.
        SendListClick(dlg, dlg.List(), IDC_QEL_DISCOVERY_LIST, 1);
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_NE(nullptr, dlg.GetChosenNodes());
        ASSERT_EQ(1, dlg.GetChosenNodes()->GetCount());
        EXPECT_STREQ("zeta", dlg.GetChosenNodes()->GetHead());
        dlg.DestroyWindow();
    }
    // The new node stays in the repository whatever the user chose.
    QELNode node;
    EXPECT_TRUE(node.Create("zeta").Succeeded());
}

TEST_P(DiscoveryDialog, AConsoleWithoutNodesLeavesOnlyCancel)
{
    // The configuration is valid but has no [node] section, so the console runs and answers with
    // no nodes.
    ASSERT_NO_FATAL_FAILURE(StartConsole("[repository]\nuser = u\npassword = p\nservice = s\nrole =\n"));
    TestDiscoveryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_QEL_DISCOVERY, nullptr));
    EXPECT_EQ(0, dlg.List().GetItemCount());
    EXPECT_TRUE(Logged("Discovery returned no nodes.\n"));
    // With nothing to choose from, the buttons that act on the list are off as well as OK.
    for (int nID : {IDOK, IDC_QEL_DISCOVERY_SELECT_ALL, IDC_QEL_DISCOVERY_CLEAR_ALL})
        EXPECT_FALSE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
    EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_P(DiscoveryDialog, ResizingChangesOnlyTheHeight)
{
    TestDiscoveryDlg dlg;   // no console: an empty list
    ASSERT_TRUE(dlg.Create(IDD_QEL_DISCOVERY, nullptr));
    CRect rcBefore, rcListBefore, rcButtonBefore;
    dlg.GetWindowRect(&rcBefore);
    dlg.List().GetWindowRect(&rcListBefore);
    dlg.GetDlgItem(IDC_QEL_DISCOVERY_SELECT_ALL)->GetWindowRect(&rcButtonBefore);
    // Asks for 80 more in width and 60 more in height. The dialog must refuse the first and take
    // the second.
    dlg.SetWindowPos(nullptr, 0, 0, rcBefore.Width() + 80, rcBefore.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    CRect rcAfter, rcListAfter, rcButtonAfter;
    dlg.GetWindowRect(&rcAfter);
    dlg.List().GetWindowRect(&rcListAfter);
    dlg.GetDlgItem(IDC_QEL_DISCOVERY_SELECT_ALL)->GetWindowRect(&rcButtonAfter);
    EXPECT_EQ(rcBefore.Width(), rcAfter.Width());
    EXPECT_EQ(rcBefore.Height() + 60, rcAfter.Height());
    // The list takes up the whole gain of 60 in height.
    EXPECT_EQ(rcListBefore.Height() + 60, rcListAfter.Height());
    EXPECT_EQ(rcListBefore.Width(), rcListAfter.Width());
    // Measured from the window's top edge: the button moves down by the same 60 and so keeps its
    // distance from the bottom.
    EXPECT_EQ(rcButtonBefore.top - rcBefore.top + 60, rcButtonAfter.top - rcAfter.top);
    EXPECT_EQ(rcButtonBefore.left, rcButtonAfter.left);
    dlg.DestroyWindow();
}

// Discovery runs on each back end too, since opening the dialog writes new nodes to the
// repository.
INSTANTIATE_TEST_SUITE_P(Backends, DiscoveryDialog, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
