// A request with every record kind, owned by the object: a facility record,
// both blocks, three items, a point event with two references and a
// duration event with start and end references.  Reserved bytes and the
// unused tails of text fields hold non-zero patterns, so a copy that drops
// or zeroes any byte shows.
#ifndef FDFSAMPLE_H
#define FDFSAMPLE_H

#include "asonde.h"

#include <string.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

// The request holds raw pointers into this object's own members, so it is valid only while the
// object stays at its address and the vectors keep their storage. Moving the object, or changing
// items, events or path, calls for Build before the request is used again.
class FdfSample {
public:
    FdfSample()
    {
        Pattern(&facility, sizeof facility, 0x31);
        facility.nKind = FDF_KIND_FACILITY;
        facility.nVendor = 4711;
        facility.nFacilityNumber = 42;
        Text(facility.szProductName, sizeof facility.szProductName, "ZEPHYR");
        Text(facility.szVersion, sizeof facility.szVersion, "3.1");
        Text(facility.szEventSetName, sizeof facility.szEventSetName, "LOOPS");
        Text(facility.szMsgProductName, sizeof facility.szMsgProductName, "zephyrmsg");
        Text(facility.szMsgFacilityName, sizeof facility.szMsgFacilityName, "ZPH");
        Text(facility.szComment, sizeof facility.szComment, "Loop engine of the zephyr suite");

        Pattern(&header, sizeof header, 0x52);
        header.nKind = FDF_KIND_SET_HEADER;
        header.nHighestEvent = 7;
        // Each member word is written, because the pattern left non-zero values that would
        // otherwise count as members. Numbers 3 and 7 are the two events added below.
        for (int n = 0; n < FDF_EVENT_WORDS; ++n)
            header.nMember[n] = (n == 3 || n == 7 || n == 200) ? 1 : 0;
        Pattern(&body, sizeof body, 0x63);
        body.nKind = FDF_KIND_SET_BODY;

        // The items get the numbers 5, 6 and 140, so the sequence has a gap. Only the first has
        // flags of 0, and each starts from its own pattern seed (0x70, 0x71, 0x72), so records
        // swapped by mistake differ in their unused bytes too.
        for (int i = 0; i < 3; ++i) {
            FdfItemRecord r;
            Pattern(&r, sizeof r, 0x70 + i);
            r.nKind = FDF_KIND_ITEM;
            r.nNumber = i == 2 ? 140 : 5 + i;
            r.nDataType = 3;
            r.nUsage = 1 + i;
            Text(r.szName, sizeof r.szName, ("ITEM_" + std::to_string(i)).c_str());
            Text(r.szColumnHeader, sizeof r.szColumnHeader, ("Hdr" + std::to_string(i)).c_str());
            r.nColumnWidth = 10 + i;
            r.nLength = 4;
            r.nFlags = i == 0 ? 0 : 0x21;
            Text(r.szComment, sizeof r.szComment, "an item");
            items.push_back(r);
        }
        // A point event has no end references; its empty list still becomes an array holding just
        // the null terminator.
        AddEvent(FDF_KIND_POINT_EVENT, 3, "TICK", {{FDF_KIND_POINT_REF, 6}, {FDF_KIND_POINT_REF, 130}}, {});
        AddEvent(FDF_KIND_DURATION_EVENT, 7, "SPAN", {{FDF_KIND_START_REF, 5}, {FDF_KIND_START_REF, 140}},
                 {{FDF_KIND_END_REF, 7}});
        // Build comes last, since adding to items or events can move the records whose addresses
        // it takes.
        Build();
    }

    // The request over the records; rebuilt by Build after a change.
    FdfFileRequest request{};
    FdfFacilityRecord facility;
    FdfSetHeaderBlock header;
    FdfSetBodyBlock body;
    std::vector<FdfItemRecord> items;
    struct Event {
        FdfEventRecord record;
        std::vector<FdfItemRefRecord> start, end;
    };
    std::vector<Event> events;
    // Empty after construction. A caller that assigns it must run Build, as the request keeps the
    // old character pointer.
    std::string path;

    void Build()
    {
        request = FdfFileRequest{};
        request.pFacility = &facility;
        request.pszPath = path.c_str();
        request.pHeader = &header;
        request.pBody = &body;
        request.nItemCount = static_cast<int32_t>(items.size());
        request.nEventCount = static_cast<int32_t>(events.size());
        itemPtrs.clear();
        for (FdfItemRecord& r : items)
            itemPtrs.push_back(&r);
        // The terminator is not part of nItemCount. The array's address is taken after this last
        // append, because growth could move it.
        itemPtrs.push_back(nullptr);
        request.ppItems = itemPtrs.data();
        entries.clear();
        refPtrs.clear();
        for (Event& e : events) {
            // Entries are allocated singly, so their addresses hold while the vector of owners
            // grows.
            std::unique_ptr<FdfEventEntry> entry(new FdfEventEntry{&e.record, nullptr, nullptr});
            entry->ppStartRefs = RefArray(e.start);
            entry->ppEndRefs = RefArray(e.end);
            entries.push_back(std::move(entry));
        }
        entryPtrs.clear();
        for (auto& entry : entries)
            entryPtrs.push_back(entry.get());
        entryPtrs.push_back(nullptr);
        request.ppEvents = entryPtrs.data();
    }

    // Fills n bytes with a sequence that rises by 7 and has its lowest bit set, so no byte is
    // zero: seed 0x31 gives 0x31, 0x39, 0x3F. It overwrites the whole record and therefore must
    // run before fields are assigned.
    static void Pattern(void* p, size_t n, int nSeed)
    {
        unsigned char* b = static_cast<unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            b[i] = static_cast<unsigned char>(nSeed + i * 7) | 1;
    }
    // Text and its terminator at the start of a field whose other bytes keep
    // their pattern.
    static void Text(char* pField, size_t nWidth, const char* psz)
    {
        size_t n = strlen(psz);
        if (n >= nWidth)
            n = nWidth - 1;
        memcpy(pField, psz, n);
        pField[n] = 0;
    }

private:
    void AddEvent(int32_t nKind, int32_t nNumber, const char* pszName,
                  std::vector<std::pair<int32_t, int32_t>> start, std::vector<std::pair<int32_t, int32_t>> end)
    {
        Event e;
        Pattern(&e.record, sizeof e.record, 0x90 + nNumber);
        e.record.nKind = nKind;
        e.record.nNumber = nNumber;
        Text(e.record.szName, sizeof e.record.szName, pszName);
        Text(e.record.szReportHeader, sizeof e.record.szReportHeader, pszName);
        Text(e.record.szComment, sizeof e.record.szComment, "an event");
        // One pass fills the start list and one the end list, through pairs of pointers to source
        // and destination.
        for (auto lists : {std::make_pair(&start, &e.start), std::make_pair(&end, &e.end)})
            for (auto& ref : *lists.first) {
                FdfItemRefRecord r;
                // The seed follows the item number and wraps at a byte: item 130 gives 0xA0 + 130
                // = 290, cut to 0x22, so the first byte is 0x23.
                Pattern(&r, sizeof r, 0xA0 + ref.second);
                r.nKind = ref.first;
                r.nItemNumber = ref.second;
                lists.second->push_back(r);
            }
        events.push_back(e);
    }
    // Stores a null-terminated pointer array for refs and returns its address, which stays valid
    // until the next Build clears refPtrs. refs must not grow in the meantime.
    FdfItemRefRecord** RefArray(std::vector<FdfItemRefRecord>& refs)
    {
        std::vector<FdfItemRefRecord*> pp;
        for (FdfItemRefRecord& r : refs)
            pp.push_back(&r);
        pp.push_back(nullptr);
        refPtrs.push_back(pp);
        return refPtrs.back().data();
    }

    std::vector<FdfItemRecord*> itemPtrs;
    std::vector<std::unique_ptr<FdfEventEntry>> entries;
    std::vector<FdfEventEntry*> entryPtrs;
    // A list, so that adding an array never moves the others.
    std::list<std::vector<FdfItemRefRecord*>> refPtrs;
};

#endif
