// Number and text conversions (convert.h).
#include "convert.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qelsql {

// Converts between doubles and decimal text, and bytes to hexadecimal. ParseNumber trims blanks,
// walks the text once to check its form, and only then lets strtod compute the value; *value stays
// untouched when it answers false.
bool ParseNumber(const std::string& text, double* value)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) {
        *value = 0;
        return true;
    }
    // Only plain decimal forms: strtod alone would also take "inf", "nan"
    // and hexadecimal.
    size_t i = b;
    if (text[i] == '+' || text[i] == '-') ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
    // fail.
    size_t digits = 0;
    while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++digits; }
    if (i < e && text[i] == '.') {
        ++i;
        while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++digits; }
    }
    if (digits == 0) return false;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) { ++i; ++expDigits; }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused, "1e3" is read as
        // 1000.
        if (expDigits == 0) return false;
    }
    // Leftover characters mean it was no number: "12ab" stops with i at 2 and e at 4.
    if (i != e) return false;
    *value = std::strtod(text.substr(b, e - b).c_str(), nullptr);
    return true;
}

std::string FormatNumber(double value)
{
    char buf[64];
    if (value == 0) return "0";   // also for -0
    // Whole numbers below 1e15 are exact in a double and print in full, 1200 as "1200". From 1e15
    // on the other form takes over and gives "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::string HexText(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    // Read as unsigned so that the shift gives an index from 0 to 15; byte 0x0A becomes "0A".
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

}  // namespace qelsql
