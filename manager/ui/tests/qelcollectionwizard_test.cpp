// The collection wizard sheet over the seeded repository, on SQLite and
// PostgreSQL: the extra button's enabling, Finish to the summary and Back
// to the page that led there, and Submit's collection with a recording
// start (announced only when the start succeeded).
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qelcollection.h"
#include "qelcollectionwizard.h"
#include "qeleventsetlistctrl.h"
#include "qelr_res.h"
#include "qelwizardfac.h"
#include "qelwizardhost.h"

namespace qeltest {
namespace {

struct Started {
    std::string name, node, home, schedule, duration, results, mode;
    int nChoices = 0;
};

class CollectionWizard : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(CreateWizardParent(m_parent));
        FxTestHook::ClearRecords();
    }
    void TearDown() override
    {
        CloseWizard(m_pWizard, m_parent);
        NavTest::TearDown();
    }
    void Open(BOOL bStartResult)
    {
        m_pWizard.reset(new QELCollectionWizard("Collection Wizard", NULL, 3, "alpha", "/opt/ardune", ""));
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
        m_pWizard->m_announce = [this](QELCollection&) { ++m_nAnnounced; };
        m_pWizard->SetActivePage(3);
        ASSERT_TRUE(m_pWizard->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
    }
    CWnd* FinishButton() { return m_pWizard->GetDlgItem(105); }
    void ChooseKernelBase()
    {
        QELEventSetListCtrl& list = m_pWizard->m_pFac->GetChooser();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == "kernel")
                list.SetItemText(i, 1, "base");
        m_pWizard->UpdateFinishButton();
    }
    void Finish()
    {
        m_pWizard->SendMessage(WM_COMMAND, 105, 0);
        PumpUntilIdle();
    }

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

    m_pWizard->SendMessage(PSM_PRESSBUTTON, PSBTN_BACK, 0);
    PumpUntilIdle();
    EXPECT_EQ(m_pWizard->m_pFac, m_pWizard->GetActivePage()) << "back to the page that led there";
    FinishButton()->GetWindowText(strText);
    EXPECT_STREQ("&Finish", (LPCTSTR)strText);
    EXPECT_TRUE(m_started.empty());
}

TEST_P(CollectionWizard, FinishWithoutAnEventSetStays)
{
    Open(TRUE);
    FxTestHook::ClearRecords();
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
    for (BOOL bStarts : {TRUE, FALSE}) {
        SCOPED_TRACE(bStarts ? "started" : "refused");
        m_started.clear();
        m_nAnnounced = 0;
        Open(bStarts);
        ChooseKernelBase();
        Finish();
        FxTestHook::ClearRecords();
        Finish();
        ASSERT_EQ(1u, m_started.size());
        const Started& s = m_started[0];
        EXPECT_EQ("alpha", s.node);
        EXPECT_EQ("/opt/ardune", s.home);
        EXPECT_EQ("/R=I", s.schedule);
        EXPECT_EQ("1800", s.duration) << "the default 30 minutes";
        EXPECT_EQ(s.name + ".cdf", s.results);
        EXPECT_FALSE(s.name.empty());
        EXPECT_EQ("No", s.mode);
        EXPECT_EQ(1, s.nChoices);
        EXPECT_EQ(bStarts ? 1 : 0, m_nAnnounced);
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        EXPECT_EQ(bStarts ? 0u : 1u, boxes.size());
        if (!bStarts && !boxes.empty()) {
            EXPECT_EQ((UINT)MB_ICONERROR, boxes[0].nType & MB_ICONMASK);
        }
        // Cancel accepted: the control has dropped its current page.
        EXPECT_EQ(0, m_pWizard->SendMessage(PSM_GETCURRENTPAGEHWND, 0, 0)) << "closed as by Cancel";
        m_pWizard->DestroyWindow();
        m_pWizard.reset();
    }
}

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

INSTANTIATE_TEST_SUITE_P(Backends, CollectionWizard, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
