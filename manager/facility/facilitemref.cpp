// FacilItemRef and FacilItemRefList.
#include "facilitemref.h"

#include <string.h>

// Holds an event's item references as small record copies in a list that owns them. References
// enter by copying records or other lists, or by InsertSorted, which picks the place from the item
// number. They leave through RemoveRef or DeleteAll, which also delete them. BuildRecordArray
// lends out pointers into the live references, so its result depends on the list staying
// unchanged.
FacilItemRef::FacilItemRef(int nKind, int nItemNumber)
{
    memset(&m_record, 0, sizeof m_record);
    m_record.nKind = nKind;
    m_record.nItemNumber = nItemNumber;
}

FacilItemRef::FacilItemRef(const FdfItemRefRecord& record) : m_record(record)
{
}

FacilItemRef::FacilItemRef(const FacilItemRef& other) : CObject(), m_record(other.m_record)
{
}

FacilItemRefList::FacilItemRefList() = default;

FacilItemRefList::FacilItemRefList(FdfItemRefRecord* const* ppRecords)
{
    // Each record is copied, so the caller's array and records can go away afterwards.
    for (; ppRecords != nullptr && *ppRecords != nullptr; ++ppRecords)
        AddTail(new FacilItemRef(**ppRecords));
}

FacilItemRefList::FacilItemRefList(const FacilItemRefList& other) : CObList()
{
    CopyFrom(other);
}

FacilItemRefList::~FacilItemRefList()
{
    DeleteAll();
}

void FacilItemRefList::DeleteAll()
{
    // The base list holds plain object pointers, so each reference is taken off and deleted here.
    while (!IsEmpty())
        delete static_cast<FacilItemRef*>(RemoveHead());
}

void FacilItemRefList::CopyFrom(const FacilItemRefList& other)
{
    // Copying a list onto itself would otherwise delete the references before they could be
    // copied.
    if (&other == this)
        return;
    DeleteAll();
    for (POSITION pos = other.GetHeadPosition(); pos != nullptr;)
        AddTail(new FacilItemRef(*static_cast<const FacilItemRef*>(other.GetNext(pos))));
}

int FacilItemRefList::InsertSorted(FacilItemRef* pRef)
{
    if (IsEmpty()) {
        // The answer is -1 rather than 0, which lets a caller tell a first entry from an insertion
        // ahead of existing ones.
        AddTail(pRef);
        return -1;
    }
    int nNew = pRef->GetItemNumber();
    bool bNewIsUser = !FacilIsStandardItem(nNew);
    int nIndex = 0;
    for (POSITION pos = GetHeadPosition(); pos != nullptr; ++nIndex) {
        // GetNext moves pos on, so the position of the reference being tested is kept for
        // InsertBefore.
        POSITION posHere = pos;
        int nHere = static_cast<FacilItemRef*>(GetNext(pos))->GetItemNumber();
        // With 200, 130, 140 in the list, a new 135 passes 200 and 130 and lands before 140,
        // answer 2; a new user item 201 lands before 130, answer 1. An equal standard number does
        // not stop the search, so a duplicate goes after it.
        if (FacilIsStandardItem(nHere) && (nHere > nNew || bNewIsUser)) {
            InsertBefore(posHere, pRef);
            return nIndex;
        }
    }
    AddTail(pRef);
    return nIndex;
}

int FacilItemRefList::CountUserItems() const
{
    int n = 0;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;)
        if (!FacilIsStandardItem(static_cast<const FacilItemRef*>(GetNext(pos))->GetItemNumber()))
            ++n;
    return n;
}

FacilItemRef* FacilItemRefList::FindByItemNumber(int nItemNumber) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        FacilItemRef* pRef = static_cast<FacilItemRef*>(GetNext(pos));
        if (pRef->GetItemNumber() == nItemNumber)
            return pRef;
    }
    return nullptr;
}

FacilItemRef* FacilItemRefList::GetAtIndex(int nIndex) const
{
    POSITION pos = FindIndex(nIndex);
    return pos ? static_cast<FacilItemRef*>(GetAt(pos)) : nullptr;
}

bool FacilItemRefList::RemoveRef(FacilItemRef* pRef)
{
    // Looks for this very object, not for an equal item number.
    POSITION pos = Find(pRef);
    if (pos == nullptr)
        return false;
    RemoveAt(pos);
    delete pRef;
    return true;
}

FdfItemRefRecord** FacilItemRefList::BuildRecordArray()
{
    // One extra slot holds the terminating null, so an empty list still gives a valid array.
    FdfItemRefRecord** pp = new FdfItemRefRecord*[GetCount() + 1];
    int i = 0;
    // The pointers lead into the references themselves: changes made through them reach the list,
    // and they dangle once a reference is deleted.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;)
        pp[i++] = &static_cast<FacilItemRef*>(GetNext(pos))->GetRecord();
    pp[i] = nullptr;
    return pp;
}
