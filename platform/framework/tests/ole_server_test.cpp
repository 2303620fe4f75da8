// Automation across processes: the test server (ole_testserver.cpp) writes
// its registry entries, COM starts it for CreateDispatch by ProgID, the
// test calls its document through IDispatch, and the server ends when the
// last client lets go.
#include "qelgtest.h"
#include "framework.h"
#include "ole_testserver.h"
#include "qeltestsupport.h"

#include <string>

namespace {

const DWORD kEndWaitMs = 30000;

std::string ServerPath()
{
    return ProgramDirectory() + "ole_testserver.exe.so";
}

// Runs the server with arguments to its end; its exit status, -1 when it
// cannot start.
int RunServer(const std::string& args)
{
    return RunToEnd(ServerPath() + " " + args);
}

// Waits for the process to end, pumping this thread's messages (the
// server's last calls may come back to this apartment).  True when it ended.
bool WaitForEnd(HANDLE hProcess)
{
    return PumpUntilEnded(hProcess, kEndWaitMs);
}

DISPID IdOf(COleDispatchDriver& driver, const char* pszName)
{
    WCHAR wide[64];
    ::MultiByteToWideChar(CP_ACP, 0, pszName, -1, wide, 64);
    LPOLESTR name = wide;
    DISPID id = DISPID_UNKNOWN;
    driver.m_lpDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
    return id;
}

long ServerProcessId(COleDispatchDriver& driver)
{
    long nPid = 0;
    driver.InvokeHelper(IdOf(driver, "GetProcessId"), DISPATCH_METHOD, VT_I4, &nPid, (const BYTE*)VTS_NONE);
    return nPid;
}

class OleServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_EQ(0, RunServer("/Register"));
    }
    static void TearDownTestSuite()
    {
        EXPECT_EQ(0, RunServer("/Unregister"));
    }
};

TEST_F(OleServer, RegistersItsProgramAsLocalServer)
{
    std::string clsid = ClassesValue(OLE_TEST_SERVER_PROGID "\\CLSID");
    EXPECT_EQ("{5B0C7A31-2D4E-4C6A-9F21-613E0D774210}", clsid);
    EXPECT_EQ("OLE Test Document", ClassesValue(OLE_TEST_SERVER_PROGID));
    EXPECT_EQ(OLE_TEST_SERVER_PROGID, ClassesValue("CLSID\\" + clsid + "\\ProgID"));
    // The program's code, not the launcher script, which cannot start from
    // inside Wine.
    std::string server = ClassesValue("CLSID\\" + clsid + "\\LocalServer32");
    EXPECT_EQ(0, lstrcmpiA(ServerPath().c_str(), server.c_str())) << server;
}

TEST_F(OleServer, ClientStartsCallsAndEndsTheServer)
{
    COleDispatchDriver driver;
    COleException error;
    ASSERT_TRUE(driver.CreateDispatch(OLE_TEST_SERVER_PROGID, &error)) << std::hex << error.m_sc;

    long nPid = ServerProcessId(driver);
    ASSERT_NE(0L, nPid);
    EXPECT_NE((long)::GetCurrentProcessId(), nPid);
    HANDLE hServer = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, (DWORD)nPid);
    ASSERT_NE(nullptr, hServer);

    static const BYTE greetParams[] = VTS_BSTR;
    CString strGreeting;
    driver.InvokeHelper(IdOf(driver, "greet"), DISPATCH_METHOD, VT_BSTR, &strGreeting, greetParams, "Wine");
    EXPECT_STREQ("Hello, Wine", strGreeting);

    // Started for a client: hidden, and not under the user's control.
    BOOL bVisible = TRUE, bUser = TRUE;
    driver.InvokeHelper(IdOf(driver, "IsVisible"), DISPATCH_METHOD, VT_BOOL, &bVisible, (const BYTE*)VTS_NONE);
    driver.InvokeHelper(IdOf(driver, "IsUserControl"), DISPATCH_METHOD, VT_BOOL, &bUser, (const BYTE*)VTS_NONE);
    EXPECT_FALSE(bVisible);
    EXPECT_FALSE(bUser);

    // BSTR out-parameters across the process boundary.
    static const BYTE swapParams[] = VTS_PBSTR VTS_PBSTR;
    BSTR first = ::SysAllocString(L"one");
    BSTR second = ::SysAllocString(L"two");
    BOOL bSwapped = FALSE;
    driver.InvokeHelper(IdOf(driver, "Swap"), DISPATCH_METHOD, VT_BOOL, &bSwapped, swapParams, &first, &second);
    EXPECT_TRUE(bSwapped);
    EXPECT_EQ(0, lstrcmpW(L"two", first));
    EXPECT_EQ(0, lstrcmpW(L"one", second));
    ::SysFreeString(first);
    ::SysFreeString(second);

    // The method's error reaches the client with its code and text.
    try {
        driver.InvokeHelper(IdOf(driver, "Refuse"), DISPATCH_METHOD, VT_EMPTY, nullptr, greetParams, "not today");
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(42, e->m_wCode);
        EXPECT_STREQ("not today", e->m_strDescription);
        e->Delete();
    }

    // Letting go of the document ends the server, with its success status.
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(hServer, 0));
    driver.ReleaseDispatch();
    EXPECT_TRUE(WaitForEnd(hServer)) << "the server did not end after its client let go";
    DWORD status = 1;
    ::GetExitCodeProcess(hServer, &status);
    EXPECT_EQ(0u, status);
    ::CloseHandle(hServer);
}

TEST_F(OleServer, ShownServerEndsWhenItsWindowCloses)
{
    COleDispatchDriver driver;
    ASSERT_TRUE(driver.CreateDispatch(CLSID_OleTestServer));
    HANDLE hServer = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, (DWORD)ServerProcessId(driver));
    ASSERT_NE(nullptr, hServer);
    long nWnd = 0;
    driver.InvokeHelper(IdOf(driver, "ShowAndRegister"), DISPATCH_METHOD, VT_I4, &nWnd, (const BYTE*)VTS_NONE);
    HWND hMain = (HWND)(LONG_PTR)nWnd;
    ASSERT_TRUE(::IsWindow(hMain));

    // The running-object table keeps the document when the client goes:
    // it is found there and still answers.
    long nPid = ServerProcessId(driver);
    driver.ReleaseDispatch();
    IUnknown* pRunning = nullptr;
    ASSERT_EQ(S_OK, ::GetActiveObject(CLSID_OleTestServer, nullptr, &pRunning));
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(S_OK, pRunning->QueryInterface(IID_IDispatch, (void**)&pDispatch));
    pRunning->Release();
    COleDispatchDriver running(pDispatch);
    EXPECT_EQ(nPid, ServerProcessId(running));
    running.ReleaseDispatch();

    // Closing its window ends it even while the table held it.
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForEnd(hServer)) << "the server did not end when its window closed";
    DWORD status = 1;
    ::GetExitCodeProcess(hServer, &status);
    EXPECT_EQ(0u, status);
    ::CloseHandle(hServer);
}

TEST_F(OleServer, MultiInstanceServerStartsAProcessPerClient)
{
    COleDispatchDriver first, second;
    ASSERT_TRUE(first.CreateDispatch(CLSID_OleTestServer));
    ASSERT_TRUE(second.CreateDispatch(CLSID_OleTestServer));
    long nFirst = ServerProcessId(first);
    long nSecond = ServerProcessId(second);
    EXPECT_NE(nFirst, nSecond);
    HANDLE hFirst = ::OpenProcess(SYNCHRONIZE, FALSE, (DWORD)nFirst);
    HANDLE hSecond = ::OpenProcess(SYNCHRONIZE, FALSE, (DWORD)nSecond);
    ASSERT_NE(nullptr, hFirst);
    ASSERT_NE(nullptr, hSecond);
    first.ReleaseDispatch();
    EXPECT_TRUE(WaitForEnd(hFirst));
    // The other client's server runs on.
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(hSecond, 0));
    EXPECT_EQ(nSecond, ServerProcessId(second));
    second.ReleaseDispatch();
    EXPECT_TRUE(WaitForEnd(hSecond));
    ::CloseHandle(hFirst);
    ::CloseHandle(hSecond);
}

}  // namespace
