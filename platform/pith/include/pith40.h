// pith40: the maker's core library.  Programs reach it by ordinal, through
// LoadLibrary("pith40.dll") and GetProcAddress(MAKEINTRESOURCE(n)), as they
// were written to; the names below are this stand-in's own.
//
//   ordinal 199  PithCoreHook        an entry point that start-up code puts
//                                    into a component's descriptor table
//   ordinal 227  PithRegisterComponent
//                                    records a component's name and its
//                                    descriptor table
//   ordinal 228  PithGetCoreVersion  the core's major and minor version
//
// The library keeps one process-wide record: the last component registered.
#ifndef PITH40_H
#define PITH40_H

#include <windows.h>

#define PITH_ORDINAL_CORE_HOOK 199
#define PITH_ORDINAL_REGISTER_COMPONENT 227
#define PITH_ORDINAL_GET_CORE_VERSION 228

// One pair of a component's descriptor table: a text (or, where the caller
// says so with a nonzero number, an entry point in its place) and a number.
struct PithDescriptor
{
    const void* pText;
    DWORD nValue;
};

// The descriptor table: seven pairs, then two 32-bit values.
struct PithDescriptorTable
{
    PithDescriptor pairs[7];
    DWORD nFlags;
    DWORD nLimit;
};

typedef int(WINAPI* PFN_PITH_CORE_HOOK)(void);
// 0 when the component was recorded; 1 when the name or the table is null.
typedef int(WINAPI* PFN_PITH_REGISTER_COMPONENT)(const char* const* ppszName,
                                                 const PithDescriptorTable* pTable);
// Writes the version into both out-values (null ones are skipped); answers 0.
typedef int(WINAPI* PFN_PITH_GET_CORE_VERSION)(DWORD* pnMajor, DWORD* pnMinor);

// For tests: the name of the component registered last ("" for none), and
// how many components were registered.
extern "C" const char* WINAPI PithLastComponentName(void);
extern "C" int WINAPI PithComponentCount(void);

#endif
