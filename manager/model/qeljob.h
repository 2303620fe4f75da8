// QELJob: the rows of qel_cli_job, one per console job the program
// submitted and still has to hear about, keyed by the console's job id.
// No objects: static functions on the table.  Each answers a PimoResult;
// failures are reported by the record helpers (35 insert, 37 delete, 38
// select); no row is cause 98 without a message.
#ifndef QELJOB_H
#define QELJOB_H

#include "lythstring.h"
#include "pimoresult.h"

// Job types, and what the row's record id names for each.
enum QELJobType {
    QELJOB_START = 1,           // collection id
    QELJOB_STOP = 2,            // collection id
    QELJOB_FORMAT = 3,          // format run id
    QELJOB_DELETE_FILES = 4,    // collection id
    QELJOB_DELETE_FORMATTED = 5,// format run id
    QELJOB_DISCOVERY = 7,       // 0
    QELJOB_FORMAT_RUN = 8       // read as a format run id; written by nothing
};

class QELJob
{
public:
    // True for the types whose record id is a format run id (3, 5, 8).
    static bool IsFormatRunType(int nJobType);

    // Inserts the row with job status 0.
    static PimoResult RepositoryInsert(int nJobID, int nRecordID, const LythString& strInputFile,
                                       int nJobType);
    static PimoResult RepositoryDelete(int nJobID);
    // The row of nJobID joined with its collection (none for a discovery
    // job: the name is then empty).  For a format-run type the name is that
    // of the run's collection.  No row: cause 98, the outputs unchanged.
    static PimoResult GetJobInfo(int nJobID, int& nRecordID, LythString& strInputFile, int& nJobType,
                                 int& nJobStatus, LythString& strCollectionName);
    // The id of the collection's start job (type 1); cause 98 when it has none.
    static PimoResult GetStartedJobIDFromCollectionID(int nCollectionID, int& nJobID);
};

#endif
