// QELDbSlots: room for the first few elements of a bind or column list
// inside the list itself.  Lists are built on the stack for one statement,
// so their first elements need no allocation of their own; an element past
// the slots is allocated as before.
//
// Invariants:
//   1. slots [0, m_nUsed) hold constructed elements, the rest raw room;
//   2. Delete destroys an element in a slot in place and deletes one that
//      New allocated; each element is deleted exactly once, by its list.
#ifndef QELDBSLOTS_H
#define QELDBSLOTS_H

#include <new>
#include <utility>

template <class T, int N>
class QELDbSlots
{
public:
    QELDbSlots() = default;
    QELDbSlots(const QELDbSlots&) = delete;
    QELDbSlots& operator=(const QELDbSlots&) = delete;

    // A new element built from args: in the next free slot, else on the heap.
    template <class... Args>
    T* New(Args&&... args)
    {
        if (m_nUsed < N)
            return new (m_aSlots[m_nUsed++]) T(std::forward<Args>(args)...);
        return new T(std::forward<Args>(args)...);
    }

    void Delete(T* p)
    {
        const unsigned char* q = reinterpret_cast<const unsigned char*>(p);
        if (q >= m_aSlots[0] && q < m_aSlots[0] + sizeof(m_aSlots))
            p->~T();
        else
            delete p;
    }

private:
    alignas(T) unsigned char m_aSlots[N][sizeof(T)];
    int m_nUsed = 0;
};

#endif
