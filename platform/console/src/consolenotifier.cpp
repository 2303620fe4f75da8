// Delivery of job notifications (consolenotifier.h).
#include "consolenotifier.h"

#include <stdlib.h>

#include "consolelog.h"
#include "consolevariant.h"
#include "welkjobnotify.h"

namespace {

// Hands queued job notifications to automation programs from one delivery thread. Post and
// RegisterApplication change a target's queue or flags under m_lock and then set m_wake; Run
// repeats Pass until nothing can be done and then sleeps on that event. A Pass either lets Launch
// start the program of an unregistered target, or copies the front notification, leaves the lock
// for the call and removes the item afterwards. Keep rewrites the store's copy after a queue
// changes, and Restore reads that same format back.
const DISPID kJobNotification = 1;
const DISPID kSetLogonInfoEx = 3;
const DWORD kStopWaitMs = 5000;

// The call failed because the program is gone (ended or crashed), as
// opposed to the program answering with an error.
bool ProgramGone(HRESULT hr)
{
    // HRESULT is signed while literals such as 0x80010108 are unsigned, so the switch works on the
    // unsigned value.
    switch ((ULONG)hr) {
    case 0x80010108:  // RPC_E_DISCONNECTED
    case 0x80010007:  // RPC_E_SERVER_DIED
    case 0x80010012:  // RPC_E_SERVER_DIED_DNE
    case 0x800401FD:  // CO_E_OBJNOTCONNECTED
    case 0x800706BA:  // RPC_S_SERVER_UNAVAILABLE
    case 0x800706BE:  // RPC_S_CALL_FAILED
    case 0x800706BF:  // RPC_S_CALL_FAILED_DNE
        return true;
    // Any other failure counts as the program's answer: Pass then drops the notification instead
    // of keeping it for a restart.
    default:
        return false;
    }
}

// False when the text gives no BSTR or the ProgID has no class; clsid must not be used then.
// SysFreeString accepts null, so both outcomes share one cleanup.
bool ClassOf(const std::string& progId, CLSID* clsid)
{
    BSTR wide = FxToBstr(progId);
    bool ok = wide && SUCCEEDED(CLSIDFromProgID(wide, clsid));
    SysFreeString(wide);
    return ok;
}

// The running instance of the ProgID's class in the running-object table,
// or null.
IDispatch* RunningInstance(const CLSID& clsid)
{
    IUnknown* unknown = nullptr;
    if (FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown)
        return nullptr;
    IDispatch* dispatch = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IDispatch, (void**)&dispatch)))
        dispatch = nullptr;
    // QueryInterface took a reference of its own, so this one goes back; the caller must release
    // the returned dispatch pointer.
    unknown->Release();
    return dispatch;
}

// Takes the arguments in the method's order and passes them reversed: of seven, args[0] ends up in
// rgvarg[6]. The reversed vector holds plain copies of the VARIANT structures, so strings stay
// owned by the caller, who clears them after the call.
HRESULT CallWithArgs(IDispatch* target, DISPID id, std::vector<VARIANT>& args)
{
    // rgvarg holds the arguments last first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                         (UINT)reversed.size(), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception = {};
    UINT argError = 0;
    HRESULT hr = target->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params,
                                &result, &exception, &argError);
    // Whatever the program returned, the result and the exception texts belong to the caller of
    // Invoke. Texts that were not filled in are still null, which SysFreeString ignores.
    VariantClear(&result);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

HRESULT Deliver(IDispatch* target, const ConsoleNotification& n)
{
    VARIANT packed;
    HRESULT hr = WelkPackJobNotification(&packed, n.jobId, n.date.c_str(), n.node.c_str(),
                                         n.status, n.output.c_str(), n.error);
    if (FAILED(hr))
        return hr;
    // The element shares its contents with packed, so only packed is cleared below; clearing both
    // would free them twice.
    std::vector<VARIANT> args(1, packed);
    hr = CallWithArgs(target, kJobNotification, args);
    VariantClear(&packed);
    return hr;
}

}  // namespace

ConsoleNotifier::ConsoleNotifier(const ConsoleConfig& config, ConsoleStateStore* store)
    : m_config(config), m_store(store)
{
    InitializeCriticalSection(&m_lock);
    // Auto-reset and initially unset. A SetEvent that comes while the thread is busy stays
    // pending, so work posted between a fruitless Pass and the wait still wakes it.
    m_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

ConsoleNotifier::~ConsoleNotifier()
{
    Stop();
    CloseHandle(m_wake);
    DeleteCriticalSection(&m_lock);
}

bool ConsoleNotifier::Start(std::string* error)
{
    // A second Start while the thread exists succeeds without creating another one.
    if (m_thread)
        return true;
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (!m_thread) {
        *error = "cannot start the notification delivery thread";
        return false;
    }
    return true;
}

void ConsoleNotifier::Stop()
{
    if (!m_thread)
        return;
    EnterCriticalSection(&m_lock);
    // The flag is set before the event, so the woken thread finds it at the top of its loop
    // instead of going back to sleep.
    m_stop = true;
    LeaveCriticalSection(&m_lock);
    SetEvent(m_wake);
    // The wait is bounded because the thread may be inside a call that a program does not answer.
    if (WaitForSingleObject(m_thread, kStopWaitMs) != WAIT_OBJECT_0)
        ConsoleLog("notification delivery did not end in time; a program does not answer");
    CloseHandle(m_thread);
    m_thread = nullptr;
}

ConsoleNotifier::Target* ConsoleNotifier::FindTarget(const std::string& progId, bool create)
{
    // The caller holds m_lock. Targets are never erased and each has its own allocation, so a
    // returned pointer stays good after the lock is left, even when m_targets grows.
    for (auto& t : m_targets)
        if (ConsoleSameName(t->progId, progId))
            return t.get();
    if (!create)
        return nullptr;
    m_targets.push_back(std::unique_ptr<Target>(new Target));
    m_targets.back()->progId = progId;
    return m_targets.back().get();
}

void ConsoleNotifier::Post(const std::string& progId, const ConsoleNotification& notification)
{
    if (progId.empty())
        return;
    EnterCriticalSection(&m_lock);
    Target* t = FindTarget(progId, true);
    // The sequence number identifies this item for good, which lets Pass tell after a call whether
    // the front is still the one it delivered.
    t->queue.push_back(Item{m_nextSequence++, notification});
    // A start that failed before may be tried again for new work.
    if (!t->registered && !t->started)
        t->launchTried = false;
    Keep();
    LeaveCriticalSection(&m_lock);
    SetEvent(m_wake);
}

// One line per queued notification, in delivery order per program:
//   n PROGID JOB DATE NODE STATUS OUTPUT ERROR
void ConsoleNotifier::Keep()
{
    if (!m_store)
        return;
    using ConsoleStateText::Hex;
    // The whole text is rebuilt from all queues each time. Sequence numbers are not written; the
    // order of the lines carries the delivery order.
    std::string part;
    for (const auto& t : m_targets)
        for (const Item& item : t->queue) {
            const ConsoleNotification& n = item.notification;
            part += "n " + Hex(t->progId) + " " + std::to_string(n.jobId) + " " + Hex(n.date) + " " + Hex(n.node) +
                    " " + std::to_string(n.status) + " " + Hex(n.output) + " " + std::to_string(n.error) + "\n";
        }
    m_store->SetNotes(part);
}

bool ConsoleNotifier::Restore(const std::string& part)
{
    using ConsoleStateText::Unhex;
    EnterCriticalSection(&m_lock);
    bool ok = true;
    for (const std::string& line : ConsoleStateText::Lines(part)) {
        std::vector<std::string> f = ConsoleStateText::Fields(line);
        std::string progId;
        ConsoleNotification n;
        // Fields 1, 3, 4 and 6 are encoded texts, and 2, 5 and 7 are decimal numbers. Reading
        // stops at the first line that fails; items from the lines before it stay queued.
        ok = f.size() == 8 && f[0] == "n" && Unhex(f[1], &progId) && !progId.empty() && Unhex(f[3], &n.date) &&
             Unhex(f[4], &n.node) && Unhex(f[6], &n.output);
        if (!ok)
            break;
        n.jobId = strtoul(f[2].c_str(), nullptr, 10);
        n.status = strtoul(f[5].c_str(), nullptr, 10);
        n.error = strtoul(f[7].c_str(), nullptr, 10);
        // A target created here starts unregistered with no launch tried, so the first Pass tries
        // to start its program.
        FindTarget(progId, true)->queue.push_back(Item{m_nextSequence++, n});
    }
    LeaveCriticalSection(&m_lock);
    return ok;
}

void ConsoleNotifier::RegisterApplication(const std::string& progId)
{
    EnterCriticalSection(&m_lock);
    // Creates the target when needed, so a program may register before any job has posted for it.
    Target* t = FindTarget(progId, true);
    t->registered = true;
    size_t waiting = t->queue.size();
    LeaveCriticalSection(&m_lock);
    ConsoleLog("%s registered for notifications; %u waiting", progId.c_str(), (unsigned)waiting);
    SetEvent(m_wake);
}

void ConsoleNotifier::Purge(unsigned long jobId)
{
    EnterCriticalSection(&m_lock);
    // Rebuilds each queue without the job's items, keeping the order of the rest. An item that is
    // being delivered is still at the front of its queue and is removed too; Pass allows for that.
    for (auto& t : m_targets) {
        std::deque<Item> kept;
        for (Item& item : t->queue)
            if (item.notification.jobId != jobId)
                kept.push_back(item);
        t->queue.swap(kept);
    }
    Keep();
    LeaveCriticalSection(&m_lock);
}

DWORD WINAPI ConsoleNotifier::ThreadMain(void* self)
{
    static_cast<ConsoleNotifier*>(self)->Run();
    return 0;
}

void ConsoleNotifier::Run()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (;;) {
        EnterCriticalSection(&m_lock);
        bool stop = m_stop;
        LeaveCriticalSection(&m_lock);
        if (stop)
            break;
        // After a step that did something the loop goes round without waiting, but looks at m_stop
        // first, so Stop need not wait for the queues to empty.
        if (!Pass())
            WaitForSingleObject(m_wake, INFINITE);
    }
    // These references must go before CoUninitialize, after which COM pointers can no longer be
    // used on this thread.
    for (auto& t : m_targets)
        if (t->started) {
            t->started->Release();
            t->started = nullptr;
        }
    CoUninitialize();
}

// One step of delivery: one start by automation or one notification.  True
// when it did something (so there may be more to do), false when nothing
// can be done until something changes.
bool ConsoleNotifier::Pass()
{
    EnterCriticalSection(&m_lock);
    for (auto& owned : m_targets) {
        Target* t = owned.get();
        if (t->queue.empty() || m_stop)
            continue;
        if (!t->registered) {
            if (t->launchTried)
                continue;
            // Set before the launch, so a failed start is not repeated in a loop: the next Pass
            // skips this target, and a later Post clears the flag.
            t->launchTried = true;
            LeaveCriticalSection(&m_lock);
            Launch(t);
            return true;
        }
        // Everything needed for the call is copied, because Post and Purge may change the queue
        // once the lock is left.
        Item item = t->queue.front();
        std::string progId = t->progId;
        IDispatch* started = t->started;
        LeaveCriticalSection(&m_lock);

        CLSID clsid;
        IDispatch* target = ClassOf(progId, &clsid) ? RunningInstance(clsid) : nullptr;
        bool usedStarted = false;
        if (!target && started) {
            // The extra reference balances the Release after delivery, which then treats a running
            // instance and the console's own alike.
            target = started;
            target->AddRef();
            usedStarted = true;
        }
        // Finding no program is handled like losing one during the call: the notification stays at
        // the front of the queue.
        HRESULT hr = target ? Deliver(target, item.notification) : RPC_E_DISCONNECTED;
        if (target)
            target->Release();

        EnterCriticalSection(&m_lock);
        if (ProgramGone(hr)) {
            // The program ended: wait for it again, starting it anew.
            t->registered = false;
            t->launchTried = false;
            // The started instance is given up when it was the one that failed or when nothing was
            // found to call. Its Release may reach into another process, so it waits until the
            // lock is left.
            if (usedStarted || !target) {
                IDispatch* gone = t->started;
                t->started = nullptr;
                LeaveCriticalSection(&m_lock);
                if (gone)
                    gone->Release();
            } else {
                LeaveCriticalSection(&m_lock);
            }
            ConsoleLog("%s no longer runs; job %lu notification kept", progId.c_str(),
                       item.notification.jobId);
            return true;
        }
        // Purge may have removed the item during the call. If item 5 was delivered and the front
        // is now item 6, the numbers differ and 6 stays queued.
        if (!t->queue.empty() && t->queue.front().sequence == item.sequence)
            t->queue.pop_front();
        Keep();
        LeaveCriticalSection(&m_lock);
        // An error answer has also used up the notification; it is logged and not sent again.
        if (FAILED(hr))
            ConsoleLog("%s answered job %lu notification (status %lu) with error 0x%08lx",
                       progId.c_str(), item.notification.jobId, item.notification.status,
                       (unsigned long)(ULONG)hr);
        else
            ConsoleLog("job %lu notification (status %lu) delivered to %s", item.notification.jobId,
                       item.notification.status, progId.c_str());
        return true;
    }
    LeaveCriticalSection(&m_lock);
    return false;
}

// Starts the program of an unregistered target by automation, unless it
// already runs (it then registers by itself).  Delivery thread only.
void ConsoleNotifier::Launch(Target* target)
{
    EnterCriticalSection(&m_lock);
    std::string progId = target->progId;
    bool haveStarted = target->started != nullptr;
    LeaveCriticalSection(&m_lock);
    // An instance started earlier is still held, so its registration is awaited rather than a
    // second one created.
    if (haveStarted)
        return;
    CLSID clsid;
    if (!ClassOf(progId, &clsid)) {
        ConsoleLog("%s is not a registered class; its notifications wait for it", progId.c_str());
        return;
    }
    if (IDispatch* running = RunningInstance(clsid)) {
        running->Release();
        return;
    }
    IDispatch* program = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  (void**)&program);
    // The launchTried flag set by Pass stays on, so the queue waits until a Post allows another
    // try or the program registers by itself.
    if (FAILED(hr) || !program) {
        ConsoleLog("cannot start %s by automation (0x%08lx); its notifications wait for it",
                   progId.c_str(), (unsigned long)(ULONG)hr);
        return;
    }
    ConsoleLog("started %s by automation", progId.c_str());
    // The logon texts without the repository password: a program asks for
    // that through GetRepLogonInfo, and it need not travel twice.
    const std::string texts[7] = {m_config.repositoryUser, "", m_config.repositoryService,
                                  m_config.repositoryRole, "", "", ""};
    // The order is the method's own: user at 0, service at 2, role at 3. The remaining four are
    // sent as empty texts, so the program always gets seven strings.
    std::vector<VARIANT> args(7);
    for (int i = 0; i < 7; ++i) {
        V_VT(&args[(size_t)i]) = VT_BSTR;
        V_BSTR(&args[(size_t)i]) = FxToBstr(texts[i]);
    }
    hr = CallWithArgs(program, kSetLogonInfoEx, args);
    for (VARIANT& v : args)
        VariantClear(&v);
    // A refusal is only logged: the program is still held below, and its queue waits for it to
    // register.
    if (FAILED(hr))
        ConsoleLog("%s refused SetLogonInfoEx (0x%08lx)", progId.c_str(), (unsigned long)(ULONG)hr);
    // Post reads this pointer under the lock from other threads, so it is set under the lock as
    // well.
    EnterCriticalSection(&m_lock);
    target->started = program;  // held so the program stays up until it registers
    LeaveCriticalSection(&m_lock);
}
