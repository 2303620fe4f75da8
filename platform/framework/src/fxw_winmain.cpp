// The entry of every framework program (the object library framework_main):
// WinMain starts the framework DLL and runs the program's application
// object through AfxWinMain.  It includes no framework header, so it builds
// without the DLL's precompiled header.
#include <windows.h>

extern "C" int AfxFrameworkInit(void);
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    AfxFrameworkInit();
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
