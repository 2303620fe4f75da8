// Extension libraries: the process's chain of CDynLinkLibrary objects and
// its part of the resource search.
#include "fxw_state.h"
#include "fxextdll.h"

#include <mutex>
#include <vector>

// Keeps one list, in joining order, of the CDynLinkLibrary objects alive in the process, behind a
// single mutex. The constructor adds its object and the destructor takes it out, so the lookup by
// index and the resource search see just the live ones. AfxInitExtensionModule must fill the
// module state before an object is built on it; AfxTermExtensionModule deletes the objects that
// carry its module handle.
IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {

// The chain, in joining order.  Guarded: libraries load on any thread.
std::mutex& ChainLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<CDynLinkLibrary*>& Chain()
{
    // Built on first use, so a CDynLinkLibrary constructed as a global in another source file
    // still finds the vector ready.
    static std::vector<CDynLinkLibrary*> chain;
    return chain;
}

}  // namespace

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (hModule == NULL)
        return FALSE;
    if (state.bInitialized)
        return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL)
{
    if (!state.bInitialized)
        return;
    // Matches are gathered under the lock but deleted after its release: the destructor takes the
    // same mutex, which is not recursive, and erases from the vector this loop walks.
    std::vector<CDynLinkLibrary*> doomed;
    {
        std::lock_guard<std::mutex> guard(ChainLock());
        for (CDynLinkLibrary* pLib : Chain())
        {
            if (pLib->m_hModule == state.hModule)
                doomed.push_back(pLib);
        }
    }
    for (CDynLinkLibrary* pLib : doomed)
        delete pLib;
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem)
{
    ASSERT(state.bInitialized);
    std::lock_guard<std::mutex> guard(ChainLock());
    Chain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard<std::mutex> guard(ChainLock());
    std::vector<CDynLinkLibrary*>& chain = Chain();
    for (size_t i = 0; i < chain.size(); i++)
    {
        if (chain[i] == this)
        {
            chain.erase(chain.begin() + (long)i);
            break;
        }
    }
}

int AFXAPI AfxGetExtensionModuleCount()
{
    std::lock_guard<std::mutex> guard(ChainLock());
    return (int)Chain().size();
}

HMODULE AFXAPI AfxGetExtensionModule(int nIndex)
{
    std::lock_guard<std::mutex> guard(ChainLock());
    if (nIndex < 0 || nIndex >= (int)Chain().size())
        return NULL;
    return Chain()[(size_t)nIndex]->m_hModule;
}

HINSTANCE FxFindExtensionResource(LPCSTR lpszName, LPCSTR lpszType)
{
    std::lock_guard<std::mutex> guard(ChainLock());
    // The earliest library to join wins when two hold the same name and type.
    for (CDynLinkLibrary* pLib : Chain())
    {
        if (pLib->m_hResource != NULL && ::FindResourceA(pLib->m_hResource, lpszName, lpszType) != NULL)
            return pLib->m_hResource;
    }
    return NULL;
}
