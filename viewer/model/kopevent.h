// One event of an opened collection whose table holds rows of it: its name,
// header, number, table (with the collection's alias), the stored drilldown
// data views whose parent it is, and, read on first use, its items,
// aggregate items, relations and statistic items.
//
// Invariants:
//   1. The facility outlives the event (the collection deletes its events
//      before its facilities).
//   2. The table belongs to the collection's table list, not to the event.
//   3. The event owns its items, aggregate items, relations, statistic
//      items (and their list) and drilldown records, and deletes them; every
//      other list only refers to them.
//   4. Each of the four lists goes from not loaded to loaded once, on the
//      viewer thread (a fetch reads them only after the viewer thread
//      prepared it, so no list is loaded or walked by two threads).
//
//   items:      clear --GetItems/LoadItems--> loaded (also after a failure)
//   aggregates: clear --GetAggregateItems, KOP_AGGR_ITEMS read--> loaded
//                     (stays clear while the table is missing or a read fails)
//   relations:  clear --GetRelations, read--> loaded (stays clear on failure)
//   statistics: clear --GetStatItems--> built
#ifndef KOPEVENT_H
#define KOPEVENT_H

#include "kopitem.h"
#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopFacility;
class KopMultiViewRecord;
class KopTable;
class KopTableList;

// EVENT_TYPE values of an item row.
enum : int {
    kKopPointEvent = 13,
    kKopStartEvent = 14,
    kKopEndEvent = 15,
};

// One column of an event's table.
class KopEventItem : public KopItem {
public:
    KopEventItem(KopEvent* owner, const KYVA_Int& eventType) : KopItem(owner), m_eventType(eventType.Get()) {}
    KYEL_Element* Clone() const override { return new KopEventItem(*this); }
    KopTable* GetTable() const override;
    KYVA_Int GetItemNumber() const override { return KYVA_Int(m_itemNumber.Get()); }

    // name / header = text, then the suffix of the event type: "_START" and
    // " Begin" for 14, "_END" and " End" for 15, nothing otherwise.
    void SetColumnName(const KYST_String& text);
    void SetColumnHeader(const KYST_String& text);
    bool IsPointItem() const { return m_eventType.Get() == kKopPointEvent; }
    bool IsStartItem() const { return m_eventType.Get() == kKopStartEvent; }
    bool IsEndItem() const { return m_eventType.Get() == kKopEndEvent; }
    void SetItemNumber(int n) { m_itemNumber.Set(n); }
    void SetItemPosition(int n) { m_itemPosition.Set(n); }
    void SetItemWidth(int n) { m_itemWidth.Set(n); }
    void SetItemSize(int n) { m_itemSize.Set(n); }
    const KYVA_Int& GetItemPosition() const { return m_itemPosition; }
    const KYVA_Int& GetItemWidth() const { return m_itemWidth; }
    const KYVA_Int& GetItemSize() const { return m_itemSize; }
    const KYVA_Int& GetEventType() const { return m_eventType; }

private:
    KopEventItem(const KopEventItem&) = default;

    KYVA_Int m_itemNumber;     // ITEM_NUMBER; -1 for the timestamp items
    KYVA_Int m_itemPosition;   // ITEM_POSITION; -1 for the timestamp items
    KYVA_Int m_itemWidth;      // ITEM_WIDTH; 10 for the timestamp items
    KYVA_Int m_itemSize;       // ITEM_SIZE; 4 for the timestamp items
    KYVA_Int m_eventType;      // 13, 14 or 15
};

// The data type of an event item from ITEM_CHAR and ITEM_WIDTH: bit 0x08
// text (long text above 2000), else bit 0x10 floating point, else integer.
int KopEventItemType(int itemChar, int itemWidth);

class KopEvent : public KYEL_Element {
public:
    explicit KopEvent(KopFacility* facility) : m_pFacility(facility) {}
    KopEvent(const KopEvent&) = delete;
    KopEvent& operator=(const KopEvent&) = delete;
    ~KopEvent() override;
    // A new event of the same facility with the same name, table, header and
    // number; its lists are empty and its flags clear.
    KYEL_Element* Clone() const override;

    const KYST_String& GetName() const { return m_name; }
    void SetName(const KYST_String& name) { m_name = name; }
    const KYST_String& GetHeader() const { return m_header; }
    void SetHeader(const KYST_String& header) { m_header = header; }
    KopTable* GetTable() const { return m_pTable; }
    void SetTable(KopTable* table) { m_pTable = table; }
    KYVA_Int GetEventNumber() const { return KYVA_Int(m_number.Get()); }
    void SetEventNumber(const KYVA_Int& number) { m_number.Set(number.Get()); }
    KopFacility* GetFacility() const { return m_pFacility; }
    // The table list of the collection that owns the facility.
    KopTableList& GetTableList() const;

    // The lists, each read on first use (see the state diagram).
    KYLI_List& GetItems();
    KYLI_List& GetAggregateItems();
    KYLI_List& GetRelations();
    // The statistic items of a Parse, Execute or Fetch event; null for any
    // other event.
    KopStatItemList* GetStatItems();
    // The item (or aggregate item) of that name, ignoring case; null when
    // none.
    KopItem* FindItem(const KYST_String& name);
    KopItem* FindAggregateItem(const KYST_String& name);

    // The loaders behind the accessors; run again, a loader appends again.
    // A database failure shows the message stack.  LoadItems sets its flag
    // even then; the others leave theirs clear so the next use reads again.
    void LoadItems();
    void LoadAggregateItems();
    void LoadRelations();
    void BuildStatItems();

    // For a model built in memory: the event takes ownership of item (an
    // event item, or an aggregate item when aggregate), and its item,
    // aggregate and relation lists count as read with what they hold.
    void AdoptItem(KopItem* item, bool aggregate = false);
    void MarkListsLoaded() { m_bItemsLoaded = m_bAggregateItemsLoaded = m_bRelationsLoaded = 1; }
    void AdoptRelation(KYEL_Element* relation) { m_relations.Append(relation); }

    // The stored drilldown data views of this event (VIEW_TYPE 1), owned.
    KYLI_List& GetDrilldownViews() { return m_drilldownViews; }
    // Takes ownership of record.
    void AddDrilldownView(KopMultiViewRecord* record);

private:
    KYST_String m_name;            // EVENT_NAME
    KopTable* m_pTable = nullptr;  // EVENT_TABLE_NAME in the collection's list
    KYST_String m_header;          // EVENT_HEADER
    KYVA_Int m_number;             // EVENT_NUMBER
    KYLI_List m_items;             // of KopEventItem, owned, in load order
    int m_bItemsLoaded = 0;
    KYLI_List m_aggregateItems;    // of KopAggregateItem, owned
    int m_bAggregateItemsLoaded = 0;
    KYLI_List m_relations;         // of KopRelation, owned
    int m_bRelationsLoaded = 0;
    KopStatItemList* m_pStatItems = nullptr;   // owned with its items
    int m_bStatItemsBuilt = 0;
    KopFacility* m_pFacility;      // not owned
    KYLI_List m_drilldownViews;    // of KopMultiViewRecord, owned
};

#endif
