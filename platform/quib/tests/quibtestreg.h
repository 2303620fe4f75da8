// A private HKEY_LOCAL_MACHINE for one test: the predefined key is mapped
// to a scratch key under HKEY_CURRENT_USER for the fixture's lifetime, so
// tests can set the workstation settings without touching the prefix's real
// machine key that other test programs read at the same time.
#ifndef QUIBTESTREG_H
#define QUIBTESTREG_H

#include <windows.h>
#include <string>

class ScratchMachineKey {
public:
    ScratchMachineKey()
    {
        m_path = "Software\\QuibTests\\" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
        RegCreateKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &m_root, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_root);
    }
    ~ScratchMachineKey()
    {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(m_root);
        RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
    }
    ScratchMachineKey(const ScratchMachineKey&) = delete;
    ScratchMachineKey& operator=(const ScratchMachineKey&) = delete;

    // Sets a REG_SZ value under the settings key SOFTWARE\Ardune.
    void SetSetting(const char* name, const char* value)
    {
        HKEY k = Settings();
        RegSetValueExA(k, name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
        RegCloseKey(k);
    }
    void SetDwordSetting(const char* name, DWORD value)
    {
        HKEY k = Settings();
        RegSetValueExA(k, name, 0, REG_DWORD, (const BYTE*)&value, sizeof value);
        RegCloseKey(k);
    }
    void DeleteSetting(const char* name)
    {
        HKEY k = Settings();
        RegDeleteValueA(k, name);
        RegCloseKey(k);
    }

private:
    HKEY Settings()
    {
        HKEY k = nullptr;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr);
        return k;
    }

    std::string m_path;
    HKEY m_root = nullptr;
};

#endif
