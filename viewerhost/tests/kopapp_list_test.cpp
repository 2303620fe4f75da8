// Listing QEL_COLLECTION on both back ends: server order, the dates' form,
// a missing or empty table (string 103, the program ends), a failure in
// mid-read (the rows so far stay), and the connection closed afterwards.
#include "kopapptest.h"

#include "kydb.h"

#include "fxtesthook.h"

namespace {

// Compared with the whole text of the box, so the two blanks before "found" count.
const char kNoData[] = "No Trace formatted data  found.  The Data Viewer will not be started.";

class Listing : public ::testing::TestWithParam<qelsql::Backend>
{
protected:
    void SetUp() override
    {
        // Make answers null when it cannot provide the back end: the test then fails if MustHave
        // insists on that back end and is skipped otherwise. Both macros return from SetUp, so the
        // test body does not run, but TearDown still does; End therefore has to cope with an
        // application that was never started.
        std::string why;
        m_db = HostDatabase::Make(GetParam(), &why);
        if (!m_db) {
            if (qeltest::MustHave(GetParam())) FAIL() << why;
            GTEST_SKIP() << why;
        }
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override
    {
        TestApp().End();
        FxTestHook::Enable(FALSE);
    }

    // Starts with the database's logon on the command line; the rows of the
    // list as "name|start|end|by".
    std::vector<std::string> StartAndList()
    {
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        // Start has to succeed even in the tests where the program ends over a missing or empty
        // table.
        EXPECT_TRUE(TestApp().Start("/c" + m_db->Logon()));
        PumpUntilIdle();
        std::vector<std::string> rows;
        // Without a main window there is no view, and the list counts as empty.
        LumappView* pView = TestApp().View();
        if (pView == nullptr)
            return rows;
        for (int i = 0; i < pView->m_list.GetItemCount(); ++i) {
            std::string row;
            for (int c = 0; c < 4; ++c)
                row += (c ? "|" : "") + std::string((LPCTSTR)pView->m_list.GetItemText(i, c));
            rows.push_back(row);
        }
        return rows;
    }

    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const FxMessageBoxRecord& r : FxTestHook::GetMessageBoxes())
            texts.push_back((LPCTSTR)r.strText);
        return texts;
    }

    // The main window went and the quit code 0 was posted.
    void ExpectProgramEnded()
    {
        EXPECT_TRUE(TestApp().m_pMainWnd == nullptr || !::IsWindow(TestApp().m_pMainWnd->m_hWnd));
        // Cleared so that End does not look at the window again. End answers 0 only if a WM_QUIT
        // carrying 0 was waiting; without one it answers -1.
        TestApp().m_pMainWnd = nullptr;
        EXPECT_EQ(0, TestApp().End());
    }

    std::unique_ptr<HostDatabase> m_db;
};

TEST_P(Listing, RowsInServerOrderWithAmericanDatesAndTheConnectionClosed)
{
    // Written in an order that is sorted neither by name nor by date, in either direction, so a
    // list that sorted its rows would fail the comparison.
    long first = m_db->Format({"zeta_run", "2026-03-01 22:04:05", "2026-03-02 01:15:00", "ops_kim"});
    m_db->Format({"alpha_run", "2025-11-30 09:00:00", "2025-12-01 09:30:59", "ops_lee"});
    m_db->Format({"mid_run", "2026-01-07 13:14:15", "2026-01-07 14:00:00", "ops_kim"});
    EXPECT_EQ((std::vector<std::string>{"zeta_run|03/01/26 22:04:05|03/02/26 01:15:00|ops_kim",
                                        "alpha_run|11/30/25 09:00:00|12/01/25 09:30:59|ops_lee",
                                        "mid_run|01/07/26 13:14:15|01/07/26 14:00:00|ops_kim"}),
              StartAndList());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(KYDB_Connection::IsTargetConnected());
    LumappDoc* pDoc = TestApp().Doc();
    ASSERT_NE(nullptr, pDoc);
    ASSERT_EQ(3, pDoc->m_collections.GetCount());
    LumappCollection* pFirst = (LumappCollection*)pDoc->m_collections.GetHead();
    EXPECT_EQ(first, (long)pFirst->m_nCollectionId.Get());
    // The row's item data is the document's own collection object, not a copy.
    EXPECT_EQ(pFirst, (LumappCollection*)TestApp().View()->m_list.GetItemData(0));
}

TEST_P(Listing, AMissingTableShows103AndEndsWithTheConnectionOpen)
{
    // Nothing has created QEL_COLLECTION here. Unlike the empty table below, this case leaves the
    // connection open, and End disconnects it.
    EXPECT_TRUE(StartAndList().empty());
    EXPECT_EQ(std::vector<std::string>{kNoData}, BoxTexts());
    EXPECT_TRUE(KYDB_Connection::IsTargetConnected());
    ExpectProgramEnded();
}

TEST_P(Listing, AnEmptyTableShows103AndEnds)
{
    m_db->MakeTextIdTable();
    EXPECT_TRUE(StartAndList().empty());
    EXPECT_EQ(std::vector<std::string>{kNoData}, BoxTexts());
    EXPECT_FALSE(KYDB_Connection::IsTargetConnected());
    ExpectProgramEnded();
}

TEST_P(Listing, AFailureInMidReadShowsTheMessagesAndKeepsTheRowsSoFar)
{
    m_db->MakeTextIdTable();
    m_db->InsertRow("7", {"first_run", "2026-02-01 08:00:00", "2026-02-01 09:00:00", "ops_kim"});
    m_db->InsertRow("8", {"second_run", "2026-02-02 08:00:00", "2026-02-02 09:00:00", "ops_lee"});
    // The third row's id does not read as a number, which the text column allows. Reading stops
    // there: the valid row "9" behind it is not listed, and two rows remain.
    m_db->InsertRow("not-a-number", {"bad_run", "2026-02-03 08:00:00", "2026-02-03 09:00:00", "ops_kim"});
    m_db->InsertRow("9", {"after_run", "2026-02-04 08:00:00", "2026-02-04 09:00:00", "ops_kim"});
    std::vector<std::string> rows = StartAndList();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("first_run|02/01/26 08:00:00|02/01/26 09:00:00|ops_kim", rows[0]);
    EXPECT_EQ("second_run|02/02/26 08:00:00|02/02/26 09:00:00|ops_lee", rows[1]);
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    // The low four bits of nType hold the button set; the mask drops the icon and default-button
    // bits.
    EXPECT_EQ((UINT)MB_OKCANCEL, boxes[0].nType & 0xF);
    EXPECT_NE(std::string::npos, std::string((LPCTSTR)boxes[0].strText).find("not-a-number"));
    EXPECT_FALSE(KYDB_Connection::IsTargetConnected());
}

INSTANTIATE_TEST_SUITE_P(Backends, Listing, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
