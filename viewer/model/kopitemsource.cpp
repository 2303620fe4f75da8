// The item sources of the item-list pages: the lists they offer and show,
// and how a page's choice is written back into the data view.
#include "kopitemsource.h"

#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "koplist.h"
#include "koprelation.h"

namespace {

// Both lists of a source are computed for one data view: another view makes
// both of them stale, whichever of them is asked for first.
void Track(KopDataView* view, KopDataView*& cached, int& availableDirty, int& selectedDirty)
{
    if (view == cached) return;
    cached = view;
    availableDirty = 1;
    selectedDirty = 1;
}

}  // namespace

void KopItemSource::StoreSelection(KopDataView*) {}

// ---------------------------------------------------------------------------
// The data view's own event

KYEL_Element* KopEventItemSource::Clone() const
{
    KopEventItemSource* copy = new KopEventItemSource;
    copy->m_pCachedView = m_pCachedView;
    return copy;
}

KYLI_List& KopEventItemSource::GetAvailableItems(KopDataView* view)
{
    // The view's event may change between two calls (the Event page), so
    // this list is never kept.
    m_available.Purge();
    if (view) view->GetSelectableItems(m_available);
    m_bAvailableDirty = 0;
    return m_available;
}

KYLI_List& KopEventItemSource::GetSelectedItems(KopDataView* view)
{
    if (view != m_pCachedView) {
        m_pCachedView = view;
        m_bSelectedDirty = 1;
    }
    if (m_bSelectedDirty) {
        m_selected.Purge();
        if (view) {
            KopAppendUnique(m_selected, view->m_displayAggregateItems);
            KopAppendUnique(m_selected, view->m_displayEventItems);
        }
        m_bSelectedDirty = 0;
    }
    return m_selected;
}

void KopEventItemSource::StoreSelection(KopDataView* view)
{
    if (!view) return;
    view->m_displayEventItems.Purge();
    view->m_displayAggregateItems.Purge();
    for (int i = 1; i <= m_selected.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(m_selected.Lookup(i));
        if (item->GetItemNumber().Get() == 0)
            view->m_displayAggregateItems.Append(item);
        else
            view->m_displayEventItems.Append(item);
    }
}

void KopEventItemSource::GetCaption(KopDataView* view, KYST_String& text)
{
    text.Copy(view && view->m_pEvent ? view->m_pEvent->GetName() : KYST_String());
}

// ---------------------------------------------------------------------------
// One relation's related event

KYEL_Element* KopRelatedItemSource::Clone() const
{
    KopRelatedItemSource* copy = new KopRelatedItemSource(m_pRelation);
    copy->m_pCachedView = m_pCachedView;
    return copy;
}

KYLI_List& KopRelatedItemSource::GetAvailableItems(KopDataView* view)
{
    Track(view, m_pCachedView, m_bAvailableDirty, m_bSelectedDirty);
    if (m_bAvailableDirty) {
        m_available.Purge();
        if (KopEvent* related = m_pRelation ? m_pRelation->GetRelatedEvent() : nullptr) {
            KYLI_List& items = related->GetItems();
            for (int i = 1; i <= items.Count(); ++i) {
                KopItem* item = static_cast<KopItem*>(items.Lookup(i));
                if (item->IsVisible() && !m_available.Contains(item)) m_available.Append(item);
            }
        }
        m_bAvailableDirty = 0;
    }
    return m_available;
}

KYLI_List& KopRelatedItemSource::GetSelectedItems(KopDataView* view)
{
    Track(view, m_pCachedView, m_bAvailableDirty, m_bSelectedDirty);
    if (m_bSelectedDirty) {
        m_selected.Purge();
        KopEvent* related = m_pRelation ? m_pRelation->GetRelatedEvent() : nullptr;
        if (related && view) {
            KYLI_List& items = related->GetItems();
            for (int i = 1; i <= items.Count(); ++i)
                if (view->m_relatedDisplayItems.Contains(items.Lookup(i))) m_selected.Append(items.Lookup(i));
        }
        m_bSelectedDirty = 0;
    }
    return m_selected;
}

void KopRelatedItemSource::StoreSelection(KopDataView* view)
{
    if (view) KopAppendUnique(view->m_relatedDisplayItems, m_selected);
}

void KopRelatedItemSource::GetCaption(KopDataView*, KYST_String& text)
{
    text.Copy(m_pRelation ? m_pRelation->GetRelatedEventName() : KYST_String());
}
