// The entry of the session metadata library HLXMETA: on load it joins the
// client's framework state, so that its string resources (the dictionary
// SQL, 1113 to 1121) are found by the client's resource lookups.
#include "adutrace.h"
#include "framework.h"
#include "gorva.h"
#include "hlxmetadata.h"

static AFX_EXTENSION_MODULE s_extModule = {FALSE, nullptr, nullptr};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        AduTrace("HLXMETA.DLL Initializing!\n");
        AfxFrameworkInit();
        GorvaInit();
        if (AfxInitExtensionModule(s_extModule, hInstance)) new CDynLinkLibrary(s_extModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AduTrace("HLXMETA.DLL Terminating!\n");
        AfxTermExtensionModule(s_extModule);
    }
    return TRUE;
}

extern "C" int HLXMetaInit(void)
{
    return 1;
}
