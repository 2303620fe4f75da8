// QELKOP's entry point: an extension library of the framework, so the
// host's resource lookups find the viewer's templates and texts and the
// host's run-time class registry knows the viewer's classes.
#include "framework.h"
#include "kyfc.h"

static AFX_EXTENSION_MODULE s_extModule = {FALSE, nullptr, nullptr};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        AfxFrameworkInit();
        KyfcInit();
        if (AfxInitExtensionModule(s_extModule, hInstance))
            new CDynLinkLibrary(s_extModule, FALSE);
    }
    return TRUE;
}

extern "C" int KopLibraryInit(void)
{
    return s_extModule.bInitialized ? 1 : 0;
}
