// Conversions between numbers and their decimal text, shared by both back
// ends so that a column written as one kind and read as the other gives the
// same answer on each.
#ifndef QELSQL_CONVERT_H
#define QELSQL_CONVERT_H

#include <string>

namespace qelsql {

// Reads a decimal number (blanks around it allowed; sign, fraction and
// exponent optional).  The empty text reads as 0, as NULL does.  False when
// the text is not a number.
bool ParseNumber(const std::string& text, double* value);

// The decimal text of a number: whole numbers without a fraction, others
// with up to 15 significant digits.
std::string FormatNumber(double value);

// Upper-case hexadecimal text of bytes (how raw bytes read as text).
std::string HexText(const std::string& bytes);

}  // namespace qelsql

#endif
