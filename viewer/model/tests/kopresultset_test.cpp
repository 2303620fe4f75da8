// The fetch of a data view's rows on the worker thread, on both back ends:
// row limits, a cancel and a database error in the middle of the stream, a
// failed connection, a fetch while one runs, the statement text of a row,
// the SQL statistics view's statement and joins over a relation.
#include "qelgtest.h"

#include "kopdataview.h"
#include "kopevent.h"
#include "kopfixture.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "koprelation.h"
#include "kopresultset.h"
#include "kopseamfakes.h"
#include "kopsqlstatsview.h"
#include "kydb.h"
#include "kyut.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using kopfix::Call;
using kopfix::MessageTexts;
using kopfix::Segment;

const int kCalls = 30;

// The worker thread that runs the fetch, and the test's wait for its end
// (the thread's status is polled as the pane polls it).
int RunFetch(KopResultSet& rs)
{
    if (!rs.Prepare()) return 0;
    int handle = KYUT_Workbench::CreateThread(KopFetchThreadProc, &rs, "Select data thread");
    while (KYUT_Workbench::ThreadStatus(handle) == KY_STATUS_RUNNING) Sleep(1);
    int status = KYUT_Workbench::ThreadStatus(handle);
    KYUT_Workbench::DeleteThread(handle);
    return status;
}

std::vector<std::string> Column(KopResultSet& rs, int col)
{
    std::vector<std::string> values;
    for (int i = 1; i <= rs.m_rows.Count(); ++i)
        values.push_back(
            static_cast<KYVA_Value*>(static_cast<KopResultRow*>(rs.m_rows.Lookup(i))->m_values.Lookup(col))
                ->Display()
                .Str());
    return values;
}

// A define value that, once it read its n-th row on the worker thread,
// asks the library to cancel that thread.
std::atomic<int> g_fetchHandle{0};

class CancellingValue : public KYVA_Int {
public:
    explicit CancellingValue(int after) : m_after(after) {}
    KYEL_Element* Clone() const override { return new KYVA_Int(Get()); }
    bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) override
    {
        if (++m_reads == m_after) {
            while (g_fetchHandle.load() == 0) Sleep(0);   // the test stores the handle right after starting
            KYUT_Workbench::SetCancelled(g_fetchHandle.load());
        }
        return KYVA_Int::ReadFrom(st, col, err);
    }

private:
    int m_after;
    int m_reads = 0;
};

class CancellingItem : public KopAggregateItem {
public:
    CancellingItem(KopEvent* owner, KopItem* column) : KopAggregateItem(owner), m_column(column)
    {
        SetName(column->GetName());
        SetDataType(kKopItemInteger);
        SetTable(column->GetTable());
    }
    KYEL_Element* Clone() const override { return new CancellingItem(*this); }
    KYVA_Value* CreateValue() const override { return new CancellingValue(5); }

private:
    KopItem* m_column;
};

class KopFetch : public kopfix::KopDbTest {
public:
    // kCalls Execute calls of statements with hashes 100, 101, ... and
    // their SQL segments; the first 20 addresses are numeric texts.
    void Open(bool segments = true)
    {
        std::vector<std::string> records;
        for (int i = 0; i < kCalls; ++i) {
            std::string address = i < 20 ? std::to_string(5000 + i) : "A" + std::to_string(i);
            if (segments) records.push_back(Segment(1 + i % 3, "select " + std::to_string(i), 100 + i, address));
            records.push_back(Call(9, 1 + i % 3, 100 + i, address, 10 * i, i + 1, i));
        }
        long n = Format("fetched", "8.0", records);
        m_c = Load(n);
        m_exec = m_c->FindEventByName("Execute");
        ASSERT_NE(nullptr, m_exec);
        m_mv = std::make_unique<KopMultiView>(m_c.get(), 1);
        kopfake::Reset();
    }
    // A relation of Execute to its SQL segment by hash, under a header of
    // its own beside the shipped ones the load wrote; answers it (read
    // with the event's relations at their first use).
    KopRelation* StatementRelation()
    {
        Target("INSERT INTO QEL_PHD_HEADER (HEADER_ID, VENDOR, FACILITY_NUMBER, FACILITY_VERSION) VALUES (31, "
               "375904118, 5, '8.0')");
        Target("INSERT INTO QEL_PHD_EVENT (EVENT_ID, DESCRIPTION, RELATED_EVENT, HEADER_ID, EVENT) VALUES (131, "
               "'Statement text', 'SQLSegment', 31, 'Execute')");
        Target("INSERT INTO QEL_PHD_RELATED_ITEMS (ITEM, RELATED_ITEM, EVENT_ID) VALUES ('SQL_TEXT_HASH_END', "
               "'SQL_TEXT_HASH', 131)");
        KYLI_List& relations = m_exec->GetRelations();
        for (int i = 1; i <= relations.Count(); ++i) {
            auto* relation = static_cast<KopRelation*>(relations.Lookup(i));
            if (relation->GetEventId().Get() == 131) return relation;
        }
        ADD_FAILURE() << "the relation was not read";
        return nullptr;
    }
    KopDataView* View(std::initializer_list<const char*> items, KopEvent* event = nullptr)
    {
        auto* v = new KopDataView(m_mv.get());
        m_mv->AddDataView(v);
        v->SetEvent(event ? event : m_exec);
        for (const char* name : items) v->m_displayEventItems.Append(v->m_pEvent->FindItem(name));
        v->m_rowLimit.Set(15);
        return v;
    }

    std::unique_ptr<KopCollection> m_c;
    KopEvent* m_exec = nullptr;
    std::unique_ptr<KopMultiView> m_mv;
};

TEST_P(KopFetch, RowLimits)
{
    Open();
    struct Case {
        const char* id;
        bool sorted;
        int limit;
        int rows;
        const char* first;   // the first row's hash, when sorted
    } const cases[] = {
        {"unsorted-15", false, 15, 15, nullptr},
        {"sorted-15-without-rownum", true, 15, 15, "129"},
        {"unsorted-no-limit", false, 0, kCalls, nullptr},
        {"sorted-no-limit", true, -1, kCalls, "129"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KopDataView* v = View({"SQL_TEXT_HASH_END", "UCPU_END"});
        v->m_rowLimit.Set(c.limit);
        if (c.sorted) v->m_pSortItem = m_exec->FindItem("SQL_TEXT_HASH_END");
        KopResultSet rs;
        rs.m_pDataView = v;
        EXPECT_EQ(KY_STATUS_OK, RunFetch(rs));
        EXPECT_EQ(c.rows, rs.m_nRowCount);
        EXPECT_EQ(c.rows, rs.m_rows.Count());
        EXPECT_FALSE(rs.IsBusy());
        EXPECT_EQ(c.sorted, v->m_sql.Find(" ORDER BY ") >= 0);
        EXPECT_EQ(c.limit > 0 && !c.sorted, v->m_sql.Find("ROWNUM") >= 0);
        if (c.first) {
            EXPECT_EQ(c.first, Column(rs, 1)[0]);
        }
        EXPECT_EQ(2, v->m_fetchedColumns.Count());
        EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
    }
}

TEST_P(KopFetch, CancelMidStreamKeepsTheRowsSilently)
{
    Open();
    KopDataView* v = View({});
    v->m_displayAggregateItems.Append(new CancellingItem(m_exec, m_exec->FindItem("SQL_TEXT_HASH_END")));
    m_exec->AdoptItem(static_cast<KopItem*>(v->m_displayAggregateItems.Lookup(1)), true);
    v->m_rowLimit.Set(0);
    KopResultSet rs;
    rs.m_pDataView = v;
    ASSERT_TRUE(rs.Prepare());
    g_fetchHandle = 0;
    int handle = KYUT_Workbench::CreateThread(KopFetchThreadProc, &rs, "Select data thread");
    g_fetchHandle = handle;
    while (KYUT_Workbench::ThreadStatus(handle) == KY_STATUS_RUNNING) Sleep(1);
    // The fetch takes the cancel as its end: the thread ends as done.
    EXPECT_EQ(KY_STATUS_OK, KYUT_Workbench::ThreadStatus(handle));
    KYUT_Workbench::DeleteThread(handle);
    EXPECT_EQ(5, rs.m_rows.Count());
    EXPECT_EQ(5, rs.m_nRowCount);
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
    EXPECT_FALSE(rs.IsBusy());
    // The next refresh fetches again.
    rs.ClearRows();
    v->m_displayAggregateItems.Purge();
    v->m_displayEventItems.Append(m_exec->FindItem("SQL_TEXT_HASH_END"));
    EXPECT_EQ(KY_STATUS_OK, RunFetch(rs));
    EXPECT_EQ(kCalls, rs.m_rows.Count());
}

TEST_P(KopFetch, DatabaseErrorMidStreamKeepsTheRowsWithOneMessage)
{
    Open();
    // Addresses after the 20th are no numbers: reading them as integers fails.
    KopDataView* v = View({"SQL_TEXT_HASH_END", "LIB_CACHE_ADDR_END"});
    m_exec->FindItem("LIB_CACHE_ADDR_END")->SetDataType(kKopItemInteger);
    v->m_pSortItem = m_exec->FindItem("SQL_TEXT_HASH_END");
    v->m_bSortDescending = 0;
    v->m_rowLimit.Set(0);
    KopResultSet rs;
    rs.m_pDataView = v;
    EXPECT_EQ(KY_STATUS_OK, RunFetch(rs));
    EXPECT_EQ(20, rs.m_rows.Count());
    ASSERT_EQ(1u, kopfake::Messages().size());
    EXPECT_EQ(kKopMessageOkCancel, kopfake::Messages()[0].buttons);
    EXPECT_NE(std::string::npos, kopfake::Messages()[0].text.find("fetch failed")) << MessageTexts();
    EXPECT_FALSE(rs.IsBusy());
}

TEST_P(KopFetch, FailedConnectionEndsTheThreadWithAMessage)
{
    Open();
    m_c->m_targetLogon.Copy("nobody/wrong@no_such_service");
    KopDataView* v = View({"SQL_TEXT_HASH_END"});
    KopResultSet rs;
    rs.m_pDataView = v;
    EXPECT_EQ(KY_STATUS_FAILED, RunFetch(rs));
    EXPECT_EQ(0, rs.m_rows.Count());
    EXPECT_EQ(1u, kopfake::Messages().size()) << MessageTexts();
    EXPECT_FALSE(rs.IsBusy()) << "a later refresh can fetch again";
    EXPECT_TRUE(KYDB_Connection::IsTargetConnected()) << "the viewer thread's own connection stays";
}

TEST_P(KopFetch, OneFetchAtATime)
{
    Open();
    KopDataView* v = View({"SQL_TEXT_HASH_END"});
    KopResultSet rs;
    rs.m_pDataView = v;
    ASSERT_TRUE(rs.Prepare());
    EXPECT_TRUE(rs.IsBusy());
    EXPECT_FALSE(rs.Prepare()) << "prepared already";
    int handle = KYUT_Workbench::CreateThread(KopFetchThreadProc, &rs, "Select data thread");
    while (KYUT_Workbench::ThreadStatus(handle) == KY_STATUS_RUNNING) Sleep(1);
    KYUT_Workbench::DeleteThread(handle);
    EXPECT_EQ(15, rs.m_rows.Count());
    rs.Fetch();   // not prepared: returns at once
    EXPECT_EQ(15, rs.m_rows.Count());
    EXPECT_EQ(15, rs.m_nRowCount);
}

TEST_P(KopFetch, SqlTextOfARowAndTheStatisticsViewOfItsStatement)
{
    Open();
    KopEvent* seg = m_c->FindEventByName("SQLSegment");
    KopDataView* v = View({"SQL_TEXT_HASH", "LIB_CACHE_ADDR", "SESSION_ID"}, seg);
    v->m_pSortItem = seg->FindItem("SQL_TEXT_HASH");
    v->m_bSortDescending = 0;
    KopResultSet rs;
    rs.m_pDataView = v;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(rs));
    ASSERT_EQ(15, rs.m_rows.Count());
    auto* row = static_cast<KopResultRow*>(rs.m_rows.Lookup(4));
    EXPECT_EQ("select 3", row->GetSqlText(v).Str());
    ASSERT_NE(nullptr, row->m_pHash);
    EXPECT_EQ("103", row->m_pHash->Display().Str());
    EXPECT_EQ("5003", row->m_pAddress->Display().Str());
    Target("UPDATE " + seg->GetTable()->GetName().Str() + " SET SQL_TEXT = 'changed'");
    EXPECT_EQ("select 3", row->GetSqlText(v).Str()) << "looked up once";
    EXPECT_EQ(1, row->m_bSqlTextLoaded);

    // The row opens the statement's statistics in a drilldown view.
    KopMultiView drill(m_c.get(), 1);
    drill.m_viewType.Set(1);
    auto* stats = new KopSqlStatsView(&drill);
    drill.AddDataView(stats);
    stats->SetEvent(m_exec);
    stats->AddItem(KYVA_Int(0), "SortRows", KYVA_Int(0), "");
    stats->AddItem(KYVA_Int(0), "RowCount", KYVA_Int(0), "");
    stats->AddItem(KYVA_Int(0), "elapsed", KYVA_Int(0), "");
    stats->SetFilterItems(v->m_fetchedColumns);
    stats->SetFilterRow(*row);
    KopResultSet statRows;
    statRows.m_pDataView = stats;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(statRows));
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts() << stats->m_sql.Str();
    ASSERT_EQ(1, statRows.m_rows.Count()) << stats->m_sql.Str();
    EXPECT_EQ("4", Column(statRows, 1)[0]) << "the statistic rose by 4 in the fourth call";
    EXPECT_EQ("3", Column(statRows, 2)[0]);

    // Without the source row's statement the view fetches nothing and says so.
    KopResultRow unnamed;
    auto* blind = static_cast<KopSqlStatsView*>(stats->Clone());
    drill.AddDataView(blind);
    blind->m_displayEventItems.Append(FindKopItemByName(*m_exec->GetStatItems(), "SortRows"));
    blind->SetFilterRow(unnamed);
    KopResultSet none;
    none.m_pDataView = blind;
    EXPECT_EQ(KY_STATUS_OK, RunFetch(none));
    EXPECT_EQ(0, none.m_rows.Count());
    EXPECT_EQ(1u, kopfake::Messages().size());

    // A row of a view without both identifying columns gets no text, once.
    kopfake::Reset();
    KopDataView* plain = View({"SQL_TEXT_HASH"}, seg);
    KopResultSet other;
    other.m_pDataView = plain;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(other));
    auto* lone = static_cast<KopResultRow*>(other.m_rows.Lookup(1));
    EXPECT_EQ("", lone->GetSqlText(plain).Str());
    EXPECT_EQ(nullptr, lone->m_pHash);
    EXPECT_EQ(1, lone->m_bSqlTextLoaded);
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
}

TEST_P(KopFetch, WithoutSegmentsEveryTextStaysEmpty)
{
    Open(false);
    KopDataView* v = View({"SQL_TEXT_HASH_END", "LIB_CACHE_ADDR_END"});
    KopResultSet rs;
    rs.m_pDataView = v;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(rs));
    ASSERT_EQ(15, rs.m_rows.Count());
    auto* row = static_cast<KopResultRow*>(rs.m_rows.Lookup(1));
    EXPECT_EQ("", row->GetSqlText(v).Str());
    EXPECT_EQ(1, row->m_bSqlTextLoaded);
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
}

TEST_P(KopFetch, StatementsOverARelation)
{
    Open();
    KopEvent* seg = m_c->FindEventByName("SQLSegment");
    KopRelation* relation = StatementRelation();
    ASSERT_NE(nullptr, relation);

    // A standard view joins and fetches the pair's own column unseen.
    KopDataView* joined = View({"UCPU_END"});
    joined->AddRelation(relation);
    joined->m_relatedDisplayItems.Append(seg->FindItem("SESSION_ID"));
    joined->m_pSortItem = m_exec->FindItem("UCPU_END");
    KopResultSet rs;
    rs.m_pDataView = joined;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(rs)) << joined->m_sql.Str();
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts() << joined->m_sql.Str();
    EXPECT_EQ(15, rs.m_rows.Count());
    EXPECT_EQ(3, joined->m_fetchedColumns.Count());
    EXPECT_EQ(2, joined->GetDisplayedItemCount());
    EXPECT_EQ(3, static_cast<KopResultRow*>(rs.m_rows.Lookup(1))->m_values.Count());

    // A drilldown from its first row binds that row's hash.
    KopMultiView drill(m_c.get(), 1);
    drill.m_viewType.Set(1);
    auto* down = new KopDataView(&drill);
    drill.AddDataView(down);
    down->SetEvent(m_exec);
    down->AddRelation(relation);
    down->m_displayEventItems.Append(m_exec->FindItem("SQL_TEXT_HASH_END"));
    down->m_relatedDisplayItems.Append(seg->FindItem("SQL_TEXT"));
    down->SetFilterItems(joined->m_fetchedColumns);
    down->SetFilterRow(*static_cast<KopResultRow*>(rs.m_rows.Lookup(1)));
    KopResultSet downRows;
    downRows.m_pDataView = down;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(downRows));
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts() << down->m_sql.Str();
    EXPECT_NE(-1, down->m_sql.Find("=:1 AND "));
    ASSERT_EQ(1, downRows.m_rows.Count()) << down->m_sql.Str();
    EXPECT_EQ("129", Column(downRows, 1)[0]) << "the highest CPU is the last call's";
    EXPECT_EQ("select 29", Column(downRows, 2)[0]);
}

TEST_P(KopFetch, WhatTheStatementNeedsIsReadBeforeTheThreadStarts)
{
    Open();
    // The pairs of the relation and the segment's items were not read yet:
    // the first build reads them, the items' descriptions from the
    // repository, which the worker thread never connects to.
    KopDataView* v = View({"UCPU_END"});
    v->AddRelation(StatementRelation());
    KopEvent* seg = m_c->FindEventByName("SQLSegment");
    KopResultSet rs;
    rs.m_pDataView = v;
    ASSERT_EQ(KY_STATUS_OK, RunFetch(rs));
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
    EXPECT_EQ(15, rs.m_rows.Count());
    EXPECT_EQ(6, seg->GetItems().Count()) << "the segment's items are all there";
}

INSTANTIATE_TEST_SUITE_P(Backends, KopFetch, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
