// The report writer and the SQL formatter against golden texts (the
// formatted statement answering the same rows on both back ends), and SQL
// scripts with back-end sections and a block.
#include "kytestdb.h"

#include <cstdio>

namespace {

using kytest::KyBackendTest;

// Checks the report writer, the SQL formatter and the script runner by comparing what they produce
// with fixed texts or with rows read back from a database. The first two tests need no database:
// they fill a writer or parse a statement and compare the whole result. The KyScript tests run
// once per back end, on the connection the fixture opens. They write a script to a temporary file,
// pass its path to ExecuteFile inside a read-write transaction, and then read the tables through a
// new transaction to see what was kept.
TEST(KyReport, WriterPlacesTextsAtTheirColumns)
{
    // The 40 is the line width. The last Write starts at column 35, which leaves columns 35 to 40,
    // so its 20 characters come out as pieces of 6, 6, 6 and 2, each indented by 34 blanks.
    KYWR_Report_writer w("dummy_filename", 0, 40, 0, 0);
    w.Write(1, "Elapsed time statistics:", 0);
    // Blank_line first ends a line that is still open and then adds an empty one, so two calls
    // after an unended text give one line end and two empty lines.
    w.Blank_line();
    w.Blank_line();
    w.Write(16, "Average:    0.250000", 0);
    w.Blank_line();
    w.Write(3, "a", 0);
    w.Write(6, "b", 0);          // same line, further right
    w.Write(2, "c", 1);          // left of the line's end: a line of its own, then ended
    // Column 0 continues where the text stands, without padding. The next Write at 0 therefore
    // puts the semicolon right after "FROM T", even though that text brought its own line break.
    w.Write(0, "SELECT A\nFROM T", 0);
    w.Write(0, ";", 1);
    w.Write(35, "wrapped at the width", 1);
    const char* golden =
        "Elapsed time statistics:\n"
        "\n"
        "\n"
        "               Average:    0.250000\n"
        "\n"
        "  a  b\n"
        " c\n"
        "SELECT A\n"
        "FROM T;\n"
        "                                  wrappe\n"
        "                                  d at t\n"
        "                                  he wid\n"
        "                                  th\n";
    EXPECT_EQ(std::string(golden), w.Text().Str());

    KYWR_Report_writer t("dummy_filename", 0, 80, 0, 0);
    t.Write(1, "Label:   ", 1);
    EXPECT_EQ("Label:   \n", t.Text().Str());
    // Trimming is applied when Text() builds its result, not when a text is written: the line
    // stored before the switch loses its three trailing blanks on the second call.
    t.m_bTrimLines = 1;
    EXPECT_EQ("Label:\n", t.Text().Str());
}

// The statement holds the spots where a formatter could go wrong: a semicolon inside a literal, a
// comma inside a function call, the AND that belongs to BETWEEN, and an OR within parentheses.
const char kViewSql[] =
    "SELECT E.SQL_TEXT_HASH, E.NAME, E.QTY, TO_CHAR(E.WHEN_DONE, 'MM/DD/YY HH:MI:SS') FROM ITEMS E "
    "WHERE E.QTY BETWEEN 10 AND 25 AND (E.NAME = 'one; two' OR E.NAME LIKE 't%') ORDER BY E.QTY DESC";

TEST(KyReport, FormatterLaysAStatementOutOverLines)
{
    KYSM_Sql sql;
    EXPECT_FALSE(sql.HasTopEntity());
    KYSM_Sql::SetEntityFlags(265);
    sql.ParseSql(kViewSql);
    EXPECT_STREQ("TopEntity", sql.TopEntity().Text());
    EXPECT_EQ(265, KYSM_Sql::EntityFlags());
    // The limit is 50 characters. The first line stops at 38, because the next piece,
    // "TO_CHAR(E.WHEN_DONE,", would take it to 59; the rest of the select list moves to a line
    // indented by four. The AND of BETWEEN stays on its line, while the AND joining two conditions
    // starts a new one.
    sql.Format(0, 50);
    const char* golden =
        "SELECT E.SQL_TEXT_HASH, E.NAME, E.QTY,\n"
        "    TO_CHAR(E.WHEN_DONE, 'MM/DD/YY HH:MI:SS')\n"
        "FROM ITEMS E\n"
        "WHERE E.QTY BETWEEN 10 AND 25\n"
        "AND (E.NAME = 'one; two' OR E.NAME LIKE 't%')\n"
        "ORDER BY E.QTY DESC";
    EXPECT_EQ(std::string(golden), sql.FormattedText().Str());
    EXPECT_THROW(sql.ParseSql("SELECT 'unterminated FROM DUAL"), KYEX_Exception);
    EXPECT_THROW(sql.ParseSql("   "), KYEX_Exception);
    // Empties this thread's message stack, so that nothing the two failed parses may have pushed
    // is left for a later test.
    KYMM_Message::Purge();
}

// Adds script files to the database fixture and removes them after each test.
class KyScript : public KyBackendTest {
protected:
    // Writes text to a script file of this test; answers its Windows path.
    std::string WriteScript(const char* text)
    {
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        // The process id keeps test processes running side by side apart. Within one process the
        // name is the same on every call, so a second script in one test would overwrite the
        // first.
        const std::string path = std::string(dir) + "kyfc_script_" + std::to_string(GetCurrentProcessId()) + ".sql";
        // fopen belongs to the host's C library and needs a Unix path, while ExecuteFile is given
        // the Windows path that this method returns.
        FILE* f = std::fopen(Unix(path).c_str(), "wb");
        EXPECT_TRUE(f);
        // EXPECT_TRUE only records a failure and goes on, so the null check is still needed before
        // writing.
        if (f) {
            std::fputs(text, f);
            std::fclose(f);
        }
        m_files.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const std::string& p : m_files) DeleteFileA(p.c_str());
        KyBackendTest::TearDown();
    }
    static std::string Unix(const std::string& windowsPath)
    {
        WCHAR wide[MAX_PATH];
        // The length -1 makes the conversion include the terminating zero, which the next call
        // relies on.
        MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
        // Wine allocates this name on the process heap, so it is copied into a std::string and
        // then released with HeapFree.
        char* unix = wine_get_unix_file_name(wide);
        std::string out = unix ? unix : "";
        HeapFree(GetProcessHeap(), 0, unix);
        return out;
    }
    std::vector<std::string> m_files;
};

TEST_P(KyScript, TheFormattedStatementAnswersTheSameRows)
{
    // SQLite has no timestamp type, so the dates are kept there as text in the same year-first
    // form.
    const std::string date = GetParam() == qelsql::Backend::Sqlite ? "TEXT" : "TIMESTAMP(0)";
    db_->Exec("CREATE TABLE view_items (sql_text_hash INTEGER, name VARCHAR(30), qty INTEGER, when_done " + date +
              ");"
              "INSERT INTO view_items VALUES (1, 'one; two', 20, '2026-03-04 14:30:05');"
              "INSERT INTO view_items VALUES (2, 'three', 12, '2026-03-04 09:00:00');"
              "INSERT INTO view_items VALUES (3, 'four', 30, '2026-03-04 10:00:00')");
    std::string text = kViewSql;
    // The search includes the alias, but only the five characters of "ITEMS" are replaced, which
    // leaves "VIEW_ITEMS E" and keeps every E. reference valid.
    text.replace(text.find("ITEMS E"), 5, "VIEW_ITEMS");
    KYSM_Sql sql;
    sql.ParseSql(KYST_String(text));
    sql.Format(0, 50);
    // Runs a statement in its own read-only transaction and joins each row's columns with bars.
    // Fetch fills the four variables through the pointers in defines, so their order must match
    // the select list.
    auto rows = [](const KYST_String& statement) {
        std::vector<std::string> out;
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYVA_Int hash, qty;
        KYST_String name, when;
        KYLI_List defines;
        defines.Append(&hash);
        defines.Append(&name);
        defines.Append(&qty);
        defines.Append(&when);
        KYDB_Stream* s = txn.OpenStream(statement, nullptr, &defines);
        while (s->Fetch() == KY_STATUS_OK)
            out.push_back(hash.Display().Str() + "|" + name.Str() + "|" + qty.Display().Str() + "|" + when.Str());
        txn.Commit();
        return out;
    };
    // Row 1 passes by its exact name and row 2 by LIKE 't%'; row 3 fails because 30 is above 25.
    // Descending quantity puts 20 before 12, and HH is a 12-hour field, so 14:30:05 shows as
    // 02:30:05.
    const std::vector<std::string> expected = {"1|one; two|20|03/04/26 02:30:05", "2|three|12|03/04/26 09:00:00"};
    EXPECT_EQ(expected, rows(KYST_String(text)));
    EXPECT_EQ(expected, rows(sql.FormattedText()));
}

TEST_P(KyScript, AScriptRunsItsSharedStatementsItsBackEndsSectionAndABlock)
{
    KYDB_RegisterSqliteRoutine("qel_fill_stats", [](KYDB_ReadWriteTxn& txn, const KYLI_List& args) {
        KYLI_List binds;
        binds.Append(args.Lookup(1));
        binds.Append(args.Lookup(2));
        txn.ExecuteSql("INSERT INTO stat_rows (collection_id, note) VALUES (:1, :2)", &binds);
    });
    // Semicolons inside literals, a comment and the $$ body must not split a statement; a line
    // with a lone slash ends the function and the block. "--@ all" returns to shared statements,
    // and the last statement has no semicolon at all.
    const std::string path = WriteScript(
        "-- Statistic tables of one collection.\n"
        "CREATE TABLE stat_rows (collection_id INTEGER, note VARCHAR(40));\n"
        "INSERT INTO stat_rows VALUES (1, 'semi; colon'); INSERT INTO stat_rows VALUES (2, 'it''s');\n"
        "/* a comment; with a semicolon */\n"
        "--@ postgres\n"
        "CREATE FUNCTION qel_fill_stats(n numeric, note text) RETURNS void LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        "  INSERT INTO stat_rows VALUES (n, note);\n"
        "END $$;\n"
        "/\n"
        "--@ sqlite\n"
        "CREATE INDEX stat_rows_ix ON stat_rows (collection_id);\n"
        "--@ all\n"
        "BEGIN\n"
        "qel_fill_stats(12, 'night''s run');\n"
        "END;\n"
        "/\n"
        "UPDATE stat_rows SET note = note || '!' WHERE collection_id = 2\n");
    {
        KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
        KYSM_Sql::ExecuteFile(txn, KYST_String(path));
        txn.Commit();
    }
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int id;
    KYST_String note;
    KYLI_List defines;
    defines.Append(&id);
    defines.Append(&note);
    std::vector<std::string> rows;
    KYDB_Stream* s = txn.OpenStream("SELECT collection_id, note FROM stat_rows ORDER BY collection_id", nullptr,
                                    &defines);
    while (s->Fetch() == KY_STATUS_OK) rows.push_back(id.Display().Str() + "|" + note.Str());
    txn.Commit();
    // The "!" on row 2 alone shows that the unterminated UPDATE ran, and row 12 shows that the
    // block called the routine with its doubled quote reduced to one.
    EXPECT_EQ((std::vector<std::string>{"1|semi; colon", "2|it's!", "12|night's run"}), rows);
}

TEST_P(KyScript, AFailingScriptThrowsAndItsTransactionRollsBack)
{
    // The first statement is valid and the second names a missing table, so a surviving row would
    // show that the work before the failure had been kept.
    const std::string path = WriteScript(
        "INSERT INTO items (id, name) VALUES (1, 'kept?');\n"
        "INSERT INTO no_such_table VALUES (1);\n");
    {
        KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
        EXPECT_THROW(KYSM_Sql::ExecuteFile(txn, KYST_String(path)), KYEX_DatabaseException);
    }
    // The block above ended the transaction without a Commit, so this count, read in a new
    // transaction, must be 0.
    EXPECT_EQ(0, CountItems());
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    EXPECT_THROW(KYSM_Sql::ExecuteFile(txn, "C:\\no\\such\\script.sql"), KYEX_Exception);
    KYMM_Message::Purge();
}

INSTANTIATE_TEST_SUITE_P(Backends, KyScript, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
