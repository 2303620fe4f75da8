// FacilEvent and the functions on the global event list.
#include "facilevent.h"

#include "faciltext.h"

// Keeps an event as a fixed record with two lists of item references, and searches, numbers, loads
// and exports the events of the global list. Text enters and leaves the record through
// FacilSetField and FacilGetField. The look-ups share the FindEvent template, and number
// allocation, loading and counting build on it. Searches treat a missing list as empty, but
// AddFacilEvent needs the list to exist. Exported entries point into the live events, so they are
// usable only as long as those events are.
FacilEvent::FacilEvent() : m_nUseCount(0)
{
    memset(&m_record, 0, sizeof m_record);
}

FacilEvent::FacilEvent(const FdfEventEntry& entry)
    : m_nUseCount(0), m_startItems(entry.ppStartRefs), m_endItems(entry.ppEndRefs)
{
    if (entry.pEvent != nullptr)
        m_record = *entry.pEvent;
    else
        memset(&m_record, 0, sizeof m_record);
}

FacilEvent::FacilEvent(const FacilEvent& other)
    : CObject(), m_nUseCount(other.m_nUseCount), m_record(other.m_record), m_startItems(other.m_startItems),
      m_endItems(other.m_endItems)
{
}

// Overwrites the contents in place, so pointers to this event in the global list stay valid.
// Unlike the copy constructor it takes over the display text too; if that is empty, the next
// GetDisplayText builds it.
void FacilEvent::RestoreFrom(const FacilEvent& copy)
{
    m_nUseCount = copy.m_nUseCount;
    m_record = copy.m_record;
    m_startItems.CopyFrom(copy.m_startItems);
    m_endItems.CopyFrom(copy.m_endItems);
    m_strDisplayText = copy.m_strDisplayText;
}

LythString FacilEvent::GetName() const
{
    return FacilGetField(m_record.szName);
}

void FacilEvent::SetName(const LythString& strName)
{
    FacilSetField(m_record.szName, strName.GetString());
}

LythString FacilEvent::GetReportHeader() const
{
    return FacilGetField(m_record.szReportHeader);
}

void FacilEvent::SetReportHeader(const LythString& strHeader)
{
    FacilSetField(m_record.szReportHeader, strHeader.GetString());
}

LythString FacilEvent::GetComment() const
{
    return FacilGetField(m_record.szComment);
}

void FacilEvent::SetComment(const LythString& strComment)
{
    FacilSetField(m_record.szComment, strComment.GetString());
}

const LythString& FacilEvent::GetDisplayText()
{
    // The setters do not clear the cached text. After SetNumber changes 5 to 6, the text still
    // shows 5 until BuildDisplayText is called.
    if (m_strDisplayText.IsEmpty())
        BuildDisplayText();
    return m_strDisplayText;
}

void FacilEvent::BuildDisplayText()
{
    m_strDisplayText = FacilDisplayText(IDS_FACIL_EVENT_DISPLAY, GetNumber(), GetName());
}

int FacilEvent::AddItemRef(int nItemNumber, int nKind)
{
    FacilItemRefList& list = nKind == FDF_KIND_END_REF ? m_endItems : m_startItems;
    return list.InsertSorted(new FacilItemRef(nKind, nItemNumber));
}

void FacilEvent::RemoveItemRef(FacilItemRef* pRef)
{
    // By where the reference is, not by its kind: a reference whose kind
    // does not fit its list must not be deleted while still listed.
    if (!m_startItems.RemoveRef(pRef))
        m_endItems.RemoveRef(pRef);
}

FacilItemRef* FacilEvent::GetItemRefAt(int nIndex, int nKind) const
{
    return (nKind == FDF_KIND_END_REF ? m_endItems : m_startItems).GetAtIndex(nIndex);
}

bool FacilEvent::HasUserItems() const
{
    return m_startItems.CountUserItems() > 0 || m_endItems.CountUserItems() > 0;
}

bool FacilEvent::ReferencesItem(int nItemNumber) const
{
    return m_startItems.FindByItemNumber(nItemNumber) != nullptr || m_endItems.FindByItemNumber(nItemNumber) != nullptr;
}

void FacilEvent::GetEventEntry(FdfEventEntry& entry)
{
    entry.pEvent = &m_record;
    entry.ppStartRefs = m_startItems.BuildRecordArray();
    entry.ppEndRefs = m_endItems.BuildRecordArray();
}

// ---------------------------------------------------------------------------
// The global event list

namespace {

template <class Test>
FacilEvent* FindEvent(Test test)
{
    CObList* pList = GetFacilEventList();
    for (POSITION pos = pList ? pList->GetHeadPosition() : nullptr; pos != nullptr;) {
        // GetNext moves pos on before the test runs; the first match in list order wins.
        FacilEvent* pEvent = static_cast<FacilEvent*>(pList->GetNext(pos));
        if (test(pEvent))
            return pEvent;
    }
    return nullptr;
}

}  // namespace

FacilEvent* FindEventByNumber(int nNumber)
{
    return FindEvent([nNumber](FacilEvent* p) { return p->GetNumber() == nNumber; });
}

FacilEvent* FindEventByName(const LythString& strName)
{
    return FindEvent([&strName](FacilEvent* p) { return p->GetName() == strName; });
}

FacilEvent* FindEventByDisplayText(const LythString& strText)
{
    // Compares the cached texts, and builds those that are still empty along the way.
    return FindEvent([&strText](FacilEvent* p) { return p->GetDisplayText() == strText; });
}

int NextFreeEventNumber()
{
    // With the numbers 1, 2 and 4 taken, the answer is 3.
    for (int n = 1; n <= FDF_MAX_EVENT_NUMBER; ++n)
        if (FindEventByNumber(n) == nullptr)
            return n;
    return 0;
}

void CreateEventsFromFile(FdfEventEntry* const* ppEntries)
{
    for (; ppEntries != nullptr && *ppEntries != nullptr; ++ppEntries) {
        const FdfEventEntry& entry = **ppEntries;
        // Each new event joins the list at once, so a number repeated within the same array is
        // also caught, and its first entry wins.
        if (entry.pEvent != nullptr && FindEventByNumber(entry.pEvent->nNumber) == nullptr)
            AddFacilEvent(new FacilEvent(entry));
    }
}

bool AllEventsKnown(FdfEventEntry* const* ppEntries)
{
    for (; ppEntries != nullptr && *ppEntries != nullptr; ++ppEntries)
        if ((*ppEntries)->pEvent == nullptr || FindEventByNumber((*ppEntries)->pEvent->nNumber) == nullptr)
            return false;
    return true;
}

int CountEventsUsingItem(int nItemNumber)
{
    int n = 0;
    // The test returns false for every event, so FindEvent walks the whole list and its result is
    // ignored. An event that has the item in both lists counts once.
    FindEvent([&n, nItemNumber](FacilEvent* p) {
        if (p->ReferencesItem(nItemNumber))
            ++n;
        return false;
    });
    return n;
}

FdfEventEntry** BuildEventEntries()
{
    CObList* pList = GetFacilEventList();
    int nCount = pList ? pList->GetCount() : 0;
    // The extra element holds the closing null. Without a list the result is an array of just that
    // null, not a null pointer.
    FdfEventEntry** ppEntries = new FdfEventEntry*[nCount + 1];
    int i = 0;
    for (POSITION pos = pList ? pList->GetHeadPosition() : nullptr; pos != nullptr; ++i) {
        ppEntries[i] = new FdfEventEntry;
        static_cast<FacilEvent*>(pList->GetNext(pos))->GetEventEntry(*ppEntries[i]);
    }
    ppEntries[i] = nullptr;
    return ppEntries;
}

void FreeEventEntries(FdfEventEntry** ppEntries)
{
    if (ppEntries == nullptr)
        return;
    // Frees the arrays and the entries but not pEvent, which points at a record inside a live
    // event.
    for (FdfEventEntry** pp = ppEntries; *pp != nullptr; ++pp) {
        delete[] (*pp)->ppStartRefs;
        delete[] (*pp)->ppEndRefs;
        delete *pp;
    }
    delete[] ppEntries;
}

void AddFacilEvent(FacilEvent* pEvent)
{
    // The list takes over the event. Nothing here checks for a number already in use;
    // CreateEventsFromFile does that before calling.
    GetFacilEventList()->AddTail(pEvent);
}

void RemoveFacilEvent(FacilEvent* pEvent)
{
    CObList* pList = GetFacilEventList();
    POSITION pos = pList ? pList->Find(pEvent) : nullptr;
    // An event that is not in the list is not deleted. The use count is not consulted, so event
    // sets must have let go of the event beforehand.
    if (pos == nullptr)
        return;
    pList->RemoveAt(pos);
    delete pEvent;
}

void DeleteAllEvents()
{
    CObList* pList = GetFacilEventList();
    // Takes each event off the list before deleting it. The emptied list itself stays usable.
    while (pList != nullptr && !pList->IsEmpty())
        delete static_cast<FacilEvent*>(pList->RemoveHead());
}
