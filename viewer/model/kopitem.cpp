// The item interface, aggregate items and the statistic item kinds.
#include "kopitem.h"

#include "kopcollection.h"
#include "kopevent.h"
#include "kopstrings.h"
#include "koptable.h"

namespace {

// The rows of the table below are picked by kind number alone. A new kind therefore needs its row
// at the same position as its id, or the items after it take each other's names and expressions.
struct StatKindText {
    const char* name;
    const char* header;
    // The type also decides which value object CreateValue makes for the column, so it has to suit
    // what the expression returns: optimizer_mode_end is text, while the NVL(..., 0) expressions
    // are numbers.
    int type;
    // The NVL around the differences turns a null into 0, which happens as soon as one of the
    // columns in the calculation is null.
    const char* expression;   // null for elapsed, which is built
    const char* description;
};

// Indexed by KopStatKindId.
const StatKindText kStatKinds[kKopStatKindCount] = {
    {"elapsed", "Elapsed", kKopItemFloat, nullptr, "Elapsed time"},
    {"DiskIO", "Disk I/O", kKopItemFloat, "NVL((physical_reads_end - physical_reads_start), 0)",
     "The number of database blocks physically read from disk during the call."},
    {"LogIO", "Log I/O", kKopItemFloat,
     "NVL((db_block_gets_end  - db_block_gets_start) + (consistent_gets_end - consistent_gets_start), 0)",
     "The number of accesses made to the block buffer to retrieve data in consistent mode plus the number of "
     "blocks accessed via single block gets."},
    {"CPU", "CPU", kKopItemFloat, "NVL((ucpu_end - ucpu_start) + (scpu_end - scpu_start), 0)",
     "Amount of CPU time in both user and system mode."},
    {"Cursor", "Cursor", kKopItemInteger, "NVL((cursor_number_end), 0)",
     "Cursor number associated with the SQL statement"},
    {"SortMem", "Sort memory", kKopItemInteger, "NVL((sort_memory_end - sort_memory_start), 0)",
     "The number of sorts performed in memory."},
    {"SortDisk", "Sort disk", kKopItemInteger, "NVL((sort_disk_end - sort_disk_start), 0)",
     "The number of sorts performed on disk."},
    {"SortRows", "Sort rows", kKopItemInteger, "NVL((sort_rows_end - sort_rows_start), 0)",
     "The number rows sorted."},
    {"TScanRows", "Table scan rows", kKopItemInteger, "NVL((t_scan_rows_got_end - t_scan_rows_got_start), 0)",
     "Number of rows processed during full table scans."},
    {"UGAMem", "UGA Memory", kKopItemInteger, "NVL((uga_memory_end - uga_memory_start), 0)",
     "User Global Area session memory."},
    {"PGAMem", "PGA Memory", kKopItemInteger, "NVL((pga_memory_end - pga_memory_start), 0)",
     "Process Global Area memory used."},
    {"RedoEnt", "Redo Entries", kKopItemInteger, "NVL((redo_entries_end - redo_entries_start), 0)",
     "Number of redo entries made by process."},
    {"RedoSize", "Redo Size", kKopItemInteger, "NVL((redo_size_end - redo_size_start), 0)",
     "Size of redo entries."},
    {"InputIO", "Input I/O", kKopItemInteger, "NVL((input_io_end - input_io_start), 0)",
     "Number of times the file system performed input."},
    {"OutputIO", "Output I/O", kKopItemInteger, "NVL((output_io_end - output_io_start), 0)",
     "Number of times the file system performed output."},
    {"Pagefaults", "Pagefaults", kKopItemInteger, "NVL((pagefaults_end - pagefaults_start), 0)",
     "The number of hard and soft pagefaults."},
    {"Pagefault_io", "Pagefault I/O", kKopItemInteger, "NVL((pagefault_io_end - pagefault_io_start), 0)",
     "The number of hard pagefaults."},
    {"MaxRSSize", "Max Resident Set", kKopItemInteger, "NVL((maxrs_size_end - maxrs_size_start), 0)",
     "Maximum resident set size used."},
    {"Missed", "Missed", kKopItemInteger, "NVL((missed_end), 0)",
     "Flag set if SQL statement was missing in library cache."},
    {"OptMode", "Optimizer Mode", kKopItemText, "optimizer_mode_end", "Ardune optimizer mode."},
    {"CurrUID", "User Id", kKopItemInteger, "NVL((current_uid_end), 0)", "Current user identifier"},
    {"SchemaUID", "Schema Id", kKopItemInteger, "NVL((schema_uid_end), 0)", "Schema user identifier"},
    {"RowCount", "Rows", kKopItemInteger, "NVL((row_count_end), 0)", "The number of rows processed"},
};

// The builders' own kinds after the common ones.
KopStatItemList* BuildWith(KopEvent* owner, std::initializer_list<int> extra)
{
    // The common kinds come first and the extras follow in the order given, which fixes the order
    // of the list. The caller owns the list and the items in it.
    KopStatItemList* list = BuildKopStatItems(owner);
    for (int kind : extra) {
        KopItem* item = nullptr;
        switch (kind) {
        case kKopStatMissed: item = new KopStatMissed(owner); break;
        case kKopStatOptMode: item = new KopStatOptMode(owner); break;
        case kKopStatCurrUID: item = new KopStatCurrUID(owner); break;
        case kKopStatSchemaUID: item = new KopStatSchemaUID(owner); break;
        case kKopStatRowCount: item = new KopStatRowCount(owner); break;
        // Only the five kinds above can be added this way. Another kind leaves item null and is
        // passed over, so a new extra kind needs a case here as well as an entry in a builder's
        // list.
        default: break;
        }
        if (item) list->Append(item);
    }
    return list;
}

}  // namespace

void KopItem::GetQualifiedColumn(KYST_String& out) const
{
    // GetTableAlias replaces the content of out, so it must come before the two appends. With
    // alias T1 and name ROW_COUNT_END the result is T1.ROW_COUNT_END. The item needs a table,
    // since without one the alias is empty and the text starts with the dot.
    GetTableAlias(out);
    out.Concatenate(".");
    out.Concatenate(GetName());
}

void KopItem::GetSelectExpression(KYST_String& out) const
{
    // A date column is selected as formatted text, in the form TO_CHAR(T1.NAME, 'format'). This
    // goes together with CreateValue, which makes a string for a date; changing one without the
    // other would make column and define value differ in type.
    if (m_nDataType != kKopItemDate) {
        GetQualifiedColumn(out);
        return;
    }
    KYST_String alias;
    GetTableAlias(alias);
    out.Copy("TO_CHAR(");
    out.Concatenate(alias);
    out.Concatenate(".");
    out.Concatenate(GetName());
    out.Concatenate(", '");
    out.Concatenate(KopLoadString(kKopDateFormat));
    out.Concatenate("')");
}

void KopItem::GetTableName(KYST_String& out) const
{
    const KopTable* table = GetTable();
    // Without a table out becomes empty, so no text from an earlier use is left in it.
    out.Copy(table ? table->GetName() : KYST_String());
}

void KopItem::GetTableAlias(KYST_String& out) const
{
    const KopTable* table = GetTable();
    out.Copy(table ? table->GetAlias() : KYST_String());
}

int KopItem::IsComparable() const
{
    // For a date the fetched value is the TO_CHAR text and not the column's own value, so it does
    // not stand for the column in a plain comparison. Long text is the type given to columns wider
    // than 2000.
    return m_nDataType != kKopItemDate && m_nDataType != kKopItemLongText;
}

KYVA_Value* KopItem::CreateValue() const
{
    // The caller owns the new value. The default branch covers integers and any type number not
    // listed, so the pointer is set on every path before it is used below.
    KYVA_Value* value;
    switch (m_nDataType) {
    case kKopItemText:
    case kKopItemDate:
    case kKopItemLongText: value = new KYST_String(); break;
    case kKopItemFloat: value = new KYVA_Float(); break;
    default: value = new KYVA_Int(); break;
    }
    value->SetVariableName(m_name.Str());
    return value;
}

KopStatItem::KopStatItem(KopEvent* owner, int kind) : KopAggregateItem(owner)
{
    // kind is used directly as an index and must lie from 0 to kKopStatKindCount - 1.
    const StatKindText& text = kStatKinds[kind];
    m_name.Copy(text.name);
    m_header.Copy(text.header);
    m_nDataType = text.type;
    m_description.Copy(text.description);
}

KopTable* KopStatItem::GetTable() const
{
    // The expressions name columns of the event's own table, such as physical_reads_end, so a
    // statistic item takes its table from the event and needs no SetTable.
    return m_pEvent ? m_pEvent->GetTable() : nullptr;
}

const char* KopStatItem::FixedExpression(int kind)
{
    // The result is null for elapsed, so test it before making a string of it. The text belongs to
    // the static table and must not be freed.
    return kStatKinds[kind].expression;
}

void KopStatElapsed::GetSelectExpression(KYST_String& out) const
{
    // The item needs an event whose facility has a collection, as neither pointer is tested. The
    // event's table must have the start and end timestamp columns, which belong to events with two
    // halves.
    const KopCollection* collection = m_pEvent->GetFacility()->m_pCollection;
    out.Copy("elapsed('");
    const std::string& name = collection->m_name.Str();
    for (char c : name) {
        // A quote inside an SQL literal is written twice, otherwise it would end the literal
        // early. The collection name A'B with number 12 gives elapsed('A''B', 12, timestamp_start,
        // ...).
        if (c == '\'') out.Concatenate('\'');
        out.Concatenate(c);
    }
    out.Concatenate("', ");
    KYST_String number;
    number.Format("%1", {collection->m_collectionNumber.Get()});
    out.Concatenate(number);
    out.Concatenate(", timestamp_start, timestamp_nano_start, timestamp_end, timestamp_nano_end)");
}

KopStatItemList* BuildKopStatItems(KopEvent* owner)
{
    // Each call makes a new list with 18 new items, elapsed first. The event that keeps the list
    // deletes the items and then the list.
    KopStatItemList* list = new KopStatItemList;
    list->Append(new KopStatElapsed(owner));
    list->Append(new KopStatDiskIO(owner));
    list->Append(new KopStatLogIO(owner));
    list->Append(new KopStatCPU(owner));
    list->Append(new KopStatCursor(owner));
    list->Append(new KopStatSortMem(owner));
    list->Append(new KopStatSortDisk(owner));
    list->Append(new KopStatSortRows(owner));
    list->Append(new KopStatTScanRows(owner));
    list->Append(new KopStatUGAMem(owner));
    list->Append(new KopStatPGAMem(owner));
    list->Append(new KopStatRedoEnt(owner));
    list->Append(new KopStatRedoSize(owner));
    list->Append(new KopStatInputIO(owner));
    list->Append(new KopStatOutputIO(owner));
    list->Append(new KopStatPagefaults(owner));
    list->Append(new KopStatPagefaultIO(owner));
    list->Append(new KopStatMaxRSSize(owner));
    return list;
}

KopStatItemList* BuildKopParseStatItems(KopEvent* owner)
{
    // The four extras bring a Parse event to 22 items; Execute gets 20 and Fetch 19.
    return BuildWith(owner, {kKopStatMissed, kKopStatOptMode, kKopStatCurrUID, kKopStatSchemaUID});
}

KopStatItemList* BuildKopExecuteStatItems(KopEvent* owner)
{
    return BuildWith(owner, {kKopStatMissed, kKopStatRowCount});
}

KopStatItemList* BuildKopFetchStatItems(KopEvent* owner)
{
    return BuildWith(owner, {kKopStatRowCount});
}

KopItem* FindKopItemByName(KYLI_List& list, const KYST_String& name)
{
    // The walk uses the list's own position, so calling this from inside a First/Next loop over
    // the same list would move that loop. The first match wins when names differ only in case. The
    // cast requires that the list holds nothing but KopItem objects.
    for (KYEL_Element* e = list.First(); e; e = list.Next()) {
        KopItem* item = static_cast<KopItem*>(e);
        if (item->GetName().CompareNoCase(name) == 0) return item;
    }
    return nullptr;
}
