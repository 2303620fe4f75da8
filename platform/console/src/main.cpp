// console.exe: the management console.  It reads its configuration, offers
// "ArduneQVXConsole" in the running-object table and the class object of
// "ArduneQvxJob", runs committed jobs on its nodes and delivers their
// notifications, until its window gets WM_CLOSE.
//
//   console.exe /RegServer            writes the classes' registry entries
//   console.exe /UnregServer          removes them
//   console.exe [/Config=PATH]        runs; PATH (a Unix path) or else the
//                                     environment variable QEL_CONSOLE_CONFIG
//                                     names the configuration file
//
// Exit status: 0 after a normal end, 1 when registration fails, 2 for a bad
// command line or configuration, 3 when a console already runs, 4 when the
// console cannot start its objects.
#include "consoleclasses.h"
#include "consoleconfig.h"
#include "consolejobobject.h"
#include "consolejobtable.h"
#include "consolelog.h"
#include "consolestate.h"
#include "consolenotifier.h"
#include "consoleobject.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <strings.h>
#include <string>

namespace {

const char kWindowClass[] = "ArduneQVXConsoleWindow";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool Switch(const char* arg, const char* name)
{
    return (arg[0] == '/' || arg[0] == '-') && strcasecmp(arg + 1, name) == 0;
}

// True when a console already answers in the running-object table (an
// entry left by a console that died does not count).
bool ConsoleRuns()
{
    IUnknown* unknown = nullptr;
    if (FAILED(GetActiveObject(CLSID_ArduneQVXConsole, nullptr, &unknown)) || !unknown)
        return false;
    IDispatch* dispatch = nullptr;
    bool answers = false;
    if (SUCCEEDED(unknown->QueryInterface(IID_IDispatch, (void**)&dispatch)) && dispatch) {
        UINT count = 0;
        answers = SUCCEEDED(dispatch->GetTypeInfoCount(&count));
        dispatch->Release();
    }
    unknown->Release();
    return answers;
}

int Serve(const ConsoleConfig& config)
{
    if (ConsoleRuns()) {
        ConsoleLog("another console already runs");
        return 3;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    HWND window = CreateWindowA(kWindowClass, CONSOLE_PROGID, WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                nullptr, wc.hInstance, nullptr);
    if (!window) {
        ConsoleLog("cannot create the console's window");
        return 4;
    }

    // The jobs and notifications that a console before this one still
    // owed, when the configuration names a state file.
    ConsoleStateStore store(config.stateFile);
    ConsoleNotifier notifier(config, &store);
    ConsoleJobTable table(config, notifier, &store);
    std::string error, jobs, notes;
    if (!store.Load(&jobs, &notes, &error) || !notifier.Restore(notes) || !table.Restore(jobs)) {
        ConsoleLog("%s", error.empty() ? ("the state file " + config.stateFile + " does not read").c_str()
                                       : error.c_str());
        return 4;
    }
    if (!notifier.Start(&error) || !table.Start(&error)) {
        ConsoleLog("%s", error.c_str());
        return 4;
    }
    ConsoleObject* console = new ConsoleObject(config, notifier);
    ConsoleJobFactory factory(config, table);
    DWORD rotCookie = 0, classCookie = 0;
    // The job class first: a client that finds the console in the table can
    // create jobs at once.
    HRESULT hr = CoRegisterClassObject(CLSID_ArduneQvxJob, &factory, CLSCTX_LOCAL_SERVER,
                                       REGCLS_MULTIPLEUSE, &classCookie);
    if (SUCCEEDED(hr))
        hr = RegisterActiveObject(console, CLSID_ArduneQVXConsole, ACTIVEOBJECT_STRONG,
                                  &rotCookie);
    if (FAILED(hr)) {
        ConsoleLog("cannot offer the console's objects (0x%08lx)", (unsigned long)(ULONG)hr);
        if (classCookie)
            CoRevokeClassObject(classCookie);
        console->Release();
        return 4;
    }
    ConsoleLog("ready with %u node(s)", (unsigned)config.nodes.size());

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    RevokeActiveObject(rotCookie, nullptr);
    CoRevokeClassObject(classCookie);
    table.Stop();
    notifier.Stop();
    console->Release();
    ConsoleLog("ended");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    enum { kRun, kRegister, kUnregister } mode = kRun;
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (Switch(arg, "RegServer"))
            mode = kRegister;
        else if (Switch(arg, "UnregServer"))
            mode = kUnregister;
        else if ((arg[0] == '/' || arg[0] == '-') && strncasecmp(arg + 1, "Config=", 7) == 0)
            configPath = arg + 8;
        else {
            ConsoleLog("unknown argument %s; use /RegServer, /UnregServer or /Config=PATH", arg);
            return 2;
        }
    }
    if (mode == kRegister)
        return RegisterConsoleClasses() ? 0 : 1;
    if (mode == kUnregister)
        return UnregisterConsoleClasses() ? 0 : 1;

    if (configPath.empty()) {
        char fromEnvironment[MAX_PATH * 4] = {};
        DWORD n = GetEnvironmentVariableA("QEL_CONSOLE_CONFIG", fromEnvironment,
                                          sizeof fromEnvironment);
        if (n > 0 && n < sizeof fromEnvironment)
            configPath = fromEnvironment;
    }
    if (configPath.empty()) {
        ConsoleLog("no configuration: give /Config=PATH or set QEL_CONSOLE_CONFIG");
        return 2;
    }
    ConsoleConfig config;
    std::string error;
    if (!LoadConsoleConfig(configPath, &config, &error)) {
        ConsoleLog("%s", error.c_str());
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        ConsoleLog("cannot initialise COM");
        return 4;
    }
    int status = Serve(config);
    CoUninitialize();
    return status;
}
