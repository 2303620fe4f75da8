// The viewer model tests' databases: a fresh target (with the formatter's
// schema) and repository per case on the back end of the test's parameter,
// collections formatted by the node's formatter, and DROXHOME pointed at a
// scripts folder for the run.
#ifndef KOPMODELFIXTURE_H
#define KOPMODELFIXTURE_H

#include "qelgtest.h"
#include "testdb.h"

#include "kopcollection.h"
#include "kopseamfakes.h"
#include "kopstatcandidate.h"
#include "formatter.h"
#include "kydb.h"
#include "kyex.h"

#include <windows.h>

#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace kopfixture {

using qeltest::RunSql;

// The viewer finds its scripts through DROXHOME; the tests point it at the
// build's folder and put the value back afterwards.
class DroxHome {
public:
    explicit DroxHome(const std::string& folder = std::string("Z:") + QEL_DROXHOME)
    {
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                        nullptr);
        char old[260];
        DWORD size = sizeof(old);
        m_had = RegQueryValueExA(m_key, "DROXHOME", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) ==
                ERROR_SUCCESS;
        if (m_had) m_old.assign(old, size ? size - 1 : 0);
        std::string path = folder;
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

private:
    HKEY m_key = nullptr;
    bool m_had = false;
    std::string m_old;
};

// A data file event record of facility id 1: an SQL segment or a wait.
inline std::string Segment(int session) { return "e\t1\t7\t2026-03-01 10:00:00\t0\t" + std::to_string(session) + "\tselect 1\t111\tA1"; }
inline std::string Wait() { return "e\t1\t13\t2026-03-01 10:00:01\t0\t1\t30\tdisk read"; }

inline void ClearChoices(KYLI_List* candidates)
{
    for (int i = 1; i <= candidates->Count(); ++i)
        static_cast<KopStatCandidate*>(candidates->Lookup(i))->m_bChecked = 0;
}

class KopDbFixture : public ::testing::TestWithParam<qelsql::Backend> {
public:
    static void SetUpTestSuite() { s_drox = new DroxHome; }
    static void TearDownTestSuite()
    {
        delete s_drox;
        s_drox = nullptr;
    }

    void SetUp() override { Fresh(); }
    void TearDown() override { Disconnect(); }

    void Disconnect()
    {
        KYDB_Connection::DisconnectTarget();
        KYDB_Connection::DisconnectRepository();
    }

    // New, empty target (with the formatter's schema) and repository
    // databases, connected on this thread; no messages recorded.
    void Fresh()
    {
        Disconnect();
        m_session.reset();
        m_target.reset();
        m_repo.reset();
        std::string why;
        m_target = qeltest::TestDatabase::Make(GetParam(), &why);
        if (m_target) m_repo = qeltest::TestDatabase::Make(GetParam(), &why);
        if (!m_repo) {
            if (qeltest::MustHave(GetParam())) FAIL() << why;
            GTEST_SKIP() << why;
        }
        m_session = m_target->Logon();
        ASSERT_TRUE(nodeformat::EnsureSchema(*m_session, &why)) << why;
        KYMM_Message::Purge();
        kopfake::Reset();
        if (m_clearChoices) kopfake::SetChoose(ClearChoices);
        KYDB_Connection::ConnectToTarget(KYST_String(m_target->Connect()));
        KYDB_Connection::ConnectToRepository(KYST_String(m_repo->Connect()));
    }

    // Formats a collection of one facility version with these events
    // through the node's formatter; answers its number.
    long Format(const std::string& name, const char* version, const std::vector<std::string>& events,
                const char* os = nullptr)
    {
        char path[] = "/tmp/kopmodel_XXXXXX";
        int fd = mkstemp(path);
        EXPECT_NE(-1, fd);
        std::string text = "QELDAT 1\nc\t" + name + "\t2026-03-01 10:00:00\tkoptest\nf\t1\t375904118\t5\t" +
                           version + "\n";
        if (os) text += std::string("p\t") + os + "\n";
        for (const std::string& e : events) text += e + "\n";
        text += "z\t2026-03-01 10:05:00\n";
        EXPECT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
        close(fd);
        nodeformat::FormatRequest request;
        request.dataFile = path;
        int64_t number = -1;
        std::string why;
        EXPECT_TRUE(nodeformat::FormatCollection(*m_session, request, &number, &why)) << why;
        unlink(path);
        return static_cast<long>(number);
    }

    void Target(const std::string& sql) { m_target->Exec(sql); }
    void Repo(const std::string& sql) { m_repo->Exec(sql); }
    std::vector<std::string> RepoRows(const std::string& sql)
    {
        std::unique_ptr<qelsql::Session> s = m_repo->Logon();
        return RunSql(*s, sql);
    }
    // The repository's view tables, as the first load makes them.
    void PrepareRepository()
    {
        KopCollection none(KYVA_Int(0), "", "");
        none.m_preProc.EnsureViewTables();
    }
    std::unique_ptr<KopCollection> Load(long number)
    {
        auto c = std::make_unique<KopCollection>(KYVA_Int(static_cast<int>(number)), "koptest",
                                                 KYST_String(m_target->Connect()));
        c->Load();
        return c;
    }

    std::unique_ptr<qeltest::TestDatabase> m_target, m_repo;
    std::unique_ptr<qelsql::Session> m_session;
    inline static DroxHome* s_drox = nullptr;
    bool m_clearChoices = false;   // Fresh makes Compute Statistics choose nothing
};

}  // namespace kopfixture

#endif
