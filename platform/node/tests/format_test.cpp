// Formatted data: the collector's data file formatted by the node's
// formatter through the job script, as the console runs it, into SQLite and
// PostgreSQL: the rows of a seeded collection table by table, numbers drawn
// from the destination, a failed format that leaves nothing the viewer can
// open, and the removal of one collection's formatted data.
#include "nodetree.h"

#include <stdio.h>
#include <unistd.h>

namespace {

using qeltest::RunSql;
using qeltest::Value;

// The order matters: the row-count test pairs each entry by index with its rows per second, index
// 0 is the table holding the SQL texts, and index 3 is the one expected to get two rows per
// session and second.
const char* const kTables[] = {"V_375904118_F_5_E_7_8_0", "V_375904118_F_5_E_8_8_0",
                               "V_375904118_F_5_E_9_8_0", "V_375904118_F_5_E_10_8_0",
                               "V_375904118_F_5_E_13_8_0"};

// The number that a format job reported, or -1.
long ReportedNumber(const JobRun& run)
{
    // The text may stand in the job's remaining output or in its last progress report, so both are
    // searched as one string.
    const std::string& text = run.outcome.rest + (run.reports.empty() ? "" : run.reports.back());
    size_t at = text.find("(ID=");
    // A number counts only when the job exited by itself with code 0, so a failed run gives -1
    // whatever it printed. The 4 skips the mark itself and atol stops at the first non-digit:
    // "(ID=7)" gives 7.
    return run.outcome.exited && run.outcome.exitCode == 0 && at != std::string::npos
               ? atol(text.c_str() + at + 4)
               : -1;
}

// Each test runs once per database backend, on a node tree of its own with a test database beside
// it. The jobs log on by themselves from the destination in their input, while m_session is the
// test's separate view of what they stored.
class NodeFormat : public NodeTreeTest, public ::testing::WithParamInterface<qelsql::Backend> {
protected:
    void SetUp() override
    {
        NodeTreeTest::SetUp();
        std::string why;
        m_db = qeltest::TestDatabase::Make(GetParam(), &why);
        // A backend that can't be set up skips the test, unless the environment requires that
        // backend; then it is a failure. Both macros return from SetUp, so m_session stays null in
        // either case.
        if (!m_db) {
            if (qeltest::MustHave(GetParam())) FAIL() << why;
            GTEST_SKIP() << why;
        }
        m_session = m_db->Logon();
        ASSERT_TRUE(m_session);
    }

    // Collects `name` for `seconds` with the input's extra lines, then
    // formats it into the test's database; answers the reported number.
    long CollectAndFormat(const std::string& name, const std::string& extra, const char* seconds = "1")
    {
        // A failed collection is only recorded here, because the fatal ASSERT macros can't be used
        // in a function that returns a value. The format still runs, and callers see its result.
        JobRun start = RunJob({"asndsc", "/h1", seconds, "1"}, Input(name, extra));
        EXPECT_EQ(0, start.outcome.exitCode) << start.outcome.rest;
        return Format(name);
    }
    long Format(const std::string& name)
    {
        // The "1" asks for a full format, with the SQL texts; PartialFormatLeavesOutTheSqlTexts
        // passes "0" instead.
        JobRun run = RunJob({"asndfmt", "/h1"}, Input(name, Destination("1", m_db.get())));
        EXPECT_NE(-1, ReportedNumber(run)) << run.outcome.rest;
        return ReportedNumber(run);
    }
    // The statement needs exactly one placeholder, :1, to which the number is bound. An empty
    // result gives "none", so a comparison with a count fails with a readable message.
    std::string Count(const std::string& sql, long number)
    {
        std::vector<std::string> rows = RunSql(*m_session, sql, {Value::Int(number)});
        return rows.empty() ? "none" : rows[0];
    }
    // Event tables key their rows by COLLECTION_NUMBER and the QEL_ tables by COLLECTION_ID, which
    // callers must then pass as the key.
    std::string Rows(const std::string& table, long number, const char* key = "COLLECTION_NUMBER")
    {
        return Count("SELECT COUNT(*) FROM " + table + " WHERE " + key + " = :1", number);
    }

    std::unique_ptr<qeltest::TestDatabase> m_db;
    // Declared after m_db so that it is destroyed first: the session ends before its database
    // goes.
    std::unique_ptr<qelsql::Session> m_session;
};

const std::string kTwoEventSets = "fdf_file= ony_all.fdf\r\nregid= 1 375904118 0 0 5 onyx\r\n"
                                  "fdf_file= ony_io.fdf\r\nregid= 1 375904118 0 0 5 onyx\r\n";

TEST_P(NodeFormat, SeededCollectionGivesKnownRowsPerEvent)
{
    // Users 11 and 12 have sessions 1, 4 and 2, 6 of the six; wait limit 2.
    const std::string limits = "regid= 1 375904118 0 0 5 onyx\r\nregid= 1 375904118 6 11 5 onyx\r\n"
                               "regid= 1 375904118 6 12 5 onyx\r\nregid= 1 375904118 7 2 5 onyx\r\n";
    struct Case {
        const char* id;
        std::string input;
        const char* seconds;
        int sessions;   // traced sessions; each second each gives 1, 1, 1, 2, 1 rows
        int traced;     // seconds traced
    };
    // The expected rows are the table's rate times sessions times seconds. For user-limits that is
    // 1 * 4 * 2 = 8 rows in four of the tables and 2 * 4 * 2 = 16 in the fourth. The max_cdf case
    // asks for 30 seconds but expects the rows of one.
    const Case cases[] = {
        {"all-sessions", kTwoEventSets, "1", 6, 1},
        {"user-limits", "fdf_file= ony_all.fdf\r\n" + limits, "2", 4, 2},
        {"max-cdf-reached-after-the-first-second", kTwoEventSets + "max_cdf= 1000\r\n", "30", 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The first letter of each id makes the names c_a, c_u and c_m. The letters must stay
        // distinct, and the queries after the loop use c_a and c_u literally.
        std::string name = std::string("c_") + c.id[0];
        long number = CollectAndFormat(name, c.input, c.seconds);
        ASSERT_GT(number, 0);
        int seconds = c.traced;
        const int perSecond[] = {1, 1, 1, 2, 1};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(kTables[i]);
            EXPECT_EQ(std::to_string(perSecond[i] * c.sessions * seconds), Rows(kTables[i], number));
        }
        EXPECT_EQ("1", Rows("QEL_COLLECTION", number, "COLLECTION_ID"));
        // RunSql gives each row as one string with its columns joined by "|".
        EXPECT_EQ(std::vector<std::string>{"5|8.0|375904118"},
                  RunSql(*m_session, "SELECT FACILITY_NUMBER, FACILITY_VERSION, VENDOR FROM "
                                     "QEL_FACILITY_REGISTRATION WHERE COLLECTION_ID = :1",
                         {Value::Int(number)}));
        EXPECT_EQ(std::vector<std::string>{"Linux"},
                  RunSql(*m_session, "SELECT OS_VER FROM QEL_PROCESS WHERE COLLECTION_ID = :1",
                         {Value::Int(number)}));
        // The granularity is 0 after a format; the viewer fills it in later, which the update
        // below imitates.
        EXPECT_EQ(std::vector<std::string>{name + "|0"},
                  RunSql(*m_session, "SELECT COLLECTION_NAME, MS_GRANULARITY FROM QEL_COLLECTION "
                                     "WHERE COLLECTION_ID = :1",
                         {Value::Int(number)}));
    }
    qelsql::Error err;
    // The wait limit keeps only its event; statistics rise within a call.
    EXPECT_EQ(std::vector<std::string>{"log space wait"},
              RunSql(*m_session, "SELECT DISTINCT DESCRIPTION FROM V_375904118_F_5_E_13_8_0 W, "
                                 "QEL_COLLECTION C WHERE C.COLLECTION_ID = W.COLLECTION_NUMBER AND "
                                 "C.COLLECTION_NAME = 'c_u'"));
    // With 0 as the lower bound the check covers the rows of all three collections.
    EXPECT_EQ("0", Count("SELECT COUNT(*) FROM V_375904118_F_5_E_9_8_0 WHERE COLLECTION_NUMBER >= :1 "
                         "AND (PHYSICAL_READS_END < PHYSICAL_READS_START OR UCPU_END < UCPU_START)",
                         0));
    // The viewer's elapsed time over the stored dates, once it has set the
    // collection's granularity (milliseconds here): each call lasts 50 ms.
    RunSql(*m_session, "UPDATE QEL_COLLECTION SET MS_GRANULARITY = 1000 WHERE COLLECTION_ID = :1",
           {Value::Int(1)});
    // Collection 1 is c_a, the first one formatted into this test's new database. DISTINCT folds
    // its rows into one, so a single call of another length would add a second row and fail the
    // comparison.
    EXPECT_EQ(std::vector<std::string>{"0.05"},
              RunSql(*m_session, "SELECT DISTINCT elapsed('c_a', 1, timestamp_start, timestamp_nano_start, "
                                 "timestamp_end, timestamp_nano_end) FROM V_375904118_F_5_E_9_8_0 WHERE "
                                 "COLLECTION_NUMBER = 1"));
    m_session->Commit(&err);
    // What the viewer reads of the definitions and its probes.
    EXPECT_EQ(std::vector<std::string>{"V_375904118_F_5_E_13_8_0"},
              RunSql(*m_session, "SELECT EVENT_TABLE_NAME FROM QEL_EVENT WHERE EVENT_NAME = 'Wait'"));
    // ROWNUM is Oracle syntax that neither SQLite nor PostgreSQL has built in, so the probe also
    // checks that the session accepts it. The collection has six rows in this table; the answer is
    // 1 only if ROWNUM=1 really limits the count.
    EXPECT_EQ(std::vector<std::string>{"1"},
              RunSql(*m_session, "SELECT COUNT (*) FROM V_375904118_F_5_E_8_8_0 WHERE "
                                 "COLLECTION_NUMBER=:1 AND ROWNUM=1",
                     {Value::Int(1)}));
    // The same item, with the same width, must belong to both event types of event 8.
    EXPECT_EQ((std::vector<std::string>{"14|SQL_TEXT_HASH|10|0", "15|SQL_TEXT_HASH|10|0"}),
              RunSql(*m_session, "SELECT DISTINCT E.EVENT_TYPE, I.ITEM_NAME, I.ITEM_WIDTH, I.ITEM_CHAR "
                                 "FROM QEL_EVENT_ITEM E, QEL_ITEM I WHERE E.EVENT_NUMBER = 8 AND "
                                 "I.ITEM_NUMBER = E.ITEM_NUMBER AND I.ITEM_NAME = 'SQL_TEXT_HASH' "
                                 "ORDER BY E.EVENT_TYPE"));
    EXPECT_EQ(std::vector<std::string>{"SQL_TEXT|4000|8"},
              RunSql(*m_session, "SELECT DISTINCT ITEM_NAME, ITEM_WIDTH, ITEM_CHAR FROM QEL_ITEM "
                                 "WHERE ITEM_NAME = 'SQL_TEXT'"));
    EXPECT_EQ("0", Count("SELECT COUNT(*) FROM QEL_PREPROC_COLLECTIONS WHERE COLLECTION_ID >= :1", 0));
    // Starts as true so that the test passes only if the call itself reports the table as missing.
    // The call must also succeed, which keeps a failed lookup from passing for an absent table.
    bool exists = true;
    std::vector<std::string> columns;
    ASSERT_TRUE(m_session->RelationColumns("QEL_PHD_HEADER", &columns, &exists, &err));
    EXPECT_FALSE(exists) << "pre-processing makes its own tables";
}

// One data file is formatted twice, first in full and then partially, so the two results differ
// only by the destination's setting.
TEST_P(NodeFormat, PartialFormatLeavesOutTheSqlTexts)
{
    long full = CollectAndFormat("c1", kTwoEventSets);
    JobRun run = RunJob({"asndfmt", "/h1"}, Input("c1", Destination("0", m_db.get())));
    long partial = ReportedNumber(run);
    ASSERT_NE(-1, partial) << run.outcome.rest;
    const std::string texts = "SELECT COUNT(*) FROM V_375904118_F_5_E_7_8_0 WHERE COLLECTION_NUMBER = :1 AND "
                              "SQL_TEXT IS NOT NULL AND SQL_TEXT_HASH IS NOT NULL";
    // Six sessions traced for one second give one statement row each.
    EXPECT_EQ("6", Count(texts, full));
    EXPECT_EQ("0", Count(texts, partial));
    EXPECT_EQ("6", Rows(kTables[0], partial)) << "the statements stay, with hash and address";
}

TEST_P(NodeFormat, NumbersComeFromTheDestinationDatabase)
{
    // A collection of 0 seconds still leaves a data file to format, which is all that this test
    // needs.
    long first = CollectAndFormat("c1", kTwoEventSets, "0");
    // A second node, with a data file of its own, formatting into the
    // same database: its numbers follow the database's, not its own.
    TempDir other{"qelnode2"};
    // The second node needs whatever the job script looks for under its root: the list of homes,
    // the catalog, an event set, the script, the formatter and the services file.
    const std::string home = other.Path() + "/h1/ovlo";
    WriteUnixFile(other.Path() + "/homes", "/h1\n");
    WriteUnixFile(home + "/fdf/catalog", ReadUnixFile(Root() + "/h1/ovlo/fdf/catalog"));
    WriteUnixFile(home + "/fdf/ony_all.fdf", "");
    WriteUnixFile(home + "/scripts/tcl/asndjob.tcl", ReadUnixFile(JobScriptSource()));
    // Creates the bin directory, without which the symlink below would fail.
    WriteUnixFile(home + "/bin/.keep", "");
    ASSERT_EQ(0, symlink(QEL_FORMATTER, (home + "/bin/ovlofmt").c_str()));
    WriteUnixFile(other.Path() + "/sqlservices", ReadUnixFile(Root() + "/sqlservices"));
    auto onOther = [&](const std::vector<std::string>& params, const std::string& input) {
        NodeJobCommand command = Command(params, input, 5);
        // Command builds the job for the first node, so the script path and the environment are
        // both replaced to point it at the second.
        command.script = home + "/scripts/tcl/asndjob.tcl";
        // Takes over the value at the end of the environment that Command built, without its first
        // 11 characters. This depends on that entry staying last and on the length of its leading
        // text.
        command.environment = NodeJobEnvironment("other", other.Path(), 5, command.environment.back().substr(11));
        return RunCommand(command);
    };
    onOther({"asndsc", "/h1", "0", "1"}, Input("c1", "fdf_file= ony_all.fdf\r\n"));
    JobRun second = onOther({"asndfmt", "/h1"}, Input("c1", Destination("1", m_db.get())));
    // The second node has formatted nothing before, so a number counted on the node itself would
    // not follow the first node's.
    EXPECT_EQ(first + 1, ReportedNumber(second)) << second.outcome.rest;
    EXPECT_EQ(first + 2, Format("c1")) << "the trace manager's run keeps the reported number";
    EXPECT_EQ("3", Count("SELECT COUNT(*) FROM QEL_COLLECTION WHERE COLLECTION_ID >= :1", first));
}

TEST_P(NodeFormat, FailedFormatLeavesNothingTheViewerCanOpen)
{
    JobRun start = RunJob({"asndsc", "/h1", "1", "1"}, Input("c1", kTwoEventSets));
    ASSERT_EQ(0, start.outcome.exitCode) << start.outcome.rest;
    // A record that breaks the file's form after more rows than one commit
    // interval (100): the rows committed before it go too.
    std::string data = ReadUnixFile(Collections() + "/c1.dat");
    // Finds the last record of kind z. The match begins at the newline before it, so inserting at
    // last + 1 puts the bad record on a line of its own directly ahead of that record.
    size_t last = data.rfind("\nz\t");
    ASSERT_NE(std::string::npos, last);
    data.insert(last + 1, "e\t1\t9\tnot a row\n");
    WriteUnixFile(Collections() + "/c1.dat", data);
    size_t lines = 0;
    for (size_t i = 0; i <= last; ++i) lines += data[i] == '\n';

    JobRun run = RunJob({"asndfmt", "/h1"}, Input("c1", Destination("1", m_db.get())));
    EXPECT_EQ(1, run.outcome.exitCode);
    EXPECT_NE(std::string::npos, run.outcome.rest.find("c1.dat line " + std::to_string(lines + 1)))
        << run.outcome.rest;
    EXPECT_FALSE(FileExists(Collections() + "/c1.fmt")) << "a failed format records no copy";
    // A failed run reports no number to look for, so these checks use 0 as the lower bound and
    // expect the tables to be empty altogether.
    EXPECT_EQ("0", Count("SELECT COUNT(*) FROM QEL_COLLECTION WHERE COLLECTION_ID >= :1", 0));
    EXPECT_EQ("0", Count("SELECT COUNT(*) FROM QEL_FACILITY_REGISTRATION WHERE COLLECTION_ID >= :1", 0));
    EXPECT_EQ("0", Count("SELECT COUNT(*) FROM QEL_PROCESS WHERE COLLECTION_ID >= :1", 0));
    for (const char* table : kTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ("0", Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE COLLECTION_NUMBER >= :1", 0));
    }

    struct Case {
        const char* id;
        std::string input;
        // Text that the error output must contain, so that the user can tell which part of the
        // request failed.
        const char* named;
    };
    const Case cases[] = {
        {"logon-refused", Input("c1", "full_format= 1\r\nusername= nobody\r\npassword= x\r\nservice= " +
                                          m_db->Service() + "\r\n"),
         m_db->Service().c_str()},
        {"unknown-service", Input("c1", "full_format= 1\r\nusername= a\r\npassword= x\r\nservice= NOSUCH\r\n"),
         "NOSUCH"},
        {"no-data-file", Input("c9", Destination("1", m_db.get())), "c9.dat"},
    };
    // The collection c9 has its .cdf file but no .dat file, so the error has to name the data
    // file.
    WriteUnixFile(Collections() + "/c9.cdf", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        JobRun bad = RunJob({"asndfmt", "/h1"}, c.input);
        EXPECT_EQ(1, bad.outcome.exitCode);
        EXPECT_NE(std::string::npos, bad.outcome.rest.find(c.named)) << bad.outcome.rest;
    }
}

TEST_P(NodeFormat, DeletingOneCollectionLeavesAnother)
{
    long first = CollectAndFormat("c1", kTwoEventSets, "0");
    // Formatting the same data file again gives a second collection with the same content under a
    // higher number.
    long second = Format("c1");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    // Tables of pre-processing and of the SQL detail, keyed by the number.
    m_db->Exec("CREATE TABLE QEL_PHD_PREPROC (PP_DESC varchar(64), PP_TABLE varchar(64))");
    // This row registers KOP_WAIT_DETAIL as a table to clear. KOP_SQL_DETAIL is not registered
    // here, yet its rows must go as well.
    m_db->Exec("INSERT INTO QEL_PHD_PREPROC VALUES ('waits', 'KOP_WAIT_DETAIL')");
    m_db->Exec("CREATE TABLE KOP_WAIT_DETAIL (COLLECTION_NUMBER integer)");
    m_db->Exec("CREATE TABLE KOP_SQL_DETAIL (COLLECTION_NUMBER integer)");
    for (long n : {first, second}) {
        m_db->Exec("INSERT INTO KOP_WAIT_DETAIL VALUES (" + std::to_string(n) + ")");
        m_db->Exec("INSERT INTO KOP_SQL_DETAIL VALUES (" + std::to_string(n) + ")");
        m_db->Exec("INSERT INTO QEL_PREPROC_COLLECTIONS (COLLECTION_ID) VALUES (" + std::to_string(n) + ")");
    }
    // Taken before the delete, to show afterwards that the other collection's rows were not
    // touched.
    std::string before = Rows(kTables[3], second);

    JobRun run = RunJob({"asnddfd", "/h1", "c1", m_db->User(), m_db->Password(), m_db->Service(),
                         std::to_string(first)});
    EXPECT_EQ("Formatted data deleted: 1.\r\n", run.outcome.rest);
    for (const char* table : kTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ("0", Rows(table, first));
    }
    EXPECT_EQ(before, Rows(kTables[3], second));
    for (const char* table : {"QEL_COLLECTION", "QEL_PROCESS", "QEL_FACILITY_REGISTRATION",
                              "QEL_PREPROC_COLLECTIONS"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ("0", Rows(table, first, "COLLECTION_ID"));
        EXPECT_EQ("1", Rows(table, second, "COLLECTION_ID"));
    }
    for (const char* table : {"KOP_WAIT_DETAIL", "KOP_SQL_DETAIL"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ("0", Rows(table, first));
        EXPECT_EQ("1", Rows(table, second));
    }
    // The five event definitions belong to the facility and serve all its collections, so they
    // outlive any one of them.
    EXPECT_EQ("5", Count("SELECT COUNT(*) FROM QEL_EVENT WHERE FACILITY_NUMBER = :1", 5))
        << "definitions stay";

    // A statistic table name that is no identifier fails the delete whole.
    m_db->Exec("INSERT INTO QEL_PHD_PREPROC VALUES ('bad', 'X; DROP TABLE QEL_EVENT')");
    // The registered name would end up inside a statement, since table names can't be bound as
    // parameters. The job must refuse it and leave the second collection as it was, including the
    // tables that could have been cleared.
    JobRun bad = RunJob({"asnddfd", "/h1", "c1", m_db->User(), m_db->Password(), m_db->Service(),
                         std::to_string(second)});
    EXPECT_EQ(1, bad.outcome.exitCode);
    EXPECT_NE(std::string::npos, bad.outcome.rest.find("not an identifier")) << bad.outcome.rest;
    EXPECT_EQ("1", Rows("QEL_COLLECTION", second, "COLLECTION_ID"));
    EXPECT_EQ(before, Rows(kTables[3], second));
}

INSTANTIATE_TEST_SUITE_P(Backends, NodeFormat, qeltest::AllBackends(), qeltest::BackendName);

// Two collections given one results file would overwrite each other's
// data: the second is refused while the first runs.
TEST_F(NodeTreeTest, ResultsFileOfARunningCollectionIsRefused)
{
    NodeJobProcess first;
    std::string error;
    // The 600 seconds keep the first collection running until it is stopped below. The 41 is the
    // number by which the asndcc job later finds it.
    ASSERT_TRUE(first.Start(Command({"asndsc", "/h1", "600", "1"}, "col_name= a\r\ncdf_file= shared.cdf\r\n", 41),
                            &error))
        << error;
    // Waits up to 20 seconds, in steps of 10 ms, for the job to mark itself as running. Starting
    // the second job earlier could let it get in before the file is taken.
    for (int i = 0; i < 2000 && !FileExists(Collections() + "/a.run"); ++i) usleep(10000);
    ASSERT_TRUE(FileExists(Collections() + "/a.run"));
    for (int i = 0; i < 2000 && !FileExists(Collections() + "/a.dat"); ++i) usleep(10000);

    JobRun second = RunJob({"asndsc", "/h1", "0", "1"}, "col_name= b\r\ncdf_file= shared.cdf\r\n");
    EXPECT_EQ(1, second.outcome.exitCode);
    EXPECT_NE(std::string::npos, second.outcome.rest.find("shared.cdf")) << second.outcome.rest;
    EXPECT_FALSE(FileExists(Collections() + "/b.run"));
    // The refused job must not have written to the shared file, which still names the first
    // collection.
    EXPECT_NE(std::string::npos, ReadUnixFile(Collections() + "/shared.cdf").find("collection= a"));

    // Stops the first collection, and has to come before Wait, which would otherwise last for the
    // rest of the 600 seconds.
    EXPECT_EQ(0, RunJob({"asndcc", "/h1", "41"}, "col_name= a\r\ncdf_file= shared.cdf\r\n").outcome.exitCode);
    NodeJobOutcome end = first.Wait([](const std::string&) {});
    EXPECT_EQ(0, end.exitCode) << end.rest;
    // The same request that was refused above now succeeds.
    EXPECT_EQ(0, RunJob({"asndsc", "/h1", "0", "1"}, "col_name= b\r\ncdf_file= shared.cdf\r\n").outcome.exitCode)
        << "the file is free once its collection has ended";
}

}  // namespace
