// CoFimbStmt (cofimbstmt.h): statements and repository blobs.
#include "cofimbstmt.h"

#include "brevbuffer.h"
#include "cofimbses.h"
#include "qelsql.h"

#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// LoadBlob and StoreBlob spell this name out again in their SQL texts, so a rename must change
// those too.
const char kBlobTable[] = "qel_gorva_blobs";

// Joins the code, the standard text when the code has one, and the detail in brackets when there
// is any, as in "SQL error N: standard (detail)".
std::string ErrorText(const qelsql::Error& err)
{
    std::string text = "SQL error " + std::to_string(err.code);
    if (const char* standard = qelsql::CodeText(err.code)) text += std::string(": ") + standard;
    if (!err.detail.empty()) text += " (" + err.detail + ")";
    return text;
}

// The failed read's answer: the error text in a block of the caller's.
int FailedRead(const std::string& text, DWORD* pnLength, BYTE** ppData)
{
    // The text goes out in BrevBuffer's saved form, not as plain characters, so the receiver must
    // restore it through a BrevBuffer, as the test's Load does.
    BrevBuffer buffer(0);
    buffer.Save(text.c_str());
    int n = 0;
    *ppData = buffer.Detach(&n);
    *pnLength = *ppData ? DWORD(n) : 0;
    // Always 0, LoadBlob's failure result, so that LoadBlob can return this call directly.
    return 0;
}

// The result says whether the question could be answered; the answer itself is in exists. LoadBlob
// needs the two apart, since a missing table means no blob while a failed lookup is an error.
bool BlobTableExists(qelsql::Session& s, bool* exists, qelsql::Error* err)
{
    std::vector<std::string> columns;
    return s.RelationColumns(kBlobTable, &columns, exists, err);
}

// Called only by StoreBlob, so reading never creates the table. The primary key allows one blob
// per type and key, and blob_size is kept beside the bytes so that LoadBlob can compare them.
bool MakeBlobTable(qelsql::Session& s, qelsql::Error* err)
{
    const char* raw = s.GetBackend() == qelsql::Backend::Postgres ? "BYTEA" : "BLOB";
    return s.ExecuteNative(std::string("CREATE TABLE ") + kBlobTable +
                               " (blob_type INTEGER NOT NULL, blob_key VARCHAR(64) NOT NULL, "
                               "blob_size INTEGER NOT NULL, blob_data " + raw +
                               ", PRIMARY KEY (blob_type, blob_key))",
                           err);
}

}  // namespace

CoFimbStmt::CoFimbStmt() : m_pSession(nullptr), m_nErrorCode(0) {}

CoFimbStmt::~CoFimbStmt() = default;

// Drops the results of the earlier session but keeps the statement text, which DoSQL can then run
// on the new session.
void CoFimbStmt::SetSession(CoFimbSes* pSession)
{
    m_pStatement.reset();
    m_pData.reset();
    m_pSession = pSession;
}

// A refused text leaves the earlier one in place. The result is just 1; the code and text are read
// through GetError.
int CoFimbStmt::SetSQLText(const LythString& strText)
{
    if (strText.IsWhiteSpace()) {
        Fail(qelsql::kInvalidSql, "The statement text is empty.");
        return 1;
    }
    m_strText = strText;
    return 0;
}

void CoFimbStmt::Fail(int nCode, const std::string& text)
{
    m_nErrorCode = nCode;
    m_strError = text.c_str();
}

// Runs the kept text, which stays for another run. Earlier results and errors are cleared first,
// so after a failure GetData answers null and GetColumnInfo answers 1.
int CoFimbStmt::DoSQL()
{
    m_pData.reset();
    m_pStatement.reset();
    m_nErrorCode = 0;
    m_strError.Empty();
    qelsql::Session* s = m_pSession ? m_pSession->Native() : nullptr;
    if (!s) {
        Fail(qelsql::kNotLoggedOn, "SQL error 1012: not logged on");
        return qelsql::kNotLoggedOn;
    }
    if (m_strText.IsEmpty()) {
        Fail(qelsql::kInvalidSql, "The statement text is empty.");
        return qelsql::kInvalidSql;
    }
    qelsql::Error err;
    std::unique_ptr<qelsql::Statement> st = s->Prepare(m_strText.GetString(), &err);
    if (!st || !st->Execute(&err)) {
        Fail(err.code, ErrorText(err));
        // 0 means success to the caller, so a failure that left kOk in err is answered as
        // kServerError.
        return err.code != qelsql::kOk ? err.code : qelsql::kServerError;
    }
    // A statement that is not a query is committed at once and leaves no data set, so GetData
    // answers null after it.
    if (!st->IsQuery()) {
        if (!s->Commit(&err)) {
            Fail(err.code, ErrorText(err));
            return err.code;
        }
        m_pStatement = std::move(st);
        return 0;
    }
    // All rows are read into a local set first; a fetch that fails halfway then discards it
    // instead of handing out part of the result.
    auto data = std::make_unique<GorvDataSet>();
    // Taken from the statement rather than from a row, so a query without rows still reports its
    // item count.
    data->SetItemCount(st->ColumnCount());
    int rc;
    // Fetch answers 1 for a row, 0 at the end and a negative number on failure; rc outlives the
    // loop to tell the last two apart.
    while ((rc = st->Fetch(&err)) == 1) {
        std::vector<std::string> row;
        row.reserve(st->ColumnCount());
        for (int c = 0; c < st->ColumnCount(); ++c) row.push_back(st->GetText(c));
        data->AddRow(std::move(row));
    }
    if (rc < 0) {
        Fail(err.code, ErrorText(err));
        return err.code != qelsql::kOk ? err.code : qelsql::kServerError;
    }
    m_pData = std::move(data);
    // Kept after the rows are read because GetColumnInfo asks it, even once GetData has given the
    // set away.
    m_pStatement = std::move(st);
    return 0;
}

// Ownership passes to the caller, so a second call before the next DoSQL answers null.
GorvDataSet* CoFimbStmt::GetData()
{
    return m_pData.release();
}

void CoFimbStmt::GetError(short* pnCode, short* pnOffset, LythString* pText) const
{
    if (pnCode) *pnCode = static_cast<short>(m_nErrorCode);
    if (pnOffset) *pnOffset = 0;
    if (pText) *pText = m_strError;
}

// Positions count from 1 here and from 0 in the statement: position 2 reads Column(1). Any output
// pointer may be null.
int CoFimbStmt::GetColumnInfo(int nPosition, LythString* pName, short* pnType, LONG* pnSize) const
{
    if (!m_pStatement || nPosition < 1 || nPosition > m_pStatement->ColumnCount()) return 1;
    const qelsql::ColumnInfo& c = m_pStatement->Column(nPosition - 1);
    if (pName) *pName = c.name.c_str();
    if (pnType) *pnType = c.kind == qelsql::Kind::Number ? 2 : c.kind == qelsql::Kind::Raw ? 23 : 1;
    if (pnSize) *pnSize = c.dbSize;
    return 0;
}

// There are three outcomes: 1 with a block is the blob, 1 with a null block means none is stored,
// and 0 is a failure whose block holds the saved error text. The caller releases either block with
// free.
int CoFimbStmt::LoadBlob(RepositoryBlobType nType, DWORD* pnLength, BYTE** ppData, CoFimbSes* pSession,
                         LythString strKey)
{
    if (!pnLength || !ppData) return 0;
    *pnLength = 0;
    *ppData = nullptr;
    qelsql::Session* s = pSession ? pSession->Native() : nullptr;
    if (!s) return FailedRead("The blob cannot be read: not logged on.", pnLength, ppData);
    qelsql::Error err;
    bool exists = false;
    if (!BlobTableExists(*s, &exists, &err)) return FailedRead(ErrorText(err), pnLength, ppData);
    if (!exists) return 1;   // a repository that never stored a blob
    std::unique_ptr<qelsql::Statement> st =
        s->Prepare("SELECT blob_size, blob_data FROM qel_gorva_blobs WHERE blob_type = :1 AND blob_key = :2", &err);
    // Bind positions start at 1, while the column numbers read below start at 0.
    if (!st || !st->BindInt(1, nType, &err) || !st->BindText(2, strKey.GetString(), &err) || !st->Execute(&err))
        return FailedRead(ErrorText(err), pnLength, ppData);
    int rc = st->Fetch(&err);
    if (rc < 0) return FailedRead(ErrorText(err), pnLength, ppData);
    if (rc == 0) return 1;
    double size = 0;
    std::string bytes;
    if (!st->GetNumber(0, &size, &err) || !st->GetRaw(1, &bytes, &err))
        return FailedRead(ErrorText(err), pnLength, ppData);
    // With 12 bytes held and a blob_size of 1000, the read fails and the text names both numbers.
    if (size < 0 || size != double(bytes.size()))
        return FailedRead("The stored blob is damaged: " + std::to_string(bytes.size()) + " bytes held where " +
                              std::to_string(static_cast<long long>(size)) + " were written.",
                          pnLength, ppData);
    // This fetch must find the end. It comes before the allocation, so its failure has no block to
    // release.
    rc = st->Fetch(&err);
    if (rc != 0)
        return FailedRead(rc < 0 ? ErrorText(err) : std::string("More than one blob is stored under the key."),
                          pnLength, ppData);
    // One byte more, so an empty blob is still a block.
    BYTE* block = static_cast<BYTE*>(malloc(bytes.size() + 1));
    if (!block) return FailedRead("Out of memory reading the blob.", pnLength, ppData);
    // The extra byte is neither set nor counted in the length.
    memcpy(block, bytes.data(), bytes.size());
    *ppData = block;
    *pnLength = DWORD(bytes.size());
    return 1;
}

// Replaces a blob by deleting and inserting under a single commit. It answers 1 or 0, without an
// error text.
int CoFimbStmt::StoreBlob(RepositoryBlobType nType, DWORD nLength, const BYTE* pData, CoFimbSes* pSession,
                          LythString strKey)
{
    qelsql::Session* s = pSession ? pSession->Native() : nullptr;
    // Null data is accepted only with length 0, which stores an empty blob. The upper limit is the
    // largest signed 32-bit number, as blob_size is an INTEGER column.
    if (!s || (!pData && nLength > 0) || nLength > 0x7FFFFFFF) return 0;
    qelsql::Error err;
    bool exists = false;
    bool ok = BlobTableExists(*s, &exists, &err) && (exists || MakeBlobTable(*s, &err));
    if (ok) {
        auto del = s->Prepare("DELETE FROM qel_gorva_blobs WHERE blob_type = :1 AND blob_key = :2", &err);
        ok = del && del->BindInt(1, nType, &err) && del->BindText(2, strKey.GetString(), &err) && del->Execute(&err);
    }
    // The delete has to come first, or the primary key would refuse a second blob under the same
    // type and key.
    if (ok) {
        auto ins = s->Prepare("INSERT INTO qel_gorva_blobs (blob_type, blob_key, blob_size, blob_data) "
                              "VALUES (:1, :2, :3, :4)",
                              &err);
        ok = ins && ins->BindInt(1, nType, &err) && ins->BindText(2, strKey.GetString(), &err) &&
             ins->BindInt(3, nLength, &err) && ins->BindRaw(4, pData, nLength, &err) && ins->Execute(&err);
    }
    if (ok) ok = s->Commit(&err);
    // Rolling back also undoes the delete, so the earlier blob survives a failed insert. The
    // rollback's own error is dropped, as the result is 0 either way.
    if (!ok) {
        qelsql::Error ignored;
        s->Rollback(&ignored);
        return 0;
    }
    return 1;
}
