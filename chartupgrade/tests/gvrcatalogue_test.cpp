// The built-in chart catalogue: its counts, ids, titles and refresh
// intervals, the composite windows' query copies, and the library-cache
// query's operations read from the database on both back ends.
#include "gvrdocfixture.h"
#include "testdb.h"

#include "cofimbses.h"
#include "gvrchobj.h"
#include "gvroperationobject.h"
#include "gvrqueryobject.h"
#include "gvrsqlqueryobject.h"
#include "gvrwndobj.h"

namespace {

// Builds the catalogue without a session and checks it by position, then builds it again over a
// live database for the one query whose operations depend on a view. The fixture resets the id
// counters and makes a new document for each test, which is why ids can be compared with list
// positions. The expected titles come from the message texts, while SQL, switches and operation
// values are spelled out here.
class Catalogue : public gvrtest::DocFixture {};

// Loads the expected text by message number, so the title checks follow the message texts instead
// of repeating them.
std::string Title(UINT n)
{
    LythString t;
    t.LoadMessage(n, "GVR", 1);
    return t.GetString();
}

TEST_F(Catalogue, BuildsSeventyQueriesAndChartsAndFiftyEightWindowsOnce)
{
    ASSERT_EQ(70, doc_->GetQueryCount());
    ASSERT_EQ(70, doc_->GetChartCount());
    ASSERT_EQ(58, doc_->GetWindowCount());
    EXPECT_EQ(0, doc_->m_nUserQueries);
    EXPECT_EQ(0, doc_->m_nUserCharts);
    EXPECT_EQ(0, doc_->m_nUserWindows);
    // Ids run from 0 because the fixture resets the counters before building. Chart i must point
    // to the very query object i, not to an equal one, and carry its title.
    for (int i = 0; i < 70; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, doc_->GetQueryAt(i)->GetId());
        EXPECT_EQ(i, doc_->GetChartAt(i)->GetId());
        EXPECT_EQ(0, doc_->GetQueryAt(i)->m_bUserDefined);
        EXPECT_EQ(0, doc_->GetChartAt(i)->m_bUserDefined);
        EXPECT_EQ(30, doc_->GetQueryAt(i)->m_nRefreshInterval);
        EXPECT_EQ(30, doc_->GetChartAt(i)->m_nRefreshInterval);
        EXPECT_EQ(doc_->GetQueryAt(i), doc_->GetChartAt(i)->GetQuery());
        EXPECT_EQ(doc_->GetQueryAt(i)->GetTitle(), doc_->GetChartAt(i)->m_strTitle);
    }
    // The windows fall into three groups: 0 to 50 show the single chart of their own number, 51
    // and 52 are the composites tested separately below, and 53 to 57 have no charts and a refresh
    // interval of 0.
    for (int i = 0; i < 58; ++i) {
        SCOPED_TRACE(i);
        GVRWndObj* w = doc_->GetWindowAt(i);
        EXPECT_EQ(i, w->GetId());
        EXPECT_EQ(0, w->m_bUserDefined);
        EXPECT_EQ(i < 53 ? 30 : 0, w->m_nRefreshInterval);
        EXPECT_EQ(i >= 47 && i <= 50, w->m_bMultiInstance != 0);
        if (i <= 50) {
            ASSERT_EQ(1, w->GetChartCount());
            EXPECT_EQ(doc_->GetChartAt(i), w->GetChartAt(0));
            EXPECT_EQ(doc_->GetQueryAt(i)->GetTitle(), w->m_strTitle);
        }
        if (i >= 53) {
            EXPECT_EQ(0, w->GetChartCount());
            EXPECT_EQ(i - 53, w->m_nEmptyWindow);
            // Window 53 takes message 4000 and window 57 takes message 4004, while m_nEmptyWindow
            // runs from 0 to 4 beside them.
            EXPECT_EQ(Title(UINT(i + 3947)), w->m_strTitle.GetString());
        }
    }
    EXPECT_EQ(Title(3031), doc_->GetQueryAt(4)->GetTitle().GetString());
    EXPECT_STREQ("Library Cache", doc_->GetQueryAt(4)->GetTitle().GetString());

    // A second call on a built document must add nothing.
    doc_->CreateBuiltIns();
    EXPECT_EQ(70, doc_->GetQueryCount());
    EXPECT_EQ(58, doc_->GetWindowCount());
}

TEST_F(Catalogue, CompositeWindowsShowCopiesOfTheirBaseQueries)
{
    GVRWndObj* multi = doc_->GetWindowAt(51);
    GVRWndObj* overview = doc_->GetWindowAt(52);
    EXPECT_EQ(2, multi->m_nLayout);
    EXPECT_EQ(5, overview->m_nLayout);
    EXPECT_EQ(Title(3156), multi->m_strTitle.GetString());
    EXPECT_EQ(Title(3155), overview->m_strTitle.GetString());
    // Positions of the queries whose titles the six charts repeat. The copies have ids of their
    // own, 51 to 56, so chart k = 2 has id 53 and the title of query 43.
    const int multiBases[] = {39, 41, 43, 44, 45, 46};
    ASSERT_EQ(6, multi->GetChartCount());
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        GVRChObj* c = multi->GetChartAt(k);
        EXPECT_EQ(51 + k, c->GetId());
        EXPECT_EQ(51 + k, c->GetQuery()->GetId());
        EXPECT_EQ(doc_->GetQueryAt(multiBases[k])->GetTitle(), c->m_strTitle);
    }
    ASSERT_EQ(13, overview->GetChartCount());
    // The six copies above end at id 56, so the overview's thirteen begin at 57 and its chart at
    // position 3 has query 60.
    auto* copy = static_cast<GVRSqlQueryObject*>(overview->GetChartAt(3)->GetQuery());
    auto* base = static_cast<GVRSqlQueryObject*>(doc_->GetQueryAt(32));
    EXPECT_EQ(60, copy->GetId());
    EXPECT_EQ(base->m_strSql, copy->m_strSql);
    EXPECT_EQ(base->GetTitle(), copy->GetTitle());
    EXPECT_EQ(base->GetOperationCount(), copy->GetOperationCount());
    // Different addresses show that the copy has its own operation objects and does not share
    // those of the base.
    EXPECT_NE(base->GetOperation(0), copy->GetOperation(0));
    EXPECT_EQ(1, copy->m_bRatio);
    EXPECT_EQ(30, copy->m_nRefreshInterval);
}

// Spot checks on rows that differ from one another: a query with a statement to run before it, one
// with an instance detail query and swapped switches, and one of kind 1 with four operations.
TEST_F(Catalogue, RowsOfTheTableCarryTheirSettings)
{
    auto* q39 = static_cast<GVRSqlQueryObject*>(doc_->GetQueryAt(39));
    EXPECT_STREQ("select sum(phyrds) PHYRDS, sum(phywrts) PHYWRTS from d$fileio", q39->m_strSql.GetString());
    EXPECT_STREQ("begin dap_monitor.fileio; end;", q39->m_strPreQuery.GetString());
    EXPECT_EQ(40, q39->m_nDetailQueryId);
    EXPECT_EQ(47, q39->m_nInstanceQueryId);
    EXPECT_EQ(1, q39->m_bSingleRow);
    EXPECT_EQ(1, q39->m_nSwitch3);   // kind 2

    auto* q43 = static_cast<GVRSqlQueryObject*>(doc_->GetQueryAt(43));
    EXPECT_STREQ("select instance, sum(counter) from d$lockact where from_val = '%s' and to_val = '%s' group by instance ",
                 q43->m_strInstanceDetailQuery.GetString());
    EXPECT_EQ(0, q43->m_nSwitch1);
    EXPECT_EQ(1, q43->m_nSwitch2);

    auto* q2 = doc_->GetQueryAt(2);
    EXPECT_EQ(1, q2->m_nKind);
    EXPECT_EQ(0, q2->m_nSwitch3);   // kind 1 keeps it
    EXPECT_EQ(53, q2->m_nDetailQueryId);
    ASSERT_EQ(4, q2->GetOperationCount());
    EXPECT_EQ(Title(3020), q2->GetOperation(0)->m_strName.GetString());
    EXPECT_EQ(4, q2->GetOperation(0)->m_nValues[0]);
    EXPECT_EQ(1, q2->GetOperation(0)->m_nValues[1]);
    EXPECT_EQ(-1, q2->GetOperation(0)->m_nValues[2]);

    auto* q17 = doc_->GetQueryAt(17);
    // All five values of one operation are compared, so a value put in the wrong column shows up.
    const int five[] = {0, 2, 4, 0, 0};
    for (int v = 0; v < 5; ++v) EXPECT_EQ(five[v], q17->GetOperation(0)->m_nValues[v]);

    // Without a session the library-cache query has no operations.
    EXPECT_EQ(0, doc_->GetQueryAt(4)->GetOperationCount());
    EXPECT_EQ(262144, doc_->GetQueryAt(4)->m_nKind);
}

// Runs on a database of the back end given by the test parameter.
class LibraryCache : public qeltest::BackendTest {};

TEST_P(LibraryCache, OneOperationPerValueColumnOfTheView)
{
    // The order matters: both passes use one database, and the second drops the view that the
    // first created.
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView ? "with-view" : "without-view");
        if (withView)
            db_->Exec("CREATE TABLE \"v$librarycache\" (namespace VARCHAR(20), gets INTEGER, gethits INTEGER, "
                      "pins INTEGER, pinhits INTEGER, reloads INTEGER, invalidations INTEGER)");
        else
            db_->Exec("DROP TABLE \"v$librarycache\"");
        CoFimbSes ses;
        ASSERT_EQ(0, ses.OpenSession(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str(), 0));
        CoFimbStmt stmt;
        stmt.SetSession(&ses);
        // Each pass builds its own document, so the counters go back to the start as they do in
        // the fixture.
        GVRDoc::ResetIdCounters();
        GVRDoc doc;
        // The statement must be bound, with its session open, before CreateBuiltIns, because the
        // operations are settled while the catalogue is built.
        doc.m_pStmt = &stmt;
        doc.m_bBuiltInsWanted = 1;
        doc.CreateBuiltIns();
        GVRQueryObject* q = doc.GetQueryAt(4);
        // The namespace column comes first in the view and gets no operation. That shifts the
        // column numbers by one: gets is column 1 and invalidations is column 6.
        const char* names[] = {"gets", "gethits", "pins", "pinhits", "reloads", "invalidations"};
        ASSERT_EQ(withView ? 6 : 0, q->GetOperationCount());
        for (int i = 0; i < q->GetOperationCount(); ++i) {
            EXPECT_STREQ(names[i], q->GetOperation(i)->m_strName.GetString());
            EXPECT_EQ(i + 1, q->GetOperation(i)->m_nValues[1]);
            EXPECT_EQ(0, q->GetOperation(i)->m_nValues[0]);
            EXPECT_EQ(-1, q->GetOperation(i)->m_nValues[4]);
        }
        // The kind stays the same whether or not the view was there.
        EXPECT_EQ(262144, q->m_nKind);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LibraryCache, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
