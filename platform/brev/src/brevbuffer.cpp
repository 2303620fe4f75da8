// BrevBuffer (brevbuffer.h): texts packed into a block of bytes.
#include "brevbuffer.h"

#include "lythstring.h"

#include <stdlib.h>
#include <string.h>

#include <string>

// A failed allocation is not reported here; the buffer just stays empty and the first Save tries
// again.
BrevBuffer::BrevBuffer(int nInitialSize)
    : m_pData(nullptr), m_nLength(0), m_nCapacity(0), m_nPos(0), m_bOwned(false)
{
    if (nInitialSize > 0) {
        m_pData = static_cast<BYTE*>(malloc(nInitialSize));
        if (m_pData) {
            m_nCapacity = nInitialSize;
            m_bOwned = true;
        }
    }
}

BrevBuffer::~BrevBuffer()
{
    Release();
}

void BrevBuffer::Release()
{
    if (m_bOwned) free(m_pData);
    m_pData = nullptr;
    m_nLength = m_nCapacity = m_nPos = 0;
    m_bOwned = false;
}

// pData must not be this buffer's own written block, because Release frees that before the pointer
// is stored.
void BrevBuffer::SetBuf(const void* pData, int nLength)
{
    Release();
    if (pData && nLength > 0) {
        m_pData = static_cast<BYTE*>(const_cast<void*>(pData));
        m_nLength = nLength;
    }
}

int BrevBuffer::Restore(LythString* pText)
{
    if (!pText || m_nLength - m_nPos < 4) return 0;
    const BYTE* p = m_pData + m_nPos;
    const DWORD n = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
    // The unsigned comparison also refuses counts with the top bit set. For the bytes 03 00 00 00
    // 41 42 43, n is 3 and exactly 3 bytes remain, so the text is taken and m_nPos becomes 7. A
    // refused text leaves m_nPos where it was.
    if (n > DWORD(m_nLength - m_nPos - 4)) return 0;
    // LythString stops at a zero byte; the text is taken up to the first.
    *pText = std::string(reinterpret_cast<const char*>(p + 4), n).c_str();
    m_nPos += 4 + int(n);
    return 1;
}

int BrevBuffer::Save(const LythString& text)
{
    if (!m_bOwned && m_pData) Release();   // was reading a caller's block
    const int n = text.GetByteLength();
    if (n > 0x7FFFFFFF - 4 - m_nLength) return 0;
    const int need = m_nLength + 4 + n;
    if (need > m_nCapacity) {
        // Capacity doubles from 64, so a need of 100 gives 128. Above 0x3FFFFFFF doubling would
        // overflow an int, and the exact need is used.
        int cap = m_nCapacity > 0 ? m_nCapacity : 64;
        while (cap < need) cap = cap > 0x3FFFFFFF ? need : cap * 2;
        // The result goes to a separate pointer so that a failure keeps the old block and its
        // texts.
        BYTE* grown = static_cast<BYTE*>(realloc(m_pData, cap));
        if (!grown) return 0;
        m_pData = grown;
        m_nCapacity = cap;
        m_bOwned = true;
    }
    BYTE* p = m_pData + m_nLength;
    p[0] = BYTE(n);
    p[1] = BYTE(n >> 8);
    p[2] = BYTE(n >> 16);
    p[3] = BYTE(n >> 24);
    memcpy(p + 4, text.GetString(), n);
    m_nLength = need;
    return 1;
}

BYTE* BrevBuffer::Detach(int* pnLength)
{
    BYTE* p = (m_bOwned && m_nLength > 0) ? m_pData : nullptr;
    if (pnLength) *pnLength = p ? m_nLength : 0;
    // Ownership is given up first, or Release would free the block being returned.
    if (p) {
        m_pData = nullptr;
        m_bOwned = false;
    }
    Release();
    return p;
}
