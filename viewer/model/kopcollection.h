// The in-memory model of one formatted collection: which facilities it
// holds, which of their events hold rows of it (each with its table and
// alias), the stored data views that apply to them and the viewer's
// preferences.  Built once per viewer thread by the collection document.
//
// Invariants of a KopCollection:
//   1. m_facilities, m_events and m_multiViews own their elements; the
//      destructor deletes the events first (they point at facilities and at
//      tables of m_tables), then the facilities and the records.
//   2. After Load, m_facilities and m_events do not change; m_multiViews
//      changes only through AddMultiView and DeleteMultiView.
//   3. Every event's table is an entry of m_tables.
//   4. Worker threads read m_targetLogon, m_collectionNumber, m_name and the
//      events' tables, never the lists' shape.
//
// Load runs, in this order:
//   LoadFacilities -> m_preProc.Load -> LoadEvents -> m_preProc.EnsureViewTables
//   -> LoadMultiViews -> LoadPreferences
// Each Load* step catches its own database failures (one message box with
// the message stack) and keeps what it built; the pre-processor's exceptions
// pass out of Load and the later steps do not run.
#ifndef KOPCOLLECTION_H
#define KOPCOLLECTION_H

#include "koppreproc.h"
#include "koptable.h"
#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopCollection;
class KopEvent;

// The vendor and facility number of the database server's facility, whose
// Wait event tells whether the collection has wait data.
constexpr int kKopServerVendor = 375904118;
constexpr int kKopServerFacility = 5;

class KopFacility : public KYEL_Element {
public:
    KopFacility(const KYVA_Int& number, const KYVA_Int& vendor, const KYST_String& version,
                const KYST_String& name, KopCollection* collection);
    KYEL_Element* Clone() const override { return new KopFacility(*this); }

    KYVA_Int m_facilityNumber;      // FACILITY_NUMBER
    KYVA_Int m_vendor;              // VENDOR
    KYST_String m_facilityVersion;  // FACILITY_VERSION, for example "8.0"
    KYST_String m_facilityName;     // FACILITY_NAME
    int m_bServerFacility = 0;      // the database server's facility
    int m_bHasWaitData = 0;         // its Wait table holds rows of the collection
    KopCollection* m_pCollection;   // the owner, not owned
};

// One stored data view (a row of QEL_MULTI_VIEWS).
class KopMultiViewRecord : public KYEL_Element {
public:
    KopMultiViewRecord(const KYVA_Int& multiViewId, const KYST_String& viewName,
                       const KYST_String& viewDescription, const KYST_String& fullViewDesc,
                       const KYVA_Int& parentEventNum, const KYVA_Int& stateMask, const KYVA_Int& viewType,
                       KopCollection* collection, const KYVA_Int& facilityNumber, const KYVA_Int& vendor,
                       const KYST_String& minFacilityVersion);
    // A plain record with every field of this one.
    KYEL_Element* Clone() const override;
    // Only data views that users saved (STATE_MASK 0) may be deleted.
    bool IsDeletable() const { return m_stateMask.Compare(KYVA_Int(0)) == 0; }

    KYVA_Int m_multiViewId;            // MULTI_VIEW_ID
    KYST_String m_viewName;            // VIEW_NAME
    KYST_String m_viewDescription;     // VIEW_DESCRIPTION
    KYST_String m_fullViewDesc;        // FULL_VIEW_DESC, line breaks as CR LF
    KYVA_Int m_parentEventNum;         // PARENT_EVENT_NUM
    KYVA_Int m_stateMask;              // STATE_MASK
    KYVA_Int m_viewType;               // VIEW_TYPE: 0 a facility's, 1 an event's drilldown
    KopCollection* m_pCollection;      // not owned
    KYVA_Int m_facilityNumber;         // FACILITY_NUMBER
    KYVA_Int m_vendor;                 // VENDOR
    KYST_String m_minFacilityVersion;  // MIN_FACILITY_VERSION
};

class KopCollection : public KYEL_Element {
public:
    KopCollection(const KYVA_Int& number, const KYST_String& name, const KYST_String& targetLogon);
    KopCollection(const KopCollection&) = delete;
    KopCollection& operator=(const KopCollection&) = delete;
    ~KopCollection() override;
    // A new collection with the same number, name, logon, row limit and
    // sort, welcome, SQL-detail and wait-detail values; empty lists.
    KYEL_Element* Clone() const override;

    // The whole load on the calling thread's target and repository
    // connections (see the file comment for the order).
    void Load();
    void LoadFacilities();
    void LoadEvents();
    void LoadMultiViews();
    void LoadPreferences();
    // Writes the four preferences to the repository's one preference row,
    // inserting the row when there is none.  A failure shows the message
    // stack and changes nothing.
    void SavePreferences();

    // Appends a record built from these values to m_multiViews.
    void AddMultiView(const KYVA_Int& facilityNumber, const KYVA_Int& vendor,
                      const KYST_String& minFacilityVersion, const KYST_String& name,
                      const KYST_String& description, const KYST_String& fullDescription,
                      const KYVA_Int& multiViewId, const KYVA_Int& stateMask, const KYVA_Int& viewType,
                      const KYVA_Int& parentEventNum);
    // Deletes the stored data view with its map, view, item and category rows
    // in one repository transaction, then removes the record from
    // m_multiViews and deletes it.  On failure everything is rolled back,
    // the message stack shown, the record kept; answers false then.
    bool DeleteMultiView(KopMultiViewRecord* record);

    // The first event with that number whose facility has that number and
    // vendor; null when there is none.
    KopEvent* FindEvent(const KYVA_Int& eventNumber, const KYVA_Int& vendor, const KYVA_Int& facilityNumber) const;
    // The first event whose name equals name ignoring case; null when none.
    KopEvent* FindEventByName(const KYST_String& name) const;
    // The first record of m_multiViews with that id; null when none.
    KopMultiViewRecord* FindMultiView(const KYVA_Int& multiViewId) const;

    KYVA_Int m_collectionNumber;   // the collection's number in the formatted data
    KYST_String m_name;            // its name
    KYST_String m_targetLogon;     // "user/password@service" of the formatted data
    KYLI_List m_facilities;        // of KopFacility, owned
    KYLI_List m_events;            // of KopEvent, owned: events with rows of this collection
    KopPreProc m_preProc;          // the statistics pre-processor
    KopTableList m_tables;         // every event table with its alias
    KYLI_List m_multiViews;        // of KopMultiViewRecord (VIEW_TYPE 0), owned
    KYVA_Int m_maxRowsRetrieved;   // MAX_ROWS_RETRIEVED; 15 until read
    int m_nSortOrder = 1;          // 0 ascending, 1 descending; 1 until read
    int m_bShowWelcome = 1;        // the wizard's Welcome page; 1 until read
    int m_bDiscardChanges = 0;     // close changed views without asking; 0 until read
    int m_bHasSqlDetail = 0;       // SQL-detail statistics exist (set by pre-processing)
    int m_bHasWaitDetail = 0;      // wait-detail statistics exist (set by pre-processing)

private:
    void ProbeWaitData(KopFacility* facility);
    // Reads the rows of a QEL_MULTI_VIEWS query for facility into records
    // appended to out; drilldown: the query has no PARENT_EVENT_NUM column
    // and parentEvent gives it.
    void ReadMultiViews(const KYST_String& sql, KYLI_List& binds, KopFacility* facility, bool drilldown,
                        const KYVA_Int& parentEvent, KYLI_List& out);
};

// Compares two dotted facility versions part by part: parts made only of
// digits by their value, other parts as text; a version that runs out of
// parts first is the smaller.  Answers -1, 0 or 1 ("10.0" is above "8.0").
int KopCompareVersions(const KYST_String& a, const KYST_String& b);

// The stored form of a description: each CR LF becomes the two characters
// backslash and n.  Both append the converted source to target.
void EscapeNewlines(const KYST_String& source, KYST_String& target);
void UnescapeNewlines(const KYST_String& source, KYST_String& target);

#endif
