/*
 * Builds in memory the definitions of the database server's facility in versions 7.3 and 8.0, and
 * answers lookups in them. ServerFacility numbers the items and gives each event a list of item
 * numbers; EventColumns turns such a list into the columns of the event's table, in the order in
 * which a data file gives the values. The lookups return pointers into one static catalogue, so
 * callers may keep them and compare them as identities.
 */
#include "catalogue.h"

namespace nodeformat {

namespace {

// The statistics that the server reports at the start and at the end of
// every parse, execute and fetch call (the viewer's statistic items read
// their _START and _END columns).
const char* const kCallStatistics[] = {
    "PHYSICAL_READS", "DB_BLOCK_GETS", "CONSISTENT_GETS", "UCPU", "SCPU", "CURSOR_NUMBER",
    "SORT_MEMORY", "SORT_DISK", "SORT_ROWS", "T_SCAN_ROWS_GOT", "UGA_MEMORY", "PGA_MEMORY",
    "REDO_ENTRIES", "REDO_SIZE", "INPUT_IO", "OUTPUT_IO", "PAGEFAULTS", "PAGEFAULT_IO",
    "MAXRS_SIZE", "MISSED", "CURRENT_UID", "SCHEMA_UID", "ROW_COUNT",
};

// Makes a heading from an upper-case name: an underscore becomes a space and the first letter of
// each word stays a capital, so DB_BLOCK_GETS gives "Db Block Gets". The arithmetic on the later
// letters of a word holds for A to Z only, which the item names must respect.
std::string Header(const std::string& name)
{
    std::string header;
    bool upper = true;
    for (char c : name) {
        if (c == '_') {
            header += ' ';
            upper = true;
        } else {
            header += upper ? c : static_cast<char>(c - 'A' + 'a');
            upper = false;
        }
    }
    return header;
}

FacilityDef ServerFacility(const std::string& version)
{
    FacilityDef f{kServerVendor, kServerFacility, version, "Ardune Server", {}, {}};
    auto add = [&f](const std::string& name, ItemType type, int width, int size) {
        // The number is the item's place in the list counted from 1, so the order of the add calls
        // fixes it: SESSION_ID is 1, the statistics are 5 to 27 and DESCRIPTION is 30. The
        // formatter stores these numbers in its tables, so a new item belongs after the existing
        // ones.
        int number = static_cast<int>(f.items.size()) + 1;
        f.items.push_back({number, name, Header(name), type, width, size});
        return number;
    };
    int session = add("SESSION_ID", ItemType::Integer, 10, 4);
    int text = add("SQL_TEXT", ItemType::LongText, 4000, 4000);
    int hash = add("SQL_TEXT_HASH", ItemType::Integer, 10, 4);
    int address = add("LIB_CACHE_ADDR", ItemType::Text, 16, 16);
    std::vector<int> call = {session, hash, address};
    for (const char* name : kCallStatistics) {
        bool cpu = std::string(name) == "UCPU" || std::string(name) == "SCPU";
        call.push_back(add(name, cpu ? ItemType::Float : ItemType::Integer, 10, cpu ? 8 : 4));
    }
    call.push_back(add("OPTIMIZER_MODE", ItemType::Text, 16, 16));
    int waitTime = add("WAIT_TIME", ItemType::Integer, 10, 4);
    int description = add("DESCRIPTION", ItemType::Text, 64, 64);

    f.events.push_back({7, "SQLSegment", "SQL Segment", false, {session, text, hash, address}});
    f.events.push_back({8, "Parse", "Parse", true, call});
    f.events.push_back({9, "Execute", "Execute", true, call});
    f.events.push_back({10, "Fetch", "Fetch", true, call});
    f.events.push_back({13, "Wait", "Wait", false, {session, waitTime, description}});
    return f;
}

}  // namespace

const EventDef* FacilityDef::FindEvent(int event) const
{
    for (const EventDef& e : events)
        if (e.number == event)
            return &e;
    return nullptr;
}

const ItemDef* FacilityDef::FindItem(int item) const
{
    for (const ItemDef& i : items)
        if (i.number == item)
            return &i;
    return nullptr;
}

const std::vector<FacilityDef>& Catalogue()
{
    static const std::vector<FacilityDef> catalogue = {ServerFacility("7.3"), ServerFacility("8.0")};
    return catalogue;
}

const FacilityDef* FindFacility(long vendor, int number, const std::string& version)
{
    for (const FacilityDef& f : Catalogue())
        if (f.vendor == vendor && f.number == number && f.version == version)
            return &f;
    return nullptr;
}

std::string EventTableName(const FacilityDef& facility, const EventDef& event)
{
    std::string version = facility.version;
    for (char& c : version)
        if (c == '.')
            c = '_';
    // Event 8 of version 7.3 gives V_375904118_F_5_E_8_7_3; the version keeps the two releases of
    // one event in separate tables.
    return "V_" + std::to_string(facility.vendor) + "_F_" + std::to_string(facility.number) + "_E_" +
           std::to_string(event.number) + "_" + version;
}

std::vector<ColumnDef> EventColumns(const FacilityDef& facility, const EventDef& event)
{
    std::vector<ColumnDef> columns;
    // An event without duration has one half with an empty suffix, so the same loops serve both
    // kinds. Parse has 27 items and gets 4 timestamp and 54 item columns; Wait has 3 items and
    // gets 2 and 3.
    std::vector<std::string> halves = event.duration ? std::vector<std::string>{"_START", "_END"}
                                                     : std::vector<std::string>{""};
    for (const std::string& half : halves) {
        columns.push_back({"TIMESTAMP" + half, ItemType::Date, 19});
        columns.push_back({"TIMESTAMP_NANO" + half, ItemType::Integer, 10});
    }
    for (int number : event.items) {
        // The lookup finds an item because ServerFacility fills the lists only with numbers that
        // add returned; a number typed in by hand must also exist in the facility's items.
        const ItemDef* item = facility.FindItem(number);
        for (const std::string& half : halves)
            columns.push_back({item->name + half, item->type, item->width});
    }
    return columns;
}

int ItemChar(ItemType type)
{
    switch (type) {
    case ItemType::Text:
    case ItemType::LongText:
        return 0x08;
    case ItemType::Float:
        return 0x10;
    default:
        return 0;
    }
}

}  // namespace nodeformat
