// A stand-in of the Java runtime for the launcher's tests: a plain Win32
// program that runs under any name (jrew.exe, java.exe) and writes what it
// was started with to the file that the environment variable
// SHIFTDESK_STANDIN_OUT names (a Windows path): its command line as the
// first line, then one line per argument as the C runtime splits it
// (CommandLineToArgvW).  The file is written whole under another name and
// then renamed, so a reader never sees half of it.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace
{

std::string Narrow(const WCHAR* pszWide)
{
    int nBytes = ::WideCharToMultiByte(CP_UTF8, 0, pszWide, -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 1)
        return std::string();
    std::string str(nBytes - 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, pszWide, -1, &str[0], nBytes, nullptr, nullptr);
    return str;
}

} // namespace

int main()
{
    char szOut[MAX_PATH];
    DWORD nLen = ::GetEnvironmentVariableA("SHIFTDESK_STANDIN_OUT", szOut, sizeof(szOut));
    if (nLen == 0 || nLen >= sizeof(szOut))
        return 2;
    std::string text = Narrow(::GetCommandLineW()) + "\n";
    int nArgs = 0;
    LPWSTR* ppArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    for (int i = 0; ppArgs != nullptr && i < nArgs; i++)
        text += Narrow(ppArgs[i]) + "\n";
    ::LocalFree(ppArgs);

    std::string strPartial = std::string(szOut) + ".part";
    HANDLE hFile = ::CreateFileA(strPartial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 3;
    DWORD nWritten = 0;
    BOOL bWritten = ::WriteFile(hFile, text.data(), (DWORD)text.size(), &nWritten, nullptr);
    ::CloseHandle(hFile);
    if (!bWritten || nWritten != text.size())
        return 3;
    return ::MoveFileExA(strPartial.c_str(), szOut, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
