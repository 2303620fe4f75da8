// kyfc's element, list and array: the containers the viewer's model lives in.
//
// Lists and arrays own nothing: they hold pointers to elements that their
// owner creates and deletes itself.  Positions are 1-based.
#ifndef KYEL_H
#define KYEL_H

#include <cstddef>
#include <vector>

class KYVA_Value;

// The base of everything a list holds: a virtual deleting destructor and a
// copy that the caller owns.
class KYEL_Element {
public:
    virtual ~KYEL_Element() = default;
    virtual KYEL_Element* Clone() const = 0;
    // This element as a value (kyva.h), else null: what a dynamic_cast would
    // answer, without its search (statements resolve every bind and define
    // this way).
    virtual KYVA_Value* AsValue() { return nullptr; }
};

// A list of elements with one cursor.  Invariants:
//   1. the list never deletes an element;
//   2. the cursor is 0 (before the first, or past the end) or a position
//      1..Count() of the element that First/Next/Select answered last.
class KYLI_List {
public:
    // Appends a reference to e (not a copy).
    void Append(KYEL_Element* e) { m_items.push_back(e); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Makes room for count entries at once (a list filled to a known size
    // grows once).
    void Reserve(int count) { m_items.reserve(static_cast<size_t>(count)); }
    // First element and cursor at it; null when the list is empty.
    KYEL_Element* First();
    // The element after the cursor; null (and the cursor cleared) past the end.
    KYEL_Element* Next();
    // The element at position pos (1-based), the cursor set there; null when
    // there is none.
    KYEL_Element* Select(int pos);
    // The element at position pos without moving the cursor; null when none.
    KYEL_Element* Lookup(int pos) const;
    // True when e (the same object) is in the list.
    bool Contains(const KYEL_Element* e) const;
    // Drops the first entry of e; false when e is not in the list.  The
    // element is not deleted.
    bool Delete(const KYEL_Element* e);
    // Drops every entry; deletes no element.
    void Purge();

private:
    std::vector<KYEL_Element*> m_items;
    size_t m_cursor = 0;   // position 1..size, 0 for none
};

// An array of elements: Insert appends, Purge drops them all (not deleted).
class KYAR_Array {
public:
    void Insert(KYEL_Element* e) { m_items.push_back(e); }
    int Count() const { return static_cast<int>(m_items.size()); }
    // The element at pos (1-based), null when none.
    KYEL_Element* Lookup(int pos) const;
    void Purge() { m_items.clear(); }

private:
    std::vector<KYEL_Element*> m_items;
};

#endif
