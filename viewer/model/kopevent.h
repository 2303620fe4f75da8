// One event of an opened collection whose table holds rows of it: its name,
// header, number, table (with the collection's alias) and the stored
// drilldown data views whose parent it is.  The collection load creates it;
// its items, aggregate items and relations are read on first use by the
// event loaders.
//
// Invariants:
//   1. The facility outlives the event (the collection deletes its events
//      before its facilities).
//   2. The table belongs to the collection's table list, not to the event.
//   3. The event owns its drilldown records and deletes them.
#ifndef KOPEVENT_H
#define KOPEVENT_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopFacility;
class KopMultiViewRecord;
class KopTable;

class KopEvent : public KYEL_Element {
public:
    explicit KopEvent(KopFacility* facility) : m_pFacility(facility) {}
    KopEvent(const KopEvent&) = delete;
    KopEvent& operator=(const KopEvent&) = delete;
    ~KopEvent() override;
    // A new event of the same facility with the same name, table, header and
    // number; its lists are empty.
    KYEL_Element* Clone() const override;

    const KYST_String& GetName() const { return m_name; }
    void SetName(const KYST_String& name) { m_name = name; }
    const KYST_String& GetHeader() const { return m_header; }
    void SetHeader(const KYST_String& header) { m_header = header; }
    KopTable* GetTable() const { return m_pTable; }
    void SetTable(KopTable* table) { m_pTable = table; }
    const KYVA_Int& GetEventNumber() const { return m_number; }
    void SetEventNumber(const KYVA_Int& number) { m_number.Set(number.Get()); }
    KopFacility* GetFacility() const { return m_pFacility; }

    // The stored drilldown data views of this event (VIEW_TYPE 1), owned.
    KYLI_List& GetDrilldownViews() { return m_drilldownViews; }
    // Takes ownership of record.
    void AddDrilldownView(KopMultiViewRecord* record);

private:
    KYST_String m_name;            // EVENT_NAME
    KopTable* m_pTable = nullptr;  // EVENT_TABLE_NAME in the collection's list
    KYST_String m_header;          // EVENT_HEADER
    KYVA_Int m_number;             // EVENT_NUMBER
    KopFacility* m_pFacility;      // not owned
    KYLI_List m_drilldownViews;    // of KopMultiViewRecord, owned
};

#endif
