// QELDbCursor: prepare, bind, define, execute, fetch and close one cursor.
#include "qeldbcursor.h"

#include "qeldbbind.h"
#include "qeldbbindlist.h"
#include "qeldbcolumn.h"
#include "qeldbcolumnlist.h"
#include "qeldbsession.h"

#include "fxdebug.h"

#include <string.h>

namespace {

const int CAUSE_END_OF_CURSOR = 98;

}  // namespace

QELDbCursor::QELDbCursor(QELDbSession* pSession, const char* pszSQL, QELDbBindList* pBindList,
                         QELDbColumnList* pColumnList, bool bCopySQL)
    : m_pSession(pSession), m_pszSQL(pszSQL ? pszSQL : ""), m_pColumnList(pColumnList), m_pBindList(pBindList),
      m_bFirstFetch(true), m_bOpen(false)
{
    ASSERT(pSession != nullptr);
    // Without a copy only the pointer is kept, and the caller's text must then outlive the
    // cursor's use of it: Parse reads it, and so does FormatError after any later failure.
    if (bCopySQL) {
        m_strSQL = pszSQL;
        m_pszSQL = m_strSQL.GetString();
    }
    memset(&m_cda, 0, sizeof(m_cda));
}

QELDbCursor::~QELDbCursor()
{
    if (m_bOpen)
        Close();
}

PimoResult QELDbCursor::Prepare()
{
    // Each step runs only if the one before it succeeded. A failure after Open leaves the cursor
    // open, so that Close or the destructor still has to release it.
    PimoResult result = Open();
    if (result.Succeeded())
        result = Parse();
    if (result.Succeeded() && m_pBindList)
        result = BindAll();
    if (result.Succeeded() && m_pColumnList)
        result = DefineAll();
    return result;
}

PimoResult QELDbCursor::Open()
{
    int nCode = adu_open_cursor(&m_cda, m_pSession->GetLogonArea(), nullptr, -1, -1, nullptr, -1);
    // The flag is still false here, so the error is built from the returned code, without the
    // statement text that FormatError adds for an open cursor.
    if (nCode != ADU_SUCCESS)
        return m_pSession->FormatError(nCode);
    m_bOpen = true;
    return PimoResult::SUCCESS;
}

PimoResult QELDbCursor::Parse()
{
    if (adu_parse(&m_cda, m_pszSQL, -1, 0, 1) != ADU_SUCCESS)
        return FormatError();
    return PimoResult::SUCCESS;
}

PimoResult QELDbCursor::BindAll()
{
    int nPosition = 1;
    POSITION pos = m_pBindList->GetHeadPosition();
    while (pos) {
        QELDbBind* pBind = static_cast<QELDbBind*>(m_pBindList->GetNext(pos));
        // The size of a text bind leaves the terminator out: "abc" has size 3 and is bound with 4
        // bytes.
        int nSize = pBind->GetSize();
        if (pBind->IsString())
            ++nSize;   // the terminator is part of the bound text
        if (adu_bind_by_number(&m_cda, nPosition, pBind->GetDataAddress(), nSize, pBind->GetType(), -1,
                               pBind->GetIndicatorAddress(), nullptr, -1, -1) != ADU_SUCCESS)
            return FormatError();
        ++nPosition;
    }
    return PimoResult::SUCCESS;
}

PimoResult QELDbCursor::DefineAll()
{
    int nPosition = 1;
    POSITION pos = m_pColumnList->GetHeadPosition();
    while (pos) {
        QELDbColumn* pColumn = static_cast<QELDbColumn*>(m_pColumnList->GetNext(pos));
        if (pColumn->Describe(*this, nPosition) != ADU_SUCCESS) {
            // This is the normal way out. With two caller columns and two select-list items,
            // positions 1 and 2 are defined and the placeholder's describe at position 3 ends the
            // loop. A shorter select list ends it earlier; number and text columns left over have
            // no buffer, so ConvertFetched leaves their variables alone.
            if (m_cda.rc == ADU_NO_SUCH_ITEM)
                return PimoResult::SUCCESS;
            return FormatError();
        }
        pColumn->AllocateBuffer();
        if (pColumn->Define(*this, nPosition) != ADU_SUCCESS)
            return FormatError();
        ++nPosition;
    }
    // Even the placeholder was a select-list item: the select list is longer
    // than the columns the caller gave (the define of the placeholder has
    // normally refused this already).
    return FormatError();
}

PimoResult QELDbCursor::Execute()
{
    if (adu_execute(&m_cda) != ADU_SUCCESS)
        return FormatError();
    return PimoResult::SUCCESS;
}

PimoResult QELDbCursor::Fetch()
{
    // The first call also runs the statement, so a query needs no separate Execute.
    return m_bFirstFetch ? ExecuteAndFetch() : FetchNext();
}

PimoResult QELDbCursor::ExecuteAndFetch()
{
    int nCode = adu_execute_fetch(&m_cda, 1, 0, 0);
    // Cleared only once a row has arrived: after a failed or empty first fetch, the next Fetch
    // executes the statement again.
    if (nCode == ADU_SUCCESS)
        m_bFirstFetch = false;
    return FinishFetch(nCode);
}

PimoResult QELDbCursor::FetchNext()
{
    return FinishFetch(adu_fetch(&m_cda));
}

PimoResult QELDbCursor::FinishFetch(int nCode)
{
    // The end of the rows is answered as a failure, which a fetch loop can tell from a database
    // error by its cause, 98. The caller's variables keep the values of the last row.
    if (nCode == ADU_NO_DATA) {
        PimoResult result;
        result.SetFailure("End Of Cursor", CAUSE_END_OF_CURSOR, 0);
        return result;
    }
    if (nCode != ADU_SUCCESS)
        return FormatError();
    if (m_pColumnList) {
        // Every column but the placeholder at the tail.
        POSITION pos = m_pColumnList->GetHeadPosition();
        // The loop stops in front of the tail because the placeholder has no caller variable to
        // fill.
        POSITION posLast = m_pColumnList->GetTailPosition();
        while (pos && pos != posLast)
            static_cast<QELDbColumn*>(m_pColumnList->GetNext(pos))->ConvertFetched();
    }
    return PimoResult::SUCCESS;
}

PimoResult QELDbCursor::Close()
{
    if (!m_bOpen)
        return PimoResult::SUCCESS;   // never opened, or closed already
    // On failure m_bOpen stays true, so FormatError reports with the statement text and the
    // destructor tries to close once more.
    if (adu_close_cursor(&m_cda) != ADU_SUCCESS)
        return FormatError();
    m_bOpen = false;
    return PimoResult::SUCCESS;
}

PimoResult QELDbCursor::FormatError() const
{
    if (!m_bOpen)
        return m_pSession->FormatError(m_cda.rc);
    LythString strDetail;
    // The detail starts with one line for each column whose return code is not 0, followed by the
    // statement and then the cursor's own error. A cursor without a column list starts with the
    // statement.
    if (m_pColumnList) {
        POSITION pos = m_pColumnList->GetHeadPosition();
        while (pos) {
            const QELDbColumn* pColumn = static_cast<const QELDbColumn*>(m_pColumnList->GetNext(pos));
            if (pColumn->GetReturnCode() != 0) {
                strDetail += m_pSession->ErrorText(pColumn->GetReturnCode());
                strDetail += "\n";
            }
        }
    }
    strDetail += m_pszSQL;
    strDetail += "\n";
    strDetail += m_pSession->ErrorText(m_cda.rc);
    return QELDbSession::DatabaseFailure(strDetail);
}
