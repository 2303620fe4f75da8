// HLXMetaData: which session-monitoring views a database server offers a
// user, the columns of its session view, its statistic names grouped by
// statistic class, and its audit actions, with display names for all of
// them.  A reference-counted object of the extension library HLXMETA; the
// client hands Initialize its document, session and statement, and the
// object runs all its SQL through that statement.
//
// Invariants:
//   1. m_nCounts[5] is 5 (the session pseudo-columns shown by iteration);
//      m_nCounts[3] and [4] are 0;
//   2. m_pStatIndex holds the sum of m_nCounts[6..14] row numbers of data
//      set 1, class 1 first; m_nClassStart[k] is where class k+1 begins;
//   3. m_ppAuditActions is null until built, then holds m_nAuditActions
//      entries (a null entry: an action without a name); data set 2 is
//      released once it is built;
//   4. every getter stays inside these arrays whatever the caller asks.
//
// States: constructed --Initialize--> checked (flags) --> loaded (data sets
// 0 and 1, class index, audit table) --> queried; Release to 0 deletes.
// Initialize starts again from the constructed state each time.
#ifndef HLXMETADATA_H
#define HLXMETADATA_H

#include <windows.h>
#include <objbase.h>

#include "lythstring.h"

class CDocument;
class CoFimbSes;
class CoFimbStmt;
class GorvDataSet;

// Every module that uses the library calls this once (the Wine loader then
// loads it as a module).
extern "C" int HLXMetaInit(void);

class HLXMetaData : public IUnknown
{
public:
    enum TableType {
        SessionColumns = 0,
        StatisticNames = 1,
        AuditActions = 2,
        SqlText = 3,
        OpenCursors = 4,
        SessionSummary = 5,
        StatClass1 = 6,
        StatClass9 = 14,
        TableTypeCount = 15
    };
    enum AvailableTables {
        VSession = 0,
        VStatname = 1,
        VSesstat = 2,
        VSqltext = 3,
        VOpenCursor = 4,
        VLock = 5,
        VRollname = 6,
        DbaObjects = 7,
        AuditActionsTable = 8,
        Unused9 = 9,
        PlanTable = 10,
        AvailableTableCount = 11
    };

    HLXMetaData();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    virtual ~HLXMetaData();

    // 1 when the object is ready; otherwise the answer of the box that
    // stopped it (IDRETRY 4, IDCANCEL 2).  A null statement answers IDCANCEL.
    int Initialize(CDocument* pDoc, CoFimbSes* pSession, CoFimbStmt* pStmt);

    void GetTableName(TableType type, LythString* pText);
    void GetColumnName(TableType type, WORD nIndex, LythString* pText);
    WORD GetFirstPosition() { return 0; }
    int GetNextColumn(TableType type, WORD* pPosition, LythString* pText, WORD* pIndex);
    WORD TranslateColumnIndex(TableType type, WORD nIndex, WORD* pColumns);
    WORD GetNumStatnames() { return m_nCounts[1]; }
    void GetAuditAction(DWORD nAction, LythString* pText);
    int IsTableAvailable(AvailableTables value);

    int CheckTables(CoFimbSes* pSession, CoFimbStmt* pStmt);
    int LoadMetadata(CDocument* pDoc, CoFimbStmt* pStmt);
    int BuildStatClassIndex(CoFimbStmt* pStmt);
    void BuildAuditActions();
    // The class index (1 to 9, 0 for none) of a class number; adds 1 to the
    // count of that class's table type.
    int MapStatClass(unsigned long nClass);

private:
    HLXMetaData(const HLXMetaData&) = delete;
    HLXMetaData& operator=(const HLXMetaData&) = delete;
    // Back to the constructed state, releasing what is held.
    void Reset();

    LONG m_cRef;
    GorvDataSet* m_pDataSets[3];
    WORD m_nCounts[15];
    WORD* m_pStatIndex;
    WORD m_nClassStart[9];
    LONG m_nTableNameIds[15];
    int m_bAvailable[11];
    LythString** m_ppAuditActions;
    LONG m_nAuditActions;
    int m_nStatIndex;               // entries of m_pStatIndex
    int m_bAuditQueried;            // the audit query ran in the last load
};

#endif
