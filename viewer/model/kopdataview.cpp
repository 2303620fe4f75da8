// A data view's definition and the statement it generates.
#include "kopdataview.h"

#include "kopcollection.h"
#include "kopevent.h"
#include "kopitem.h"
#include "koplist.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "koprelation.h"
#include "kopresultset.h"
#include "kopstrings.h"
#include "koptable.h"
#include "kysm.h"
#include "kyex.h"

#include <string>

namespace {

std::string Decimal(int n) { return std::to_string(n); }

std::string Marker(int i) { return ":" + Decimal(i); }

}  // namespace

// Without an owner, or with an owner that has no collection, the row limit stays at 15. Otherwise
// the sort direction and the limit start from the collection's preferences as they are now; a
// later change of those preferences does not reach this view.
KopDataView::KopDataView(KopMultiView* owner)
    : m_pOwner(owner), m_pCurrentRow(new KopResultRow), m_pFilterRow(new KopResultRow), m_rowLimit(15)
{
    const KopCollection* collection = GetCollection();
    if (collection) {
        m_bSortDescending = collection->m_nSortOrder;
        m_rowLimit.Set(collection->m_maxRowsRetrieved.Get());
    }
}

// Copies the settings only. The item, relation and filter lists start empty and both rows are new,
// so a caller that wants the same columns and filter must also call CopyItems. The owner is null
// only until CopySettings takes over the other view's owner.
KopDataView::KopDataView(const KopDataView& other)
    : KYEL_Element(other), m_pOwner(nullptr), m_pCurrentRow(new KopResultRow), m_pFilterRow(new KopResultRow)
{
    CopySettings(other);
}

// Only the two rows belong to the view. The owner, the event, the sort item and the elements of
// the lists are borrowed and must not be deleted here.
KopDataView::~KopDataView()
{
    delete m_pCurrentRow;
    delete m_pFilterRow;
}

KopCollection* KopDataView::GetCollection() const
{
    return m_pOwner ? m_pOwner->m_pCollection : nullptr;
}

void KopDataView::CopySettings(const KopDataView& other)
{
    m_pOwner = other.m_pOwner;
    m_pEvent = other.m_pEvent;
    m_name.Copy(other.m_name);
    m_pSortItem = other.m_pSortItem;
    m_bSortDescending = other.m_bSortDescending;
    m_rowLimit.Set(other.m_rowLimit.Get());
    m_viewId.Set(other.m_viewId.Get());
}

// Replaces the chosen items, relations and filter with those of the other view, sharing the
// elements instead of cloning them. Filter items and filter row are copied together because
// BuildBindList pairs them by position. The current row is not copied.
void KopDataView::CopyItems(const KopDataView& other)
{
    m_displayEventItems.Purge();
    KopAppendUnique(m_displayEventItems, other.m_displayEventItems);
    m_displayAggregateItems.Purge();
    KopAppendUnique(m_displayAggregateItems, other.m_displayAggregateItems);
    m_relations.Purge();
    KopAppendUnique(m_relations, other.m_relations);
    m_relatedDisplayItems.Purge();
    KopAppendUnique(m_relatedDisplayItems, other.m_relatedDisplayItems);
    m_filterItems.Purge();
    KopAppendUnique(m_filterItems, other.m_filterItems);
    m_pFilterRow->Assign(*other.m_pFilterRow);
}

int KopDataView::HasRelations()
{
    return m_pEvent && m_pEvent->GetRelations().Count() > 0 ? 1 : 0;
}

// Aggregate items come before the event's own items, and an item found in both lists appears once.
// Without an event the list is left empty.
void KopDataView::GetSelectableItems(KYLI_List& list)
{
    list.Purge();
    if (!m_pEvent) return;
    KYLI_List& aggregates = m_pEvent->GetAggregateItems();
    for (int i = 1; i <= aggregates.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(aggregates.Lookup(i));
        if (item->IsVisible() && !list.Contains(item)) list.Append(item);
    }
    KYLI_List& items = m_pEvent->GetItems();
    for (int i = 1; i <= items.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(items.Lookup(i));
        if (item->IsVisible() && !list.Contains(item)) list.Append(item);
    }
}

KopRelation* KopDataView::FindRelationByRelatedName(const KYST_String& name)
{
    if (!m_pEvent) return nullptr;
    KYLI_List& relations = m_pEvent->GetRelations();
    for (int i = 1; i <= relations.Count(); ++i) {
        KopRelation* relation = static_cast<KopRelation*>(relations.Lookup(i));
        if (relation->GetRelatedEventName().CompareNoCase(name) == 0) return relation;
    }
    return nullptr;
}

// Ignores null, so a failed lookup by FindRelationByRelatedName can be passed straight in.
void KopDataView::AddRelation(KopRelation* relation)
{
    if (relation && !m_relations.Contains(relation)) m_relations.Append(relation);
}

// An aggregate item's table name is matched, ignoring case, against the names of the events
// related to this one. A match brings in the relation whose item pairs BuildSql needs to connect
// that table.
void KopDataView::AddRelationsFromAggregateItems()
{
    for (int i = 1; i <= m_displayAggregateItems.Count(); ++i) {
        KYST_String table;
        static_cast<KopItem*>(m_displayAggregateItems.Lookup(i))->GetTableName(table);
        AddRelation(FindRelationByRelatedName(table));
    }
}

// Flattens the relations into two parallel lists: entry k of m_pairItems belongs with entry k of
// m_pairRelatedItems, and k is also the number of the pair's bind marker. Only a repeat of both
// halves is skipped: if (A, X) is known, another (A, X) adds nothing, but (A, Z) becomes a new
// pair.
void KopDataView::CollectRelationPairs()
{
    for (int r = 1; r <= m_relations.Count(); ++r) {
        KYLI_List* items = nullptr;
        KYLI_List* related = nullptr;
        static_cast<KopRelation*>(m_relations.Lookup(r))->GetItemPairs(items, related);
        for (int p = 1; p <= items->Count(); ++p) {
            KYEL_Element* item = items->Lookup(p);
            KYEL_Element* relatedItem = related->Lookup(p);
            bool known = false;
            for (int k = 1; k <= m_pairItems.Count() && !known; ++k)
                known = m_pairItems.Lookup(k) == item && m_pairRelatedItems.Lookup(k) == relatedItem;
            if (known) continue;
            m_pairItems.Append(item);
            m_pairRelatedItems.Append(relatedItem);
        }
    }
}

// Settles the columns and joins for one build. The steps depend on each other: relations found
// through aggregate items must exist before pairs are collected, and pairs must exist before a
// standard view can append its own halves.
void KopDataView::PrepareSelectList()
{
    m_selectList.Purge();
    KopAppendUnique(m_selectList, m_displayAggregateItems);
    KopAppendUnique(m_selectList, m_displayEventItems);
    KopAppendUnique(m_selectList, m_relatedDisplayItems);
    // Taken before the pair items are appended, so this list holds just the columns the user sees,
    // while m_selectList may go on to hold more.
    m_displayedItems.Purge();
    KopAppendUnique(m_displayedItems, m_selectList);
    if (HasRelations()) AddRelationsFromAggregateItems();
    CollectRelationPairs();
    // A standard view fetches the own-event halves of its pairs so that a
    // drilldown from one of its rows has their values; it does not show them.
    if (m_pOwner && m_pOwner->IsStandardView()) KopAppendUnique(m_selectList, m_pairItems);
    // Oracle rejects a SELECT DISTINCT ordered by an expression that is not selected, so such a
    // sort item is dropped. This clears the view's setting itself, not only the ordering of this
    // statement.
    if (m_pSortItem && !m_selectList.Contains(m_pSortItem)) m_pSortItem = nullptr;
}

// Sorting and the row limit exclude each other here. Oracle assigns ROWNUM before ORDER BY is
// applied, so a limit in the same query block would sort an arbitrary subset instead of finding
// the top rows.
void KopDataView::AppendEnding(KYST_String& sql)
{
    if (m_pSortItem) {
        KYST_String column;
        m_pSortItem->GetQualifiedColumn(column);
        if (column.IsEmpty()) return;
        sql.Concatenate(" ORDER BY ");
        sql.Concatenate(column);
        if (m_bSortDescending) sql.Concatenate(" DESC");
        return;
    }
    // A limit of 15 gives ROWNUM < 16, which is 15 rows; a limit of 0 adds nothing. The leading
    // AND relies on BuildSql having already written a WHERE condition.
    if (m_rowLimit.Get() + 1 > 1) {
        sql.Concatenate(" AND ROWNUM < ");
        sql.Concatenate(Decimal(m_rowLimit.Get() + 1));
    }
}

// Assembles the statement from the lists that PrepareSelectList settles. Pair conditions take one
// of two forms: a join between both halves, or, for a drilldown with a filter row, comparisons
// with bind markers whose values BuildBindList supplies.
void KopDataView::BuildSql()
{
    PrepareSelectList();
    KYST_String sql("SELECT ");
    bool distinct = true;
    // A single item that cannot be compared turns DISTINCT off for the whole statement, since
    // DISTINCT has to compare every selected column.
    for (int i = 1; i <= m_selectList.Count(); ++i)
        if (!static_cast<KopItem*>(m_selectList.Lookup(i))->IsComparable()) distinct = false;
    if (distinct) sql.Concatenate("DISTINCT ");
    KYLI_List tables;
    for (int i = 1; i <= m_selectList.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(m_selectList.Lookup(i));
        KYST_String expression;
        item->GetSelectExpression(expression);
        if (i > 1) sql.Concatenate(", ");
        sql.Concatenate(expression);
        KopTable* table = item->GetTable();
        if (table && !tables.Contains(table)) tables.Append(table);
    }
    // A related table must be in FROM even when none of its columns is selected, because the pair
    // conditions below refer to it.
    for (int i = 1; i <= m_pairRelatedItems.Count(); ++i) {
        KopTable* table = static_cast<KopItem*>(m_pairRelatedItems.Lookup(i))->GetTable();
        if (table && !tables.Contains(table)) tables.Append(table);
    }
    sql.Concatenate(" FROM ");
    for (int i = 1; i <= tables.Count(); ++i) {
        KopTable* table = static_cast<KopTable*>(tables.Lookup(i));
        if (i > 1) sql.Concatenate(", ");
        sql.Concatenate(table->GetName());
        sql.Concatenate(" ");
        sql.Concatenate(table->GetAlias());
    }
    const KopCollection* collection = GetCollection();
    std::string number = Decimal(collection ? collection->m_collectionNumber.Get() : 0);
    sql.Concatenate(" WHERE ");
    // One table needs no alias. With more, the column name would be ambiguous and each table must
    // be held to this collection: aliases A and B with collection 7 give A.COLLECTION_NUMBER=7 AND
    // B.COLLECTION_NUMBER=7.
    if (tables.Count() < 2) {
        sql.Concatenate(" COLLECTION_NUMBER=");
        sql.Concatenate(number.c_str());
    } else {
        for (int i = 1; i <= tables.Count(); ++i) {
            if (i > 1) sql.Concatenate(" AND ");
            sql.Concatenate(static_cast<KopTable*>(tables.Lookup(i))->GetAlias());
            sql.Concatenate(".COLLECTION_NUMBER=");
            sql.Concatenate(number.c_str());
        }
    }
    // An empty filter row means there is no source row to drill down from, so even a drilldown
    // view then joins the two sides.
    bool bound = m_pOwner && m_pOwner->IsDrilldownView() && !m_pFilterRow->m_values.IsEmpty();
    for (int i = 1; i <= m_pairItems.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(m_pairItems.Lookup(i));
        KopItem* related = static_cast<KopItem*>(m_pairRelatedItems.Lookup(i));
        KYST_String relatedExpression, itemExpression;
        related->GetSelectExpression(relatedExpression);
        item->GetSelectExpression(itemExpression);
        sql.Concatenate(" AND ");
        sql.Concatenate(relatedExpression);
        if (!bound) {
            sql.Concatenate("=");
            sql.Concatenate(itemExpression);
            continue;
        }
        sql.Concatenate(("=" + Marker(i)).c_str());
        // The own half may be named only if its table is in FROM, which a drilldown does not
        // guarantee: it shows related columns and does not add its pair items to the select list.
        if (tables.Contains(item->GetTable())) {
            KYST_String own(" AND ");
            own.Concatenate(itemExpression);
            // An own item shared by several pairs is restricted once. Pairs (A, X) and (A, Y) give
            // X=:1 AND A=:1 AND Y=:2, without a second condition on A.
            if (sql.Find(own.Text()) < 0) {
                sql.Concatenate(own);
                sql.Concatenate(("=" + Marker(i)).c_str());
            }
        }
    }
    AppendEnding(sql);
    m_sql.Copy(sql);
}

// Rebuilds on each call, so the result reflects the current settings, and the select list,
// displayed items and pairs are refreshed with it. The returned reference is to m_sql, whose text
// the next build replaces.
const KYST_String& KopDataView::GetSql()
{
    BuildSql();
    return m_sql;
}

// Run BuildSql first, since the pairs come from it. Each pair item is located in the filter items
// and the value at the same position of the filter row is used: with filter items A, B, C, a pair
// on B takes value 2. The appended values are clones that the caller must delete. Views other than
// drilldowns add nothing.
void KopDataView::BuildBindList(KYLI_List& list)
{
    if (!m_pOwner || !m_pOwner->IsDrilldownView()) return;
    for (int i = 1; i <= m_pairItems.Count(); ++i) {
        KYEL_Element* item = m_pairItems.Lookup(i);
        for (int pos = 1; pos <= m_filterItems.Count(); ++pos) {
            if (m_filterItems.Lookup(pos) != item) continue;
            KYEL_Element* value = m_pFilterRow->m_values.Lookup(pos);
            if (value) list.Append(value->Clone());
            break;
        }
    }
}

// Creates the output values in select-list order, so the statement must have been built before and
// not rebuilt in between.
void KopDataView::BuildDefineList(KYLI_List& list)
{
    for (int i = 1; i <= m_selectList.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(m_selectList.Lookup(i));
        KYVA_Value* value = item->CreateValue();
        if (!value) {
            KYST_String text("ERROR:  Missing output parameter type for ");
            text.Concatenate(item->GetHeader());
            KopShowMessage(text, kKopMessageOk);
            continue;
        }
        list.Append(value);
    }
}

// Keeps the columns as they stood for the fetch, because a later BuildSql refills m_selectList.
void KopDataView::SetFetchedColumns()
{
    m_fetchedColumns.Purge();
    KopAppendUnique(m_fetchedColumns, m_selectList);
}

// Item number 0 stands for an aggregate item, which is found by name alone; other numbers must
// match together with the name among the event's own items. An item that is not found is ignored.
void KopDataView::AddItem(const KYVA_Int& itemNumber, const KYST_String& itemName, const KYVA_Int& sortItemNumber,
                          const KYST_String& sortItemName)
{
    if (!m_pEvent) return;
    if (itemNumber.Get() != 0) {
        KYLI_List& items = m_pEvent->GetItems();
        for (int i = 1; i <= items.Count(); ++i) {
            KopItem* item = static_cast<KopItem*>(items.Lookup(i));
            int number = item->GetItemNumber().Get();
            if (number == itemNumber.Get() && item->GetName() == itemName) m_displayEventItems.Append(item);
            // The sort item may be a different item from the one being added, so the loop runs
            // through the whole list instead of stopping at the first match.
            if (number == sortItemNumber.Get() && item->GetName() == sortItemName) m_pSortItem = item;
        }
        return;
    }
    KopItem* item = FindKopItemByName(m_pEvent->GetAggregateItems(), itemName);
    if (!item) return;
    m_displayAggregateItems.Append(item);
    if (sortItemNumber.Get() == 0 && item->GetName() == sortItemName) m_pSortItem = item;
}

int KopDataView::GetDisplayedItemCount() const
{
    int count = 0;
    for (int i = 1; i <= m_selectList.Count(); ++i)
        if (m_displayedItems.Contains(m_selectList.Lookup(i))) ++count;
    return count;
}

// Turns the n-th visible column into its 1-based place in the select list, skipping columns
// fetched only for drilldowns. With three selected columns of which the last is hidden, n = 2
// gives 2 and n = 3 gives 0, meaning none.
int KopDataView::GetDisplayedItemPosition(int n) const
{
    int seen = 0;
    for (int i = 1; i <= m_selectList.Count(); ++i)
        if (m_displayedItems.Contains(m_selectList.Lookup(i)) && ++seen == n) return i;
    return 0;
}

KopItem* KopDataView::GetDisplayedItem(int n) const
{
    int pos = GetDisplayedItemPosition(n);
    return pos ? static_cast<KopItem*>(m_selectList.Lookup(pos)) : nullptr;
}

bool KopDataView::IsDisplayedItem(const KopItem* item) const
{
    return m_displayedItems.Contains(item);
}

// A drilldown is judged by the items of the row it came from, another view by its own aggregate
// items.
int KopDataView::HasSqlDetail()
{
    const KYLI_List& list = m_pOwner && m_pOwner->IsDrilldownView() ? m_filterItems : m_displayAggregateItems;
    for (int i = 1; i <= list.Count(); ++i) {
        KYST_String table;
        static_cast<KopItem*>(list.Lookup(i))->GetTableName(table);
        KopRelation* relation = FindRelationByRelatedName(table);
        if (relation && relation->GetRelatedEventName().CompareNoCase("KOP_SQL_DETAIL") == 0) return 1;
    }
    return 0;
}

void KopDataView::SetCurrentRow(const KopResultRow& row)
{
    m_pCurrentRow->Assign(row);
}

// The order matters: item n here describes value n of the row given to SetFilterRow, so both must
// come from the same column layout.
void KopDataView::SetFilterItems(const KYLI_List& items)
{
    m_filterItems.Purge();
    KopAppendUnique(m_filterItems, items);
}

void KopDataView::SetFilterRow(const KopResultRow& row)
{
    m_pFilterRow->Assign(row);
}

// Appends to text without clearing it. GetSql runs first because the relations, select list, SQL
// text and binds printed below are all products of the build.
void KopDataView::GetSummaryText(KYST_String& text)
{
    const KYST_String nl = KopLoadString(kKopNewline);
    GetSql();
    text.Concatenate(nl);
    text.Concatenate(KopLoadString(kKopEventNameLabel));
    text.Concatenate(nl);
    text.Concatenate("  ");
    if (m_pEvent) text.Concatenate(m_pEvent->GetHeader());
    text.Concatenate(nl);

    bool anyRelated = false;
    for (int i = 1; i <= m_relations.Count(); ++i) {
        KopRelation* relation = static_cast<KopRelation*>(m_relations.Lookup(i));
        // Relations whose event is not available are left out, and the heading waits for the first
        // one that is, so it never stands over an empty list.
        if (!relation->GetRelatedEvent()) continue;
        if (!anyRelated) {
            text.Concatenate(nl);
            text.Concatenate(KopLoadString(kKopRelatedEventsLabel));
            text.Concatenate(nl);
            anyRelated = true;
        }
        text.Concatenate("  ");
        text.Concatenate(relation->GetRelatedEventName());
        text.Concatenate(nl);
    }

    text.Concatenate(nl);
    text.Concatenate(KopLoadString(kKopItemsLabel));
    text.Concatenate(nl);
    for (int i = 1; i <= m_selectList.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(m_selectList.Lookup(i));
        text.Concatenate("  ");
        text.Concatenate(item->GetEvent()->GetName());
        text.Concatenate(":");
        text.Concatenate(item->GetHeader());
        text.Concatenate(nl);
        if (!IsDisplayedItem(item)) text.Concatenate(KopLoadString(kKopNotDisplayed));
    }

    if (m_pSortItem) {
        text.Concatenate(nl);
        text.Concatenate(KopLoadString(kKopSortByLabel));
        text.Concatenate(m_pSortItem->GetHeader());
        text.Concatenate(nl);
    }
    if (m_rowLimit.Get() > 0) {
        text.Concatenate(nl);
        text.Concatenate(KopLoadString(kKopLimitRowsLabel));
        text.Concatenate(Decimal(m_rowLimit.Get()).c_str());
        text.Concatenate(nl);
    }

    // Starts as the raw statement, so a parse or format failure still leaves something to show.
    KYST_String formatted(m_sql);
    try {
        KYSM_Sql::SetEntityFlags(265);
        KYSM_Sql layout;
        layout.ParseSql(m_sql);
        layout.Format(0, 50);
        formatted.Copy(layout.FormattedText());
    } catch (const KYEX_Exception&) {
        // A text the formatter cannot read is shown as it stands.
        KYMM_Message::Purge();
    }
    text.Concatenate(nl);
    text.Concatenate(KopLoadString(kKopSqlTextLabel));
    text.Concatenate(nl);
    text.Concatenate("  ");
    text.Concatenate(formatted);
    text.Concatenate(nl);
    text.Concatenate(nl);

    KYLI_List binds;
    BuildBindList(binds);
    for (int i = 1; i <= binds.Count(); ++i) {
        text.Concatenate(("  " + Marker(i) + " = ").c_str());
        text.Concatenate(" ");
        text.Concatenate(static_cast<KYVA_Value*>(binds.Lookup(i))->Display());
        text.Concatenate(nl);
        // These are the clones made by BuildBindList, owned here.
        delete binds.Lookup(i);
    }
    binds.Purge();
    text.Concatenate(nl);
}
