// A small extension library for the framework's tests: it joins the
// loading program's framework state when it is loaded, bringing a string,
// a dialog and a run-time class of its own.
#include <windows.h>
#include "framework.h"

// A class that only this library defines: found by name once it is loaded.
class FxExtTestObject : public CObject
{
    DECLARE_DYNCREATE(FxExtTestObject)
};

IMPLEMENT_DYNCREATE(FxExtTestObject, CObject)

static AFX_EXTENSION_MODULE s_extModule = { FALSE, NULL, NULL };

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        AfxFrameworkInit();
        if (!AfxInitExtensionModule(s_extModule, hInstance))
            return FALSE;
        new CDynLinkLibrary(s_extModule);
    }
    else if (dwReason == DLL_PROCESS_DETACH)
    {
        AfxTermExtensionModule(s_extModule);
    }
    return TRUE;
}

// The library's one export (the Wine loader wants a module to have one).
extern "C" int FxExtTestDllVersion(void)
{
    return 1;
}
