// The item list: standard items and the anchor, free numbers, and the
// merge of several files' item definitions with its difference report.
#include "facilfixture.h"

namespace {

// Checks the global item list: the standard items 129 to 149, the own items kept ahead of them,
// and the merging of item definitions from several files. AddItemsFromFile brings items into the
// list, CompareItemsFromFile only holds a file's records against it, and differences come out as
// messages that the seam records for the tests to read. Each item keeps track of the file it came
// from through the path of its event set, which is what the messages name. The standard items have
// to be created before merging, because files are compared with them too.
std::vector<int> ItemOrder()
{
    std::vector<int> v;
    UIFDFItemList* pList = GetFacilItemList();
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<FacilItem*>(pList->GetNext(pos))->GetNumber());
    return v;
}

std::vector<int> StandardNumbers()
{
    std::vector<int> v;
    for (int n = 129; n <= 149; ++n)
        v.push_back(n);
    return v;
}

TEST_F(FacilEditor, StandardItemsFollowOwnItemsInsertedBeforeTheAnchor)
{
    UIFDFItemList* pList = GetFacilItemList();
    EXPECT_TRUE(pList->IsKindOf(RUNTIME_CLASS(UIFDFItemList)));
    pList->CreateStandardItems();
    EXPECT_EQ(StandardNumbers(), ItemOrder());
    const struct {
        int number;
        const char* name;
        int usage;
    } standard[] = {{129, "UCPU", 2}, {135, "MAXRS_SIZE", 2}, {136, "CROSS_FAC_1", 1}, {149, "CROSS_FAC_14", 1}};
    for (const auto& s : standard) {
        SCOPED_TRACE(s.number);
        FacilItem* pItem = FindItemByNumber(s.number);
        ASSERT_NE(nullptr, pItem);
        EXPECT_EQ(std::string(s.name), pItem->GetName().GetString());
        EXPECT_EQ(std::string(s.name), pItem->GetColumnHeader().GetString());
        EXPECT_EQ(s.usage, pItem->GetUsage());
        EXPECT_EQ(3, pItem->GetDataType());
        EXPECT_EQ(4, pItem->GetLength());
        EXPECT_EQ(10, pItem->GetColumnWidth());
        EXPECT_EQ(0, pItem->GetFlags());
        // No file has defined a standard item yet, so it has no origin.
        EXPECT_EQ(nullptr, pItem->GetOriginPath());
        EXPECT_EQ(FDF_KIND_ITEM, pItem->GetRecord().nKind);
    }
    EXPECT_TRUE(FindItemByNumber(135)->IsStandardResourceItem());
    EXPECT_TRUE(FindItemByNumber(136)->IsCrossFacilityItem());
    EXPECT_EQ(FindItemByNumber(131), FindItemByName("INPUT_IO"));
    EXPECT_EQ(FindItemByNumber(131), FindItemByDisplayText("<131> INPUT_IO"));

    FdfItemRecord r = ItemRecord(20, "OWN_A");
    pList->InsertUserItem(new FacilItem(r, nullptr));
    r = ItemRecord(2, "OWN_B");
    // Own items keep the order they arrive in: 2 goes behind 20, and both stand ahead of 129.
    pList->InsertUserItem(new FacilItem(r, nullptr));
    std::vector<int> expected = {20, 2};
    for (int n : StandardNumbers())
        expected.push_back(n);
    EXPECT_EQ(expected, ItemOrder());

    // Removing the anchor keeps own items ahead of the standard ones.
    RemoveFacilItem(FindItemByNumber(129));
    // Item 129 is gone, so the place for own items must be found without it: 7 lands between 2 and
    // 130.
    pList->InsertUserItem(new FacilItem(ItemRecord(7, "OWN_C"), nullptr));
    std::vector<int> order = ItemOrder();
    order.resize(4);
    EXPECT_EQ((std::vector<int>{20, 2, 7, 130}), order);

    FdfItemRecord** ppRecords = pList->BuildRecordArray();
    // The array points at the items' own records and ends with a null; deleting it leaves the
    // items alone.
    EXPECT_EQ(&FindItemByNumber(20)->GetRecord(), ppRecords[0]);
    EXPECT_EQ(nullptr, ppRecords[pList->GetCount()]);
    delete[] ppRecords;
}

TEST_F(FacilEditor, NextFreeItemNumberSkipsTheStandardItems)
{
    GetFacilItemList()->CreateStandardItems();
    EXPECT_EQ(1, NextFreeItemNumber());
    for (int n = 1; n <= 128; ++n)
        GetFacilItemList()->InsertUserItem(new FacilItem(ItemRecord(n, "I"), nullptr));
    // With 1 to 128 used up, the search passes over 129 to 149 and goes on at 150.
    EXPECT_EQ(150, NextFreeItemNumber());
    for (int n = 150; n <= 512; ++n)
        GetFacilItemList()->InsertUserItem(new FacilItem(ItemRecord(n, "I"), nullptr));
    // 512 is the last number given out, so 0 means that none is free.
    EXPECT_EQ(0, NextFreeItemNumber());
}

TEST_F(FacilEditor, EventUseCountsCountReferencingEvents)
{
    GetFacilItemList()->CreateStandardItems();
    AddEvent(FDF_KIND_POINT_EVENT, 1, "A", {131});
    AddEvent(FDF_KIND_DURATION_EVENT, 2, "B", {131}, {131});
    // The counts are worked out by this call.
    GetFacilItemList()->UpdateEventUseCounts();
    // Event 2 refers to item 131 at its start and at its end but counts once, so the total is 2,
    // not 3.
    EXPECT_EQ(2, FindItemByNumber(131)->GetEventUseCount());
    EXPECT_EQ(0, FindItemByNumber(132)->GetEventUseCount());
}

const char* const HEAD_140 = "Item 140 is not defined alike in the chosen files.\n"
                             "The following item differences were found for item 140:\n";

TEST_F(FacilEditor, MergingFilesReportsEveryDifferenceAndKeepsTheFirstDefinition)
{
    struct Case {
        const char* id;
        std::vector<FdfItemRecord> defining;   // AddItemsFromFile, origin "all.fdf"
        std::vector<FdfItemRecord> further;    // CompareItemsFromFile, origin "io.fdf"
        std::vector<std::string> texts;        // message 1007, MB_OK, in order
    };
    // A standard item takes column header and comment from the defining file without a message,
    // but not its type. In the second row the record has type 4 against the built-in 3, and both
    // lines name all.fdf because the item already counts as coming from that file. In the third
    // row the second width, 20, is reported and 12 stays. A standard item that no file has defined
    // is named as the built-in definition.
    const Case cases[] = {
        {"standard-item-takes-header-and-comment-silently",
         {ItemRecord(140, "CROSS_FAC_5", 3, 1, "Own Hdr", 10, 4, 0, "own comment")},
         {},
         {}},
        {"standard-item-type-differs-file-named-twice",
         {ItemRecord(140, "CROSS_FAC_5", 4, 1, "Own Hdr")},
         {},
         {std::string(HEAD_140) + "\nall.fdf contains item type 4\nall.fdf contains item type 3"
                                  "\nDefaulting to item defined in all.fdf"}},
        {"user-item-twice-first-width-holds",
         {ItemRecord(7, "OWN", 3, 1, "Own", 12), ItemRecord(7, "OWN", 3, 1, "Own", 20)},
         {},
         {"Item 7 is not defined alike in the chosen files.\n"
          "The following item differences were found for item 7:\n"
          "\nall.fdf contains item width 20\nall.fdf contains item width 12"
          "\nDefaulting to item defined in all.fdf"}},
        {"further-file-adds-nothing", {}, {ItemRecord(8, "NEW")}, {}},
        {"further-file-alike-says-nothing", {ItemRecord(7, "OWN")}, {ItemRecord(7, "OWN")}, {}},
        {"every-field-in-order-case-sensitive",
         {ItemRecord(7, "OWN", 3, 1, "Hdr", 10, 4, 0, "note")},
         {ItemRecord(7, "own", 5, 4, "hdr", 11, 6, 8, "Note")},
         {"Item 7 is not defined alike in the chosen files.\n"
          "The following item differences were found for item 7:\n"
          "\nio.fdf contains item type 5\nall.fdf contains item type 3"
          "\nio.fdf contains item usage 4\nall.fdf contains item usage 1"
          "\nio.fdf contains item name own\nall.fdf contains item name OWN"
          "\nio.fdf contains item header hdr\nall.fdf contains item header Hdr"
          "\nio.fdf contains item width 11\nall.fdf contains item width 10"
          "\nio.fdf contains item size 6\nall.fdf contains item size 4"
          "\nio.fdf contains item characteristics 8\nall.fdf contains item characteristics 0"
          "\nio.fdf contains item comment Note\nall.fdf contains item comment note"
          "\nDefaulting to item defined in all.fdf"}},
        {"standard-item-no-file-defined-names-built-in",
         {},
         {ItemRecord(140, "CROSS_FAC_5", 3, 2)},
         {std::string(HEAD_140) + "\nio.fdf contains item usage 2\nthe built-in definition contains item usage 1"
                                  "\nDefaulting to item defined in the built-in definition"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Items and origins left by the row before would change the differences found, so each row
        // starts from new lists and an empty message record.
        DeleteFacilEditorState();
        CreateFacilEditorState();
        QELSeam::Reset();
        GetFacilItemList()->CreateStandardItems();
        FacilEventSet* pAll = CreateDefaultEventSet(GetFacilEventSetList());
        FacilEventSet* pIO = new FacilEventSet("IO", "io.fdf");
        AddFacilEventSet(pIO);
        // The defining file must go first: the further one is judged against the items it has put
        // into the list.
        for (auto* pRecords : {&c.defining, &c.further}) {
            std::vector<FdfItemRecord*> pp;
            // The pointers lead straight into the row's own records, which outlive both calls.
            for (const FdfItemRecord& r : *pRecords)
                pp.push_back(const_cast<FdfItemRecord*>(&r));
            // The null ends the array; for a row without records it is the only element, so the
            // call has nothing to go through.
            pp.push_back(nullptr);
            if (pRecords == &c.defining)
                GetFacilItemList()->AddItemsFromFile(pp.data(), &pAll->GetPath());
            else
                GetFacilItemList()->CompareItemsFromFile(pp.data(), &pIO->GetPath());
        }
        std::vector<std::string> texts;
        for (const QELSeamMessage& m : QELSeam::Messages()) {
            EXPECT_EQ(1007u, m.number);
            EXPECT_EQ((unsigned)MB_OK, m.style);
            texts.push_back(m.text);
        }
        // Comparing the whole list also checks the number and order of messages, and an empty list
        // requires silence.
        EXPECT_EQ(c.texts, texts);
    }
}

TEST_F(FacilEditor, MergedItemsKeepTheirOwnValuesAndFollowTheirSetsPath)
{
    GetFacilItemList()->CreateStandardItems();
    FacilEventSet* pAll = CreateDefaultEventSet(GetFacilEventSetList());
    // The name differs from the default set's ALL only in case, so the removal below also shows
    // that the right one of the two goes.
    FacilEventSet* pOther = new FacilEventSet("all", "other.fdf");
    AddFacilEventSet(pOther);
    FdfItemRecord records[] = {ItemRecord(140, "CROSS_FAC_5", 4, 1, "Own Hdr", 10, 4, 0, "from file"),
                               ItemRecord(9, "OWN", 3, 1, "Own", 12)};
    FdfItemRecord* pp[] = {&records[0], &records[1], nullptr};
    // The item keeps the address of this path, not its text. That is why a new path shows at once,
    // and why the origin has to be cleared when the set goes.
    GetFacilItemList()->AddItemsFromFile(pp, &pOther->GetPath());
    FacilItem* p140 = FindItemByNumber(140);
    // The file said 4, but the type of a standard item stays built in; header and comment do
    // change.
    EXPECT_EQ(3, p140->GetDataType());
    EXPECT_EQ(std::string("Own Hdr"), p140->GetColumnHeader().GetString());
    EXPECT_EQ(std::string("from file"), p140->GetComment().GetString());
    FacilItem* p9 = FindItemByNumber(9);
    // An own item takes the file's record whole, unlike item 140 above.
    EXPECT_EQ(0, memcmp(&records[1], &p9->GetRecord(), sizeof records[1]));
    // It was inserted ahead of the standard items although they were there first.
    EXPECT_EQ(ItemOrder().front(), 9);

    // A Save As changes the set's path: the origin names the new one.
    pOther->SetPath("renamed.fdf");
    ASSERT_NE(nullptr, p9->GetOriginPath());
    EXPECT_EQ(std::string("renamed.fdf"), p9->GetOriginPath()->GetString());
    // The set is removed on the Event Sets page: no origin points at it.
    RemoveFacilEventSet("all");
    // Both the own item and the standard item lose their origin, since both took it from this set.
    EXPECT_EQ(nullptr, p9->GetOriginPath());
    EXPECT_EQ(nullptr, p140->GetOriginPath());
    EXPECT_EQ(pAll, FindFacilEventSet("ALL"));
    // The name OTHER differs from OWN, hence the result 0.
    EXPECT_EQ(0, FindItemByNumber(9)->CompareWithRecord(ItemRecord(9, "OTHER"), "later.fdf"));
    // Without an origin even an own item is said to come from the built-in definition. The last
    // message is read because merging item 140 has already left one.
    EXPECT_NE(std::string::npos, QELSeam::Messages().back().text.find("the built-in definition"));
}

}  // namespace
