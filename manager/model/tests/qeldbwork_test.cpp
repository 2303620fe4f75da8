// Work counting: the session commits or rolls back only when the last open
// work of either kind ends, and the kind of that last end decides; sessions
// log on with the connect text their three texts make.
#include "fakesession.h"

#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"

#include <functional>

namespace {

// The single placeholder :1 is filled by the one value that Insert() below binds.
const char* const kInsert = "INSERT INTO t (a) VALUES (:1)";
const char* const kSelect = "SELECT a FROM t";

// Runs one insert in the given statement's work and expects it to succeed. It neither commits nor
// rolls back, so the caller chooses how the work ends, or leaves that to the destructor.
void Insert(QELDbStatement& st)
{
    int n = 1;
    QELDbBindList binds;
    binds.AddBind(QELDbValue(n));
    EXPECT_TRUE(st.ExecuteDML(kInsert, &binds).Succeeded());
}

// Opens, uses and commits an update of its own. Called while an outer update is open, its commit
// just lowers the count of open works; the destructor at the closing brace then finds the work
// already ended and adds no call.
void InnerInsertCommitted()
{
    QELRepositoryUpdate inner;
    Insert(inner);
    EXPECT_TRUE(inner.Commit().Succeeded());
}

class WorkCounting : public FakeRepositoryTest {};

// Each case runs a lambda whose statements are all locals, so their destructors have run by the
// time Ends() is compared. A rollback made by a destructor therefore counts as much as an explicit
// one.
TEST_F(WorkCounting, TheLastEndingWorkDecidesTheOneCall)
{
    struct Case {
        const char* id;
        std::function<void()> run;
        // The exact sequence of commit and rollback calls expected at the server. An extra call
        // fails the case just as an absent one does.
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        {"query-alone-commits", [] {
             // No SQL runs here, yet one commit is expected: the work opens with the statement
             // object, not with its first execution.
             QELRepositoryQuery q;
             EXPECT_TRUE(q.Commit().Succeeded());
         }, {"commit"}},
        {"update-alone-rolls-back", [] {
             QELRepositoryUpdate u;
             Insert(u);
             EXPECT_TRUE(u.Rollback().Succeeded());
         }, {"rollback"}},
        {"three-inner-commits-one-outer-commit", [] {
             QELRepositoryUpdate outer;
             // With the outer update open, each pass takes the count from 1 to 2 and back to 1. It
             // does not reach 0, so the three commits make no call.
             for (int i = 0; i < 3; ++i)
                 InnerInsertCommitted();
             EXPECT_TRUE(FakeAdu::CallsOf("commit").empty()) << "an inner commit reached the server";
             EXPECT_TRUE(outer.Commit().Succeeded());
         }, {"commit"}},
        {"outer-rollback-after-inner-commits", [] {
             QELRepositoryUpdate outer;
             for (int i = 0; i < 3; ++i)
                 InnerInsertCommitted();
             // The inner commits all reported success, but they were not the last end. The outer
             // rollback is, so it alone reaches the server.
             EXPECT_TRUE(outer.Rollback().Succeeded());
         }, {"rollback"}},
        {"query-committed-inside-update", [] {
             QELRepositoryUpdate u;
             {
                 QELRepositoryQuery q;
                 EXPECT_TRUE(q.Commit().Succeeded());
             }
             EXPECT_TRUE(FakeAdu::CallsOf("commit").empty());
             EXPECT_TRUE(u.Commit().Succeeded());
         }, {"commit"}},
        {"inner-update-destroyed-inside-outer", [] {
             QELRepositoryUpdate outer;
             {
                 // Left without an explicit end, so its destructor ends the work as a rollback.
                 // The outer update is still open, which means that rollback is not sent and the
                 // later outer commit decides.
                 QELRepositoryUpdate inner;
                 Insert(inner);
             }
             EXPECT_TRUE(FakeAdu::CallsOf("rollback").empty());
             EXPECT_TRUE(outer.Commit().Succeeded());
         }, {"commit"}},
        {"query-outlives-update-then-commits", [] {
             // The query is open before the update starts and after it ends. Query work holds back
             // an update's commit in the same way as update work does, so the call is made by the
             // query's own end.
             QELRepositoryQuery q;
             {
                 QELRepositoryUpdate u;
                 Insert(u);
                 EXPECT_TRUE(u.Commit().Succeeded());
             }
             EXPECT_TRUE(FakeAdu::CallsOf("commit").empty());
             EXPECT_TRUE(q.Commit().Succeeded());
         }, {"commit"}},
        {"query-outlives-update-then-rolls-back", [] {
             QELRepositoryQuery q;
             {
                 QELRepositoryUpdate u;
                 Insert(u);
                 EXPECT_TRUE(u.Commit().Succeeded());
             }
             EXPECT_TRUE(q.Rollback().Succeeded());
         }, {"rollback"}},
        {"query-outlives-update-then-destroyed", [] {
             QELRepositoryQuery q;
             QELRepositoryUpdate u;
             Insert(u);
             // This makes no call because the query is still counted. The expected rollback comes
             // from the query's destructor, even though the update reported a successful commit.
             EXPECT_TRUE(u.Commit().Succeeded());
             // Destroyed in reverse order: the query ends last, in work.
         }, {"rollback"}},
        {"separate-query-and-update-each-commit", [] {
             {
                 // This scope closes before the update is constructed, so the count falls to 0 in
                 // between and two separate commits reach the server.
                 QELRepositoryQuery q;
                 EXPECT_TRUE(q.Commit().Succeeded());
             }
             QELRepositoryUpdate u;
             Insert(u);
             EXPECT_TRUE(u.Commit().Succeeded());
         }, {"commit", "commit"}},
        {"second-end-of-a-statement-makes-no-call", [] {
             QELRepositoryUpdate u;
             EXPECT_TRUE(u.Commit().Succeeded());
             // After the commit this statement has no work left to end. The second end answers
             // success without a call, and so does the destructor, leaving a single commit in the
             // list.
             EXPECT_TRUE(u.Rollback().Succeeded());
         }, {"commit"}},
        {"failed-commit-then-rollback-rolls-back", [] {
             // Makes the server's commit fail. The failed attempt is still recorded, which is why
             // "commit" stands first in the expected ends.
             FakeAdu::FailCall("commit", 3113);
             QELRepositoryUpdate u;
             Insert(u);
             PimoResult r = u.Commit();
             EXPECT_TRUE(r.Failed());
             EXPECT_EQ(1, r.GetCause());
             // The count is already 0, yet the rollback below still reaches the server, unlike the
             // second end after a successful commit. The statement has to remember that its commit
             // failed.
             EXPECT_EQ(0, Session()->GetUpdateWork()) << "the failed end still ends the work";
             EXPECT_TRUE(u.Rollback().Succeeded());
         }, {"commit", "rollback"}},
        {"failed-commit-then-destroyed-rolls-back", [] {
             FakeAdu::FailCall("commit", 3113);
             QELRepositoryUpdate u;
             Insert(u);
             // No rollback is asked for here. The destructor has to send it, so that a failed
             // commit does not leave the insert pending in the session.
             EXPECT_TRUE(u.Commit().Failed());
         }, {"commit", "rollback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The fake's call record is shared by all cases. Without this, the ends of earlier cases
        // would show up in the comparison below.
        FakeAdu::Reset();
        c.run();
        EXPECT_EQ(c.ends, Ends());
        // A count left above 0 would also spoil the following cases, because their last end would
        // no longer bring it to 0 and no call would be made.
        EXPECT_EQ(0, Session()->GetQueryWork());
        EXPECT_EQ(0, Session()->GetUpdateWork());
    }
}

TEST_F(WorkCounting, StatementDestroyedInWorkRollsBackAndClosesItsCursor)
{
    // One column described, and one row with the number 1 for the cursor to fetch.
    FakeAdu::SetResult({{"a", 2, 22, 40}}, {{FakeAduCell::Num(1)}});
    {
        int a = 0;
        QELDbColumnList columns;
        columns.AddColumn(QELDbValue(a));
        // Declared after the variable and the column list, so it is destroyed before them and its
        // cursor closes while both still exist.
        QELRepositoryQuery q;
        ASSERT_TRUE(q.OpenCursor(kSelect, &columns).Succeeded());
        ASSERT_TRUE(q.Fetch().Succeeded());
        EXPECT_EQ(1, FakeAdu::OpenCursors());
    }
    EXPECT_EQ(0, FakeAdu::OpenCursors());
    const std::vector<std::string>& calls = FakeAdu::Calls();
    // Guards the index below: with fewer than two calls the unsigned size minus 2 would wrap
    // around to a huge value.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ("rollback", calls[calls.size() - 2]) << "the work ends first";
    EXPECT_EQ("close", calls.back()) << "then the cursor closes";
}

// Needs no fixture, because it opens and closes its own sessions. The table shows how the connect
// text is joined: "/" appears only with a password and "@" only with a service, so "u", "" and "s"
// give "u@s".
TEST(Sessions, ConnectTextAndLogonFailure)
{
    struct Case {
        const char* id;
        const char* user;
        const char* password;
        const char* service;
        const char* logon;
    };
    const Case cases[] = {
        {"no-password", "u", "", "s", "logon u@s"},
        {"no-service", "u", "p", "", "logon u/p"},
        {"all-three", "u", "p", "s", "logon u/p@s"},
        {"user-only", "u", "", "", "logon u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FakeAdu::Reset();
        QELDbSession* pSession = nullptr;
        ASSERT_TRUE(QELDb::OpenSession(&pSession, c.user, c.password, c.service).Succeeded());
        ASSERT_NE(nullptr, pSession);
        EXPECT_TRUE(pSession->IsLoggedOn());
        // Takes the address of the holder so that it can set it to null after the logoff.
        EXPECT_TRUE(QELDb::CloseSession(&pSession).Succeeded());
        EXPECT_EQ(nullptr, pSession);
        // The extra parentheses keep the preprocessor from splitting the braced list into two
        // macro arguments at its comma.
        EXPECT_EQ((std::vector<std::string>{c.logon, "logoff"}), FakeAdu::Calls());
    }

    FakeAdu::Reset();
    FakeAdu::FailCall("logon", 1017);
    // Gives the holder a non-null start value. Otherwise the null expected below would also hold
    // if OpenSession never touched it.
    QELDbSession stale;
    QELDbSession* pSession = &stale;   // anything but null
    PimoResult r = QELDb::OpenSession(&pSession, "u", "wrong", "s");
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(1, r.GetCause());
    // The number given to FailCall appears padded to five digits: 1017 becomes ADU-01017.
    EXPECT_EQ(LythString("Database error:\nADU-01017: fake error"), r.GetErrorText());
    EXPECT_EQ(nullptr, pSession) << "a failed logon leaves the holder empty";
    EXPECT_TRUE(FakeAdu::CallsOf("logoff").empty()) << "nothing to log off";
}

TEST(Sessions, RepositorySessionLivesFromConnectToDisconnect)
{
    FakeAdu::Reset();
    EXPECT_FALSE(QELDb::IsConnected());
    EXPECT_EQ(nullptr, QELDb::GetSession());
    {
        // Before the connect a repository statement fails instead of
        // touching a session that is not there.
        int a = 0;
        QELDbColumnList columns;
        columns.AddColumn(QELDbValue(a));
        QELRepositoryQuery early;
        PimoResult r = early.SelectOne(kSelect, &columns);
        EXPECT_EQ(1, r.GetCause());
        // Find answers -1 when the text does not occur, so "not -1" means that the error is named
        // somewhere in the message.
        EXPECT_NE(-1, r.GetErrorText().Find("ADU-01012")) << r.GetErrorText().GetString();
        EXPECT_TRUE(early.Commit().Succeeded());
    }
    // Checked before the connect, which records a logon. It covers the failed select, the commit
    // and the destructor of the early statement: none of them made a call.
    EXPECT_TRUE(FakeAdu::Calls().empty());
    ASSERT_TRUE(QELDb::Connect("qel", "pw", "repo").Succeeded());
    EXPECT_TRUE(QELDb::IsConnected());
    EXPECT_TRUE(QELDb::Disconnect().Succeeded());
    EXPECT_FALSE(QELDb::IsConnected());
    EXPECT_EQ((std::vector<std::string>{"logon qel/pw@repo", "logoff"}), FakeAdu::Calls());
}

}  // namespace
