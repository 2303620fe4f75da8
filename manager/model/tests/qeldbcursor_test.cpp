// Cursors and statements over the recording call interface: the calls a
// prepare makes, bind and buffer sizes, the conversion of fetched values
// into the caller's variables, the end of rows and the error texts.
#include "fakesession.h"

#include "qelbytebuffer.h"
#include "qeldbbindlist.h"
#include "qeldbcolumn.h"
#include "qeldbcolumnlist.h"
#include "qeldbcursor.h"
#include "qeldbstatement.h"

#include <cstring>
#include <functional>
#include <type_traits>

namespace {

// A column of type 2 is defined as type=4 size=8 even when the caller's variable is a four-byte
// int, so the value arrives wide and is narrowed afterwards. A column of type 1 is defined as
// type=5 with one byte more than its size, so 30 gives 31.
const FakeAduColumn kNumber{"n", 2, 22, 40};
const FakeAduColumn kText30{"t", 1, 30, 30};

class Cursors : public FakeRepositoryTest {};

TEST_F(Cursors, PrepareBindsThenDefinesUntilTheDescribePastTheLastItem)
{
    const char* const sql = "SELECT a, b, c FROM t WHERE k=:1";
    // The result is scripted before OpenCursor because the prepare describes and defines its
    // columns. No rows are needed, since nothing is fetched here.
    FakeAdu::SetResult({kNumber, kText30, kNumber}, {});
    int a = 0, c = 0, key = 7;
    LythString b;
    QELDbBindList binds;
    binds.AddBind(QELDbValue(key));
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(a));
    columns.AddColumn(QELDbValue(b));
    columns.AddColumn(QELDbValue(c));

    QELRepositoryQuery q;
    ASSERT_TRUE(q.OpenCursor(sql, &binds, &columns).Succeeded());
    // The order is part of the check: the bind comes between the parse and the first describe, and
    // each define directly follows the describe of its own item. The text column asks for 31
    // bytes, its 30 characters and a terminator.
    const std::vector<std::string> expected = {
        "open", std::string("parse ") + sql, "bind 1 type=3 size=4",
        "describe 1", "define 1 type=4 size=8",
        "describe 2", "define 2 type=5 size=31",
        "describe 3", "define 3 type=4 size=8",
        "describe 4",
    };
    EXPECT_EQ(expected, FakeAdu::Calls()) << "the text goes as written; the fourth describe ends the loop";
    EXPECT_TRUE(q.CloseCursor().Succeeded());
    EXPECT_TRUE(q.Commit().Succeeded());
}

TEST_F(Cursors, SelectListLongerThanTheColumnsFailsAndKeepsNoCursor)
{
    // Two selected items meet a list of one column, so the second item has no variable to go to
    // and the open must fail with cause 1.
    FakeAdu::SetResult({kNumber, kNumber}, {});
    int a = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(a));
    QELRepositoryQuery q;
    PimoResult r = q.OpenCursor("SELECT a, b FROM t", &columns);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(1, r.GetCause());
    EXPECT_EQ(0, FakeAdu::OpenCursors()) << "the failed cursor is closed and deleted";
    q.Rollback();
}

TEST_F(Cursors, BindsGoWithTheirSizeTypeAndValue)
{
    struct Case {
        const char* id;
        std::function<void(QELDbBindList&)> add;
        const char* bindCall;
        const char* value;
    };
    // These are static so that the lambdas in the table can name them without a capture. They also
    // outlive each case's bind list.
    static int n = -5;
    static short s = 3;
    static LythString three("abc"), empty;
    static BYTE bytes[] = {1, 2, 0, 255};
    static QELByteBuffer raw(bytes, 4, 4);
    // Text is bound with its terminator, so "abc" takes 4 bytes and an empty text still takes 1.
    // An int and a short share type 3 and differ by size alone. Raw bytes go with their exact
    // length, so the zero in the third byte does not cut the value short.
    const Case cases[] = {
        {"text-counts-its-terminator", [](QELDbBindList& l) { l.AddBind(QELDbValue(three)); }, "bind 1 type=5 size=4", "abc"},
        {"empty-text", [](QELDbBindList& l) { l.AddBind(QELDbValue(empty)); }, "bind 1 type=5 size=1", ""},
        {"int", [](QELDbBindList& l) { l.AddBind(QELDbValue(n)); }, "bind 1 type=3 size=4", "-5"},
        {"short", [](QELDbBindList& l) { l.AddBind(QELDbValue(s)); }, "bind 1 type=3 size=2", "3"},
        {"raw", [](QELDbBindList& l) { l.AddBind(QELDbValue(raw)); }, "bind 1 type=23 size=4", "x'010200ff'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The reset drops the calls and binds of the case before, so the list of bind calls below
        // holds this case's single call.
        FakeAdu::Reset();
        QELDbBindList binds;
        c.add(binds);
        QELRepositoryUpdate u;
        ASSERT_TRUE(u.ExecuteDML("UPDATE t SET a=:1", &binds).Succeeded());
        EXPECT_TRUE(u.Commit().Succeeded());
        EXPECT_EQ(std::vector<std::string>{c.bindCall}, FakeAdu::CallsOf("bind"));
        ASSERT_EQ(1u, FakeAdu::LastBinds().size());
        EXPECT_EQ(c.value, FakeAdu::LastBinds()[0]);
    }
}

TEST_F(Cursors, TextBindKeepsItsTextWhenTheCallersStringMovesOrEnds)
{
    // The interface reads binds at execute; the caller's strings change or
    // end between building the list and running the statement.
    LythString name("short");
    QELDbBindList binds;
    binds.AddBind(QELDbValue(name));
    {
        LythString temporary("gone before execute");
        binds.AddBind(QELDbValue(temporary));
    }
    name = LythString('x', 4000);   // a new, larger buffer: the old one is freed
    QELRepositoryQuery q;
    // Opening parses and binds but does not execute. Both strings have already changed or ended by
    // now, so the texts must come from what the bind list kept.
    ASSERT_TRUE(q.OpenCursor("SELECT a FROM t WHERE b=:1 AND c=:2", &binds).Succeeded());
    FakeAdu::SetResult({}, {});
    // This first fetch is what executes the statement and makes the interface read the binds.
    // Without it there would be no bind values to compare below. The result has no rows, hence the
    // cause 98.
    EXPECT_EQ(98, q.Fetch().GetCause());
    EXPECT_EQ((std::vector<std::string>{"short", "gone before execute"}), FakeAdu::LastBinds());
    EXPECT_TRUE(q.CloseCursor().Succeeded());
    EXPECT_TRUE(q.Commit().Succeeded());
}

TEST_F(Cursors, TextBufferTakesTheDisplaySizeOrTheCallersTextSize)
{
    struct Case {
        const char* id;
        int displaySize;
        const char* callerText;
        const char* defineCall;
    };
    // A known display size gives the buffer, 30 + 1 = 31. With a display size of 0 the length of
    // the caller's present text is used instead, so "abcd" gives 4 + 1 = 5.
    const Case cases[] = {
        {"display-size-30", 30, "", "define 1 type=5 size=31"},
        {"display-size-0-uses-caller-text", 0, "abcd", "define 1 type=5 size=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FakeAdu::Reset();
        FakeAdu::SetResult({{"t", 1, c.displaySize, c.displaySize}}, {});
        // The text must hold its content before OpenCursor, because the define made there takes
        // its size from it when the display size is 0.
        LythString text(c.callerText);
        QELDbColumnList columns;
        columns.AddColumn(QELDbValue(text));
        QELRepositoryQuery q;
        ASSERT_TRUE(q.OpenCursor("SELECT t FROM x", &columns).Succeeded());
        EXPECT_EQ(std::vector<std::string>{c.defineCall}, FakeAdu::CallsOf("define"));
        EXPECT_TRUE(q.CloseCursor().Succeeded());
        EXPECT_TRUE(q.Commit().Succeeded());
    }
}

// Fetches one row of one number column into a variable of the kind the
// case builds, and answers what the variable holds.
template <class T>
T FetchNumber(double fetched, T initial)
{
    // Each call starts from a clean fake, so the tables below can run many values through one test
    // without results of an earlier fetch left over.
    FakeAdu::Reset();
    FakeAdu::SetResult({kNumber}, {{FakeAduCell::Num(fetched)}});
    T value = initial;
    QELDbColumnList columns;
    // A float is described by its type, address and size, while the other kinds go through the
    // constructor for their own type. The choice is made at compile time, so the branch not taken
    // is not instantiated for T.
    if constexpr (std::is_same_v<T, float>)
        columns.AddColumn(QELDbValue(QELDB_TYPE_FLOAT, &value, &value, sizeof(float)));
    else
        columns.AddColumn(QELDbValue(value));
    QELRepositoryQuery q;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns T.
    EXPECT_TRUE(q.SelectOne("SELECT n FROM t", &columns).Succeeded());
    EXPECT_TRUE(q.Commit().Succeeded());
    return value;
}

TEST_F(Cursors, FetchedNumbersOutsideTheTargetsRangeBecomeMinus999)
{
    struct IntCase { const char* id; double fetched; int expected; };
    // Both limits of int are still valid values, and anything beyond them gives -999: 3e9 is above
    // 2147483647. Fractions are cut toward zero, so -12.9 gives -12 and not -13. The smallest int
    // is written as a subtraction because 2147483648 itself does not fit an int.
    const IntCase ints[] = {
        {"int-three-thousand-million", 3e9, -999},
        {"int-below-range", -3e9, -999},
        {"int-largest", 2147483647.0, 2147483647},
        {"int-smallest", -2147483648.0, -2147483647 - 1},
        {"int-truncates-up", 12.9, 12},
        {"int-truncates-toward-zero", -12.9, -12},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, FetchNumber<int>(c.fetched, 1));
    }
    struct ShortCase { const char* id; double fetched; short expected; };
    // The range is that of the target, not of int: 70000 fits an int but not a short, whose
    // largest value is 32767. The check has to come before the conversion, since converting a
    // double that does not fit is undefined in C++.
    const ShortCase shorts[] = {
        {"short-one", 1.0, 1},
        {"short-above-range", 70000.0, -999},
        {"short-below-range", -70000.0, -999},
        {"short-truncates", -7.5, -7},
    };
    for (const ShortCase& c : shorts) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, FetchNumber<short>(c.fetched, 1));
    }
    struct FloatCase { const char* id; double fetched; float expected; };
    // 1e39 lies beyond the largest float, about 3.4e38, which itself must pass unchanged. The
    // double 0.1 becomes the nearest float, so the exact comparison with 0.1f holds.
    const FloatCase floats[] = {
        {"float-above-range", 1e39, -999.0f},
        {"float-below-range", -1e39, -999.0f},
        {"float-rounds-to-single", 0.1, 0.1f},
        {"float-largest", 3.4028234663852886e38, 3.4028234663852886e38f},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, FetchNumber<float>(c.fetched, 1.0f));
    }
}

TEST_F(Cursors, RowsFillTheVariablesAndNullLeavesNothingOfTheRowBefore)
{
    // The second row is NULL in all three columns, so whatever the variables hold after it must
    // come from the handling of NULL and not from fetched data.
    FakeAdu::SetResult({kText30, kNumber, {"r", 23, 16, 32}},
                       {{FakeAduCell::Str("first"), FakeAduCell::Num(5), FakeAduCell::Bytes(std::string("\x01\x02\x03", 3))},
                        {FakeAduCell::NullCell(), FakeAduCell::NullCell(), FakeAduCell::NullCell()}});
    LythString text;
    int number = 0;
    BYTE bytes[16];
    // The buffer works on the array given to it, which is why the fetched bytes can be checked in
    // the array itself further down.
    QELByteBuffer raw(bytes, 16, 16);
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(text));
    columns.AddColumn(QELDbValue(number));
    columns.AddColumn(QELDbValue(raw));
    QELRepositoryQuery q;
    ASSERT_TRUE(q.OpenCursor("SELECT t, n, r FROM x", &columns).Succeeded());

    ASSERT_TRUE(q.Fetch().Succeeded());
    EXPECT_EQ(LythString("first"), text);
    EXPECT_EQ(5, number);
    ASSERT_EQ(3, raw.GetLength());
    EXPECT_EQ(0, memcmp(bytes, "\x01\x02\x03", 3));

    // The length is raised to the full 16 so that the 0 expected after the next fetch can only
    // come from the NULL.
    raw.SetLength(16);
    ASSERT_TRUE(q.Fetch().Succeeded());
    EXPECT_EQ(LythString(""), text) << "a NULL text is empty, not the text of the row before";
    // A NULL number becomes 0, unlike a number out of range, which becomes -999.
    EXPECT_EQ(0, number);
    EXPECT_EQ(0, raw.GetLength());

    PimoResult end = q.Fetch();
    EXPECT_EQ(98, end.GetCause());
    EXPECT_EQ(LythString("End Of Cursor"), end.GetErrorText());
    // CallsOf matches the start of a call's text: "execute" finds execute_fetch, while "fetch"
    // finds the plain fetches alone. Three Fetch calls therefore give one execute_fetch and two
    // fetches, the last of which meets the end.
    EXPECT_EQ((std::vector<std::string>{"execute_fetch"}), FakeAdu::CallsOf("execute"))
        << "only the first fetch runs the statement";
    EXPECT_EQ(2u, FakeAdu::CallsOf("fetch").size());
    EXPECT_TRUE(q.CloseCursor().Succeeded());
    EXPECT_TRUE(q.Commit().Succeeded());
}

TEST_F(Cursors, SelectOneWithoutARowAnswersEndOfCursorAndCloses)
{
    FakeAdu::SetResult({kNumber}, {});
    // The value 42 must survive: finding no row leaves the variable untouched, whereas a row with
    // a NULL would set it to 0.
    int a = 42;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(a));
    QELRepositoryQuery q;
    PimoResult r = q.SelectOne("SELECT n FROM t", &columns);
    EXPECT_EQ(98, r.GetCause());
    EXPECT_EQ(LythString("End Of Cursor"), r.GetErrorText());
    EXPECT_EQ(42, a);
    // SelectOne closes its cursor itself even when there is no row, so no CloseCursor follows.
    EXPECT_EQ("close", FakeAdu::Calls().back());
    EXPECT_TRUE(q.Commit().Succeeded());
}

TEST_F(Cursors, FailuresNameTheColumnsTheStatementAndTheCursorsCode)
{
    const char* const sql = "SELECT t, n FROM x";
    struct Case {
        const char* id;
        std::function<void()> script;
        const char* text;
    };
    // A failed open is reported without a statement, a failed parse with the statement ahead of
    // the code. Cut text gives the code twice, once before the statement and once after it. Codes
    // are padded to five digits, so 942 reads 00942.
    const Case cases[] = {
        {"open-is-a-session-failure", [] { FakeAdu::FailCall("open", 1012); },
         "Database error:\nADU-01012: fake error"},
        {"parse-names-the-statement", [] { FakeAdu::FailCall("parse", 942); },
         "Database error:\nSELECT t, n FROM x\nADU-00942: fake error"},
        {"cut-text-names-its-column", [] {
             // A size of 2 gives a buffer of 3 bytes, too small for the eight characters of "too
             // long".
             FakeAdu::SetResult({{"t", 1, 2, 2}, kNumber}, {{FakeAduCell::Str("too long"), FakeAduCell::Num(1)}});
         }, "Database error:\nADU-01406: fake error\nSELECT t, n FROM x\nADU-01406: fake error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FakeAdu::Reset();
        FakeAdu::SetResult({kText30, kNumber}, {{FakeAduCell::Str("a"), FakeAduCell::Num(1)}});
        // The script runs after the default result is set, because the last case replaces that
        // result with its own.
        c.script();
        LythString t;
        int n = 0;
        QELDbColumnList columns;
        columns.AddColumn(QELDbValue(t));
        columns.AddColumn(QELDbValue(n));
        QELRepositoryQuery q;
        PimoResult r = q.SelectOne(sql, &columns);
        EXPECT_EQ(1, r.GetCause());
        EXPECT_EQ(LythString(c.text), r.GetErrorText());
        EXPECT_TRUE(q.Rollback().Succeeded());
    }
}

TEST_F(Cursors, ExecuteDMLReportsRowsProcessedOrTheExecuteFailure)
{
    // The -1 tells a count that was never written from a statement that processed 0 rows.
    int rows = -1;
    QELDbBindList binds;
    int key = 3;
    binds.AddBind(QELDbValue(key));
    {
        FakeAdu::SetRowsProcessed(2);
        QELRepositoryUpdate u;
        ASSERT_TRUE(u.ExecuteDML("DELETE FROM t WHERE k=:1", &binds, &rows).Succeeded());
        EXPECT_EQ(2, rows);
        EXPECT_TRUE(u.Commit().Succeeded());
    }
    FakeAdu::Reset();
    FakeAdu::FailCall("execute", 1);
    // The close fails as well, to show that the error of the clean-up does not replace the one
    // that explains the failure.
    FakeAdu::FailCall("close", 1001);
    QELRepositoryUpdate u;
    rows = -1;
    PimoResult r = u.ExecuteDML("DELETE FROM t WHERE k=:1", &binds, &rows);
    EXPECT_EQ(LythString("Database error:\nDELETE FROM t WHERE k=:1\nADU-00001: fake error"), r.GetErrorText())
        << "the execute failure, not the close's";
    // A failed execute leaves the caller's count alone.
    EXPECT_EQ(-1, rows);
    // The cursor is closed even though the execute failed.
    EXPECT_EQ("close", FakeAdu::Calls().back());
    EXPECT_TRUE(u.Rollback().Succeeded());
}

// The two fetch calls of a cursor: ExecuteAndFetch runs the statement and
// delivers its first row, FetchNext the rows after it; Fetch picks the one
// the cursor needs, so a first fetch that failed is tried as a first fetch
// again.
TEST_F(Cursors, ExecuteAndFetchRunsTheStatementAndFetchNextGoesOn)
{
    const char* const sql = "SELECT n FROM t WHERE k=:1";
    struct Case {
        const char* id;
        std::vector<std::vector<FakeAduCell>> rows;
        std::function<void()> script;
        std::function<PimoResult(QELDbCursor&)> run;
        std::vector<std::string> fetchCalls;   // the execute_fetch and fetch calls made
        int cause;                             // of the last result; 0 success
        int value;                             // the column variable afterwards
    };
    const std::vector<std::vector<FakeAduCell>> twoRows = {{FakeAduCell::Num(5)}, {FakeAduCell::Num(6)}};
    // A fetch that finds no row leaves the variable as it was: 6 after the second row, or the
    // initial -1 when there was none. In the last case the scripted failure strikes once, so Fetch
    // runs execute_fetch again and delivers the first row, 5, instead of going on to the second.
    const Case cases[] = {
        {"first-row", twoRows, [] {}, [](QELDbCursor& c) { return c.ExecuteAndFetch(); },
         {"execute_fetch"}, 0, 5},
        {"next-row", twoRows, [] {},
         [](QELDbCursor& c) { c.ExecuteAndFetch(); return c.FetchNext(); },
         {"execute_fetch", "fetch"}, 0, 6},
        {"next-after-the-last-row", twoRows, [] {},
         [](QELDbCursor& c) { c.ExecuteAndFetch(); c.FetchNext(); return c.FetchNext(); },
         {"execute_fetch", "fetch", "fetch"}, 98, 6},
        {"no-row", {}, [] {}, [](QELDbCursor& c) { return c.ExecuteAndFetch(); },
         {"execute_fetch"}, 98, -1},
        {"fetch-after-execute-and-fetch-goes-on", twoRows, [] {},
         [](QELDbCursor& c) { c.ExecuteAndFetch(); return c.Fetch(); },
         {"execute_fetch", "fetch"}, 0, 6},
        {"failed-first-fetch-is-tried-again", twoRows, [] { FakeAdu::FailCall("execute_fetch", 1013); },
         [](QELDbCursor& c) {
             EXPECT_EQ(LythString("Database error:\nSELECT n FROM t WHERE k=:1\nADU-01013: fake error"),
                       c.ExecuteAndFetch().GetErrorText());
             return c.Fetch();
         },
         {"execute_fetch", "execute_fetch"}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FakeAdu::Reset();
        FakeAdu::SetResult({kNumber}, c.rows);
        c.script();
        int key = 1, n = -1;
        QELDbBindList binds;
        binds.AddBind(QELDbValue(key));
        QELDbColumnList columns;
        columns.AddColumn(QELDbValue(n));
        // The cursor is used directly on the session here, so the test itself must call Prepare
        // before the first fetch and Close at the end.
        QELDbCursor cursor(Session(), sql, &binds, &columns);
        ASSERT_TRUE(cursor.Prepare().Succeeded());
        PimoResult r = c.run(cursor);
        // Success is mapped to 0 here, so the comparison does not depend on the cause a successful
        // result carries.
        EXPECT_EQ(c.cause, r.Succeeded() ? 0 : r.GetCause());
        if (c.cause == 98) {
            EXPECT_EQ(LythString("End Of Cursor"), r.GetErrorText());
        }
        EXPECT_EQ(c.value, n);
        // The two kinds of call are picked from the full list in one pass, since asking for each
        // kind separately would lose their order relative to each other.
        std::vector<std::string> inOrder;
        for (const std::string& call : FakeAdu::Calls())
            if (call == "execute_fetch" || call == "fetch")
                inOrder.push_back(call);
        EXPECT_EQ(c.fetchCalls, inOrder);
        EXPECT_TRUE(cursor.Close().Succeeded());
    }
}

// Lists keep their first elements in themselves and the rest on the heap;
// texts short and long, bound and fetched, come through whole wherever
// they are kept.
TEST_F(Cursors, ManyAndLongBindsAndColumnsComeThroughWhole)
{
    const int kCount = 12;   // more than a list keeps in itself
    const std::string longText(300, 'x');
    std::vector<FakeAduColumn> select;
    std::vector<FakeAduCell> row;
    for (int i = 0; i < kCount; ++i) {
        // Odd elements are long and even ones short, so both kinds fall on either side of the
        // point where a list moves to the heap. The longest text has 302 characters, 300 and a
        // two-digit index, and fits the width of 400.
        const bool wide = i % 2 == 1;
        select.push_back({"c" + std::to_string(i), 1, wide ? 400 : 30, wide ? 400 : 30});
        row.push_back(FakeAduCell::Str(wide ? longText + std::to_string(i) : "short" + std::to_string(i)));
    }
    FakeAdu::SetResult(select, {row});
    // The values get their full size at once, and the keys are all added before the first bind
    // refers to one. Growing either vector later would move the strings while the lists still
    // refer to them.
    std::vector<LythString> keys, values(kCount);
    for (int i = 0; i < kCount; ++i)
        keys.push_back(LythString(((i % 2 ? longText : std::string("k")) + std::to_string(i)).c_str()));
    QELDbBindList binds;
    for (LythString& key : keys)
        binds.AddBind(QELDbValue(key));
    QELDbColumnList columns;
    for (LythString& value : values)
        columns.AddColumn(QELDbValue(value));
    QELRepositoryQuery q;
    // The statement text names three columns and one bind, but the fake goes by the scripted
    // result and the lists, so all 12 of each are handled.
    ASSERT_TRUE(q.SelectOne("SELECT c0, c1, c2 FROM t WHERE k=:1", &binds, &columns).Succeeded());
    EXPECT_TRUE(q.Commit().Succeeded());
    // The count is asserted first because the loop indexes the recorded binds up to kCount.
    ASSERT_EQ((size_t)kCount, FakeAdu::LastBinds().size());
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        EXPECT_EQ(std::string(keys[i].GetString()), FakeAdu::LastBinds()[i]);
        // Each text ends in its own index, so a value delivered to the wrong element would show up
        // as a difference.
        EXPECT_EQ(LythString(row[i].text.c_str()), values[i]);
    }
}

}  // namespace
