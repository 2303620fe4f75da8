// GoogleTest for Winelib programs.
//
// GoogleTest picks its Windows configuration (Win32 threads, SEH, wide
// paths) when _WIN32 is defined, which Winelib's compiler driver always
// defines.  The library itself was built for Linux, so its headers must see
// the Linux configuration: _WIN32 and WIN32 are hidden around the include.
// Include this header (not <gtest/gtest.h>) in every test.
#ifndef QELGTEST_H
#define QELGTEST_H

#include <windows.h>

#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
#include <gtest/gtest.h>
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")

#endif
