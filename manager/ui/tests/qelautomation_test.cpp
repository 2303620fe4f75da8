// The start by the console's automation call: the program started with the
// embedding switch offers its class and shows nothing; the client's new
// object is the document; SetLogonInfoEx runs the deferred start, which
// shows the main window, and a second call starts nothing twice.
#include "qelprogramfixture.h"

#include "qeldoc.h"

#include <string>

namespace {

// Invokes method pszName of pDisp with BSTR arguments (in order).
HRESULT CallByName(IDispatch* pDisp, const char* pszName, const std::vector<std::string>& args)
{
    WCHAR wszName[64];
    ::MultiByteToWideChar(CP_ACP, 0, pszName, -1, wszName, 64);
    LPOLESTR names[] = {wszName};
    DISPID dispid = 0;
    HRESULT hr = pDisp->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
    if (FAILED(hr))
        return hr;
    std::vector<VARIANT> vars(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // Arguments go in reverse order.
        VARIANT& v = vars[args.size() - 1 - i];
        ::VariantInit(&v);
        WCHAR wsz[256];
        ::MultiByteToWideChar(CP_ACP, 0, args[i].c_str(), -1, wsz, 256);
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = ::SysAllocString(wsz);
    }
    DISPPARAMS params = {vars.data(), nullptr, (UINT)vars.size(), 0};
    hr = pDisp->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : vars)
        ::VariantClear(&v);
    return hr;
}

// The program's main window, found by its title, or null.
HWND MainWindowOfProgram()
{
    return ::FindWindowA(nullptr, "Ardune Trace Manager, Version 1.5.5");
}

// Waits (pumping this thread's messages) until pred holds, at most about a
// minute; answers pred's last value.
template <class Pred>
bool WaitFor(Pred pred)
{
    return PumpIdleUntil(pred, 60000);
}

}  // namespace

namespace qeltest {

using Automation = FrameTest;

TEST_P(Automation, ConsoleCreatesTheDocumentThenSetLogonInfoExShowsTheWindow)
{
    TestConsole console;
    std::string why;
    std::string config = "[repository]\nuser = " + db_->User() + "\npassword = " + db_->Password() +
                         "\nservice = " + db_->Service() + "\nrole =\n\n[node alpha]\nroot = /tmp/qelprogram-alpha\n" +
                         "database = onyx\n";
    ASSERT_TRUE(console.Start(config, &why)) << why;
    ASSERT_EQ(nullptr, MainWindowOfProgram());

    // The program reads the services file of this test process.
    const char* pszServices = getenv("QEL_SQL_SERVICES");
    ASSERT_NE(nullptr, pszServices);
    ::SetEnvironmentVariableA("QEL_SQL_SERVICES", pszServices);

    RegistryValueGuard keepServer("CLSID\\{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}\\LocalServer32");
    RegistryValueGuard keepProgID("Ardune.Trace.1.5.5\\CLSID");
    // Only the process started below may serve the class: no launch by COM
    // from an earlier registration of the program.
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}\\LocalServer32");
    // The ProgID under which the document enters the running-object table
    // (a normal start of the program writes it).
    const char szClsid[] = "{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}";
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", REG_SZ, szClsid,
                                            sizeof szClsid - 1));

    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    szPath[n] = 0;
    std::string line = std::string("\"") + szPath + "qel.exe.so\" -Embedding";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::CloseHandle(pi.hThread);

    // The client's new object: the document, with its frame still hidden.
    IDispatch* pDoc = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        if (!pDoc)
            ::CoCreateInstance(CLSID_QELDoc, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, (void**)&pDoc);
        return pDoc != nullptr;
    }));
    HWND hMain = MainWindowOfProgram();
    ASSERT_NE(nullptr, hMain) << "the document's frame exists";
    EXPECT_FALSE(::IsWindowVisible(hMain)) << "nothing shows before SetLogonInfoEx";

    std::vector<std::string> texts(7, "x");
    texts[1] = "secret";
    EXPECT_EQ(S_OK, CallByName(pDoc, "SetLogonInfoEx", texts));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(hMain) != FALSE; })) << "the deferred start shows it";
    // The console's second call, while the first start may still run.
    EXPECT_EQ(S_OK, CallByName(pDoc, "SetLogonInfoEx", texts));
    // The start ends with the document in the running-object table.
    EXPECT_TRUE(WaitFor([&] {
        IUnknown* pRunning = nullptr;
        if (FAILED(::GetActiveObject(CLSID_QELDoc, nullptr, &pRunning)) || !pRunning)
            return false;
        pRunning->Release();
        return true;
    })) << "the start registered the running document";
    EXPECT_TRUE(::IsWindow(hMain));
    EXPECT_TRUE(::IsWindowVisible(hMain));
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(pi.hProcess, 0)) << "the program still runs";

    pDoc->Release();
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program did not end on WM_CLOSE";
        ::TerminateProcess(pi.hProcess, 1);
    }
    ::CloseHandle(pi.hProcess);
    console.Stop();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Automation, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace qeltest
