// Test program of the data viewer library: its host application object
// and main.
#include "qelgtest.h"
#include "faciluiscript.h"
#include "kophosttest.h"

KopTestHostApp theApp;

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    KopLibraryInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, ::GetCommandLine(), SW_HIDE);
    InstallDialogScripts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
