// Numbers and their decimal text, the conversions both back ends share.
#include "qelgtest.h"

#include "convert.h"

namespace {

// Blanks around a number are accepted and an empty or all-blank text gives 0, but the number must
// take up all the rest: 12abc and 1 2 fail.
TEST(Convert, ReadsOnlyDecimalNumbers)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"42", true, 42},         {" -12.5 ", true, -12.5}, {"+3", true, 3},    {"1e3", true, 1000},
        {".5", true, 0.5},        {"5.", true, 5},          {"", true, 0},      {"   ", true, 0},
        {"abc", false, 0},        {"12abc", false, 0},      {"0x10", false, 0}, {"inf", false, 0},
        {"nan", false, 0},        {"1e", false, 0},         {"-", false, 0},    {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so a text accepted without storing a value fails.
        double v = -1;
        EXPECT_EQ(c.ok, qelsql::ParseNumber(c.text, &v));
        if (c.ok) {
            EXPECT_DOUBLE_EQ(c.value, v);
        }
    }
}

TEST(Convert, WritesWholeNumbersWithoutAFraction)
{
    // Negative zero loses its sign, 3000000000 lies beyond a 32-bit int, and 1e20 keeps its
    // exponent form.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {42, "42"}, {-7, "-7"}, {0, "0"}, {-0.0, "0"}, {12.5, "12.5"}, {3000000000.0, "3000000000"},
        {0.1, "0.1"}, {1e20, "1e+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, qelsql::FormatNumber(c.value));
    }
    // The explicit length 3 is needed because the literal begins with a NUL byte.
    EXPECT_EQ("00FF10", qelsql::HexText(std::string("\x00\xff\x10", 3)));
}

}  // namespace
