// The plain-text report of one traced SQL statement of a collection: the
// statistics of its parse, execute and fetch calls from its KOP_SQL_DETAIL
// row, then the statement itself, formatted.  Written into an in-memory
// report 80 columns wide; the SQL pane's Details page shows it.
#ifndef KOPSQLSTATSREPORT_H
#define KOPSQLSTATSREPORT_H

#include "kyst.h"
#include "kyva.h"

#include <memory>

class KYWR_Report_writer;

class KopSqlStatsReport {
public:
    KopSqlStatsReport(const KYVA_Int& collectionNumber, const KYVA_Int& hash, const KYST_String& address,
                      const KYST_String& sqlText);
    ~KopSqlStatsReport();
    KopSqlStatsReport(const KopSqlStatsReport&) = delete;
    KopSqlStatsReport& operator=(const KopSqlStatsReport&) = delete;

    // Reads the statement's row on a read-only target transaction; without
    // a row every value stays 0.  Throws the foundation library's exception
    // on a database failure.
    void Load();
    // Load, then the whole report into the writer; once per object.  Throws
    // on a database failure or a statement that cannot be parsed.
    void Format();
    // One "label value" line at column, then one blank line (two with
    // extraBlank): floats as "%6.6f", integers as "%10.0f".
    static void WriteValueLine(KYWR_Report_writer& writer, const char* label, double value, int floatFormat,
                               int extraBlank, int column);
    // The report written so far, lines ended by line feeds.
    KYST_String Text() const;

    KYVA_Int m_collectionNumber;
    KYVA_Int m_hash;
    KYST_String m_address;
    KYST_String m_sqlText;
    // The KOP_SQL_DETAIL columns in select-list order.
    KYVA_Float m_elapsedParse, m_elapsedFetch, m_elapsedExecute, m_elapsedTotal;
    KYVA_Float m_elapsedAvgParse, m_elapsedAvgExec, m_elapsedAvgFetch, m_elapsedAvgTotal;
    KYVA_Int m_numParses, m_numFetches, m_numExecutes;
    KYVA_Int m_logIoParse, m_logIoExecute, m_logIoFetch, m_logIoTotal;
    KYVA_Int m_physIoParse, m_physIoExecute, m_physIoFetch, m_physIoTotal;
    KYVA_Int m_sqlCacheMisses;
    KYVA_Int m_cpuParse, m_cpuExecute, m_cpuFetch, m_cpuTotal;
    KYVA_Int m_rowsExecute, m_rowsFetch, m_rowsTotal;
    KYVA_Int m_sortDisk, m_sortMemory, m_sortRows;
    KYVA_Float m_ratioLogPhysIo, m_ratioLogIoRows, m_ratioPhysIoExecnt, m_ratioParseExec, m_ratioFetrowFetcnt;

private:
    std::unique_ptr<KYWR_Report_writer> m_writer;
};

#endif
