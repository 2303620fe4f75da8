// The collection wizard sheet over the seeded repository, on SQLite and
// PostgreSQL: the extra button's enabling, the page transitions, Finish to
// the summary from every page and Back to the page that led there, the
// summary's text, the format page, and Submit's collection with a
// recording start (announced only when the start succeeded).
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qelcollection.h"
#include "qelcollectionwizard.h"
#include "qeleventsetlistctrl.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelstatements.h"
#include "qelwizardfac.h"
#include "qelwizardfmt.h"
#include "qelwizardlimitpage.h"
#include "qelwizardoutput.h"
#include "qelwizardschedule.h"
#include "qelwizardhost.h"

namespace qeltest {
namespace {

// The lambda that Open installs copies the collection's values into this record while the call
// runs. The tests can therefore read them after the wizard has closed and its collection is out of
// reach.
struct Started {
    std::string name, node, home, schedule, duration, results, mode;
    // -1 marks a collection that has no list of choices at all, which keeps that case apart from
    // an empty list with 0.
    int nChoices = 0;
};

// Each test drives one wizard at a time under m_parent. Open replaces the two outward steps of
// Submit, the start and the announcement, with recorders, so no console is needed and the tests
// decide whether a start succeeds.
class CollectionWizard : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // A skip or a fatal failure in the base returns from the base's SetUp only, so it has to
        // be asked for here before windows are built on a repository that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(CreateWizardParent(m_parent));
        // The format page of a new collection starts from these.
        QELRegistrySettings settings;
        // The tests expect these values back: database tapir_db, user fmtuser, commit interval 500
        // and the mode "Partial". They have to be stored before Open builds the sheet. A change
        // here changes the expected summaries too.
        settings.SaveFormatDefaults("tapir_db", "fmtuser", "fmtpw", "500", 1);
        FxTestHook::ClearRecords();
    }
    void TearDown() override
    {
        // The windows go before the base takes down what they work on. m_pWizard may already be
        // null here, as after the submit test, which resets it itself.
        CloseWizard(m_pWizard, m_parent);
        NavTest::TearDown();
    }
    // Builds, hooks and shows a wizard that starts on nPage. With templ the sheet is built from
    // that collection (Create Like) and node and home are not used; otherwise it is built for the
    // given node and installation. bStartResult is what the replaced start will answer on Submit.
    void Open(BOOL bStartResult, int nPage = 3, const char* node = "alpha", const char* home = "/opt/ardune",
              const char* templ = nullptr)
    {
        if (templ != nullptr)
            m_pWizard.reset(new QELCollectionWizard("Collection Wizard", NULL, nPage, templ));
        else
            m_pWizard.reset(new QELCollectionWizard("Collection Wizard", NULL, nPage, node, home, ""));
        // bStartResult is captured by value because Open has long returned when Submit calls this.
        // The hook is set before the window exists, so no message can reach a Submit that lacks
        // it.
        m_pWizard->m_start = [this, bStartResult](QELCollection& c) {
            Started s;
            s.name = c.GetName().GetString();
            s.node = c.GetNodeName().GetString();
            s.home = c.GetArduneHome().GetString();
            s.schedule = c.GetScheduleString().GetString();
            s.duration = c.GetDurationSeconds().GetString();
            s.results = c.GetResultsFile().GetString();
            s.mode = c.GetFormatMode().GetString();
            CObList* pChoices = c.GetEventSetChoices();
            s.nChoices = pChoices != nullptr ? (int)pChoices->GetCount() : -1;
            m_started.push_back(s);
            return bStartResult;
        };
        // Counted apart from the starts, so that a test can see a start that was tried but not
        // announced.
        m_pWizard->m_announce = [this](QELCollection&) { ++m_nAnnounced; };
        // Called before Create, this picks the page the sheet opens with; afterwards it would be a
        // page change in a living window.
        m_pWizard->SetActivePage(nPage);
        ASSERT_TRUE(m_pWizard->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        // A child window counts as visible only while its parents are, so the checks of the Back
        // button's visibility need the parent shown. SW_SHOWNA does that without taking the
        // activation.
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
    }
    // One button serves both steps: it reads "&Finish" on the step pages and "&Submit" on the
    // summary, under the same id.
    CWnd* FinishButton() { return m_pWizard->GetDlgItem(105); }
    // Chooses set for product's row of the event-set page.
    void Choose(const char* product, const char* set)
    {
        // Writes column 1 of each row whose column 0 equals product; a product that is not listed
        // changes nothing. Writing the text directly bypasses the user's way of choosing, so the
        // button's state is refreshed by hand afterwards.
        QELEventSetListCtrl& list = m_pWizard->m_pFac->GetChooser();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == product)
                list.SetItemText(i, 1, set);
        m_pWizard->UpdateFinishButton();
    }
    void ChooseKernelBase() { Choose("kernel", "base"); }
    void Press(int nButton)
    {
        // Goes through the sheet's own button handling, so the page's Next or Back logic decides
        // the target. The queue is emptied before returning because the callers read the active
        // page at once.
        m_pWizard->SendMessage(PSM_PRESSBUTTON, nButton, 0);
        PumpUntilIdle();
    }
    int Active() { return m_pWizard->GetActiveIndex(); }
    std::string SummaryText()
    {
        CString s;
        m_pWizard->m_pSummary->GetText().GetWindowText(s);
        return (LPCTSTR)s;
    }
    // The character format at the start of the first occurrence of what.
    CHARFORMAT FormatAt(const std::string& what)
    {
        CHARFORMAT cf = {};
        std::string text = SummaryText();
        size_t at = text.find(what);
        // EXPECT and not ASSERT, since an ASSERT returns without a value and this function has to
        // return one.
        EXPECT_NE(std::string::npos, at) << what;
        CRichEditCtrl& rich = m_pWizard->m_pSummary->GetText();
        rich.SetSel((long)at, (long)(at + what.size()));
        rich.GetSelectionCharFormat(cf);
        return cf;
    }
    // Sends the button's command straight to the sheet, so it arrives even while the button is
    // disabled. On a step page it leads to the summary; sent again on the summary, it submits.
    void Finish()
    {
        m_pWizard->SendMessage(WM_COMMAND, 105, 0);
        PumpUntilIdle();
    }

    // Declared before m_pWizard: members are destroyed in reverse order, so the sheet object goes
    // before its parent window.
    CWnd m_parent;
    std::unique_ptr<QELCollectionWizard> m_pWizard;
    std::vector<Started> m_started;
    int m_nAnnounced = 0;
};

TEST_P(CollectionWizard, FinishLeadsToTheSummaryAndBackReturns)
{
    Open(TRUE);
    ASSERT_NE(nullptr, FinishButton());
    EXPECT_FALSE(FinishButton()->IsWindowEnabled()) << "no event set chosen";
    ChooseKernelBase();
    EXPECT_TRUE(FinishButton()->IsWindowEnabled());

    Finish();
    EXPECT_EQ(m_pWizard->m_pSummary, m_pWizard->GetActivePage());
    CString strText;
    FinishButton()->GetWindowText(strText);
    EXPECT_STREQ("&Submit", (LPCTSTR)strText);

    // Back from the summary does not go to the page numbered before it: the wizard remembers that
    // Finish was pressed on the event-set page and returns there.
    m_pWizard->SendMessage(PSM_PRESSBUTTON, PSBTN_BACK, 0);
    PumpUntilIdle();
    EXPECT_EQ(m_pWizard->m_pFac, m_pWizard->GetActivePage()) << "back to the page that led there";
    FinishButton()->GetWindowText(strText);
    EXPECT_STREQ("&Finish", (LPCTSTR)strText);
    // Going to the summary and back must not have started anything; that is left to the second
    // press of the button.
    EXPECT_TRUE(m_started.empty());
}

TEST_P(CollectionWizard, FinishWithoutAnEventSetStays)
{
    Open(TRUE);
    FxTestHook::ClearRecords();
    // The button is disabled at this point, but the command is delivered all the same, so this
    // exercises the wizard's own check and not the button's state.
    Finish();
    EXPECT_EQ(m_pWizard->m_pFac, m_pWizard->GetActivePage());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ("Choose at least one event set.", (LPCTSTR)boxes[0].strText);
}

// A refused start shows message 2 and announces nothing: the navigator
// would show a collection that does not exist.
TEST_P(CollectionWizard, SubmitBuildsTheCollectionAndAnnouncesOnlyAStartedOne)
{
    // Both rounds share m_parent, so the records of the first round are cleared and its sheet is
    // destroyed before the second opens.
    for (BOOL bStarts : {TRUE, FALSE}) {
        SCOPED_TRACE(bStarts ? "started" : "refused");
        m_started.clear();
        m_nAnnounced = 0;
        Open(bStarts);
        ChooseKernelBase();
        // The first call shows the summary, the second one submits. The message boxes are cleared
        // in between, so those counted below come from Submit alone.
        Finish();
        FxTestHook::ClearRecords();
        Finish();
        ASSERT_EQ(1u, m_started.size());
        const Started& s = m_started[0];
        EXPECT_EQ("alpha", s.node);
        EXPECT_EQ("/opt/ardune", s.home);
        EXPECT_EQ("/R=I", s.schedule);
        // 30 minutes times 60 seconds; no page was touched, so this is the value the schedule page
        // starts with.
        EXPECT_EQ("1800", s.duration) << "the default 30 minutes";
        EXPECT_EQ(s.name + ".cdf", s.results);
        EXPECT_FALSE(s.name.empty());
        EXPECT_EQ("Partial", s.mode) << "the stored format defaults";
        EXPECT_EQ(1, s.nChoices);
        EXPECT_EQ(bStarts ? 1 : 0, m_nAnnounced);
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        EXPECT_EQ(bStarts ? 0u : 1u, boxes.size());
        if (!bStarts && !boxes.empty()) {
            // nType also carries the button flags; the mask leaves the icon to compare.
            EXPECT_EQ((UINT)MB_ICONERROR, boxes[0].nType & MB_ICONMASK);
        }
        // Cancel accepted: the control has dropped its current page.
        EXPECT_EQ(0, m_pWizard->SendMessage(PSM_GETCURRENTPAGEHWND, 0, 0)) << "closed as by Cancel";
        // The window is destroyed while its sheet object still exists, then the object is deleted;
        // m_parent stays for the next round.
        m_pWizard->DestroyWindow();
        m_pWizard.reset();
    }
}

// The result is hours * 3600 + minutes * 60, as text. "1" and "30" give 3600 + 1800 = 5400; "abc"
// counts as 0, which leaves 1800; "2h" is read as 2 and gives 7200; two empty texts give "0" and
// not an empty string.
TEST(CollectionWizardDuration, HoursAndMinutesReadAsTheirLeadingNumbers)
{
    const struct {
        const char *id, *hours, *minutes, *seconds;
    } cases[] = {
        {"both", "1", "30", "5400"}, {"no-hours", "", "30", "1800"}, {"not-a-number", "abc", "30", "1800"},
        {"trailing-text", "2h", "", "7200"}, {"none", "", "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(c.seconds, QELCollectionWizard::DurationSeconds(c.hours, c.minutes).GetString());
    }
}

// Every transition of the table, as Next and Back answer it: the node's
// installations, the database product recorded by the event-set page and
// its event set decide which pages take part.
TEST_P(CollectionWizard, NextAndBackFollowTheInstallationsAndTheRecordedProduct)
{
    // The cases that choose ALL rely on this event set, and the one-installation case on the
    // installation of gamma below. Both are added to the seeded rows once, before the loop.
    Exec(QELSql::FdfFileRepositoryInsert, {T("rdbms"), T("ALL"), I(1), T("All events"), T("rdbmsall.fdf"), I(1),
                                           I(1), T("2.1"), T("5"), T("Ardune")});
    Exec(QELSql::EnvironRepositoryInsert, {T("/opt/gamma"), I(3), I(0)});
    // steps and pages belong together letter by letter: the loop runs over pages, so a letter
    // without a page number is never pressed. A null version means that no collector version is
    // recorded.
    struct Case {
        const char* id;
        int start;
        const char* node;
        const char* home;
        const char* product;    // chosen on the event-set page first, or null
        const char* set;
        const char* steps;      // N next, B back
        std::vector<int> pages; // the active page after each step
        const char* version = "8.0.4";  // the collector's of /opt/ardune
    };
    // With ALL for onyx, Next goes from 3 to 4 (users), 5 (wait events) and 6, and Back retraces
    // it. With sql page 5 drops out, with kernel alone both do, as they do for collector 3.9 or
    // none recorded. For gamma, Next goes from 1 straight to 3, yet Back still stops at the
    // installations page 2.
    const Case cases[] = {
        {"introduction-to-node", 0, "alpha", "", nullptr, nullptr, "N", {1}},
        {"one-installation-skips-homes", 1, "gamma", "", nullptr, nullptr, "NBB", {3, 2, 1}},
        {"two-installations", 1, "alpha", "", nullptr, nullptr, "NN", {2, 3}},
        {"no-database-product-no-limits", 3, "alpha", "/opt/ardune", "kernel", "base", "NB", {6, 3}},
        {"database-product-users-only", 3, "alpha", "/opt/ardune", "onyx", "sql", "NNBB", {4, 6, 4, 3}},
        {"database-all-users-and-waits", 3, "alpha", "/opt/ardune", "onyx", "ALL", "NNNBBB", {4, 5, 6, 5, 4, 3}},
        {"old-collector-no-limits", 3, "alpha", "/opt/ardune", "onyx", "ALL", "NB", {6, 3}, "3.9"},
        {"no-collector-version", 3, "alpha", "/opt/ardune", "onyx", "ALL", "NB", {6, 3}, nullptr},
        {"output-schedule-format-summary", 3, "alpha", "/opt/ardune", "kernel", "base", "NNNNB", {6, 7, 8, 9, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Takes away the version the previous case left, which would otherwise decide this case's
        // limit pages too. The new one is in place before Open, whenever the wizard reads it.
        db_->Exec("DELETE FROM qel_cli_environment_version");
        if (c.version)
            Exec(QELSql::EnvironInsertCliVersion, {I(1), T(c.version)});
        Open(TRUE, c.start, c.node, c.home);
        if (c.product) {
            Choose(c.product, c.set);
        }
        for (size_t i = 0; i < c.pages.size(); ++i) {
            SCOPED_TRACE(i);
            Press(c.steps[i] == 'N' ? PSBTN_NEXT : PSBTN_BACK);
            EXPECT_EQ(c.pages[i], Active());
        }
        // The next round opens under a new parent window; after the last round the new one is left
        // for TearDown.
        CloseWizard(m_pWizard, m_parent);
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
}

// Finish from every step page leads to the summary, and Back from there
// returns to that page; from the introduction it shows the Back button,
// which the introduction hides again.
TEST_P(CollectionWizard, FinishFromEveryPageReturnsThereByBack)
{
    // Pages 0 to 8 are the steps, 9 is the summary. With only kernel chosen, Next would pass over
    // pages 4 and 5, so the loop jumps to each page directly.
    for (int nPage = 0; nPage <= 8; ++nPage) {
        SCOPED_TRACE(nPage);
        Open(TRUE);
        // Done while the event-set page is active, before the jump; without a choice Finish would
        // stay where it is and show a message.
        ChooseKernelBase();
        m_pWizard->SetActivePage(nPage);
        PumpUntilIdle();
        ASSERT_EQ(nPage, Active());
        FxTestHook::ClearRecords();
        Finish();
        EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
        EXPECT_EQ(9, Active());
        EXPECT_TRUE(m_pWizard->GetDlgItem(ID_WIZBACK)->IsWindowVisible());
        Press(PSBTN_BACK);
        EXPECT_EQ(nPage, Active()) << "back to the page that led there";
        CloseWizard(m_pWizard, m_parent);
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
}

// The summary describes every page's values, also of pages never shown;
// headings bold, every run 7.5 points; the password never appears.
TEST_P(CollectionWizard, SummaryDescribesTheValuesOfEveryPage)
{
    // Holds just the parts of the summary that differ between cases; the rest of the text is put
    // together in the loop. act may be empty and is tested before the call, as calling an empty
    // std::function throws.
    struct Case {
        const char* id;
        std::function<void()> act;     // on the pages before Finish
        const char* scheduling;
        const char* output;
        const char* formatting;
    };
    const Case cases[] = {
        {"pages-never-shown", nullptr, "  Execute Immediately for 30 Minute(s)\r\n\r\n", "",
         "  Partial Format Performed When Collection Complete\r\n  Database: tapir_db\r\n  Username: fmtuser\r\n"
         "  Commit Interval: 500"},
        {"maximum-and-hours",
         [this] {
             // A property page's dialog is created when the page is first shown, so its controls
             // can be filled only after this. The lambda reads m_pWizard when it runs and so gets
             // the sheet of the current round.
             m_pWizard->SetActivePage(7);
             PumpUntilIdle();
             QELWizardSchedule* p = m_pWizard->m_pSchedule;
             p->SetDlgItemText(IDC_QEL_SCHEDULE_MAXIMUM, "5");
             p->SetDlgItemText(IDC_QEL_SCHEDULE_HOURS, "2");
             p->SetDlgItemText(IDC_QEL_SCHEDULE_MINUTES, "");
         },
         "  Execute Immediately for 2 Hour(s)\r\n\r\n", "  Results File Maximum (MBytes): 5\r\n",
         "  Partial Format Performed When Collection Complete\r\n  Database: tapir_db\r\n  Username: fmtuser\r\n"
         "  Commit Interval: 500"},
        {"no-format",
         [this] {
             m_pWizard->SetActivePage(8);
             PumpUntilIdle();
             QELWizardFmt* p = m_pWizard->m_pFmt;
             // CheckRadioButton changes the buttons without notifying the page, so the click is
             // sent by hand for the page to act on it.
             p->CheckRadioButton(IDC_QEL_FORMAT_YES, IDC_QEL_FORMAT_NO, IDC_QEL_FORMAT_NO);
             p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_FORMAT_NO, BN_CLICKED),
                            (LPARAM)p->GetDlgItem(IDC_QEL_FORMAT_NO)->m_hWnd);
         },
         "  Execute Immediately for 30 Minute(s)\r\n\r\n", "", "  No Format Performed When Collection Complete\r\n"},
        {"typed-logon",
         [this] {
             m_pWizard->SetActivePage(8);
             PumpUntilIdle();
             QELWizardFmt* p = m_pWizard->m_pFmt;
             // Of the typed logon only the part before the slash reaches the summary: the user
             // becomes okapi, while the database line keeps the stored tapir_db.
             p->SetDlgItemText(IDC_QEL_FORMAT_USER, "okapi/secretpw@elsewhere");
         },
         "  Execute Immediately for 30 Minute(s)\r\n\r\n", "",
         "  Partial Format Performed When Collection Complete\r\n  Database: tapir_db\r\n  Username: okapi\r\n"
         "  Commit Interval: 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open(TRUE);
        ChooseKernelBase();
        if (c.act)
            c.act();
        Finish();
        ASSERT_EQ(9, Active());
        // The wizard makes up the name itself, so the expected text is built from it, both for the
        // collection and for the results file.
        std::string name = m_pWizard->GetCollectionName().GetString();
        std::string expected = "General:\r\n  Collection Name:  " + name +
                               "\r\n  Node:  alpha\r\n  Ardune Installation: /opt/ardune\r\n\r\n"
                               "Events:\r\n  +kernel\tbase\r\n\r\nScheduling:\r\n" + c.scheduling +
                               "Output:\r\n  Results File: " + name + ".cdf\r\n" + c.output + "\r\nFormatting:\r\n" +
                               c.formatting;
        std::string text = SummaryText();
        EXPECT_EQ(expected, text);
        // fmtpw comes from the stored defaults, secretpw from the typed logon; neither may be
        // shown.
        EXPECT_EQ(std::string::npos, text.find("fmtpw"));
        EXPECT_EQ(std::string::npos, text.find("secretpw"));
        for (const char* heading : {"General:", "Events:", "Scheduling:", "Output:", "Formatting:"}) {
            CHARFORMAT cf = FormatAt(heading);
            EXPECT_TRUE(cf.dwEffects & CFE_BOLD) << heading;
            // yHeight counts in twips, 20 to a point: 7.5 * 20 = 150.
            EXPECT_EQ(150, cf.yHeight) << heading;
        }
        for (const char* run : {"  Collection Name:", "  +kernel", "  Results File:"}) {
            CHARFORMAT cf = FormatAt(run);
            EXPECT_FALSE(cf.dwEffects & CFE_BOLD) << run;
            EXPECT_EQ(150, cf.yHeight) << run;
        }
        EXPECT_TRUE(m_pWizard->m_pSummary->GetText().GetStyle() & ES_READONLY);
        CloseWizard(m_pWizard, m_parent);
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
}

// Create Like of a collection limited to two users and one wait event,
// with the database product's event set "sql": the users section lists
// the template's users; the wait events do not apply, so no section.
TEST_P(CollectionWizard, SummaryListsTheLimitsThatApply)
{
    // The template supplies node, installation and limits, so both are passed as null.
    Open(TRUE, 3, nullptr, nullptr, "col_a");
    Choose("onyx", "sql");
    Press(PSBTN_NEXT);
    ASSERT_EQ(4, Active());
    Finish();
    ASSERT_EQ(9, Active());
    std::string text = SummaryText();
    size_t at = text.find("Data Collected for the following Users:\r\n");
    ASSERT_NE(std::string::npos, at) << text;
    // Cut off at the next heading, so that a name standing elsewhere in the summary cannot satisfy
    // the checks. The line ends and the indent in the searched texts make each name a whole line.
    std::string section = text.substr(at, text.find("Scheduling:") - at);
    EXPECT_NE(std::string::npos, section.find("\r\n  SCOWL\r\n")) << section;
    EXPECT_NE(std::string::npos, section.find("\r\n  ADAMS\r\n")) << section;
    EXPECT_EQ(std::string::npos, text.find("Wait Events")) << text;
    // The template's duration fills both fields, with 0 for the minutes, so the form with hours
    // and minutes is used; an empty minutes field would give "1 Hour(s)".
    EXPECT_NE(std::string::npos, text.find("  Execute Immediately for 1 Hours 0 Minutes\r\n")) << text;
    EXPECT_TRUE(FormatAt("Data Collected for the following Users:").dwEffects & CFE_BOLD);
}

// The scheduling section for schedule strings and duration texts; only
// characters inside the string are read.
TEST(WizardSummarySchedule, LinesFromTheScheduleStringAndTheDuration)
{
    // A plain TEST has no fixture that sets where resources are loaded from, so it is done here
    // before the first text is made.
    AfxSetResourceHandle(TestResources());
    // /EV=02:30 is split at its colon into "02 Hour(s),  30 Minute(s)", while for days /EV=03 is
    // used whole. /ET counts only after an /ED. A part missing at the end leaves its line with an
    // empty value, and a cut one shows what is there, as /ST=08 gives "08".
    const struct {
        const char *id, *hours, *minutes, *schedule, *text;
    } cases[] = {
        {"now-minutes", "", "30", "/R=I", "  Execute Immediately for 30 Minute(s)\r\n\r\n"},
        {"now-hours", "2", "", "/R=I", "  Execute Immediately for 2 Hour(s)\r\n\r\n"},
        {"now-both", "1", "15", "/R=I", "  Execute Immediately for 1 Hours 15 Minutes\r\n\r\n"},
        {"once", "1", "15", "/R=O/SD=26358/ST=09:30",
         "  Execute Once:\r\n  Duration: 1 Hour(s) 15 Minute(s)\r\n  Start Date: 26358\r\n  Start Time: 09:30\r\n\r\n"},
        {"days-end-date-gmt", "", "45", "/R=D/EV=03/SD=27005/ST=22:00/ED=27036/GMT",
         "  Repeat Every 03 Days:\r\n  Duration: 45 Minute(s)\r\n  Start Date: 27005\r\n  Start Time: 22:00\r\n"
         "  End Date: 27036\r\n  Time Zone: Greenwich Mean Time\r\n\r\n"},
        {"hours-end-date-and-time", "3", "", "/R=H/EV=02:30/SD=27005/ST=06:00/ED=27009/ET=18:00",
         "  Repeat Every 02 Hour(s),  30 Minute(s)\r\n  Duration: 3 Hour(s)\r\n  Start Date: 27005\r\n"
         "  Start Time: 06:00\r\n  End Date: 27009\r\n  End Time: 18:00\r\n\r\n"},
        {"weekly", "", "10", "/R=W/DL= MON,FRI/SD=27060/ST=08:00",
         "  Repeat Every MON,FRI\r\n  Duration: 10 Minute(s)\r\n  Start Date: 27060\r\n  Start Time: 08:00\r\n\r\n"},
        {"monthly", "", "10", "/R=M/DL= 1,15,31/SD=27060/ST=08:00",
         "  Repeat on Day(s) 1,15,31 of Month\r\n  Duration: 10 Minute(s)\r\n  Start Date: 27060\r\n"
         "  Start Time: 08:00\r\n\r\n"},
        {"unknown-option", "", "10", "/R=X/SD=27060/ST=08:00",
         "  Unknown scheduling option /R=X:\r\n  Duration: 10 Minute(s)\r\n  Start Date: 27060\r\n"
         "  Start Time: 08:00\r\n\r\n"},
        {"end-time-without-end-date-not-read", "", "10", "/R=O/SD=27060/ST=08:00/ET=09:00",
         "  Execute Once:\r\n  Duration: 10 Minute(s)\r\n  Start Date: 27060\r\n  Start Time: 08:00\r\n\r\n"},
        {"short-string", "", "10", "/R=D",
         "  Repeat Every  Days:\r\n  Duration: 10 Minute(s)\r\n  Start Date: \r\n  Start Time: \r\n\r\n"},
        {"token-cut-at-the-end", "", "10", "/R=O/SD=27060/ST=08",
         "  Execute Once:\r\n  Duration: 10 Minute(s)\r\n  Start Date: 27060\r\n  Start Time: 08\r\n\r\n"},
        {"weekly-without-start", "", "10", "/R=W/DL= SUN",
         "  Repeat Every SUN\r\n  Duration: 10 Minute(s)\r\n  Start Date: \r\n  Start Time: \r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // New for each case because AddScheduleRuns appends to the list. It is static and needs no
        // window, so the runs can be checked without a sheet.
        std::vector<QELWizardSummary::Run> runs;
        QELWizardSummary::AddScheduleRuns(runs, c.hours, c.minutes, c.schedule);
        std::string text;
        for (const QELWizardSummary::Run& run : runs) {
            // The bold heading is not among these runs; they hold the section's lines alone.
            EXPECT_FALSE(run.bBold);
            text += run.strText.GetString();
        }
        EXPECT_EQ(c.text, text);
    }
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the summary of a collection
// with a description, a maximum and a format destination.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_P(CollectionWizard, DISABLED_PictureOfTheSummary)
{
    TestApp().SetRepositoryUser("okapi");
    Open(TRUE);
    Choose("kernel", "base");
    Choose("onyx", "sql");
    m_pWizard->SetActivePage(7);
    PumpUntilIdle();
    m_pWizard->m_pSchedule->SetDlgItemText(IDC_QEL_SCHEDULE_MAXIMUM, "20");
    // The minutes keep their default, so the picture shows a duration with both parts.
    m_pWizard->m_pSchedule->SetDlgItemText(IDC_QEL_SCHEDULE_HOURS, "1");
    Finish();
    ASSERT_EQ(9, Active());
    CRect rc;
    m_pWizard->GetWindowRect(&rc);
    // The picture is taken from the screen, so the parent is brought to the top, clear of other
    // windows, and given the wizard's size.
    m_parent.SetWindowPos(&CWnd::wndTop, 20, 20, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
    m_parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpUntilIdle();
    // Read again because moving the parent has moved the wizard with it; the earlier rectangle
    // served for its size.
    m_pWizard->GetWindowRect(&rc);
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    EXPECT_TRUE(SaveScreenPicture(rc, file ? file : "wizard-summary.bmp"));
}

// Runs each TEST_P above once per backend; the two plain TESTs use no repository and run once.
INSTANTIATE_TEST_SUITE_P(Backends, CollectionWizard, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
