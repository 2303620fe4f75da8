// The statement statistics report.
#include "kopsqlstatsreport.h"

#include "kydb.h"
#include "kysm.h"
#include "kywr.h"

#include <stdio.h>

// Turns one KOP_SQL_DETAIL row into a text report held in memory. Format drives the work: it calls
// Load, which selects the row for the three key values into the value members, then writes those
// members section by section into the writer and ends with the parsed and formatted statement. The
// writer is created here and shared by the later steps, so output accumulates in it, and Text
// returns whatever has been written up to that moment. The small helpers below keep columns and
// blank lines uniform between sections.
KopSqlStatsReport::KopSqlStatsReport(const KYVA_Int& collectionNumber, const KYVA_Int& hash,
                                     const KYST_String& address, const KYST_String& sqlText)
    : m_collectionNumber(collectionNumber),
      m_hash(hash),
      m_address(address),
      m_sqlText(sqlText),
      m_writer(new KYWR_Report_writer("dummy_filename", 0, 80, 0, 0))
{
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// writer type, which the header only forward-declares.
KopSqlStatsReport::~KopSqlStatsReport() = default;

KYST_String KopSqlStatsReport::Text() const { return m_writer->Text(); }

void KopSqlStatsReport::Load()
{
    // Values are delivered by position, so this select list and the define list below must keep
    // the same 35 entries in the same order. The text is static and is built once for all reports.
    static const KYST_String sql(
        "SELECT ELAPSED_PARSE, ELAPSED_FETCH, ELAPSED_EXECUTE, ELAPSED_TOTAL, ELAPSED_AVG_PARSE, ELAPSED_AVG_EXEC, "
        "ELAPSED_AVG_FETCH, ELAPSED_AVG_TOTAL, NUM_PARSES, NUM_FETCHES, NUM_EXECUTES, LOG_IO_PARSE, LOG_IO_EXECUTE, "
        "LOG_IO_FETCH, LOG_IO_TOTAL, PHYS_IO_PARSE, PHYS_IO_EXECUTE, PHYS_IO_FETCH, PHYS_IO_TOTAL, SQL_CACHE_MISSES, "
        "CPU_PARSE, CPU_EXECUTE, CPU_FETCH, CPU_TOTAL, ROWS_EXECUTE, ROWS_FETCH, ROWS_TOTAL, SORT_DISK, SORT_MEMORY, "
        "SORT_ROWS, RATIO_LOG_PHYS_IO, RATIO_LOG_IO_ROWS, RATIO_PHYS_IO_EXECNT, RATIO_PARSE_EXEC, RATIO_FETROW_FETCNT "
        "FROM KOP_SQL_DETAIL WHERE COLLECTION_NUMBER = :1 AND SQL_TEXT_HASH = :2 AND LIB_CACHE_ADDR = :3");
    KYLI_List binds, defines;
    // The append order gives the placeholder numbers: collection number is :1, hash :2 and address
    // :3.
    binds.Append(&m_collectionNumber);
    binds.Append(&m_hash);
    binds.Append(&m_address);
    // A swap here raises no error when both members have the same type; the value just appears
    // under the wrong label. Note that the order is not uniform: the elapsed totals run parse,
    // fetch, execute, while the logical I/O columns run parse, execute, fetch.
    for (KYVA_Value* v : std::initializer_list<KYVA_Value*>{
             &m_elapsedParse, &m_elapsedFetch, &m_elapsedExecute, &m_elapsedTotal, &m_elapsedAvgParse,
             &m_elapsedAvgExec, &m_elapsedAvgFetch, &m_elapsedAvgTotal, &m_numParses, &m_numFetches,
             &m_numExecutes, &m_logIoParse, &m_logIoExecute, &m_logIoFetch, &m_logIoTotal, &m_physIoParse,
             &m_physIoExecute, &m_physIoFetch, &m_physIoTotal, &m_sqlCacheMisses, &m_cpuParse, &m_cpuExecute,
             &m_cpuFetch, &m_cpuTotal, &m_rowsExecute, &m_rowsFetch, &m_rowsTotal, &m_sortDisk, &m_sortMemory,
             &m_sortRows, &m_ratioLogPhysIo, &m_ratioLogIoRows, &m_ratioPhysIoExecnt, &m_ratioParseExec,
             &m_ratioFetrowFetcnt})
        defines.Append(v);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    txn.Select(sql, &binds, &defines);
    txn.Commit();
}

// Only a floatFormat of exactly 1 selects six decimals; any other value prints a whole number
// right-aligned in ten places. So 1.5 becomes "1.500000" with 1, and 42 becomes eight blanks and
// "42" with 0.
void KopSqlStatsReport::WriteValueLine(KYWR_Report_writer& writer, const char* label, double value,
                                       int floatFormat, int extraBlank, int column)
{
    // Holds 63 characters and the terminator; snprintf cuts a longer number instead of writing
    // past the end.
    char number[64];
    snprintf(number, sizeof(number), floatFormat == 1 ? "%6.6f" : "%10.0f", value);
    KYST_String line;
    line.Format("%1%2", {label, number});
    writer.Write(column, line, 0);
    writer.Blank_line();
    if (extraBlank == 1) writer.Blank_line();
}

namespace {

void Section(KYWR_Report_writer& writer, const char* header)
{
    writer.Write(1, header, 0);
    writer.Blank_line();
    writer.Blank_line();
}

// One printable line. The value is borrowed from the report object, and the base class pointer
// lets integer and float members share a table, read through AsDouble.
struct Line {
    const char* label;
    const KYVA_Value* value;
};

// Integer lines at column 16, the last of the section with an extra blank.
void IntegerSection(KYWR_Report_writer& writer, const char* header, std::initializer_list<Line> lines)
{
    Section(writer, header);
    // Counts the lines already handled. The increment comes before the comparison, so a section of
    // three lines passes the extra-blank flags 0, 0, 1.
    size_t n = 0;
    for (const Line& l : lines)
        KopSqlStatsReport::WriteValueLine(writer, l.label, l.value->AsDouble(), 0, ++n == lines.size() ? 1 : 0,
                                          16);
}

}  // namespace

// Load comes first, so a database failure leaves the report without a line. The statement is
// parsed last, so when that throws, the statistics are already in the writer and Text still
// returns them.
void KopSqlStatsReport::Format()
{
    Load();
    KYWR_Report_writer& w = *m_writer;
    w.m_bTrimLines = 1;
    w.Blank_line();
    Section(w, "Statistics for all parses, executions and fetches of the SQL statement");
    // An integer member printed in the float format, at column 1: 3 misses read "3.000000".
    WriteValueLine(w, "The number of misses in library cache during Parse:  ", m_sqlCacheMisses.AsDouble(), 1, 1,
                   1);
    w.Blank_line();
    Section(w, "Elapsed time statistics for the SQL statement:");
    const Line elapsed[] = {{"Average Elapsed Time:     ", &m_elapsedAvgTotal},
                            {"Total Elapsed Time:       ", &m_elapsedTotal},
                            {"Total Elapsed Parse:      ", &m_elapsedParse},
                            {"Total Elapsed Execute:    ", &m_elapsedExecute},
                            {"Total Elapsed Fetch:      ", &m_elapsedFetch},
                            {"Average Elapsed Parse:    ", &m_elapsedAvgParse},
                            {"Average Elapsed Execute:  ", &m_elapsedAvgExec},
                            {"Average Elapsed Fetch:    ", &m_elapsedAvgFetch}};
    // Runs parallel to the table above: a 1 at index 1, 4 and 7 puts an extra blank line after the
    // second, fifth and eighth line, giving groups of two, three and three. A new line needs an
    // entry in both arrays and a higher loop bound.
    const int elapsedBlank[] = {0, 1, 0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 8; ++i) WriteValueLine(w, elapsed[i].label, elapsed[i].value->AsDouble(), 1, elapsedBlank[i], 16);
    // Labels within a section are padded with blanks to one length, so that the ten-place numbers
    // line up.
    IntegerSection(w, "Number of times parse, execute and fetch were called:",
                   {{"Number of Parses:      ", &m_numParses},
                    {"Number of Executions:  ", &m_numExecutes},
                    {"Number of Fetches:     ", &m_numFetches}});
    IntegerSection(w, "Logical I/O statistics for parse, execute and fetch calls:",
                   {{"Logical I/O for Parses:      ", &m_logIoParse},
                    {"Logical I/O for Executions:  ", &m_logIoExecute},
                    {"Logical I/O for Fetches:     ", &m_logIoFetch},
                    {"Logical I/O Total:           ", &m_logIoTotal}});
    IntegerSection(w, "Disk I/O statistics for parse, execute and fetch calls:",
                   {{"Disk I/O for Parses:      ", &m_physIoParse},
                    {"Disk I/O for Executions:  ", &m_physIoExecute},
                    {"Disk I/O for Fetches:     ", &m_physIoFetch},
                    {"Disk I/O Total:           ", &m_physIoTotal}});
    IntegerSection(w, "CPU statistics for parse, execute and fetch calls:",
                   {{"CPU for Parses:      ", &m_cpuParse},
                    {"CPU for Executions:  ", &m_cpuExecute},
                    {"CPU for Fetches:     ", &m_cpuFetch},
                    {"CPU Total:           ", &m_cpuTotal}});
    IntegerSection(w, "Row statistics for execute and fetch calls:",
                   {{"Rows processed during Executions:  ", &m_rowsExecute},
                    {"Rows processed during Fetches:     ", &m_rowsFetch},
                    {"Rows Total:                        ", &m_rowsTotal}});
    IntegerSection(w, "Sort statistics for execute and fetch calls:",
                   {{"Sorts on disk:    ", &m_sortDisk},
                    {"Sorts in memory:  ", &m_sortMemory},
                    {"Sort rows:        ", &m_sortRows}});
    const Line ratios[] = {
        {"Hit Rate - Logical I/O divided by Disk I/O: ", &m_ratioLogPhysIo},
        {"Logical I/O performed divided by rows actually processed: ", &m_ratioLogIoRows},
        {"Disk I/O performed divided by number of executions: ", &m_ratioPhysIoExecnt},
        {"The number of parses divided by number of executions: ", &m_ratioParseExec},
        {"The number of rows fetched divided by the number of fetches: ", &m_ratioFetrowFetcnt}};
    // These labels differ in length, so the lines start at column 1 without alignment.
    // WriteValueLine adds one blank line and the loop a second.
    for (const Line& l : ratios) {
        WriteValueLine(w, l.label, l.value->AsDouble(), 1, 0, 1);
        w.Blank_line();
    }
    w.Blank_line();
    w.Blank_line();
    KYSM_Sql statement;
    if (!statement.HasTopEntity()) statement.SetTopEntity("TopEntity");
    // A static call, so the setting is not confined to this statement object. It is made before
    // ParseSql and Format run.
    KYSM_Sql::SetEntityFlags(265);
    statement.ParseSql(m_sqlText);
    statement.Format(0, 50);
    w.Blank_line();
    w.Write(0, statement.FormattedText(), 0);
    w.Write(0, ";", 1);
}
