// Worker threads: the status a thread ends with whatever its function did,
// cancel during a stream (with cancel disabled, then enabled again), the
// message stacks of two threads kept apart, and the global lock.
#include "kytestdb.h"

#include <atomic>

namespace {

using kytest::KyBackendTest;
using kytest::WaitForEnd;

// Checks worker threads: how they end, how they are cancelled, and what they share with the thread
// that started them. Each test starts a function through KYUT_Workbench, waits for its end, and
// reads its status and messages by handle before DeleteThread makes that handle unknown. Events
// hold the workers at known points, so the checks do not depend on timing. The cancel tests also
// need a database, since the worker streams rows over a connection of its own.
int Answer(void* p) { return *static_cast<int*>(p); }

// Pushes one message before throwing, so the exception's text must appear as number 2, after the
// worker's own.
int Throws(void*)
{
    KYMM_Message::Push("worker's own message");
    throw KYEX_Exception(KY_STATUS_FAILED, "the worker gave up");
}

int ThrowsOther(void*) { throw std::runtime_error("out of range"); }

TEST(KyWorker, AnEndedThreadReportsOneOfTheFinalStatuses)
{
    // The first three are final statuses and pass through unchanged; 42 is not one of them and
    // must be reported as failed.
    int done = KY_STATUS_OK, none = KY_STATUS_NO_MORE, other = 42, failed = KY_STATUS_FAILED;
    const struct {
        const char* id;
        KYUT_ThreadFunction function;
        void* argument;
        int status;
        const char* message;   // part of the thread's messages, or null for none
    } cases[] = {
        {"answers-done", Answer, &done, KY_STATUS_OK, nullptr},
        {"answers-nothing-more", Answer, &none, KY_STATUS_NO_MORE, nullptr},
        {"answers-failed", Answer, &failed, KY_STATUS_FAILED, nullptr},
        {"answers-another-number", Answer, &other, KY_STATUS_FAILED, nullptr},
        {"throws-a-library-exception", Throws, nullptr, KY_STATUS_FAILED, "2: the worker gave up"},
        {"throws-another-exception", ThrowsOther, nullptr, KY_STATUS_FAILED, "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const int h = KYUT_Workbench::CreateThread(c.function, c.argument, "Test thread");
        ASSERT_GT(h, 0);
        // The status and messages are final only once the thread has ended, so the wait comes
        // before both checks.
        ASSERT_TRUE(WaitForEnd(h));
        EXPECT_EQ(c.status, KYUT_Workbench::ThreadStatus(h));
        KYST_String text;
        KYUT_Workbench::DumpThreadMessages(h, text, 1, 80);
        if (c.message) EXPECT_NE(-1, text.Find(c.message)) << text.Text();
        else EXPECT_STREQ("", text.Text());
        KYUT_Workbench::DeleteThread(h);
        EXPECT_EQ(KY_STATUS_FAILED, KYUT_Workbench::ThreadStatus(h)) << "a deleted thread is unknown";
    }
    // The worker's messages never reach the thread that started it.
    EXPECT_EQ(0, KYMM_Message::Count());
}

// What the streaming worker shares with the test.
struct StreamRun {
    std::string logon;
    bool disableCancel = false;
    HANDLE tenRead = nullptr;       // set after the 10th row
    HANDLE cancelled = nullptr;     // set once the test asked to cancel
    std::atomic<int> rows{0};
    std::atomic<int> rowsWhileDisabled{0};
    // Starts as true, so reading false later proves that the worker stored the disabled state.
    std::atomic<bool> enabledDuringDisable{true};
    HANDLE asked = nullptr;         // set once the test read the worker's cancel state
};

// Reads ten rows, pauses until the test has asked for the cancel, and then fetches on. With a
// cancel pending, the Fetch after the pause throws, so the Commit and the OK status at the end are
// not reached.
int StreamRows(void* p)
{
    StreamRun& run = *static_cast<StreamRun*>(p);
    KYDB_Connection::ConnectToTarget(KYST_String(run.logon));
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int id;
    KYLI_List defines;
    defines.Append(&id);
    KYDB_Stream* s = txn.OpenStream("SELECT id FROM items ORDER BY id", nullptr, &defines);
    bool paused = false;
    for (;;) {
        if (run.rows == 10 && !paused) {
            paused = true;
            // Must come before tenRead is set, because the test reads this thread's cancel state
            // as soon as that event wakes it.
            if (run.disableCancel) KYUT_Workbench::DisableCancel();
            SetEvent(run.tenRead);
            WaitForSingleObject(run.cancelled, INFINITE);
            WaitForSingleObject(run.asked, INFINITE);
            if (run.disableCancel) {
                // The loop below fetches before it tests the count, so it takes six rows, 11 to
                // 16, and counts five. The 40 rows inserted by the test leave enough for this.
                run.enabledDuringDisable = KYUT_Workbench::IsCancelEnabled();
                while (s->Fetch() == KY_STATUS_OK && run.rowsWhileDisabled < 5) ++run.rowsWhileDisabled;
                KYUT_Workbench::EnableCancel();
            }
        }
        if (s->Fetch() != KY_STATUS_OK) break;
        ++run.rows;
    }
    txn.Commit();
    return KY_STATUS_OK;
}

class KyCancel : public KyBackendTest {};

// Runs the worker twice, with cancel enabled and with it disabled for a while. Both runs must fail
// with exactly 10 rows counted, since rows read while cancel is disabled go to a separate counter.
TEST_P(KyCancel, ACancelledStreamThrowsAtItsNextFetchAndKeepsTheRowsBefore)
{
    {
        KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
        for (int i = 1; i <= 40; ++i) {
            KYVA_Int id(i);
            KYLI_List binds;
            binds.Append(&id);
            txn.ExecuteSql("INSERT INTO items (id) VALUES (:1)", &binds);
        }
        txn.Commit();
    }
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "cancel-disabled-then-enabled" : "cancel-enabled");
        StreamRun run;
        run.logon = db_->Connect();
        run.disableCancel = disable;
        // The events are manual-reset and start unset, so a signal stays on even if it is given
        // before the other side waits.
        run.tenRead = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        run.cancelled = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        run.asked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        const int h = KYUT_Workbench::CreateThread(StreamRows, &run, "Select data thread");
        WaitForSingleObject(run.tenRead, INFINITE);
        // The worker is blocked on the cancelled event here, so it is certain to be running still.
        EXPECT_EQ(KY_STATUS_RUNNING, KYUT_Workbench::ThreadStatus(h));
        EXPECT_EQ(!disable, KYUT_Workbench::IsCancelEnabled(h));
        // The request is made before the events release the worker, so it is already pending at
        // the worker's next fetch.
        KYUT_Workbench::SetCancelled(h);
        SetEvent(run.cancelled);
        SetEvent(run.asked);
        ASSERT_TRUE(WaitForEnd(h));
        EXPECT_EQ(KY_STATUS_FAILED, KYUT_Workbench::ThreadStatus(h));
        EXPECT_EQ(10, run.rows.load()) << "the rows before the cancel are kept";
        if (disable) {
            EXPECT_FALSE(run.enabledDuringDisable.load());
            EXPECT_EQ(5, run.rowsWhileDisabled.load()) << "a disabled cancel lets the fetch go on";
        }
        KYST_String text;
        KYUT_Workbench::DumpThreadMessages(h, text, 1, 80);
        EXPECT_NE(-1, text.Find("cancelled")) << text.Text();
        KYUT_Workbench::DeleteThread(h);
        CloseHandle(run.tenRead);
        CloseHandle(run.cancelled);
        CloseHandle(run.asked);
    }
    EXPECT_TRUE(KYUT_Workbench::IsCancelEnabled()) << "the main thread's cancel state is its own";
}

INSTANTIATE_TEST_SUITE_P(Backends, KyCancel, qeltest::AllBackends(), qeltest::BackendName);

// Keeps its message on the stack while the other threads push theirs, and succeeds only if it
// still counts exactly one afterwards.
int PushAndWait(void* p)
{
    KYMM_Message::Push("from the worker");
    WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
    return KYMM_Message::Count() == 1 ? KY_STATUS_OK : KY_STATUS_FAILED;
}

TEST(KyWorker, MessageStacksOfTwoThreadsStayApart)
{
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const int a = KYUT_Workbench::CreateThread(PushAndWait, go, "first");
    const int b = KYUT_Workbench::CreateThread(PushAndWait, go, "second");
    KYMM_Message::Push("from the main thread");
    // One signal releases both workers, because a manual-reset event stays set.
    SetEvent(go);
    ASSERT_TRUE(WaitForEnd(a) && WaitForEnd(b));
    EXPECT_EQ(KY_STATUS_OK, KYUT_Workbench::ThreadStatus(a));
    EXPECT_EQ(KY_STATUS_OK, KYUT_Workbench::ThreadStatus(b));
    KYST_String text;
    // An ended thread's messages can still be read until DeleteThread is called.
    KYUT_Workbench::DumpThreadMessages(a, text, 1, 80);
    EXPECT_STREQ("1: from the worker\n", text.Text());
    // The dump replaces the earlier content of text, so only the main thread's message is
    // expected.
    KYMM_Message::DumpMessages(text, 1, 80);
    EXPECT_STREQ("1: from the main thread\n", text.Text());
    KYMM_Message::Purge();
    KYUT_Workbench::DeleteThread(a);
    KYUT_Workbench::DeleteThread(b);
    CloseHandle(go);
}

TEST(KyWorker, TheGlobalLockExcludesOtherThreadsAndTheClientIsKept)
{
    std::atomic<bool> entered{false};
    int h;
    {
        // Both locks are released at the end of this block. The wait for the worker stands after
        // it, because the worker cannot end while the lock is held.
        KYUT_Lock lock;
        KYUT_Lock again;   // the holder may take it again
        // The function has no captures, so it reaches the flag through its void pointer argument.
        h = KYUT_Workbench::CreateThread(
            [](void* p) -> int {
                KYUT_Lock lock;
                static_cast<std::atomic<bool>*>(p)->store(true);
                return KY_STATUS_OK;
            },
            &entered, "locker");
        // Gives the worker time to reach the lock. A slow start cannot make the check fail
        // wrongly, since the flag is then still false.
        Sleep(50);
        EXPECT_FALSE(entered.load());
    }
    ASSERT_TRUE(WaitForEnd(h));
    EXPECT_TRUE(entered.load());
    KYUT_Workbench::DeleteThread(h);

    KYUT_Client client{"KVIEW", "KVIEW", "2.0.1", "KVIEW2.0.1", "home"};
    KYUT_Workbench::Register(client);
    EXPECT_EQ(KYST_String("2.0.1"), KYUT_Workbench::RegisteredClient().m_strVersion);
}

}  // namespace
