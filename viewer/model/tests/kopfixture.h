// What the model's database tests share: the scripts folder the viewer
// finds through DROXHOME, fresh target and repository databases on one back
// end, collections written by the node's formatter, and data file records
// of the database server's events.
#ifndef KOPFIXTURE_H
#define KOPFIXTURE_H

#include "qelgtest.h"
#include "testdb.h"

#include "kopcollection.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace kopfix {

// Points DROXHOME at the build's folder and puts the old value back.
class DroxHome {
public:
    DroxHome();
    ~DroxHome();

private:
    HKEY m_key = nullptr;
    bool m_had = false;
    std::string m_old;
};

// Data file event records of facility id 1.
std::string Segment(int session, const std::string& text = "select 1", int hash = 111,
                    const std::string& address = "A1");
std::string Wait();
// A Parse (8), Execute (9) or Fetch (10) call of a statement: every
// statistic starts at base and ends at base + rise, ROW_COUNT ends at rows.
std::string Call(int event, int session, int hash, const std::string& address, int base, int rise, int rows = 0,
                 const std::string& start = "2026-03-01 10:00:00", const std::string& end = "2026-03-01 10:00:02");

// Fresh databases per test, connected on the test's thread.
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
    long Format(const std::string& name, const char* version, const std::vector<std::string>& events);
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
};

// The messages shown so far, joined for a failure's text.
std::string MessageTexts();

}  // namespace kopfix

#endif

class KopEvent;
class KopEventItem;

namespace kopfix {

// A collection built in memory (no database): events with their tables
// and hand-made event items, for the statement builders.
class MemoryCollection {
public:
    MemoryCollection(int number = 12, const char* name = "nightly");
    // A new event of the server facility over table.
    KopEvent* AddEvent(const char* name, const char* table, int eventNumber);
    // A new event item of event, already counted as loaded.
    KopEventItem* AddItem(KopEvent* event, const char* name, int type, int number, int eventType = 13);

    KopCollection m_collection;
    KopFacility* m_pFacility;
};

}  // namespace kopfix
