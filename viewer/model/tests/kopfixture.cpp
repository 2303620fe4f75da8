// The model tests' shared database fixture.
#include "kopfixture.h"

#include "kopstatcandidate.h"

#include "kopseamfakes.h"
#include "kydb.h"
#include "kyex.h"

namespace kopfix {

// Shared by all tests of a suite: set in SetUpTestSuite, and null again after TearDownTestSuite.
DroxHome* KopDbTest::s_drox = nullptr;

// The list counts from 1. The cast is unchecked, so the list must hold nothing but
// KopStatCandidate objects.
void ClearChoices(KYLI_List* candidates)
{
    for (int i = 1; i <= candidates->Count(); ++i)
        static_cast<KopStatCandidate*>(candidates->Lookup(i))->m_bChecked = 0;
}

void KopDbTest::SetUpTestSuite() { s_drox = new DroxHome; }

void KopDbTest::TearDownTestSuite()
{
    // The destructor puts the old DROXHOME back, so a skipped delete would leave the registry
    // pointing at the tests' folder.
    delete s_drox;
    s_drox = nullptr;
}

void KopDbTest::Disconnect()
{
    KYDB_Connection::DisconnectTarget();
    KYDB_Connection::DisconnectRepository();
}

void KopDbTest::Fresh()
{
    Disconnect();
    // The session was logged on to m_target, so it goes before the database it uses.
    m_session.reset();
    m_target.reset();
    m_repo.reset();
    std::string why = MakeDatabases(GetParam(), m_target, m_repo, m_session);
    // MakeDatabases tries the repository only once the target exists, so a null m_repo covers a
    // failure of either. FAIL and GTEST_SKIP return from Fresh alone; a test that calls Fresh
    // itself runs on after it.
    if (!m_repo) {
        if (qeltest::MustHave(GetParam())) FAIL() << why;
        GTEST_SKIP() << why;
    }
    // A reason given although both databases exist means that the formatter's schema could not be
    // made.
    ASSERT_TRUE(why.empty()) << why;
    KYMM_Message::Purge();
    kopfake::Reset();
    // Read at this point, so a test changing m_clearChoices must do so before Fresh runs.
    if (m_clearChoices) kopfake::SetChoose(ClearChoices);
    KYDB_Connection::ConnectToTarget(KYST_String(m_target->Connect()));
    KYDB_Connection::ConnectToRepository(KYST_String(m_repo->Connect()));
}

std::vector<std::string> KopDbTest::TargetRows(const std::string& sql)
{
    // A new logon for each query, closed on return, rather than m_session.
    std::unique_ptr<qelsql::Session> s = m_target->Logon();
    return qeltest::RunSql(*s, sql);
}

std::vector<std::string> KopDbTest::RepoRows(const std::string& sql)
{
    std::unique_ptr<qelsql::Session> s = m_repo->Logon();
    return qeltest::RunSql(*s, sql);
}

void KopDbTest::RelationTables()
{
    Target("CREATE TABLE QEL_PHD_HEADER (HEADER_ID INTEGER, VENDOR INTEGER, FACILITY_NUMBER INTEGER, "
           "FACILITY_VERSION VARCHAR(16))");
    Target("CREATE TABLE QEL_PHD_EVENT (EVENT_ID INTEGER, DESCRIPTION VARCHAR(255), RELATED_EVENT VARCHAR(64), "
           "HEADER_ID INTEGER, EVENT VARCHAR(64))");
    Target("CREATE TABLE QEL_PHD_RELATED_ITEMS (ITEM VARCHAR(64), RELATED_ITEM VARCHAR(64), EVENT_ID INTEGER)");
}

void KopDbTest::DropRelationTables()
{
    for (const char* table : {"QEL_PHD_RELATED_ITEMS", "QEL_PHD_EVENT", "QEL_PHD_HEADER"})
        Target(std::string("DROP TABLE ") + table);
}

void KopDbTest::PrepareRepository()
{
    // A throwaway collection with number 0 and no connect string, made just to reach its
    // m_preProc.
    KopCollection none(KYVA_Int(0), "", "");
    none.m_preProc.EnsureViewTables();
}

std::unique_ptr<KopCollection> KopDbTest::Load(long number, const char* name)
{
    auto c = std::make_unique<KopCollection>(KYVA_Int(static_cast<int>(number)), name,
                                             KYST_String(m_target->Connect()));
    // Nothing here checks how the load went; that is left to the calling test.
    c->Load();
    return c;
}

std::string MessageTexts()
{
    std::string all;
    for (const kopfake::Message& m : kopfake::Messages()) all += m.text + "\n";
    return all;
}

}  // namespace kopfix
