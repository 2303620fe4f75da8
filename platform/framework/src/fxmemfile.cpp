// CMemFile: a file in a block of memory that grows in fixed steps.
#include "fxcore.h"

#include <stdlib.h>
#include <string.h>
#include <algorithm>

// Implements the file operations on a buffer described by its capacity m_nBufferSize, the length
// m_nFileSize and the position m_nPosition. Write and SetLength call GrowFile before touching
// bytes beyond the capacity. m_bAutoDelete tells whether the buffer belongs to the object: an
// attached block is the caller's until growth replaces it with an own one.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0),
      m_lpBuffer(nullptr), m_bAutoDelete(TRUE)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    ASSERT(m_lpBuffer == nullptr);
    if (m_lpBuffer != nullptr)
        Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = lpBuffer != nullptr ? nBufferSize : 0;
    // Without growth the whole block counts as file content, ready to be read; with growth it is
    // only capacity and the file starts empty.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_lpBuffer = m_nBufferSize != 0 ? lpBuffer : nullptr;
    m_bAutoDelete = FALSE;
}

// The caller now owns the block. One that the file allocated itself must be released with free.
BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
    {
        TRACE("Memory file of %u bytes cannot grow to %u bytes.\n", (unsigned)m_nBufferSize,
              (unsigned)dwNewLen);
        AfxThrowMemoryException();
    }
    // Rounds up to whole steps: with a step of 1024, 1500 bytes need (1500 + 1023) / 1024 = 2
    // steps, or 2048 bytes.
    SIZE_T nNewBufferSize = ((dwNewLen + m_nGrowBytes - 1) / m_nGrowBytes) * m_nGrowBytes;
    if (nNewBufferSize < dwNewLen)
        AfxThrowMemoryException();  // the rounding overflowed
    BYTE* lpNew;
    if (m_bAutoDelete)
    {
        // The result goes into a local first, because a failed realloc leaves the old block valid
        // and still owned by m_lpBuffer.
        lpNew = static_cast<BYTE*>(realloc(m_lpBuffer, nNewBufferSize));
        if (lpNew == nullptr)
            AfxThrowMemoryException();
    }
    else
    {
        // The caller's block is left as it is; the file moves to a block of
        // its own.
        lpNew = static_cast<BYTE*>(malloc(nNewBufferSize));
        if (lpNew == nullptr)
            AfxThrowMemoryException();
        if (m_nFileSize > 0)
            memcpy(lpNew, m_lpBuffer, m_nFileSize);
        m_bAutoDelete = TRUE;
    }
    m_lpBuffer = lpNew;
    m_nBufferSize = nNewBufferSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position past the end is allowed, and testing it here keeps the unsigned subtraction below
    // from wrapping.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T nRead = std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition);
    memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return (UINT)nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    SIZE_T nEnd = m_nPosition + nCount;
    if (nEnd < m_nPosition)
        AfxThrowMemoryException();
    if (nEnd > m_nBufferSize)
        GrowFile(nEnd);
    // Zeroes the gap left by a seek past the end: with length 4 and position 10, bytes 4 to 9 are
    // cleared.
    if (m_nPosition > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG nBase;
    switch (nFrom)
    {
    case begin:
        nBase = 0;
        break;
    case current:
        nBase = (LONGLONG)m_nPosition;
        break;
    case end:
        nBase = (LONGLONG)m_nFileSize;
        break;
    default:
        ASSERT(FALSE);
        AfxThrowFileException(CFileException::badSeek, -1, nullptr);
    }
    LONGLONG nNew = nBase + lOff;
    if (nNew < 0)
        AfxThrowFileException(CFileException::badSeek, -1, nullptr);
    // Moving past the end changes neither length nor buffer until something is written there.
    m_nPosition = (SIZE_T)nNew;
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > m_nBufferSize)
        GrowFile((SIZE_T)dwNewLen);
    // The added range is cleared because it may hold bytes from before an earlier shortening.
    if (dwNewLen > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, (SIZE_T)dwNewLen - m_nFileSize);
    // Shortening pulls the position back to the new end but keeps the buffer at its size.
    if (dwNewLen < m_nPosition)
        m_nPosition = (SIZE_T)dwNewLen;
    m_nFileSize = (SIZE_T)dwNewLen;
}

void CMemFile::Close()
{
    // An attached block is not freed here; it stays with the caller.
    if (m_bAutoDelete)
        free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Abort()
{
    Close();
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException*)
{
    // A memory file has no name to open.
    ASSERT(FALSE);
    return FALSE;
}
