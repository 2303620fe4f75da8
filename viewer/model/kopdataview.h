// A data view: one query over the formatted data of one event.  Which items
// it shows, its sort item and direction, its row limit, the relations it
// joins and, for a view opened by a drilldown, the source row that
// restricts it; from these it builds its SELECT statement, bind list and
// define list.
//
// Invariants:
//   1. The view owns its SQL text and its two rows (current and filter);
//      items and relations belong to events and are never freed by it.
//   2. The select list, displayed items and the statement's table list are
//      derived again by every BuildSql; relations and relation pairs only
//      grow during the view's life.
//   3. The pair items and pair related items have the same length.
//   4. The view is built and changed on the viewer thread; a fetch takes
//      its statement, binds, defines and fetched columns there too
//      (KopResultSet::Prepare), and only runs the statement on its thread.
#ifndef KOPDATAVIEW_H
#define KOPDATAVIEW_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopCollection;
class KopEvent;
class KopItem;
class KopMultiView;
class KopRelation;
class KopResultRow;
class KYDB_ReadWriteTxn;

class KopDataView : public KYEL_Element {
public:
    // Sort order and row limit from the owner's collection preferences;
    // descending and 15 without an owner or collection.
    explicit KopDataView(KopMultiView* owner);
    // The settings of other (CopySettings); every list and both rows empty.
    KopDataView(const KopDataView& other);
    KopDataView& operator=(const KopDataView&) = delete;
    ~KopDataView() override;

    KYEL_Element* Clone() const override { return new KopDataView(*this); }
    virtual void SetEvent(KopEvent* event) { m_pEvent = event; }
    // Loads the event's relations once; nonzero when it has one.
    virtual int HasRelations();
    // list becomes the visible aggregate items, then the visible event items.
    virtual void GetSelectableItems(KYLI_List& list);
    // Appends the statement's bind values (copies the caller deletes).
    virtual void BuildBindList(KYLI_List& list);
    // Appends one new define value per select-list column (the caller
    // deletes them); an item without a value kind is reported and skipped.
    virtual void BuildDefineList(KYLI_List& list);
    virtual void BuildSql();
    // BuildSql, then the SQL text.
    virtual const KYST_String& GetSql();
    // Adds one stored item (by number and name) and takes the sort item.
    virtual void AddItem(const KYVA_Int& itemNumber, const KYST_String& itemName, const KYVA_Int& sortItemNumber,
                         const KYST_String& sortItemName);
    // Stores the view with its items under multiViewId, committed; false
    // after showing the failure (nothing of the view stays then).
    virtual bool Save(const KYVA_Int& multiViewId);
    // Reads the stored view viewId; 1 when it was read.
    virtual int Load(const KYVA_Int& viewId);
    // False, after telling the user, when the view cannot bind its
    // statement (the fetch then reads nothing).
    virtual bool CanFetch() { return true; }

    // The rows of Save inside txn; throws the foundation library's
    // exceptions and leaves the committing to the caller.
    void SaveRows(KYDB_ReadWriteTxn& txn, const KYVA_Int& multiViewId);

    void CopySettings(const KopDataView& other);
    // Replaces five lists by other's (without duplicates) and appends its
    // filter row's values to this one's.
    void CopyItems(const KopDataView& other);
    void PrepareSelectList();
    void SetFetchedColumns();
    int GetDisplayedItemCount() const;
    int GetDisplayedItemPosition(int n) const;
    KopItem* GetDisplayedItem(int n) const;
    bool IsDisplayedItem(const KopItem* item) const;
    int HasSqlDetail();
    void SetCurrentRow(const KopResultRow& row);
    void SetFilterItems(const KYLI_List& items);
    void SetFilterRow(const KopResultRow& row);
    void GetSummaryText(KYST_String& text);
    KopRelation* FindRelationByRelatedName(const KYST_String& name);
    void AddRelation(KopRelation* relation);

    // The collection of the owner (null without one).
    KopCollection* GetCollection() const;

    KYST_String m_sql;
    KYST_String m_name;
    KopMultiView* m_pOwner;               // not owned
    KopEvent* m_pEvent = nullptr;         // not owned
    KYLI_List m_displayEventItems;        // of KopItem, not owned
    KYLI_List m_displayAggregateItems;    // of KopItem, not owned
    KYLI_List m_selectList;               // of KopItem: the statement's columns
    KYLI_List m_displayedItems;           // the select list before hidden pair columns
    KYLI_List m_pairItems;                // own-event items of the joined pairs
    KYLI_List m_pairRelatedItems;         // their related items, same positions
    KYLI_List m_fetchedColumns;           // the select list of the last prepared fetch
    KopResultRow* m_pCurrentRow;          // owned
    KYLI_List m_filterItems;              // the drilldown source view's select list
    KopResultRow* m_pFilterRow;           // owned
    KopItem* m_pSortItem = nullptr;       // not owned, may be null
    int m_bSortDescending = 1;
    KYVA_Int m_rowLimit;                  // 0 or less: no limit
    KYLI_List m_relations;                // of KopRelation, not owned
    KYLI_List m_relatedDisplayItems;      // of KopItem of related events, not owned
    KYVA_Int m_viewId;                    // VIEW_ID, 0 for a view never stored

protected:
    void AddRelationsFromAggregateItems();
    void CollectRelationPairs();
    // The ending of a statement: ORDER BY by the sort item, or the ROWNUM
    // condition of the row limit without one.
    void AppendEnding(KYST_String& sql);
};

#endif
