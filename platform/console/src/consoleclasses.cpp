// Class ids and registry entries of the console's automation classes
// (consoleclasses.h).
#include "consoleclasses.h"

#include <objbase.h>
#include <string>

// {5C6F8E21-3B7A-4D2E-9A41-0E7B2C9D4A11}
const CLSID CLSID_ArduneQVXConsole = {0x5c6f8e21, 0x3b7a, 0x4d2e, {0x9a, 0x41, 0x0e, 0x7b, 0x2c, 0x9d, 0x4a, 0x11}};
// {5C6F8E22-3B7A-4D2E-9A41-0E7B2C9D4A11}
const CLSID CLSID_ArduneQvxJob = {0x5c6f8e22, 0x3b7a, 0x4d2e, {0x9a, 0x41, 0x0e, 0x7b, 0x2c, 0x9d, 0x4a, 0x11}};

namespace {

// Gives the braced text form of a class id. It takes 38 characters and a terminator, so 64 is
// enough, and being plain ASCII it survives the conversion to the ANSI code page.
std::string GuidText(const CLSID& clsid)
{
    WCHAR wide[64];
    char text[64] = {};
    StringFromGUID2(clsid, wide, 64);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Creates the key or opens an existing one, then writes one text value; a null name sets the key's
// default value.
bool SetValue(const std::string& key, const char* name, const std::string& value)
{
    HKEY h;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // A REG_SZ length includes the terminating null, hence the + 1.
    bool ok = RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)value.c_str(),
                             (DWORD)value.size() + 1) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok;
}

// Writes both directions, ProgID to class id and back. The chain stops at the first failure and
// leaves what was already written.
bool RegisterProgId(const char* progId, const char* description, const CLSID& clsid)
{
    const std::string guid = GuidText(clsid);
    return SetValue(progId, nullptr, description) &&
           SetValue(std::string(progId) + "\\CLSID", nullptr, guid) &&
           SetValue("CLSID\\" + guid, nullptr, description) &&
           SetValue("CLSID\\" + guid + "\\ProgID", nullptr, progId);
}

// Deletes the key with its subkeys. A key that is already gone counts as removed, so unregistering
// twice succeeds.
bool RemoveKey(const std::string& key)
{
    LONG rc = RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool RegisterConsoleClasses()
{
    return RegisterProgId(CONSOLE_PROGID, "Management console", CLSID_ArduneQVXConsole) &&
           RegisterProgId(CONSOLE_JOB_PROGID, "Management console job", CLSID_ArduneQvxJob);
}

bool UnregisterConsoleClasses()
{
    bool ok = true;
    // RemoveKey stands left of && so that a failure does not keep the remaining keys from being
    // tried.
    for (const char* progId : {CONSOLE_PROGID, CONSOLE_JOB_PROGID})
        ok = RemoveKey(progId) && ok;
    for (const CLSID* clsid : {&CLSID_ArduneQVXConsole, &CLSID_ArduneQvxJob})
        ok = RemoveKey("CLSID\\" + GuidText(*clsid)) && ok;
    return ok;
}
