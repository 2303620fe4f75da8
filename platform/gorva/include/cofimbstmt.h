// CoFimbStmt: one statement of the SQL session library, and the repository
// blobs.
//
// A statement runs the SQL text it is given on its session, exactly as
// written (platform/sql translates the dialect).  DoSQL of a query reads
// every row into a GorvDataSet at once, which GetData hands over; a
// statement that changes data is committed when it succeeds.
//
// States: new --SetSession--> bound --SetSQLText--> ready --DoSQL--> done
// (data held until GetData takes it or the next DoSQL); SetSQLText and DoSQL
// may run again from any state after bound.
//
// Repository blobs are byte blocks kept under a type and a key in the
// table qel_gorva_blobs of the session's database (made by the first
// StoreBlob): blob_type, blob_key, blob_size (the byte count written) and
// blob_data.  A row whose data is not blob_size bytes long is damaged.
#ifndef COFIMBSTMT_H
#define COFIMBSTMT_H

#include "gorva.h"
#include "gorvdataset.h"
#include "lythstring.h"

#include <memory>

class CoFimbSes;
namespace qelsql { class Statement; }

class CoFimbStmt
{
public:
    // Kinds of repository blob; the chart document of the performance
    // monitor is 10.
    enum RepositoryBlobType { ChartDocumentBlob = 10 };

    CoFimbStmt();
    virtual ~CoFimbStmt();
    CoFimbStmt(const CoFimbStmt&) = delete;
    CoFimbStmt& operator=(const CoFimbStmt&) = delete;

    // The session the statement runs on (not owned; must outlive it).
    void SetSession(CoFimbSes* pSession);
    // 0 when the text was taken; nonzero for an empty text.
    int SetSQLText(const LythString& strText);
    // Runs the text.  0 on success; otherwise the server-style code (1012
    // without an open session, 942 a missing table, ...), the text in
    // GetError.
    int DoSQL();
    // The rows of the last successful query, now the caller's (delete it);
    // null when there are none to take (not a query, failed, taken).
    GorvDataSet* GetData();
    // The last failure: *pnCode its code's low 16 bits and *pnOffset 0 (either
    // may be null), *pText its text ("" after a success).
    void GetError(short* pnCode, short* pnOffset, LythString* pText) const;
    // Column nPosition (1-based) of the last query run: 0 with its name, a
    // type (1 text, 2 number, 23 raw) and its size in bytes; nonzero past
    // the last column or before any query.
    int GetColumnInfo(int nPosition, LythString* pName, short* pnType, LONG* pnSize) const;

    // Reads the blob (nType, strKey).  Nonzero: found, *ppData a block of
    // *pnLength bytes that the caller frees with free(); or none stored,
    // *ppData null and *pnLength 0.  Zero: the read failed; *ppData is a
    // block (free it) holding the error text in BrevBuffer form and
    // *pnLength its length.
    static int LoadBlob(RepositoryBlobType nType, DWORD* pnLength, BYTE** ppData, CoFimbSes* pSession,
                        LythString strKey);
    // Writes the nLength bytes at pData as the blob (nType, strKey), in
    // place of what was stored, and commits.  Nonzero on success; zero when
    // it failed (nothing changed).
    static int StoreBlob(RepositoryBlobType nType, DWORD nLength, const BYTE* pData, CoFimbSes* pSession,
                         LythString strKey);

private:
    void Fail(int nCode, const std::string& text);

    CoFimbSes* m_pSession;
    LythString m_strText;
    std::unique_ptr<GorvDataSet> m_pData;
    std::unique_ptr<qelsql::Statement> m_pStatement;   // of the last DoSQL, for column information
    int m_nErrorCode;
    LythString m_strError;
};

#endif
