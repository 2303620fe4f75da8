// Test program of the pre-processing windows: the framework, the
// foundation library, the dialogs' resource library, the test hook that
// answers message boxes, and a recorder of the help the dialogs post to the
// host.
#include "qelgtest.h"

#include "kopppuitest.h"

#include "framework.h"
#include "fxtesthook.h"
#include "kyfc.h"

#include <string>

std::vector<std::pair<DWORD_PTR, UINT>>& KopPostedHelp()
{
    static std::vector<std::pair<DWORD_PTR, UINT>> posted;
    return posted;
}

// The viewer thread's post to its host, which these tests have none of.
BOOL PostKopHelpToHost(DWORD_PTR dwData, UINT nCmd)
{
    KopPostedHelp().emplace_back(dwData, nCmd);
    return TRUE;
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    KyfcInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    dir = dir.substr(0, dir.find_last_of("\\/") + 1);
    HINSTANCE resources = ::LoadLibraryA((dir + "qelkoppp.dll").c_str());
    if (resources != nullptr) AfxSetResourceHandle(resources);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
