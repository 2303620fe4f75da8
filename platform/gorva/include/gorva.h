// gorva: the maker's SQL session library (CoFimbSes, CoFimbStmt,
// GorvDataSet), a Winelib DLL over platform/sql whose objects cross module
// boundaries (a client hands its session and statement to an extension
// library).  Every module that uses it calls GorvaInit once, so that the
// Wine loader loads the DLL as a module (cmake/QelHelpers.cmake).
#ifndef GORVA_H
#define GORVA_H

#include <windows.h>

extern "C" int GorvaInit(void);

#endif
