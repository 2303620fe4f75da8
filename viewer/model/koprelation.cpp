// Relations of an event and their item pairs.
#include "koprelation.h"

#include "kopcollection.h"
#include "kopevent.h"
#include "kopmessage.h"
#include "kydb.h"
#include "kyex.h"

KopRelation::KopRelation(KopEvent* owner, const KYVA_Int& eventId, const KYST_String& relatedEventName,
                         const KYST_String& description)
    : m_pOwner(owner), m_eventId(eventId.Get()), m_description(description), m_relatedEventName(relatedEventName)
{
}

KYEL_Element* KopRelation::Clone() const
{
    KopRelation* copy = new KopRelation(m_pOwner, m_eventId, m_relatedEventName, m_description);
    // Passing on an event already found spares the copy its own search.
    copy->m_pRelatedEvent = m_pRelatedEvent;
    return copy;
}

KopEvent* KopRelation::GetRelatedEvent()
{
    // Null stands both for "not searched yet" and for "not found", which is why a failed search is
    // repeated.
    if (!m_pRelatedEvent)
        m_pRelatedEvent = m_pOwner->GetFacility()->m_pCollection->FindEventByName(m_relatedEventName);
    return m_pRelatedEvent;
}

// Hands out the relation's own lists, not copies, so callers must not delete them or change one
// without the other. Both may be empty when no stored pair could be matched.
void KopRelation::GetItemPairs(KYLI_List*& items, KYLI_List*& relatedItems)
{
    if (!m_bItemPairsLoaded) LoadItemPairs();
    items = &m_items;
    relatedItems = &m_relatedItems;
}

// Setting the flag keeps GetItemPairs from reading the database and adding stored pairs to those
// given here.
void KopRelation::AdoptItemPair(KopItem* item, KopItem* relatedItem)
{
    m_items.Append(item);
    m_relatedItems.Append(relatedItem);
    m_bItemPairsLoaded = 1;
}

void KopRelation::LoadItemPairs()
{
    static const KYST_String pairs("SELECT DISTINCT ITEM, RELATED_ITEM FROM QEL_PHD_RELATED_ITEMS WHERE EVENT_ID=:1");
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYST_String itemName, relatedName;
        KYLI_List binds, defines;
        binds.Append(&m_eventId);
        defines.Append(&itemName);
        defines.Append(&relatedName);
        KYDB_Stream* stream = txn.OpenStream(pairs, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            // Names are turned into items here: the first is looked up in the owner event, the
            // second in the related event. GetRelatedEvent searches only until it has found the
            // event.
            KopItem* item = m_pOwner->FindItem(itemName);
            KopEvent* related = GetRelatedEvent();
            // A related name that is no event of the collection names the
            // owner's own statistic table: its items are aggregate items.
            KopItem* relatedItem = related ? related->FindItem(relatedName) : m_pOwner->FindAggregateItem(relatedName);
            // A pair with an unknown name is skipped as a whole; appending just one half would
            // shift all later pairs against each other.
            if (!item || !relatedItem) continue;
            m_items.Append(item);
            m_relatedItems.Append(relatedItem);
        }
        txn.CloseStream(stream);
        txn.Commit();
        // Set only after the commit, so an exception leaves it clear.
        m_bItemPairsLoaded = 1;
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

// Works in two levels: the outer stream gives the headers of the facility's number and vendor, and
// for each header that applies an inner query finds the rows naming this event. Each of those rows
// becomes one relation.
void KopEvent::LoadRelations()
{
    static const KYST_String headers(
        "SELECT DISTINCT HEADER_ID, FACILITY_VERSION FROM QEL_PHD_HEADER WHERE FACILITY_NUMBER=:1 AND VENDOR=:2");
    static const KYST_String events(
        "SELECT DISTINCT EVENT_ID, DESCRIPTION, RELATED_EVENT FROM QEL_PHD_EVENT WHERE HEADER_ID=:1 AND EVENT=:2");
    try {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYVA_Int headerId;
        KYST_String version;
        KYLI_List binds, defines;
        KopFacility* facility = GetFacility();
        binds.Append(&facility->m_facilityNumber);
        binds.Append(&facility->m_vendor);
        defines.Append(&headerId);
        defines.Append(&version);
        KYDB_Stream* stream = txn.OpenStream(headers, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            // Every header up to the facility's version applies, compared as
            // dotted numbers (a header for 10.0 is above 8.0).
            if (KopCompareVersions(facility->m_facilityVersion, version) < 0) continue;
            // A transaction of its own, because the header stream is still open and is read
            // further afterwards.
            KYDB_ReadOnlyTxn eventTxn(KYDB_Connection::Target());
            KYVA_Int eventId;
            KYST_String description, relatedEvent;
            // The bind list needs the address of a string that lives until the stream is closed.
            KYST_String name(GetName());
            KYLI_List eventBinds, eventDefines;
            eventBinds.Append(&headerId);
            eventBinds.Append(&name);
            eventDefines.Append(&eventId);
            eventDefines.Append(&description);
            eventDefines.Append(&relatedEvent);
            KYDB_Stream* eventStream = eventTxn.OpenStream(events, &eventBinds, &eventDefines);
            while (eventStream->Fetch() == KY_STATUS_OK)
                m_relations.Append(new KopRelation(this, eventId, relatedEvent, description));
            eventTxn.CloseStream(eventStream);
            eventTxn.Commit();
        }
        // Also set when no row matched: an event without relations counts as loaded.
        m_bRelationsLoaded = 1;
        txn.CloseStream(stream);
        txn.Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}
