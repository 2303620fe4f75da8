// One statistic that pre-processing can compute for a collection (a row of
// the target's catalogue QEL_PHD_PREPROC), and the computation itself.
//
// Invariants of a KopStatCandidate:
//   1. Its texts and keys are copies: it stays valid after the collection's
//      load ended, and the pre-processing thread reads nothing else of the
//      collection but the two detail flags it sets.
//   2. Compute stores everything of one computation in one target
//      transaction: the removal of the collection's earlier rows (on a
//      recompute), the routine's rows and the QEL_PREPROC_COLLECTIONS row
//      commit together or not at all.
//
//   created (m_bChecked 1) --Compute ok--> m_bComputed 1
//                          --Compute failed, cancelled or declined--> m_bComputed 0
#ifndef KOPSTATCANDIDATE_H
#define KOPSTATCANDIDATE_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopCollection;
class KopProgressWindow;

class KopStatCandidate : public KYEL_Element {
public:
    KopStatCandidate() = default;
    KYEL_Element* Clone() const override { return new KopStatCandidate(*this); }

    // Computes the statistic on the calling thread's target connection (the
    // pre-processing thread's), writing progress into dialog (may be null).
    // A database failure, a refused catalogue name or a cancel after the
    // wait check rolls everything of this computation back and shows the
    // message stack; the wait check's own failure throws (it ends the
    // thread, so later candidates are not computed).  Declining message 377
    // skips only this statistic.
    void Compute(KopProgressWindow* dialog);
    // Removes the collection's earlier rows of the statistic and its
    // QEL_PREPROC_COLLECTIONS row, inside the caller's transaction; throws
    // on failure.
    void DeleteStatistics();
    // Runs "BEGIN\nname(number, 'name');\nEND;" in a read-write target
    // transaction nested in the caller's.
    void RunComputeProcedure(const KYST_String& procedure, const KYVA_Int& number, const KYST_String& name);
    void ShowProgress(int id, int indent);

    KYST_String m_tableScript;      // PP_CRE_TBL_FILE
    KYST_String m_dropScript;       // PP_DRP_TBL_FILE, read, never used
    KYST_String m_procedureScript;  // PP_CRE_FCN_FILE
    KYST_String m_aggregateScript;  // PP_LOAD_AGGR_FILE
    KYST_String m_procedureName;    // PP_EXEC_FCN_NAME
    KYVA_Int m_headerId;
    KYVA_Int m_facilityNumber;
    KYVA_Int m_vendor;
    KYST_String m_facilityVersion;
    KYST_String m_collectionName;
    KYVA_Int m_collectionNumber;
    KYST_String m_scriptsDir;       // ends in a backslash, or empty
    KYST_String m_statName;         // PP_DESC, the check box's caption
    KYST_String m_longDesc;         // PP_LONG_DESC
    int m_bServerFacility = 0;
    int m_bHasWaitData = 0;
    KYVA_Int m_aggrsLoaded;         // PP_AGGRS_LOADED, read, never used
    KYVA_Int m_tablesCreated;       // PP_TBLS_CREATED
    KYST_String m_targetLogon;
    int m_bChecked = 1;             // the user's choice
    int m_bRecompute = 0;           // computed before: delete the old rows first
    int m_bComputed = 0;            // 1 once Compute stored the statistic
    KopProgressWindow* m_pProgress = nullptr;   // the run's dialog, not owned
    KopCollection* m_pCollection = nullptr;     // receives the detail flags, not owned
};

// The body of the "Pre-processing Thread": connects the calling thread to
// the target with the first candidate's logon, computes every checked
// candidate in list order, disconnects and answers 7083.  A failure to
// connect, and an exception that leaves a computation, end the run: the
// thread disconnects and the exception passes on (its status is the
// thread's).
int KopComputeCandidates(KYLI_List* candidates, KopProgressWindow* dialog);

// The text that tells the user a pre-processing run failed: the thread's
// messages, then the names of the checked statistics that were not
// computed, one a line.
KYST_String KopDescribeFailedRun(KYLI_List* candidates, const KYST_String& threadMessages);

// True when name is a bare file name of the scripts directory (no folder,
// drive or parent part).
bool KopIsPlainFileName(const KYST_String& name);

#endif
