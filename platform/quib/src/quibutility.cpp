// The utility library's lookups: resource library, language file and
// symbol, language setting, installation home and registry keys.  The
// settings and the file names are described in quibutility.h.
#include "quibutility.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\Ardune";

// The directory of the process's program, without a trailing backslash.
LythString ProgramDirectory()
{
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf)
        return LythString(".");
    LythString path(buf);
    int slash = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            slash = i;
    return slash < 0 ? LythString(".") : path.Left(slash);
}

// A REG_SZ setting under HKEY_LOCAL_MACHINE\SOFTWARE\Ardune; false when it
// is missing, of another type, empty or longer than the buffer.
bool ReadSetting(const char* pszName, LythString& strValue)
{
    HKEY hKey = nullptr;
    if (QuibUtility::OpenRegistryStr(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_READ, &hKey, 0) != 0)
        return false;
    char buf[1024] = {};
    DWORD cb = sizeof buf - 1;
    DWORD type = 0;
    LONG r = RegQueryValueExA(hKey, pszName, nullptr, &type, (BYTE*)buf, &cb);
    RegCloseKey(hKey);
    if (r != ERROR_SUCCESS || type != REG_SZ || buf[0] == '\0')
        return false;
    strValue = buf;
    return true;
}

void StripTrailingSlashes(LythString& strPath)
{
    int n = strPath.GetLength();
    while (n > 0 && (strPath[n - 1] == '\\' || strPath[n - 1] == '/'))
        --n;
    strPath = strPath.Left(n);
}

} // namespace

BOOL QuibUtility::LoadResourceDll(const char* pszBaseName, HINSTANCE* phInstance)
{
    if (phInstance)
        *phInstance = nullptr;
    if (!pszBaseName || !*pszBaseName || !phInstance)
        return FALSE;
    // A base name, never a path: the library is the one beside the program.
    LythString base(pszBaseName);
    if (base.FindOneOf("\\/:") >= 0)
        return FALSE;
    LythString path = ProgramDirectory() + "\\" + base + ".dll";
    HINSTANCE h = LoadLibraryA(path.GetString());
    if (!h)
        return FALSE;
    *phInstance = h;
    return TRUE;
}

LythString QuibUtility::GetArduneHome()
{
    LythString home;
    if (ReadSetting("ARDUNE_HOME", home))
        StripTrailingSlashes(home);
    if (home.IsEmpty())
        home = ProgramDirectory();
    return home;
}

LONG QuibUtility::OpenRegistryStr(HKEY hRoot, const char* pszKeyPath, REGSAM samDesired, HKEY* phKey,
                                  DWORD dwOptions)
{
    (void)dwOptions;
    if (!phKey)
        return ERROR_INVALID_PARAMETER;
    *phKey = nullptr;
    HKEY h = nullptr;
    LONG r = RegOpenKeyExA(hRoot, pszKeyPath, 0, samDesired, &h);
    if (r == ERROR_SUCCESS)
        *phKey = h;
    return r;
}

QuibCoreUtility::QuibCoreUtility(int nServices)
{
    (void)nServices;
}

QuibCoreUtility::~QuibCoreUtility()
{
}

LythString QuibCoreUtility::GetLanguageFile(const char* pszBaseName, const char* pszExtension)
{
    LythString file = ProgramDirectory() + "\\" + LythString(pszBaseName) + GetLanguageSymbol();
    if (pszExtension && *pszExtension)
        file += LythString(".") + pszExtension;
    return file;
}

LythString QuibCoreUtility::GetLanguageSymbol()
{
    LythString symbol;
    if (!ReadSetting("ARDUNE_LANGUAGE", symbol))
        symbol = "US";
    return symbol;
}

LythString QuibCoreUtility::GetNLSLang()
{
    LythString setting;
    if (ReadSetting("ARDUNE_NLS_LANG", setting))
        return setting;
    char language[128] = {}, country[128] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, language, sizeof language);
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, country, sizeof country);
    setting.Format("%s_%s.%u", language, country, GetACP());
    return setting;
}
