// The framework's module state: instance and resource handles, one set per
// process.
#include "fxcore.h"

#include <atomic>

namespace {

// Null stands for "not set": the program's module answers.
std::atomic<HINSTANCE> g_hInstance{nullptr};
std::atomic<HINSTANCE> g_hResource{nullptr};

HINSTANCE ProgramModule()
{
    return ::GetModuleHandleA(nullptr);
}

}  // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    HINSTANCE h = g_hInstance.load();
    return h != nullptr ? h : ProgramModule();
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance)
{
    g_hInstance.store(hInstance);
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    HINSTANCE h = g_hResource.load();
    return h != nullptr ? h : ProgramModule();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    ASSERT(hInstResource != nullptr);
    g_hResource.store(hInstResource);
}

// The extension libraries' part of the search (fxx_extdll.cpp): the first
// library of the chain that holds the resource, or null.
HINSTANCE FxFindExtensionResource(LPCSTR lpszName, LPCSTR lpszType);

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    // The resource handle first (a language library takes the place of
    // the program's resources), then the extension libraries.
    HINSTANCE hResource = AfxGetResourceHandle();
    if (lpszName == nullptr || lpszType == nullptr || ::FindResourceA(hResource, lpszName, lpszType) != nullptr)
        return hResource;
    HINSTANCE hExtension = FxFindExtensionResource(lpszName, lpszType);
    return hExtension != nullptr ? hExtension : hResource;
}
