// FacilEvent: one event of the product being edited (a point event, or a
// duration event with start and end items), and the editor's global event
// list with its look-ups, number allocation, creation from a file and the
// event entries handed to the tracing library.
//
// Invariants:
//   1. the use count is the number of event sets whose events list holds
//      the event (events created on the Events page start at 1 instead);
//   2. the start list holds a point event's references (kind 13) or a
//      duration event's start references (14), the end list a duration
//      event's end references (15) and is empty for a point event;
//   3. the display text is empty or the number and name it was last built
//      from ("<%3i> %s"); it is rebuilt only on request.
#ifndef FACILEVENT_H
#define FACILEVENT_H

#include "facilitemref.h"
#include "lythstring.h"

class CListBox;

class FacilEvent : public CObject
{
public:
    // Use count 0, record zeroed, both lists empty.
    FacilEvent();
    // Use count 0; record and both lists from the entry (null arrays: no
    // references; a null record: zeroed).
    explicit FacilEvent(const FdfEventEntry& entry);
    // Use count, record and both lists (new references); display text empty.
    FacilEvent(const FacilEvent& other);

    // Use count, record, both lists and display text taken from the copy.
    void RestoreFrom(const FacilEvent& copy);

    int GetNumber() const { return m_record.nNumber; }
    void SetNumber(int nNumber) { m_record.nNumber = nNumber; }
    int GetKind() const { return m_record.nKind; }
    void SetKind(int nKind) { m_record.nKind = nKind; }
    LythString GetName() const;
    void SetName(const LythString& strName);
    LythString GetReportHeader() const;
    void SetReportHeader(const LythString& strHeader);
    LythString GetComment() const;
    void SetComment(const LythString& strComment);
    const FdfEventRecord& GetRecord() const { return m_record; }

    int GetUseCount() const { return m_nUseCount; }
    void IncrementUseCount() { ++m_nUseCount; }
    void DecrementUseCount() { --m_nUseCount; }

    FacilItemRefList& GetStartItems() { return m_startItems; }
    FacilItemRefList& GetEndItems() { return m_endItems; }
    const FacilItemRefList& GetStartItems() const { return m_startItems; }
    const FacilItemRefList& GetEndItems() const { return m_endItems; }

    const LythString& GetDisplayText();
    void BuildDisplayText();

    // A new reference of that kind, inserted by FacilItemRefList::
    // InsertSorted into the end items for kind 15, else the start items;
    // answers InsertSorted's position.
    int AddItemRef(int nItemNumber, int nKind);
    // Removes and deletes the reference from whichever list holds it; a
    // reference neither list holds is left alone.
    void RemoveItemRef(FacilItemRef* pRef);
    // The reference at nIndex of the end items (kind 15) or start items.
    FacilItemRef* GetItemRefAt(int nIndex, int nKind) const;
    // Either list refers to an item outside 129 to 149.
    bool HasUserItems() const;
    bool ReferencesItem(int nItemNumber) const;

    // (These two are defined with the user interface.)
    // Empties the list box and appends the display text of each item of
    // the start items (kind 13 or 14) or the end items, in list order.
    void FillItemListBox(CListBox* pList, int nKind) const;
    // Appends the display text of each standard item of the start items,
    // then of each standard item of the end items the start items lack.
    void FillStandardItems(CListBox* pList) const;

    // The entry points at this event's record and gets two new arrays
    // (start, end) that FreeEventEntries frees.
    void GetEventEntry(FdfEventEntry& entry);

private:
    int m_nUseCount;
    FdfEventRecord m_record;
    FacilItemRefList m_startItems;
    FacilItemRefList m_endItems;
    LythString m_strDisplayText;
};

// The global event list (owns its events; null while no editor is open).
CObList* GetFacilEventList();
FacilEvent* FindEventByNumber(int nNumber);
FacilEvent* FindEventByName(const LythString& strName);
FacilEvent* FindEventByDisplayText(const LythString& strText);
// The smallest number from 1 to 128 that no event has; 0 when none is free.
int NextFreeEventNumber();
// A new event per entry whose number no event has yet, appended in array
// order; entries with a number already taken are skipped.
void CreateEventsFromFile(FdfEventEntry* const* ppEntries);
// Every entry's number has an event (true for an empty or null array).
bool AllEventsKnown(FdfEventEntry* const* ppEntries);
int CountEventsUsingItem(int nItemNumber);
// A new zero-terminated array of new entries, one per event in list order,
// pointing into the live events; free it with FreeEventEntries.
FdfEventEntry** BuildEventEntries();
void FreeEventEntries(FdfEventEntry** ppEntries);
void AddFacilEvent(FacilEvent* pEvent);
// Removes the event from the list and deletes it.
void RemoveFacilEvent(FacilEvent* pEvent);
void DeleteAllEvents();
// Empties the list box and appends every event's display text in list
// order.  (Defined with the user interface.)
void FillEventListBox(CListBox* pList);

#endif
