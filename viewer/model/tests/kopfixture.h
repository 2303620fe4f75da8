// What the viewer's database tests share: the scripts folder that the
// viewer finds through DROXHOME, event records of the database server's
// facility, collections written by the node's formatter, and fresh target
// and repository databases on one back end. The helpers before KopDbTest
// are inline, for the tests that start whole viewers (they link the viewer
// library, not this fixture's source), and so is MemoryCollection; KopDbTest
// is the model tests' own (kopfixture.cpp).
#ifndef KOPFIXTURE_H
#define KOPFIXTURE_H

#include "qelgtest.h"
#include "testdb.h"
#include "formatter.h"

#include "kopcollection.h"
#include "kopevent.h"
#include "kopitem.h"
#include "koptable.h"

#include <windows.h>

#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

class KYLI_List;

namespace kopfix {

using qeltest::RunSql;

// Points DROXHOME at a scripts folder (the build's, unless told) for the
// life of the object and puts the old value back afterwards.
class DroxHome {
public:
#ifdef QEL_DROXHOME
    DroxHome() : DroxHome(std::string("Z:") + QEL_DROXHOME) {}
#endif
    explicit DroxHome(const std::string& folder)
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
    DroxHome(const DroxHome&) = delete;
    DroxHome& operator=(const DroxHome&) = delete;

private:
    HKEY m_key = nullptr;
    bool m_had = false;
    std::string m_old;
};

// Data file event records of facility id 1: an SQL segment, a wait.
inline std::string Segment(int session, const std::string& text = "select 1", int hash = 111,
                           const std::string& address = "A1")
{
    return "e\t1\t7\t2026-03-01 10:00:00\t0\t" + std::to_string(session) + "\t" + text + "\t" +
           std::to_string(hash) + "\t" + address;
}
inline std::string Wait() { return "e\t1\t13\t2026-03-01 10:00:01\t0\t1\t30\tdisk read"; }

// A Parse (8), Execute (9) or Fetch (10) call of a statement: every
// statistic starts at base and ends at base + rise, ROW_COUNT ends at rows.
inline std::string Call(int event, int session, int hash, const std::string& address, int base, int rise,
                        int rows = 0, const std::string& start = "2026-03-01 10:00:00",
                        const std::string& end = "2026-03-01 10:00:02")
{
    auto pair = [](const std::string& a, const std::string& b) { return "\t" + a + "\t" + b; };
    std::string r = "e\t1\t" + std::to_string(event) + "\t" + start + "\t0\t" + end + "\t500";
    r += pair(std::to_string(session), std::to_string(session));
    r += pair(std::to_string(hash), std::to_string(hash));
    r += pair(address, address);
    // The 23 statistics in the formatter's order; ROW_COUNT is the last.
    for (int i = 0; i < 23; ++i) {
        bool rowCount = i == 22;
        r += pair(std::to_string(rowCount ? 0 : base), std::to_string(rowCount ? rows : base + rise));
    }
    r += pair("CHOOSE", "CHOOSE");
    return r;
}

// Formats a collection of one facility version of the database server with
// these events (and the operating system's name, when given) through the
// node's formatter; answers its number (-1 when it failed, with a test
// failure).
inline long Format(qelsql::Session& session, const std::string& name, const char* version,
                   const std::vector<std::string>& events, const char* os = nullptr)
{
    char path[] = "/tmp/kopformat_XXXXXX";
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

// Unchecks every statistic the Compute Statistics dialog offers.
void ClearChoices(KYLI_List* candidates);

// Fresh databases per test, connected on the test's thread, with the
// model's seams recorded (kopseamfakes).
class KopDbTest : public ::testing::TestWithParam<qelsql::Backend> {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { Fresh(); }
    void TearDown() override { Disconnect(); }

    void Disconnect();
    // New, empty target (with the formatter's schema) and repository
    // databases, connected on this thread; no messages recorded.
    void Fresh();
    // Formats a collection of one server facility version with these event
    // records; answers its number.
    long Format(const std::string& name, const char* version, const std::vector<std::string>& events,
                const char* os = nullptr)
    {
        return kopfix::Format(*m_session, name, version, events, os);
    }
    void Target(const std::string& sql) { m_target->Exec(sql); }
    void Repo(const std::string& sql) { m_repo->Exec(sql); }
    std::vector<std::string> TargetRows(const std::string& sql);
    std::vector<std::string> RepoRows(const std::string& sql);
    // The three event-relationship tables, empty, laid out as the load's
    // script makes them (a load makes them with the shipped rows when one
    // is missing), and their removal.
    void RelationTables();
    void DropRelationTables();
    // The repository's view tables, as the first load makes them.
    void PrepareRepository();
    std::unique_ptr<KopCollection> Load(long number, const char* name = "koptest");
    bool IsPostgres() const { return GetParam() == qelsql::Backend::Postgres; }

    std::unique_ptr<qeltest::TestDatabase> m_target, m_repo;
    std::unique_ptr<qelsql::Session> m_session;
    static DroxHome* s_drox;
    // Fresh makes Compute Statistics choose nothing: a first load offers
    // the collection's statistics, and most tests make the tables they
    // need themselves. The pre-processing tests compute them.
    bool m_clearChoices = true;
};

// The messages shown so far, joined for a failure's text.
std::string MessageTexts();

}  // namespace kopfix

namespace kopfix {

// A collection built in memory (no database): events with their tables
// and hand-made event items, for the statement builders and the item lists.
class MemoryCollection {
public:
    MemoryCollection(int number = 12, const char* name = "nightly") : m_collection(KYVA_Int(number), name, "")
    {
        m_pFacility = new KopFacility(KYVA_Int(5), KYVA_Int(375904118), "8.0", "Ardune Server", &m_collection);
        m_collection.m_facilities.Append(m_pFacility);
    }
    // A new event of the server facility over table.
    KopEvent* AddEvent(const char* name, const char* table, int eventNumber)
    {
        KopEvent* event = new KopEvent(m_pFacility);
        event->SetName(name);
        event->SetHeader(name);
        event->SetTable(m_collection.m_tables.FindOrAdd(table));
        event->SetEventNumber(KYVA_Int(eventNumber));
        m_collection.m_events.Append(event);
        event->MarkListsLoaded();
        return event;
    }
    // A new event item of event, already counted as loaded.
    KopEventItem* AddItem(KopEvent* event, const char* name, int type, int number, int eventType = 13)
    {
        KopEventItem* item = new KopEventItem(event, KYVA_Int(eventType));
        item->SetColumnName(name);
        item->SetColumnHeader(name);
        item->SetDataType(type);
        item->SetItemNumber(number);
        event->AdoptItem(item);
        return item;
    }
    // A new aggregate item (item number 0) of event, with its header.
    KopAggregateItem* AddAggregate(KopEvent* event, const char* header, int type = 1)
    {
        KopAggregateItem* item = new KopAggregateItem(event);
        item->SetName(header);
        item->SetHeader(header);
        item->SetDataType(type);
        event->AdoptItem(item, true);
        return item;
    }

    KopCollection m_collection;
    KopFacility* m_pFacility;
};

}  // namespace kopfix

#endif
