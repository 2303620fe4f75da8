// UIFDFItemList and the functions on the global item list.
#include "uifdfitemlist.h"

#include "facilevent.h"
#include "faciltext.h"

// Keeps the items of the product being edited in one linked list, own items ahead of the standard
// ones, and looks them up by linear search. The anchor position ties the methods together:
// CreateStandardItems sets it, InsertUserItem inserts before it, and RemoveItem and DeleteAll move
// or clear it. Loading a file either inserts an item for an unknown number or compares the record
// with the item already there. The free functions forward to the global list and have a fallback
// for when there is none.
IMPLEMENT_DYNCREATE(UIFDFItemList, CObList)

namespace {

const int FIRST_STANDARD_ITEM = 129;
const int LAST_STANDARD_ITEM = 149;
const int LAST_RESOURCE_ITEM = 135;
const int MAX_ITEM_NUMBER = 512;
const int USAGE_LEVEL = 1;
const int USAGE_COUNTER = 2;
const int TYPE_UNSIGNED_4 = 3;

}  // namespace

UIFDFItemList::UIFDFItemList() : m_posAnchor(nullptr)
{
}

// Appends at the tail, so own items already present stay in front. A second call without DeleteAll
// in between would add the numbers twice and move the anchor to the second 129.
void UIFDFItemList::CreateStandardItems()
{
    for (int n = FIRST_STANDARD_ITEM; n <= LAST_STANDARD_ITEM; ++n) {
        FacilItem* pItem = new FacilItem;
        // The name texts are consecutive resources in number order: item 131 takes the first id
        // plus 2.
        LythString strName = FacilText(IDS_FACIL_ITEM_FIRST + (n - FIRST_STANDARD_ITEM));
        pItem->SetNumber(n);
        pItem->SetName(strName);
        pItem->SetColumnHeader(strName);
        pItem->SetDataType(TYPE_UNSIGNED_4);
        pItem->SetLength(4);
        // Items 129 to 135 become counters and 136 to 149 levels.
        pItem->SetUsage(n <= LAST_RESOURCE_ITEM ? USAGE_COUNTER : USAGE_LEVEL);
        pItem->SetColumnWidth(10);
        POSITION pos = AddTail(pItem);
        if (n == FIRST_STANDARD_ITEM)
            m_posAnchor = pos;
    }
}

template <class Test>
FacilItem* UIFDFItemList::FindItem(Test test) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        FacilItem* pItem = static_cast<FacilItem*>(GetNext(pos));
        if (test(pItem))
            return pItem;
    }
    return nullptr;
}

FacilItem* UIFDFItemList::FindByNumber(int nNumber) const
{
    return FindItem([nNumber](FacilItem* p) { return p->GetNumber() == nNumber; });
}

FacilItem* UIFDFItemList::FindByName(const LythString& strName) const
{
    return FindItem([&strName](FacilItem* p) { return p->GetName() == strName; });
}

FacilItem* UIFDFItemList::FindByDisplayText(const LythString& strText) const
{
    return FindItem([&strText](FacilItem* p) { return p->GetDisplayText() == strText; });
}

int UIFDFItemList::NextFreeNumber() const
{
    // Each candidate is searched for in the whole list, so numbers held by standard items are
    // skipped too. With 1, 2 and 4 taken the answer is 3; with 1 to 128 and the standard items
    // taken it is 150.
    for (int n = 1; n <= MAX_ITEM_NUMBER; ++n)
        if (FindByNumber(n) == nullptr)
            return n;
    return 0;
}

void UIFDFItemList::InsertUserItem(FacilItem* pItem)
{
    if (m_posAnchor != nullptr)
        InsertBefore(m_posAnchor, pItem);
    else
        AddTail(pItem);
}

void UIFDFItemList::RemoveItem(FacilItem* pItem)
{
    POSITION pos = Find(pItem);
    // An item that is not in this list is left alone and not deleted.
    if (pos == nullptr)
        return;
    // The anchor has to move before RemoveAt, which makes the position invalid. Removing 129 moves
    // it to 130; removing the last item of the list makes it null, and InsertUserItem then
    // appends.
    if (pos == m_posAnchor) {
        // The next standard item keeps own items ahead of the standard ones.
        POSITION posNext = pos;
        GetNext(posNext);
        m_posAnchor = posNext;
    }
    RemoveAt(pos);
    delete pItem;
}

void UIFDFItemList::AddItemsFromFile(FdfItemRecord* const* ppRecords, const LythString* pOriginPath)
{
    // The text serves the comparison, while items keep the pointer itself as their origin. The
    // string behind it must therefore live until ForgetOrigin has cleared it.
    LythString strPath = pOriginPath ? *pOriginPath : LythString();
    for (; ppRecords != nullptr && *ppRecords != nullptr; ++ppRecords) {
        const FdfItemRecord& record = **ppRecords;
        FacilItem* pItem = FindByNumber(record.nNumber);
        if (pItem == nullptr) {
            // An item built from the record needs no comparison with it. A later record with the
            // same number in the same array finds this item and is compared.
            InsertUserItem(new FacilItem(record, pOriginPath));
            continue;
        }
        // The first defining file to reach a standard item supplies its comment and header. Once
        // an origin is set, later files are just compared, until ForgetOrigin clears it.
        if (FacilIsStandardItem(pItem->GetNumber()) && pItem->GetOriginPath() == nullptr) {
            pItem->SetOriginPath(pOriginPath);
            pItem->SetComment(FacilGetField(record.szComment));
            pItem->SetColumnHeader(FacilGetField(record.szColumnHeader));
        }
        pItem->CompareWithRecord(record, strPath);
    }
}

void UIFDFItemList::CompareItemsFromFile(FdfItemRecord* const* ppRecords, const LythString* pOriginPath)
{
    LythString strPath = pOriginPath ? *pOriginPath : LythString();
    for (; ppRecords != nullptr && *ppRecords != nullptr; ++ppRecords)
        if (FacilItem* pItem = FindByNumber((*ppRecords)->nNumber))
            pItem->CompareWithRecord(**ppRecords, strPath);
}

void UIFDFItemList::UpdateEventUseCounts()
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        FacilItem* pItem = static_cast<FacilItem*>(GetNext(pos));
        pItem->SetEventUseCount(CountEventsUsingItem(pItem->GetNumber()));
    }
}

FdfItemRecord** UIFDFItemList::BuildRecordArray()
{
    // One extra slot holds the terminating null, so an empty list still gives a valid array. The
    // entries point at the items' records and are usable as long as those items exist.
    FdfItemRecord** pp = new FdfItemRecord*[GetCount() + 1];
    int i = 0;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;)
        pp[i++] = &static_cast<FacilItem*>(GetNext(pos))->GetRecord();
    pp[i] = nullptr;
    return pp;
}

void UIFDFItemList::ForgetOrigin(const LythString* pPath)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        FacilItem* pItem = static_cast<FacilItem*>(GetNext(pos));
        // Origins are matched by address, not by text, so an equal path held in another string
        // does not count.
        if (pItem->GetOriginPath() == pPath)
            pItem->SetOriginPath(nullptr);
    }
}

void UIFDFItemList::DeleteAll()
{
    while (!IsEmpty())
        delete static_cast<FacilItem*>(RemoveHead());
    // The old position went with its node; without the reset a later insert would use a dead
    // position.
    m_posAnchor = nullptr;
}

FacilItem* FindItemByNumber(int nNumber)
{
    UIFDFItemList* pList = GetFacilItemList();
    return pList ? pList->FindByNumber(nNumber) : nullptr;
}

FacilItem* FindItemByName(const LythString& strName)
{
    UIFDFItemList* pList = GetFacilItemList();
    return pList ? pList->FindByName(strName) : nullptr;
}

FacilItem* FindItemByDisplayText(const LythString& strText)
{
    UIFDFItemList* pList = GetFacilItemList();
    return pList ? pList->FindByDisplayText(strText) : nullptr;
}

int NextFreeItemNumber()
{
    UIFDFItemList* pList = GetFacilItemList();
    // Without a list no number is taken, so the first one is free.
    return pList ? pList->NextFreeNumber() : 1;
}

// Without a global list nothing happens, and the item is not deleted either.
void RemoveFacilItem(FacilItem* pItem)
{
    if (UIFDFItemList* pList = GetFacilItemList())
        pList->RemoveItem(pItem);
}
