// AduTrace and AduAssertFailedLine: what reaches the debug output, and that
// the caller goes on afterwards.
#include "qelgtest.h"
#include "adutrace.h"
#include "debugcapture.h"

#include <string>

namespace {

TEST(AduTrace, WritesTheFormattedTextWhole)
{
    // With 600 characters the third line would show any cut made by a short formatting buffer.
    const std::string longName(600, 'n');
    DebugCapture capture;
    AduTrace("HLXMETA.DLL Initializing!\n");
    AduTrace("%s has %d entries%s", "query", 70, "\n");
    AduTrace("%s|\n", longName.c_str());
    AduTrace("100%% done\n");
    // One comparison over all four calls also checks their order and that nothing is added between
    // them; %% comes out as one percent sign.
    EXPECT_EQ("HLXMETA.DLL Initializing!\nquery has 70 entries\n" + longName + "|\n100% done\n",
              capture.Text());
}

TEST(AduAssertFailedLine, ReportsSourceAndLineAndReturns)
{
    // The null row expects the substitute name, because a null pointer must not reach the %s of
    // the format.
    const struct { const char* file; int line; const char* expected; } cases[] = {
        {"hlxmeta", 150, "Assertion failed: hlxmeta, line 150\n"},
        {"GVRCITEM", 125, "Assertion failed: GVRCITEM, line 125\n"},
        {nullptr, 7, "Assertion failed: unknown, line 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        DebugCapture capture;
        AduAssertFailedLine(c.file, c.line);
        EXPECT_EQ(c.expected, capture.Text());
    }
}

} // namespace
