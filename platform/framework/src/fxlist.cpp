// The list template and its three instantiations (CObList, CPtrList,
// CStringList), with their archive forms.
#include "fxcore.h"

#include <new>
#include <utility>

// Keeps a doubly linked list whose nodes are carved out of heap blocks and recycled through a free
// list. Insertions go through InsertBefore or InsertAfter, which get a node from NewNode; removals
// unlink a node and then pass it to FreeNode, which returns the blocks once the list is empty. A
// POSITION is a node's address, so it holds until that element is removed. The Serialize methods
// write a count followed by the elements, and load by appending.
template <class TYPE, class ARG_TYPE>
CFxListT<TYPE, ARG_TYPE>::CFxListT(int nBlockSize)
    : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0), m_pNodeFree(nullptr),
      m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
    ASSERT(nBlockSize > 0);
}

template <class TYPE, class ARG_TYPE>
CFxListT<TYPE, ARG_TYPE>::~CFxListT()
{
    RemoveAll();
}

// Sets only the new node's own links. The caller must still hook it into its neighbours or into
// the head and tail.
template <class TYPE, class ARG_TYPE>
typename CFxListT<TYPE, ARG_TYPE>::CNode* CFxListT<TYPE, ARG_TYPE>::NewNode(CNode* pPrev,
                                                                            CNode* pNext)
{
    if (m_pNodeFree == nullptr)
    {
        // A new block: its header, then m_nBlockSize nodes, chained into the
        // free list so that the block's first node is used first.
        size_t nBytes = sizeof(CBlock) + sizeof(CNode) * (size_t)m_nBlockSize;
        // The nothrow form turns a failure into the framework's memory exception. Nothing has been
        // changed yet, so the list stays as it was.
        CBlock* pBlock = static_cast<CBlock*>(::operator new(nBytes, std::nothrow));
        if (pBlock == nullptr)
            AfxThrowMemoryException();
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        CNode* pNodes = reinterpret_cast<CNode*>(pBlock + 1);
        // Each node is pushed in front, so with a block size of 3 the order 2, 1, 0 leaves a free
        // list of 0, 1, 2.
        for (int i = m_nBlockSize - 1; i >= 0; --i)
        {
            pNodes[i].pNext = m_pNodeFree;
            m_pNodeFree = &pNodes[i];
        }
    }
    // Free nodes are raw memory without a live TYPE, so the element is constructed in place below
    // before anyone assigns to it.
    CNode* pNode = m_pNodeFree;
    m_pNodeFree = m_pNodeFree->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ::new (static_cast<void*>(&pNode->data)) TYPE();
    ++m_nCount;
    return pNode;
}

// The node must already be unlinked, because this destroys its element and reuses pNext for the
// free list.
template <class TYPE, class ARG_TYPE>
void CFxListT<TYPE, ARG_TYPE>::FreeNode(CNode* pNode)
{
    pNode->data.~TYPE();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
    ASSERT(m_nCount >= 0);
    // With the last element gone, the blocks are released too. Head is already null at this point,
    // so RemoveAll does not destroy the element a second time.
    if (m_nCount == 0)
        RemoveAll();
}

// Destroys the elements by walking the list, then frees the blocks whole, which covers used and
// free nodes alike. For the pointer lists the destructor call does nothing: the objects pointed to
// are not deleted.
template <class TYPE, class ARG_TYPE>
void CFxListT<TYPE, ARG_TYPE>::RemoveAll()
{
    for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
        pNode->data.~TYPE();
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    while (m_pBlocks != nullptr)
    {
        // Read before the block that holds it is freed.
        CBlock* pNext = m_pBlocks->pNext;
        ::operator delete(m_pBlocks);
        m_pBlocks = pNext;
    }
}

template <class TYPE, class ARG_TYPE>
TYPE& CFxListT<TYPE, ARG_TYPE>::GetHead()
{
    ASSERT(m_pNodeHead != nullptr);
    return m_pNodeHead->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CFxListT<TYPE, ARG_TYPE>::GetHead() const
{
    ASSERT(m_pNodeHead != nullptr);
    return m_pNodeHead->data;
}

template <class TYPE, class ARG_TYPE>
TYPE& CFxListT<TYPE, ARG_TYPE>::GetTail()
{
    ASSERT(m_pNodeTail != nullptr);
    return m_pNodeTail->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CFxListT<TYPE, ARG_TYPE>::GetTail() const
{
    ASSERT(m_pNodeTail != nullptr);
    return m_pNodeTail->data;
}

// The list must not be empty. The value is moved out first because FreeNode destroys the element
// and may free its block.
template <class TYPE, class ARG_TYPE>
TYPE CFxListT<TYPE, ARG_TYPE>::RemoveHead()
{
    ASSERT(m_pNodeHead != nullptr);
    CNode* pOld = m_pNodeHead;
    TYPE value = std::move(pOld->data);
    m_pNodeHead = pOld->pNext;
    // When the only element goes, the tail has to be cleared as well, or it would point at a freed
    // node.
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOld);
    return value;
}

// Mirror image of RemoveHead: the new last node loses its pNext, or the head is cleared if none is
// left.
template <class TYPE, class ARG_TYPE>
TYPE CFxListT<TYPE, ARG_TYPE>::RemoveTail()
{
    ASSERT(m_pNodeTail != nullptr);
    CNode* pOld = m_pNodeTail;
    TYPE value = std::move(pOld->data);
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOld);
    return value;
}

template <class TYPE, class ARG_TYPE>
POSITION CFxListT<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement)
{
    // A null position stands for the head, so this also works on an empty list.
    return InsertBefore(nullptr, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CFxListT<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement)
{
    // Here a null position stands for the tail.
    return InsertAfter(nullptr, newElement);
}

template <class TYPE, class ARG_TYPE>
void CFxListT<TYPE, ARG_TYPE>::AddHead(CFxListT* pNewList)
{
    ASSERT(pNewList != nullptr);
    // Walking backwards from the tail keeps the order; a count bounds the
    // walk when pNewList is this list.
    int n = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeTail;
    for (; n > 0; --n, pNode = pNode->pPrev)
    {
        TYPE value(pNode->data);
        AddHead(value);
    }
}

template <class TYPE, class ARG_TYPE>
void CFxListT<TYPE, ARG_TYPE>::AddTail(CFxListT* pNewList)
{
    ASSERT(pNewList != nullptr);
    // The count is taken before anything is added. Appending the list {a, b} to itself thus stops
    // at {a, b, a, b}; a loop that ran until null would keep meeting its own new nodes.
    int n = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeHead;
    for (; n > 0; --n, pNode = pNode->pNext)
    {
        TYPE value(pNode->data);
        AddTail(value);
    }
}

template <class TYPE, class ARG_TYPE>
TYPE& CFxListT<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition)
{
    CNode* pNode = reinterpret_cast<CNode*>(rPosition);
    ASSERT(pNode != nullptr);
    // The position moves on before the element is returned, and becomes null after the head. A
    // caller may therefore remove the returned element and go on with rPosition.
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CFxListT<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition) const
{
    CNode* pNode = reinterpret_cast<CNode*>(rPosition);
    ASSERT(pNode != nullptr);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
}

// The position is not checked against this list; it must come from the list and its element must
// still be there.
template <class TYPE, class ARG_TYPE>
TYPE& CFxListT<TYPE, ARG_TYPE>::GetAt(POSITION position)
{
    ASSERT(position != nullptr);
    return reinterpret_cast<CNode*>(position)->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CFxListT<TYPE, ARG_TYPE>::GetAt(POSITION position) const
{
    ASSERT(position != nullptr);
    return reinterpret_cast<CNode*>(position)->data;
}

template <class TYPE, class ARG_TYPE>
void CFxListT<TYPE, ARG_TYPE>::SetAt(POSITION pos, ARG_TYPE newElement)
{
    ASSERT(pos != nullptr);
    reinterpret_cast<CNode*>(pos)->data = newElement;
}

// Unlinks the node from both sides, with head or tail standing in for a missing neighbour. The
// position is invalid afterwards.
template <class TYPE, class ARG_TYPE>
void CFxListT<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pOld = reinterpret_cast<CNode*>(position);
    ASSERT(pOld != nullptr);
    if (pOld == nullptr)
        return;
    if (pOld->pPrev != nullptr)
        pOld->pPrev->pNext = pOld->pNext;
    else
        m_pNodeHead = pOld->pNext;
    if (pOld->pNext != nullptr)
        pOld->pNext->pPrev = pOld->pPrev;
    else
        m_pNodeTail = pOld->pPrev;
    FreeNode(pOld);
}

template <class TYPE, class ARG_TYPE>
POSITION CFxListT<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    // Copied first: newElement may refer to an element of this list.
    TYPE value(newElement);
    CNode* pOld = reinterpret_cast<CNode*>(position);
    if (pOld == nullptr)
        pOld = m_pNodeHead;
    CNode* pNew;
    if (pOld == nullptr)
    {
        pNew = NewNode(nullptr, nullptr);
        m_pNodeHead = m_pNodeTail = pNew;
    }
    else
    {
        // NewNode may throw, so it runs before an existing link is changed.
        pNew = NewNode(pOld->pPrev, pOld);
        if (pOld->pPrev != nullptr)
            pOld->pPrev->pNext = pNew;
        else
            m_pNodeHead = pNew;
        // Comes last because the lines above still need the old pPrev.
        pOld->pPrev = pNew;
    }
    pNew->data = std::move(value);
    return reinterpret_cast<POSITION>(pNew);
}

template <class TYPE, class ARG_TYPE>
POSITION CFxListT<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    // Copied before the node is made, since newElement may refer into this list.
    TYPE value(newElement);
    CNode* pOld = reinterpret_cast<CNode*>(position);
    if (pOld == nullptr)
        pOld = m_pNodeTail;
    CNode* pNew;
    if (pOld == nullptr)
    {
        pNew = NewNode(nullptr, nullptr);
        m_pNodeHead = m_pNodeTail = pNew;
    }
    else
    {
        // The old pNext is stored in the new node and used to fix the neighbour before it is
        // overwritten below.
        pNew = NewNode(pOld, pOld->pNext);
        if (pOld->pNext != nullptr)
            pOld->pNext->pPrev = pNew;
        else
            m_pNodeTail = pNew;
        pOld->pNext = pNew;
    }
    pNew->data = std::move(value);
    return reinterpret_cast<POSITION>(pNew);
}

// The search starts behind startAfter, or at the head if it is null, so passing the last result
// finds the next match.
template <class TYPE, class ARG_TYPE>
POSITION CFxListT<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    CNode* pNode = reinterpret_cast<CNode*>(startAfter);
    pNode = pNode != nullptr ? pNode->pNext : m_pNodeHead;
    for (; pNode != nullptr; pNode = pNode->pNext)
    {
        // The pointer lists compare addresses here, not the objects behind them.
        if (pNode->data == searchValue)
            return reinterpret_cast<POSITION>(pNode);
    }
    return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CFxListT<TYPE, ARG_TYPE>::FindIndex(int nIndex) const
{
    // Also covers an empty list, where index 0 is already out of range.
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    // The cost grows with the index: index 2 follows two links from the head.
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return reinterpret_cast<POSITION>(pNode);
}

// The member bodies are visible only in this source file, so a further element type needs its own
// instantiation here to link.
template class CFxListT<CObject*, CObject*>;
template class CFxListT<void*, void*>;
template class CFxListT<CString, const CString&>;

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

CObList::CObList(int nBlockSize) : CFxListT(nBlockSize)
{
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The count goes first because the loading side uses it to know how many objects to read.
        ar.WriteCount(m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            ar << pNode->data;
    }
    else
    {
        DWORD nNewCount = ar.ReadCount();
        while (nNewCount-- > 0)
        {
            CObject* pOb = ar.ReadObject(nullptr);
            // Elements already in the list stay in front of the loaded ones. If reading throws,
            // those read so far remain in the list.
            AddTail(pOb);
        }
    }
}

CPtrList::CPtrList(int nBlockSize) : CFxListT(nBlockSize)
{
}

CStringList::CStringList(int nBlockSize) : CFxListT(nBlockSize)
{
}

// Uses the same layout as CObList, a count and then the elements, but stores the strings by value.
void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            ar << pNode->data;
    }
    else
    {
        DWORD nNewCount = ar.ReadCount();
        while (nNewCount-- > 0)
        {
            CString str;
            ar >> str;
            AddTail(str);
        }
    }
}
