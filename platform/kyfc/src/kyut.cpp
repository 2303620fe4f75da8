// Worker threads, cancel, the global lock and the host's registration
// (kyut.h).
#include "kyut.h"

#include "kyex.h"
#include "kystate.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace {

// The thread table.  Invariants: every record in it has a handle above 0
// and a Win32 thread handle; a record leaves it only in DeleteThread.
struct Table {
    // Guards the map, the counter and the client, but not the fields inside a record.
    std::mutex lock;
    std::map<int, std::shared_ptr<KyWorker>> workers;
    // The last handle given out. It is raised before use, so the first handle is 1, and it never
    // goes down, so a deleted thread's handle is not given to another.
    int next = 0;
    KYUT_Client client;
};

Table& TheTable()
{
    static Table table;
    return table;
}

// The returned pointer shares ownership, so the record stays valid for the caller even if
// DeleteThread takes it out of the table meanwhile. An unknown handle gives null.
std::shared_ptr<KyWorker> Find(int handle)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.workers.find(handle);
    return it == t.workers.end() ? nullptr : it->second;
}

// Any answer other than these two counts as failed, so a thread function cannot leave a status
// that makes its ended thread look as if it still ran.
int FinalStatus(int answer)
{
    return answer == KY_STATUS_OK || answer == KY_STATUS_NO_MORE ? answer : KY_STATUS_FAILED;
}

DWORD WINAPI Run(LPVOID parameter)
{
    // The parameter is a heap copy that CreateThread hands over. The local copy keeps the record
    // alive for the whole run, and the heap one is freed at once.
    std::shared_ptr<KyWorker> w = *static_cast<std::shared_ptr<KyWorker>*>(parameter);
    delete static_cast<std::shared_ptr<KyWorker>*>(parameter);
    KyThreadState& state = KyThisThread();
    state.worker = w;
    int status = KY_STATUS_FAILED;
    try {
        status = FinalStatus(w->function(w->argument));
    } catch (const KYEX_Exception&) {
        // Unlike the two handlers below, this one adds no message of its own.
        status = KY_STATUS_FAILED;
    } catch (const std::exception& e) {
        KYMM_Message::Push(KYST_String(std::string("thread \"") + w->name + "\" ended by: " + e.what()));
    } catch (...) {
        KYMM_Message::Push(KYST_String("thread \"" + w->name + "\" ended by an unknown exception"));
    }
    // The stack is copied before the status is stored because DumpThreadMessages reads it without
    // a lock as soon as the status is no longer KY_STATUS_RUNNING.
    w->stack = state.messages;
    state.CloseConnections();
    state.worker.reset();
    w->status.store(status);
    return 0;
}

}  // namespace

int KYUT_Workbench::CreateThread(KYUT_ThreadFunction function, void* argument, const KYST_String& name)
{
    auto w = std::make_shared<KyWorker>();
    w->function = function;
    w->argument = argument;
    w->name = name.Str();
    Table& t = TheTable();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        w->handle = ++t.next;
        t.workers[w->handle] = w;
    }
    auto* parameter = new std::shared_ptr<KyWorker>(w);
    // Starting suspended puts the Win32 handle into the record before the thread function can run.
    // If creation fails, Run never takes over the parameter, so it is deleted here and the table
    // entry is withdrawn.
    HANDLE thread = ::CreateThread(nullptr, 0, Run, parameter, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        delete parameter;
        std::lock_guard<std::mutex> guard(t.lock);
        t.workers.erase(w->handle);
        throw KYEX_Exception(KY_STATUS_FAILED, KYST_String("cannot start thread \"" + w->name + "\""));
    }
    w->thread = thread;
    ResumeThread(thread);
    return w->handle;
}

int KYUT_Workbench::ThreadStatus(int handle)
{
    std::shared_ptr<KyWorker> w = Find(handle);
    // An unknown or already deleted handle reads as failed.
    return w ? w->status.load() : KY_STATUS_FAILED;
}

void KYUT_Workbench::SetCancelled(int handle)
{
    // This only raises a flag; the worker stops when it next checks for cancel itself with cancel
    // enabled.
    if (std::shared_ptr<KyWorker> w = Find(handle)) w->cancelled.store(true);
}

void KYUT_Workbench::DumpThreadMessages(int handle, KYST_String& text, int first, int width)
{
    std::shared_ptr<KyWorker> w = Find(handle);
    std::string out;
    // For an unknown handle or a thread still running, out stays empty and so does the caller's
    // text.
    if (w && w->status.load() != KY_STATUS_RUNNING) KyDumpStack(w->stack, &out, first, width);
    text.Copy(out.c_str());
}

void KYUT_Workbench::DeleteThread(int handle)
{
    std::shared_ptr<KyWorker> w = Find(handle);
    if (!w) return;
    // A running thread is asked to cancel and then waited for without limit, so one that never
    // checks runs to its own end first. The table lock is taken only after the wait, leaving other
    // threads free to use the table.
    if (w->status.load() == KY_STATUS_RUNNING) w->cancelled.store(true);
    WaitForSingleObject(static_cast<HANDLE>(w->thread), INFINITE);
    CloseHandle(static_cast<HANDLE>(w->thread));
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    t.workers.erase(handle);
}

bool KYUT_Workbench::IsCancelEnabled() { return KyThisThread().cancelDisabled == 0; }

bool KYUT_Workbench::IsCancelEnabled(int handle)
{
    std::shared_ptr<KyWorker> w = Find(handle);
    return w && w->cancelDisabled.load() == 0;
}

void KYUT_Workbench::DisableCancel()
{
    KyThreadState& state = KyThisThread();
    ++state.cancelDisabled;
    // The plain count belongs to this thread alone; the atomic copy is what
    // IsCancelEnabled(handle) reads.
    if (state.worker) state.worker->cancelDisabled.store(state.cancelDisabled);
}

void KYUT_Workbench::EnableCancel()
{
    KyThreadState& state = KyThisThread();
    // A surplus call stops at zero, so it cannot cancel out a later DisableCancel.
    if (state.cancelDisabled > 0) --state.cancelDisabled;
    if (state.worker) state.worker->cancelDisabled.store(state.cancelDisabled);
}

void KyCheckCancelled(const KyThreadState& state)
{
    // A cancel that arrives while disabled stays pending and throws at the first check after the
    // count returns to 0. The flag is not cleared, so later checks throw again.
    if (state.worker && state.cancelDisabled == 0 && state.worker->cancelled.load())
        throw KYEX_Exception(KY_STATUS_FAILED, "the operation was cancelled");
}

void KYUT_Workbench::CheckCancelled() { KyCheckCancelled(KyThisThread()); }

void KYUT_Workbench::Register(const KYUT_Client& client)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    t.client = client;
}

KYUT_Client KYUT_Workbench::RegisteredClient()
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.client;
}

namespace {

// Recursive, so a thread that already holds a KYUT_Lock can create another; the mutex is free
// again after the last one is destroyed.
std::recursive_mutex& GlobalLock()
{
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

KYUT_Lock::KYUT_Lock() { GlobalLock().lock(); }
KYUT_Lock::~KYUT_Lock() { GlobalLock().unlock(); }
