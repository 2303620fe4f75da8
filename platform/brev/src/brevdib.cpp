// BrevDib: reading a bitmap file into memory and drawing it (see brevdib.h).
//
// The whole file is read once and kept; the information header and the
// pixel rows are addressed inside it after every size in the headers has
// been checked against the number of bytes actually read.
#include "brevdib.h"

#include <cstring>

namespace {

// At 32 bits per pixel the largest sides give 131072 bytes a row and 4 GB in all, which the 64-bit
// sums in Parse hold without wrapping.
const LONG MAX_SIDE = 32768;              // pixels; larger pictures are refused
const DWORD MAX_FILE_BYTES = 64u << 20;   // 64 MB

// Reads the whole file; FALSE when it cannot be opened or read, or is too
// large.
BOOL ReadWholeFile(const char* pszFile, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (!pszFile || !*pszFile)
        return FALSE;
    HANDLE h = ::CreateFileA(pszFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL bOk = FALSE;
    DWORD dwHigh = 0;
    DWORD dwSize = ::GetFileSize(h, &dwHigh);
    if (dwSize != INVALID_FILE_SIZE && dwHigh == 0 && dwSize <= MAX_FILE_BYTES) {
        bytes.resize(dwSize);
        DWORD dwRead = 0;
        // A short read counts as failure. An empty file succeeds with no bytes, and Parse then
        // refuses it for its length.
        bOk = dwSize == 0 || (::ReadFile(h, bytes.data(), dwSize, &dwRead, nullptr) && dwRead == dwSize);
    }
    ::CloseHandle(h);
    if (!bOk)
        bytes.clear();
    return bOk;
}

// Copies the bytes because the value may lie at an address not aligned for a DWORD, such as offset
// 10 of the file.
DWORD ReadDword(const BYTE* p)
{
    DWORD v;
    memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

BrevDib::BrevDib() : m_pbInfo(nullptr), m_pbBits(nullptr), m_nWidth(0), m_nHeight(0), m_hPalette(nullptr)
{
}

// The delegated constructor nulls the members first; LoadFile begins with Clear, which would
// otherwise delete an uninitialised palette handle.
BrevDib::BrevDib(const char* pszFile) : BrevDib()
{
    LoadFile(pszFile);
}

BrevDib::~BrevDib()
{
    Clear();
}

void BrevDib::Clear()
{
    if (m_hPalette)
        ::DeleteObject(m_hPalette);
    m_hPalette = nullptr;
    m_pbInfo = nullptr;
    m_pbBits = nullptr;
    m_nWidth = m_nHeight = 0;
    m_file.clear();
}

BOOL BrevDib::LoadFile(const char* pszFile)
{
    Clear();
    if (!ReadWholeFile(pszFile, m_file) || !Parse()) {
        Clear();
        return FALSE;
    }
    return TRUE;
}

// Works on the bytes in m_file and sets the picture members only after every check has passed.
// Sums are 64-bit, so a huge biSize or pixel offset cannot wrap round and appear to fit.
BOOL BrevDib::Parse()
{
    const unsigned long long nFile = m_file.size();
    const unsigned long long nFileHeader = sizeof(BITMAPFILEHEADER);   // 14
    if (nFile < nFileHeader + sizeof(BITMAPINFOHEADER))
        return FALSE;
    const BYTE* p = m_file.data();
    if (p[0] != 'B' || p[1] != 'M')
        return FALSE;
    const unsigned long long nOffBits = ReadDword(p + 10);

    BITMAPINFOHEADER bih;
    memcpy(&bih, p + nFileHeader, sizeof bih);
    if (bih.biSize < sizeof(BITMAPINFOHEADER) || nFileHeader + bih.biSize > nFile)
        return FALSE;
    if (bih.biWidth <= 0 || bih.biWidth > MAX_SIDE || bih.biHeight == 0 || bih.biHeight > MAX_SIDE ||
        bih.biHeight < -MAX_SIDE || bih.biPlanes != 1)
        return FALSE;

    const WORD nBits = bih.biBitCount;
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
        return FALSE;
    unsigned long long nMaskBytes = 0;
    if (bih.biCompression == BI_BITFIELDS) {
        if (nBits != 16 && nBits != 32)
            return FALSE;
        // The masks follow a plain 40-byte header; larger headers hold them.
        if (bih.biSize == sizeof(BITMAPINFOHEADER))
            nMaskBytes = 3 * sizeof(DWORD);
    } else if (bih.biCompression != BI_RGB) {
        return FALSE;
    }

    // For 8 bits or fewer, a count of 0 means the full table: 2, 16 or 256 colours. With more bits
    // the table is optional, and 0 means there is none.
    unsigned long long nColours = bih.biClrUsed;
    if (nBits <= 8) {
        const unsigned long long nMax = 1ull << nBits;
        if (nColours == 0)
            nColours = nMax;
        if (nColours > nMax)
            return FALSE;
    } else if (nColours > 256) {
        return FALSE;
    }

    // An 8-bit picture with a 40-byte header and a full table ends its header part at 14 + 40 + 0
    // + 1024 = 1078; the pixels may not start before that.
    const unsigned long long nInfoEnd = nFileHeader + bih.biSize + nMaskBytes + nColours * sizeof(RGBQUAD);
    if (nInfoEnd > nFile || nOffBits < nInfoEnd)
        return FALSE;
    // A negative height marks top-down rows. Only its size matters for the byte count; m_pbInfo
    // keeps the sign for GDI.
    const unsigned long long nHeight = bih.biHeight < 0 ? -(long long)bih.biHeight : bih.biHeight;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 120 bits, or 15 bytes,
    // and occupy 16.
    const unsigned long long nStride = (((unsigned long long)bih.biWidth * nBits + 31) / 32) * 4;
    if (nOffBits + nStride * nHeight > nFile)
        return FALSE;

    // Both pointers look into m_file, so it must not be resized while the picture is held.
    m_pbInfo = reinterpret_cast<const BITMAPINFO*>(p + nFileHeader);
    m_pbBits = p + nOffBits;
    m_nWidth = bih.biWidth;
    m_nHeight = (int)nHeight;

    if (nBits <= 8) {
        // No masks can come before the table here, since BI_BITFIELDS was refused for these
        // depths.
        const RGBQUAD* pTable = reinterpret_cast<const RGBQUAD*>(p + nFileHeader + bih.biSize);
        std::vector<BYTE> logPal(sizeof(LOGPALETTE) + nColours * sizeof(PALETTEENTRY));
        LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(logPal.data());
        pLog->palVersion = 0x300;
        pLog->palNumEntries = (WORD)nColours;
        for (unsigned long long i = 0; i < nColours; ++i) {
            RGBQUAD q;
            memcpy(&q, pTable + i, sizeof q);
            pLog->palPalEntry[i].peRed = q.rgbRed;
            pLog->palPalEntry[i].peGreen = q.rgbGreen;
            pLog->palPalEntry[i].peBlue = q.rgbBlue;
            pLog->palPalEntry[i].peFlags = 0;
        }
        // If the palette cannot be created the handle stays null, yet the picture still counts as
        // loaded.
        m_hPalette = ::CreatePalette(pLog);
    }
    return TRUE;
}

BOOL BrevDib::DrawBitmap(HDC hdc, const RECT& rcDest, const RECT& rcClip) const
{
    if (!IsValid() || !hdc)
        return FALSE;
    // The saved state restores the caller's clip region, which IntersectClipRect can only narrow.
    int nSaved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
    int nOldMode = ::SetStretchBltMode(hdc, COLORONCOLOR);
    // The source height is passed as positive even for top-down rows; their order comes from the
    // header in m_pbInfo.
    int nLines = ::StretchDIBits(hdc, rcDest.left, rcDest.top, rcDest.right - rcDest.left,
                                 rcDest.bottom - rcDest.top, 0, 0, m_nWidth, m_nHeight, m_pbBits, m_pbInfo,
                                 DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(hdc, nOldMode);
    ::RestoreDC(hdc, nSaved);
    return nLines != 0 && nLines != (int)GDI_ERROR;
}
