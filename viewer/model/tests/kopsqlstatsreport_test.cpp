// The statement report against a golden text on both back ends: a
// statement with a KOP_SQL_DETAIL row, one without (zeros), and a database
// failure thrown to the caller.
#include "kopfixture.h"

#include "kyex.h"

#include "kopsqlstatsreport.h"

#include <fstream>

namespace {

using namespace kopfix;

// Checks the text of the statement report by filling one detail row with values that differ per
// column and comparing the result with a stored text. MakeDetail creates the table and its row,
// Report builds and formats the report for a given hash and address, and each test combines the
// two: matching key, other address, or no table. A swapped pair of columns therefore shows up as a
// wrong number in a known place.
class KopReport : public KopDbTest {
public:
    // As the report's users load: the statistics offered are computed.
    KopReport() { m_clearChoices = false; }
    void MakeDetail()
    {
        // The INSERT below names no columns, so the order built here decides which value lands
        // where: three key columns, then 8 floats, 22 integers and 5 floats, 38 in all. Adding or
        // moving a name shifts the numbers after it, and the golden text with them.
        std::string cols = "COLLECTION_NUMBER INTEGER, SQL_TEXT_HASH BIGINT, LIB_CACHE_ADDR VARCHAR(16)";
        for (const char* f : {"ELAPSED_PARSE", "ELAPSED_FETCH", "ELAPSED_EXECUTE", "ELAPSED_TOTAL",
                              "ELAPSED_AVG_PARSE", "ELAPSED_AVG_EXEC", "ELAPSED_AVG_FETCH", "ELAPSED_AVG_TOTAL"})
            cols += std::string(", ") + f + " FLOAT";
        for (const char* i : {"NUM_PARSES", "NUM_FETCHES", "NUM_EXECUTES", "LOG_IO_PARSE", "LOG_IO_EXECUTE",
                              "LOG_IO_FETCH", "LOG_IO_TOTAL", "PHYS_IO_PARSE", "PHYS_IO_EXECUTE", "PHYS_IO_FETCH",
                              "PHYS_IO_TOTAL", "SQL_CACHE_MISSES", "CPU_PARSE", "CPU_EXECUTE", "CPU_FETCH",
                              "CPU_TOTAL", "ROWS_EXECUTE", "ROWS_FETCH", "ROWS_TOTAL", "SORT_DISK", "SORT_MEMORY",
                              "SORT_ROWS"})
            cols += std::string(", ") + i + " BIGINT";
        for (const char* f : {"RATIO_LOG_PHYS_IO", "RATIO_LOG_IO_ROWS", "RATIO_PHYS_IO_EXECNT", "RATIO_PARSE_EXEC",
                              "RATIO_FETROW_FETCNT"})
            cols += std::string(", ") + f + " FLOAT";
        Target("CREATE TABLE KOP_SQL_DETAIL (" + cols + ")");
        // Each value tells its column: floats n.25, integers 100 + n.
        std::string values = "7, 4242, 'ADDR1'";
        // Column 1, ELAPSED_PARSE, gets 1.25 and column 8, ELAPSED_AVG_TOTAL, gets 8.25. Quarters
        // and halves are exact in binary, so the printed decimals don't depend on rounding.
        for (int n = 1; n <= 8; ++n) values += ", " + std::to_string(n) + ".25";
        // NUM_PARSES is column 9 and gets 109; SORT_ROWS is column 30 and gets 130.
        for (int n = 9; n <= 30; ++n) values += ", " + std::to_string(100 + n);
        for (int n = 31; n <= 35; ++n) values += ", " + std::to_string(n) + ".5";
        Target("INSERT INTO KOP_SQL_DETAIL VALUES (" + values + ")");
    }
    std::string Report(int hash, const char* address)
    {
        // The statement is passed as a single line, so the line breaks found in the result come
        // from the report's own layout.
        KopSqlStatsReport report(KYVA_Int(7), KYVA_Int(hash), address,
                                 "select ename, sal from emp where deptno = 10 and sal > 1000 order by ename");
        report.Format();
        return report.Text().Str();
    }
};

// Compared byte for byte, so blanks and empty lines count, including the newline right after the
// opening parenthesis and the empty lines at the end. The report's order differs from the table's:
// executions (111) stand before fetches (110). The cache misses come from an integer column but
// print as a float, 120.000000.
const char* const kGolden = R"(
Statistics for all parses, executions and fetches of the SQL statement


The number of misses in library cache during Parse:  120.000000



Elapsed time statistics for the SQL statement:


               Average Elapsed Time:     8.250000

               Total Elapsed Time:       4.250000


               Total Elapsed Parse:      1.250000

               Total Elapsed Execute:    3.250000

               Total Elapsed Fetch:      2.250000


               Average Elapsed Parse:    5.250000

               Average Elapsed Execute:  6.250000

               Average Elapsed Fetch:    7.250000


Number of times parse, execute and fetch were called:


               Number of Parses:             109

               Number of Executions:         111

               Number of Fetches:            110


Logical I/O statistics for parse, execute and fetch calls:


               Logical I/O for Parses:             112

               Logical I/O for Executions:         113

               Logical I/O for Fetches:            114

               Logical I/O Total:                  115


Disk I/O statistics for parse, execute and fetch calls:


               Disk I/O for Parses:             116

               Disk I/O for Executions:         117

               Disk I/O for Fetches:            118

               Disk I/O Total:                  119


CPU statistics for parse, execute and fetch calls:


               CPU for Parses:             121

               CPU for Executions:         122

               CPU for Fetches:            123

               CPU Total:                  124


Row statistics for execute and fetch calls:


               Rows processed during Executions:         125

               Rows processed during Fetches:            126

               Rows Total:                               127


Sort statistics for execute and fetch calls:


               Sorts on disk:           128

               Sorts in memory:         129

               Sort rows:               130


Hit Rate - Logical I/O divided by Disk I/O: 31.500000


Logical I/O performed divided by rows actually processed: 32.500000


Disk I/O performed divided by number of executions: 33.500000


The number of parses divided by number of executions: 34.500000


The number of rows fetched divided by the number of fetches: 35.500000





)";

TEST_P(KopReport, KnownStatementMatchesTheGoldenText)
{
    MakeDetail();
    std::string text = Report(4242, "ADDR1");
    // The report opens with one blank line.
    std::string golden = kGolden;
    // The golden text has no "select" in it, so the first hit is the start of the statement and
    // splits the report in two.
    size_t stmt = text.find("select");
    // Must stop the test here: without a hit, the substr from stmt further down would throw.
    ASSERT_NE(std::string::npos, stmt) << text;
    EXPECT_EQ(golden, text.substr(0, stmt)) << text;
    // The statement laid out by clause, the terminator on its last line.
    EXPECT_EQ("select ename, sal\nfrom emp\nwhere deptno = 10\nand sal > 1000\norder by ename;\n", text.substr(stmt));
}

// The row exists with the same hash but another address, so this also shows that the address takes
// part in the lookup.
TEST_P(KopReport, StatementWithoutARowShowsZeros)
{
    MakeDetail();
    std::string text = Report(4242, "OTHER");
    EXPECT_NE(std::string::npos, text.find("The number of misses in library cache during Parse:  0.000000\n")) << text;
    EXPECT_NE(std::string::npos, text.find("               Average Elapsed Time:     0.000000\n")) << text;
    // Counts are right-aligned: the single 0 follows 15 blanks where the golden text has 13 before
    // 109.
    EXPECT_NE(std::string::npos, text.find("               Number of Parses:               0\n")) << text;
    EXPECT_NE(std::string::npos, text.find("               Sort rows:                 0\n")) << text;
    EXPECT_NE(std::string::npos, text.find("number of fetches: 0.000000\n")) << text;
    // 1.25 is the stored row's ELAPSED_PARSE; finding it would mean the row of the other address
    // was read.
    EXPECT_EQ(std::string::npos, text.find("1.25")) << text;
    EXPECT_NE(std::string::npos, text.find("order by ename;")) << text;
}

TEST_P(KopReport, DatabaseFailureReachesTheCaller)
{
    // No KOP_SQL_DETAIL table at all.
    EXPECT_THROW(Report(1, "A"), KYEX_DatabaseException);
}

// Runs each TEST_P above once for every back end that AllBackends yields.
INSTANTIATE_TEST_SUITE_P(Backends, KopReport, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
