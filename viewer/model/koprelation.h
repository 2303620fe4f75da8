// A relation between two events of a collection: rows of the owner event
// correspond to rows of the related event through pairs of items.  Read
// from the event-relationship tables QEL_PHD_HEADER, QEL_PHD_EVENT and
// QEL_PHD_RELATED_ITEMS.
//
// Invariants:
//   1. The two pair lists always have the same length; pair n is the n-th
//      element of each.
//   2. The pair lists refer to items owned by events; a relation deletes
//      no item.  The owner event deletes its relations.
//
//   pairs: clear --GetItemPairs/LoadItemPairs, read--> loaded
//          (a failed read leaves the flag clear)
#ifndef KOPRELATION_H
#define KOPRELATION_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

class KopEvent;
class KopItem;

class KopRelation : public KYEL_Element {
public:
    KopRelation(KopEvent* owner, const KYVA_Int& eventId, const KYST_String& relatedEventName,
                const KYST_String& description);
    // Same owner, related event, id and texts; no pairs, flag clear.
    KYEL_Element* Clone() const override;

    // The event named by the related event name in the owner's collection
    // (ignoring case), found once and kept; null when there is none (the
    // search is repeated at the next call then).
    KopEvent* GetRelatedEvent();
    KYVA_Int GetEventId() const { return KYVA_Int(m_eventId.Get()); }
    // The pair lists, read first when the flag is clear.
    void GetItemPairs(KYLI_List*& items, KYLI_List*& relatedItems);
    // Appends the pairs of QEL_PHD_RELATED_ITEMS whose two names are both
    // found; a database failure shows the message stack.
    void LoadItemPairs();

    // For a model built in memory: appends one pair and counts the pairs
    // as read.
    void AdoptItemPair(KopItem* item, KopItem* relatedItem);

    KopEvent* GetOwner() const { return m_pOwner; }
    const KYST_String& GetDescription() const { return m_description; }
    const KYST_String& GetRelatedEventName() const { return m_relatedEventName; }

private:
    KopEvent* m_pOwner;                    // not owned
    KopEvent* m_pRelatedEvent = nullptr;   // not owned
    KYVA_Int m_eventId;                    // EVENT_ID of QEL_PHD_EVENT
    KYST_String m_description;             // DESCRIPTION
    KYST_String m_relatedEventName;        // RELATED_EVENT
    KYLI_List m_items;                     // of KopItem of the owner event
    KYLI_List m_relatedItems;              // of KopItem of the related event, or aggregate items
    int m_bItemPairsLoaded = 0;
};

#endif
