// The global event list: look-ups, free numbers, events from a file and the
// entries handed to the library.
#include "facilfixture.h"

namespace {

// Drives the functions behind the global event list. AddEvent from the fixture puts each new event
// into that list, so look-ups, free-number searches and item counts see it at once. Events also
// arrive through arrays of entries that end with a null pointer, and BuildEventEntries hands the
// list out again in the same form. The fixture builds the state before a case and deletes it
// afterwards, but rows of one table share it. Range includes both its ends.
std::vector<int> Range(int nFirst, int nLast)
{
    std::vector<int> v;
    for (int n = nFirst; n <= nLast; ++n)
        v.push_back(n);
    return v;
}

TEST_F(FacilEditor, NextFreeEventNumberIsTheSmallestFreeOneOrZero)
{
    const struct {
        const char* id;
        std::vector<int> taken;
        int expected;
    } cases[] = {
        {"none-taken", {}, 1},
        {"gap-at-3", {1, 2, 4}, 3},
        {"all-but-128", Range(1, 127), 128},
        {"all-taken", Range(1, 128), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The rows share one list, so numbers left by the row before would count as taken.
        DeleteAllEvents();
        for (int n : c.taken)
            AddEvent(FDF_KIND_POINT_EVENT, n, "E");
        // With 1 to 127 taken the answer is 128; with 128 taken as well it is 0, not 129.
        EXPECT_EQ(c.expected, NextFreeEventNumber());
    }
}

TEST_F(FacilEditor, EventsFromAFileKeepTheFirstOfANumberAndAreChecked)
{
    FdfEventRecord records[3];
    memset(records, 0, sizeof records);
    const char* names[] = {"FIRST", "SECOND", "OTHER"};
    // Number 5 comes twice, so SECOND has to be dropped while OTHER still gets in.
    int numbers[] = {5, 5, 9};
    for (int i = 0; i < 3; ++i) {
        records[i].nKind = FDF_KIND_POINT_EVENT;
        records[i].nNumber = numbers[i];
        FacilSetField(records[i].szName, names[i]);
    }
    FdfEventEntry entries[3] = {{&records[0], nullptr, nullptr}, {&records[1], nullptr, nullptr},
                                {&records[2], nullptr, nullptr}};
    FdfEventEntry* pp[] = {&entries[0], &entries[1], &entries[2], nullptr};
    FdfEventEntry* none[] = {nullptr};
    EXPECT_TRUE(AllEventsKnown(none));
    EXPECT_FALSE(AllEventsKnown(pp));
    CreateEventsFromFile(pp);
    EXPECT_EQ((std::vector<int>{5, 9}), Numbers(*GetFacilEventList()));
    EXPECT_EQ(std::string("FIRST"), FindEventByNumber(5)->GetName().GetString());
    EXPECT_EQ(0, FindEventByNumber(5)->GetUseCount());
    EXPECT_TRUE(AllEventsKnown(pp));
    // pp still leads to this record, so the same array now names an event the list lacks.
    records[2].nNumber = 10;
    EXPECT_FALSE(AllEventsKnown(pp));

    EXPECT_EQ(FindEventByNumber(9), FindEventByName("OTHER"));
    EXPECT_EQ(FindEventByNumber(9), FindEventByDisplayText("<  9> OTHER"));
    EXPECT_EQ(nullptr, FindEventByName("other"));
}

TEST_F(FacilEditor, EntriesPointIntoTheLiveEventsAndCountItemUse)
{
    FacilEvent* pA = AddEvent(FDF_KIND_POINT_EVENT, 1, "A", {5, 130});
    FacilEvent* pB = AddEvent(FDF_KIND_DURATION_EVENT, 2, "B", {130}, {6});
    AddEvent(FDF_KIND_POINT_EVENT, 3, "C");
    EXPECT_EQ(2, CountEventsUsingItem(130));
    // Item 6 is only an end reference of B, so end lists are searched too.
    EXPECT_EQ(1, CountEventsUsingItem(6));
    EXPECT_EQ(0, CountEventsUsingItem(7));

    FdfEventEntry** ppEntries = BuildEventEntries();
    ASSERT_NE(nullptr, ppEntries[2]);
    EXPECT_EQ(nullptr, ppEntries[3]);
    // The entries hold addresses of the live records, not copies, which is why they are freed
    // before pA is removed below.
    EXPECT_EQ(&pA->GetRecord(), ppEntries[0]->pEvent);
    EXPECT_EQ(&pB->GetEndItems().GetAtIndex(0)->GetRecord(), ppEntries[1]->ppEndRefs[0]);
    EXPECT_EQ(nullptr, ppEntries[1]->ppEndRefs[1]);
    FreeEventEntries(ppEntries);

    RemoveFacilEvent(pA);
    EXPECT_EQ((std::vector<int>{2, 3}), Numbers(*GetFacilEventList()));
}

}  // namespace
