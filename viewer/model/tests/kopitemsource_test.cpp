// The item sources over a collection built in memory: what the own event's
// source offers and shows, a mixed selection stored into the view's two
// lists and read back, and the related event's source (visible items only,
// its own order, a missing event, one computation per view).
#include "qelgtest.h"

#include "kopdataview.h"
#include "kopevent.h"
#include "kopfixture.h"
#include "kopitem.h"
#include "kopitemsource.h"
#include "kopmultiview.h"
#include "koprelation.h"

#include <string>
#include <vector>

namespace {

using kopfix::MemoryCollection;

std::vector<std::string> Headers(const KYLI_List& list)
{
    std::vector<std::string> out;
    for (int i = 1; i <= list.Count(); ++i) out.push_back(static_cast<KopItem*>(list.Lookup(i))->GetHeader().Text());
    return out;
}

using Names = std::vector<std::string>;

struct Model {
    MemoryCollection m{21, "dawn"};
    KopEvent* exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    KopEvent* wait = m.AddEvent("Wait", "WAIT_EVENTS", 13);
    KopEventItem* hash = m.AddItem(exec, "HASH", kKopItemInteger, 7);
    KopEventItem* cpu = m.AddItem(exec, "CPU", kKopItemInteger, 8);
    KopEventItem* hidden = m.AddItem(exec, "HIDDEN", kKopItemInteger, 9);
    KopAggregateItem* total = m.AddAggregate(exec, "TOTAL");
    KopAggregateItem* mean = m.AddAggregate(exec, "MEAN");
    KopEventItem* waitName = m.AddItem(wait, "WNAME", kKopItemText, 3);
    KopEventItem* waitHidden = m.AddItem(wait, "WHIDDEN", kKopItemInteger, 4);
    KopEventItem* waitTime = m.AddItem(wait, "WTIME", kKopItemInteger, 5);
    KopRelation* toWait = new KopRelation(exec, KYVA_Int(1), "Wait", "Waits of the statement");
    KopRelation* toNowhere = new KopRelation(exec, KYVA_Int(2), "Missing", "Not in this collection");
    KopMultiView standard{&m.m_collection, 1};
    KopDataView* view = new KopDataView(&standard);

    Model()
    {
        hidden->SetVisible(0);
        waitHidden->SetVisible(0);
        exec->AdoptRelation(toWait);
        exec->AdoptRelation(toNowhere);
        standard.AddDataView(view);
        view->SetEvent(exec);
    }
};

TEST(KopEventItemSource, OffersTheVisibleItemsAggregatesFirstAndShowsTheViewsChoice)
{
    Model d;
    KopEventItemSource source;
    EXPECT_EQ((Names{"TOTAL", "MEAN", "HASH", "CPU"}), Headers(source.GetAvailableItems(d.view)));
    EXPECT_TRUE(source.GetSelectedItems(d.view).IsEmpty());

    // Another event: the available list follows at once.
    d.view->SetEvent(d.wait);
    EXPECT_EQ((Names{"WNAME", "WTIME"}), Headers(source.GetAvailableItems(d.view)));
    KYST_String caption;
    source.GetCaption(d.view, caption);
    EXPECT_STREQ("Wait", caption.Text());
}

TEST(KopEventItemSource, AMixedSelectionGoesIntoItsTwoListsAndReadsBackAggregatesFirst)
{
    Model d;
    KopEventItemSource source;
    KYLI_List& chosen = source.GetSelectedItems(d.view);
    for (KopItem* item : std::vector<KopItem*>{d.cpu, d.total, d.hash, d.mean}) chosen.Append(item);
    source.StoreSelection(d.view);
    EXPECT_EQ((Names{"CPU", "HASH"}), Headers(d.view->m_displayEventItems));
    EXPECT_EQ((Names{"TOTAL", "MEAN"}), Headers(d.view->m_displayAggregateItems));

    // A second store replaces what the first put there.
    chosen.Purge();
    chosen.Append(d.mean);
    source.StoreSelection(d.view);
    EXPECT_TRUE(d.view->m_displayEventItems.IsEmpty());
    EXPECT_EQ((Names{"MEAN"}), Headers(d.view->m_displayAggregateItems));

    d.view->m_displayEventItems.Append(d.cpu);
    d.view->m_displayEventItems.Append(d.hash);
    d.view->m_displayAggregateItems.Append(d.total);
    d.view->m_displayAggregateItems.Append(d.mean);   // already there: listed once
    KopEventItemSource fresh;
    EXPECT_EQ((Names{"MEAN", "TOTAL", "CPU", "HASH"}), Headers(fresh.GetSelectedItems(d.view)));
    // The copy computes afresh for the same view.
    KopItemSource* copy = static_cast<KopItemSource*>(fresh.Clone());
    EXPECT_EQ((Names{"MEAN", "TOTAL", "CPU", "HASH"}), Headers(copy->GetSelectedItems(d.view)));
    delete copy;
}

TEST(KopRelatedItemSource, OffersTheRelatedEventsVisibleItemsAndShowsTheChosenInItsOrder)
{
    Model d;
    KopRelatedItemSource source(d.toWait);
    EXPECT_EQ((Names{"WNAME", "WTIME"}), Headers(source.GetAvailableItems(d.view)));
    KYST_String caption;
    source.GetCaption(d.view, caption);
    EXPECT_STREQ("Wait", caption.Text());

    d.view->m_relatedDisplayItems.Append(d.waitTime);
    d.view->m_relatedDisplayItems.Append(d.waitName);
    d.view->m_relatedDisplayItems.Append(d.hash);   // another event's item is not this source's
    KopRelatedItemSource reading(d.toWait);
    EXPECT_EQ((Names{"WNAME", "WTIME"}), Headers(reading.GetSelectedItems(d.view)));

    // Computed once per view: the page's read-back list stays until the
    // store, which appends only what the view lacks.
    d.view->m_relatedDisplayItems.Purge();
    EXPECT_EQ((Names{"WNAME", "WTIME"}), Headers(reading.GetSelectedItems(d.view)));
    d.view->m_relatedDisplayItems.Append(d.waitTime);
    reading.StoreSelection(d.view);
    EXPECT_EQ((Names{"WTIME", "WNAME"}), Headers(d.view->m_relatedDisplayItems));

    // Another view makes both lists stale, whichever is asked first.
    KopDataView* other = new KopDataView(&d.standard);
    d.standard.AddDataView(other);
    other->SetEvent(d.exec);
    reading.GetAvailableItems(other);
    EXPECT_TRUE(reading.GetSelectedItems(other).IsEmpty());
}

TEST(KopRelatedItemSource, ARelationToAMissingEventOffersNothing)
{
    Model d;
    KopRelatedItemSource source(d.toNowhere);
    EXPECT_TRUE(source.GetAvailableItems(d.view).IsEmpty());
    EXPECT_TRUE(source.GetSelectedItems(d.view).IsEmpty());
    KYST_String caption;
    source.GetCaption(d.view, caption);
    EXPECT_STREQ("Missing", caption.Text());
}

}  // namespace
