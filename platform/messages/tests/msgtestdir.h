// A scratch message directory for tests: a fresh folder under the Wine
// temporary directory, made the message directory through QEL_MSG_DIR for
// the fixture's lifetime and removed with its files afterwards.
#ifndef MSGTESTDIR_H
#define MSGTESTDIR_H

#include <windows.h>
#include <string>
#include <vector>

class MsgTestDir {
public:
    MsgTestDir()
    {
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        char name[MAX_PATH];
        GetTempFileNameA(tmp, "msg", 0, name);   // reserves a unique name
        DeleteFileA(name);
        CreateDirectoryA(name, nullptr);
        m_dir = name;
        char old[MAX_PATH + 1];
        DWORD n = GetEnvironmentVariableA("QEL_MSG_DIR", old, sizeof old);
        m_hadOld = n > 0 && n < sizeof old;
        if (m_hadOld)
            m_old.assign(old, n);
        SetEnvironmentVariableA("QEL_MSG_DIR", m_dir.c_str());
    }
    ~MsgTestDir()
    {
        SetEnvironmentVariableA("QEL_MSG_DIR", m_hadOld ? m_old.c_str() : nullptr);
        for (const std::string& f : m_files)
            DeleteFileA(f.c_str());
        RemoveDirectoryA(m_dir.c_str());
    }
    // Writes `content` as the file of `facility` (bytes exactly as given).
    void Write(const std::string& facility, const std::string& content)
    {
        std::string path = m_dir + "\\" + facility + ".msg";
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put = 0;
        WriteFile(h, content.data(), (DWORD)content.size(), &put, nullptr);
        CloseHandle(h);
        m_files.push_back(path);
    }
    const std::string& Path() const { return m_dir; }

private:
    std::string m_dir;
    std::string m_old;
    bool m_hadOld = false;
    std::vector<std::string> m_files;
};

#endif
