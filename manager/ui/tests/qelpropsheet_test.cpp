// The collection property sheet over a seeded repository, on SQLite and
// PostgreSQL: what each page shows of the selected collection, which view
// hints change the Output and Progress lists, the Schedule page's control,
// the Create Like button and help.
#include "qelnavfixture.h"

#include "qelcollection.h"
#include "qelcommonpropsheet.h"
#include "qelformat.h"
#include "qelgeneral.h"
#include "qellimitdatapage.h"
#include "qelnavview.h"
#include "qeloutput.h"
#include "qelprogress.h"
#include "qelprogresspage.h"
#include "qelpropview.h"
#include "qelr_res.h"
#include "qelschedule.h"
#include "qelstatements.h"

namespace qeltest {
namespace {

using Lines = std::vector<std::string>;

// The values are page indexes in the sheet, passed to SetActivePage and compared with
// GetActiveIndex, so they must follow the order in which the sheet holds its pages.
enum { PAGE_GENERAL, PAGE_LIMITS, PAGE_OUTPUT, PAGE_SCHEDULE, PAGE_PROGRESS };

// Every test starts with the main window open and a tree that holds only node alpha. A test
// changes the repository with Raw, selects a collection through Show, and then reads the controls
// of the page as text.
class CollectionSheet : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // Without a repository no window is opened, and m_pSheet stays null.
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenWindow();
        m_pSheet = m_pProp->GetSheet();
        // The tree is emptied and filled by hand, so the paths the tests select do not depend on
        // which nodes a console lists.
        m_pNav->ResetTree();
        CStringList alpha;
        alpha.AddTail("onyx");
        m_pNav->AddNode("alpha", alpha);
        PumpUntilIdle();
    }
    void Raw(const char* sql, const std::vector<Arg>& binds) { Exec(sql, binds); }
    // Shows the collection (another one first, so the sheet reloads).
    void Show(const char* name, int nPage)
    {
        // For col_a this selects col_b first; for any other name it selects col_a. The final
        // selection is thus always a change, and the page reads the repository again.
        Select(std::string("alpha/kernel/") + (std::string(name) == "col_a" ? "col_b" : "col_a"));
        // The page is activated while the other collection is still shown, so the last selection
        // loads the wanted collection into the page that is already active.
        m_pSheet->SetActivePage(nPage);
        PumpUntilIdle();
        Select(std::string("alpha/kernel/") + name);
    }
    std::string Text(CWnd* pPage, int nID)
    {
        CString str;
        pPage->GetDlgItemText(nID, str);
        return (LPCTSTR)str;
    }
    // Turns each list row into one string with its columns joined by a bar, such as "kernel|base",
    // so that a whole list is compared in one expectation.
    static Lines Rows(CListCtrl& list)
    {
        Lines rows;
        HWND hHeader = (HWND)list.SendMessage(LVM_GETHEADER);
        // The number of columns comes from the header control; a list without a header is read as
        // one column.
        const int nColumns = hHeader ? (int)::SendMessage(hHeader, HDM_GETITEMCOUNT, 0, 0) : 1;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            for (int c = 0; c < nColumns; ++c)
                row += (c ? "|" : "") + std::string((LPCTSTR)list.GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    static Lines ListBox(CWnd* pPage, int nID)
    {
        Lines items;
        HWND h = pPage->GetDlgItem(nID)->m_hWnd;
        for (int i = 0; i < (int)::SendMessage(h, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT takes no buffer size, so the item texts used in these tests have to stay
            // below 128 characters.
            char sz[128] = "";
            ::SendMessage(h, LB_GETTEXT, i, (LPARAM)sz);
            items.push_back(sz);
        }
        return items;
    }
    std::string Schedule()
    {
        // The control hands over a string that the caller frees. It may stay null: the loop then
        // does not run, and SysFreeString accepts null.
        BSTR bstr = nullptr;
        BOOL bOk = m_pSheet->GetSchedulePage()->GetScheduler().GetScheduleString(&bstr);
        std::string text;
        // Each wide character is narrowed by a cast, which keeps the plain ASCII of a schedule
        // string such as "/R=I" intact.
        for (UINT i = 0; bstr != nullptr && i < ::SysStringLen(bstr); ++i)
            text += (char)bstr[i];
        ::SysFreeString(bstr);
        // A refusal by the control reads as "(none)", which differs from an empty schedule string.
        return bOk ? text : "(none)";
    }

    QELCommonPropSheet* m_pSheet = nullptr;
};

TEST_P(CollectionSheet, SheetIsAHiddenChildWithCreateLikeInApplysPlace)
{
    ASSERT_NE(nullptr, m_pSheet->GetSafeHwnd());
    EXPECT_TRUE(m_pSheet->GetStyle() & WS_CHILD);
    EXPECT_FALSE(m_pSheet->IsWindowVisible());
    EXPECT_EQ(5, m_pSheet->GetPageCount());
    CRect rc;
    m_pSheet->GetWindowRect(&rc);
    // The rectangle arrives in screen coordinates and is turned into those of the property view,
    // where the sheet sits 5 pixels from the left and top edges.
    m_pProp->ScreenToClient(&rc);
    EXPECT_EQ(CPoint(5, 5), rc.TopLeft());
    for (int nID : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        // A button the sheet does not have is passed over; one that exists must be both hidden and
        // disabled. Apply is required to exist just below, because its place and font are the
        // measure for Create Like.
        if (CWnd* p = m_pSheet->GetDlgItem(nID)) {
            EXPECT_FALSE(p->IsWindowVisible()) << nID;
            EXPECT_FALSE(p->IsWindowEnabled()) << nID;
        }
    }
    CWnd* pApply = m_pSheet->GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(nullptr, pApply);
    CButton& like = m_pSheet->GetCreateLikeButton();
    ASSERT_NE(nullptr, like.GetSafeHwnd());
    CRect rcApply, rcLike;
    pApply->GetWindowRect(&rcApply);
    like.GetWindowRect(&rcLike);
    EXPECT_EQ(rcApply, rcLike);
    CString strText;
    like.GetWindowText(strText);
    EXPECT_STREQ("Create Like...", strText);
    EXPECT_EQ(pApply->SendMessage(WM_GETFONT), like.SendMessage(WM_GETFONT));

    Select("alpha/kernel/col_a");
    EXPECT_TRUE(m_pSheet->IsWindowVisible());
    EXPECT_EQ(PAGE_GENERAL, m_pSheet->GetActiveIndex());
    // The button reaches the main window's Create Like command.
    m_pFrame->m_commands.clear();
    like.SendMessage(BM_CLICK);
    PumpUntilIdle();
    EXPECT_EQ(std::vector<UINT>{ID_QEL_COLLECTION_LIKE}, m_pFrame->m_commands);
}

TEST_P(CollectionSheet, GeneralPageShowsDurationInHoursAndMinutes)
{
    struct Case {
        int seconds;
        const char* hours;
        const char* minutes;
    } cases[] = {{3660, "1", "1"}, {3600, "1", ""}, {59, "", ""}, {7200 + 59 * 60, "2", "59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The update is committed before Show, since the page takes its values from the repository
        // when the collection is selected.
        Raw("UPDATE qel_cli_collection SET duration_seconds = :1 WHERE collection_name = :2",
            {I(c.seconds), T("col_b")});
        Show("col_b", PAGE_GENERAL);
        QELGeneral* pPage = m_pSheet->GetGeneralPage();
        EXPECT_EQ(c.hours, Text(pPage, IDC_QEL_GENERAL_HOURS));
        EXPECT_EQ(c.minutes, Text(pPage, IDC_QEL_GENERAL_MINUTES));
    }
    // The loop leaves col_b selected, so its other fields are checked without another Show.
    QELGeneral* pPage = m_pSheet->GetGeneralPage();
    EXPECT_EQ("col_b", Text(pPage, IDC_QEL_GENERAL_NAME));
    EXPECT_EQ("alpha", Text(pPage, IDC_QEL_GENERAL_NODE));
    EXPECT_EQ("/opt/ardune", Text(pPage, IDC_QEL_GENERAL_HOME));
    EXPECT_EQ("second", Text(pPage, IDC_QEL_GENERAL_DESCRIPTION));
    EXPECT_EQ(Lines({"kernel|base"}), Rows(pPage->GetProductList()));
    Show("col_a", PAGE_GENERAL);
    EXPECT_EQ(Lines({"kernel|base", "onyx|sql"}), Rows(pPage->GetProductList()));
    // Typing into the description stores nothing.
    pPage->SetDlgItemText(IDC_QEL_GENERAL_DESCRIPTION, "typed");
    Show("col_a", PAGE_GENERAL);
    EXPECT_EQ("first", Text(pPage, IDC_QEL_GENERAL_DESCRIPTION));
}

TEST_P(CollectionSheet, ACollectionThatCannotBeLoadedShowsEmptyFields)
{
    // A real collection fills the fields first; otherwise fields that were never written would
    // pass as emptied ones.
    Show("col_a", PAGE_GENERAL);
    // A tree item whose collection the repository does not hold.
    HTREEITEM hKernel = Find("alpha/kernel");
    ASSERT_NE(nullptr, hKernel);
    // The item goes into the tree only. Selecting it makes the sheet look up a name that the
    // repository cannot find.
    m_pNav->InsertItem("ghost", hKernel, QELPIC_COLLECTION_DONE, QELKIND_COLLECTION_CREATED, 0, FALSE);
    ClearLog();
    Select("alpha/kernel/ghost");
    // The sheet still has a collection object after the failed lookup; the object simply has
    // nothing to show.
    ASSERT_NE(nullptr, m_pSheet->GetCollection());
    QELGeneral* pPage = m_pSheet->GetGeneralPage();
    for (int nID : {IDC_QEL_GENERAL_NAME, IDC_QEL_GENERAL_NODE, IDC_QEL_GENERAL_HOME, IDC_QEL_GENERAL_HOURS,
                    IDC_QEL_GENERAL_MINUTES, IDC_QEL_GENERAL_DESCRIPTION})
        EXPECT_EQ("", Text(pPage, nID)) << nID;
    EXPECT_TRUE(Rows(pPage->GetProductList()).empty());
    EXPECT_TRUE(Logged("QELCollection::GetID Failed.\nEnd Of Cursor\n"));
}

// A page reads the repository each time it shows; with a table gone it
// shows empty fields or lists and no message box at all.
TEST_P(CollectionSheet, PageLoadsUnderAFailingRepositoryShowNoMessage)
{
    struct Case {
        const char* id;
        int nPage;
        const char* table;  // renamed away while the page shows
    } cases[] = {
        {"general-without-collection-table", PAGE_GENERAL, "qel_cli_collection"},
        {"general-without-usage-table", PAGE_GENERAL, "qel_cli_usage"},
        {"limits-without-user-limit-table", PAGE_LIMITS, "qel_cli_collect_by_userid"},
        {"output-without-format-table", PAGE_OUTPUT, "qel_cli_format"},
        {"progress-without-progress-table", PAGE_PROGRESS, "qel_cli_progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string gone = std::string(c.table) + "_gone";
        FxTestHook::ClearRecords();
        // The table is gone before Show starts, so the load of the other collection and the load
        // of col_a both run without it.
        db_->Exec("ALTER TABLE " + std::string(c.table) + " RENAME TO " + gone);
        Show("col_a", c.nPage);
        std::vector<std::string> boxes;
        for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
            boxes.push_back((LPCTSTR)box.strText);
        // An expectation and not an assertion: the function must go on to the rename below, or the
        // table would stay away for the cases that follow.
        EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
        db_->Exec("ALTER TABLE " + gone + " RENAME TO " + std::string(c.table));
    }
}

TEST_P(CollectionSheet, LimitDataPageListsWhatLimitsTheCollection)
{
    // Gives col_b a user limit but no event limit, so the second case has one list enabled and the
    // other disabled.
    Raw(QELSql::UserLimitRepositoryInsert, {I(2), T("ZED"), I(44)});
    struct Case {
        const char* name;
        const char* headline;
        bool users, events;
        Lines userRows, eventRows;
    } cases[] = {
        {"col_a", "Limited data collected:  'col_a'", true, true, {"ADAMS", "SCOWL"}, {"db file sequential read"}},
        {"col_b", "Limited data collected:  'col_b'", true, false, {"ZED"}, {}},
    };
    QELLimitDataPage* pPage = m_pSheet->GetLimitDataPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.name, PAGE_LIMITS);
        EXPECT_EQ(c.headline, Text(pPage, IDC_QEL_LIMITS_HEADLINE));
        // A list and the group box around it are enabled together, and only when the collection
        // has limits of that kind.
        EXPECT_EQ(c.users, pPage->GetDlgItem(IDC_QEL_LIMITS_USERS)->IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.users, pPage->GetDlgItem(IDC_QEL_LIMITS_USERS_GROUP)->IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.events, pPage->GetDlgItem(IDC_QEL_LIMITS_EVENTS)->IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.events, pPage->GetDlgItem(IDC_QEL_LIMITS_EVENTS_GROUP)->IsWindowEnabled() != FALSE);
        EXPECT_EQ(c.userRows, ListBox(pPage, IDC_QEL_LIMITS_USERS));
        EXPECT_EQ(c.eventRows, ListBox(pPage, IDC_QEL_LIMITS_EVENTS));
    }
    // With its only limit removed, col_b gets the other headline, and the user list is empty and
    // disabled.
    Raw("DELETE FROM qel_cli_collect_by_userid WHERE collection_id = :1", {I(2)});
    Show("col_b", PAGE_LIMITS);
    EXPECT_EQ("No limits specified:  'col_b'", Text(pPage, IDC_QEL_LIMITS_HEADLINE));
    EXPECT_FALSE(pPage->GetDlgItem(IDC_QEL_LIMITS_USERS)->IsWindowEnabled());
    EXPECT_TRUE(ListBox(pPage, IDC_QEL_LIMITS_USERS).empty());
}

TEST_P(CollectionSheet, OutputPageShowsFileSizeAndEveryFormatStatus)
{
    Raw("UPDATE qel_cli_collection SET results_filemax = :1 WHERE collection_name = :2", {I(0), T("col_b")});
    // Runs of col_b with the statuses 1 to 5 (5 has no text).
    for (int nStatus = 1; nStatus <= 5; ++nStatus)
        Raw(QELSql::FormatRepositoryInsert, {I(10 + nStatus), I(2), T("07-Dec-2026 09.00.00 AM"),
                                             T("u" + std::to_string(nStatus)), R("\x01"), T("svc"),
                                             H(nStatus == 2 ? 1 : 0), I(nStatus)});
    // The five runs differ in user and status, and only the second carries the flag shown as Yes
    // in the last column. Status 5 leaves its column empty, which shows as two bars in a row.
    Show("col_b", PAGE_OUTPUT);
    QELOutput* pPage = m_pSheet->GetOutputPage();
    EXPECT_EQ("colb.dat", Text(pPage, IDC_QEL_OUTPUT_FILE));
    EXPECT_EQ("", Text(pPage, IDC_QEL_OUTPUT_MAX)) << "a maximum of 0 shows nothing";
    EXPECT_EQ(Lines({"svc|u1|Submitted|07-Dec-2026 09.00.00 AM|No", "svc|u2|Started|07-Dec-2026 09.00.00 AM|Yes",
                     "svc|u3|Completed|07-Dec-2026 09.00.00 AM|No", "svc|u4|Failed|07-Dec-2026 09.00.00 AM|No",
                     "svc|u5||07-Dec-2026 09.00.00 AM|No"}),
              Rows(pPage->GetFormatList()));
    Show("col_a", PAGE_OUTPUT);
    EXPECT_EQ("1000", Text(pPage, IDC_QEL_OUTPUT_MAX));
}

TEST_P(CollectionSheet, ProgressPageListsInTheOrderOfTheTimeText)
{
    // This record has a type without a name, so the first column reads "<Unknown>" while the
    // second shows the record's own text.
    Raw(QELSql::ProgressRepositoryInsert, {I(4), I(2), T("07-Dec-2026 10.00.00 AM"), I(6), I(0), T("Odd")});
    Show("col_a", PAGE_PROGRESS);
    QELProgressPage* pPage = m_pSheet->GetProgressPage();
    EXPECT_EQ(Lines({" Stop Tracing|Created|04-Dec-2026 08.00.00 AM", " Trace|Started|05-Dec-2026 09.00.00 AM"}),
              Rows(pPage->GetProgressList()));
    Show("col_b", PAGE_PROGRESS);
    // The times are compared as text, day first. All rows here lie in December 2026, so that order
    // is also the order in time.
    EXPECT_EQ(Lines({" Trace|Other|06-Dec-2026 10.00.00 AM", " <Unknown>|Odd|07-Dec-2026 10.00.00 AM"}),
              Rows(pPage->GetProgressList()));
}

TEST_P(CollectionSheet, HintsReachOnlyTheActiveOutputOrProgressPageOfTheShownCollection)
{
    // The pairs differ in their collection: the runs name col_a or col_b, and the steps carry the
    // ID 1 or 2. None of the four is stored, so a row that appears in a list can only have come
    // from a hint.
    QELFormat ownRun("08-Dec-2026 09.00.00 AM", "new", "pw", "zz", 0, 2, "col_a", "", 77);
    QELFormat otherRun("08-Dec-2026 09.00.00 AM", "new", "pw", "zz", 0, 2, "col_b", "", 78);
    QELProgress ownStep("08-Dec-2026 09.00.00 AM", 0, 3, "Formatting", 1);
    QELProgress otherStep("08-Dec-2026 09.00.00 AM", 0, 3, "Formatting", 2);
    QELOutput* pOutput = m_pSheet->GetOutputPage();
    QELProgressPage* pProgress = m_pSheet->GetProgressPage();

    Show("col_a", PAGE_OUTPUT);
    const Lines formats = Rows(pOutput->GetFormatList());
    ASSERT_EQ(2u, formats.size());
    // Hint 1 adds a record to the list. It is ignored when the run belongs to another collection,
    // or when a progress record arrives while the Output page is active.
    m_pProp->OnUpdate(nullptr, 1, &otherRun);
    m_pProp->OnUpdate(nullptr, 1, &ownStep);
    EXPECT_EQ(formats, Rows(pOutput->GetFormatList())) << "another collection's run, a progress record";
    m_pProp->OnUpdate(nullptr, 1, &ownRun);
    Lines expected = formats;
    expected.push_back("zz|new|Started|08-Dec-2026 09.00.00 AM|No");
    EXPECT_EQ(expected, Rows(pOutput->GetFormatList()));
    // The same run, number 77, now with status 4. Hint 2 replaces the row it already has, so the
    // list does not grow.
    QELFormat ownRunFailed("08-Dec-2026 09.00.00 AM", "new", "pw", "zz", 0, 4, "col_a", "", 77);
    m_pProp->OnUpdate(nullptr, 2, &ownRunFailed);
    expected.back() = "zz|new|Failed|08-Dec-2026 09.00.00 AM|No";
    EXPECT_EQ(expected, Rows(pOutput->GetFormatList()));
    // Run 77 was never stored, so reading the history again removes its row and leaves the rows
    // seen at the start.
    m_pProp->OnUpdate(nullptr, 3, &ownRun);
    EXPECT_EQ(formats, Rows(pOutput->GetFormatList())) << "hint 3 reads the history again";

    // The first selection inside Show happens while Output is still the active page, so that page
    // loads col_b before Progress takes over.
    Show("col_a", PAGE_PROGRESS);
    const Lines steps = Rows(pProgress->GetProgressList());
    // The Output page, no longer active, keeps what it showed last.
    const Lines lastFormats = Rows(pOutput->GetFormatList());
    // Three hints that must change nothing: a step of another collection, hint 2 for a step, and a
    // run while the Progress page is active.
    m_pProp->OnUpdate(nullptr, 1, &otherStep);
    m_pProp->OnUpdate(nullptr, 2, &ownStep);
    m_pProp->OnUpdate(nullptr, 1, &ownRun);
    EXPECT_EQ(steps, Rows(pProgress->GetProgressList()));
    EXPECT_EQ(lastFormats, Rows(pOutput->GetFormatList()));
    // Only hint 1 with a step of the shown collection adds a row to the Progress list.
    m_pProp->OnUpdate(nullptr, 1, &ownStep);
    Lines withStep = steps;
    withStep.push_back(" Format Trace Data|Formatting|08-Dec-2026 09.00.00 AM");
    EXPECT_EQ(withStep, Rows(pProgress->GetProgressList()));

    // Another page active: neither list changes.
    m_pSheet->SetActivePage(PAGE_GENERAL);
    PumpUntilIdle();
    // These are the same two hints that added rows before; with General active, neither page takes
    // them.
    m_pProp->OnUpdate(nullptr, 1, &ownStep);
    m_pProp->OnUpdate(nullptr, 1, &ownRun);
    EXPECT_EQ(withStep, Rows(pProgress->GetProgressList()));
    EXPECT_EQ(lastFormats, Rows(pOutput->GetFormatList()));
}

TEST_P(CollectionSheet, SchedulePageShowsTheSelectedCollectionsScheduleReadOnly)
{
    // Only col_b gets a schedule; col_a keeps the seed's, which the control reports as "/R=I". The
    // two strings tell which collection the control shows.
    Raw("UPDATE qel_cli_collection SET schedule_string = :1 WHERE collection_name = :2",
        {T("/R=D/EV=02/SD=24075/ST=10:00"), T("col_b")});
    Show("col_a", PAGE_SCHEDULE);
    TavoSchedOCX& ocx = m_pSheet->GetSchedulePage()->GetScheduler();
    ASSERT_NE(nullptr, ocx.GetSafeHwnd()) << "the scheduler control is registered (scripts/registry)";
    EXPECT_TRUE(ocx.GetReadOnly());
    EXPECT_FALSE(ocx.GetOptionFlag());
    EXPECT_EQ("/R=I", Schedule());
    // The second collection shows at once: the Schedule page is active.
    Select("alpha/kernel/col_b");
    EXPECT_EQ(PAGE_SCHEDULE, m_pSheet->GetActiveIndex());
    EXPECT_EQ("/R=D/EV=02/SD=24075/ST=10:00", Schedule());

    // Ctrl+Tab still moves on to the next page.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The old state of the Ctrl key is kept so that it can be put back after the test has
    // pretended the key is down.
    BYTE saved = keys[VK_CONTROL];
    // The high bit of an entry marks the key as held down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    // The key goes to a child window inside the scheduler control, so the test covers the case
    // where the control has the focus and the sheet must still see the shortcut.
    HWND hTarget = ::GetDlgItem(ocx.m_hWnd, 1101);
    ASSERT_NE(nullptr, hTarget);
    ::PostMessage(hTarget, WM_KEYDOWN, VK_TAB, 0);
    // The key was posted, not sent, because the sheet's shortcuts are handled in the message loop,
    // which a sent message would bypass.
    PumpUntilIdle();
    // Restored before the check, so later tests do not run with Ctrl held down.
    keys[VK_CONTROL] = saved;
    ::SetKeyboardState(keys);
    EXPECT_EQ(PAGE_PROGRESS, m_pSheet->GetActiveIndex());
}

TEST_P(CollectionSheet, HelpOnEveryPageButLimitData)
{
    // With the hook on, help calls are recorded and can be read back with GetWinHelpCalls.
    FxTestHook::Enable(TRUE);
    struct Case {
        int page;
        DWORD_PTR context;      // 0: no help
    } cases[] = {{PAGE_GENERAL, 0x20088}, {PAGE_LIMITS, 0}, {PAGE_OUTPUT, 0x20087}, {PAGE_SCHEDULE, 0x20082},
                 {PAGE_PROGRESS, 0x2008E}};
    Select("alpha/kernel/col_a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        m_pSheet->SetActivePage(c.page);
        PumpUntilIdle();
        // Records of earlier pages are dropped, so the count of 1 below belongs to this page
        // alone.
        FxTestHook::ClearRecords();
        CPropertyPage* pPage = m_pSheet->GetPage(c.page);
        // The first member is the structure's size; the rest start at zero.
        HELPINFO info = {sizeof info};
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = pPage->m_hWnd;
        pPage->SendMessage(WM_HELP, 0, (LPARAM)&info);
        std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
        // Unhandled help may pass on to a parent window, which can make a call of its own. The
        // check is therefore only that no call names this page.
        if (c.context == 0) {
            for (const FxWinHelpRecord& r : calls)
                EXPECT_NE(pPage->m_hWnd, r.hWnd);
            continue;
        }
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(pPage->m_hWnd, calls[0].hWnd);
        EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
        EXPECT_EQ(c.context, calls[0].dwData);
    }
    FxTestHook::Enable(FALSE);
}

// Not checks: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the sheet over the seed.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
void PictureOfThePropertyView(NavTestFrame* pFrame, QELPropView* pProp, const char* defaultFile)
{
    pFrame->SetWindowText("Ardune Trace Manager, Version 1.5.5");
    pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 980, 480, SWP_SHOWWINDOW);
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpUntilIdle();
    // The variable overrides the file name given by the test; when it is unset, the default is
    // used.
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    CRect rc;
    // The splitter's rectangle takes in the navigator and the sheet, but not the title bar or the
    // menu.
    pFrame->m_wndSplitter.GetWindowRect(&rc);
    EXPECT_TRUE(SaveScreenPicture(rc, file ? file : defaultFile));
    (void)pProp;
}

TEST_P(CollectionSheet, DISABLED_PictureOfTheGeneralPage)
{
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    // The parent is expanded before its child, so that kernel's collections are visible in the
    // picture.
    for (const char* path : {"alpha", "alpha/kernel"})
        tree.Expand(Find(path), TVE_EXPAND);
    Show("col_a", PAGE_GENERAL);
    PictureOfThePropertyView(m_pFrame, m_pProp, "property-sheet.bmp");
}

TEST_P(CollectionSheet, DISABLED_PictureOfTheSchedulePage)
{
    // A longer schedule than the seed's, so that the picture shows more of the control's fields
    // filled.
    Raw("UPDATE qel_cli_collection SET schedule_string = :1 WHERE collection_name = :2",
        {T("/R=W/DL= MON,WED,FRI/SD=26350/ST=22:30/ED=27015/GMT"), T("col_b")});
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    for (const char* path : {"alpha", "alpha/kernel"})
        tree.Expand(Find(path), TVE_EXPAND);
    Show("col_b", PAGE_SCHEDULE);
    PictureOfThePropertyView(m_pFrame, m_pProp, "schedule-page.bmp");
}

// Runs every test of the sheet once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CollectionSheet, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
