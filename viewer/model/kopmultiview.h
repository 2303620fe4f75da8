// A multi-view: a named, described group of data views that one window
// shows together, stored in the repository (QEL_MULTI_VIEWS and the tables
// of its data views).
//
// Invariants:
//   1. The multi-view owns its data views, in window order, and deletes them.
//   2. Every data view's owner is this multi-view (AddDataView).
//   3. Save stores the multi-view, its category row and every data view with
//      its items in one repository transaction: all of it or nothing.
//
//   views: not loaded --LoadDataViews (at least one view read)--> loaded
//          (a multi-view built in memory starts loaded)
#ifndef KOPMULTIVIEW_H
#define KOPMULTIVIEW_H

#include "kopcollection.h"

class KopDataView;

class KopMultiView : public KopMultiViewRecord {
public:
    // The record's fields; no data views.
    KopMultiView(const KopMultiViewRecord& record, int viewsLoaded);
    // A new multi-view of collection: ids, types and numbers 0, texts empty.
    KopMultiView(KopCollection* collection, int viewsLoaded);
    KopMultiView(const KopMultiView&) = delete;
    KopMultiView& operator=(const KopMultiView&) = delete;
    ~KopMultiView() override;

    // Takes ownership of view and makes this multi-view its owner.
    void AddDataView(KopDataView* view);
    // Name from view; facility number, vendor and version from its event.
    void CopyIdentity(KopDataView* view);
    bool IsStandardView() const { return m_viewType.Get() == 0; }
    bool IsDrilldownView() const { return m_viewType.Get() == 1; }
    // Reads the stored data views once, in the order they were saved;
    // answers the views-loaded flag.
    int LoadDataViews();
    // Stores everything as new rows in one transaction and, for a standard
    // multi-view, lists it in the collection.  True when stored; false after
    // showing the failure, with nothing stored and the ids unchanged.
    bool Save();

    KYLI_List m_dataViews;   // of KopDataView, owned
    int m_bViewsLoaded;
};

#endif
