// Event sets: membership, the highest number, item usage, rebuilding and
// restoring, and that no number outside 0 to 256 reaches a block.
#include "facilfixture.h"

#include <new>

namespace {

// Checks that an event set keeps its parts in step: the header block with a word per event number
// and the highest number, the body block with item usage per event, and the list of member events
// with their use counts. Members reads the header words while Numbers reads the event list, so a
// case can tell which of the two has changed. Several cases fill blocks with a byte pattern first,
// to show which bytes a call writes. The last case leaves single sets and follows the list of sets
// and the current set through creation, look-up, removal and deletion of the whole state.
std::vector<int> Members(FacilEventSet& set)
{
    std::vector<int> v;
    for (int n = 0; n < FDF_EVENT_WORDS; ++n)
        if (set.GetHeaderBlock().nMember[n] != 0)
            v.push_back(n);
    return v;
}

TEST_F(FacilEditor, SetHeaderBlockAppendsMembersAndKeepsWordsOfUnknownNumbers)
{
    FacilEvent* p3 = AddEvent(FDF_KIND_POINT_EVENT, 3, "C");
    FacilEvent* p9 = AddEvent(FDF_KIND_POINT_EVENT, 9, "I");
    FacilEvent* p1 = AddEvent(FDF_KIND_POINT_EVENT, 1, "A");
    FacilEventSet set("LOOPS", "loops.fdf");
    set.AddEvent(p1);
    FdfSetHeaderBlock block;
    memset(&block, 0, sizeof block);
    block.nKind = FDF_KIND_SET_HEADER;
    block.nReserved = 0x11223344;
    block.nHighestEvent = 9;
    block.nMember[9] = 1;
    block.nMember[3] = 7;   // any word but 0 is a member
    block.nMember[5] = 1;   // no event has number 5
    block.nMember[20] = 1;  // above the highest number
    // Event 1 is already listed and stays, although word 1 of the block is 0. Then 3 and 9 join in
    // ascending order, while 5 and 20 find no event to add.
    set.SetHeaderBlock(block);
    EXPECT_EQ((std::vector<int>{1, 3, 9}), Numbers(set.GetEventList()));
    // The header is taken as it stands, reserved value and unmatched words included, so a later
    // write of the set loses nothing.
    EXPECT_EQ(0, memcmp(&block, &set.GetHeaderBlock(), sizeof block));
    EXPECT_EQ(1, p1->GetUseCount());
    EXPECT_EQ(1, p3->GetUseCount());
    EXPECT_EQ(1, p9->GetUseCount());

    FacilEventSet copy(set);
    EXPECT_EQ((std::vector<int>{1, 3, 9}), Numbers(copy.GetEventList()));
    // Copying a set lists the same events but does not count as another use of them.
    EXPECT_EQ(1, p3->GetUseCount());
}

TEST_F(FacilEditor, RemoveEventLowersTheHighestAndForgetsTheEventsItems)
{
    const struct {
        const char* id;
        std::vector<int> members;
        int removed;
        int highest;
    } cases[] = {
        {"highest-to-next-below", {3, 7, 9}, 9, 7},
        {"only-member-to-zero", {5}, 5, 0},
        {"not-the-highest", {3, 7, 9}, 3, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DeleteAllEvents();
        FacilEventSet set;
        for (int n : c.members)
            set.AddEvent(AddEvent(FDF_KIND_POINT_EVENT, n, "E"));
        FacilEvent* pRemoved = FindEventByNumber(c.removed);
        // The reference leads into the set's own body block, so the checks after RemoveEvent see
        // what it did to these bytes.
        FdfItemUsage& usage = set.GetBodyBlock().usage[c.removed];
        memset(&usage, 0xEE, sizeof usage);
        set.RemoveEvent(pRemoved);
        // Taking 9 out of 3, 7 and 9 makes 7 the highest; taking 3 out leaves 9; with no member
        // left it is 0.
        EXPECT_EQ(c.highest, set.GetHeaderBlock().nHighestEvent);
        EXPECT_EQ(0, set.GetHeaderBlock().nMember[c.removed]);
        EXPECT_EQ(0, pRemoved->GetUseCount());
        EXPECT_EQ(nullptr, set.GetEventList().Find(pRemoved));
        EXPECT_EQ(0u, usage.nResourceMask);
        EXPECT_EQ(0u, usage.nCrossMask);
        EXPECT_EQ(0, usage.bUserItems);
        // Only the two masks and the user flag are cleared; the reserved bytes keep their 0xEE.
        EXPECT_EQ(0xEE, usage.bReserved[0]);
        EXPECT_EQ(0xEE, usage.bReserved[2]);
    }
}

TEST_F(FacilEditor, ItemUsageSetsOneBitPerStandardItemOnce)
{
    FacilEventSet set;
    // The steps build on one another, so their order matters. Resource items count bits from 129:
    // 135 is bit 6, and 0x40 with the 0x1 of item 129 gives 0x41. Cross items count from 136: 149
    // is bit 13, and 0x2000 with 0x1 gives 0x2001.
    const struct {
        const char* id;
        int event, item, result;
        uint32_t resource, cross;
    } steps[] = {
        {"first-resource-item", 4, 129, 1, 0x1, 0},
        {"last-resource-item", 4, 135, 1, 0x41, 0},
        {"again", 4, 135, -1, 0x41, 0},
        {"first-cross-item", 4, 136, 1, 0x41, 0x1},
        {"last-cross-item", 4, 149, 1, 0x41, 0x2001},
        {"user-item-128", 4, 128, -1, 0x41, 0x2001},
        {"user-item-150", 4, 150, -1, 0x41, 0x2001},
        {"item-minus-1", 4, -1, -1, 0x41, 0x2001},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        // The result is 1 when a bit was newly set, and -1 both when it was set before and when
        // the item is not one of 129 to 149.
        EXPECT_EQ(s.result, set.AddItemUsage(s.event, s.item));
        EXPECT_EQ(s.resource, set.GetBodyBlock().usage[4].nResourceMask);
        EXPECT_EQ(s.cross, set.GetBodyBlock().usage[4].nCrossMask);
    }
    set.RemoveItemUsage(4, 135);
    // Item 150 has no bit, so this call must change nothing; only the 0x40 of item 135 goes.
    set.RemoveItemUsage(4, 150);
    EXPECT_EQ(0x1u, set.GetBodyBlock().usage[4].nResourceMask);
    EXPECT_EQ(1, set.SetUserItemsUsed(4));
    EXPECT_EQ(-1, set.SetUserItemsUsed(4));
    set.ClearUserItemsUsed(4);
    EXPECT_EQ(1, set.SetUserItemsUsed(4));
}

TEST_F(FacilEditor, RebuildBlocksFromEventsMarksStandardBitsAndUserFlags)
{
    FacilEventSet set;
    memset(&set.GetHeaderBlock(), 0x77, sizeof(FdfSetHeaderBlock));
    memset(&set.GetBodyBlock(), 0x77, sizeof(FdfSetBodyBlock));
    FdfSetHeaderBlock headerBefore = set.GetHeaderBlock();
    // A null list leaves the header as it was, whereas the empty list below resets both blocks.
    set.RebuildBlocks(nullptr);
    EXPECT_EQ(0, memcmp(&headerBefore, &set.GetHeaderBlock(), sizeof headerBefore));

    CObList empty;
    set.RebuildBlocks(&empty);
    FacilEventSet fresh;
    // The 0x77 bytes must all be gone, reserved ones included, for the blocks to equal those of a
    // new set.
    EXPECT_EQ(0, memcmp(&fresh.GetHeaderBlock(), &set.GetHeaderBlock(), sizeof(FdfSetHeaderBlock)));
    EXPECT_EQ(0, memcmp(&fresh.GetBodyBlock(), &set.GetBodyBlock(), sizeof(FdfSetBodyBlock)));
    EXPECT_EQ(FDF_KIND_SET_HEADER, set.GetHeaderBlock().nKind);
    EXPECT_EQ(FDF_KIND_SET_BODY, set.GetBodyBlock().nKind);

    // Start and end references both count for the one event: 130 gives resource bit 1 (0x2), 149
    // gives cross bit 13 (0x2000), and 5 and 600 are user items that raise the flag.
    AddEvent(FDF_KIND_DURATION_EVENT, 12, "SPAN", {130, 5}, {149, 600});
    AddEvent(FDF_KIND_POINT_EVENT, 3, "TICK", {136, 129});
    set.RebuildBlocks(GetFacilEventList());
    EXPECT_EQ((std::vector<int>{3, 12}), Members(set));
    EXPECT_EQ(12, set.GetHeaderBlock().nHighestEvent);
    const FdfItemUsage& span = set.GetBodyBlock().usage[12];
    EXPECT_EQ(0x2u, span.nResourceMask);
    EXPECT_EQ(0x2000u, span.nCrossMask);
    EXPECT_EQ(1, span.bUserItems);
    const FdfItemUsage& tick = set.GetBodyBlock().usage[3];
    EXPECT_EQ(0x1u, tick.nResourceMask);
    EXPECT_EQ(0x1u, tick.nCrossMask);
    EXPECT_EQ(0, tick.bUserItems);
    // Rebuilding fills the blocks only; the events do not become members in the set's list and are
    // not counted as used.
    EXPECT_EQ(0, set.GetEventList().GetCount());
}

TEST_F(FacilEditor, RestoreFromListsTheCopysMembersAscendingAndBalancesUseCounts)
{
    FacilEvent* p9 = AddEvent(FDF_KIND_POINT_EVENT, 9, "I");
    FacilEvent* p3 = AddEvent(FDF_KIND_POINT_EVENT, 3, "C");
    FacilEvent* p12 = AddEvent(FDF_KIND_POINT_EVENT, 12, "L");
    FacilEventSet set("WAITS", "waits.fdf");
    set.AddEvent(p9);
    set.AddEvent(p3);
    set.AddItemUsage(9, 131);
    FacilEventSet backup(set);
    EXPECT_EQ(1, p9->GetUseCount());

    set.SetName("RENAMED");
    set.SetPath("renamed.fdf");
    set.RemoveEvent(p9);
    // The set now holds 3 and 12, and 9 is down to no use, so restoring has to release 12 and take
    // 9 up again.
    set.AddEvent(p12);
    set.RestoreFrom(backup);
    EXPECT_EQ(std::string("WAITS"), set.GetName().GetString());
    EXPECT_EQ(std::string("waits.fdf"), set.GetPath().GetString());
    // They were added as 9, then 3, but come back in ascending order.
    EXPECT_EQ((std::vector<int>{3, 9}), Numbers(set.GetEventList()));
    // Item 131 is resource bit 2, hence 0x4; the usage removed along with event 9 is back too.
    EXPECT_EQ(0x4u, set.GetBodyBlock().usage[9].nResourceMask);
    EXPECT_EQ(1, p3->GetUseCount());
    EXPECT_EQ(1, p9->GetUseCount());
    EXPECT_EQ(0, p12->GetUseCount());
}

// A set between two guard areas, so that a write outside its blocks shows
// either inside the set (its other block) or in a guard.
class GuardedSet {
public:
    static const size_t GUARD = 8192;
    GuardedSet()
    {
        // The fill has to come before the set is constructed, or it would overwrite the set.
        memset(m_bytes, 0xA5, sizeof m_bytes);
        m_pSet = new (m_bytes + GUARD) FacilEventSet("G", "g.fdf");
    }
    // The set was built by placement new inside m_bytes, so it needs an explicit destructor call
    // and must not be deleted.
    ~GuardedSet() { m_pSet->~FacilEventSet(); }
    FacilEventSet& Set() { return *m_pSet; }
    bool GuardsIntact() const
    {
        // One pass checks the area before the set and the one after it.
        for (size_t i = 0; i < GUARD; ++i)
            if (m_bytes[i] != 0xA5 || m_bytes[GUARD + sizeof(FacilEventSet) + i] != 0xA5)
                return false;
        return true;
    }
    std::string Blocks()
    {
        return std::string(reinterpret_cast<const char*>(&m_pSet->GetHeaderBlock()), sizeof(FdfSetHeaderBlock)) +
               std::string(reinterpret_cast<const char*>(&m_pSet->GetBodyBlock()), sizeof(FdfSetBodyBlock));
    }

private:
    // GUARD is a multiple of 16, so the set at m_bytes + GUARD keeps the alignment of the array.
    alignas(16) unsigned char m_bytes[GUARD + sizeof(FacilEventSet) + GUARD];
    FacilEventSet* m_pSet;
};

TEST_F(FacilEditor, NumbersOutsideTheBlocksReachNoMemory)
{
    // Words run from 0 to 256, so 257 is the first number past the end and -1 the last before the
    // start.
    const int numbers[] = {-1, -300, 257, 300, 600};
    for (int n : numbers) {
        SCOPED_TRACE(n);
        std::unique_ptr<GuardedSet> guarded(new GuardedSet);
        FacilEventSet& set = guarded->Set();
        std::string blocks = guarded->Blocks();
        EXPECT_EQ(-1, set.AddItemUsage(n, 130));
        set.RemoveItemUsage(n, 130);
        EXPECT_EQ(-1, set.SetUserItemsUsed(n));
        set.ClearUserItemsUsed(n);

        DeleteAllEvents();
        // One user item and one resource item, so that a missing range check would write both the
        // flag and a mask.
        FacilEvent* pEvent = AddEvent(FDF_KIND_POINT_EVENT, n, "OUT", {5, 131});
        set.AddEvent(pEvent);
        set.RemoveEvent(pEvent);
        // Adding and removing must balance even for an event that has no word in the header.
        EXPECT_EQ(0, pEvent->GetUseCount());
        set.RebuildBlocks(GetFacilEventList());
        set.RebuildBlocks(&set.GetEventList());
        // The set was new when the copy was taken, so a rebuild that skips the event also ends
        // with these same bytes.
        EXPECT_EQ(blocks, guarded->Blocks());
        EXPECT_TRUE(guarded->GuardsIntact());
    }
}

TEST_F(FacilEditor, AHighestNumberPast256ReadsNoWordPastTheBlock)
{
    // Words past the header block would be the body block's bytes, which
    // are all set here; an event numbered as such a word must not join.
    AddEvent(FDF_KIND_POINT_EVENT, 5, "IN");
    AddEvent(FDF_KIND_POINT_EVENT, 260, "PAST");
    FacilEventSet set;
    FdfSetBodyBlock body;
    memset(&body, 0xFF, sizeof body);
    // The body goes in first because SetHeaderBlock looks for members at once; the bytes behind
    // the header must be non-zero by then.
    set.SetBodyBlock(body);
    FdfSetHeaderBlock header;
    memset(&header, 0, sizeof header);
    header.nKind = FDF_KIND_SET_HEADER;
    // A loop that trusted this value would run on past word 256 and meet event 260.
    header.nHighestEvent = 1000;
    header.nMember[5] = 1;
    set.SetHeaderBlock(header);
    EXPECT_EQ(std::vector<int>{5}, Numbers(set.GetEventList()));
    set.RecomputeHighestEvent();
    // The claimed 1000 gives way to the highest word that is set, here 5.
    EXPECT_EQ(5, set.GetHeaderBlock().nHighestEvent);
}

std::vector<std::string> SetNames()
{
    std::vector<std::string> v;
    CObList* pList = GetFacilEventSetList();
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<FacilEventSet*>(pList->GetNext(pos))->GetName().GetString());
    return v;
}

TEST_F(FacilEditor, TheDefaultSetLeadsTheListAndTheStateEndsWhole)
{
    AddFacilEventSet(new FacilEventSet("IO", "io.fdf"));
    // Adding a set does not make it the current one; creating the default set does, as checked
    // below.
    EXPECT_EQ(nullptr, GetCurrentEventSet());
    FacilEventSet* pAll = CreateDefaultEventSet(GetFacilEventSetList());
    AddFacilEventSet(new FacilEventSet("IO", "io2.fdf"));
    // ALL was created after the first IO and still stands in front, and a second set of the same
    // name is accepted.
    EXPECT_EQ((std::vector<std::string>{"ALL", "IO", "IO"}), SetNames());
    EXPECT_EQ(std::string("all.fdf"), pAll->GetPath().GetString());
    EXPECT_TRUE(IsCurrentEventSet(pAll));
    EXPECT_FALSE(IsCurrentEventSet(FindFacilEventSet("IO")));
    EXPECT_EQ(std::string("io.fdf"), FindFacilEventSet("IO")->GetPath().GetString());
    EXPECT_EQ(nullptr, FindFacilEventSet("all"));
    // With two sets named IO, both look-up and removal take the first, so the one with io2.fdf is
    // left.
    RemoveFacilEventSet("IO");
    EXPECT_EQ((std::vector<std::string>{"ALL", "IO"}), SetNames());
    EXPECT_EQ(std::string("io2.fdf"), FindFacilEventSet("IO")->GetPath().GetString());

    AddEvent(FDF_KIND_POINT_EVENT, 1, "A");
    GetFacilItemList()->CreateStandardItems();
    DeleteFacilEditorState();
    EXPECT_EQ(nullptr, GetFacilEventList());
    EXPECT_EQ(nullptr, GetFacilItemList());
    EXPECT_EQ(nullptr, GetFacilEventSetList());
    EXPECT_EQ(nullptr, GetCurrentEventSet());
    DeleteFacilEditorState();  // nothing left to delete
    // The counts below need lists to exist again, and the new ones must hold nothing of the old
    // state.
    CreateFacilEditorState();
    EXPECT_EQ(0, GetFacilEventList()->GetCount());
    EXPECT_EQ(0, GetFacilItemList()->GetCount());
}

}  // namespace
