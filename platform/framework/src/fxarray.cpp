// The array template and its five instantiations (CObArray, CPtrArray,
// CWordArray, CDWordArray, CStringArray), with their archive forms.
#include "fxcore.h"

#include <limits.h>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

// Largest element count an array accepts; keeps the byte sizes within int.
const int kMaxArraySize = INT_MAX / 16;

}  // namespace

// An empty array owns no block: m_pData is null and both counts are 0. Elements below m_nSize are
// constructed, while slots from m_nSize up to m_nMaxSize are raw memory.
template <class TYPE, class ARG_TYPE>
CFxArrayT<TYPE, ARG_TYPE>::CFxArrayT() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)
{
}

template <class TYPE, class ARG_TYPE>
CFxArrayT<TYPE, ARG_TYPE>::~CFxArrayT()
{
    // Destroys the elements and frees the block, even if m_nSize is already 0. It leaves m_pData
    // null, so the delete that follows does nothing.
    SetSize(0);
    ::operator delete(m_pData);
}

// Every change of length in this template goes through here. A negative nGrowBy keeps the stored
// growth step, and 0 selects the automatic one. Growing past m_nMaxSize moves the elements to a
// new block, so earlier references and pointers into the array become invalid.
template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    ASSERT(nNewSize >= 0);
    if (nNewSize < 0)
        nNewSize = 0;
    if (nNewSize > kMaxArraySize)
        AfxThrowMemoryException();
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    if (nNewSize <= m_nSize)
    {
        // For the pointer instantiations this destroys only the pointer; the object it points to
        // is not deleted.
        for (int i = nNewSize; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        m_nSize = nNewSize;
        // Shrinking to a nonzero size keeps the block for reuse; only size 0 gives it back.
        if (nNewSize == 0)
        {
            ::operator delete(m_pData);
            m_pData = nullptr;
            m_nMaxSize = 0;
        }
        return;
    }
    if (nNewSize > m_nMaxSize)
    {
        // The automatic step is an eighth of the size, held between 4 and 1024. With 100 elements
        // in a full block of 100, asking for 101 gives a step of 12 and a block of 112.
        int nGrow = m_nGrowBy;
        if (nGrow == 0)
            nGrow = std::min(1024, std::max(4, m_nSize / 8));
        int nNewMax = m_nMaxSize + nGrow;
        if (nNewMax < nNewSize)
            nNewMax = nNewSize;
        // nNewSize has already passed the limit check, so this cap cannot drop below the requested
        // size.
        if (nNewMax > kMaxArraySize)
            nNewMax = kMaxArraySize;
        // Raw storage without constructors. The nothrow form returns null on failure, so the
        // exception is thrown while the old block and its elements are still in place.
        TYPE* pNewData =
            static_cast<TYPE*>(::operator new(sizeof(TYPE) * (size_t)nNewMax, std::nothrow));
        if (pNewData == nullptr)
            AfxThrowMemoryException();
        for (int i = 0; i < m_nSize; ++i)
        {
            ::new (static_cast<void*>(&pNewData[i])) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        ::operator delete(m_pData);
        m_pData = pNewData;
        m_nMaxSize = nNewMax;
    }
    // TYPE() value-initializes, so new numbers are 0, new pointers null and new strings empty.
    for (int i = m_nSize; i < nNewSize; ++i)
        ::new (static_cast<void*>(&m_pData[i])) TYPE();
    m_nSize = nNewSize;
}

// Trims the block to exactly m_nSize by moving the elements to a smaller one, which invalidates
// references into the array.
template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    TYPE* pNewData = nullptr;
    if (m_nSize > 0)
    {
        pNewData = static_cast<TYPE*>(::operator new(sizeof(TYPE) * (size_t)m_nSize, std::nothrow));
        if (pNewData == nullptr)
            AfxThrowMemoryException();
        for (int i = 0; i < m_nSize; ++i)
        {
            ::new (static_cast<void*>(&pNewData[i])) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
    }
    ::operator delete(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CFxArrayT<TYPE, ARG_TYPE>::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_pData[nIndex];
}

template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::SetAt(int nIndex, ARG_TYPE newElement)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    m_pData[nIndex] = newElement;
}

// The reference is good only until a call that reallocates the block or removes the element.
template <class TYPE, class ARG_TYPE>
TYPE& CFxArrayT<TYPE, ARG_TYPE>::ElementAt(int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_pData[nIndex];
}

template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    ASSERT(nIndex >= 0);
    // Copied first: growing may move the element newElement refers to.
    TYPE value(newElement);
    // Any gap is filled with default elements: with size 3 and index 5, the size becomes 6 and
    // elements 3 and 4 are zero or empty.
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1);
    m_pData[nIndex] = std::move(value);
}

template <class TYPE, class ARG_TYPE>
int CFxArrayT<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
int CFxArrayT<TYPE, ARG_TYPE>::Append(const CFxArrayT& src)
{
    int nOldSize = m_nSize;
    // Read before SetSize, which would change it on a self-append. The loop fetches src.m_pData
    // afresh, so it also sees the new block: [a, b] appended to itself reads 0 and 1 and writes 2
    // and 3.
    int nSrcSize = src.m_nSize;  // src may be this array
    SetSize(m_nSize + nSrcSize);
    for (int i = 0; i < nSrcSize; ++i)
        m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::Copy(const CFxArrayT& src)
{
    if (&src == this)
        return;
    SetSize(src.m_nSize);
    for (int i = 0; i < m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    ASSERT(nIndex >= 0 && nCount > 0);
    if (nIndex < 0 || nCount <= 0)
        return;
    // newElement may refer into this array, and both the growth and the shift below would disturb
    // it.
    TYPE value(newElement);
    // At or past the end there is no tail to shift. With size 3, index 5 and count 2, the size
    // becomes 7 and elements 3 and 4 stay default.
    if (nIndex >= m_nSize)
    {
        SetSize(nIndex + nCount);
    }
    else
    {
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount);
        // Shift the tail up by nCount, from the end down.
        for (int i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = nIndex; i < nIndex + nCount; ++i)
        m_pData[i] = value;
}

template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CFxArrayT* pNewArray)
{
    ASSERT(pNewArray != nullptr && nStartIndex >= 0);
    if (pNewArray == nullptr || pNewArray->m_nSize == 0)
        return;
    // A copy first: pNewArray may be this array.
    std::vector<TYPE> values(pNewArray->m_pData, pNewArray->m_pData + pNewArray->m_nSize);
    // Opens the whole gap in one shift, filled with the first value; the loop then overwrites the
    // rest from the second on. values[0] exists because an empty source has already returned.
    InsertAt(nStartIndex, values[0], (int)values.size());
    for (size_t i = 1; i < values.size(); ++i)
        m_pData[nStartIndex + i] = values[i];
}

template <class TYPE, class ARG_TYPE>
void CFxArrayT<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    ASSERT(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= m_nSize);
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    // Closes the gap from the front, so no element is overwritten before it has moved. Removing 2
    // at index 1 from [a, b, c, d, e] moves d and e to 1 and 2, and SetSize then destroys the last
    // two slots.
    for (int i = nIndex; i + nCount < m_nSize; ++i)
        m_pData[i] = std::move(m_pData[i + nCount]);
    SetSize(m_nSize - nCount);
}

// The member bodies are defined in this source file, so an element type used elsewhere needs its
// own instantiation here.
template class CFxArrayT<CObject*, CObject*>;
template class CFxArrayT<void*, void*>;
template class CFxArrayT<WORD, WORD>;
template class CFxArrayT<DWORD, DWORD>;
template class CFxArrayT<CString, const CString&>;

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The count goes first because loading needs it to know how many elements follow.
        ar.WriteCount(m_nSize);
        for (int i = 0; i < m_nSize; ++i)
            ar << m_pData[i];
    }
    else
    {
        DWORD nOldSize = ar.ReadCount();
        // Grown one element at a time: a damaged count must not make the
        // array allocate before the data proves it exists.
        RemoveAll();
        for (DWORD i = 0; i < nOldSize; ++i)
            Add(ar.ReadObject(nullptr));
    }
}

void CWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_nSize);
        for (int i = 0; i < m_nSize; ++i)
            ar << m_pData[i];
    }
    else
    {
        DWORD nOldSize = ar.ReadCount();
        RemoveAll();
        // Elements are read one by one with the operator matching the one that stored them, so the
        // type of w fixes the archive layout.
        for (DWORD i = 0; i < nOldSize; ++i)
        {
            WORD w;
            ar >> w;
            Add(w);
        }
    }
}

void CDWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_nSize);
        for (int i = 0; i < m_nSize; ++i)
            ar << m_pData[i];
    }
    else
    {
        DWORD nOldSize = ar.ReadCount();
        RemoveAll();
        for (DWORD i = 0; i < nOldSize; ++i)
        {
            DWORD dw;
            ar >> dw;
            Add(dw);
        }
    }
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_nSize);
        for (int i = 0; i < m_nSize; ++i)
            ar << m_pData[i];
    }
    else
    {
        DWORD nOldSize = ar.ReadCount();
        RemoveAll();
        for (DWORD i = 0; i < nOldSize; ++i)
        {
            // A fresh string for each pass; Add stores its own copy in the array.
            CString str;
            ar >> str;
            Add(str);
        }
    }
}
