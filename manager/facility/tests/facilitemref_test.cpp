// Item references and an event's two lists: sorted insertion, removal from
// the list that holds a reference, copies and the entries for the library.
#include "facilfixture.h"

namespace {

// Checks item references, the sorted lists that hold them and the events that own a start and an
// end list. None of these cases creates the editor's state, so a reference may carry a number for
// which no item exists. References are made with new and left to the list they are put into.
// Records are filled with a pattern before their known fields are set, so that comparing whole
// records also covers bytes no getter returns.
std::vector<int> ItemNumbers(const FacilItemRefList& list)
{
    std::vector<int> v;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<FacilItemRef*>(list.GetNext(pos))->GetItemNumber());
    return v;
}

TEST(FacilItemRefList, InsertSortedPutsUserItemsFirstAndStandardItemsAscending)
{
    // InsertSorted returns -1 for the first reference of an empty list, otherwise the index where
    // it landed. In "mixed", 300 opens the list, 135 goes behind it at 1, user item 10 goes behind
    // 300 but ahead of 135 at 1, and 131 goes between 10 and 135 at 2.
    const struct {
        const char* id;
        std::vector<int> inserted;
        std::vector<int> positions;
        std::vector<int> order;
    } cases[] = {
        {"mixed", {300, 135, 10, 131}, {-1, 1, 1, 2}, {300, 10, 131, 135}},
        {"standard-descending", {149, 140, 129}, {-1, 0, 0}, {129, 140, 149}},
        {"user-after-standard", {131, 130, 5, 6}, {-1, 0, 0, 1}, {5, 6, 130, 131}},
        {"equal-standard-goes-after", {130, 130}, {-1, 1}, {130, 130}},
        {"users-keep-their-order", {20, 3, 512}, {-1, 1, 2}, {20, 3, 512}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        FacilItemRefList list;
        std::vector<int> positions;
        for (int n : c.inserted)
            positions.push_back(list.InsertSorted(new FacilItemRef(FDF_KIND_START_REF, n)));
        EXPECT_EQ(c.positions, positions);
        EXPECT_EQ(c.order, ItemNumbers(list));
    }
}

TEST(FacilItemRefList, CopiesAreDeepAndArraysKeepTheOrder)
{
    FdfItemRefRecord records[3];
    memset(records, 0x3C, sizeof records);
    for (int i = 0; i < 3; ++i) {
        records[i].nKind = FDF_KIND_POINT_REF;
        // The middle one is a standard item ahead of user item 42, an order InsertSorted would not
        // produce; a list built from records must keep it.
        records[i].nItemNumber = i == 1 ? 133 : 40 + i;
    }
    FdfItemRefRecord* pp[] = {&records[0], &records[1], &records[2], nullptr};
    FacilItemRefList list(pp);
    EXPECT_EQ((std::vector<int>{40, 133, 42}), ItemNumbers(list));
    EXPECT_EQ(2, list.CountUserItems());
    EXPECT_EQ(0, memcmp(&records[1], &list.FindByItemNumber(133)->GetRecord(), sizeof records[1]));
    EXPECT_EQ(nullptr, list.FindByItemNumber(41));
    // A null array stands for no references.
    EXPECT_EQ(0, FacilItemRefList(nullptr).GetCount());

    FacilItemRefList copy(list);
    EXPECT_NE(list.GetHead(), copy.GetHead());
    EXPECT_EQ(ItemNumbers(list), ItemNumbers(copy));
    FacilItemRefList other;
    other.InsertSorted(new FacilItemRef(FDF_KIND_POINT_REF, 7));
    // The three references copied before are replaced, not added to, and the list they came from
    // keeps its own.
    copy.CopyFrom(other);
    EXPECT_EQ(std::vector<int>{7}, ItemNumbers(copy));
    EXPECT_EQ(3, list.GetCount());

    FdfItemRefRecord** ppArray = list.BuildRecordArray();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, memcmp(&records[i], ppArray[i], sizeof records[i])) << i;
    EXPECT_EQ(nullptr, ppArray[3]);
    // Only the array is freed here, not the records it points to.
    delete[] ppArray;
}

TEST(FacilEvent, ReferencesGoToTheListOfTheirKindAndLeaveTheListThatHoldsThem)
{
    FacilEvent event;
    event.SetKind(FDF_KIND_DURATION_EVENT);
    EXPECT_EQ(-1, event.AddItemRef(130, FDF_KIND_START_REF));
    // Again -1, since the end list is still empty whatever the start list holds.
    EXPECT_EQ(-1, event.AddItemRef(9, FDF_KIND_END_REF));
    // User item 8 goes ahead of standard item 130, at index 0.
    EXPECT_EQ(0, event.AddItemRef(8, FDF_KIND_START_REF));
    EXPECT_EQ((std::vector<int>{8, 130}), ItemNumbers(event.GetStartItems()));
    EXPECT_EQ(9, event.GetItemRefAt(0, FDF_KIND_END_REF)->GetItemNumber());
    EXPECT_EQ(130, event.GetItemRefAt(1, FDF_KIND_START_REF)->GetItemNumber());
    EXPECT_TRUE(event.ReferencesItem(9));
    EXPECT_TRUE(event.HasUserItems());

    // A reference whose kind does not fit its list (a start reference of
    // kind 15, as a record from elsewhere may carry) leaves the start list.
    FdfItemRefRecord strange;
    memset(&strange, 0, sizeof strange);
    strange.nKind = FDF_KIND_END_REF;
    strange.nItemNumber = 131;
    // AddTail bypasses the sorting, so the reference stands at index 2, behind 8 and 130.
    event.GetStartItems().AddTail(new FacilItemRef(strange));
    FacilItemRef* pStrange = event.GetItemRefAt(2, FDF_KIND_START_REF);
    // The list must be found by the reference itself; going by its kind would search the end list
    // and leave it where it is.
    event.RemoveItemRef(pStrange);
    EXPECT_EQ((std::vector<int>{8, 130}), ItemNumbers(event.GetStartItems()));
    EXPECT_EQ(std::vector<int>{9}, ItemNumbers(event.GetEndItems()));
    event.RemoveItemRef(event.GetItemRefAt(0, FDF_KIND_END_REF));
    EXPECT_EQ(0, event.GetEndItems().GetCount());
    // Index 0 is user item 8. With 9 gone as well, only standard item 130 remains.
    event.RemoveItemRef(event.GetItemRefAt(0, FDF_KIND_START_REF));
    EXPECT_FALSE(event.HasUserItems());
}

TEST(FacilEvent, CopiesDropTheDisplayTextAndRestoreTakesIt)
{
    FacilEvent event;
    event.SetNumber(7);
    event.SetName("OPEN");
    event.AddItemRef(131, FDF_KIND_POINT_REF);
    event.IncrementUseCount();
    // The first call builds the text, with the number padded to three places, and the event holds
    // on to it.
    EXPECT_EQ(std::string("<  7> OPEN"), event.GetDisplayText().GetString());
    event.SetName("CLOSE");  // the held text stays until rebuilt
    EXPECT_EQ(std::string("<  7> OPEN"), event.GetDisplayText().GetString());

    FacilEvent copy(event);
    // The copy holds no text yet and builds one from the current name.
    EXPECT_EQ(std::string("<  7> CLOSE"), copy.GetDisplayText().GetString());
    EXPECT_EQ(1, copy.GetUseCount());
    EXPECT_NE(event.GetStartItems().GetHead(), copy.GetStartItems().GetHead());

    FacilEvent restored;
    restored.RestoreFrom(event);
    // Restoring brings back the held text even though the name is CLOSE by now.
    EXPECT_EQ(std::string("<  7> OPEN"), restored.GetDisplayText().GetString());
    EXPECT_EQ(1, restored.GetUseCount());
    EXPECT_EQ(std::vector<int>{131}, ItemNumbers(restored.GetStartItems()));
    EXPECT_EQ(0, memcmp(&event.GetRecord(), &restored.GetRecord(), sizeof(FdfEventRecord)));
}

TEST(FacilEvent, EntriesNullArraysMeanNoReferencesAndPointEventsGetAnEmptyEndArray)
{
    FdfEventRecord record;
    // The pattern stays in the fields not set below and must come through the constructor
    // unchanged.
    memset(&record, 0x44, sizeof record);
    record.nKind = FDF_KIND_POINT_EVENT;
    record.nNumber = 12;
    FdfEventEntry entry{&record, nullptr, nullptr};
    FacilEvent event(entry);
    EXPECT_EQ(0, event.GetUseCount());
    EXPECT_EQ(0, event.GetStartItems().GetCount());
    EXPECT_EQ(0, event.GetEndItems().GetCount());
    EXPECT_EQ(0, memcmp(&record, &event.GetRecord(), sizeof record));

    event.AddItemRef(3, FDF_KIND_POINT_REF);
    FdfEventEntry out{};
    event.GetEventEntry(out);
    EXPECT_EQ(&event.GetRecord(), out.pEvent);
    ASSERT_NE(nullptr, out.ppStartRefs);
    EXPECT_EQ(3, out.ppStartRefs[0]->nItemNumber);
    EXPECT_EQ(nullptr, out.ppStartRefs[1]);
    // A point event has no end references, yet it gets an array holding just the closing null, not
    // a null pointer.
    ASSERT_NE(nullptr, out.ppEndRefs);
    EXPECT_EQ(nullptr, out.ppEndRefs[0]);
    // Both arrays belong to the caller, while the records they point to stay with the event.
    delete[] out.ppStartRefs;
    delete[] out.ppEndRefs;
}

}  // namespace
