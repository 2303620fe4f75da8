// The framework's module state: which module is the program's instance and
// which module resources come from.
//
// One state per process, held by the framework DLL, so every module of the
// process (the program, extension libraries) sees the same handles.
// Invariants:
//   1. The instance handle is the program's module until AfxSetInstanceHandle
//      names another (the application start does, with WinMain's handle).
//   2. The resource handle is the program's module until
//      AfxSetResourceHandle names another (a language resource library).
#ifndef FXMODULE_H
#define FXMODULE_H

#include "fxdebug.h"

HINSTANCE AFXAPI AfxGetInstanceHandle();
void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance);

HINSTANCE AFXAPI AfxGetResourceHandle();
// hInstResource must not be null.
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

// The module that holds resource lpszName of type lpszType (either may be a
// MAKEINTRESOURCE id): the resource handle, else the first extension
// library (fxextdll.h) that holds it; the resource handle when none does.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

#endif
