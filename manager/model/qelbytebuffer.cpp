// QELByteBuffer: the raw byte buffer of the repository access layer.
#include "qelbytebuffer.h"

#include "fxdebug.h"

// Describes memory owned by the caller through a pointer, a length and a capacity; nothing is
// allocated, copied or freed, and the setters assert that the length stays within the capacity.
QELByteBuffer::QELByteBuffer() : m_pData(nullptr), m_nLength(0), m_nCapacity(0)
{
}

QELByteBuffer::QELByteBuffer(BYTE* pData, int nLength, int nCapacity)
    : m_pData(nullptr), m_nLength(0), m_nCapacity(0)
{
    Set(pData, nLength, nCapacity);
}

void QELByteBuffer::Set(BYTE* pData, int nLength, int nCapacity)
{
    ASSERT(nLength >= 0 && nLength <= nCapacity);
    // Null is accepted with capacity 0 alone.
    ASSERT(pData != nullptr || nCapacity == 0);
    m_pData = pData;
    m_nLength = nLength;
    m_nCapacity = nCapacity;
}

void QELByteBuffer::SetLength(int nLength)
{
    ASSERT(nLength >= 0 && nLength <= m_nCapacity);
    m_nLength = nLength;
}
