// Items without a database: the data type rule, names and headers by event
// type, select expressions and values by data type, and the statistic
// lists with their expressions.
#include "qelgtest.h"

#include "kopevent.h"
#include "kopfixture.h"
#include "kopitem.h"
#include "koptable.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using kopfix::MemoryCollection;

// Pins the rule that turns an item's flag bits and width into a data type. Bit 0x08 makes it text,
// and long text once the width passes 2000; bit 0x10 makes it a float; without either it is an
// integer. Where both are set (0x18) the text bit wins. 0x27 has neither bit, so even a width of
// 5000 leaves it an integer.
TEST(KopItemTypeRule, ItemCharAndWidth)
{
    struct Case {
        const char* id;
        int itemChar, width, type;
    } const cases[] = {
        {"plain-integer", 0, 10, kKopItemInteger},
        {"char-bit", 0x08, 16, kKopItemText},
        {"char-width-2000", 0x08, 2000, kKopItemText},
        {"char-width-2001", 0x08, 2001, kKopItemLongText},
        {"float-bit", 0x10, 10, kKopItemFloat},
        {"both-bits-text", 0x18, 10, kKopItemText},
        {"other-bits-ignored", 0x27, 5000, kKopItemInteger},
    };
    // The trace puts the case's id into a failure's text, since the cases share the same
    // expectations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.type, KopEventItemType(c.itemChar, c.width));
    }
}

// Event type 14 adds _START to the column name and " Begin" to the header, 15 adds _END and "
// End", and the other types tried here leave both alone. The select expression and the qualified
// column differ for dates alone: the select wraps the column in TO_CHAR, the qualified column
// stays bare. Dates and long text are the types that cannot be compared.
TEST(KopEventItem, NamesHeadersAndExpressions)
{
    MemoryCollection m;
    KopEvent* exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    struct Case {
        const char* id;
        const char* name;
        int eventType, type;
        const char* fullName, *header, *select, *qualified;
        bool comparable;
    } const cases[] = {
        {"point", "CPU", 13, kKopItemInteger, "CPU", "CPU", "E.CPU", "E.CPU", true},
        {"start", "CPU", 14, kKopItemFloat, "CPU_START", "CPU Begin", "E.CPU_START", "E.CPU_START", true},
        {"end", "CPU", 15, kKopItemText, "CPU_END", "CPU End", "E.CPU_END", "E.CPU_END", true},
        {"other-type", "CPU", 7, kKopItemInteger, "CPU", "CPU", "E.CPU", "E.CPU", true},
        {"date", "TIMESTAMP", 13, kKopItemDate, "TIMESTAMP", "TIMESTAMP",
         "TO_CHAR(E.TIMESTAMP, 'MM/DD/YY HH:MI:SS')", "E.TIMESTAMP", false},
        {"long-text", "SQL_TEXT", 13, kKopItemLongText, "SQL_TEXT", "SQL_TEXT", "E.SQL_TEXT", "E.SQL_TEXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The items pile up on one event from case to case, and "CPU" comes twice under the same
        // full name. That does no harm, because each case works on the pointer it got back and
        // never looks an item up by name.
        KopEventItem* item = m.AddItem(exec, c.name, c.type, 3, c.eventType);
        EXPECT_EQ(c.fullName, item->GetName().Str());
        EXPECT_EQ(c.header, item->GetHeader().Str());
        KYST_String select, qualified;
        item->GetSelectExpression(select);
        item->GetQualifiedColumn(qualified);
        EXPECT_EQ(c.select, select.Str());
        EXPECT_EQ(c.qualified, qualified.Str());
        EXPECT_EQ(c.comparable, item->IsComparable() != 0);
        EXPECT_EQ(3, item->GetItemNumber().Get());
        // The clone belongs to the test, unlike the item, which the event adopted. It must keep
        // the event type, as its full name depends on it, and it refers to the same table object
        // as the event.
        std::unique_ptr<KYEL_Element> clone(item->Clone());
        auto* copy = static_cast<KopEventItem*>(clone.get());
        EXPECT_EQ(item->GetName(), copy->GetName());
        EXPECT_EQ(c.eventType, copy->GetEventType().Get());
        EXPECT_EQ(exec->GetTable(), copy->GetTable());
    }
}

TEST(KopItemValues, CreateValueByDataType)
{
    MemoryCollection m;
    KopEvent* exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    // Lives on the stack and is never adopted by the event, so it must not be handed to AdoptItem.
    // Being declared after m, it is destroyed before the collection whose table it points to.
    KopAggregateItem odd(exec);
    odd.SetName("ODD");
    odd.SetDataType(42);
    odd.SetTable(m.m_collection.m_tables.FindOrAdd("PP_STATS"));
    struct Case {
        const char* id;
        int type;
        const char* kind;   // what a probe value reads back as
    } const cases[] = {
        {"integer", kKopItemInteger, "int"}, {"text", kKopItemText, "text"}, {"date", kKopItemDate, "text"},
        {"long-text", kKopItemLongText, "text"}, {"float", kKopItemFloat, "float"}, {"unknown-code", 42, "int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // One item serves all cases; just its data type changes, so the value's class can depend
        // on nothing else.
        odd.SetDataType(c.type);
        std::unique_ptr<KYVA_Value> v(odd.CreateValue());
        ASSERT_NE(nullptr, v);
        EXPECT_EQ("ODD", v->VariableName());
        // "text" is what remains when the value is neither an int nor a float, so date and long
        // text values land there as well.
        std::string kind = dynamic_cast<KYVA_Int*>(v.get())     ? "int"
                           : dynamic_cast<KYVA_Float*>(v.get()) ? "float"
                                                                 : "text";
        EXPECT_EQ(c.kind, kind);
    }
    // An unknown code behaves like an integer here too: it is comparable and its select expression
    // is the plain column. The prefix is P for an aggregate item, where event items have E.
    odd.SetDataType(42);
    EXPECT_TRUE(odd.IsComparable());
    EXPECT_EQ(0, odd.GetItemNumber().Get());
    KYST_String select;
    odd.GetSelectExpression(select);
    EXPECT_EQ("P.ODD", select.Str());
}

// Keeps the list's order, so comparing the result checks the order of the statistics as well as
// their names.
std::vector<std::string> Names(KopStatItemList* list)
{
    std::vector<std::string> names;
    for (int i = 1; i <= list->Count(); ++i) names.push_back(static_cast<KopItem*>(list->Lookup(i))->GetName().Str());
    return names;
}

// Each call event offers the 18 common statistics followed by its own: 22 for Parse, 20 for
// Execute, 19 for Fetch. The event's name decides, in any case of letters, and an event such as
// Wait has no list at all.
TEST(KopStatItems, ListsByEventName)
{
    const std::vector<std::string> common = {"elapsed", "DiskIO", "LogIO", "CPU", "Cursor", "SortMem",
                                             "SortDisk", "SortRows", "TScanRows", "UGAMem", "PGAMem",
                                             "RedoEnt", "RedoSize", "InputIO", "OutputIO", "Pagefaults",
                                             "Pagefault_io", "MaxRSSize"};
    // Appends to a copy, so common stays unchanged for the next row of the table.
    auto with = [&common](std::vector<std::string> extra) {
        std::vector<std::string> all = common;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    struct Case {
        const char* id;
        const char* event;
        std::vector<std::string> names;   // empty: no list
    } const cases[] = {
        {"parse", "Parse", with({"Missed", "OptMode", "CurrUID", "SchemaUID"})},
        {"execute-any-case", "EXECUTE", with({"Missed", "RowCount"})},
        {"fetch-lower-case", "fetch", with({"RowCount"})},
        {"wait-has-none", "Wait", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        MemoryCollection m;
        // The event number is 8 in every case, which shows that the name alone selects the list.
        KopEvent* event = m.AddEvent(c.event, "CALLS", 8);
        KopStatItemList* list = event->GetStatItems();
        if (c.names.empty()) {
            EXPECT_EQ(nullptr, list);
            // Asked a second time, because the first call must not leave an empty list behind.
            EXPECT_EQ(nullptr, event->GetStatItems());
            continue;
        }
        ASSERT_NE(nullptr, list);
        // The same pointer must come back, since callers hold on to items of the list.
        EXPECT_EQ(list, event->GetStatItems()) << "built once";
        EXPECT_EQ(c.names, Names(list));
        for (int i = 1; i <= list->Count(); ++i) {
            auto* item = static_cast<KopItem*>(list->Lookup(i));
            EXPECT_EQ(event, item->GetEvent());
            EXPECT_EQ(1, item->IsVisible());
            EXPECT_EQ(0, item->GetItemNumber().Get());
            EXPECT_EQ(event->GetTable(), item->GetTable());
            EXPECT_FALSE(item->GetDescription().IsEmpty());
        }
    }
}

// Checks the SQL text of the statistics letter for letter, down to the double space in LogIO.
// Counters are end minus start inside NVL, so a missing value gives 0; Cursor and SchemaUID take
// the end value alone; OptMode is text and has no NVL.
TEST(KopStatItems, ExpressionsHeadersAndClones)
{
    // The quotes are there for the elapsed expression, which puts the collection's name into an
    // SQL literal: o'brien's run must come out as 'o''brien''s run', followed by the number 12.
    MemoryCollection m(12, "o'brien's run");
    KopEvent* parse = m.AddEvent("Parse", "PARSE_EVENTS", 8);
    KopStatItemList* list = parse->GetStatItems();
    ASSERT_NE(nullptr, list);
    struct Case {
        const char* name;
        const char* header;
        int type;
        const char* expression;
    } const cases[] = {
        {"elapsed", "Elapsed", kKopItemFloat,
         "elapsed('o''brien''s run', 12, timestamp_start, timestamp_nano_start, timestamp_end, timestamp_nano_end)"},
        {"LogIO", "Log I/O", kKopItemFloat,
         "NVL((db_block_gets_end  - db_block_gets_start) + (consistent_gets_end - consistent_gets_start), 0)"},
        {"CPU", "CPU", kKopItemFloat, "NVL((ucpu_end - ucpu_start) + (scpu_end - scpu_start), 0)"},
        {"Cursor", "Cursor", kKopItemInteger, "NVL((cursor_number_end), 0)"},
        {"Pagefault_io", "Pagefault I/O", kKopItemInteger, "NVL((pagefault_io_end - pagefault_io_start), 0)"},
        {"OptMode", "Optimizer Mode", kKopItemText, "optimizer_mode_end"},
        {"SchemaUID", "Schema Id", kKopItemInteger, "NVL((schema_uid_end), 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KopItem* item = FindKopItemByName(*list, c.name);
        // Ends the whole test, not just this case, as the lines below use the item.
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.header, item->GetHeader().Str());
        EXPECT_EQ(c.type, item->GetDataType());
        KYST_String select, qualified;
        item->GetSelectExpression(select);
        item->GetQualifiedColumn(qualified);
        EXPECT_EQ(c.expression, select.Str());
        EXPECT_EQ(c.expression, qualified.Str()) << "the qualified column is the expression";
        // Cloned through the base class; a copy that lost its own class would no longer give the
        // statistic's expression.
        std::unique_ptr<KYEL_Element> clone(item->Clone());
        KYST_String cloned;
        static_cast<KopItem*>(clone.get())->GetSelectExpression(cloned);
        EXPECT_EQ(select, cloned) << "a clone keeps its kind";
    }
    // Lookup counts from 1, so this is elapsed, the first of the common statistics.
    EXPECT_EQ("Elapsed time", static_cast<KopItem*>(list->Lookup(1))->GetDescription().Str());
}

// Both items answer to TIMESTAMP_START: the first is TIMESTAMP with event type 14, which adds the
// suffix, the second carries the full name itself with type 13. The search must return the one
// added first.
TEST(KopItemLookup, FindItemIgnoresCaseAndTakesTheFirst)
{
    MemoryCollection m;
    KopEvent* exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    KopEventItem* first = m.AddItem(exec, "TIMESTAMP", kKopItemDate, -1, 14);
    m.AddItem(exec, "TIMESTAMP_START", kKopItemDate, -2, 13);
    EXPECT_EQ(first, exec->FindItem("timestamp_start"));
    // The search goes by the full name, so the bare column name of the first item finds nothing.
    EXPECT_EQ(nullptr, exec->FindItem("timestamp"));
    // Event items are not found among the aggregate items, even under a name that matches.
    EXPECT_EQ(nullptr, exec->FindAggregateItem("timestamp_start"));
}

}  // namespace
