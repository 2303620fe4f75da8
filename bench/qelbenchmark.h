// Google Benchmark for Winelib programs.
//
// The library was built for Linux; Winelib's compiler driver defines
// _WIN32, which would make its headers declare Windows DLL imports.  _WIN32
// and WIN32 are hidden around the include, as tests/qelgtest.h does for
// GoogleTest.  Include this header (not <benchmark/benchmark.h>).
#ifndef QELBENCHMARK_H
#define QELBENCHMARK_H

#include <windows.h>

#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
#include <benchmark/benchmark.h>
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")

#endif
