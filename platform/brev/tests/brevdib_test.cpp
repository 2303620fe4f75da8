// BrevDib: which files it reads (and which it refuses without touching
// bytes beyond the file), the size and palette it reports, and that drawing
// puts each pixel where the picture has it, for bottom-up and top-down rows.
#include "qelgtest.h"
#include "brevdib.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A bitmap file built in memory: header fields first, then the colour
// table and the rows; the fields stay editable so a case can spoil one.
struct BmpFile {
    int width = 0;
    int height = 0;              // negative: top-down rows
    WORD bits = 24;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;
    std::vector<RGBQUAD> colours;
    std::vector<BYTE> rows;      // already padded to 4 bytes per row
    char magic[2] = {'B', 'M'};
    long offBitsDelta = 0;       // added to the right offset
    size_t truncateBy = 0;       // bytes cut from the end

    // Lays out file header, info header, colour table and rows in that order. Sizes and offsets
    // are worked out from the unspoiled layout first, so each spoiling field damages only its own
    // part of the file.
    std::vector<BYTE> Bytes() const
    {
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER ih = {};
        ih.biSize = sizeof ih;
        ih.biWidth = width;
        ih.biHeight = height;
        ih.biPlanes = 1;
        ih.biBitCount = bits;
        ih.biCompression = compression;
        ih.biClrUsed = clrUsed;
        // The two headers take 14 + 40 bytes. With 16 colours the rows start at 54 + 64 = 118;
        // without a colour table they start at 54.
        DWORD off = sizeof fh + sizeof ih + (DWORD)(colours.size() * sizeof(RGBQUAD));
        memcpy(&fh.bfType, magic, 2);
        // The sum is done in signed long so that a negative delta moves the offset back: 118 with
        // -8 gives 110.
        fh.bfOffBits = (DWORD)((long)off + offBitsDelta);
        // The stated size counts the full rows, so a truncated file still claims its original
        // length.
        fh.bfSize = off + (DWORD)rows.size();
        std::vector<BYTE> out(sizeof fh + sizeof ih);
        memcpy(out.data(), &fh, sizeof fh);
        memcpy(out.data() + sizeof fh, &ih, sizeof ih);
        for (const RGBQUAD& q : colours) {
            const BYTE* pc = reinterpret_cast<const BYTE*>(&q);
            out.insert(out.end(), pc, pc + sizeof q);
        }
        out.insert(out.end(), rows.begin(), rows.end());
        // The cut comes last and takes bytes from the rows first, then from the colour table.
        // truncateBy must not exceed the built size, because the unsigned subtraction would wrap.
        out.resize(out.size() - truncateBy);
        return out;
    }
};

RGBQUAD Q(BYTE r, BYTE g, BYTE b)
{
    // RGBQUAD stores blue first, so the arguments are swapped into that order here.
    RGBQUAD q = {b, g, r, 0};
    return q;
}

// 3 x 2 pixels, 4 bits: bottom row (first in the file) 1 2 3, top row 4 5 6;
// colour n is (n*40, 0, 255-n*40).
BmpFile FourBitPicture()
{
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.bits = 4;
    // Steps of 15 keep all 16 entries distinct and within a byte: entry 4 is (60, 0, 195) and
    // entry 15 is (225, 0, 30).
    for (int n = 0; n < 16; ++n)
        f.colours.push_back(Q((BYTE)(n * 15), 0, (BYTE)(255 - n * 15)));
    // Two pixels share a byte, high half first: 0x12 0x30 holds 1, 2, 3 and one unused half. Two
    // zero bytes pad each row to four.
    f.rows = {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0};
    return f;
}

// 2 x 2 pixels, 24 bits, top-down: top row red green, bottom row blue white.
BmpFile TopDownTrueColour()
{
    BmpFile f;
    f.width = 2;
    f.height = -2;
    f.bits = 24;
    // Bytes run blue, green, red, so 0, 0, 255 is red. A row is 2 * 3 = 6 bytes plus 2 of padding.
    f.rows = {0, 0, 255, 0, 255, 0, 0, 0,
              255, 0, 0, 255, 255, 255, 0, 0};
    return f;
}

// Holds a file on disk for the lifetime of the object: the constructor writes it and the
// destructor deletes it. Keep the object alive while its path is in use.
class TempFile {
public:
    explicit TempFile(const std::vector<BYTE>& bytes)
    {
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        ::GetTempFileNameA(dir, "bdb", 0, m_path);
        // GetTempFileNameA has already created an empty file under this unique name, so
        // CREATE_ALWAYS reopens it. The handle shares nothing and must be closed before BrevDib
        // can open the file.
        HANDLE h = ::CreateFileA(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        if (!bytes.empty())
            ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
        ::CloseHandle(h);
    }
    ~TempFile() { ::DeleteFileA(m_path); }
    const char* Path() const { return m_path; }

private:
    char m_path[MAX_PATH];
};

// Draws the picture 1:1 at (0,0) into a white 32-bit surface of w x h and
// answers the colour of each pixel, row by row from the top.
std::vector<COLORREF> DrawAndRead(const BrevDib& dib, int w, int h, BOOL* pbDrawn)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pvBits = nullptr;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP hbm = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    // The white fill makes any pixel the picture does not reach read back as white.
    RECT all = {0, 0, w, h};
    ::FillRect(hdc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // The target has the picture's own size, so nothing is scaled, while the clip covers the whole
    // surface. A picture that failed to load gives an empty target.
    RECT dest = {0, 0, dib.GetWidth(), dib.GetHeight()};
    *pbDrawn = dib.DrawBitmap(hdc, dest, all);
    ::GdiFlush();
    // Pixel (x, y) ends up at index y * w + x.
    std::vector<COLORREF> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(::GetPixel(hdc, x, y));
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    return px;
}

TEST(BrevDib, ReadsPicturesWithTheirSizeAndPalette)
{
    struct Case {
        const char* id;
        BmpFile file;
        int width, height;
        int paletteEntries;     // 0: no palette
    };
    // The rows use colours 1 to 6, so seven entries, 0 to 6, still cover every pixel. The table
    // shrinks with clrUsed, which keeps the file consistent.
    BmpFile fewColours = FourBitPicture();
    fewColours.clrUsed = 7;
    fewColours.colours.resize(7);
    const Case cases[] = {
        {"four-bit-bottom-up", FourBitPicture(), 3, 2, 16},
        {"colour-count-from-header", fewColours, 3, 2, 7},
        {"true-colour-top-down", TopDownTrueColour(), 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempFile f(c.file.Bytes());
        BrevDib dib(f.Path());
        ASSERT_TRUE(dib.IsValid());
        EXPECT_EQ(c.width, dib.GetWidth());
        EXPECT_EQ(c.height, dib.GetHeight());
        if (c.paletteEntries == 0) {
            EXPECT_EQ(nullptr, dib.GetPalette());
        } else {
            ASSERT_NE(nullptr, dib.GetPalette());
            // With no output buffer GetPaletteEntries just returns the number of entries.
            EXPECT_EQ(c.paletteEntries, (int)::GetPaletteEntries(dib.GetPalette(), 0, 0, nullptr));
        }
    }
}

TEST(BrevDib, RefusesFilesItCannotReadWhole)
{
    struct Case {
        const char* id;
        BmpFile file;
    };
    Case cases[] = {
        {"wrong-magic", FourBitPicture()},
        {"rows-cut-short", FourBitPicture()},
        {"more-colours-than-bits-allow", FourBitPicture()},
        {"compressed-rows", FourBitPicture()},
        {"zero-width", FourBitPicture()},
        {"pixels-start-inside-colour-table", FourBitPicture()},
        {"odd-bit-count", TopDownTrueColour()},
        {"header-only", FourBitPicture()},
    };
    // Each line spoils one field of the case at that index, so these numbers must follow the order
    // of the table above.
    cases[0].file.magic[0] = 'X';
    // The missing byte is only padding of the last row, yet the file must still be refused.
    cases[1].file.truncateBy = 1;
    // Four bits can address 16 colours, so 17 is one too many.
    cases[2].file.clrUsed = 17;
    cases[3].file.compression = BI_RLE4;
    cases[4].file.width = 0;
    // The offset falls to 110, inside the last two entries of a colour table that ends at 118.
    cases[5].file.offBitsDelta = -8;
    cases[6].file.bits = 12;
    // Cuts 8 bytes of rows and 64 of colours, leaving just the 54 header bytes of the 126.
    cases[7].file.truncateBy = cases[7].file.rows.size() + 16 * sizeof(RGBQUAD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempFile f(c.file.Bytes());
        BrevDib dib(f.Path());
        EXPECT_FALSE(dib.IsValid());
        EXPECT_EQ(0, dib.GetWidth());
        EXPECT_EQ(0, dib.GetHeight());
        EXPECT_EQ(nullptr, dib.GetPalette());
        BOOL bDrawn = TRUE;
        // Drawing an unloaded picture must report FALSE through bDrawn as well as leave the size
        // and palette empty.
        DrawAndRead(dib, 2, 2, &bDrawn);
        EXPECT_FALSE(bDrawn);
    }
}

TEST(BrevDib, AMissingFileLeavesAnEmptyPictureAndALoadReplacesIt)
{
    BrevDib dib;
    TempFile good(FourBitPicture().Bytes());
    ASSERT_TRUE(dib.LoadFile(good.Path()));
    // A failed load must also drop the picture loaded just before, not keep showing it.
    EXPECT_FALSE(dib.LoadFile("C:\\no\\such\\dir\\qeltop.bmp"));
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(nullptr, dib.GetPalette());
    EXPECT_FALSE(dib.LoadFile(nullptr));
}

TEST(BrevDib, DrawsEachPixelWhereThePictureHasIt)
{
    // Repeats the colour formula of FourBitPicture; change both together.
    auto colour = [](int n) { return RGB(n * 15, 0, 255 - n * 15); };
    const COLORREF white = RGB(255, 255, 255);
    struct Case {
        const char* id;
        BmpFile file;
        std::vector<COLORREF> expected;   // 4 x 3 surface, row by row from the top
    };
    const Case cases[] = {
        {"four-bit-bottom-up", FourBitPicture(),
         {colour(4), colour(5), colour(6), white,
          colour(1), colour(2), colour(3), white,
          white, white, white, white}},
        {"true-colour-top-down", TopDownTrueColour(),
         {RGB(255, 0, 0), RGB(0, 255, 0), white, white,
          RGB(0, 0, 255), white, white, white,
          white, white, white, white}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempFile f(c.file.Bytes());
        BrevDib dib(f.Path());
        BOOL bDrawn = FALSE;
        // The surface is larger than either picture, so a spare column and row would reveal pixels
        // drawn outside the target.
        std::vector<COLORREF> px = DrawAndRead(dib, 4, 3, &bDrawn);
        EXPECT_TRUE(bDrawn);
        EXPECT_EQ(c.expected, px);
    }
}

TEST(BrevDib, DrawingStaysInsideTheClipRectangle)
{
    TempFile f(TopDownTrueColour().Bytes());
    BrevDib dib(f.Path());
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = -4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pv = nullptr;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP hbm = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pv, nullptr, 0);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    RECT all = {0, 0, 4, 4};
    ::FillRect(hdc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    // Doubling the size turns each picture pixel into a 2 x 2 block: red fills columns 0 and 1 of
    // the top rows, green columns 2 and 3. The clip ends at column 2, so green must not appear.
    RECT dest = {0, 0, 4, 4};       // stretched to 4 x 4
    RECT clip = {0, 0, 2, 4};       // left half only
    EXPECT_TRUE(dib.DrawBitmap(hdc, dest, clip));
    ::GdiFlush();
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(hdc, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, 3, 0)) << "green would show here without the clip";
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit code, so a failed test fails the process.
    return RUN_ALL_TESTS();
}
