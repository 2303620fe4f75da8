// QELObject: the base of every repository record of the trace manager
// (collections, format runs, progress rows, nodes, installation homes,
// services, facility definition files, products, event sets), and the static
// helpers through which nearly every record operation reaches the
// repository.
//
// A helper runs one statement of the catalogue (qelstatements.h) on the
// repository session in a unit of work of its own, reports a failure to the
// user with one numbered message and answers a PimoResult:
//
//   helper                    failure message
//   ExecuteInsert             35
//   ExecuteInsertUnlessThere  35, except a row with the key exists already,
//                             answered as success without a message
//   ExecuteUpdate             36 (also the three Update...By... shapes)
//   ExecuteDelete             37
//   SelectOneRow              38, except no row (cause 98), answered silently
//   SelectIntByText           as SelectOneRow
//   SelectIntByTextRequired   38 for every failure, no row included
//
// Each message is the message's text, a newline and the failure's error
// text, and a failure is reported exactly once: by the helper that met it.
// While a QELQuietReports lives on the thread the helpers show nothing: the
// caller (an enable rule, run at every idle pass) logs what it needs.
// Inside an outer update the helper's own commit only ends its inner work;
// the outer update decides.  The helpers need the repository session
// (QELDb::Connect) and hold no state between calls.
#ifndef QELOBJECT_H
#define QELOBJECT_H

#include "fxobject.h"
#include "lythstring.h"
#include "pimoresult.h"

class QELDbBindList;
class QELDbColumnList;

// Silences the helpers' failure messages on this thread for its lifetime
// (nestable).  The results are the same; only the message boxes go.
class QELQuietReports
{
public:
    QELQuietReports();
    ~QELQuietReports();
    QELQuietReports(const QELQuietReports&) = delete;
    QELQuietReports& operator=(const QELQuietReports&) = delete;
    static bool IsOn();
    // The failure's message box (message text, newline, error text), unless
    // a QELQuietReports lives on this thread.
    static void Show(UINT nMessage, const PimoResult& result);
};

class QELObject : public CObject
{
    DECLARE_DYNCREATE(QELObject)
public:
    QELObject();                                // empty name, status 0
    QELObject(const LythString& strName, int nStatus);
    explicit QELObject(int nStatus);            // empty name
    ~QELObject() override;

    // The name itself, read in place.
    const LythString& GetName() const { return m_strName; }
    int GetStatus() const { return m_nStatus; }

    // Runs pszSQL with bindList as one insert, update or delete.
    static PimoResult ExecuteInsert(const char* pszSQL, QELDbBindList& bindList);
    static PimoResult ExecuteUpdate(const char* pszSQL, QELDbBindList& bindList);
    static PimoResult ExecuteDelete(const char* pszSQL, QELDbBindList& bindList);
    // ExecuteInsert for a row that another installation sharing the
    // repository may have inserted a moment before (nodes, homes and
    // services are added by check-then-insert): when the row's unique key
    // is taken, nothing is inserted, nothing is reported, and the answer is
    // success with bThere set.  bThere is false after any other answer.
    static PimoResult ExecuteInsertUnlessThere(const char* pszSQL, QELDbBindList& bindList, bool& bThere);

    // One row of pszSQL into the variables of columnList (pBindList may be
    // null).  Success: the variables hold the row.  No row: cause 98 "End
    // Of Cursor", no message, the variables unchanged.
    static PimoResult SelectOneRow(const char* pszSQL, QELDbBindList* pBindList,
                                   QELDbColumnList& columnList);
    // One int by one key text (:1).  No row answers cause 98 and leaves
    // nValue unchanged; the Required form also reports it with message 38.
    static PimoResult SelectIntByText(const char* pszSQL, const LythString& strKey, int& nValue);
    static PimoResult SelectIntByTextRequired(const char* pszSQL, const LythString& strKey,
                                              int& nValue);
    // Updates binding :1 key text, :2 value; :1 key, :2 value; and :1 key
    // text, :2 int value, :3 text value.
    static PimoResult UpdateIntByText(const char* pszSQL, const LythString& strKey, int nValue);
    static PimoResult UpdateIntByInt(const char* pszSQL, int nKey, int nValue);
    static PimoResult UpdateIntAndTextByText(const char* pszSQL, const LythString& strKey,
                                             int nValue, const LythString& strText);

protected:
    LythString m_strName;   // the record's name or key text
    int m_nStatus;          // status or other value, as each record defines it

private:
    static PimoResult ExecuteChange(const char* pszSQL, QELDbBindList& bindList, UINT nMessage,
                                    bool* pbThere = nullptr);
};

#endif
