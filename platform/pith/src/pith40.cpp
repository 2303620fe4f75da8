// pith40 (pith40.h): the core library's three ordinals.
#include "pith40.h"

#include <mutex>
#include <string>

namespace {

// Keeps the name of the last registered component and a running count behind one lock, and answers
// fixed values for the hook and the version.
std::mutex g_lock;
std::string g_lastName;   // guarded by g_lock
int g_count = 0;          // guarded by g_lock

}  // namespace

extern "C" int WINAPI PithCoreHook(void)
{
    return 0;
}

extern "C" int WINAPI PithRegisterComponent(const char* const* ppszName, const PithDescriptorTable* pTable)
{
    // The outer pointer is tested before it is followed. A refused call leaves name and count as
    // they were.
    if (!ppszName || !*ppszName || !pTable) return 1;
    std::lock_guard<std::mutex> guard(g_lock);
    g_lastName = *ppszName;
    ++g_count;
    return 0;
}

extern "C" int WINAPI PithGetCoreVersion(DWORD* pnMajor, DWORD* pnMinor)
{
    if (pnMajor) *pnMajor = 4;
    if (pnMinor) *pnMinor = 0;
    return 0;
}

extern "C" const char* WINAPI PithLastComponentName(void)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Static, so the returned pointer outlives the call; the next call rewrites the text behind
    // it.
    static std::string copy;
    copy = g_lastName;
    return copy.c_str();
}

extern "C" int WINAPI PithComponentCount(void)
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_count;
}
