// Statement generation of data views and of the SQL statistics view over a
// collection built in memory: a table of worked cases compared character
// for character, with their bind lists, define lists and column mapping.
#include "qelgtest.h"

#include "kopdataview.h"
#include "kopevent.h"
#include "kopfixture.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "koprelation.h"
#include "kopresultset.h"
#include "kopseamfakes.h"
#include "kopsqlstatsview.h"
#include "koptable.h"
#include "koplist.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kopfix::MemoryCollection;

// An item whose qualified column is empty.
class BlankColumnItem : public KopAggregateItem {
public:
    using KopAggregateItem::KopAggregateItem;
    // Copying through this subclass keeps the override, so a clone still answers with the empty
    // column.
    KYEL_Element* Clone() const override { return new BlankColumnItem(*this); }
    // The select list uses the select expression and ORDER BY the qualified column, so this item
    // can be selected but gives nothing to sort by.
    void GetQualifiedColumn(KYST_String& out) const override { out.Copy(""); }
    void GetSelectExpression(KYST_String& out) const override { out.Copy("E.BLANK"); }
};

// Collection 12: Execute over EXEC_EVENTS (alias E), Fetch over
// FETCH_EVENTS (alias F), one relation from Execute to Fetch on the hash.
struct Model {
    // This has to stay the first member. Members are initialised in declaration order and the ones
    // below take their pointers from it; in reverse order, the two views are destroyed before the
    // collection they point at.
    MemoryCollection m{12, "nightly"};
    KopEvent* exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    KopEvent* fetch = m.AddEvent("Fetch", "FETCH_EVENTS", 10);
    KopEventItem* hash = m.AddItem(exec, "SQL_TEXT_HASH", kKopItemInteger, 7);
    KopEventItem* stamp = m.AddItem(exec, "TIMESTAMP", kKopItemDate, -1);
    KopEventItem* text = m.AddItem(exec, "SQL_TEXT", kKopItemLongText, 2);
    KopEventItem* fetchHash = m.AddItem(fetch, "SQL_TEXT_HASH", kKopItemInteger, 7);
    KopEventItem* rows = m.AddItem(fetch, "ROW_COUNT", kKopItemInteger, 30);
    KopRelation* relation = nullptr;
    KopMultiView standard{&m.m_collection, 1};
    KopMultiView drill{&m.m_collection, 1};

    Model()
    {
        // Type 1 makes this owner a drilldown, while the other keeps the type it was constructed
        // with. In the cases below a standard view adds hidden pair columns, and a drilldown
        // replaces a pair's own side with a bound filter value.
        drill.m_viewType.Set(1);
        relation = new KopRelation(exec, KYVA_Int(1), "Fetch", "Fetches of the statement");
        // The own item comes first and the related one second; the statement prints them the other
        // way round, as F.SQL_TEXT_HASH=E.SQL_TEXT_HASH.
        relation->AdoptItemPair(hash, fetchHash);
        exec->AdoptRelation(relation);
    }
    // Builds a view on Execute that is registered with its owner and has a fixed limit and sort
    // direction, so a case changes only what it tests. The limit of 15 appears in the SQL as
    // ROWNUM < 16, that is, limit plus one.
    KopDataView* View(KopMultiView& owner)
    {
        KopDataView* v = new KopDataView(&owner);
        owner.AddDataView(v);
        v->SetEvent(exec);
        v->m_rowLimit.Set(15);
        v->m_bSortDescending = 1;
        return v;
    }
    // Filter items and row values correspond by position, so the single value here belongs to the
    // hash. Appending one without the other would shift the pairing.
    void FilterRow(KopDataView* v, int value)
    {
        v->m_filterItems.Append(hash);
        KopResultRow row;
        row.m_values.Append(new KYVA_Int(value));
        v->SetFilterRow(row);
    }
};

// Lists count from 1, so the loop runs up to and including Count(). Taking the display text lets
// integer and string binds be compared in one vector, such as 12, 111 and A1. The cast requires
// that the list holds values and nothing else.
std::vector<std::string> Displays(KYLI_List& list)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= list.Count(); ++i) texts.push_back(static_cast<KYVA_Value*>(list.Lookup(i))->Display().Str());
    return texts;
}

std::vector<std::string> VariableNames(KYLI_List& list)
{
    std::vector<std::string> names;
    for (int i = 1; i <= list.Count(); ++i) names.push_back(static_cast<KYVA_Value*>(list.Lookup(i))->VariableName());
    return names;
}

// A case arranges its view inside a Model made for it alone and returns that view. The binds are
// listed in marker order, so the first text belongs to :1.
struct SqlCase {
    const char* id;
    std::function<KopDataView*(Model&)> arrange;
    const char* sql;
    std::vector<std::string> binds;
    int displayed;   // displayed items of the select list
};

TEST(KopDataViewSql, WorkedCases)
{
    const SqlCase cases[] = {
        {"one-table-date-no-distinct",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.hash);
             // The date item brings in TO_CHAR and removes DISTINCT; with only the integer hash
             // selected, the unsorted cases below keep DISTINCT.
             v->m_displayEventItems.Append(t.stamp);
             return v;
         },
         "SELECT E.SQL_TEXT_HASH, TO_CHAR(E.TIMESTAMP, 'MM/DD/YY HH:MI:SS') FROM EXEC_EVENTS E WHERE  "
         "COLLECTION_NUMBER=12 AND ROWNUM < 16",
         {}, 2},
        {"sorted-descending-distinct",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.hash);
             // Once there is a sort item, ORDER BY takes the place of the ROWNUM condition
             // although the limit is still 15. Oracle numbers rows before it sorts them, so the
             // condition would pick 15 arbitrary rows and sort only those.
             v->m_pSortItem = t.hash;
             return v;
         },
         "SELECT DISTINCT E.SQL_TEXT_HASH FROM EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12 ORDER BY E.SQL_TEXT_HASH DESC",
         {}, 1},
        {"sorted-ascending-limit-0",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.hash);
             v->m_pSortItem = t.hash;
             // Ascending order is written without a keyword, since that is the SQL default. The
             // limit of 0 set next makes no difference here, because a sorted statement has no
             // ROWNUM condition anyway.
             v->m_bSortDescending = 0;
             v->m_rowLimit.Set(0);
             return v;
         },
         "SELECT DISTINCT E.SQL_TEXT_HASH FROM EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12 ORDER BY E.SQL_TEXT_HASH",
         {}, 1},
        {"unsorted-limit-0-no-rownum",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.hash);
             // Zero means no limit. Following the limit-plus-one rule would give ROWNUM < 1, which
             // no row satisfies.
             v->m_rowLimit.Set(0);
             return v;
         },
         "SELECT DISTINCT E.SQL_TEXT_HASH FROM EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12", {}, 1},
        {"unsorted-negative-limit",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.hash);
             // A negative limit acts like zero, so no condition such as ROWNUM < -2 is written.
             v->m_rowLimit.Set(-3);
             return v;
         },
         "SELECT DISTINCT E.SQL_TEXT_HASH FROM EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12", {}, 1},
        {"sort-item-outside-list-cleared",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.hash);
             // The timestamp is not among the displayed items, so it is dropped as sort item and
             // the view counts as unsorted again, which brings back ROWNUM < 16.
             v->m_pSortItem = t.stamp;
             return v;
         },
         "SELECT DISTINCT E.SQL_TEXT_HASH FROM EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12 AND ROWNUM < 16", {}, 1},
        {"sort-item-empty-column",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             auto* blank = new BlankColumnItem(t.exec);
             blank->SetName("BLANK");
             blank->SetDataType(kKopItemInteger);
             blank->SetTable(t.exec->GetTable());
             t.exec->AdoptItem(blank, true);
             v->m_displayAggregateItems.Append(blank);
             // The sort item is in the select list and is therefore kept, but its empty column
             // yields no ORDER BY. Because a sort item is still set, the ROWNUM condition stays
             // out as well, despite the limit of 15.
             v->m_pSortItem = blank;
             return v;
         },
         "SELECT DISTINCT E.BLANK FROM EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12", {}, 1},
        {"standard-hidden-pair-column",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             v->m_displayEventItems.Append(t.text);
             // The relation brings in the second table, so the collection number is now tested
             // once for each alias. The pair's own column is added to the select list behind the
             // displayed text, which is why the statement has two columns but one displayed item.
             // The long text also removes DISTINCT.
             v->m_relations.Append(t.relation);
             return v;
         },
         "SELECT E.SQL_TEXT, E.SQL_TEXT_HASH FROM EXEC_EVENTS E, FETCH_EVENTS F WHERE E.COLLECTION_NUMBER=12 AND "
         "F.COLLECTION_NUMBER=12 AND F.SQL_TEXT_HASH=E.SQL_TEXT_HASH AND ROWNUM < 16",
         {}, 1},
        {"drilldown-bound-own-column-not-selected",
         [](Model& t) {
             KopDataView* v = t.View(t.drill);
             v->m_relations.Append(t.relation);
             // No own item is displayed, so EXEC_EVENTS is left out of FROM. The value 111 stands
             // in for the pair's own side and reaches the statement as :1.
             v->m_relatedDisplayItems.Append(t.rows);
             t.FilterRow(v, 111);
             return v;
         },
         "SELECT DISTINCT F.ROW_COUNT FROM FETCH_EVENTS F WHERE  COLLECTION_NUMBER=12 AND F.SQL_TEXT_HASH=:1 AND "
         "ROWNUM < 16",
         {"111"}, 1},
        {"drilldown-bound-own-column-repeats-marker",
         [](Model& t) {
             KopDataView* v = t.View(t.drill);
             v->m_relations.Append(t.relation);
             // Displaying an own item brings EXEC_EVENTS back, and the filter value then restricts
             // both tables. The two conditions share the marker :1, so the bind list holds 222
             // once, not twice.
             v->m_displayEventItems.Append(t.hash);
             v->m_relatedDisplayItems.Append(t.rows);
             t.FilterRow(v, 222);
             return v;
         },
         "SELECT DISTINCT E.SQL_TEXT_HASH, F.ROW_COUNT FROM EXEC_EVENTS E, FETCH_EVENTS F WHERE E.COLLECTION_NUMBER=12 "
         "AND F.COLLECTION_NUMBER=12 AND F.SQL_TEXT_HASH=:1 AND E.SQL_TEXT_HASH=:1 AND ROWNUM < 16",
         {"222"}, 2},
        {"drilldown-without-filter-row-joins",
         [](Model& t) {
             KopDataView* v = t.View(t.drill);
             v->m_relations.Append(t.relation);
             v->m_relatedDisplayItems.Append(t.rows);
             return v;
         },
         "SELECT DISTINCT F.ROW_COUNT FROM FETCH_EVENTS F WHERE  COLLECTION_NUMBER=12 AND "
         "F.SQL_TEXT_HASH=E.SQL_TEXT_HASH AND ROWNUM < 16",
         {}, 1},
        {"drilldown-pair-item-not-among-filter-items",
         [](Model& t) {
             KopDataView* v = t.View(t.drill);
             v->m_relations.Append(t.relation);
             v->m_relatedDisplayItems.Append(t.rows);
             v->m_filterItems.Append(t.text);
             KopResultRow row;
             row.m_values.Append(new KYST_String("select 1"));
             v->SetFilterRow(row);
             return v;
         },
         "SELECT DISTINCT F.ROW_COUNT FROM FETCH_EVENTS F WHERE  COLLECTION_NUMBER=12 AND F.SQL_TEXT_HASH=:1 AND "
         "ROWNUM < 16",
         {}, 1},
        {"statistic-item-in-order-by",
         [](Model& t) {
             KopDataView* v = t.View(t.standard);
             KopItem* cpu = FindKopItemByName(*t.exec->GetStatItems(), "CPU");
             // Aggregate items and event items are kept in separate lists, and the statement puts
             // the aggregate ones first. ORDER BY repeats the whole NVL expression, as the select
             // list gives it no alias.
             v->m_displayAggregateItems.Append(cpu);
             v->m_displayEventItems.Append(t.hash);
             v->m_pSortItem = cpu;
             return v;
         },
         "SELECT DISTINCT NVL((ucpu_end - ucpu_start) + (scpu_end - scpu_start), 0), E.SQL_TEXT_HASH FROM "
         "EXEC_EVENTS E WHERE  COLLECTION_NUMBER=12 ORDER BY NVL((ucpu_end - ucpu_start) + (scpu_end - "
         "scpu_start), 0) DESC",
         {}, 2},
        {"stats-view-worked-example",
         [](Model& t) {
             auto* v = new KopSqlStatsView(&t.drill);
             t.drill.AddDataView(v);
             v->SetEvent(t.exec);
             v->m_rowLimit.Set(15);
             v->AddItem(KYVA_Int(0), "SortRows", KYVA_Int(-1), "");
             v->AddItem(KYVA_Int(0), "RedoSize", KYVA_Int(-1), "");
             v->AddItem(KYVA_Int(7), "SQL_TEXT_HASH", KYVA_Int(-1), "");   // not a statistic: ignored
             KopResultRow row;
             // The statistics view takes its filter from the hash and address members of the row,
             // not from its list of values. With the collection number in front, the binds become
             // 12, 111 and A1 for :1, :2 and :3.
             row.m_pHash = new KYVA_Int(111);
             row.m_pAddress = new KYST_String("A1");
             v->SetFilterRow(row);
             return v;
         },
         "SELECT NVL((sort_rows_end - sort_rows_start), 0),NVL((redo_size_end - redo_size_start), 0) INTO "
         ":SortRows,:RedoSize FROM EXEC_EVENTS WHERE collection_number = :1 and sql_text_hash_end = :2 and "
         "lib_cache_addr_end = :3 AND ROWNUM < 16",
         {"12", "111", "A1"}, 2},
        {"stats-view-sorted",
         [](Model& t) {
             auto* v = new KopSqlStatsView(&t.drill);
             t.drill.AddDataView(v);
             v->SetEvent(t.exec);
             v->m_rowLimit.Set(15);
             // The last argument names the sort item, here the elapsed item itself. This view is
             // not made by View(), so the descending order comes from its construction and not
             // from the fixture.
             v->AddItem(KYVA_Int(0), "elapsed", KYVA_Int(0), "elapsed");
             v->AddItem(KYVA_Int(0), "Missed", KYVA_Int(0), "elapsed");
             return v;
         },
         "SELECT elapsed('nightly', 12, timestamp_start, timestamp_nano_start, timestamp_end, timestamp_nano_end),"
         "NVL((missed_end), 0) INTO :elapsed,:Missed FROM EXEC_EVENTS WHERE collection_number = :1 and "
         "sql_text_hash_end = :2 and lib_cache_addr_end = :3 ORDER BY elapsed('nightly', 12, timestamp_start, "
         "timestamp_nano_start, timestamp_end, timestamp_nano_end) DESC",
         {"12"}, 2},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.id);
        Model t;
        KopDataView* v = c.arrange(t);
        EXPECT_EQ(c.sql, v->GetSql().Str());
        // Building the statement also fills lists of the view. A repeated build must not add the
        // hidden pair column twice or move on to marker :2, so the text has to stay the same.
        EXPECT_EQ(c.sql, v->GetSql().Str()) << "a second build gives the same text";
        KYLI_List binds, defines;
        v->BuildBindList(binds);
        v->BuildDefineList(defines);
        EXPECT_EQ(c.binds, Displays(binds));
        // Each selected column needs a define, including a hidden one: the standard case with a
        // relation has two defines but only one displayed item.
        EXPECT_EQ(v->m_selectList.Count(), defines.Count());
        std::vector<std::string> names;
        for (int i = 1; i <= v->m_selectList.Count(); ++i)
            names.push_back(static_cast<KopItem*>(v->m_selectList.Lookup(i))->GetName().Str());
        EXPECT_EQ(names, VariableNames(defines));
        EXPECT_EQ(c.displayed, v->GetDisplayedItemCount());
        // The built lists hold values that the test has to free itself. The checks above are
        // EXPECT and not ASSERT, so this is reached even when one of them fails.
        KopDeleteAll(binds);
        KopDeleteAll(defines);
    }
}

TEST(KopDataViewSql, AliasesAcrossTheCollection)
{
    MemoryCollection m;
    // The order matters, since an alias depends on those already taken. V_A_1 gets V, V_A_2
    // lengthens it to V_, and V_B needs its whole name. The name V_ has no free prefix left, so a
    // number is added to V, giving V_1.
    const char* const tables[] = {"V_A_1", "V_A_2", "PP_X", "V_B", "V_"};
    const char* const aliases[] = {"V", "V_", "P", "V_B", "V_1"};
    // One collection serves the whole loop, unlike in the worked cases, because the aliases have
    // to see each other.
    KopMultiView owner(&m.m_collection, 1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tables[i]);
        KopEvent* event = m.AddEvent(tables[i], tables[i], 20 + i);
        KopEventItem* item = m.AddItem(event, "X", kKopItemInteger, 1);
        EXPECT_EQ(aliases[i], event->GetTable()->GetAlias().Str());
        auto* v = new KopDataView(&owner);
        owner.AddDataView(v);
        v->SetEvent(event);
        v->m_displayEventItems.Append(item);
        v->m_rowLimit.Set(15);
        EXPECT_EQ(std::string("SELECT DISTINCT ") + aliases[i] + ".X FROM " + tables[i] + " " + aliases[i] +
                      " WHERE  COLLECTION_NUMBER=12 AND ROWNUM < 16",
                  v->GetSql().Str());
    }
}

TEST(KopDataViewSql, SummaryText)
{
    Model t;
    KopDataView* v = t.View(t.standard);
    v->m_displayEventItems.Append(t.text);
    v->m_relations.Append(t.relation);
    std::string summary;
    {
        KYST_String text;
        v->GetSummaryText(text);
        summary = text.Str();
    }
    // The expected start ends at SELECT, so the statement itself is not repeated here; its join is
    // looked for separately. The hidden hash is listed as an item with its mark on the line after
    // it.
    const std::string expectedStart =
        "\r\nEvent Name:  \r\n  Execute\r\n"
        "\r\nRelated Events:\r\n  Fetch\r\n"
        "\r\nItems:  \r\n  Execute:SQL_TEXT\r\n  Execute:SQL_TEXT_HASH\r\n(not displayed)"
        "\r\nLimit Rows:  15\r\n"
        "\r\nSQL Text:  \r\n  SELECT";
    EXPECT_EQ(expectedStart, summary.substr(0, expectedStart.size()));
    EXPECT_NE(std::string::npos, summary.find("F.SQL_TEXT_HASH=E.SQL_TEXT_HASH"));
    EXPECT_EQ("\r\n\r\n\r\n", summary.substr(summary.size() - 6)) << "no binds: the SQL's two line ends, then one";

    // A drilldown with a bound value lists it; the sort item is named.
    KopDataView* d = t.View(t.drill);
    d->m_relations.Append(t.relation);
    d->m_relatedDisplayItems.Append(t.rows);
    d->m_pSortItem = t.rows;
    t.FilterRow(d, 111);
    KYST_String text;
    d->GetSummaryText(text);
    EXPECT_NE(std::string::npos, text.Str().find("\r\nSort by:  ROW_COUNT\r\n"));
    // The tail compared is exactly 15 characters: 11 for the marker with its value and 4 for two
    // line ends. A filter value of another length needs another number here.
    EXPECT_EQ("  :1 =  111\r\n\r\n", text.Str().substr(text.Length() - 15));
    EXPECT_EQ(std::string::npos, text.Str().find("(not displayed)")) << "a drilldown adds no hidden column";
}

TEST(KopDataViewCopies, SettingsItemsAndRows)
{
    Model t;
    KopDataView* v = t.View(t.drill);
    v->m_name.Copy("Executes");
    v->m_displayEventItems.Append(t.hash);
    v->m_displayEventItems.Append(t.stamp);
    v->m_relations.Append(t.relation);
    v->m_relatedDisplayItems.Append(t.rows);
    v->m_pSortItem = t.hash;
    v->m_viewId.Set(88);
    t.FilterRow(v, 5);

    // The clone keeps the owner pointer but is not added to that owner, so the test has to delete
    // it. Settings are copied and the sort item is the same object, while the item lists and
    // filter values start empty.
    std::unique_ptr<KopDataView> copy(static_cast<KopDataView*>(v->Clone()));
    EXPECT_EQ(&t.drill, copy->m_pOwner);
    EXPECT_EQ("Executes", copy->m_name.Str());
    EXPECT_EQ(t.hash, copy->m_pSortItem);
    EXPECT_EQ(88, copy->m_viewId.Get());
    EXPECT_EQ(15, copy->m_rowLimit.Get());
    EXPECT_TRUE(copy->m_displayEventItems.IsEmpty());
    EXPECT_TRUE(copy->m_pFilterRow->m_values.IsEmpty());

    // The hash is already present when CopyItems brings it again with the timestamp, so the count
    // becomes 2 and not 3.
    copy->m_displayEventItems.Append(t.hash);   // kept once
    copy->CopyItems(*v);
    EXPECT_EQ(2, copy->m_displayEventItems.Count());
    EXPECT_EQ(1, copy->m_relations.Count());
    EXPECT_EQ(1, copy->m_relatedDisplayItems.Count());
    EXPECT_EQ(1, copy->m_filterItems.Count());
    copy->CopyItems(*v);
    EXPECT_EQ(2, copy->m_pFilterRow->m_values.Count()) << "the filter row's values are appended";

    std::unique_ptr<KYEL_Element> stats(KopSqlStatsView(&t.drill).Clone());
    EXPECT_NE(nullptr, dynamic_cast<KopSqlStatsView*>(stats.get()));
}

TEST(KopDataViewItems, SelectableDisplayedAndSqlDetail)
{
    // Clears messages recorded by earlier tests, as a later check expects none at all.
    kopfake::Reset();
    Model t;
    auto* shown = new KopAggregateItem(t.exec);
    shown->SetName("SQL_SECONDS");
    shown->SetDataType(kKopItemFloat);
    shown->SetTable(t.m.m_collection.m_tables.FindOrAdd("KOP_SQL_DETAIL"));
    t.exec->AdoptItem(shown, true);
    auto* hidden = new KopAggregateItem(t.exec);
    hidden->SetName("INTERNAL");
    hidden->SetVisible(0);
    t.exec->AdoptItem(hidden, true);
    t.text->SetVisible(0);

    KopDataView* v = t.View(t.standard);
    KYLI_List selectable;
    selectable.Append(t.rows);   // emptied first
    v->GetSelectableItems(selectable);
    // Aggregate items come before event items. The two items made invisible above are missing, and
    // so are the statistic items.
    std::vector<KYEL_Element*> expected = {shown, t.hash, t.stamp};
    ASSERT_EQ(3, selectable.Count());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(expected[static_cast<size_t>(i - 1)], selectable.Lookup(i)) << i;

    KopSqlStatsView stats(&t.drill);
    stats.SetEvent(t.fetch);
    stats.GetSelectableItems(selectable);
    EXPECT_EQ(19, selectable.Count()) << "the Fetch list";
    stats.SetEvent(t.m.AddEvent("Wait", "WAIT_EVENTS", 13));
    stats.GetSelectableItems(selectable);
    EXPECT_EQ(0, selectable.Count());

    // Hidden pair columns stand after the displayed ones; positions count
    // displayed items only.
    v->m_displayEventItems.Append(t.text);
    v->m_relations.Append(t.relation);
    // The displayed count and positions are read from the select list, so the statement has to be
    // built first. The list is then the text followed by the hidden hash, and position 2 gives 0
    // and a null item.
    v->GetSql();
    EXPECT_EQ(1, v->GetDisplayedItemCount());
    EXPECT_EQ(1, v->GetDisplayedItemPosition(1));
    EXPECT_EQ(0, v->GetDisplayedItemPosition(2));
    EXPECT_EQ(t.text, v->GetDisplayedItem(1));
    EXPECT_EQ(nullptr, v->GetDisplayedItem(2));
    EXPECT_FALSE(v->IsDisplayedItem(t.hash));

    // An aggregate item of the SQL detail table joins its relation and
    // marks the view as one with SQL detail.
    EXPECT_EQ(0, v->HasSqlDetail());
    auto* detail = new KopRelation(t.exec, KYVA_Int(2), "kop_sql_detail", "Statement detail");
    // The related side of this pair is an aggregate item of the same event, as the relation leads
    // to a table and not to another event. Its name is in lower case and still matches
    // KOP_SQL_DETAIL.
    detail->AdoptItemPair(t.hash, shown);
    t.exec->AdoptRelation(detail);
    v->m_displayAggregateItems.Append(shown);
    EXPECT_EQ(1, v->HasSqlDetail());
    v->GetSql();
    EXPECT_TRUE(v->m_relations.Contains(detail)) << "added from the aggregate item's table";
    EXPECT_NE(-1, v->m_sql.Find(" AND K.SQL_SECONDS=E.SQL_TEXT_HASH")) << v->m_sql.Str();
    EXPECT_TRUE(kopfake::Messages().empty());
    KopDataView* d = t.View(t.drill);
    EXPECT_EQ(0, d->HasSqlDetail());
    // This reuses the select list of the standard view, which holds the detail item only because
    // that view's statement was built after the item was added.
    d->SetFilterItems(v->m_selectList);
    EXPECT_EQ(1, d->HasSqlDetail()) << "a drilldown looks at its filter items";
}

TEST(KopDataViewConstruction, PreferencesOfTheCollection)
{
    MemoryCollection m;
    // The preferences have to be set before the view is constructed, because the constructor reads
    // them.
    m.m_collection.m_nSortOrder = 0;
    m.m_collection.m_maxRowsRetrieved.Set(40);
    KopMultiView owner(&m.m_collection, 1);
    KopDataView withOwner(&owner);
    EXPECT_EQ(0, withOwner.m_bSortDescending);
    EXPECT_EQ(40, withOwner.m_rowLimit.Get());
    // Without an owner there is no collection to ask, so the view falls back to descending order
    // and 15 rows.
    KopDataView alone(nullptr);
    EXPECT_EQ(1, alone.m_bSortDescending);
    EXPECT_EQ(15, alone.m_rowLimit.Get());
    EXPECT_EQ(0, alone.m_viewId.Get());
}

}  // namespace
