// BrevBuffer: texts packed into one block of bytes and read back, so a
// library can hand a caller a message in a data block (the session
// library's failed blob read returns its error text this way).
//
// Block form: each text is a 32-bit little-endian byte count followed by
// that many bytes, without terminator; texts follow one another.
//
// Invariants:
//   1. a buffer either reads a block it was given (SetBuf; the caller keeps
//      the block, which must outlive the reading) or writes a block of its
//      own (Save), never both at once: SetBuf drops what was written;
//   2. m_nPos <= m_nLength: Restore never reads outside the block.
#ifndef BREVBUFFER_H
#define BREVBUFFER_H

#include <windows.h>

class LythString;

class BrevBuffer
{
public:
    // nInitialSize: bytes reserved for writing (0: none until the first Save).
    explicit BrevBuffer(int nInitialSize = 0);
    ~BrevBuffer();
    BrevBuffer(const BrevBuffer&) = delete;
    BrevBuffer& operator=(const BrevBuffer&) = delete;

    // Reads from pData's nLength bytes from their start.  A null block or a
    // length below 1 reads as empty.
    void SetBuf(const void* pData, int nLength);

    // The next text of the block into *pText: 1 when a whole text was
    // there, 0 at the end of the block or when the block ends inside the
    // text (then *pText is unchanged).
    int Restore(LythString* pText);

    // Appends a text to the block being written; 0 when memory ran out.
    int Save(const LythString& text);
    // The written block, its bytes valid until the next Save or SetBuf.
    const BYTE* GetBuf() const { return m_pData; }
    int GetLength() const { return m_nLength; }
    // Hands the written block to the caller, who frees it with free();
    // *pnLength gets its length.  Null (length 0) when nothing was written.
    // The buffer is empty afterwards.
    BYTE* Detach(int* pnLength);

private:
    void Release();

    BYTE* m_pData;      // owned when m_bOwned
    int m_nLength;      // bytes of the block
    int m_nCapacity;    // bytes allocated (owned blocks only)
    int m_nPos;         // next byte Restore reads
    bool m_bOwned;
};

#endif
