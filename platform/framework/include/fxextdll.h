// Extension libraries: a Winelib DLL that uses the framework joins the
// loading program's framework state, so that its resources are found by
// the program's resource lookups (AfxFindResourceHandle) and its run-time
// classes by name (they are in the process-wide class registry from the
// moment the library is loaded).
//
// The library's DllMain does, on DLL_PROCESS_ATTACH:
//
//   static AFX_EXTENSION_MODULE s_extModule;
//   if (!AfxInitExtensionModule(s_extModule, hInstance)) return FALSE;
//   new CDynLinkLibrary(s_extModule);
//
// and on DLL_PROCESS_DETACH: AfxTermExtensionModule(s_extModule).
//
// Resource search order of AfxFindResourceHandle: the resource handle
// (AfxGetResourceHandle: the program, or the language library it chose),
// then each extension library in the order they joined.
#ifndef FXEXTDLL_H
#define FXEXTDLL_H

#include <windows.h>
#include "fxcore.h"

struct AFX_EXTENSION_MODULE
{
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// Records hModule as the library's module and resource module.  FALSE when
// hModule is null.  Calling it again for an initialised module is harmless.
BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the library's CDynLinkLibrary out of the chain and deletes it.
void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One extension library in the process's chain.
//
// Invariant: a live object is in the chain exactly once; its destructor
// takes it out.  The chain is guarded, so libraries may join from any
// thread.
class CDynLinkLibrary : public CObject
{
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

// The modules of the chain, in order (for diagnostics and tests).
int AFXAPI AfxGetExtensionModuleCount();
HMODULE AFXAPI AfxGetExtensionModule(int nIndex);

#endif
