// The framework's containers: doubly linked lists (CObList, CPtrList,
// CStringList) iterated by POSITION, and growable arrays (CObArray,
// CPtrArray, CWordArray, CDWordArray, CStringArray).
//
// The lists and arrays share two templates, instantiated once in the
// framework DLL for exactly the element types below; use the named classes.
// Containers of pointers never own what they point to: whoever fills one
// deletes its objects.
#ifndef FXCOLL_H
#define FXCOLL_H

#include "fxobject.h"
#include "fxstring.h"

// An opaque place in a list (a node's address); null means "none".
struct FX_POSITION_TAG;
typedef FX_POSITION_TAG* POSITION;

// A doubly linked list whose nodes are allocated in blocks of m_nBlockSize.
// Invariants:
//   1. m_nCount nodes are linked from m_pNodeHead to m_pNodeTail (both null
//      when the list is empty); the first node's pPrev and the last node's
//      pNext are null.
//   2. Nodes come from blocks of m_nBlockSize nodes each (m_pBlocks chains
//      the blocks), or from room that a derived list lends (AddNodeRoom),
//      which is never freed here; a removed node goes to the head of the
//      free chain m_pNodeFree and is the next one reused.
//   3. When the last element is removed, every block is freed.
//   4. A POSITION stays valid until its own node is removed.
template <class TYPE, class ARG_TYPE>
class CFxListT : public CObject
{
public:
    // nBlockSize (> 0): nodes allocated at a time.
    explicit CFxListT(int nBlockSize = 10);
    ~CFxListT() override;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail of a list that is not empty (asserted).
    TYPE& GetHead();
    const TYPE& GetHead() const;
    TYPE& GetTail();
    const TYPE& GetTail() const;
    TYPE RemoveHead();
    TYPE RemoveTail();

    // New element at the head (tail); answers its position.
    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    // Copies of every element of pNewList, in order, before the head
    // (after the tail).  pNewList may be this list.
    void AddHead(CFxListT* pNewList);
    void AddTail(CFxListT* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
    // The element at rPosition; rPosition moves to the next (previous)
    // element, null after the last (first).
    TYPE& GetNext(POSITION& rPosition);
    const TYPE& GetNext(POSITION& rPosition) const;
    TYPE& GetPrev(POSITION& rPosition);
    const TYPE& GetPrev(POSITION& rPosition) const;

    TYPE& GetAt(POSITION position);
    const TYPE& GetAt(POSITION position) const;
    void SetAt(POSITION pos, ARG_TYPE newElement);
    void RemoveAt(POSITION position);
    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // First element equal to searchValue after startAfter (from the head
    // when null), or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    // Position of element nIndex (from 0), or null when out of range.
    POSITION FindIndex(int nIndex) const;

protected:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
    struct CBlock
    {
        CBlock* pNext;
    };

    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);
    // Chains nNodes nodes of room that the caller owns (suitably aligned,
    // living as long as the list) into the free nodes, so that the first
    // elements need no block: lists built for one call allocate nothing.
    // The room is let go, not freed, when the list is emptied.
    void AddNodeRoom(void* pRoom, int nNodes)
    {
        CNode* pNodes = static_cast<CNode*>(pRoom);
        for (int i = nNodes - 1; i >= 0; --i)
        {
            pNodes[i].pNext = m_pNodeFree;
            m_pNodeFree = &pNodes[i];
        }
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    CNode* m_pNodeFree;
    CBlock* m_pBlocks;
    int m_nBlockSize;
};

// Inline: every walk over a list calls it once per element.
template <class TYPE, class ARG_TYPE>
inline TYPE& CFxListT<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition)
{
    CNode* pNode = reinterpret_cast<CNode*>(rPosition);
    ASSERT(pNode != nullptr);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
}

template <class TYPE, class ARG_TYPE>
inline const TYPE& CFxListT<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition) const
{
    CNode* pNode = reinterpret_cast<CNode*>(rPosition);
    ASSERT(pNode != nullptr);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
}

// A growable array of elements stored contiguously.
// Invariants:
//   1. m_pData holds m_nMaxSize slots, of which the first m_nSize hold
//      constructed elements; m_pData is null when m_nMaxSize is 0.
//   2. New elements start zero (pointers null, numbers 0, texts empty).
//   3. m_nGrowBy > 0 is the growth step; 0 picks one from the size
//      (an eighth of it, between 4 and 1024).
template <class TYPE, class ARG_TYPE>
class CFxArrayT : public CObject
{
public:
    CFxArrayT();
    ~CFxArrayT() override;

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    // New size (>= 0); growth step nGrowBy when >= 0.  Elements past the
    // new size are destroyed; new ones start zero.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    // nIndex in 0 .. GetUpperBound() (asserted).
    const TYPE& GetAt(int nIndex) const;
    void SetAt(int nIndex, ARG_TYPE newElement);
    TYPE& ElementAt(int nIndex);
    const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Sets element nIndex (>= 0), growing the array to nIndex + 1 if needed.
    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    // Appends; answers the new element's index.
    int Add(ARG_TYPE newElement);
    // Appends copies of src's elements; answers the index of the first.
    int Append(const CFxArrayT& src);
    void Copy(const CFxArrayT& src);

    // nCount copies of newElement at nIndex (past the end: the array grows).
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    // Copies of pNewArray's elements at nStartIndex.
    void InsertAt(int nStartIndex, CFxArrayT* pNewArray);
    // Removes nCount elements from nIndex (the range must lie in the array).
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

// The element types instantiated in the framework DLL.
extern template class CFxListT<CObject*, CObject*>;
extern template class CFxListT<void*, void*>;
extern template class CFxListT<CString, const CString&>;
extern template class CFxArrayT<CObject*, CObject*>;
extern template class CFxArrayT<void*, void*>;
extern template class CFxArrayT<WORD, WORD>;
extern template class CFxArrayT<DWORD, DWORD>;
extern template class CFxArrayT<CString, const CString&>;

class CObList : public CFxListT<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int nBlockSize = 10);
    // Count (CArchive::WriteCount), then each element as an object record.
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CFxListT<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10);
};

class CStringList : public CFxListT<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int nBlockSize = 10);
    // Count, then each text.
    void Serialize(CArchive& ar) override;
};

class CObArray : public CFxArrayT<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    // Count (CArchive::WriteCount), then each element as an object record.
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public CFxArrayT<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
};

class CWordArray : public CFxArrayT<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
public:
    // Count, then each element as W.
    void Serialize(CArchive& ar) override;
};

class CDWordArray : public CFxArrayT<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    // Count, then each element as 32 bits.
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CFxArrayT<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    // Count, then each text.
    void Serialize(CArchive& ar) override;
};

#endif
