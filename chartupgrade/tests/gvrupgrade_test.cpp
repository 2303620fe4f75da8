// gvrupgrade as a program on both back ends: a stored old-layout document
// converted in place, an empty one, none stored, a second run over the
// converted document, damaged and foreign documents, a read that fails
// where a write would succeed, a store that fails, a bad logon, and the
// exit code and report of each.
#include "gvrarchivebytes.h"
#include "qeltestsupport.h"
#include "testdb.h"

#include "brevbuffer.h"
#include "cofimbses.h"
#include "cofimbstmt.h"

#include <stdlib.h>

#include <string>

namespace {

using gvrtest::Archive;
using gvrtest::Chart;
using gvrtest::Hex;
using gvrtest::Op;
using gvrtest::Query;
using gvrtest::Window;
using qelsql::Backend;

const int kDone = 0, kNoSession = 2, kUnreadable = 3, kReadFailed = 4, kStoreFailed = 5;

struct RunResult {
    int exitCode = -1;
    std::string errors;   // the program's standard error
};

// Runs the program with args and waits for its end, its standard error
// read through a pipe.
RunResult RunUpgrade(const std::string& args)
{
    // The child takes the Windows environment: the services file that the
    // fixture named on the Unix side goes there too.
    if (const char* services = getenv("QEL_SQL_SERVICES")) SetEnvironmentVariableA("QEL_SQL_SERVICES", services);
    RunResult run;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hRead = nullptr, hWrite = nullptr;
    if (!CreatePipe(&hRead, &hWrite, &sa, 0)) return run;
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    PROCESS_INFORMATION pi;
    std::string line = "\"" + ProgramDirectory() + "gvrupgrade.exe.so\" " + args;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(hRead);
        CloseHandle(hWrite);
        return run;
    }
    CloseHandle(hWrite);
    // The pipe is drained while the program runs; one that does not end
    // within a minute (waiting on a box nobody answers) is ended.
    auto drain = [&] {
        DWORD avail = 0;
        char buf[512];
        DWORD n = 0;
        while (PeekNamedPipe(hRead, nullptr, 0, nullptr, &avail, nullptr) && avail > 0 &&
               ReadFile(hRead, buf, avail < sizeof buf ? avail : sizeof buf, &n, nullptr) && n > 0)
            run.errors.append(buf, n);
    };
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT) {
        drain();
        if (GetTickCount() - start > 60000) {
            TerminateProcess(pi.hProcess, DWORD(-1));
            run.errors += "<ended: the program did not end>";
            WaitForSingleObject(pi.hProcess, 5000);
            break;
        }
    }
    drain();
    CloseHandle(hRead);
    DWORD status = DWORD(-1);
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    run.exitCode = int(status);
    return run;
}

class Upgrade : public qeltest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!db_) return;
        ASSERT_EQ(0, ses_.OpenSession(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str(), 0));
    }

    std::string Logon() const { return db_->User() + " " + db_->Password() + " " + db_->Service(); }

    void StoreBlob(const std::string& bytes)
    {
        ASSERT_NE(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, DWORD(bytes.size()),
                                           reinterpret_cast<const BYTE*>(bytes.data()), &ses_, "NOSUBID"));
    }
    // The stored blob; "<none>" when none is, "<failed: text>" when the
    // read fails.
    std::string StoredBlob()
    {
        DWORD n = 0;
        BYTE* p = nullptr;
        const int rc = CoFimbStmt::LoadBlob(CoFimbStmt::ChartDocumentBlob, &n, &p, &ses_, "NOSUBID");
        std::string out;
        if (rc == 0) {
            BrevBuffer b(0);
            b.SetBuf(p, int(n));
            LythString text;
            b.Restore(&text);
            out = std::string("<failed: ") + text.GetString() + ">";
        } else if (p == nullptr) {
            out = "<none>";
        } else {
            out.assign(reinterpret_cast<char*>(p), n);
        }
        free(p);
        return out;
    }

    CoFimbSes ses_;
};

Query UserQuery(int id, const std::string& title, int nOps)
{
    Query q;
    q.id = id;
    q.title = title;
    q.sql = "select name, value from v$sysstat";
    q.kind = 262144;
    q.switch3 = 1;
    q.label = 0;
    for (int i = 0; i < nOps; ++i) q.ops.push_back(Op{"value " + std::to_string(i), {{0, i + 1, -1, -1, -1}}, ""});
    return q;
}

Chart ChartOn(int id, const std::string& title, int queryId)
{
    Chart c;
    c.id = id;
    c.title = title;
    c.queryId = queryId;
    return c;
}

Window WindowOf(int id, std::vector<int> charts)
{
    Window w;
    w.id = id;
    w.title = "My statistics";
    w.chartIds = std::move(charts);
    return w;
}

TEST_P(Upgrade, ConvertsTheStoredDocumentThenRefusesToConvertItAgain)
{
    const std::vector<Query> queries = {UserQuery(70, "Statistics", 2), UserQuery(71, "More statistics", 1)};
    StoreBlob(Archive::Old(queries, {UserQuery(70, "scratch", 1)},
                           {ChartOn(70, "old title", 70), ChartOn(71, "old", 4)}, {WindowOf(58, {70, 71, 3})}));
    RunResult run = RunUpgrade(Logon());
    EXPECT_EQ(kDone, run.exitCode) << run.errors;
    const std::string expected = Archive::New(queries, {ChartOn(70, "Statistics", 70), ChartOn(71, "Library Cache", 4)},
                                              {WindowOf(58, {70, 71, 3})});
    const std::string converted = StoredBlob();
    EXPECT_EQ(expected, converted) << "expected " << Hex(expected) << "\ngot      " << Hex(converted);

    // The new layout read as the old one misreads: nothing is stored.
    run = RunUpgrade(Logon());
    EXPECT_EQ(kUnreadable, run.exitCode);
    EXPECT_NE(std::string::npos, run.errors.find("left as it was")) << run.errors;
    EXPECT_EQ(converted, StoredBlob());
}

TEST_P(Upgrade, EmptyOrMissingDocumentsBecomeTheSixZeroBytes)
{
    const std::string empty(6, '\0');
    // None stored (the repository has no blob table yet); the tokens may
    // be led and parted by blanks and tabs, and a fourth is ignored.
    RunResult run = RunUpgrade(" \t " + db_->User() + " \t" + db_->Password() + "  " + db_->Service() + " extra");
    EXPECT_EQ(kDone, run.exitCode) << run.errors;
    EXPECT_EQ(empty, StoredBlob());

    StoreBlob(empty);
    run = RunUpgrade(Logon());
    EXPECT_EQ(kDone, run.exitCode) << run.errors;
    EXPECT_EQ(empty, StoredBlob());
}

TEST_P(Upgrade, DamagedOrForeignDocumentsAreLeftAsTheyWere)
{
    const std::string good = Archive::Old({UserQuery(70, "Statistics", 1)}, {}, {}, {});
    Archive foreign;
    foreign.W(1).Record("CObList").W(0);
    const struct {
        const char* id;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"trailing-bytes", good + "xyz"},
        {"not-an-archive", "this is plain text, not a chart document"},
        {"foreign-class", foreign.Bytes()},
        {"zero-bytes", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        StoreBlob(c.bytes);
        RunResult run = RunUpgrade(Logon());
        EXPECT_EQ(kUnreadable, run.exitCode) << run.errors;
        EXPECT_FALSE(run.errors.empty());
        EXPECT_EQ(c.bytes, StoredBlob());
    }
}

TEST_P(Upgrade, AFailedReadStoresNothingAndReportsItsText)
{
    const std::string good = Archive::Old({UserQuery(70, "Statistics", 1)}, {}, {}, {});
    StoreBlob(good);
    db_->Exec("UPDATE qel_gorva_blobs SET blob_size = 7");
    const std::string before = StoredBlob();
    ASSERT_EQ(0u, before.rfind("<failed:", 0)) << before;
    RunResult run = RunUpgrade(Logon());
    EXPECT_EQ(kReadFailed, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("damaged")) << run.errors;
    // A store would have worked; the damaged row is still there as it was.
    EXPECT_EQ(before, StoredBlob());
    db_->Exec("UPDATE qel_gorva_blobs SET blob_size = " + std::to_string(good.size()));
    EXPECT_EQ(good, StoredBlob());
}

TEST_P(Upgrade, AFailedStoreEndsWithItsOwnCode)
{
    const std::string good = Archive::Old({UserQuery(70, "Statistics", 1)}, {}, {}, {});
    StoreBlob(good);
    if (GetParam() == Backend::Sqlite) {
        db_->Exec("CREATE TRIGGER gv_keep BEFORE DELETE ON qel_gorva_blobs BEGIN SELECT RAISE(ABORT, 'kept'); END");
    } else {
        db_->Exec("CREATE FUNCTION gv_keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kept'; END $$");
        db_->Exec("CREATE TRIGGER gv_keep BEFORE DELETE ON qel_gorva_blobs FOR EACH ROW EXECUTE FUNCTION gv_keep()");
    }
    RunResult run = RunUpgrade(Logon());
    EXPECT_EQ(kStoreFailed, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("could not be stored")) << run.errors;
    EXPECT_EQ(good, StoredBlob());
}

TEST_P(Upgrade, ABadLogonOpensNothing)
{
    const struct {
        const char* id;
        std::string args;
    } cases[] = {
        {"wrong-password", db_->User() + " wrong-password " + db_->Service()},
        {"no-tokens", ""},
        {"unknown-service", db_->User() + " " + db_->Password() + " no-such-service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        RunResult run = RunUpgrade(c.args);
        EXPECT_EQ(kNoSession, run.exitCode) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find("session could not be opened")) << run.errors;
    }
    EXPECT_EQ("<none>", StoredBlob());
}

INSTANTIATE_TEST_SUITE_P(Backends, Upgrade, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
