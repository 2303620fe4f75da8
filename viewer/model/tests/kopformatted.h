// What the viewer's tests share: the scripts folder that the viewer finds
// through DROXHOME, and collections written by the node's formatter.
#ifndef KOPFORMATTED_H
#define KOPFORMATTED_H

#include "qelgtest.h"
#include "testdb.h"
#include "formatter.h"

#include <windows.h>

#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace koptest {

#ifdef QEL_DROXHOME
// Points DROXHOME at the build's folder for the life of the object and puts
// the old value back afterwards.
class DroxHome {
public:
    DroxHome()
    {
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                        nullptr);
        char old[260];
        DWORD size = sizeof(old);
        m_had = RegQueryValueExA(m_key, "DROXHOME", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) ==
                ERROR_SUCCESS;
        if (m_had) m_old.assign(old, size ? size - 1 : 0);
        std::string path = std::string("Z:") + QEL_DROXHOME;
        for (char& c : path)
            if (c == '/') c = '\\';
        RegSetValueExA(m_key, "DROXHOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
    }
    ~DroxHome()
    {
        if (m_had)
            RegSetValueExA(m_key, "DROXHOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_old.c_str()),
                           static_cast<DWORD>(m_old.size() + 1));
        else
            RegDeleteValueA(m_key, "DROXHOME");
        RegCloseKey(m_key);
    }
    DroxHome(const DroxHome&) = delete;
    DroxHome& operator=(const DroxHome&) = delete;

private:
    HKEY m_key = nullptr;
    bool m_had = false;
    std::string m_old;
};
#endif

// A data file event record of facility id 1: an SQL segment or a wait.
inline std::string Segment(int session)
{
    return "e\t1\t7\t2026-03-01 10:00:00\t0\t" + std::to_string(session) + "\tselect 1\t111\tA1";
}
inline std::string Wait() { return "e\t1\t13\t2026-03-01 10:00:01\t0\t1\t30\tdisk read"; }

// Formats a collection of one facility version of the database server with
// these events through the node's formatter; answers its number (-1 when
// it failed, with a test failure).
inline long Format(qelsql::Session& session, const std::string& name, const char* version,
                   const std::vector<std::string>& events)
{
    char path[] = "/tmp/kopformat_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_NE(-1, fd);
    std::string text = "QELDAT 1\nc\t" + name + "\t2026-03-01 10:00:00\tkoptest\nf\t1\t375904118\t5\t" + version +
                       "\n";
    for (const std::string& e : events) text += e + "\n";
    text += "z\t2026-03-01 10:05:00\n";
    EXPECT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
    close(fd);
    nodeformat::FormatRequest request;
    request.dataFile = path;
    int64_t number = -1;
    std::string why;
    EXPECT_TRUE(nodeformat::FormatCollection(session, request, &number, &why)) << why;
    unlink(path);
    return static_cast<long>(number);
}

// Fresh formatted-data (with the formatter's schema) and repository
// databases on backend and a session on the first; answers "" or why there
// are none (a schema that cannot be made is a test failure too).
inline std::string MakeDatabases(qelsql::Backend backend, std::unique_ptr<qeltest::TestDatabase>& target,
                                 std::unique_ptr<qeltest::TestDatabase>& repository,
                                 std::unique_ptr<qelsql::Session>& session)
{
    std::string why;
    target = qeltest::TestDatabase::Make(backend, &why);
    if (target) repository = qeltest::TestDatabase::Make(backend, &why);
    if (!repository) return why.empty() ? "no database" : why;
    session = target->Logon();
    if (!nodeformat::EnsureSchema(*session, &why)) {
        ADD_FAILURE() << why;
        return why;
    }
    return "";
}

}  // namespace koptest

#endif
