// The shared narrow/wide conversions (fxwide.h): lengths with and without
// a terminator, texts beyond ASCII, BSTRs with their own length.
#include "qelgtest.h"
#include "fxwide.h"

#include <string>
#include <vector>

namespace {

struct WideCase {
    const char* id;
    std::string narrow;            // the program's text (may hold a NUL)
    std::vector<WCHAR> wide;       // its wide form, no terminator
};

// The euro sign is 0x80 in the Western code page, U+20AC in OLE's texts.
std::vector<WideCase> Cases()
{
    std::vector<WideCase> cases = {
        {"empty", "", {}},
        {"ascii", "Log window", {'L', 'o', 'g', ' ', 'w', 'i', 'n', 'd', 'o', 'w'}},
        {"embedded-nul", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    if (::GetACP() == 1252)
        cases.push_back({"cp1252", "\x80 5 caf\xE9", {0x20AC, ' ', '5', ' ', 'c', 'a', 'f', 0x00E9}});
    return cases;
}

TEST(FxWide, ConvertsBothWaysWithTheTextsOwnLength)
{
    for (const WideCase& c : Cases()) {
        SCOPED_TRACE(c.id);
        std::vector<WCHAR> wide = FxToWide(c.narrow.data(), (int)c.narrow.size());
        ASSERT_EQ(c.wide.size() + 1, wide.size());
        EXPECT_EQ(0, wide.back());
        EXPECT_EQ(c.wide, std::vector<WCHAR>(wide.begin(), wide.end() - 1));

        BSTR bstr = FxToBstr(c.narrow);
        ASSERT_NE(nullptr, bstr);
        ASSERT_EQ(c.wide.size(), ::SysStringLen(bstr));
        EXPECT_EQ(c.wide, std::vector<WCHAR>(bstr, bstr + ::SysStringLen(bstr)));
        EXPECT_EQ(c.narrow, FxBstrToNarrow(bstr));
        EXPECT_EQ(c.narrow, FxToNarrow(bstr, (int)::SysStringLen(bstr)));
        ::SysFreeString(bstr);
    }
}

TEST(FxWide, TerminatedAndNullTexts)
{
    // -1: up to the terminator, which is not part of the text.
    std::vector<WCHAR> wide = FxToWide("job 7");
    EXPECT_EQ(6u, wide.size());
    EXPECT_EQ("job 7", FxToNarrow(wide.data()));
    EXPECT_EQ(5u, FxToNarrow(wide.data()).size());

    // A null text reads as empty; a BSTR of it is empty, not null.
    EXPECT_EQ(1u, FxToWide(nullptr).size());
    BSTR bstr = FxToBstr(nullptr);
    ASSERT_NE(nullptr, bstr);
    EXPECT_EQ(0u, ::SysStringLen(bstr));
    ::SysFreeString(bstr);
    EXPECT_EQ("", FxToNarrow(nullptr));
    EXPECT_EQ("", FxBstrToNarrow(nullptr));
}

}  // namespace
