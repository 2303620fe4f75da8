// FacilEventSet: one event set of the product being edited (a named choice
// of events, and of the items each records, stored in a file of its own),
// and the functions on the editor's event-set list and current set.
//
// Invariants (kept by the operations below; the current "ALL" set's list
// and membership words are not maintained after loading, its blocks are
// rebuilt before it is written):
//   1. an event is in the events list exactly when the membership word of
//      its number is 1; the highest number is the largest number whose word
//      is 1 (0 when none);
//   2. an event's use count counts the sets whose events list holds it;
//   3. the events list owns nothing: the global event list owns the events;
//   4. no operation reads or writes a membership word or item-usage entry
//      outside 0 to 256, whatever a highest number or event number says.
#ifndef FACILEVENTSET_H
#define FACILEVENTSET_H

#include "asonde.h"
#include "fxcoll.h"
#include "lythstring.h"

class CListBox;
class FacilEvent;

class FacilEventSet : public CObject
{
public:
    // Empty name and path, no events; both blocks zeroed, then header kind
    // 9 with highest number 0, body kind 10.
    FacilEventSet();
    FacilEventSet(const LythString& strName, const LythString& strPath);
    // Name, path, both blocks byte for byte and the same event pointers in
    // the same order; use counts are not changed.
    FacilEventSet(const FacilEventSet& other);
    // Releases the texts and the list, and clears every item origin that
    // points at this set's path; the events are not touched.
    ~FacilEventSet() override;

    const LythString& GetName() const { return m_strName; }
    void SetName(const LythString& strName) { m_strName = strName; }
    // The path text itself: items keep its address as their origin.
    const LythString& GetPath() const { return m_strPath; }
    void SetPath(const LythString& strPath) { m_strPath = strPath; }
    CObList& GetEventList() { return m_events; }
    const CObList& GetEventList() const { return m_events; }
    FdfSetHeaderBlock& GetHeaderBlock() { return m_header; }
    FdfSetBodyBlock& GetBodyBlock() { return m_body; }

    // Copies the block, then lists (without emptying the list first) the
    // event of every number from 0 to the block's highest (at most 256)
    // whose word is not 0, incrementing its use count; numbers no event has
    // are skipped and their words kept.
    void SetHeaderBlock(const FdfSetHeaderBlock& block);
    void SetBodyBlock(const FdfSetBodyBlock& block);
    void AddEvent(FacilEvent* pEvent);
    // Unlists the event (its use count drops when it was listed), clears
    // its word and the masks and user items flag of its usage entry (the
    // reserved bytes stay) and recomputes the highest number when it was
    // the highest.
    void RemoveEvent(FacilEvent* pEvent);
    // From the current highest (at most 256) down to 1: the first number
    // whose word is not 0, or 0.
    void RecomputeHighestEvent();
    // 1 when the bit of item i (129 to 149) for event n was set now; -1
    // (nothing changed) when it was set already or i or n is out of range.
    int AddItemUsage(int nEvent, int nItem);
    void RemoveItemUsage(int nEvent, int nItem);
    // 1 when the user items flag of event n was set now; -1 when it was set
    // already or n is out of range.
    int SetUserItemsUsed(int nEvent);
    void ClearUserItemsUsed(int nEvent);
    // Name and path from the copy; every event unlisted (use counts drop);
    // then the copy's blocks through SetHeaderBlock and SetBodyBlock, so the
    // list comes back in ascending number order.
    void RestoreFrom(const FacilEventSet& copy);
    // Unlists every event, lowering its use count: a set that goes away
    // (removed, or a new set whose dialog was cancelled) stops counting.
    void ReleaseEvents();
    // Null: nothing.  Otherwise both blocks rebuilt from the events of the
    // list: membership, highest number, and per event the bits of its
    // standard items and the user items flag for any other item.  The
    // set's own events list is not changed.
    void RebuildBlocks(const CObList* pEvents);
    // Empties the target, then appends each member event's display text in
    // list order and deletes the entry with that text from the source.
    // (Defined with the user interface.)
    void FillEventList(CListBox* pTarget, CListBox* pSource);

private:
    void ResetBlocks();
    FdfItemUsage* UsageOf(int nEvent);

    LythString m_strName;
    FdfSetHeaderBlock m_header;
    FdfSetBodyBlock m_body;
    CObList m_events;       // not owned
    LythString m_strPath;
};

// The event-set list (owns its sets; null while no editor is open).
CObList* GetFacilEventSetList();
FacilEventSet* GetCurrentEventSet();
void SetCurrentEventSet(FacilEventSet* pSet);
bool IsCurrentEventSet(const FacilEventSet* pSet);
// A set "ALL" with the path "all.fdf" at the head of the list; it becomes current.
FacilEventSet* CreateDefaultEventSet(CObList* pList);
FacilEventSet* FindFacilEventSet(const LythString& strName);
void AddFacilEventSet(FacilEventSet* pSet);
// Removes the set with that name from the list and deletes it.
void RemoveFacilEventSet(const LythString& strName);
// Removes that set from the list and deletes it (sets may share a name).
void RemoveFacilEventSet(FacilEventSet* pSet);
// The set at a list position (0 the head), or null.
FacilEventSet* GetFacilEventSetAt(int nIndex);
// Empties the list box and appends every set's name in list order.
// (Defined with the user interface.)
void FillEventSetListBox(CListBox* pList);
void DeleteAllEventSets(CObList* pList);

#endif
