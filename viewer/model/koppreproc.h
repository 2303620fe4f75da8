// The statistics pre-processor of a collection.  This build makes sure the
// repository holds the viewer's own tables (EnsureViewTables); computing
// statistics is not part of it yet, so Load computes nothing.
#ifndef KOPPREPROC_H
#define KOPPREPROC_H

class KopCollection;

class KopPreProc {
public:
    explicit KopPreProc(KopCollection* collection) : m_pCollection(collection) {}

    // The pre-processing step of the collection load.  Throws the
    // foundation library's exceptions; the load passes them on.
    void Load();
    // When the repository has no QEL_VIEW table, runs "qel_view.sql" of the
    // scripts directory in a read-write repository transaction and commits
    // it; a failure rolls the whole script back and throws.
    void EnsureViewTables();

private:
    KopCollection* m_pCollection;   // the owner, not owned
};

#endif
