// The SQLite forms of the statistics' stored routines (the PostgreSQL forms
// are the functions of kop_sql_fcn.sql and kop_wait_fcn.sql).
#include "kopstatroutines.h"

#include "kydb.h"
#include "kyex.h"

#include <mutex>

namespace {

// The three call events whose _START and _END values make a statement's
// statistics: 1 parse (event 8), 2 execute (9), 3 fetch (10).
std::string CallRows(int kind, int event, const std::string& suffix)
{
    std::string k = std::to_string(kind);
    // Elapsed time adds the whole seconds to a fraction that may be negative: at 1000 parts per
    // second, a call from second 10 part 900 to second 12 part 100 gives 2 + (-800) / 1000 = 1.2.
    return "SELECT " + k + " AS KIND, SQL_TEXT_HASH_END AS H, LIB_CACHE_ADDR_END AS A, "
           "(strftime('%s', TIMESTAMP_END) - strftime('%s', TIMESTAMP_START)) + "
           "(TIMESTAMP_NANO_END - TIMESTAMP_NANO_START) * 1.0 / :2 AS EL, "
           "(DB_BLOCK_GETS_END - DB_BLOCK_GETS_START) + (CONSISTENT_GETS_END - CONSISTENT_GETS_START) AS LIO, "
           "PHYSICAL_READS_END - PHYSICAL_READS_START AS PIO, "
           "(UCPU_END - UCPU_START) + (SCPU_END - SCPU_START) AS CPU, "
           "ROW_COUNT_END - ROW_COUNT_START AS RWS, MISSED_END - MISSED_START AS MISS, "
           "SORT_DISK_END - SORT_DISK_START AS SD, SORT_MEMORY_END - SORT_MEMORY_START AS SM, "
           "SORT_ROWS_END - SORT_ROWS_START AS SR FROM V_375904118_F_5_E_" + std::to_string(event) + "_" + suffix +
           " WHERE COLLECTION_NUMBER = :1";
}

// Calls of the other kinds add 0 rather than null, so a statement that was never fetched gets 0
// for its fetch columns. Passing "1" as what counts the calls of that kind.
std::string Per(int kind, const char* what)
{
    return std::string("SUM(CASE WHEN KIND = ") + std::to_string(kind) + " THEN " + what + " ELSE 0 END)";
}

// The factor 1.0 forces a real division, so 3 parses over 2 executes give 1.5 and not 1. A zero or
// null divisor yields 0. Both texts are pasted in unchanged, so a sum must bring its own
// parentheses.
std::string Ratio(const char* a, const char* b)
{
    return std::string("CASE WHEN ") + b + " > 0 THEN " + a + " * 1.0 / " + b + " ELSE 0 END";
}

// Reads the collection's facility version of the server facility and its
// clock granularity (1000 when none was set).
void ReadCollection(KYDB_ReadWriteTxn& txn, const KYVA_Int& number, std::string* suffix, KYVA_Float* granularity)
{
    static const KYST_String version(
        "SELECT FACILITY_VERSION FROM QEL_FACILITY_REGISTRATION WHERE COLLECTION_ID = :1 AND VENDOR = 375904118 "
        "AND FACILITY_NUMBER = 5");
    static const KYST_String clock("SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = :1");
    KYST_String v;
    KYVA_Int g;
    KYLI_List binds, d1, d2;
    // The lists hold pointers to these locals, and both selects share the one bind; the cast is
    // there because Append takes no const pointer.
    binds.Append(const_cast<KYVA_Int*>(&number));
    d1.Append(&v);
    d2.Append(&g);
    txn.Select(version, &binds, &d1);
    txn.Select(clock, &binds, &d2);
    *suffix = KopServerTableSuffix(v.Str());
    // Ends the routine before an INSERT is built, because the suffix becomes part of the table
    // names.
    if (suffix->empty())
        throw KYEX_Exception(KY_STATUS_FAILED, KYST_String("no server facility tables for version '" + v.Str() + "'"));
    // This value is the divisor ":2" of the elapsed time, so zero or a negative number is
    // replaced.
    granularity->Set(g.Get() > 0 ? g.Get() : 1000);
}

KYVA_Int CollectionArgument(const KYLI_List& args)
{
    // Positions count from 1: for the arguments (12, 'name') this finds 12, and the name is not
    // read.
    KYEL_Element* first = args.Lookup(1);
    KYVA_Value* value = first ? first->AsValue() : nullptr;
    if (!value || !value->IsNumber())
        throw KYEX_Exception(KY_STATUS_FAILED, "the routine takes the collection number and name");
    return KYVA_Int(static_cast<int>(value->AsDouble()));
}

std::string WaitDetailInsertSql(const std::string& suffix)
{
    // The repeated ":1" is one parameter, so a single bound value serves both places. Waits of 2,
    // 3 and 7 with the same description become one row: count 3, sum 12, average 4, maximum 7.
    return "INSERT INTO KOP_WAIT_DETAIL (COLLECTION_NUMBER, DESCRIPTION, TOTAL_WAITS, TOTAL_WAIT_TIME, "
           "AVG_WAIT_TIME, MAX_WAIT_TIME) SELECT :1, DESCRIPTION, COUNT(*), SUM(WAIT_TIME), AVG(WAIT_TIME), "
           "MAX(WAIT_TIME) FROM V_375904118_F_5_E_13_" + suffix + " WHERE COLLECTION_NUMBER = :1 GROUP BY DESCRIPTION";
}

// Runs sqlFor(the collection's table suffix) with ":1" the collection
// number of the block's arguments and, when granular, ":2" its clock
// granularity.
void LoadFor(KYDB_ReadWriteTxn& txn, const KYLI_List& args, std::string (*sqlFor)(const std::string&),
             bool granular)
{
    KYVA_Int number = CollectionArgument(args);
    std::string suffix;
    KYVA_Float granularity;
    ReadCollection(txn, number, &suffix, &granularity);
    KYLI_List binds;
    binds.Append(&number);
    // The granularity must be appended second to become ":2", and only for a statement that
    // contains it.
    if (granular) binds.Append(&granularity);
    txn.ExecuteSql(KYST_String(sqlFor(suffix)), &binds);
}

void LoadSqlDetail(KYDB_ReadWriteTxn& txn, const KYLI_List& args) { LoadFor(txn, args, KopSqlDetailInsertSql, true); }

void LoadWaitDetail(KYDB_ReadWriteTxn& txn, const KYLI_List& args)
{
    LoadFor(txn, args, WaitDetailInsertSql, false);
}

}  // namespace

std::string KopServerTableSuffix(const std::string& version)
{
    // The match is exact: "8.1.7" gets the empty suffix, which ReadCollection turns into an
    // exception.
    if (version == "7.3") return "7_3";
    if (version == "8.0" || version == "8.1") return "8_0";
    return "";
}

std::string KopSqlDetailInsertSql(const std::string& suffix)
{
    // UNION ALL keeps equal rows, so two calls with identical figures both count. The kinds given
    // here must agree with those passed to Per.
    std::string calls = CallRows(1, 8, suffix) + " UNION ALL " + CallRows(2, 9, suffix) + " UNION ALL " +
                        CallRows(3, 10, suffix);
    // The row total RT leaves out parse calls, while the elapsed, I/O and CPU totals take in all
    // three kinds.
    std::string sums =
        "SELECT H, A, " + Per(1, "EL") + " AS EP, " + Per(3, "EL") + " AS EF, " + Per(2, "EL") +
        " AS EE, SUM(EL) AS ET, " + Per(1, "1") + " AS NP, " + Per(3, "1") + " AS NF, " + Per(2, "1") +
        " AS NE, " + Per(1, "LIO") + " AS LP, " + Per(2, "LIO") + " AS LE, " + Per(3, "LIO") +
        " AS LF, SUM(LIO) AS LT, " + Per(1, "PIO") + " AS PP, " + Per(2, "PIO") + " AS PE, " + Per(3, "PIO") +
        " AS PF, SUM(PIO) AS PT, " + Per(1, "MISS") + " AS MISSES, " + Per(1, "CPU") + " AS CP, " +
        Per(2, "CPU") + " AS CE, " + Per(3, "CPU") + " AS CF, SUM(CPU) AS CT, " + Per(2, "RWS") + " AS RE, " +
        Per(3, "RWS") + " AS RF, " + "SUM(CASE WHEN KIND > 1 THEN RWS ELSE 0 END) AS RT, SUM(SD) AS SD, "
        "SUM(SM) AS SM, SUM(SR) AS SR FROM (" + calls + ") C GROUP BY H, A";
    // Values reach their columns by position alone, and the order varies: elapsed sums go parse,
    // fetch, execute, but averages go parse, execute, fetch. CPU is rounded after summing, so
    // parts of 0.4, 0.4 and 0.4 store 0, 0, 0 and a total of 1.
    return "INSERT INTO KOP_SQL_DETAIL (COLLECTION_NUMBER, SQL_TEXT_HASH, LIB_CACHE_ADDR, ELAPSED_PARSE, "
           "ELAPSED_FETCH, ELAPSED_EXECUTE, ELAPSED_TOTAL, ELAPSED_AVG_PARSE, ELAPSED_AVG_EXEC, ELAPSED_AVG_FETCH, "
           "ELAPSED_AVG_TOTAL, NUM_PARSES, NUM_FETCHES, NUM_EXECUTES, LOG_IO_PARSE, LOG_IO_EXECUTE, LOG_IO_FETCH, "
           "LOG_IO_TOTAL, PHYS_IO_PARSE, PHYS_IO_EXECUTE, PHYS_IO_FETCH, PHYS_IO_TOTAL, SQL_CACHE_MISSES, "
           "CPU_PARSE, CPU_EXECUTE, CPU_FETCH, CPU_TOTAL, ROWS_EXECUTE, ROWS_FETCH, ROWS_TOTAL, SORT_DISK, "
           "SORT_MEMORY, SORT_ROWS, RATIO_LOG_PHYS_IO, RATIO_LOG_IO_ROWS, RATIO_PHYS_IO_EXECNT, RATIO_PARSE_EXEC, "
           "RATIO_FETROW_FETCNT) SELECT :1, H, A, EP, EF, EE, ET, " +
           Ratio("EP", "NP") + ", " + Ratio("EE", "NE") + ", " + Ratio("EF", "NF") + ", " +
           Ratio("ET", "(NP + NE + NF)") +
           ", NP, NF, NE, LP, LE, LF, LT, PP, PE, PF, PT, MISSES, CAST(ROUND(CP) AS INTEGER), "
           "CAST(ROUND(CE) AS INTEGER), CAST(ROUND(CF) AS INTEGER), CAST(ROUND(CT) AS INTEGER), RE, RF, RT, SD, SM, "
           "SR, " + Ratio("LT", "PT") + ", " + Ratio("LT", "RT") + ", " + Ratio("PT", "NE") + ", " +
           Ratio("NP", "NE") + ", " + Ratio("RF", "NF") + " FROM (" + sums + ") S";
}

void KopRegisterStatisticRoutines()
{
    // Threads that arrive during the first registration wait for it to finish; if it throws, the
    // next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        // A block finds its routine by this name.
        KYDB_RegisterSqliteRoutine("kop_load_sql_detail", LoadSqlDetail);
        KYDB_RegisterSqliteRoutine("kop_load_wait_detail", LoadWaitDetail);
    });
}
