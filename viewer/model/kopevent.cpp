// The event of a collection: its items read from the formatter's item
// tables, its aggregate items and its statistic items.
#include "kopevent.h"

#include "kopcollection.h"
#include "kopdbutil.h"
#include "koplist.h"
#include "kopmessage.h"
#include "koprelation.h"
#include "kopstrings.h"
#include "koptable.h"
#include "kydb.h"
#include "kyex.h"
#include "qelsql.h"

namespace {

// Names read from the data go into statements as they are; one that is no
// identifier leaves its item out, with a message that names it.
bool CheckItemName(const KYST_String& name, const KopEvent& event)
{
    // The check needs the final column name, suffix included, since that is the text that reaches
    // the statements. The function only reports; the caller has to skip the item and free what it
    // has already made.
    if (qelsql::IsIdentifier(name.Str())) return true;
    KYST_String text;
    text.Format("The item \"%1\" of the event %2 was left out because its name is not valid.",
                {name, event.GetName()});
    KopShowMessage(text, kKopMessageOk);
    return false;
}

}  // namespace

int KopEventItemType(int itemChar, int itemWidth)
{
    // The text bit is tested first and wins when both bits are set: itemChar 0x18 with width 100
    // gives text, not floating point. Width 2000 is still text, 2001 is long text.
    if (itemChar & 0x08) return itemWidth > 2000 ? kKopItemLongText : kKopItemText;
    if (itemChar & 0x10) return kKopItemFloat;
    return kKopItemInteger;
}

KopTable* KopEventItem::GetTable() const
{
    return m_pEvent->GetTable();
}

void KopEventItem::SetColumnName(const KYST_String& text)
{
    // The suffix follows the event type given to the constructor, so one item name yields
    // different columns for the two halves of a call: row_count becomes row_count_start for type
    // 14 and row_count_end for type 15. The statistic expressions refer to columns by such
    // suffixed names.
    m_name.Copy(text);
    if (IsStartItem()) m_name.Concatenate("_START");
    else if (IsEndItem()) m_name.Concatenate("_END");
}

void KopEventItem::SetColumnHeader(const KYST_String& text)
{
    m_header.Copy(text);
    if (IsStartItem()) m_header.Concatenate(KopLoadString(kKopBeginSuffix));
    else if (IsEndItem()) m_header.Concatenate(KopLoadString(kKopEndSuffix));
}

KopEvent::~KopEvent()
{
    KopDeleteAll(m_items);
    KopDeleteAll(m_aggregateItems);
    KopDeleteAll(m_relations);
    // The pointer is null when the statistics were never asked for, and also when they were built
    // for an event that has none. The list was allocated by its builder, so its items go first and
    // then the list itself.
    if (m_pStatItems) {
        KopDeleteAll(*m_pStatItems);
        delete m_pStatItems;
    }
    KopDeleteAll(m_drilldownViews);
}

KYEL_Element* KopEvent::Clone() const
{
    // Only the facility and table pointers are shared, as the event owns neither. Copying the
    // owned lists would make two destructors delete the same items; the copy reads its own lists
    // on first use instead.
    KopEvent* copy = new KopEvent(m_pFacility);
    copy->m_name = m_name;
    copy->m_pTable = m_pTable;
    copy->m_header = m_header;
    copy->m_number.Set(m_number.Get());
    return copy;
}

void KopEvent::AddDrilldownView(KopMultiViewRecord* record)
{
    m_drilldownViews.Append(record);
}

// No loaded flag is set here. A model built in memory also has to call MarkListsLoaded, or the
// first GetItems or GetAggregateItems runs its loader, which appends database rows behind the
// adopted items.
void KopEvent::AdoptItem(KopItem* item, bool aggregate)
{
    (aggregate ? m_aggregateItems : m_items).Append(item);
}

KopTableList& KopEvent::GetTableList() const
{
    return m_pFacility->m_pCollection->m_tables;
}

KYLI_List& KopEvent::GetItems()
{
    if (!m_bItemsLoaded) LoadItems();
    return m_items;
}

KYLI_List& KopEvent::GetAggregateItems()
{
    if (!m_bAggregateItemsLoaded) LoadAggregateItems();
    return m_aggregateItems;
}

KYLI_List& KopEvent::GetRelations()
{
    if (!m_bRelationsLoaded) LoadRelations();
    return m_relations;
}

KopStatItemList* KopEvent::GetStatItems()
{
    // The flag is tested rather than the pointer because null is a valid result: for an event that
    // is not Parse, Execute or Fetch, the build runs once and the answer stays null.
    if (!m_bStatItemsBuilt) BuildStatItems();
    return m_pStatItems;
}

KopItem* KopEvent::FindItem(const KYST_String& name)
{
    // The look-up goes through GetItems, so the first call may read the database and show
    // messages. The timestamp items added by LoadItems are found here too.
    return FindKopItemByName(GetItems(), name);
}

KopItem* KopEvent::FindAggregateItem(const KYST_String& name)
{
    return FindKopItemByName(GetAggregateItems(), name);
}

void KopEvent::LoadItems()
{
    static const KYST_String itemRows(
        "SELECT DISTINCT E.ITEM_NUMBER, E.ITEM_POSITION, E.EVENT_TYPE FROM QEL_EVENT_ITEM E WHERE "
        "E.FACILITY_NUMBER = :1 AND E.FACILITY_VERSION = :2 AND E.VENDOR = :3 AND E.EVENT_NUMBER = :4");
    static const KYST_String itemDefinition(
        "SELECT ITEM_NAME, ITEM_HEADER, ITEM_WIDTH, ITEM_SIZE, ITEM_CHAR FROM QEL_ITEM WHERE "
        "FACILITY_NUMBER = :1 AND FACILITY_VERSION = :2 AND VENDOR = :3 AND ITEM_NUMBER = :4");
    static const KYST_String itemDescription(
        "SELECT ITEM_DESC FROM QEL_PRIMARY_ITEMS WHERE ITEM_NUMBER = :1 AND EVENT_NUMBER = :2");
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYVA_Int number, position, eventType;
        KYLI_List binds, defines;
        // Binds and defines are matched by position, so the order of these calls must follow :1 to
        // :4 and the select list of the statement.
        binds.Append(&m_pFacility->m_facilityNumber);
        binds.Append(&m_pFacility->m_facilityVersion);
        binds.Append(&m_pFacility->m_vendor);
        binds.Append(&m_number);
        defines.Append(&number);
        defines.Append(&position);
        defines.Append(&eventType);
        int lastType = 0;
        KYDB_Stream* stream = txn.OpenStream(itemRows, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            // The type is noted before any of the skips below, so a row whose item is left out
            // still decides which timestamps the event gets. Without rows it stays 0 and no
            // timestamp items are made.
            lastType = eventType.Get();
            // These are declared inside the loop so that each row starts with empty values and
            // nothing carries over from the item before.
            KYST_String name, header;
            KYVA_Int width, size, itemChar;
            {
                KYLI_List itemBinds, itemDefines;
                itemBinds.Append(&m_pFacility->m_facilityNumber);
                itemBinds.Append(&m_pFacility->m_facilityVersion);
                itemBinds.Append(&m_pFacility->m_vendor);
                itemBinds.Append(&number);
                itemDefines.Append(&name);
                itemDefines.Append(&header);
                itemDefines.Append(&width);
                itemDefines.Append(&size);
                itemDefines.Append(&itemChar);
                KYDB_ReadOnlyTxn itemTxn(KYDB_Connection::Target());
                int status = itemTxn.Select(itemDefinition, &itemBinds, &itemDefines);
                itemTxn.Commit();
                // An item row without a definition has no name to select by, so it is passed over.
                // The inner transaction has already been committed at this point.
                if (status != KY_STATUS_OK) continue;
            }
            KYST_String description;
            {
                KYLI_List descBinds, descDefines;
                descBinds.Append(&number);
                descBinds.Append(&m_number);
                descDefines.Append(&description);
                KYDB_ReadOnlyTxn descTxn(KYDB_Connection::Repository());
                // The description is optional: when the select does not return KY_STATUS_OK the
                // text is emptied and the item is still added.
                if (descTxn.Select(itemDescription, &descBinds, &descDefines) != KY_STATUS_OK) description.Copy("");
                descTxn.Abandon();
            }
            KopEventItem* item = new KopEventItem(this, eventType);
            item->SetColumnName(name);
            item->SetColumnHeader(header);
            // The item is not in any list yet, so the event's destructor would not reach it and it
            // must be deleted here.
            if (!CheckItemName(item->GetName(), *this)) {
                delete item;
                continue;
            }
            item->SetDescription(description);
            item->SetItemNumber(number.Get());
            item->SetItemPosition(position.Get());
            item->SetItemWidth(width.Get());
            item->SetItemSize(size.Get());
            item->SetDataType(KopEventItemType(itemChar.Get(), width.Get()));
            m_items.Append(item);
        }
        txn.CloseStream(stream);
        txn.Commit();

        // Every event table carries its timestamps; which halves it has
        // follows the last item row.
        static const int point[] = {kKopPointEvent};
        static const int duration[] = {kKopStartEvent, kKopEndEvent};
        const int* first = nullptr;
        int count = 0;
        // A start or an end row as the last one selects both halves. With two stamps per half this
        // adds four items, for types 14 and 15; a point event gets two items without a suffix.
        if (lastType == kKopPointEvent) first = point, count = 1;
        else if (lastType == kKopStartEvent || lastType == kKopEndEvent) first = duration, count = 2;
        for (int h = 0; h < count; ++h) {
            struct Stamp {
                unsigned name, header, description;
                int type;
            };
            const Stamp stamps[] = {
                {kKopTimestampName, kKopTimestampHeader, kKopTimestampDesc, kKopItemDate},
                {kKopTimestampNanoName, kKopTimestampNanoHeader, kKopTimestampNanoDesc, kKopItemInteger},
            };
            for (const Stamp& s : stamps) {
                // The type has to be passed to the constructor, because the two setters below read
                // it to choose the suffix of the column and the header.
                KopEventItem* item = new KopEventItem(this, KYVA_Int(first[h]));
                item->SetColumnName(KopLoadString(s.name));
                item->SetColumnHeader(KopLoadString(s.header));
                item->SetDescription(KopLoadString(s.description));
                item->SetItemNumber(-1);
                item->SetItemPosition(-1);
                item->SetItemWidth(10);
                item->SetItemSize(4);
                item->SetDataType(s.type);
                m_items.Append(item);
            }
        }
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
    // This is reached after a failure as well. Items appended before the exception stay in the
    // list, and the set flag keeps the next GetItems from loading the same rows a second time.
    m_bItemsLoaded = 1;
}

void KopEvent::LoadAggregateItems()
{
    static const KYST_String aggregates(
        "SELECT DISTINCT PSEUDO_ITEM_HEADER, PSEUDO_ITEM_COLUMN, PSEUDO_ITEM_TABLE, ITEM_DATATYPE, "
        "PSEUDO_ITEM_DESC, VISIBLE FROM KOP_AGGR_ITEMS WHERE FACILITY_NUMBER = :1 AND EVENT_NAME = :2");
    try {
        // Pre-processing makes the table with the first statistic; until
        // then the event simply has no aggregate items yet.
        if (!TargetTableExists("KOP_AGGR_ITEMS")) return;
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYST_String header, column, table, description;
        KYVA_Int type, visible;
        KYLI_List binds, defines;
        binds.Append(&m_pFacility->m_facilityNumber);
        binds.Append(&m_name);
        defines.Append(&header);
        defines.Append(&column);
        defines.Append(&table);
        defines.Append(&type);
        defines.Append(&description);
        defines.Append(&visible);
        KYDB_Stream* stream = txn.OpenStream(aggregates, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            // Both names go into statements, the column as part of the select list and the table
            // as its source, so either one being invalid drops the row. The loop then goes on with
            // the next row.
            if (!CheckItemName(column, *this)) continue;
            if (!CheckItemName(table, *this)) continue;
            KopAggregateItem* item = new KopAggregateItem(this);
            item->SetName(column);
            item->SetHeader(header);
            // The table object comes from the collection's list and stays owned by it; deleting
            // the item must leave it alone.
            item->SetTable(GetTableList().FindOrAdd(table));
            item->SetDataType(type.Get());
            item->SetDescription(description);
            item->SetVisible(visible.Get());
            m_aggregateItems.Append(item);
        }
        txn.CloseStream(stream);
        txn.Commit();
        m_bAggregateItemsLoaded = 1;
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

void KopEvent::BuildStatItems()
{
    // The flag is set before the name tests, so an event without statistics counts as built too.
    // The names are compared without regard to case, and a match hands the new list to the event,
    // which deletes it.
    m_bStatItemsBuilt = 1;
    if (m_name.CompareNoCase("Parse") == 0) m_pStatItems = BuildKopParseStatItems(this);
    else if (m_name.CompareNoCase("Execute") == 0) m_pStatItems = BuildKopExecuteStatItems(this);
    else if (m_name.CompareNoCase("Fetch") == 0) m_pStatItems = BuildKopFetchStatItems(this);
}
