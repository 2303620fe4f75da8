// QELDbStatement and its subclasses: a unit of work on a session, holding at
// most one current cursor, with the nested work counting that decides when
// the session really commits or rolls back.
//
//   QELDbStatement          cursors and statements, no work of its own
//   QELDbQuery              counts query work on its session
//   QELDbUpdate             counts update work on its session
//   QELRepositoryQuery      a QELDbQuery on the repository session
//   QELRepositoryUpdate     a QELDbUpdate on the repository session
//
// Statements are built on the stack for the length of one operation; the
// repository ones only while the repository session exists.
//
// Invariants:
//   1. m_pCursor is null or one prepared cursor owned by the statement;
//      callers close it before opening another;
//   2. a query or update counts one work on its session from construction
//      until that work is ended, exactly once (m_bWorkOpen), whatever the
//      end's result, so the session's counters never fall below zero;
//   3. the in-work flag is set from construction until an end of the work
//      succeeds (Commit, Rollback) or the statement is destroyed; a
//      statement destroyed in work ends it with roll back;
//   4. after an end whose commit or roll-back call failed, the work is no
//      longer counted but the statement is still in work: a later Rollback
//      (or Commit) makes that call again when no other work is open on the
//      session, so a failed commit asked to roll back leaves nothing
//      half-written.
//
// States of a query or update:
//
//   in work, counted --Commit/Rollback ok--> ended
//        |                                     ^
//        +--Commit/Rollback call failed--> in work, uncounted
//                                              |  Commit/Rollback (call again
//                                              +- when the session is idle)
#ifndef QELDBSTATEMENT_H
#define QELDBSTATEMENT_H

#include "pimoresult.h"

class QELDbSession;
class QELDbCursor;
class QELDbBindList;
class QELDbColumnList;

class QELDbStatement
{
public:
    explicit QELDbStatement(QELDbSession* pSession);
    // Not virtual: statements are never deleted through a base pointer.
    // Closes and deletes a current cursor (result dropped).
    ~QELDbStatement();
    QELDbStatement(const QELDbStatement&) = delete;
    QELDbStatement& operator=(const QELDbStatement&) = delete;

    // Creates and prepares a cursor on pszSQL (open, parse, bind the list,
    // describe and define the columns) and keeps it as the current cursor.
    // Failure: the cursor is deleted and the statement keeps none.
    virtual PimoResult OpenCursor(const char* pszSQL, QELDbBindList* pBindList,
                                  QELDbColumnList* pColumnList);
    virtual PimoResult OpenCursor(const char* pszSQL, QELDbColumnList* pColumnList);
    virtual PimoResult OpenCursor(const char* pszSQL, QELDbBindList* pBindList);
    // Closes and deletes the current cursor, whatever the close answers;
    // answers the close result.
    virtual PimoResult CloseCursor();
    // One row on a temporary cursor: prepare, one fetch, close (result
    // dropped).  No row answers cause 98 "End Of Cursor".
    virtual PimoResult SelectOne(const char* pszSQL, QELDbBindList* pBindList,
                                 QELDbColumnList* pColumnList);
    virtual PimoResult SelectOne(const char* pszSQL, QELDbColumnList* pColumnList);
    // The next row of the current cursor into the column variables; the
    // end of rows answers cause 98 "End Of Cursor".
    virtual PimoResult Fetch();

    // Runs a statement that returns no rows on a temporary cursor.  Success
    // stores the rows processed in *pnRowsProcessed (when given) and
    // answers the close result; a failed execute answers the execute
    // failure (the close result is dropped).
    PimoResult ExecuteDML(const char* pszSQL, QELDbBindList* pBindList,
                          int* pnRowsProcessed = nullptr);
    // The call interface's return code of the last ExecuteDML that failed
    // (ADU_UNIQUE_VIOLATED: a row with the key exists already); 0 after one
    // that succeeded.
    int GetDMLFailureCode() const { return m_nDMLFailureCode; }

    QELDbSession* GetSession() const { return m_pSession; }

protected:
    // Ends the statement's work (query or update work) with commit or roll
    // back, as the invariants say.
    PimoResult EndWork(bool bUpdateWork, bool bCommit);
    void BeginWork(bool bUpdateWork);

    QELDbSession* m_pSession;
    QELDbCursor* m_pCursor;     // the current cursor, or null
    int m_bInWork;              // 1 from construction until an end succeeded
    bool m_bWorkOpen;           // the session still counts this statement's work
    int m_nDMLFailureCode;      // see GetDMLFailureCode
};

class QELDbQuery : public QELDbStatement
{
public:
    explicit QELDbQuery(QELDbSession* pSession);
    // Ends the work with roll back when still in work (result dropped).
    ~QELDbQuery();

    PimoResult Commit();
    PimoResult Rollback();
};

class QELDbUpdate : public QELDbStatement
{
public:
    explicit QELDbUpdate(QELDbSession* pSession);
    // Ends the work with roll back when still in work (result dropped).
    ~QELDbUpdate();

    PimoResult Commit();
    PimoResult Rollback();
};

class QELRepositoryQuery : public QELDbQuery
{
public:
    QELRepositoryQuery();
};

class QELRepositoryUpdate : public QELDbUpdate
{
public:
    QELRepositoryUpdate();
};

#endif
