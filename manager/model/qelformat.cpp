// QELFormat and QELFormatMgr: format runs and their list.
#include "qelformat.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qelrestext.h"
#include "qelstatements.h"

#include <cstring>

namespace {

// The same message that a failed insert shows, used where enciphering fails before the statement
// is reached, so the user sees one message for both.
const UINT MSG_INSERT_FAILED = 35;

// Maps each status code to a number and an English text; GetStatusText searches it. A new status
// in the enum needs a row here, or its text comes out empty.
const QELCodeText g_statusTexts[] = {
    {QELFORMAT_SUBMITTED, 224, "Submitted"},
    {QELFORMAT_STARTED, 225, "Started"},
    {QELFORMAT_COMPLETED, 226, "Completed"},
    {QELFORMAT_FAILED, 227, "Failed"},
};

}  // namespace

// MFC creates the object through the default constructor, so that constructor must stay even if no
// code calls it directly.
IMPLEMENT_DYNCREATE(QELFormat, QELObject)

QELFormat::QELFormat()
    : m_nFormatID(0), m_nPartial(0), m_storedPassword(m_abStored, 0, QELPassword::STORED_CAPACITY)
{
}

// Takes the password in clear. The stored buffer starts with length 0 over the record's own bytes
// and is put to use only by Create.
QELFormat::QELFormat(const LythString& strTime, const LythString& strUsername, const LythString& strPassword,
                     const LythString& strService, short nPartial, int nStatus,
                     const LythString& strCollectionName, const LythString& strFormatColID, int nFormatID)
    : QELObject(strCollectionName, nStatus), m_strTime(strTime), m_strUsername(strUsername),
      m_strPassword(strPassword), m_strService(strService), m_nFormatID(nFormatID), m_nPartial(nPartial),
      m_strFormatColID(strFormatColID), m_storedPassword(m_abStored, 0, QELPassword::STORED_CAPACITY)
{
}

// Draws the id before the row exists, so RepositoryInsert can both bind it and hand it to the
// caller. On failure nID keeps its value.
PimoResult QELFormat::GetNextID(int& nID)
{
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = SelectOneRow(QELSql::FormatGetNextID, nullptr, columns);
    if (result.Succeeded())
        nID = nFetched;
    return result;
}

// The collection is looked up first so that an unknown name does not use up an id. Once GetNextID
// succeeds, nFormatID holds the new id even if enciphering or the insert then fails, so callers
// must go by the result, not by the id.
PimoResult QELFormat::RepositoryInsert(const LythString& strCollectionName, const LythString& strTime,
                                       const LythString& strUsername, const LythString& strPassword,
                                       const LythString& strService, short nPartial, int nStatus,
                                       int& nFormatID)
{
    int nCollectionID = -1;
    PimoResult result = QELCollection::GetID(strCollectionName, nCollectionID);
    if (result.Failed())
        return result;
    result = GetNextID(nFormatID);
    if (result.Failed())
        return result;

    BYTE abStored[QELPassword::STORED_CAPACITY];
    int nStored = 0;
    // The user name is the key text, so Create and GetFormats can recover the password only with
    // exactly the user name written in this row.
    result = QELPassword::Encipher(strUsername, strPassword, abStored, nStored);
    if (result.Failed()) {
        QELApp::DisplayMessageResult(MSG_INSERT_FAILED, result, 0);
        return result;
    }
    // Wraps the local array with two sizes: the nStored bytes in use, which are what gets bound,
    // and the full capacity.
    QELByteBuffer stored(abStored, nStored, QELPassword::STORED_CAPACITY);
    int nID = nFormatID;
    LythString strTimeVar(strTime), strUser(strUsername), strServiceVar(strService);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nID));
    binds.AddBind(QELDbValue(nCollectionID));
    binds.AddBind(QELDbValue(strTimeVar));
    binds.AddBind(QELDbValue(strUser));
    binds.AddBind(QELDbValue(stored));
    binds.AddBind(QELDbValue(strServiceVar));
    binds.AddBind(QELDbValue(nPartial));
    binds.AddBind(QELDbValue(nStatus));
    result = ExecuteInsert(QELSql::FormatRepositoryInsert, binds);
    // The bytes are bound from this array, so it may be cleared only after the statement has run.
    // SecureZeroMemory is used because a compiler may drop a plain memset on an array that is not
    // read again.
    SecureZeroMemory(abStored, sizeof(abStored));
    return result;
}

PimoResult QELFormat::RepositoryDelete(int nFormatID)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nFormatID));
    return ExecuteDelete(QELSql::FormatRepositoryDelete, binds);
}

PimoResult QELFormat::SetStatus(int nFormatID, int nStatus)
{
    return UpdateIntByInt(QELSql::FormatSetStatus, nFormatID, nStatus);
}

PimoResult QELFormat::SetFormatColID(int nFormatID, const LythString& strFormatColID)
{
    LythString strText(strFormatColID);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nFormatID));
    binds.AddBind(QELDbValue(strText));
    return ExecuteUpdate(QELSql::FormatSetFormatColID, binds);
}

PimoResult QELFormat::GetCollectionNameOf(int nFormatID, LythString& strCollectionName)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nFormatID));
    // Fetched into a local so that the caller's name is left alone when the run does not exist.
    LythString strName;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(strName));
    PimoResult result = SelectOneRow(QELSql::FormatGetCollectionNameOf, &binds, columns);
    if (result.Succeeded())
        strCollectionName = strName;
    return result;
}

// Fills this record from one row, deciphers the password and then wipes the stored bytes on
// success and failure alike. Afterwards the password is found only in m_strPassword.
PimoResult QELFormat::Create(int nFormatID)
{
    m_nFormatID = nFormatID;
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nFormatID));
    // The length is set to the full capacity to give the fetch room for any stored form; the fetch
    // then leaves the real length, which Decipher needs.
    m_storedPassword.Set(m_abStored, QELPassword::STORED_CAPACITY, QELPassword::STORED_CAPACITY);
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strTime));
    columns.AddColumn(QELDbValue(m_strUsername));
    columns.AddColumn(QELDbValue(m_storedPassword));
    columns.AddColumn(QELDbValue(m_strService));
    columns.AddColumn(QELDbValue(m_nPartial));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_strFormatColID));
    columns.AddColumn(QELDbValue(m_strName));
    PimoResult result = SelectOneRow(QELSql::FormatCreate, &binds, columns);
    // No row fetched leaves no stored bytes to decipher.
    if (result.Failed())
        m_storedPassword.SetLength(0);
    // This has to wait until the select is done, since the key text m_strUsername comes from the
    // same row.
    if (m_storedPassword.GetLength() > 0)
        m_strPassword = QELPassword::Decipher(m_strUsername, m_abStored, m_storedPassword.GetLength());
    SecureZeroMemory(m_abStored, sizeof(m_abStored));
    m_storedPassword.SetLength(0);
    return result;
}

// Compares where the data went, not the run itself: two runs with different times, passwords,
// statuses or ids are the same if service, user and format column id agree.
bool QELFormat::IsSame(const QELFormat& other) const
{
    return m_strService == other.m_strService && m_strUsername == other.m_strUsername &&
           m_strFormatColID == other.m_strFormatColID;
}

LythString QELFormat::GetStatusText(int nStatus)
{
    // Status 3, for example, finds the row with 226 and "Completed"; 0 or 5 matches no row and
    // gives the empty text.
    return QELCodeTextOf(g_statusTexts, nStatus, 0, "");
}

// Binds the members as fetch targets, and FetchAll calls AddRow for each row. The buffer must be
// set before the fetch, because the constructor gives it no memory to write to.
PimoResult QELFormatMgr::GetFormats(const LythString& strCollectionName)
{
    LythString strName(strCollectionName);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strName));
    m_storedPassword.Set(m_abStored, QELPassword::STORED_CAPACITY, QELPassword::STORED_CAPACITY);
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strTime));
    columns.AddColumn(QELDbValue(m_strUsername));
    columns.AddColumn(QELDbValue(m_storedPassword));
    columns.AddColumn(QELDbValue(m_strService));
    columns.AddColumn(QELDbValue(m_nPartial));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_strCollectionName));
    columns.AddColumn(QELDbValue(m_strFormatColID));
    columns.AddColumn(QELDbValue(m_nFormatID));
    PimoResult result = FetchAll(QELSql::FormatMgrGetFormats, &binds, columns);
    // AddRow has deciphered each row by now, so the last row's bytes are no longer needed.
    SecureZeroMemory(m_abStored, sizeof(m_abStored));
    return result;
}

void QELFormatMgr::AddRow(QELDbColumnList&)
{
    // A fresh local for each row, so a row without stored bytes gets an empty password and not
    // that of the row before.
    LythString strPassword;
    if (m_storedPassword.GetLength() > 0)
        strPassword = QELPassword::Decipher(m_strUsername, m_abStored, m_storedPassword.GetLength());
    AddTail(new QELFormat(m_strTime, m_strUsername, strPassword, m_strService, m_nPartial, m_nStatus,
                          m_strCollectionName, m_strFormatColID, m_nFormatID));
    // Room for the next row's bytes.
    m_storedPassword.SetLength(QELPassword::STORED_CAPACITY);
}
