// QELObjectMgr: the owning record list and its list load.
#include "qelobjectmgr.h"

#include "qelapp.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"
#include "qelobject.h"

namespace {

const UINT MSG_QUERY_FAILED = 38;
const int CAUSE_NO_ROW = 98;

}  // namespace

QELObjectMgr::QELObjectMgr() : CObList(10)
{
}

QELObjectMgr::~QELObjectMgr()
{
    // CObList frees only its own nodes, so the records they point to have to be deleted here.
    DeleteAll();
}

void QELObjectMgr::DeleteAll()
{
    POSITION pos = GetHeadPosition();
    // GetNext moves pos on before the record is deleted, so the walk never reads a freed node.
    // Until RemoveAll the nodes still hold pointers to deleted records.
    while (pos)
        delete GetNext(pos);
    RemoveAll();
}

PimoResult QELObjectMgr::FetchAll(const char* pszSQL, QELDbBindList* pBindList,
                                  QELDbColumnList& columnList)
{
    QELRepositoryQuery query;
    PimoResult result = pBindList ? query.OpenCursor(pszSQL, pBindList, &columnList)
                                  : query.OpenCursor(pszSQL, &columnList);
    if (result.Failed()) {
        QELQuietReports::Show(MSG_QUERY_FAILED, result);
        query.Rollback();
        return result;
    }

    // Each fetch overwrites the same variables, so AddRow must build its record before the next
    // one. The end of the rows also arrives as a failed result, and only its cause tells it from a
    // real error.
    while ((result = query.Fetch()).Succeeded())
        AddRow(columnList);

    if (result.GetCause() != CAUSE_NO_ROW) {
        QELQuietReports::Show(MSG_QUERY_FAILED, result);
        // The close result is dropped so that the caller gets the fetch failure.
        query.CloseCursor();
        query.Rollback();
        DeleteAll();
        return result;
    }

    result = query.CloseCursor();
    if (result.Failed()) {
        QELQuietReports::Show(MSG_QUERY_FAILED, result);
        DeleteAll();
        query.Rollback();
        return result;
    }
    result = query.Commit();
    if (result.Failed()) {
        QELQuietReports::Show(MSG_QUERY_FAILED, result);
        query.Rollback();
    }
    return result;
}
