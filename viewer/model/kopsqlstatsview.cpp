// The SQL statistics data view.
#include "kopsqlstatsview.h"

#include "kopcollection.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmessage.h"
#include "kopresultset.h"
#include "koptable.h"

// Builds the statement and bind values that read the statistics of the one SQL statement named by
// the drilldown's source row. Items come from the event's statistic list, either offered for
// selection or added by stored name. BuildSql prepares the select list, fills the five clause
// texts from it and joins them. The where clause has three fixed placeholders that BuildBindList
// must fill in the same order, and CanFetch refuses a row that lacks the hash or address for two
// of them.
void KopSqlStatsView::GetSelectableItems(KYLI_List& list)
{
    list.Purge();
    KopStatItemList* stats = m_pEvent ? m_pEvent->GetStatItems() : nullptr;
    if (!stats) return;
    for (int i = 1; i <= stats->Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(stats->Lookup(i));
        if (item->IsVisible() && !list.Contains(item)) list.Append(item);
    }
}

// Anything unusable is ignored without a message: no statistic list, a nonzero number or an
// unknown name. The sort item is set only when it is the very item being added.
void KopSqlStatsView::AddItem(const KYVA_Int& itemNumber, const KYST_String& itemName,
                              const KYVA_Int& sortItemNumber, const KYST_String& sortItemName)
{
    KopStatItemList* stats = m_pEvent ? m_pEvent->GetStatItems() : nullptr;
    if (!stats || itemNumber.Get() != 0) return;
    KopItem* item = FindKopItemByName(*stats, itemName);
    if (!item) return;
    m_displayEventItems.Append(item);
    if (sortItemNumber.Get() == 0 && item->GetName() == sortItemName) m_pSortItem = item;
}

void KopSqlStatsView::BuildBindList(KYLI_List& list)
{
    const KopCollection* collection = m_pEvent ? m_pEvent->GetFacility()->m_pCollection : GetCollection();
    list.Append(new KYVA_Int(collection ? collection->m_collectionNumber.Get() : 0));
    // Each value is a fresh copy, so the list shares none with the source row. A missing hash
    // would move the address up to :2, which is why CanFetch demands both.
    if (m_pFilterRow->m_pHash) list.Append(m_pFilterRow->m_pHash->Clone());
    if (m_pFilterRow->m_pAddress) list.Append(m_pFilterRow->m_pAddress->Clone());
}

bool KopSqlStatsView::CanFetch()
{
    if (m_pFilterRow->m_pHash && m_pFilterRow->m_pAddress) return true;
    KopShowMessage("The row this drilldown started from names no SQL statement (its SQL text hash and "
                   "library cache address are not known), so there are no statistics to show.",
                   kKopMessageOk);
    return false;
}

void KopSqlStatsView::BuildClauses()
{
    m_selectPart.Copy("SELECT ");
    m_intoPart.Copy(" INTO ");
    // Two items A and B with expressions x and y give "SELECT x,y INTO :A,:B"; both texts grow in
    // one loop, so their positions always match.
    for (int i = 1; i <= m_selectList.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(m_selectList.Lookup(i));
        KYST_String expression;
        item->GetSelectExpression(expression);
        if (i > 1) {
            m_selectPart.Concatenate(",");
            m_intoPart.Concatenate(",");
        }
        m_selectPart.Concatenate(expression);
        m_intoPart.Concatenate(":");
        m_intoPart.Concatenate(item->GetName());
    }
    m_fromPart.Copy(" FROM ");
    if (m_pEvent && m_pEvent->GetTable()) m_fromPart.Concatenate(m_pEvent->GetTable()->GetName());
    m_wherePart.Copy(" WHERE collection_number = :1 and sql_text_hash_end = :2 and lib_cache_addr_end = :3");
    m_ending.Copy("");
    AppendEnding(m_ending);
}

void KopSqlStatsView::JoinClauses()
{
    m_sql.Copy(m_selectPart);
    m_sql.Concatenate(m_intoPart);
    m_sql.Concatenate(m_fromPart);
    m_sql.Concatenate(m_wherePart);
    m_sql.Concatenate(m_ending);
}

void KopSqlStatsView::BuildSql()
{
    PrepareSelectList();
    BuildClauses();
    JoinClauses();
}
