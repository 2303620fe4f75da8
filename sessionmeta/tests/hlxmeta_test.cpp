// HLXMETA from a client program on both back ends: the client opens its own
// session and statement, hands them to HLXMetaData, and answers the
// library's message boxes through the framework's test hook.  A fixture
// fills the dictionary tables of a fresh database for each case.
#include "hlxmetafixture.h"
#include "testdb.h"

#include "cofimbses.h"
#include "cofimbstmt.h"
#include "framework.h"
#include "fxtesthook.h"
#include "hlxmeta_res.h"
#include "hlxmetadata.h"
#include "qelsqladmin.h"

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace {

using qelsql::Backend;
using T = HLXMetaData;

using hlxfix::kAllObjects;

// The expected texts are loaded by number, so the tests compare which message was shown and do not
// repeat its wording.
std::string Msg(UINT n)
{
    LythString t;
    t.LoadMessage(n, "HLX", 1);
    return t.GetString();
}

// A message box as the test hook recorded it, with its text copied so that it can be compared
// after further calls.
struct Box {
    std::string text;
    UINT type;
};

// Gives each case a database with the dictionary installed and the message box hook switched on,
// so that boxes are recorded and answered without a user.
class Meta : public qeltest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Without a database there is nothing to prepare, and the lines below would use a null
        // pointer.
        if (!db_) return;
        auto s = db_->Logon();
        qelsql::Error err;
        ASSERT_TRUE(qelsql::admin::InstallDictionary(*s, &err)) << err.detail;
        // The dictionary helpers read user_ when they are called, so a case that logs on as
        // someone else must change it before it calls them.
        user_ = db_->User();
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override { FxTestHook::Enable(FALSE); }

    // The dictionary helpers over this case's database and user.
    void SeeObjects(const std::vector<std::string>& names, bool planTable = true)
    {
        hlxfix::SeeObjects(*db_, user_, names, planTable);
    }
    void SeeEverything() { SeeObjects(hlxfix::AllObjects()); }
    // The pairs are name and class number.
    void Statistics(const std::vector<std::pair<std::string, int>>& stats) { hlxfix::Statistics(*db_, stats); }
    // Both strings go in as SQL literals: a name brings its own quotes, which lets a case pass
    // NULL for either column.
    void Audit(const std::vector<std::pair<std::string, std::string>>& rows) { hlxfix::Audit(*db_, rows); }
    void Fill() { hlxfix::Fill(*db_, user_); }

    // Initialize through a session of the client's own, as user/password.
    int Init(HLXMetaData& meta, const std::string& user, const std::string& password)
    {
        // Clears the records first, so Boxes() afterwards tells about this run alone.
        FxTestHook::ClearRecords();
        CoFimbSes ses;
        EXPECT_EQ(0, ses.OpenSession(user.c_str(), password.c_str(), db_->Service().c_str(), 0))
            << ses.GetLastError().GetString();
        CoFimbStmt stmt;
        // The statement must be tied to the open session before Initialize runs SQL through it.
        stmt.SetSession(&ses);
        CDocument doc;
        // Document, statement and session end with this function, while the caller goes on
        // querying meta. That works because the object keeps no pointer to any of them, only what
        // it has read.
        return meta.Initialize(&doc, &ses, &stmt);
    }
    int Init(HLXMetaData& meta) { return Init(meta, db_->User(), db_->Password()); }

    static std::vector<Box> Boxes()
    {
        std::vector<Box> out;
        for (const FxMessageBoxRecord& r : FxTestHook::GetMessageBoxes())
            out.push_back(Box{std::string(r.strText), r.nType});
        return out;
    }
    static std::vector<std::string> Walk(HLXMetaData& meta, T::TableType type, std::vector<WORD>* indexes = nullptr)
    {
        std::vector<std::string> texts;
        WORD pos = meta.GetFirstPosition();
        // A text that GetNextColumn does not write keeps this value, or the text of the step
        // before, so a walk without data shows up in the result.
        LythString text("unchanged");
        WORD index = 0;
        while (meta.GetNextColumn(type, &pos, &text, &index)) {
            texts.push_back(text.GetString());
            if (indexes) indexes->push_back(index);
            // Keeps a walk that fails to advance from running for ever. The longest list expected
            // here has 121 entries.
            if (texts.size() > 1000) break;
        }
        return texts;
    }

    std::string user_;
};

const UINT kWarning = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL;
const UINT kFatal = MB_RETRYCANCEL | MB_ICONSTOP | MB_TASKMODAL;

// Covers the normal path with one optional view missing: the warning is shown, the load still
// answers 1, and the missing view alone has the flag 0.
TEST_P(Meta, AllButVLockGivesOneWarningAndIsReady)
{
    Fill();
    std::vector<std::string> names(std::begin(kAllObjects), std::end(kAllObjects));
    names.erase(names.begin() + 5);   // V$LOCK
    SeeObjects(names);
    // Created with new and counted, since the last line of this case checks that Release reaches
    // 0. Cases that keep the object on the stack must not call Release.
    HLXMetaData* meta = new HLXMetaData;
    meta->AddRef();
    EXPECT_EQ(1, Init(*meta));
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(Msg(1002), boxes[0].text);
    EXPECT_EQ(kWarning, boxes[0].type);
    for (int v = 0; v <= 10; ++v) {
        SCOPED_TRACE(v);
        // Value 9 names no table and is checked separately below.
        if (v == 9) continue;
        EXPECT_EQ(v == 5 ? 0 : 1, meta->IsTableAvailable(T::AvailableTables(v)));
    }
    // Out of range: reported, answered 0.
    EXPECT_EQ(0, meta->IsTableAvailable(T::AvailableTables(9)));
    EXPECT_EQ(0, meta->IsTableAvailable(T::AvailableTables(11)));
    EXPECT_EQ(0, meta->IsTableAvailable(T::AvailableTables(-3)));
    EXPECT_EQ(5, meta->GetNumStatnames());

    // Session columns in column order.
    std::vector<std::string> cols = Walk(*meta, T::SessionColumns);
    // The first and last names together with the size show that no row is lost at either end.
    ASSERT_EQ(121u, cols.size());
    EXPECT_EQ("COL0", cols[0]);
    EXPECT_EQ("COL120", cols[120]);
    EXPECT_EQ(0u, meta->Release());
}

// V$STATNAME is the second view looked for. The flag of V$SESSION before it is therefore set,
// while V$SESSTAT and V$LOCK stay 0 although the server lists them.
TEST_P(Meta, AMissingRequiredViewStopsAtOnceWithTheUsersAnswer)
{
    Fill();
    // Both buttons of the box are tried, because Initialize must hand back the answer itself and
    // not merely something other than 1.
    for (int answer : {IDRETRY, IDCANCEL}) {
        SCOPED_TRACE(answer);
        SeeObjects({"V$SESSION", "V$SESSTAT", "V$LOCK"});
        HLXMetaData meta;
        FxTestHook::Enable(TRUE);
        // The answer has to be waiting before Initialize opens the box.
        FxTestHook::PushMessageBoxAnswer(answer);
        EXPECT_EQ(answer, Init(meta));
        std::vector<Box> boxes = Boxes();
        ASSERT_EQ(1u, boxes.size());
        LythString expected;
        expected.Format(Msg(3).c_str(), "V$STATNAME");
        EXPECT_EQ(expected.GetString(), boxes[0].text);
        EXPECT_EQ(kFatal, boxes[0].type);
        EXPECT_EQ(1, meta.IsTableAvailable(T::VSession));
        EXPECT_EQ(0, meta.IsTableAvailable(T::VSesstat));   // not looked for
        EXPECT_EQ(0, meta.IsTableAvailable(T::VLock));
    }
}

// Checks the lookups that need no statistic class, and that indexes and types out of range leave
// the caller's text alone.
TEST_P(Meta, PseudoColumnsTableNamesAndTranslation)
{
    Fill();
    HLXMetaData meta;
    ASSERT_EQ(1, Init(meta));
    std::vector<WORD> idx;
    EXPECT_EQ((std::vector<std::string>{Msg(3037), Msg(3038), Msg(3039), Msg(3040), Msg(3041)}),
              Walk(meta, T::SessionSummary, &idx));
    // For pseudo-columns the index equals the position, as no index array lies between them.
    EXPECT_EQ((std::vector<WORD>{0, 1, 2, 3, 4}), idx);

    const struct {
        const char* id;
        int type;
        WORD index;
        std::vector<WORD> columns;
    } cases[] = {
        {"pseudo-0", 5, 0, {39, 40}},       {"pseudo-1", 5, 1, {12}}, {"pseudo-4", 5, 4, {4, 5}},
        {"pseudo-5", 5, 5, {119, 120}},     {"pseudo-past-end", 5, 9, {9}}, {"plain", 0, 7, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Filled with a value that none of the cases expects, so an entry that is counted but not
        // written fails the comparison.
        WORD out[2] = {0xEEEE, 0xEEEE};
        const WORD n = meta.TranslateColumnIndex(T::TableType(c.type), c.index, out);
        ASSERT_EQ(c.columns.size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(c.columns[i], out[i]);
    }

    LythString text("unchanged");
    meta.GetColumnName(T::SessionSummary, 5, &text);
    // The sixth pseudo-column has a name although the walk above stops after five.
    EXPECT_EQ(Msg(3042), text.GetString());
    // Types 3 and 4 are valid but hold no columns, so they have a table name and an empty walk.
    // Types 15 and 99 lie past the end and get neither.
    for (int type : {3, 4, 15, 99}) {
        SCOPED_TRACE(type);
        text = "unchanged";
        meta.GetColumnName(T::TableType(type), 0, &text);
        EXPECT_STREQ("unchanged", text.GetString());
        meta.GetTableName(T::TableType(type), &text);
        if (type > 14) EXPECT_STREQ("unchanged", text.GetString());
        WORD pos = 0;
        EXPECT_EQ(0, meta.GetNextColumn(T::TableType(type), &pos, &text, nullptr));
    }
    // Rows past the data are not read.
    text = "unchanged";
    meta.GetColumnName(T::SessionColumns, 121, &text);
    meta.GetColumnName(T::SessionSummary, 6, &text);
    // Type 7 is a statistic class, so the index is checked against the whole statistic list. Fill
    // gives five statistics, which makes row 5 the first one past the end.
    meta.GetColumnName(T::TableType(7), 5, &text);
    EXPECT_STREQ("unchanged", text.GetString());
    meta.GetColumnName(T::SessionColumns, 120, &text);
    EXPECT_STREQ("COL120", text.GetString());

    // The numbers are written out again here, so that a changed order in the object's own table is
    // noticed.
    const LONG ids[15] = {3054, 3053, 3081, 3019, 3055, 3043, 3044, 3045, 3046, 3047, 3048, 3049, 3050, 3051, 3052};
    for (int t = 0; t < 15; ++t) {
        meta.GetTableName(T::TableType(t), &text);
        EXPECT_EQ(Msg(UINT(ids[t])), text.GetString()) << t;
    }
    WORD pos = 0;
    // A null position or a null text answers 0 and leaves the walk where it was.
    EXPECT_EQ(0, meta.GetNextColumn(T::SessionColumns, nullptr, &text, nullptr));
    EXPECT_EQ(0, meta.GetNextColumn(T::SessionColumns, &pos, nullptr, nullptr));
}

// Names and classes come from separate queries, so pairing them by row number would break as soon
// as the two orders differ.
TEST_P(Meta, StatisticsArePairedWithTheirOwnClassWhateverTheRowOrder)
{
    Fill();
    // An index on the class lets the server read the classes in class
    // order, not in the names' order.
    db_->Exec("CREATE INDEX hlx_stat_class ON qel_dict_statname (class)");
    // Classes 1, 2 and 8 belong to types 6, 7 and 9. The 72 is none of the single class numbers,
    // so "redo size" falls into the last list, type 14.
    Statistics({{"logons cumulative", 1}, {"user calls", 2}, {"recursive calls", 2}, {"redo size", 72},
                {"consistent gets", 8}, {"no class", 0}});
    HLXMetaData meta;
    ASSERT_EQ(1, Init(meta));
    EXPECT_EQ(6, meta.GetNumStatnames());
    EXPECT_EQ((std::vector<std::string>{"logons cumulative"}), Walk(meta, T::TableType(6)));
    std::vector<WORD> rows;
    EXPECT_EQ((std::vector<std::string>{"user calls", "recursive calls"}), Walk(meta, T::TableType(7), &rows));
    // These are rows of the statistic list. The positions within the class would be 0 and 1.
    EXPECT_EQ((std::vector<WORD>{1, 2}), rows);
    EXPECT_EQ((std::vector<std::string>{}), Walk(meta, T::TableType(8)));
    EXPECT_EQ((std::vector<std::string>{"consistent gets"}), Walk(meta, T::TableType(9)));
    EXPECT_EQ((std::vector<std::string>{"redo size"}), Walk(meta, T::TableType(14)));
    // Class 0 joins no list and leaves the pseudo-columns' count alone.
    EXPECT_EQ(5u, Walk(meta, T::SessionSummary).size());
    LythString text;
    // Hands a row number from the walk back in, which is how a caller gets from a stored index to
    // the name.
    meta.GetColumnName(T::TableType(7), 2, &text);
    EXPECT_STREQ("recursive calls", text.GetString());
}

// The largest number is 5, so the table has six entries, 0 to 5. Number 2 is a gap, 4 is another,
// 5 has no name, and the row without a number takes no entry.
TEST_P(Meta, AuditActionsTableIsSizedByTheLargestNumber)
{
    Fill();
    Audit({{"0", "'UNKNOWN'"}, {"1", "'CREATE TABLE'"}, {"3", "'SELECT'"}, {"5", "NULL"}, {"NULL", "'NO NUMBER'"}});
    HLXMetaData meta;
    ASSERT_EQ(1, Init(meta));
    EXPECT_TRUE(Boxes().empty());
    LythString text;
    const struct {
        DWORD action;
        std::string name;
    } cases[] = {{0, "UNKNOWN"}, {1, "CREATE TABLE"}, {2, Msg(3200)}, {3, "SELECT"},
                 {4, Msg(3200)}, {5, Msg(3200)}, {6, Msg(3200)}, {0xFFFFFFFF, Msg(3200)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        text = "x";
        meta.GetAuditAction(c.action, &text);
        EXPECT_EQ(c.name, text.GetString());
    }
    // The audit rows were released once the table was built.
    std::vector<WORD> rows;
    // The count of five rows outlives the released data, so the walk still takes five steps but
    // writes no text.
    std::vector<std::string> texts = Walk(meta, T::AuditActions, &rows);
    EXPECT_EQ((std::vector<WORD>{0, 1, 2, 3, 4}), rows);
    for (const std::string& t : texts) EXPECT_EQ("unchanged", t);
}

// Two ways to be without audit actions: the view is not listed, so no query is run, or it is
// listed and its query fails. Both cost one warning and still end with 1.
TEST_P(Meta, AuditActionsAreOptional)
{
    Fill();
    // Stops one short of the end, which leaves out the last name, AUDIT_ACTIONS.
    std::vector<std::string> names(std::begin(kAllObjects), std::end(kAllObjects) - 1);
    SeeObjects(names);
    {
        HLXMetaData meta;
        EXPECT_EQ(1, Init(meta));
        std::vector<Box> boxes = Boxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(Msg(1016), boxes[0].text);
        EXPECT_EQ(kWarning, boxes[0].type);
        LythString text("x");
        meta.GetAuditAction(1, &text);
        // The empty text stands for a table that was never built, unlike message 3200, which
        // stands for an action without a name.
        EXPECT_STREQ("", text.GetString());   // never built
        EXPECT_EQ(0, meta.IsTableAvailable(T::AuditActionsTable));
    }
    // Listed, but the query fails: a warning, and the object is ready.
    SeeEverything();
    // Dropped after the object list is filled, so the check still finds the view and the failure
    // comes from the query itself.
    db_->Exec("DROP TABLE qel_dict_audit_actions");
    HLXMetaData meta;
    EXPECT_EQ(1, Init(meta));
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    // The box starts with the database's own error text, which differs between back ends, so only
    // the library's message is searched for.
    EXPECT_NE(std::string::npos, boxes[0].text.find(Msg(1016))) << boxes[0].text;
    EXPECT_EQ(kWarning, boxes[0].type);
    EXPECT_EQ(5, meta.GetNumStatnames());
}

// The second run finds less than the first, so flags, counts or index entries left over from the
// first would show up as extra results.
TEST_P(Meta, ARepeatedInitializeStartsClean)
{
    Fill();
    HLXMetaData meta;
    ASSERT_EQ(1, Init(meta));
    EXPECT_EQ(1, meta.IsTableAvailable(T::VLock));
    std::vector<std::string> names(std::begin(kAllObjects), std::end(kAllObjects));
    names.erase(names.begin() + 5);
    // With V$LOCK gone and the plan table hidden, the second run shows two warnings. Both are OK
    // boxes, so the result is still 1.
    SeeObjects(names, false);
    Statistics({{"user calls", 2}});
    ASSERT_EQ(1, Init(meta));
    EXPECT_EQ(0, meta.IsTableAvailable(T::VLock));
    EXPECT_EQ(0, meta.IsTableAvailable(T::PlanTable));
    EXPECT_EQ(1, meta.GetNumStatnames());
    EXPECT_EQ((std::vector<std::string>{"user calls"}), Walk(meta, T::TableType(7)));
    EXPECT_TRUE(Walk(meta, T::TableType(6)).empty());
    EXPECT_TRUE(Walk(meta, T::TableType(14)).empty());
}

TEST_P(Meta, AUserNameWithAnApostropheIsQuoted)
{
    Fill();
    // Roles are shared by a whole PostgreSQL server and not bound to one database, so the process
    // number keeps test runs side by side from creating the same role.
    const std::string user = "o'brannagh" + std::to_string(getpid());
    const std::string password = "quoted-user-password";
    if (GetParam() == Backend::Sqlite) {
        qelsql::Error err;
        ASSERT_TRUE(qelsql::admin::SetSqliteUser(db_->File(), user, password, &err)) << err.detail;
    } else {
        // The double quotes make the name an identifier that keeps its lower case and its
        // apostrophe. The object turns the name to upper case before it looks it up.
        db_->Exec("CREATE ROLE \"" + user + "\" LOGIN PASSWORD '" + password + "'");
        db_->Exec("GRANT SELECT ON ALL TABLES IN SCHEMA public TO \"" + user + "\"");
    }
    // Must come before SeeEverything, which enters the objects for the user named here.
    user_ = user;
    SeeEverything();   // the even entries are the user's own views
    HLXMetaData meta;
    EXPECT_EQ(1, Init(meta, user, password));
    // No box at all means the catalogue query parsed and found each view. A single undoubled
    // apostrophe would have ended the literal early.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(1, meta.IsTableAvailable(T::VSession));
    EXPECT_EQ(1, meta.IsTableAvailable(T::VSqltext));
    if (GetParam() == Backend::Postgres) {
        // PostgreSQL refuses to drop a role that still holds privileges, so they are revoked
        // first. The session of this user already ended inside Init.
        db_->Exec("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM \"" + user + "\"");
        db_->Exec("DROP ROLE \"" + user + "\"");
    }
}

// No metadata object is made here. The strings are found because loading the library adds its
// resources to the chain that the client's LoadString searches.
TEST_P(Meta, TheSqlTextsAreVisibleToTheClient)
{
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {1113, "SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS\nWHERE TABLE_NAME = 'V_$SESSION'\nORDER BY COLUMN_ID"},
        {1114, "SELECT NAME\nFROM V$STATNAME"},
        {1117, "SELECT * FROM V$VERSION"},
        {1118, "END OF METADATA QUERIES"},
        {1119, "SELECT CLASS\nFROM V$STATNAME"},
    };
    for (const auto& c : cases) {
        CString s;
        EXPECT_TRUE(s.LoadString(c.id)) << c.id;
        EXPECT_STREQ(c.text, s) << c.id;
    }
}

// Needs no database, so it is a plain test that runs once and not once per back end.
TEST(MetaObject, QueryInterfaceAnswersIUnknownOnly)
{
    HLXMetaData* meta = new HLXMetaData;
    EXPECT_EQ(1u, meta->AddRef());
    // Starts as a non-null value, so that the check below proves the refusal really wrote null.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, meta->QueryInterface(IID_IDispatch, &p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(S_OK, meta->QueryInterface(IID_IUnknown, &p));
    EXPECT_EQ(static_cast<IUnknown*>(meta), p);
    // The successful query added a reference, so the count goes from 2 back to 1 and the object is
    // still alive for the lines below.
    EXPECT_EQ(1u, meta->Release());
    LythString text("x");
    meta->GetAuditAction(0, &text);
    // Nothing has been loaded yet, so there is no audit table and the text becomes empty.
    EXPECT_STREQ("", text.GetString());
    // A null statement is refused before the document or the session is used, so all three can be
    // null.
    EXPECT_EQ(0, meta->Initialize(nullptr, nullptr, nullptr) == IDCANCEL ? 0 : 1);
    EXPECT_EQ(0u, meta->Release());
}

// Runs each TEST_P case above once for every back end.
INSTANTIATE_TEST_SUITE_P(Backends, Meta, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace

int main(int argc, char** argv)
{
    // The framework and the data set library are started before the tests, since the cases load
    // messages and open sessions through them.
    AfxFrameworkInit();
    GorvaInit();
    HLXMetaInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
