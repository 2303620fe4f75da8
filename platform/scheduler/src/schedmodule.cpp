// The scheduler control's DLL: its class object and the exports COM calls
// (DllGetClassObject, DllCanUnloadNow).
//
// Class id {3F6A2C1E-8B4D-4E7A-9C25-71D0B3E8A94F} (CLSID_TavoScheduler).
// The control reads and writes the console's schedule string: characters
// 0-3 the repetition ("/R=I" at once, "/R=O" once, "/R=D" every n days with
// n in characters 8-9, "/R=H" every hh:mm in characters 8-9 and 11-12,
// "/R=W" week days SUN-SAT and "/R=M" days of the month 1-31 listed from
// character 9 up to "/SD="); every repetition but "/R=I" with "/SD=YYDDD"
// and "/ST=HH:MM", optionally "/ED=YYDDD" and "/ET=HH:MM", and "/GMT"
// (schedspec.h gives the exact form written).
#include <windows.h>
#include <ole2.h>

#include "schedcontrol.h"
// The control's class id is defined here (the system's headers came first,
// so theirs stay declarations).
#include <initguid.h>
#include "tavosched.h"

LONG SchedObjectCount();

namespace {

LONG g_nLocks = 0;

class SchedFactory final : public IClassFactory
{
public:
    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // One static class object: its count means nothing.
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (pOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        SchedControl* p = new SchedControl;
        HRESULT hr = static_cast<IOleObject*>(p)->QueryInterface(riid, ppv);
        static_cast<IOleObject*>(p)->Release();
        return hr;
    }
    HRESULT WINAPI LockServer(BOOL fLock) override
    {
        if (fLock)
            InterlockedIncrement(&g_nLocks);
        else
            InterlockedDecrement(&g_nLocks);
        return S_OK;
    }
};

SchedFactory g_factory;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(hInstance);
        SchedControl::SetModule(hInstance);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_TavoScheduler))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return SchedObjectCount() == 0 && g_nLocks == 0 ? S_OK : S_FALSE;
}
