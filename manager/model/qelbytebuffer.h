// QELByteBuffer: a raw byte buffer that the repository access layer binds
// from and fetches into (the enciphered format passwords are raw columns).
//
// A plain record over memory the caller owns: data pointer, length (bytes
// in use) and capacity (bytes the memory holds).  A raw column is defined on
// the data with the buffer's length as its size, so a caller sets
// length = capacity before a fetch; the fetch then sets the length to the
// number of bytes it delivered.
#ifndef QELBYTEBUFFER_H
#define QELBYTEBUFFER_H

#include <windows.h>

class QELByteBuffer
{
public:
    // Empty: no data, length 0, capacity 0.
    QELByteBuffer();
    // Over the caller's memory; nLength <= nCapacity.
    QELByteBuffer(BYTE* pData, int nLength, int nCapacity);

    void Set(BYTE* pData, int nLength, int nCapacity);

    BYTE* GetData() const { return m_pData; }
    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    // Bytes in use after a fetch; 0 <= nLength <= capacity.
    void SetLength(int nLength);

private:
    BYTE* m_pData;      // the caller's memory, or null
    int m_nLength;      // bytes in use
    int m_nCapacity;    // bytes m_pData holds
};

#endif
