// QELLimitList and its two subclasses: the entries, the traced database's
// choices and the stored limit rows.
#include "qellimitlist.h"

#include "qelapp.h"
#include "qeldb.h"
#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"
#include "qelobject.h"
#include "qelrestext.h"
#include "qelstatements.h"

namespace {

const UINT MSG_QUERY_FAILED = 38;
const UINT IDS_SERVICE_DATA_ERROR = 269;
const int CAUSE_NO_ROW = 98;

}  // namespace

QELLimitList::QELLimitList()
{
}

QELLimitList::~QELLimitList()
{
    RemoveAll();
}

int QELLimitList::GetCount() const
{
    if (m_ids.GetSize() != m_names.GetSize())
        return -1;
    return m_ids.GetSize();
}

int QELLimitList::Add(const LythString& strName, DWORD nID)
{
    if (GetCount() < 0)
        return -1;
    m_names.Add(CString(strName));
    return m_ids.Add(nID);
}

bool QELLimitList::ContainsID(DWORD nID) const
{
    for (int i = 0; i < m_ids.GetSize(); ++i)
        if (m_ids[i] == nID)
            return true;
    return false;
}

void QELLimitList::GetNameAt(int nIndex, LythString& strName) const
{
    strName = m_names.GetAt(nIndex);
}

DWORD QELLimitList::GetIDAt(int nIndex) const
{
    return m_ids.GetAt(nIndex);
}

void QELLimitList::Copy(const QELLimitList& other)
{
    m_ids.Copy(other.m_ids);
    m_names.Copy(other.m_names);
}

void QELLimitList::RemoveAll()
{
    m_ids.RemoveAll();
    m_names.RemoveAll();
}

// Steps: open a cursor (name text, id int), append each fetched row, close,
// commit; every failure rolls the work back and is answered.  The choices
// query (no collection id) reports a cursor that cannot be opened with
// string 269, as the usual cause is missing privileges on the dictionary;
// every other failure shows message 38.
PimoResult QELLimitList::Load(QELDbSession* pSession, const char* pszSQL, int* pnCollectionID)
{
    QELDbQuery query(pSession);
    LythString strName;
    int nID = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(strName));
    columns.AddColumn(QELDbValue(nID));
    QELDbBindList binds;
    PimoResult result;
    if (pnCollectionID) {
        binds.AddBind(QELDbValue(*pnCollectionID));
        result = query.OpenCursor(pszSQL, &binds, &columns);
    } else {
        result = query.OpenCursor(pszSQL, &columns);
    }
    // A database may check the statement's objects only when it first
    // executes it: a first fetch that fails (not the end of rows) means the
    // cursor could not be opened.
    bool bOpenFailed = result.Failed();
    bool bFetched = false;
    if (!bOpenFailed) {
        while ((result = query.Fetch()).Succeeded()) {
            bFetched = true;
            Add(strName, (DWORD)nID);
        }
        bOpenFailed = !bFetched && result.GetCause() != CAUSE_NO_ROW;
        if (bOpenFailed)
            query.CloseCursor();
    }
    if (bOpenFailed) {
        if (pnCollectionID)
            QELQuietReports::Show(MSG_QUERY_FAILED, result);
        else
            QELApp::DisplayText(QELResText(IDS_SERVICE_DATA_ERROR,
                "Error retrieving data from service.\n\nVerify that the login account specified has "
                "sufficient privileges to SELECT from \nthe SYS.ALL_USERS table and the V$EVENT_NAME view."));
        query.Rollback();
        return result;
    }
    if (result.GetCause() != CAUSE_NO_ROW) {
        QELQuietReports::Show(MSG_QUERY_FAILED, result);
        query.CloseCursor();
        query.Rollback();
        return result;
    }
    result = query.CloseCursor();
    if (result.Succeeded())
        result = query.Commit();
    if (result.Failed()) {
        QELQuietReports::Show(MSG_QUERY_FAILED, result);
        query.Rollback();
    }
    return result;
}

PimoResult QELLimitList::LoadFromService(QELDbSession* pSession)
{
    if (!pSession)
        return PimoResult();
    return Load(pSession, GetChoicesSQL(), nullptr);
}

PimoResult QELLimitList::RepositoryLoad(int nCollectionID)
{
    return Load(QELDb::GetSession(), GetLoadSQL(), &nCollectionID);
}

PimoResult QELLimitList::RepositoryInsert(int nCollectionID, PimoResult* pFirstFailure)
{
    PimoResult result;
    bool bFailed = false;
    for (int i = 0; i < GetCount(); ++i) {
        LythString strName(m_names[i]);
        int nID = (int)m_ids[i];
        QELDbBindList binds;
        binds.AddBind(QELDbValue(nCollectionID));
        binds.AddBind(QELDbValue(strName));
        binds.AddBind(QELDbValue(nID));
        result = QELObject::ExecuteInsert(GetInsertSQL(), binds);
        if (result.Failed() && !bFailed) {
            bFailed = true;
            if (pFirstFailure)
                *pFirstFailure = result;
        }
    }
    return result;
}

const char* QELUserLimitList::GetChoicesSQL() const { return QELSql::UserLimitChoices; }
const char* QELUserLimitList::GetInsertSQL() const { return QELSql::UserLimitRepositoryInsert; }
const char* QELUserLimitList::GetLoadSQL() const { return QELSql::UserLimitRepositoryLoad; }

const char* QELEventLimitList::GetChoicesSQL() const { return QELSql::EventLimitChoices; }
const char* QELEventLimitList::GetInsertSQL() const { return QELSql::EventLimitRepositoryInsert; }
const char* QELEventLimitList::GetLoadSQL() const { return QELSql::EventLimitRepositoryLoad; }
