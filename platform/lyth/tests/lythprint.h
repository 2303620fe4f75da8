// Lets GoogleTest print a LythString as its text in failure messages.
// Test programs of modules that use LythString include it too.
#ifndef LYTHPRINT_H
#define LYTHPRINT_H

#include <ostream>
#include "lythstring.h"

inline void PrintTo(const LythString& s, std::ostream* os)
{
    *os << '"' << s.GetString() << '"';
}

#endif
