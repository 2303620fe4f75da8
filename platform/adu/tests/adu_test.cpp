// The call interface on both back ends, driven the way the repository
// access layer drives it: return codes 0, 1403 and 1007, per-column codes,
// binds read at execute, describe sizes and "ADU-" error texts.
#include "testdb.h"

#include "adu.h"

#include <cstring>

namespace {

using Rows = std::vector<std::string>;

// The caller passes the code separately from the session because the text depends on both: a code
// equal to the session's last failure also carries the server's words, another code gets the
// standard text only. The result is copied into a string, so the local buffer may go.
std::string ErrorText(const AduLogonArea* lda, int rc)
{
    char buf[1000];
    adu_error_text(lda, rc, buf, sizeof buf);
    return buf;
}

// One logged-on session of the interface.
struct Logon {
    AduLogonArea lda;
    AduHostArea hda;
    // Result of the logon, and also the mark that a logoff is still owed: the destructor logs off
    // only while this is 0. A test that logs off itself must change it.
    int rc;

    // The separate password is null here, so the one inside the connect text counts.
    explicit Logon(const std::string& connect) { rc = adu_logon(&lda, &hda, connect.c_str(), -1, nullptr, -1, 0); }
    ~Logon()
    {
        if (rc == 0) adu_logoff(&lda);
    }
};

// One open cursor with a parsed statement.
struct Cursor {
    AduCursorArea cda;
    int rc;

    // Parses only when the open succeeded, so rc holds the first failure of the two steps. A
    // failed parse still leaves an area to inspect: tests read both rc and cda.rc after it.
    Cursor(Logon& s, const char* sql)
    {
        rc = adu_open_cursor(&cda, &s.lda, nullptr, -1, -1, nullptr, -1);
        if (rc == 0) rc = adu_parse(&cda, sql, -1, 0, 1);
    }
    // Closes whatever rc says and drops the result. A cursor declared in a test body is destroyed
    // before the fixture's session_, so the logon area it was opened on still exists at this
    // point.
    ~Cursor() { adu_close_cursor(&cda); }
};

class AduTest : public qeltest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base set-up can leave db_ null, and everything below dereferences it.
        if (!db_) return;
        const std::string raw = GetParam() == qelsql::Backend::Sqlite ? "BLOB" : "BYTEA";
        // The rows are picked for the null and cut tests: row 1 has a NULL note, row 2 a NULL qty
        // and a note of 17 characters. Other tests rely on exactly two rows with ids 1 and 2, so
        // changing them shifts counts such as the 2 rows updated by the rollback test.
        db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30), qty INTEGER, note VARCHAR(200), "
                  "data " + raw + ");"
                  "INSERT INTO items (id, name, qty, note) VALUES (1, 'one', 10, NULL);"
                  "INSERT INTO items (id, name, qty, note) VALUES (2, 'two', NULL, 'seventeen letters');");
        session_.reset(new Logon(db_->Connect()));
        ASSERT_EQ(0, session_->rc) << ErrorText(&session_->lda, session_->rc);
    }

    // Held by pointer because the logon has to wait until SetUp has created the table.
    std::unique_ptr<Logon> session_;
};

TEST_P(AduTest, LogonAnswersTheServersCodesAndTheirTexts)
{
    // A null text marks the case that must succeed; the checks on error texts and on the refused
    // session are skipped for it.
    const struct {
        const char* id;
        std::string connect;
        int rc;
        const char* text;
    } cases[] = {
        {"owner", db_->Connect(), 0, nullptr},
        {"wrong-password", db_->User() + "/wrong@" + db_->Service(), 1017, "ADU-01017: "},
        {"unknown-service", db_->User() + "/" + db_->Password() + "@nowhere", 12514, "ADU-12514: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Logon s(c.connect);
        EXPECT_EQ(c.rc, s.rc);
        EXPECT_EQ(c.rc, s.lda.rc);
        if (c.text) {
            const std::string text = ErrorText(&s.lda, s.rc);
            EXPECT_EQ(0u, text.find(c.text)) << text;
            EXPECT_NE(std::string::npos, text.find("(")) << "the server's own words: " << text;
            // A refused logon leaves an area that answers 1012 to later calls. The destructor of s
            // makes no further logoff, since s.rc is not 0.
            EXPECT_EQ(1012, adu_commit(&s.lda));
            EXPECT_EQ(1012, adu_logoff(&s.lda));
        }
    }
    // A password given apart from the text replaces the text's.
    AduLogonArea lda;
    AduHostArea hda;
    const std::string text = db_->User() + "/wrong@" + db_->Service();
    ASSERT_EQ(0, adu_logon(&lda, &hda, text.c_str(), -1, db_->Password().c_str(), -1, 0));
    EXPECT_EQ(0, adu_logoff(&lda));
    EXPECT_EQ(1012, adu_logoff(&lda));
}

TEST_P(AduTest, AFetchLoopEndsWith1403AndDescribeWith1007)
{
    Cursor c(*session_, "SELECT id, name FROM items ORDER BY id");
    ASSERT_EQ(0, c.rc) << ErrorText(&session_->lda, c.rc);
    double id = 0;
    // Room for the 30 characters of the column plus the terminator.
    char name[31];
    unsigned short rlen[2], rcode[2];
    short ind[2];
    // The statement has two columns, so position 3 is the first one past the end. Describe needs
    // no execute, only the parse done by Cursor.
    for (int pos = 1; pos <= 3; ++pos) {
        SCOPED_TRACE(pos);
        // namelen goes in as the room for the name, 39 characters in a buffer of 40, and comes
        // back as the name's length, so it is set afresh for each position.
        int dbsize = 0, namelen = 39, display = 0;
        short dbtype = 0;
        char colname[40];
        int rc = adu_describe(&c.cda, pos, &dbsize, &dbtype, colname, &namelen, &display, nullptr, nullptr, nullptr);
        EXPECT_EQ(pos <= 2 ? 0 : ADU_NO_SUCH_ITEM, rc);
        EXPECT_EQ(rc, c.cda.rc);
    }
    EXPECT_EQ(ADU_NO_SUCH_ITEM, adu_define(&c.cda, 3, &id, 8, ADU_TYPE_FLOAT, -1, nullptr, nullptr, -1, -1, nullptr, nullptr));
    ASSERT_EQ(0, adu_define(&c.cda, 1, &id, 8, ADU_TYPE_FLOAT, -1, &ind[0], nullptr, -1, -1, &rlen[0], &rcode[0]));
    ASSERT_EQ(0, adu_define(&c.cda, 2, name, 31, ADU_TYPE_STRING, -1, &ind[1], nullptr, -1, -1, &rlen[1], &rcode[1]));

    Rows rows;
    // This call runs the statement and also brings the first row, so the loop stores a row before
    // it fetches the next. Fetching at the top of the loop would lose row 1.
    int rc = adu_execute_fetch(&c.cda, 1, 0, 0);
    while (rc == 0) {
        rows.push_back(std::to_string(static_cast<int>(id)) + "|" + name + "|" + std::to_string(rlen[1]));
        rc = adu_fetch(&c.cda);
    }
    EXPECT_EQ(ADU_NO_DATA, rc);
    EXPECT_EQ(ADU_NO_DATA, c.cda.rc);
    EXPECT_EQ((Rows{"1|one|3", "2|two|3"}), rows);
    // The count covers the whole cursor: two rows arrived, and the call that found the end added
    // nothing.
    EXPECT_EQ(2u, c.cda.rpc);
    EXPECT_EQ(ADU_NO_DATA, adu_fetch(&c.cda));   // and stays at the end

    Cursor empty(*session_, "SELECT id FROM items WHERE id = 99");
    ASSERT_EQ(0, adu_define(&empty.cda, 1, &id, 8, ADU_TYPE_FLOAT, -1, nullptr, nullptr, -1, -1, nullptr, nullptr));
    // With no row at all, the end is already reported by the combined call, so a caller must test
    // its result before using the variables.
    EXPECT_EQ(ADU_NO_DATA, adu_execute_fetch(&empty.cda, 1, 0, 0));
    EXPECT_EQ("ADU-01403: no more rows", ErrorText(&session_->lda, ADU_NO_DATA));
}

TEST_P(AduTest, BindsAreTakenByNumberAndReadWhenTheStatementRuns)
{
    // The numbers run against the column order, so a bind matched by its position in the text
    // instead of its number would put id into qty.
    Cursor ins(*session_, "INSERT INTO items (qty, name, id, data) VALUES (:3, :2, :1, :4)");
    ASSERT_EQ(0, ins.rc) << ErrorText(&session_->lda, ins.rc);
    int id = 0;
    short qty = 0;
    char name[16] = "";
    // The zero byte comes first, so a length taken from a terminator would store nothing. The
    // stored value reads back as 00FF07.
    unsigned char data[3] = {0, 0xff, 7};
    short notNull = 0;
    ASSERT_EQ(0, adu_bind_by_number(&ins.cda, 2, name, static_cast<int>(sizeof name), ADU_TYPE_STRING, -1, &notNull, nullptr, -1, -1));
    ASSERT_EQ(0, adu_bind_by_number(&ins.cda, 1, &id, 4, ADU_TYPE_INTEGER, -1, &notNull, nullptr, -1, -1));
    ASSERT_EQ(0, adu_bind_by_number(&ins.cda, 3, &qty, 2, ADU_TYPE_INTEGER, -1, &notNull, nullptr, -1, -1));
    ASSERT_EQ(0, adu_bind_by_number(&ins.cda, 4, data, 3, ADU_TYPE_RAW, -1, &notNull, nullptr, -1, -1));
    // The statement ends at :4. The refused bind does not disturb the four before it, as the
    // executes below show.
    EXPECT_EQ(1036, adu_bind_by_number(&ins.cda, 5, &id, 4, ADU_TYPE_INTEGER, -1, &notNull, nullptr, -1, -1));
    EXPECT_EQ(1036, ins.cda.rc);
    // The values are the variables' at execute, not at bind.
    for (int i = 3; i <= 4; ++i) {
        // Only the variables change between the executes, with no new bind. For i = 4 the row
        // becomes id 4, qty -4 and name "row 4".
        id = i;
        qty = static_cast<short>(-i);
        std::snprintf(name, sizeof name, "row %d", i);
        ASSERT_EQ(0, adu_execute(&ins.cda)) << ErrorText(&session_->lda, ins.cda.rc);
        EXPECT_EQ(1u, ins.cda.rpc);
    }
    // A second session sees only committed work, so it counts 0 new rows before the commit and
    // reads both after it.
    auto reader = db_->Logon();
    ASSERT_TRUE(reader);
    EXPECT_EQ(Rows{"0"}, qeltest::RunSql(*reader, "SELECT COUNT(*) FROM items WHERE id > 2"));
    ASSERT_EQ(0, adu_commit(&session_->lda));
    EXPECT_EQ((Rows{"3|row 3|-3|00FF07", "4|row 4|-4|00FF07"}),
              qeltest::RunSql(*reader, "SELECT id, name, qty, data FROM items WHERE id > 2 ORDER BY id"));

    // NULL through the indicator; an unbound :n fails at execute.
    Cursor upd(*session_, "UPDATE items SET name = :1 WHERE id = :2");
    short isNull = -1;
    // name still holds "row 4" from the loop; the indicator of -1 overrides it and NULL is stored.
    ASSERT_EQ(0, adu_bind_by_number(&upd.cda, 1, name, -1, ADU_TYPE_STRING, -1, &isNull, nullptr, -1, -1));
    // :2 has no variable yet. The failure does not spoil the cursor: binding :2 and executing
    // again works, and id is still 4 from the loop, so row 4 is updated.
    EXPECT_EQ(1008, adu_execute(&upd.cda));
    ASSERT_EQ(0, adu_bind_by_number(&upd.cda, 2, &id, 4, ADU_TYPE_INTEGER, -1, &notNull, nullptr, -1, -1));
    ASSERT_EQ(0, adu_execute(&upd.cda));
    EXPECT_EQ(1u, upd.cda.rpc);
    ASSERT_EQ(0, adu_commit(&session_->lda));
    EXPECT_EQ(Rows{"1"}, qeltest::RunSql(*reader, "SELECT COUNT(*) FROM items WHERE id = 4 AND name IS NULL"));
}

TEST_P(AduTest, NullAndCutValuesShowInTheColumnCodes)
{
    Cursor c(*session_, "SELECT qty, note, name FROM items ORDER BY id");
    ASSERT_EQ(0, c.rc);
    double qty = -1;
    // Five characters and the terminator fit, so the 17 characters of row 2's note are cut to
    // "seven".
    char note[6];
    char name[31];
    unsigned short rlen[3], rcode[3];
    short ind[3];
    ASSERT_EQ(0, adu_define(&c.cda, 1, &qty, 8, ADU_TYPE_FLOAT, -1, &ind[0], nullptr, -1, -1, &rlen[0], &rcode[0]));
    ASSERT_EQ(0, adu_define(&c.cda, 2, note, sizeof note, ADU_TYPE_STRING, -1, &ind[1], nullptr, -1, -1, &rlen[1], &rcode[1]));
    ASSERT_EQ(0, adu_define(&c.cda, 3, name, sizeof name, ADU_TYPE_STRING, -1, &ind[2], nullptr, -1, -1, &rlen[2], &rcode[2]));

    // Row 1: note is NULL: the empty text, code 1405, indicator -1; the fetch succeeds.
    std::memset(note, 'x', sizeof note);
    ASSERT_EQ(0, adu_execute_fetch(&c.cda, 1, 0, 0));
    EXPECT_EQ(10.0, qty);
    EXPECT_EQ(0, rcode[0]);
    EXPECT_STREQ("", note);
    EXPECT_EQ(ADU_COLUMN_NULL, rcode[1]);
    EXPECT_EQ(-1, ind[1]);
    EXPECT_EQ(0, rlen[1]);
    EXPECT_STREQ("one", name);

    // Row 2: qty is NULL (0); the note does not fit: cut and terminated,
    // code 1406 on the column and on the fetch.
    EXPECT_EQ(ADU_COLUMN_TRUNCATED, adu_fetch(&c.cda));
    // The variable held 10 from row 1, so 0 shows that a NULL overwrites the previous value.
    EXPECT_EQ(0.0, qty);
    EXPECT_EQ(ADU_COLUMN_NULL, rcode[0]);
    EXPECT_STREQ("seven", note);
    EXPECT_EQ(ADU_COLUMN_TRUNCATED, rcode[1]);
    EXPECT_EQ(5, rlen[1]);
    // The indicator gives the full length, 17, while rlen gives the 5 characters kept. A caller
    // can size a larger buffer from it.
    EXPECT_EQ(17, ind[1]);
    EXPECT_STREQ("two", name);
    EXPECT_EQ(0, rcode[2]);
    const std::string text = ErrorText(&session_->lda, ADU_COLUMN_TRUNCATED);
    EXPECT_EQ(0u, text.find("ADU-01406: the fetched value was cut to fit its buffer")) << text;
    EXPECT_NE(std::string::npos, text.find("note")) << text;
    EXPECT_EQ(ADU_NO_DATA, adu_fetch(&c.cda));
}

TEST_P(AduTest, DescribeGivesSizesThatHoldEveryValue)
{
    // The value has 26 letters and 4 digits, exactly the 30 the column allows.
    db_->Exec("INSERT INTO items (id, name) VALUES (3, 'abcdefghijklmnopqrstuvwxyz0123');");
    Cursor c(*session_, "SELECT name, qty, data, note AS a_select_list_name_longer_than_thirty_nine_chars "
                        "FROM items WHERE id = 3");
    ASSERT_EQ(0, c.rc);
    const struct {
        int pos;
        short type;
        // 0 means that no exact size is expected, only one above 0.
        int display;
        const char* name;
    } cases[] = {
        {1, ADU_DBTYPE_TEXT, 30, "name"},
        {2, ADU_DBTYPE_NUMBER, 40, "qty"},
        {3, ADU_DBTYPE_RAW, 0, "data"},
        {4, ADU_DBTYPE_TEXT, 200, "a_select_list_name_longer_than_thirty_n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        int dbsize = 0, namelen = 39, display = 0;
        short dbtype = 0;
        char colname[40] = {0};
        ASSERT_EQ(0, adu_describe(&c.cda, k.pos, &dbsize, &dbtype, colname, &namelen, &display, nullptr, nullptr, nullptr));
        EXPECT_EQ(k.type, dbtype);
        if (k.display) {
            EXPECT_EQ(k.display, display);
        } else {
            EXPECT_GT(display, 0);
        }
        EXPECT_EQ(std::strlen(k.name), static_cast<size_t>(namelen));
        EXPECT_EQ(k.name, std::string(colname, static_cast<size_t>(namelen)));
    }
    // A buffer of the display size plus the terminator takes the widest value.
    char name[31];
    // Starts at a value that is not the expected one, so the 0 below must have been written by the
    // fetch.
    unsigned short rcode = 99;
    ASSERT_EQ(0, adu_define(&c.cda, 1, name, 31, ADU_TYPE_STRING, -1, nullptr, nullptr, -1, -1, nullptr, &rcode));
    EXPECT_EQ(0, adu_execute_fetch(&c.cda, 1, 0, 0));
    EXPECT_EQ(0, rcode);
    EXPECT_STREQ("abcdefghijklmnopqrstuvwxyz0123", name);

    // An expression has a size too, never 0.
    Cursor count(*session_, "SELECT COUNT(*) FROM items");
    int dbsize = 0, namelen = 39, display = 0;
    short dbtype = 0;
    char colname[40];
    ASSERT_EQ(0, adu_describe(&count.cda, 1, &dbsize, &dbtype, colname, &namelen, &display, nullptr, nullptr, nullptr));
    // Where the back end cannot tell an expression's type, the size falls back to 4000; otherwise
    // the count is sized like a number column, 40.
    EXPECT_EQ(traits().expressionTypeUnknown ? 4000 : 40, display);
}

TEST_P(AduTest, FailuresCarryTheServersCodeAndWords)
{
    Cursor missing(*session_, "SELECT id FROM qel_cli_nosuch");
    // The missing table is reported by the parse, before any execute.
    EXPECT_EQ(942, missing.rc);
    EXPECT_EQ(942, missing.cda.rc);
    std::string text = ErrorText(&session_->lda, missing.cda.rc);
    EXPECT_EQ(0u, text.find("ADU-00942: no such table or view (")) << text;
    EXPECT_NE(std::string::npos, text.find("qel_cli_nosuch")) << text;

    // A code other than the last failure's gets the standard text alone.
    EXPECT_EQ("ADU-01017: logon refused: wrong user name or password", ErrorText(&session_->lda, 1017));
    EXPECT_EQ("ADU-99999: unknown error code", ErrorText(&session_->lda, 99999));
    char tiny[12];
    // The buffer takes 11 characters and the terminator, and the result is the number stored, not
    // the length of the full text.
    EXPECT_EQ(11, adu_error_text(&session_->lda, 942, tiny, sizeof tiny));
    EXPECT_STREQ("ADU-00942: ", tiny);

    // Calls out of order.
    Cursor c(*session_, "SELECT id FROM items");
    EXPECT_EQ(1002, adu_fetch(&c.cda));
    // A bare area instead of Cursor, because the test closes it by hand and then checks that a
    // closed cursor refuses both a parse and a second close.
    AduCursorArea closed;
    ASSERT_EQ(0, adu_open_cursor(&closed, &session_->lda, nullptr, -1, -1, nullptr, -1));
    ASSERT_EQ(0, adu_close_cursor(&closed));
    EXPECT_EQ(1001, adu_parse(&closed, "SELECT 1 FROM DUAL", -1, 0, 1));
    EXPECT_EQ(1001, adu_close_cursor(&closed));

    // A failed insert: the constraint's code, and the session goes on.
    Cursor dup(*session_, "INSERT INTO items (id) VALUES (1)");
    EXPECT_EQ(1, adu_execute(&dup.cda));
    EXPECT_EQ(0u, ErrorText(&session_->lda, 1).find("ADU-00001: a row with this key exists already (")) << ErrorText(&session_->lda, 1);
    // There is no rollback after the failed insert: the next statement and the commit must work
    // without one.
    Cursor ok(*session_, "INSERT INTO items (id) VALUES (5)");
    EXPECT_EQ(0, adu_execute(&ok.cda));
    EXPECT_EQ(0, adu_commit(&session_->lda));
}

TEST_P(AduTest, RollbackAndLogoffUndoWhatIsNotCommitted)
{
    auto reader = db_->Logon();
    ASSERT_TRUE(reader);
    {
        Cursor c(*session_, "UPDATE items SET qty = 0");
        ASSERT_EQ(0, adu_execute(&c.cda));
        // Both rows count, including the one whose qty was NULL. Neither had 0 before, so the
        // reader's count of 0 proves that the rollback took effect.
        EXPECT_EQ(2u, c.cda.rpc);
    }
    ASSERT_EQ(0, adu_rollback(&session_->lda));
    EXPECT_EQ(Rows{"0"}, qeltest::RunSql(*reader, "SELECT COUNT(*) FROM items WHERE qty = 0"));

    Cursor open(*session_, "DELETE FROM items");
    ASSERT_EQ(0, adu_execute(&open.cda));
    ASSERT_EQ(0, adu_logoff(&session_->lda));
    // Keeps the destructor from logging off a second time. session_ itself stays allocated,
    // because the open cursor was opened on its logon area and is still used below.
    session_->rc = -1;   // logged off here
    EXPECT_EQ(Rows{"2"}, qeltest::RunSql(*reader, "SELECT COUNT(*) FROM items"));
    // The cursor outlived its session: it answers "not logged on" until closed.
    EXPECT_EQ(1012, adu_execute(&open.cda));
}

// Runs every test above once for each back end; GetParam in SetUp tells which one it is.
INSTANTIATE_TEST_SUITE_P(Backends, AduTest, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
