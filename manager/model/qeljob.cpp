// QELJob: reads and writes of the job rows.
#include "qeljob.h"

#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qelformat.h"
#include "qelobject.h"
#include "qelstatements.h"

bool QELJob::IsFormatRunType(int nJobType)
{
    return nJobType == QELJOB_FORMAT || nJobType == QELJOB_DELETE_FORMATTED || nJobType == QELJOB_FORMAT_RUN;
}

PimoResult QELJob::RepositoryInsert(int nJobID, int nRecordID, const LythString& strInputFile, int nJobType)
{
    LythString strFile(strInputFile);
    int nStatus = 0;
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nJobID));
    binds.AddBind(QELDbValue(nRecordID));
    binds.AddBind(QELDbValue(strFile));
    binds.AddBind(QELDbValue(nJobType));
    binds.AddBind(QELDbValue(nStatus));
    return QELObject::ExecuteInsert(QELSql::JobRepositoryInsert, binds);
}

PimoResult QELJob::RepositoryDelete(int nJobID)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nJobID));
    return QELObject::ExecuteDelete(QELSql::JobRepositoryDelete, binds);
}

PimoResult QELJob::GetJobInfo(int nJobID, int& nRecordID, LythString& strInputFile, int& nJobType,
                              int& nJobStatus, LythString& strCollectionName)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nJobID));
    int nRecord = 0, nType = 0, nStatus = 0;
    LythString strFile, strName;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nRecord));
    columns.AddColumn(QELDbValue(strFile));
    columns.AddColumn(QELDbValue(nType));
    columns.AddColumn(QELDbValue(nStatus));
    columns.AddColumn(QELDbValue(strName));
    PimoResult result = QELObject::SelectOneRow(QELSql::JobGetJobInfo, &binds, columns);
    if (result.Succeeded()) {
        nRecordID = nRecord;
        strInputFile = strFile;
        nJobType = nType;
        nJobStatus = nStatus;
        strCollectionName = strName;
    }
    // The row of a format-run job names a run, not a collection: its
    // collection is found through the run.  The lookup's result is not
    // needed: a run that is gone leaves the name as the join gave it.  No
    // row leaves every output as the caller had it.
    if (result.Succeeded() && IsFormatRunType(nJobType))
        QELFormat::GetCollectionNameOf(nRecordID, strCollectionName);
    return result;
}

PimoResult QELJob::GetStartedJobIDFromCollectionID(int nCollectionID, int& nJobID)
{
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nCollectionID));
    int nFetched = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(nFetched));
    PimoResult result = QELObject::SelectOneRow(QELSql::JobGetStartedJobIDFromCollectionID, &binds, columns);
    if (result.Succeeded())
        nJobID = nFetched;
    return result;
}
