// The model tests' shared database fixture.
#include "kopfixture.h"

#include "kopstatcandidate.h"

#include "formatter.h"
#include "kopseamfakes.h"
#include "kydb.h"
#include "kyex.h"

#include <stdio.h>
#include <unistd.h>

namespace kopfix {

DroxHome* KopDbTest::s_drox = nullptr;

DroxHome::DroxHome()
{
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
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

DroxHome::~DroxHome()
{
    if (m_had)
        RegSetValueExA(m_key, "DROXHOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_old.c_str()),
                       static_cast<DWORD>(m_old.size() + 1));
    else
        RegDeleteValueA(m_key, "DROXHOME");
    RegCloseKey(m_key);
}

std::string Segment(int session, const std::string& text, int hash, const std::string& address)
{
    return "e\t1\t7\t2026-03-01 10:00:00\t0\t" + std::to_string(session) + "\t" + text + "\t" + std::to_string(hash) +
           "\t" + address;
}

std::string Wait() { return "e\t1\t13\t2026-03-01 10:00:01\t0\t1\t30\tdisk read"; }

std::string Call(int event, int session, int hash, const std::string& address, int base, int rise, int rows,
                 const std::string& start, const std::string& end)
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

void KopDbTest::SetUpTestSuite() { s_drox = new DroxHome; }

void KopDbTest::TearDownTestSuite()
{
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
    // A first load offers the collection's statistics: these tests make the
    // tables they need themselves, so nothing is computed.
    kopfake::SetChoose([](KYLI_List* candidates) {
        for (int i = 1; i <= candidates->Count(); ++i)
            static_cast<KopStatCandidate*>(candidates->Lookup(i))->m_bChecked = 0;
    });
    KYDB_Connection::ConnectToTarget(KYST_String(m_target->Connect()));
    KYDB_Connection::ConnectToRepository(KYST_String(m_repo->Connect()));
}

long KopDbTest::Format(const std::string& name, const char* version, const std::vector<std::string>& events)
{
    char path[] = "/tmp/kopmodel_XXXXXX";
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
    EXPECT_TRUE(nodeformat::FormatCollection(*m_session, request, &number, &why)) << why;
    unlink(path);
    return static_cast<long>(number);
}

std::vector<std::string> KopDbTest::TargetRows(const std::string& sql)
{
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
    KopCollection none(KYVA_Int(0), "", "");
    none.m_preProc.EnsureViewTables();
}

std::unique_ptr<KopCollection> KopDbTest::Load(long number, const char* name)
{
    auto c = std::make_unique<KopCollection>(KYVA_Int(static_cast<int>(number)), name,
                                             KYST_String(m_target->Connect()));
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

#include "kopevent.h"
#include "koptable.h"

namespace kopfix {

MemoryCollection::MemoryCollection(int number, const char* name) : m_collection(KYVA_Int(number), name, "")
{
    m_pFacility = new KopFacility(KYVA_Int(5), KYVA_Int(375904118), "8.0", "Ardune Server", &m_collection);
    m_collection.m_facilities.Append(m_pFacility);
}

KopEvent* MemoryCollection::AddEvent(const char* name, const char* table, int eventNumber)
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

KopEventItem* MemoryCollection::AddItem(KopEvent* event, const char* name, int type, int number, int eventType)
{
    KopEventItem* item = new KopEventItem(event, KYVA_Int(eventType));
    item->SetColumnName(name);
    item->SetColumnHeader(name);
    item->SetDataType(type);
    item->SetItemNumber(number);
    event->AdoptItem(item);
    return item;
}

}  // namespace kopfix
