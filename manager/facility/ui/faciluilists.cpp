// The model's list-box members: how the pages and dialogs show events,
// items and event sets.  They live here so that the model includes no
// window header.
#include "facilevent.h"
#include "facileventset.h"
#include "faciltext.h"
#include "uifdfitemlist.h"

#include "faciluiselection.h"
#include "fxctrl.h"

namespace {

// An item's display text; a reference to an item the list lacks keeps its
// place in the list box under its number.
LythString ItemText(int nNumber)
{
    FacilItem* pItem = FindItemByNumber(nNumber);
    return pItem != nullptr ? pItem->GetDisplayText() : FacilDisplayText(IDS_FACIL_ITEM_DISPLAY, nNumber, "");
}

// Both ends count: 129 to 135 are the resource items and 136 to 149 the cross-facility items,
// while 128 and 150 are user items.
bool IsStandard(int nNumber)
{
    return nNumber >= 129 && nNumber <= 149;
}

// With pSkip given, an item also found in that list is left out. For start items {2, 130} and end
// items {130, 131}, FillStandardItems adds 130 from the first call and only 131 from the second;
// user item 2 is never listed.
void AppendStandard(CListBox* pList, const FacilItemRefList& refs, const FacilItemRefList* pSkip)
{
    for (POSITION pos = refs.GetHeadPosition(); pos != nullptr;) {
        int nNumber = static_cast<FacilItemRef*>(refs.GetNext(pos))->GetItemNumber();
        if (IsStandard(nNumber) && (pSkip == nullptr || pSkip->FindByItemNumber(nNumber) == nullptr))
            pList->AddString(ItemText(nNumber).GetString());
    }
}

}  // namespace

void FacilEvent::FillItemListBox(CListBox* pList, int nKind) const
{
    // Point and start kinds show the start items; every other kind value falls through to the end
    // items.
    const FacilItemRefList& refs =
        nKind == FDF_KIND_POINT_REF || nKind == FDF_KIND_START_REF ? m_startItems : m_endItems;
    pList->ResetContent();
    for (POSITION pos = refs.GetHeadPosition(); pos != nullptr;)
        pList->AddString(ItemText(static_cast<FacilItemRef*>(refs.GetNext(pos))->GetItemNumber()).GetString());
}

// The box is not cleared here, unlike in the other fill functions, so entries the caller put in
// before stay ahead in an unsorted box.
void FacilEvent::FillStandardItems(CListBox* pList) const
{
    AppendStandard(pList, m_startItems, nullptr);
    AppendStandard(pList, m_endItems, &m_startItems);
}

void FillEventListBox(CListBox* pList)
{
    pList->ResetContent();
    CObList* pEvents = GetFacilEventList();
    for (POSITION pos = pEvents ? pEvents->GetHeadPosition() : nullptr; pos != nullptr;)
        pList->AddString(static_cast<FacilEvent*>(pEvents->GetNext(pos))->GetDisplayText().GetString());
}

// Splits the events between two boxes: each member is added to pTarget and its entry removed from
// pSource. The source must therefore be filled with the event texts beforehand; a member it lacks
// is still shown in the target.
void FacilEventSet::FillEventList(CListBox* pTarget, CListBox* pSource)
{
    pTarget->ResetContent();
    for (POSITION pos = m_events.GetHeadPosition(); pos != nullptr;) {
        const LythString& strText = static_cast<FacilEvent*>(m_events.GetNext(pos))->GetDisplayText();
        pTarget->AddString(strText.GetString());
        int nIndex = pSource->FindStringExact(-1, strText.GetString());
        if (nIndex != LB_ERR)
            pSource->DeleteString(nIndex);
    }
}

// Each set gets an entry, even when two share a name, so the position and not the text identifies
// a set.
void FillEventSetListBox(CListBox* pList)
{
    pList->ResetContent();
    CObList* pSets = GetFacilEventSetList();
    for (POSITION pos = pSets ? pSets->GetHeadPosition() : nullptr; pos != nullptr;)
        pList->AddString(static_cast<FacilEventSet*>(pSets->GetNext(pos))->GetName().GetString());
}

void UIFDFItemList::FillListBox(CListBox* pList)
{
    pList->ResetContent();
    // Appended in list order even into a sorted list box: only entries
    // added later are placed by their text.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;)
        pList->InsertString(-1, static_cast<FacilItem*>(GetNext(pos))->GetDisplayText().GetString());
}

void FillItemListBox(CListBox* pList)
{
    if (UIFDFItemList* pItems = GetFacilItemList())
        pItems->FillListBox(pList);
    else
        pList->ResetContent();
}

std::vector<int> FacilSelectedIndexes(const CListBox& list)
{
    int nCount = list.GetSelCount();
    // LB_ERR is negative, so a failed count ends here too instead of sizing the vector.
    if (nCount <= 0)
        return std::vector<int>();
    std::vector<int> indexes(nCount);
    int nGot = list.GetSelItems(nCount, indexes.data());
    // Cut to the number really delivered, or to none when the call failed.
    indexes.resize(nGot > 0 ? nGot : 0);
    return indexes;
}

LythString FacilListText(const CListBox& list, int nIndex)
{
    CString str;
    list.GetText(nIndex, str);
    return LythString(str);
}

LythString FacilSelectedText(const CListBox& list, int& nIndex)
{
    // LB_ERR is -1, which gives the caller the promised index when nothing is selected.
    nIndex = list.GetCurSel();
    return nIndex == LB_ERR ? LythString() : FacilListText(list, nIndex);
}
