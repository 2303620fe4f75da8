// The formatter's catalogue: the facilities it knows, their events and the
// items of each event, from which it makes the formatted-data tables and
// the rows of QEL_FACILITY, QEL_EVENT, QEL_EVENT_ITEM and QEL_ITEM.  The
// node's facility definition files carry no events yet, so the formatter
// keeps the events of each facility version itself.
#ifndef NODEFORMAT_CATALOGUE_H
#define NODEFORMAT_CATALOGUE_H

#include <string>
#include <vector>

namespace nodeformat {

// The vendor number under which the viewer knows the database server.
constexpr long kServerVendor = 375904118;
constexpr int kServerFacility = 5;

enum class ItemType { Integer, Text, LongText, Float, Date };

struct ItemDef {
    int number;
    std::string name;
    std::string header;
    ItemType type;
    int width;     // characters of a text, digits of a number
    int size;      // bytes
};

struct EventDef {
    int number;
    std::string name;
    std::string header;
    bool duration;             // a start and an end half of every item
    std::vector<int> items;    // item numbers, in column order
};

// One column of an event table, in the order the data file gives values:
// the timestamps first, then every item (a duration item's start, then its
// end).
struct ColumnDef {
    std::string name;
    ItemType type;
    int width;
};

struct FacilityDef {
    long vendor;
    int number;
    std::string version;
    std::string name;
    std::vector<ItemDef> items;
    std::vector<EventDef> events;

    const EventDef* FindEvent(int event) const;
    const ItemDef* FindItem(int item) const;
};

// Every facility version the formatter knows.
const std::vector<FacilityDef>& Catalogue();
const FacilityDef* FindFacility(long vendor, int number, const std::string& version);

// "V_" vendor "_F_" facility "_E_" event "_" version with '.' as '_'.
std::string EventTableName(const FacilityDef& facility, const EventDef& event);
// The columns of an event's table after COLLECTION_NUMBER, in data order.
std::vector<ColumnDef> EventColumns(const FacilityDef& facility, const EventDef& event);
// ITEM_CHAR of an item: 0x08 character data, 0x10 floating point.
int ItemChar(ItemType type);

}  // namespace nodeformat

#endif
