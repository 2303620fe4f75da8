// Test program of the console tool launcher: its application object (the
// launcher's own, run by the tests case by case) and main.
#include "shiftdesktestapp.h"

#include "fxinit.h"

ShiftDeskTestApp theApp;

ShiftDeskTestApp& TestApp()
{
    return theApp;
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

int ShiftDeskTestApp::Run(const std::string& commandLine)
{
    std::string line = commandLine;
    m_lpCmdLine = &line[0];
    m_strUser.Empty();
    m_strPassword.Empty();
    m_strService.Empty();
    m_strConnectAs.Empty();
    m_strContextService.Empty();
    m_strContextType.Empty();
    InitInstance();
    if (m_pMainWnd != nullptr)
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    delete m_pDocManager;
    m_pDocManager = nullptr;
    m_server.Revoke();
    m_lpCmdLine = nullptr;
    // The main window's end posts WM_QUIT, which the next run must not see.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
    return ExitInstance();
}
