// UIFDFItemList: the item list of the product being edited, and the
// functions on the editor's global item list.
//
// Invariants:
//   1. the product's own items come first, in load and then creation
//      order, followed by the standard items 129 to 149 in ascending order;
//   2. the anchor is the position of the first standard item (129), or
//      null while the list holds no standard item; own items are inserted
//      immediately before it;
//   3. the destructor deletes no item; DeleteAll does.
#ifndef UIFDFITEMLIST_H
#define UIFDFITEMLIST_H

#include "facilitem.h"
#include "fxcoll.h"

class CListBox;

class UIFDFItemList : public CObList
{
    DECLARE_DYNCREATE(UIFDFItemList)
public:
    UIFDFItemList();

    // Appends the 21 standard items in number order; item 129 becomes the anchor.
    void CreateStandardItems();
    FacilItem* FindByNumber(int nNumber) const;
    FacilItem* FindByName(const LythString& strName) const;
    FacilItem* FindByDisplayText(const LythString& strText) const;
    // The smallest number from 1 to 512 that no item has; 0 when none is free.
    int NextFreeNumber() const;
    // Inserts the item immediately before the anchor (at the tail without one).
    void InsertUserItem(FacilItem* pItem);
    // Removes the item from the list and deletes it.
    void RemoveItem(FacilItem* pItem);

    // The defining file's items: a new item (origin pOriginPath) for each
    // number the list lacks; a standard item without origin takes the
    // record's comment and column header and the origin; every record whose
    // number had an item is then compared (FacilItem::CompareWithRecord).
    void AddItemsFromFile(FdfItemRecord* const* ppRecords, const LythString* pOriginPath);
    // A further file's items: each record whose number has an item is
    // compared; the others are ignored.
    void CompareItemsFromFile(FdfItemRecord* const* ppRecords, const LythString* pOriginPath);

    // Every item's events-using count from CountEventsUsingItem.
    void UpdateEventUseCounts();
    // Empties the list box and appends every item's display text in list
    // order.  (Defined with the user interface.)
    void FillListBox(CListBox* pList);
    // A new zero-terminated array of pointers to every item's record, in
    // list order; the caller frees it with delete[].
    FdfItemRecord** BuildRecordArray();
    // Clears every origin that points at pPath (its event set ends).
    void ForgetOrigin(const LythString* pPath);
    void DeleteAll();

private:
    // The first item for which test(item) is true, or null.
    template <class Test>
    FacilItem* FindItem(Test test) const;

    POSITION m_posAnchor;
};

// The global item list (null while no editor is open) and the same
// operations on it.
UIFDFItemList* GetFacilItemList();
FacilItem* FindItemByNumber(int nNumber);
FacilItem* FindItemByName(const LythString& strName);
FacilItem* FindItemByDisplayText(const LythString& strText);
int NextFreeItemNumber();
void RemoveFacilItem(FacilItem* pItem);
void FillItemListBox(CListBox* pList);

#endif
