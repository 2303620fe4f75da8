// Item sources: which items an item-list page may offer for a data view,
// which of them the view already shows, and how the user's choice is written
// back.  KopEventItemSource serves the view's own event (its event items and
// aggregate items), KopRelatedItemSource one relation's related event.
//
// Invariants:
//   1. Sources and their lists never own the items; items belong to their
//      events.
//   2. The list GetSelectedItems answers is the source's own; a page refills
//      it from its list box before StoreSelection.
#ifndef KOPITEMSOURCE_H
#define KOPITEMSOURCE_H

#include "kyel.h"
#include "kyst.h"

class KopDataView;
class KopRelation;

class KopItemSource : public KYEL_Element {
public:
    ~KopItemSource() override = default;
    KYEL_Element* Clone() const override = 0;
    // Writes the selected list into the view; nothing in the base.
    virtual void StoreSelection(KopDataView* view);
    virtual KYLI_List& GetAvailableItems(KopDataView* view) = 0;
    virtual KYLI_List& GetSelectedItems(KopDataView* view) = 0;
    virtual void GetCaption(KopDataView* view, KYST_String& text) = 0;
};

class KopEventItemSource : public KopItemSource {
public:
    KopEventItemSource() = default;
    KYEL_Element* Clone() const override;
    void StoreSelection(KopDataView* view) override;
    // Rebuilt on every call: the view's selectable items.
    KYLI_List& GetAvailableItems(KopDataView* view) override;
    // Rebuilt for another view or when dirty: display aggregate items, then
    // display event items, without duplicates.
    KYLI_List& GetSelectedItems(KopDataView* view) override;
    void GetCaption(KopDataView* view, KYST_String& text) override;

    KopDataView* m_pCachedView = nullptr;   // not owned
    KYLI_List m_available;                  // of KopItem, not owned
    int m_bAvailableDirty = 1;
    KYLI_List m_selected;                   // of KopItem, not owned
    int m_bSelectedDirty = 1;
};

class KopRelatedItemSource : public KopItemSource {
public:
    explicit KopRelatedItemSource(KopRelation* relation) : m_pRelation(relation) {}
    KYEL_Element* Clone() const override;
    // Appends each selected item to the view's related display items unless
    // it is there already.
    void StoreSelection(KopDataView* view) override;
    // The related event's visible items (loaded first when needed); none
    // when the related event is not in the collection.
    KYLI_List& GetAvailableItems(KopDataView* view) override;
    // The related event's items that the view's related display items hold,
    // in the related event's order.
    KYLI_List& GetSelectedItems(KopDataView* view) override;
    void GetCaption(KopDataView* view, KYST_String& text) override;
    KopRelation* GetRelation() const { return m_pRelation; }

    KopDataView* m_pCachedView = nullptr;   // not owned
    KopRelation* m_pRelation;               // not owned
    KYLI_List m_available;                  // of KopItem, not owned
    int m_bAvailableDirty = 1;
    KYLI_List m_selected;                   // of KopItem, not owned
    int m_bSelectedDirty = 1;
};

#endif
