// FacilEventSet and the functions on the event-set list.
#include "facileventset.h"

#include "facilevent.h"
#include "faciltext.h"
#include "uifdfitemlist.h"

#include <string.h>

#include <initializer_list>

namespace {

// Keeps an event set in two forms side by side: a list of event pointers, and two fixed blocks
// with a membership word and an item-usage entry per event number. AddEvent and RemoveEvent change
// the list, the words and the events' use counts together, while RebuildBlocks recomputes just the
// blocks from a given list. Event numbers pass a bounds check or a clamp before they index a
// block. The free functions manage the editor's list of sets and one shared current-set pointer,
// which the removing functions clear before they delete the set it names.
bool HasWord(int n)
{
    return n >= 0 && n <= FDF_MAX_EVENT_WORD;
}

// Caps the upper end alone: 300 becomes 256, while a negative number passes through and makes the
// loops that use it run zero times.
int Clamped(int nHighest)
{
    return nHighest > FDF_MAX_EVENT_WORD ? FDF_MAX_EVENT_WORD : nHighest;
}

}  // namespace

FacilEventSet::FacilEventSet()
{
    ResetBlocks();
}

FacilEventSet::FacilEventSet(const LythString& strName, const LythString& strPath)
    : m_strName(strName), m_strPath(strPath)
{
    ResetBlocks();
}

// The copy does not count as a user of its events, so ReleaseEvents must not be called on it: that
// would lower counts it never raised. Its path is a separate text, so no item origin moves to the
// copy.
FacilEventSet::FacilEventSet(const FacilEventSet& other)
    : CObject(), m_strName(other.m_strName), m_header(other.m_header), m_body(other.m_body),
      m_strPath(other.m_strPath)
{
    for (POSITION pos = other.m_events.GetHeadPosition(); pos != nullptr;)
        m_events.AddTail(other.m_events.GetNext(pos));
}

FacilEventSet::~FacilEventSet()
{
    // Items keep the address of this path as their origin; once the set is
    // gone it would point nowhere.
    if (UIFDFItemList* pItems = GetFacilItemList())
        pItems->ForgetOrigin(&m_strPath);
}

void FacilEventSet::ResetBlocks()
{
    // Zeroing comes first because it covers the kind fields as well; set earlier, they would be
    // wiped.
    memset(&m_header, 0, sizeof m_header);
    memset(&m_body, 0, sizeof m_body);
    m_header.nKind = FDF_KIND_SET_HEADER;
    m_header.nHighestEvent = 0;
    m_body.nKind = FDF_KIND_SET_BODY;
}

FdfItemUsage* FacilEventSet::UsageOf(int nEvent)
{
    return HasWord(nEvent) ? &m_body.usage[nEvent] : nullptr;
}

void FacilEventSet::SetHeaderBlock(const FdfSetHeaderBlock& block)
{
    m_header = block;
    // Starts at word 0, so a block whose highest number is 0 still has that one word checked.
    for (int n = 0; n <= Clamped(m_header.nHighestEvent); ++n) {
        if (m_header.nMember[n] == 0)
            continue;
        if (FacilEvent* pEvent = FindEventByNumber(n)) {
            m_events.AddTail(pEvent);
            pEvent->IncrementUseCount();
        }
    }
}

void FacilEventSet::SetBodyBlock(const FdfSetBodyBlock& block)
{
    m_body = block;
}

void FacilEventSet::AddEvent(FacilEvent* pEvent)
{
    m_events.AddTail(pEvent);
    pEvent->IncrementUseCount();
    int n = pEvent->GetNumber();
    // An event whose number has no word stays listed and counted; just the blocks leave it out.
    if (!HasWord(n))
        return;
    m_header.nMember[n] = 1;
    if (n > m_header.nHighestEvent)
        m_header.nHighestEvent = n;
}

void FacilEventSet::RemoveEvent(FacilEvent* pEvent)
{
    if (POSITION pos = m_events.Find(pEvent)) {
        m_events.RemoveAt(pos);
        // The count drops only if the event was found in the list, so removing an event that is
        // not a member cannot lower it.
        pEvent->DecrementUseCount();
    }
    int n = pEvent->GetNumber();
    if (!HasWord(n))
        return;
    // The word must be cleared before the scan below, which starts at the old highest number and
    // would otherwise find it again. With words 3 and 7 set, removing 7 scans 7, 6, 5, 4 and stops
    // at 3.
    m_header.nMember[n] = 0;
    if (n == m_header.nHighestEvent)
        RecomputeHighestEvent();
    FdfItemUsage& usage = m_body.usage[n];
    usage.nResourceMask = 0;
    usage.nCrossMask = 0;
    usage.bUserItems = 0;
}

void FacilEventSet::RecomputeHighestEvent()
{
    int nHighest = 0;
    // Word 0 need not be scanned, since the result is 0 with or without it.
    for (int n = Clamped(m_header.nHighestEvent); n >= 1; --n)
        if (m_header.nMember[n] != 0) {
            nHighest = n;
            break;
        }
    m_header.nHighestEvent = nHighest;
}

namespace {

// The mask and bit of a standard item in an item-usage entry; false for
// any other item number.
bool ItemBit(FdfItemUsage& usage, int nItem, uint32_t*& pMask, uint32_t& nBit)
{
    // Each range maps to bits from 0 up: item 131 gives bit 2 (value 4) of the resource mask, item
    // 149 gives bit 13 (value 8192) of the cross mask. The two output arguments are left unset
    // when the answer is false.
    if (nItem >= 129 && nItem <= 135) {
        pMask = &usage.nResourceMask;
        nBit = 1u << (nItem - 129);
        return true;
    }
    if (nItem >= 136 && nItem <= 149) {
        pMask = &usage.nCrossMask;
        nBit = 1u << (nItem - 136);
        return true;
    }
    return false;
}

}  // namespace

int FacilEventSet::AddItemUsage(int nEvent, int nItem)
{
    FdfItemUsage* pUsage = UsageOf(nEvent);
    uint32_t* pMask;
    uint32_t nBit;
    // The order of the tests matters: the entry must exist before ItemBit takes a reference to it,
    // and pMask and nBit have values only after ItemBit answers true.
    if (pUsage == nullptr || !ItemBit(*pUsage, nItem, pMask, nBit) || (*pMask & nBit) != 0)
        return -1;
    *pMask |= nBit;
    return 1;
}

void FacilEventSet::RemoveItemUsage(int nEvent, int nItem)
{
    FdfItemUsage* pUsage = UsageOf(nEvent);
    uint32_t* pMask;
    uint32_t nBit;
    if (pUsage != nullptr && ItemBit(*pUsage, nItem, pMask, nBit))
        *pMask &= ~nBit;
}

int FacilEventSet::SetUserItemsUsed(int nEvent)
{
    FdfItemUsage* pUsage = UsageOf(nEvent);
    if (pUsage == nullptr || pUsage->bUserItems == 1)
        return -1;
    pUsage->bUserItems = 1;
    return 1;
}

void FacilEventSet::ClearUserItemsUsed(int nEvent)
{
    if (FdfItemUsage* pUsage = UsageOf(nEvent))
        pUsage->bUserItems = 0;
}

void FacilEventSet::RestoreFrom(const FacilEventSet& copy)
{
    m_strName = copy.m_strName;
    // Assigning into the existing member keeps its address, so items that hold it as their origin
    // stay linked and see the restored path.
    m_strPath = copy.m_strPath;
    // Must come before SetHeaderBlock, which appends to the list and raises use counts; otherwise
    // events in both states would be listed and counted twice.
    ReleaseEvents();
    SetHeaderBlock(copy.m_header);
    SetBodyBlock(copy.m_body);
}

void FacilEventSet::ReleaseEvents()
{
    while (!m_events.IsEmpty())
        static_cast<FacilEvent*>(m_events.RemoveHead())->DecrementUseCount();
}

void FacilEventSet::RebuildBlocks(const CObList* pEvents)
{
    if (pEvents == nullptr)
        return;
    // An empty list, unlike a null one, gets this far and leaves both blocks with no members.
    ResetBlocks();
    for (POSITION pos = pEvents->GetHeadPosition(); pos != nullptr;) {
        const FacilEvent* pEvent = static_cast<const FacilEvent*>(pEvents->GetNext(pos));
        int n = pEvent->GetNumber();
        FdfItemUsage* pUsage = UsageOf(n);
        if (pUsage == nullptr)
            continue;
        m_header.nMember[n] = 1;
        if (n > m_header.nHighestEvent)
            m_header.nHighestEvent = n;
        // Start and end references feed the same usage entry, so an item in both sets its bit
        // once. Items 130, 137 and 200 give resource mask 2, cross mask 2 and the user items flag.
        for (const FacilItemRefList* pRefs : {&pEvent->GetStartItems(), &pEvent->GetEndItems()})
            for (POSITION posRef = pRefs->GetHeadPosition(); posRef != nullptr;) {
                int nItem = static_cast<const FacilItemRef*>(pRefs->GetNext(posRef))->GetItemNumber();
                uint32_t* pMask;
                uint32_t nBit;
                if (ItemBit(*pUsage, nItem, pMask, nBit))
                    *pMask |= nBit;
                else
                    pUsage->bUserItems = 1;
            }
    }
}

// ---------------------------------------------------------------------------
// The event-set list

namespace {

// Not owned: the event-set list owns the sets, and this pointer only marks one of them.
FacilEventSet* g_pCurrentSet = nullptr;

}  // namespace

FacilEventSet* GetCurrentEventSet()
{
    return g_pCurrentSet;
}

void SetCurrentEventSet(FacilEventSet* pSet)
{
    g_pCurrentSet = pSet;
}

bool IsCurrentEventSet(const FacilEventSet* pSet)
{
    // Without the null test, a null argument would count as current whenever no set is current.
    return pSet != nullptr && pSet == g_pCurrentSet;
}

FacilEventSet* CreateDefaultEventSet(CObList* pList)
{
    FacilEventSet* pSet = new FacilEventSet(FacilText(IDS_FACIL_ALL_SET), FacilText(IDS_FACIL_ALL_SET_PATH));
    pList->AddHead(pSet);
    SetCurrentEventSet(pSet);
    return pSet;
}

FacilEventSet* FindFacilEventSet(const LythString& strName)
{
    CObList* pList = GetFacilEventSetList();
    // A missing list is searched like an empty one. The search stops at the first match, so among
    // sets that share a name the one nearest the head is found.
    for (POSITION pos = pList ? pList->GetHeadPosition() : nullptr; pos != nullptr;) {
        FacilEventSet* pSet = static_cast<FacilEventSet*>(pList->GetNext(pos));
        if (pSet->GetName() == strName)
            return pSet;
    }
    return nullptr;
}

FacilEventSet* GetFacilEventSetAt(int nIndex)
{
    CObList* pList = GetFacilEventSetList();
    // A negative index is turned away before FindIndex sees it.
    POSITION pos = pList != nullptr && nIndex >= 0 ? pList->FindIndex(nIndex) : nullptr;
    return pos != nullptr ? static_cast<FacilEventSet*>(pList->GetAt(pos)) : nullptr;
}

void AddFacilEventSet(FacilEventSet* pSet)
{
    // The list must exist at this point, and it owns the set from here on.
    GetFacilEventSetList()->AddTail(pSet);
}

void RemoveFacilEventSet(const LythString& strName)
{
    // An unknown name yields null, which the overload below ignores.
    RemoveFacilEventSet(FindFacilEventSet(strName));
}

void RemoveFacilEventSet(FacilEventSet* pSet)
{
    CObList* pList = GetFacilEventSetList();
    POSITION pos = pSet != nullptr && pList != nullptr ? pList->Find(pSet) : nullptr;
    // A set that is not in the list is not deleted and stays with its holder.
    if (pos == nullptr)
        return;
    pList->RemoveAt(pos);
    if (pSet == g_pCurrentSet)
        g_pCurrentSet = nullptr;
    // The destructor does not lower the events' use counts; where they should drop, ReleaseEvents
    // has to run before this.
    delete pSet;
}

void DeleteAllEventSets(CObList* pList)
{
    while (pList != nullptr && !pList->IsEmpty()) {
        FacilEventSet* pSet = static_cast<FacilEventSet*>(pList->RemoveHead());
        // Cleared inside the loop so that the current pointer never outlives its set. The list
        // object itself is emptied, not deleted.
        if (pSet == g_pCurrentSet)
            g_pCurrentSet = nullptr;
        delete pSet;
    }
}
