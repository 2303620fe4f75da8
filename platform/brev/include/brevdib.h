// BrevDib: a device-independent picture read from a Windows bitmap file
// (.bmp), with its size, its palette and drawing into a rectangle of a
// device context.
//
// Accepted files: the "BM" file header, an information header of at least
// 40 bytes, 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed (or with
// colour masks for 16 and 32 bits), bottom-up or top-down rows.  Anything
// else, and any file whose header promises more bytes than the file holds,
// leaves the picture empty: it has no size, no palette and draws nothing.
//
// Invariants:
//   1. either all of m_pbInfo, m_pbBits are set and describe one picture
//      whose pixel rows lie wholly inside the bytes read, or none is;
//   2. m_hPalette is set only for a picture of 8 bits per pixel or fewer
//      (one entry per colour-table entry) and is owned by the object.
#ifndef BREVDIB_H
#define BREVDIB_H

#include <windows.h>

#include <vector>

class BrevDib
{
public:
    BrevDib();
    // Loads pszFile at once; IsValid tells whether it could be read.
    explicit BrevDib(const char* pszFile);
    ~BrevDib();
    BrevDib(const BrevDib&) = delete;
    BrevDib& operator=(const BrevDib&) = delete;

    // Replaces the picture with the one in pszFile (a Win32 path).  TRUE
    // when it was read; FALSE leaves the object empty.
    BOOL LoadFile(const char* pszFile);
    // Drops the picture and its palette.
    void Clear();

    BOOL IsValid() const { return m_pbBits != nullptr; }
    // Pixels; 0 when empty.
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The picture's palette (owned by the picture), or null when it has
    // none: more than 8 bits per pixel, or empty.
    HPALETTE GetPalette() const { return m_hPalette; }

    // Draws the whole picture stretched into rcDest, clipped to rcClip
    // (both in logical units of hdc).  FALSE when empty or GDI refused.
    // The caller selects the palette when it wants its colours realised.
    BOOL DrawBitmap(HDC hdc, const RECT& rcDest, const RECT& rcClip) const;

private:
    BOOL Parse();

    std::vector<BYTE> m_file;       // the file's bytes while a picture is held
    const BITMAPINFO* m_pbInfo;     // inside m_file
    const BYTE* m_pbBits;           // inside m_file
    int m_nWidth;
    int m_nHeight;                  // positive even for top-down rows
    HPALETTE m_hPalette;
};

#endif
