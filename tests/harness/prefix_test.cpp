// The Wine prefix the programs run in: Wine draws the caption buttons
// (close, minimise, maximise) as letters of the symbol font Marlett, which
// scripts/wineprefix.sh puts into the prefix; without it every caption
// Wine draws shows "r", "0", "1" for its buttons.
#include "qelgtest.h"

#include <windows.h>

namespace {

int CALLBACK CountFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    ++*(int*)lParam;
    return 1;
}

TEST(WinePrefix, HasTheSymbolFontOfCaptionButtons)
{
    HDC hdc = ::GetDC(nullptr);
    ASSERT_NE(nullptr, hdc);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "Marlett");
    int nFaces = 0;
    ::EnumFontFamiliesExA(hdc, &lf, CountFace, (LPARAM)&nFaces, 0);
    ::ReleaseDC(nullptr, hdc);
    EXPECT_GT(nFaces, 0) << "no Marlett font in the Wine prefix (scripts/wineprefix.sh, fonts-wine)";
}

}  // namespace
