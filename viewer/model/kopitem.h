// The columns a data view can show, sort by and filter on: the abstract
// item, the aggregate item (a column of a statistic table listed in
// KOP_AGGR_ITEMS) and the statistic items (expressions over the start and
// end columns of the Parse, Execute and Fetch event tables).  Data views,
// their storage and the fetch work through KopItem alone.
//
// Invariants:
//   1. An item belongs to its owner event, which deletes it; lists of data
//      views and relations only refer to it.
//   2. GetTable never answers null for an item that a statement selects: an
//      aggregate item gets its table when it is loaded, every other kind
//      answers its event's table.
//   3. A clone shares only the owner event and the table with the original.
#ifndef KOPITEM_H
#define KOPITEM_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopEvent;
class KopTable;

// Item data type codes.
enum KopItemType : int {
    kKopItemInteger = 1,
    kKopItemText = 2,
    kKopItemDate = 3,       // selected through TO_CHAR, not comparable
    kKopItemLongText = 4,   // a character column wider than 2000, not comparable
    kKopItemFloat = 5,
};

class KopItem : public KYEL_Element {
public:
    explicit KopItem(KopEvent* owner) : m_pEvent(owner) {}

    virtual const KYST_String& GetHeader() const { return m_header; }
    virtual void SetHeader(const char* text) { m_header.Copy(text); }
    virtual void SetHeader(const KYST_String& text) { m_header.Copy(text); }
    virtual const KYST_String& GetName() const { return m_name; }
    virtual void SetName(const char* text) { m_name.Copy(text); }
    virtual void SetName(const KYST_String& text) { m_name.Copy(text); }
    virtual const KYST_String& GetDescription() const { return m_description; }
    virtual void SetDescription(const char* text) { m_description.Copy(text); }
    virtual void SetDescription(const KYST_String& text) { m_description.Copy(text); }
    // The table the item is selected from (see invariant 2).
    virtual KopTable* GetTable() const = 0;
    // out becomes the table's alias, "." and the name.
    virtual void GetQualifiedColumn(KYST_String& out) const;
    // out becomes what the SELECT list holds: the qualified column, inside
    // TO_CHAR with the date format for a date item.
    virtual void GetSelectExpression(KYST_String& out) const;
    virtual void GetTableName(KYST_String& out) const;
    virtual void GetTableAlias(KYST_String& out) const;
    virtual int IsVisible() const { return m_bVisible; }
    // False for date and long text items.
    virtual int IsComparable() const;
    // A new value of the item's kind named after the item; the caller owns it.
    virtual KYVA_Value* CreateValue() const;
    // The event item's ITEM_NUMBER; 0 for every other kind.
    virtual KYVA_Int GetItemNumber() const { return KYVA_Int(0); }

    KopEvent* GetEvent() const { return m_pEvent; }
    int GetDataType() const { return m_nDataType; }
    void SetDataType(int type) { m_nDataType = type; }
    void SetVisible(int visible) { m_bVisible = visible; }

protected:
    KopItem(const KopItem&) = default;

    KopEvent* m_pEvent;        // the owner, not owned
    int m_nDataType = 0;       // KopItemType; every creator sets it
    KYST_String m_name;
    KYST_String m_header;
    KYST_String m_description;
    int m_bVisible = 1;
};

// A column of a statistic table that pre-processing wrote.
class KopAggregateItem : public KopItem {
public:
    explicit KopAggregateItem(KopEvent* owner) : KopItem(owner) {}
    KYEL_Element* Clone() const override { return new KopAggregateItem(*this); }
    KopTable* GetTable() const override { return m_pTable; }
    void SetTable(KopTable* table) { m_pTable = table; }

protected:
    KopAggregateItem(const KopAggregateItem&) = default;

    KopTable* m_pTable = nullptr;   // in the collection's table list, not owned
};

// A statistic computed from the event table's own columns: its qualified
// column is its expression, so an ORDER BY repeats it.
class KopStatItem : public KopAggregateItem {
public:
    KopTable* GetTable() const override;
    void GetQualifiedColumn(KYST_String& out) const override { GetSelectExpression(out); }

protected:
    // Name, header, data type and description of kind (KopStatKindId).
    KopStatItem(KopEvent* owner, int kind);
    KopStatItem(const KopStatItem&) = default;
    // The expression of a kind other than elapsed.
    static const char* FixedExpression(int kind);
};

// The kinds of statistic item, in the order of the common list and then
// the kinds that only some lists append.
enum KopStatKindId : int {
    kKopStatElapsed, kKopStatDiskIO, kKopStatLogIO, kKopStatCPU, kKopStatCursor, kKopStatSortMem,
    kKopStatSortDisk, kKopStatSortRows, kKopStatTScanRows, kKopStatUGAMem, kKopStatPGAMem,
    kKopStatRedoEnt, kKopStatRedoSize, kKopStatInputIO, kKopStatOutputIO, kKopStatPagefaults,
    kKopStatPagefaultIO, kKopStatMaxRSSize, kKopStatMissed, kKopStatOptMode, kKopStatCurrUID,
    kKopStatSchemaUID, kKopStatRowCount, kKopStatKindCount
};

// One statistic kind with a fixed expression.
template <int Kind> class KopStatKind : public KopStatItem {
public:
    explicit KopStatKind(KopEvent* owner) : KopStatItem(owner, Kind) {}
    KYEL_Element* Clone() const override { return new KopStatKind(*this); }
    void GetSelectExpression(KYST_String& out) const override { out.Copy(FixedExpression(Kind)); }
};

// Elapsed time: the formatted data's function elapsed over the
// collection's name and number and the call's start and end timestamps.
class KopStatElapsed : public KopStatItem {
public:
    explicit KopStatElapsed(KopEvent* owner) : KopStatItem(owner, kKopStatElapsed) {}
    KYEL_Element* Clone() const override { return new KopStatElapsed(*this); }
    void GetSelectExpression(KYST_String& out) const override;
};

using KopStatDiskIO = KopStatKind<kKopStatDiskIO>;
using KopStatLogIO = KopStatKind<kKopStatLogIO>;
using KopStatCPU = KopStatKind<kKopStatCPU>;
using KopStatCursor = KopStatKind<kKopStatCursor>;
using KopStatSortMem = KopStatKind<kKopStatSortMem>;
using KopStatSortDisk = KopStatKind<kKopStatSortDisk>;
using KopStatSortRows = KopStatKind<kKopStatSortRows>;
using KopStatTScanRows = KopStatKind<kKopStatTScanRows>;
using KopStatUGAMem = KopStatKind<kKopStatUGAMem>;
using KopStatPGAMem = KopStatKind<kKopStatPGAMem>;
using KopStatRedoEnt = KopStatKind<kKopStatRedoEnt>;
using KopStatRedoSize = KopStatKind<kKopStatRedoSize>;
using KopStatInputIO = KopStatKind<kKopStatInputIO>;
using KopStatOutputIO = KopStatKind<kKopStatOutputIO>;
using KopStatPagefaults = KopStatKind<kKopStatPagefaults>;
using KopStatPagefaultIO = KopStatKind<kKopStatPagefaultIO>;
using KopStatMaxRSSize = KopStatKind<kKopStatMaxRSSize>;
using KopStatMissed = KopStatKind<kKopStatMissed>;
using KopStatOptMode = KopStatKind<kKopStatOptMode>;
using KopStatCurrUID = KopStatKind<kKopStatCurrUID>;
using KopStatSchemaUID = KopStatKind<kKopStatSchemaUID>;
using KopStatRowCount = KopStatKind<kKopStatRowCount>;

// A list of new statistic items; destroying it deletes nothing (the event
// that holds it deletes the items).
class KopStatItemList : public KYLI_List {};

KopStatItemList* BuildKopStatItems(KopEvent* owner);
KopStatItemList* BuildKopParseStatItems(KopEvent* owner);
KopStatItemList* BuildKopExecuteStatItems(KopEvent* owner);
KopStatItemList* BuildKopFetchStatItems(KopEvent* owner);

// The first item of list whose name equals name ignoring case; null when
// none.  Walks the list's own cursor.
KopItem* FindKopItemByName(KYLI_List& list, const KYST_String& name);

#endif
