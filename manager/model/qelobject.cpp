// QELObject: the record base and the static helpers that run one catalogue
// statement in a unit of work of its own and report its failure once.
#include "qelobject.h"

#include "adu.h"
#include "qelapp.h"
#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"

namespace {

// "QELW" messages of a failed repository operation.
enum {
    MSG_INSERT_FAILED = 35,
    MSG_UPDATE_FAILED = 36,
    MSG_DELETE_FAILED = 37,
    MSG_QUERY_FAILED = 38
};

const int CAUSE_NO_ROW = 98;

// QELQuietReports alive on this thread.
thread_local int t_nQuiet = 0;

void Report(UINT nMessage, const PimoResult& result)
{
    if (t_nQuiet > 0)
        return;
    QELApp::DisplayMessageResult(nMessage, result, 0);
}

}  // namespace

QELQuietReports::QELQuietReports()
{
    ++t_nQuiet;
}

QELQuietReports::~QELQuietReports()
{
    --t_nQuiet;
}

bool QELQuietReports::IsOn()
{
    return t_nQuiet > 0;
}

void QELQuietReports::Show(UINT nMessage, const PimoResult& result)
{
    Report(nMessage, result);
}

IMPLEMENT_DYNCREATE(QELObject, CObject)

QELObject::QELObject() : m_nStatus(0)
{
}

QELObject::QELObject(const LythString& strName, int nStatus) : m_strName(strName), m_nStatus(nStatus)
{
}

QELObject::QELObject(int nStatus) : m_nStatus(nStatus)
{
}

QELObject::~QELObject()
{
}

// Steps: update work begins; execute; on failure report and roll back; on
// success commit, and when the commit fails report that, roll back and
// answer the commit failure.
// With pbThere, a unique violation is no failure: *pbThere is set and the
// work rolled back without a message (the failed insert changed nothing).
PimoResult QELObject::ExecuteChange(const char* pszSQL, QELDbBindList& bindList, UINT nMessage, bool* pbThere)
{
    QELRepositoryUpdate update;
    PimoResult result = update.ExecuteDML(pszSQL, &bindList);
    if (pbThere)
        *pbThere = false;
    if (result.Failed() && pbThere && update.GetDMLFailureCode() == ADU_UNIQUE_VIOLATED) {
        *pbThere = true;
        update.Rollback();
        return PimoResult::SUCCESS;
    }
    if (result.Failed()) {
        Report(nMessage, result);
        update.Rollback();
        return result;
    }
    result = update.Commit();
    if (result.Failed()) {
        Report(nMessage, result);
        update.Rollback();
    }
    return result;
}

PimoResult QELObject::ExecuteInsert(const char* pszSQL, QELDbBindList& bindList)
{
    return ExecuteChange(pszSQL, bindList, MSG_INSERT_FAILED);
}

PimoResult QELObject::ExecuteInsertUnlessThere(const char* pszSQL, QELDbBindList& bindList, bool& bThere)
{
    return ExecuteChange(pszSQL, bindList, MSG_INSERT_FAILED, &bThere);
}

PimoResult QELObject::ExecuteUpdate(const char* pszSQL, QELDbBindList& bindList)
{
    return ExecuteChange(pszSQL, bindList, MSG_UPDATE_FAILED);
}

PimoResult QELObject::ExecuteDelete(const char* pszSQL, QELDbBindList& bindList)
{
    return ExecuteChange(pszSQL, bindList, MSG_DELETE_FAILED);
}

PimoResult QELObject::SelectOneRow(const char* pszSQL, QELDbBindList* pBindList,
                                   QELDbColumnList& columnList)
{
    QELRepositoryQuery query;
    PimoResult result = pBindList ? query.SelectOne(pszSQL, pBindList, &columnList)
                                  : query.SelectOne(pszSQL, &columnList);
    if (result.Failed() && result.GetCause() != CAUSE_NO_ROW) {
        Report(MSG_QUERY_FAILED, result);
        query.Rollback();
        return result;
    }
    PimoResult commit = query.Commit();
    if (commit.Failed()) {
        Report(MSG_QUERY_FAILED, commit);
        query.Rollback();
        return commit;
    }
    return result;
}

PimoResult QELObject::SelectIntByText(const char* pszSQL, const LythString& strKey, int& nValue)
{
    LythString strKeyVar(strKey);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strKeyVar));
    // The row lands in a variable of our own, so that no row leaves the
    // caller's value as it was whatever the call interface does meanwhile.
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = SelectOneRow(pszSQL, &binds, columns);
    if (result.Succeeded())
        nValue = nFetched;
    return result;
}

PimoResult QELObject::SelectIntByTextRequired(const char* pszSQL, const LythString& strKey,
                                              int& nValue)
{
    PimoResult result = SelectIntByText(pszSQL, strKey, nValue);
    if (result.Failed() && result.GetCause() == CAUSE_NO_ROW)
        Report(MSG_QUERY_FAILED, result);
    return result;
}

PimoResult QELObject::UpdateIntByText(const char* pszSQL, const LythString& strKey, int nValue)
{
    LythString strKeyVar(strKey);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strKeyVar));
    binds.AddBind(QELDbValue(nValue));
    return ExecuteUpdate(pszSQL, binds);
}

PimoResult QELObject::UpdateIntByInt(const char* pszSQL, int nKey, int nValue)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nKey));
    binds.AddBind(QELDbValue(nValue));
    return ExecuteUpdate(pszSQL, binds);
}

PimoResult QELObject::UpdateIntAndTextByText(const char* pszSQL, const LythString& strKey,
                                             int nValue, const LythString& strText)
{
    LythString strKeyVar(strKey);
    LythString strTextVar(strText);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strKeyVar));
    binds.AddBind(QELDbValue(nValue));
    binds.AddBind(QELDbValue(strTextVar));
    return ExecuteUpdate(pszSQL, binds);
}
