// QELDbStatement, QELDbQuery, QELDbUpdate and the repository statements.
#include "qeldbstatement.h"

#include "qeldb.h"
#include "qeldbcursor.h"
#include "qeldbsession.h"

#include "fxdebug.h"

// Runs SQL through cursors on a session and ties each query or update object to one counted unit
// of work. Constructing a query or update begins its work; Commit, Rollback or the destructor all
// pass through EndWork, which lets the session decide whether a real commit or roll-back call is
// due. Rows that are read one by one use the kept cursor, in the order OpenCursor, Fetch,
// CloseCursor. SelectOne and ExecuteDML use a local cursor instead and leave the kept one alone.
QELDbStatement::QELDbStatement(QELDbSession* pSession)
    : m_pSession(pSession), m_pCursor(nullptr), m_bInWork(1), m_bWorkOpen(false), m_nDMLFailureCode(0)
{
    ASSERT(pSession != nullptr);
}

// Runs after the destructor body of a query or update, so the work has been ended by the time a
// leftover cursor is closed here.
QELDbStatement::~QELDbStatement()
{
    if (m_pCursor) {
        m_pCursor->Close();
        delete m_pCursor;
        m_pCursor = nullptr;
    }
}

void QELDbStatement::BeginWork(bool bUpdateWork)
{
    // Without a session m_bWorkOpen stays false, so EndWork never asks a null session to end
    // counted work.
    if (!m_pSession)
        return;
    if (bUpdateWork)
        m_pSession->BeginUpdateWork();
    else
        m_pSession->BeginQueryWork();
    m_bWorkOpen = true;
}

// Example: an update alone on its session calls Commit and the server refuses. The counter is
// already 0 and m_bWorkOpen false, but m_bInWork stays 1, so the destructor's roll back arrives at
// EndIdleWork and is really sent. After a successful end the first test makes further calls do
// nothing.
PimoResult QELDbStatement::EndWork(bool bUpdateWork, bool bCommit)
{
    if (!m_bInWork)
        return PimoResult::SUCCESS;
    PimoResult result;
    if (m_bWorkOpen) {
        // Cleared before the result is known, because the session lowers its counter even when its
        // call fails; a second end would take away another statement's count.
        m_bWorkOpen = false;
        result = bUpdateWork ? m_pSession->EndUpdateWork(bCommit) : m_pSession->EndQueryWork(bCommit);
    } else if (m_pSession) {
        // An earlier end of this work failed at the server.
        result = m_pSession->EndIdleWork(bCommit);
    }
    if (result.Succeeded())
        m_bInWork = 0;
    return result;
}

PimoResult QELDbStatement::OpenCursor(const char* pszSQL, QELDbBindList* pBindList,
                                      QELDbColumnList* pColumnList)
{
    ASSERT(m_pCursor == nullptr);
    if (!m_pSession)
        return QELDbSession::NoSessionFailure();
    // This cursor outlives the call, so it takes its own copy of the SQL text; the bind and column
    // lists are not copied and must stay alive until it is closed.
    QELDbCursor* pCursor = new QELDbCursor(m_pSession, pszSQL, pBindList, pColumnList);
    PimoResult result = pCursor->Prepare();
    if (result.Failed()) {
        delete pCursor;   // closes it when it was opened
        return result;
    }
    if (m_pCursor) {
        // A caller that did not close its cursor: drop the old one rather
        // than leak it.
        m_pCursor->Close();
        delete m_pCursor;
    }
    m_pCursor = pCursor;
    return result;
}

PimoResult QELDbStatement::OpenCursor(const char* pszSQL, QELDbColumnList* pColumnList)
{
    return OpenCursor(pszSQL, nullptr, pColumnList);
}

PimoResult QELDbStatement::OpenCursor(const char* pszSQL, QELDbBindList* pBindList)
{
    return OpenCursor(pszSQL, pBindList, nullptr);
}

PimoResult QELDbStatement::CloseCursor()
{
    if (!m_pCursor)
        return PimoResult::SUCCESS;
    PimoResult result = m_pCursor->Close();
    delete m_pCursor;
    m_pCursor = nullptr;
    return result;
}

PimoResult QELDbStatement::SelectOne(const char* pszSQL, QELDbBindList* pBindList,
                                     QELDbColumnList* pColumnList)
{
    if (!m_pSession)
        return QELDbSession::NoSessionFailure();
    // The cursor ends with this call: it reads the caller's text in place.
    QELDbCursor cursor(m_pSession, pszSQL, pBindList, pColumnList, false);
    PimoResult result = cursor.Prepare();
    if (result.Failed())
        return result;
    // The first fetch also executes the statement, so no separate Execute is needed. Its result is
    // the one answered, including cause 98 for no row.
    result = cursor.Fetch();
    cursor.Close();
    return result;
}

PimoResult QELDbStatement::SelectOne(const char* pszSQL, QELDbColumnList* pColumnList)
{
    return SelectOne(pszSQL, nullptr, pColumnList);
}

PimoResult QELDbStatement::Fetch()
{
    if (!m_pCursor) {
        ASSERT(FALSE);   // no current cursor: OpenCursor failed or was not called
        return QELDbSession::NoSessionFailure();
    }
    return m_pCursor->Fetch();
}

// The count in *pnRowsProcessed is written only after a successful execute; on an earlier failure
// the caller's variable keeps its old value.
PimoResult QELDbStatement::ExecuteDML(const char* pszSQL, QELDbBindList* pBindList,
                                      int* pnRowsProcessed)
{
    if (!m_pSession)
        return QELDbSession::NoSessionFailure();
    QELDbCursor cursor(m_pSession, pszSQL, pBindList, nullptr, false);
    m_nDMLFailureCode = 0;
    PimoResult result = cursor.Prepare();
    if (result.Failed()) {
        m_nDMLFailureCode = cursor.GetArea()->rc;
        return result;
    }
    result = cursor.Execute();
    if (result.Failed()) {
        // Saved now because the return code lives inside the local cursor and disappears with it.
        m_nDMLFailureCode = cursor.GetArea()->rc;
        cursor.Close();
        return result;
    }
    if (pnRowsProcessed)
        *pnRowsProcessed = cursor.GetRowsProcessed();
    return cursor.Close();
}

QELDbQuery::QELDbQuery(QELDbSession* pSession) : QELDbStatement(pSession)
{
    BeginWork(false);
}

QELDbQuery::~QELDbQuery()
{
    EndWork(false, false);
}

// Example: with an outer update open, this takes the query counter from 1 to 0 but sends nothing,
// since the update counter is still 1.
PimoResult QELDbQuery::Commit()
{
    return EndWork(false, true);
}

PimoResult QELDbQuery::Rollback()
{
    return EndWork(false, false);
}

QELDbUpdate::QELDbUpdate(QELDbSession* pSession) : QELDbStatement(pSession)
{
    BeginWork(true);
}

QELDbUpdate::~QELDbUpdate()
{
    EndWork(true, false);
}

PimoResult QELDbUpdate::Commit()
{
    return EndWork(true, true);
}

PimoResult QELDbUpdate::Rollback()
{
    return EndWork(true, false);
}

QELRepositoryQuery::QELRepositoryQuery() : QELDbQuery(QELDb::GetSession())
{
}

QELRepositoryUpdate::QELRepositoryUpdate() : QELDbUpdate(QELDb::GetSession())
{
}
