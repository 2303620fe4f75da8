// QELProgress and QELProgressMgr: progress rows and their list.
#include "qelprogress.h"

#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qelrestext.h"
#include "qelstatements.h"

namespace {

// Progress types and their display texts (string resources).
const QELCodeText g_typeTexts[] = {
    {1, 204, " Trace"},
    {2, 205, " Stop Tracing"},
    {3, 206, " Format Trace Data"},
    {4, 207, " Delete Trace Data"},
    {5, 208, " Delete Formatted Data"},
};
const UINT IDS_TYPE_UNKNOWN = 209;
const UINT IDS_TIME_AM = 214;
const UINT IDS_TIME_PM = 215;

}  // namespace

IMPLEMENT_DYNCREATE(QELProgress, QELObject)

QELProgress::QELProgress() : m_nType(0), m_nCollectionID(0)
{
}

// The base gets only the status, so GetName is empty for these records. Status comes before type
// here, but after it in RepositoryInsert; both are ints, so the compiler won't catch a swap.
QELProgress::QELProgress(const LythString& strTime, int nStatus, int nType, const LythString& strText,
                         int nCollectionID)
    : QELObject(nStatus), m_nType(nType), m_nCollectionID(nCollectionID), m_strTime(strTime),
      m_strText(strText)
{
}

// The number lands in a local first, so nID keeps its value on any failure. When the select gives
// no row, the result is cause 98 and no message is shown.
PimoResult QELProgress::GetNextID(int& nID)
{
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = SelectOneRow(QELSql::ProgressGetNextID, nullptr, columns);
    if (result.Succeeded())
        nID = nFetched;
    return result;
}

// Works in two units of work: the id is fetched and committed, then the row is inserted. If the
// insert fails, nProgressID already holds the new id although no row has it, so callers must go by
// the result.
PimoResult QELProgress::RepositoryInsert(int nCollectionID, const LythString& strTime, int nType,
                                         int nStatus, int& nProgressID, const LythString& strText)
{
    PimoResult result = GetNextID(nProgressID);
    if (result.Failed())
        return result;
    int nID = nProgressID;
    LythString strTimeVar(strTime), strTextVar(strText);
    QELDbBindList binds;
    // Binds go by position, so this order has to match the statement's placeholders: id,
    // collection, time, type, status, text.
    binds.AddBind(QELDbValue(nID));
    binds.AddBind(QELDbValue(nCollectionID));
    binds.AddBind(QELDbValue(strTimeVar));
    binds.AddBind(QELDbValue(nType));
    binds.AddBind(QELDbValue(nStatus));
    binds.AddBind(QELDbValue(strTextVar));
    return ExecuteInsert(QELSql::ProgressRepositoryInsert, binds);
}

// Loads one row into locals and copies them over only on success, so a missing row or failed query
// leaves the record as it was.
PimoResult QELProgress::Create(int nProgressID)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nProgressID));
    LythString strTime, strText;
    int nType = 0, nStatus = 0, nCollectionID = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(strTime));
    // Type comes before status here, while GetProgress lists status first. Each order belongs to
    // its own select.
    columns.AddColumn(QELDbValue(nType));
    columns.AddColumn(QELDbValue(nStatus));
    columns.AddColumn(QELDbValue(strText));
    columns.AddColumn(QELDbValue(nCollectionID));
    PimoResult result = SelectOneRow(QELSql::ProgressCreate, &binds, columns);
    if (result.Succeeded()) {
        m_strTime = strTime;
        m_nType = nType;
        m_nStatus = nStatus;
        m_strText = strText;
        m_nCollectionID = nCollectionID;
    }
    return result;
}

LythString QELProgress::GetTypeText(int nType)
{
    return QELCodeTextOf(g_typeTexts, nType, IDS_TYPE_UNKNOWN, " <Unknown>");
}

LythString QELProgress::MakeTimeText(const struct tm& localTime)
{
    char sz[64];
    strftime(sz, sizeof(sz), "%d-%b-%Y %I.%M.%S", &localTime);
    LythString str(sz);
    str += localTime.tm_hour < 12 ? QELResText(IDS_TIME_AM, " AM") : QELResText(IDS_TIME_PM, " PM");
    return str;
}

LythString QELProgress::GetCurrentTimeText()
{
    time_t now = time(nullptr);
    struct tm local;
    // localtime_r fills the caller's struct, so threads don't share a static buffer.
    localtime_r(&now, &local);
    return MakeTimeText(local);
}

PimoResult QELProgressMgr::GetProgress(const LythString& strCollectionName)
{
    LythString strName(strCollectionName);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strName));
    QELDbColumnList columns;
    // These members are only the landing place for the current row, which AddRow turns into a
    // record.
    columns.AddColumn(QELDbValue(m_strTime));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_nType));
    columns.AddColumn(QELDbValue(m_strText));
    columns.AddColumn(QELDbValue(m_nCollectionID));
    return FetchAll(QELSql::ProgressMgrGetProgress, &binds, columns);
}

void QELProgressMgr::AddRow(QELDbColumnList&)
{
    AddTail(new QELProgress(m_strTime, m_nStatus, m_nType, m_strText, m_nCollectionID));
}
