// The system's dialect running on both back ends: binds by number,
// sequences, DUAL, SELECT UNIQUE, (+), conversions between numbers and
// texts, NULLs, raw bytes, the dictionary views and describe.
#include "testdb.h"

#include "qelsqladmin.h"

#include <algorithm>

namespace {

using qeltest::RunSql;
using qeltest::Value;
using qelsql::Backend;
using qelsql::Error;
using Rows = std::vector<std::string>;

// Gives each test the table items and an open session. The tests are parameterized by back end,
// and where the two may rightly differ they ask traits() for the expected result, not the back
// end's name.
class Dialect : public qeltest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Without a database the setup stops before db_ is dereferenced, and s_ stays null.
        if (!db_) return;
        // The byte column is the one type that the two back ends spell differently here; the rest
        // of the table definition is shared.
        const std::string raw = GetParam() == Backend::Sqlite ? "BLOB" : "BYTEA";
        db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30), qty INTEGER, "
                  "note VARCHAR(200), data " + raw + ")");
        s_ = db_->Logon();
        ASSERT_TRUE(s_);
    }

    std::unique_ptr<qelsql::Session> s_;
};

// Each case gets the same bind vector, 7, seven, 70, while the placeholders change places. If
// binds were taken by position in the text, the reversed case would store 7 in qty and 70 in id.
TEST_P(Dialect, BindsAreTakenByNumberWhateverTheirOrderInTheText)
{
    const struct {
        const char* id;
        const char* insert;
    } cases[] = {
        {"in-order", "INSERT INTO items (id, name, qty) VALUES (:1, :2, :3)"},
        {"reversed", "INSERT INTO items (qty, name, id) VALUES (:3, :2, :1)"},
        {"shuffled", "INSERT INTO items (name, id, qty) VALUES (:2, :1, :3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        RunSql(*s_, c.insert, {Value::Int(7), Value::Text("seven"), Value::Int(70)});
        EXPECT_EQ(Rows{"7|seven|70"}, RunSql(*s_, "SELECT id, name, qty FROM items"));
        // The row is removed so that the next case can insert the primary key 7 again and the
        // SELECT sees one row only.
        RunSql(*s_, "DELETE FROM items WHERE id = :1", {Value::Int(7)});
    }
    // One bind standing twice; the second bind named before the first.
    RunSql(*s_, "INSERT INTO items (id, qty) VALUES (:1, :2)", {Value::Int(1), Value::Int(2)});
    // The table now holds (1, 2) and (3, 1) as id and qty, chosen so that the value 1 matches one
    // row by id and the other by qty.
    RunSql(*s_, "INSERT INTO items (id, qty) VALUES (:1, :2)", {Value::Int(3), Value::Int(1)});
    // A single value serves both places: id = 1 finds row 1 and qty = 1 finds row 3.
    EXPECT_EQ((Rows{"1", "3"}), RunSql(*s_, "SELECT id FROM items WHERE id = :1 OR qty = :1 ORDER BY id", {Value::Int(1)}));
    // Bind 1 is 3 and bind 2 is 1, which finds row 3. Taken in text order the query would ask for
    // qty = 3 and id = 1, and no row has that.
    EXPECT_EQ(Rows{"3"}, RunSql(*s_, "SELECT id FROM items WHERE qty = :2 AND id = :1", {Value::Int(3), Value::Int(1)}));
}

TEST_P(Dialect, BindMistakesAreRefused)
{
    Error err;
    auto st = s_->Prepare("SELECT id FROM items WHERE id = :1 AND qty = :3", &err);
    ASSERT_TRUE(st) << err.detail;
    // The count is the highest number in the text, not the number of placeholders: :1 and :3 give
    // 3.
    EXPECT_EQ(3, st->BindCount());
    // Position 2 lies within the count but does not stand in the text, so it is refused just like
    // position 4, which lies beyond it.
    EXPECT_FALSE(st->BindInt(2, 1, &err));
    EXPECT_EQ(qelsql::kBadBindPosition, err.code);
    EXPECT_FALSE(st->BindInt(4, 1, &err));
    EXPECT_EQ(qelsql::kBadBindPosition, err.code);
    ASSERT_TRUE(st->BindInt(1, 1, &err));
    // Only bind 1 has a value at this point. The gap at 2 needs none, but 3 is still open, so
    // execution is refused.
    EXPECT_FALSE(st->Execute(&err));
    EXPECT_EQ(qelsql::kNotAllBound, err.code);
    // An explicit NULL counts as bound. The comparison qty = NULL is never true, so the statement
    // runs and the first fetch reports the end of the rows.
    ASSERT_TRUE(st->BindNull(3, &err));
    EXPECT_TRUE(st->Execute(&err)) << err.detail;
    EXPECT_EQ(0, st->Fetch(&err));
}

// The expected numbers build on each other through the whole test, so adding or removing a draw
// shifts every later expectation.
TEST_P(Dialect, SequencesDrawInInsertsAndFromDualAndCurrvalIsPerSession)
{
    Error err;
    // The commit makes the sequence visible to the second session and keeps it out of reach of the
    // rollback further down.
    ASSERT_TRUE(s_->CreateSequence("item_sequence", &err) && s_->Commit(&err)) << err.detail;
    const std::string insert = "INSERT INTO items (id, name) VALUES (item_sequence.NEXTVAL, :1)";
    RunSql(*s_, insert, {Value::Text("a")});
    RunSql(*s_, insert, {Value::Text("b")});
    ASSERT_TRUE(s_->Commit(&err)) << err.detail;
    EXPECT_EQ((Rows{"1|a", "2|b"}), RunSql(*s_, "SELECT id, name FROM items ORDER BY id"));
    // The two inserts drew 1 and 2, so this draw gives 3.
    EXPECT_EQ(Rows{"3"}, RunSql(*s_, "SELECT item_sequence.NEXTVAL FROM DUAL"));
    // The upper-case spelling must reach the same sequence, and reading CURRVAL must not advance
    // it.
    EXPECT_EQ(Rows{"3"}, RunSql(*s_, "SELECT ITEM_SEQUENCE.CURRVAL FROM DUAL"));

    auto other = db_->Logon();
    ASSERT_TRUE(other);
    // This session has drawn nothing yet, so CURRVAL is an error here although the first session
    // already stands at 3.
    RunSql(*other, "SELECT item_sequence.CURRVAL FROM DUAL", {}, &err);
    EXPECT_EQ(qelsql::kCurrvalUndefined, err.code) << err.detail;
    EXPECT_EQ(Rows{"4"}, RunSql(*other, "SELECT item_sequence.NEXTVAL FROM DUAL"));
    // The other session has just drawn 4, but CURRVAL here still answers with this session's own
    // last draw.
    EXPECT_EQ(Rows{"3"}, RunSql(*s_, "SELECT item_sequence.CURRVAL FROM DUAL"));

    // A draw outside a transaction is kept even if nothing commits.
    other.reset();
    // The other session ended without a commit and its draw of 4 is still used up, so 5 follows.
    EXPECT_EQ(Rows{"5"}, RunSql(*s_, "SELECT item_sequence.NEXTVAL FROM DUAL"));

    // A draw inside a transaction that rolls back.
    RunSql(*s_, insert, {Value::Text("c")});
    ASSERT_TRUE(s_->Rollback(&err));
    // The insert drew 6 before the rollback. Where the rollback takes the draw back, 6 comes
    // again; otherwise it is lost and 7 follows.
    EXPECT_EQ(Rows{traits().sequenceDrawUndoneByRollback ? "6" : "7"},
              RunSql(*s_, "SELECT item_sequence.NEXTVAL FROM DUAL"));

    // A sequence that does not exist, whether the server notices at
    // prepare or at execute.
    RunSql(*s_, "SELECT no_such_sequence.NEXTVAL FROM DUAL", {}, &err);
    EXPECT_EQ(qelsql::kSequenceMissing, err.code) << err.detail;
}

// The first two outer-join cases name columns without a table, so the rule has to look them up in
// the catalogue. The third uses aliases and puts the mark on the left of the equals sign, so both
// sides are covered.
TEST_P(Dialect, DualUniqueAndOuterJoinsReadAsTheSystemExpects)
{
    // Job 1 points to collection 0, which has no row in colls, and job 2 points to collection 20,
    // which has one. The name same stands twice so that SELECT UNIQUE has a duplicate to drop.
    db_->Exec("CREATE TABLE jobs (job_id INTEGER, job_collection_id INTEGER);"
              "CREATE TABLE colls (collection_id INTEGER, collection_name VARCHAR(30));"
              "INSERT INTO jobs VALUES (1, 0);"
              "INSERT INTO jobs VALUES (2, 20);"
              "INSERT INTO colls VALUES (20, 'second');"
              "INSERT INTO items (id, name) VALUES (1, 'same');"
              "INSERT INTO items (id, name) VALUES (2, 'same');"
              "INSERT INTO items (id, name) VALUES (3, 'other');");
    const struct {
        const char* id;
        const char* sql;
        std::vector<Value> binds;
        // A row is its columns joined by a bar, with NULL as empty text: 0| is a job whose
        // collection was not found. An empty list means that no row may come back.
        Rows rows;
    } cases[] = {
        {"dual", "SELECT 7 FROM DUAL", {}, {"7"}},
        {"dual-with-condition", "SELECT 7 FROM DUAL WHERE 1 = :1", {Value::Int(2)}, {}},
        {"select-unique", "SELECT UNIQUE name FROM items ORDER BY name", {}, {"other", "same"}},
        {"outer-join-without-match",
         "SELECT  job_collection_id,  collection_name  FROM jobs, colls  WHERE job_id=:1 AND job_collection_id = "
         "collection_id (+)",
         {Value::Int(1)},
         {"0|"}},
        {"outer-join-with-match",
         "SELECT  job_collection_id,  collection_name  FROM jobs, colls  WHERE job_id=:1 AND job_collection_id = "
         "collection_id (+)",
         {Value::Int(2)},
         {"20|second"}},
        {"outer-join-keeps-every-row",
         "SELECT job_id, collection_name FROM jobs j, colls c WHERE c.collection_id (+) = j.job_collection_id "
         "ORDER BY job_id",
         {},
         {"1|", "2|second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.rows, RunSql(*s_, c.sql, c.binds));
    }
}

// Each value is written through one kind of bind and then read back from the same fetched row both
// as text and as a number. NULL and empty text read as an empty text and as the number 0, without
// an error.
TEST_P(Dialect, ColumnsWrittenAsOneKindReadAsTheOther)
{
    const struct {
        const char* id;
        const char* column;
        Value value;
        const char* text;     // read as text
        bool numberOk;        // read as a number succeeds
        double number;
    } cases[] = {
        {"number-into-text-column", "note", Value::Int(42), "42", true, 42},
        {"fraction-into-text-column", "note", Value::Double(12.5), "12.5", true, 12.5},
        {"numeric-text-into-number-column", "qty", Value::Text("5"), "5", true, 5},
        {"text-that-is-no-number", "note", Value::Text("abc"), "abc", false, 0},
        {"null-text", "name", Value::Null(), "", true, 0},
        {"null-number", "qty", Value::Null(), "", true, 0},
        {"empty-text", "note", Value::Text(""), "", true, 0},
    };
    // Every case inserts under its own id, so rows of earlier cases can stay and the SELECT still
    // finds exactly one.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ++id;
        RunSql(*s_, std::string("INSERT INTO items (id, ") + c.column + ") VALUES (:1, :2)", {Value::Int(id), c.value});
        Error err;
        auto st = s_->Prepare(std::string("SELECT ") + c.column + " FROM items WHERE id = :1", &err);
        ASSERT_TRUE(st) << err.detail;
        ASSERT_TRUE(st->BindInt(1, id, &err) && st->Execute(&err)) << err.detail;
        ASSERT_EQ(1, st->Fetch(&err)) << err.detail;
        EXPECT_EQ(c.text, st->GetText(0));
        // No case expects -1, so a successful read that stores nothing is noticed.
        double v = -1;
        EXPECT_EQ(c.numberOk, st->GetNumber(0, &v, &err));
        if (c.numberOk) {
            EXPECT_DOUBLE_EQ(c.number, v);
        } else {
            EXPECT_EQ(qelsql::kInvalidNumber, err.code);
        }
        // IsNull is checked only for the NULL cases. Whether an empty text is stored as NULL is
        // left open.
        if (c.value.kind == Value::Kind::Null) {
            EXPECT_TRUE(st->IsNull(0));
        }
    }
}

TEST_P(Dialect, RawBytesKeepEveryByte)
{
    // The length 12 keeps both the leading and the trailing NUL, where a plain C string would end
    // at once. The blank after \x7f also ends that hex escape.
    const std::string bytes("\x00\x01\xff\x7f secret\x00", 12);
    RunSql(*s_, "INSERT INTO items (id, data) VALUES (:1, :2)", {Value::Int(1), Value::Raw(bytes)});
    RunSql(*s_, "INSERT INTO items (id, data) VALUES (:1, :2)", {Value::Int(2), Value::Raw("")});
    Error err;
    auto st = s_->Prepare("SELECT data FROM items ORDER BY id", &err);
    ASSERT_TRUE(st && st->Execute(&err)) << err.detail;
    std::string got;
    ASSERT_EQ(1, st->Fetch(&err));
    ASSERT_TRUE(st->GetRaw(0, &got, &err));
    EXPECT_EQ(bytes, got);
    // Read as text, raw bytes appear as two upper-case hex digits each, so 12 bytes give 24
    // characters.
    EXPECT_EQ("0001FF7F2073656372657400", st->GetText(0));
    double v;
    // Bytes are refused as a number because of their kind, with another error code than a text
    // such as abc, which gives kInvalidNumber.
    EXPECT_FALSE(st->GetNumber(0, &v, &err));
    EXPECT_EQ(qelsql::kInconsistentTypes, err.code);
    ASSERT_EQ(1, st->Fetch(&err));
    // The string still holds the first row's bytes, so this also shows that reading an empty value
    // clears it.
    ASSERT_TRUE(st->GetRaw(0, &got, &err));
    EXPECT_EQ("", got);
    EXPECT_EQ(0, st->Fetch(&err));
}

TEST_P(Dialect, DictionaryViewsReadFromTheirStandIns)
{
    Error err;
    ASSERT_TRUE(qelsql::admin::InstallDictionary(*s_, &err)) << err.detail;
    ASSERT_TRUE(qelsql::admin::InstallDictionary(*s_, &err)) << err.detail;   // present: nothing to do
    // Some rows are inserted twice on purpose: the views must return each once through SELECT
    // UNIQUE.
    db_->Exec("INSERT INTO qel_dict_all_users VALUES ('SYS', 0);"
              "INSERT INTO qel_dict_all_users VALUES ('SYS', 0);"
              "INSERT INTO qel_dict_all_users VALUES ('SCOWL', 42);"
              "INSERT INTO qel_dict_event_name VALUES ('db file sequential read', 7);"
              "INSERT INTO qel_dict_event_name VALUES ('db file sequential read', 7);"
              "INSERT INTO qel_dict_event_name VALUES ('latch free', 3);");
    // The query has no ORDER BY, so the rows are sorted here before they are compared.
    Rows users = RunSql(*s_, "SELECT UNIQUE username,  user_id FROM sys.all_users ");
    std::sort(users.begin(), users.end());
    EXPECT_EQ((Rows{"SCOWL|42", "SYS|0"}), users);
    // Both the view name with $ and the column name with # must come through the quoting rule as
    // well as the dictionary mapping.
    Rows events = RunSql(*s_, "SELECT UNIQUE name,  event# FROM v$event_name ");
    std::sort(events.begin(), events.end());
    EXPECT_EQ((Rows{"db file sequential read|7", "latch free|3"}), events);
}

// Nothing is executed here: the column descriptions must already be available after Prepare.
TEST_P(Dialect, DescribeGivesDeclaredWidthsAndNeverAZeroText)
{
    Error err;
    auto st = s_->Prepare("SELECT name, qty, note, data, COUNT(*) FROM items GROUP BY name, qty, note, data", &err);
    ASSERT_TRUE(st) << err.detail;
    ASSERT_EQ(5, st->ColumnCount());
    const struct {
        const char* name;
        qelsql::Kind kind;
        // A 0 means that no exact width is expected; such a column must still report a width above
        // zero.
        int display;
    } expected[] = {
        {"name", qelsql::Kind::Text, 30},
        {"qty", qelsql::Kind::Number, 40},
        {"note", qelsql::Kind::Text, 200},
        {"data", qelsql::Kind::Raw, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, st->Column(i).name);
        EXPECT_EQ(expected[i].kind, st->Column(i).kind);
        if (expected[i].display) {
            EXPECT_EQ(expected[i].display, st->Column(i).displaySize);
        }
        EXPECT_GT(st->Column(i).displaySize, 0);
    }
    const qelsql::ColumnInfo& count = st->Column(4);
    // COUNT(*) is an expression without a declared column type. A back end that cannot tell its
    // type describes it as text of width 4000; otherwise it is a number of width 40, like qty.
    if (traits().expressionTypeUnknown) {
        EXPECT_EQ(qelsql::Kind::Text, count.kind);
        EXPECT_EQ(4000, count.displaySize);
    } else {
        EXPECT_EQ(qelsql::Kind::Number, count.kind);
        EXPECT_EQ(40, count.displaySize);
    }
    auto dml = s_->Prepare("DELETE FROM items", &err);
    ASSERT_TRUE(dml);
    EXPECT_FALSE(dml->IsQuery());
    EXPECT_EQ(0, dml->ColumnCount());
}

// Both rows have qty 5, so the inner query yields the ids 1 and 2 where the equals sign wants one
// value.
TEST_P(Dialect, SubqueryOfSeveralRowsComparedWithEquals)
{
    RunSql(*s_, "INSERT INTO items (id, qty) VALUES (:1, :2)", {Value::Int(1), Value::Int(5)});
    RunSql(*s_, "INSERT INTO items (id, qty) VALUES (:1, :2)", {Value::Int(2), Value::Int(5)});
    Error err;
    Rows rows = RunSql(*s_, "SELECT id FROM items WHERE id = (SELECT id FROM items WHERE qty = 5) ", {}, &err);
    if (traits().scalarSubqueryTakesFirstRow) {
        EXPECT_EQ(qelsql::kOk, err.code) << err.detail;
        // Only the number of rows is checked, because without an ORDER BY either id may be the one
        // taken.
        EXPECT_EQ(1u, rows.size());
    } else {
        // No commit has been made, so the two inserts must outlive this failed query for the IN
        // query below to find them in the same session.
        EXPECT_EQ(qelsql::kSubqueryRows, err.code) << err.detail;
    }
    // IN is right on both.
    EXPECT_EQ((Rows{"1", "2"}), RunSql(*s_, "SELECT id FROM items WHERE id IN (SELECT id FROM items WHERE qty = 5) ORDER BY id"));
}

// The tests above run through this line, once for each back end that AllBackends supplies.
INSTANTIATE_TEST_SUITE_P(Backends, Dialect, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
