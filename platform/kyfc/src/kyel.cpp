// Lists and arrays (kyel.h).
#include "kyel.h"

#include <algorithm>

// m_cursor is the 1-based position of the element last handed out, and 0 when there is none; an
// empty list leaves it at 0.
KYEL_Element* KYLI_List::First()
{
    m_cursor = m_items.empty() ? 0 : 1;
    return m_cursor ? m_items[0] : nullptr;
}

KYEL_Element* KYLI_List::Next()
{
    // With three items and the cursor at 1, m_items[1] is the second element and the cursor moves
    // to 2. Past the last it falls to 0, so further calls answer null until First or Select sets
    // it.
    if (m_cursor == 0 || m_cursor >= m_items.size()) {
        m_cursor = 0;
        return nullptr;
    }
    return m_items[m_cursor++];
}

KYEL_Element* KYLI_List::Select(int pos)
{
    if (pos < 1 || pos > Count()) {
        m_cursor = 0;
        return nullptr;
    }
    m_cursor = static_cast<size_t>(pos);
    return m_items[m_cursor - 1];
}

KYEL_Element* KYLI_List::Lookup(int pos) const
{
    return pos >= 1 && pos <= Count() ? m_items[static_cast<size_t>(pos) - 1] : nullptr;
}

bool KYLI_List::Contains(const KYEL_Element* e) const
{
    return std::find(m_items.begin(), m_items.end(), e) != m_items.end();
}

// Removes the first match by address and does not destroy the element.
bool KYLI_List::Delete(const KYEL_Element* e)
{
    auto it = std::find(m_items.begin(), m_items.end(), e);
    if (it == m_items.end()) return false;
    const size_t pos = static_cast<size_t>(it - m_items.begin()) + 1;
    m_items.erase(it);
    // The cursor stays on the element it was on; an erased one leaves the
    // cursor before its successor.
    if (m_cursor >= pos && m_cursor > 0) --m_cursor;
    return true;
}

void KYLI_List::Purge()
{
    m_items.clear();
    m_cursor = 0;
}

KYEL_Element* KYAR_Array::Lookup(int pos) const
{
    return pos >= 1 && pos <= Count() ? m_items[static_cast<size_t>(pos) - 1] : nullptr;
}
