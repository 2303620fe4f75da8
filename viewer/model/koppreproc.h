// The statistics pre-processor of a collection: at every load it makes sure
// the target has the event relationship tables, sets the collection's clock
// granularity, indexes the server facility's SQL and wait tables, finds the
// statistics the scripts can compute, lets the user choose and computes the
// chosen ones on the "Pre-processing Thread"; Recompute Statistics does the
// same for every statistic again.
//
// Invariants of a KopPreProc:
//   1. m_candidates owns its KopStatCandidate elements; they are deleted
//      with the object, never reused by a second run.
//   2. m_pDialog exists only from the start of a run's facility loop to its
//      end (or until the object dies, when an exception ended the run).
//   3. Every file it runs lies in the scripts directory: names read from
//      the catalogue pass KopIsPlainFileName first.
//
//   Load:      granularity, indexes, relationship tables, candidates per
//              facility -> Compute Statistics dialog -> progress dialog
//              (thread) -> EnsureViewTables
//   Recompute: relationship tables, candidates per facility -> dialogs
#ifndef KOPPREPROC_H
#define KOPPREPROC_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopCollection;
class KopFacility;
class KopProgressWindow;

class KopPreProc {
public:
    explicit KopPreProc(KopCollection* collection) : m_pCollection(collection) {}
    ~KopPreProc();
    KopPreProc(const KopPreProc&) = delete;
    KopPreProc& operator=(const KopPreProc&) = delete;

    // The pre-processing step of the collection load.  Throws the
    // foundation library's exceptions; the load passes them on.
    void Load();
    // The Recompute Statistics command; the caller sets m_bRecompute first.
    void RecomputeStatistics();
    // When the repository has no QEL_VIEW table, runs "qel_view.sql" of the
    // scripts directory in a read-write repository transaction and commits
    // it; a failure rolls the whole script back and throws.
    void EnsureViewTables();

    void ShowProgress(int id, int indent);
    void SetClockGranularity();
    // Answers the facility's HEADER_ID in QEL_PHD_HEADER, 0 for none; makes
    // the relationship tables when one is missing and loads the server
    // facility's rows when it finds none of its own.
    KYVA_Int EnsureRelationshipTables(KopFacility* facility);
    void FindCandidates(const KYVA_Int& headerId, KopFacility* facility);
    void AddCandidate(KopFacility* facility, const KYVA_Int& headerId, const KYST_String& statName);

    KYST_String m_scriptsDir;
    KYVA_Int m_headerId;
    KYLI_List m_candidates;          // of KopStatCandidate, owned
    int m_bRecompute = 0;
    KopCollection* m_pCollection;    // the owner, not owned
    KopProgressWindow* m_pDialog = nullptr;   // owned, see invariant 2

private:
    // The shared run of Load and RecomputeStatistics.
    void Run(bool load);
    void RunScript(const char* name);
    void EndDialog(bool stopProgress);
};

#endif
