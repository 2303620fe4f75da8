// Delivery of job notifications: each state change of a job goes, as the
// notification VARIANT of welkjobnotify.h, to the JobNotification method
// (dispatch id 1) of the program registered under the job's notification
// ProgID, one at a time, from a delivery thread of the console's own.
//
// Per ProgID ("target"), compared without regard to case:
//
//     unregistered --RegisterApplication--> registered
//          ^                                    |
//          +---- delivery finds no program -----+   (it ended)
//
//   - registered: the first queued notification goes to the program's
//     running instance (the running-object table's entry of the ProgID's
//     class, else the instance the console started), then the next.
//   - unregistered: notifications wait in the queue.  When the program does
//     not run, the console starts it by automation (an instance of the
//     ProgID's class from its LocalServer32 program) and calls its
//     SetLogonInfoEx (dispatch id 3) with seven texts; the program then
//     calls RegisterApplication, which delivers the queue.
//
// Invariants:
//   1. Only the delivery thread calls out (into programs); the console's
//      main thread never waits for a program, so it keeps answering calls,
//      also the calls a notification handler makes back (DeleteJob).
//   2. At most one notification is outstanding at a time; a target's
//      notifications are delivered in the order they were posted.
//   3. A purged job's queued notifications are never delivered.
//   4. Queues, flags and targets are guarded by one lock, which is never
//      held during a call out.
//   5. With a state store, every change of a queue is kept there before
//      the lock is left, so the notifications still owed survive the
//      console: a notification leaves the store only once it was
//      delivered (or purged).
#ifndef CONSOLENOTIFIER_H
#define CONSOLENOTIFIER_H

#include "consoleconfig.h"
#include "consolestate.h"

#include <windows.h>
#include <oleauto.h>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct ConsoleNotification {
    unsigned long jobId = 0;
    std::string date;
    std::string node;
    unsigned long status = 0;
    std::string output;
    unsigned long error = 0;
};

class ConsoleNotifier {
public:
    // `store`, when given, keeps the queues (invariant 5).
    explicit ConsoleNotifier(const ConsoleConfig& config, ConsoleStateStore* store = nullptr);
    // Queues again the notifications that a state store kept (before
    // Start).  False for a part that does not read.
    bool Restore(const std::string& part);
    ~ConsoleNotifier();

    // Starts the delivery thread.  False with `error` when it cannot.
    bool Start(std::string* error);
    // Ends the delivery thread (waiting a few seconds at most for an
    // outstanding call) and releases the programs it started.
    void Stop();

    // Queues `notification` for the program of `progId` and wakes the
    // delivery.  An empty ProgID drops it (the job asked for none).
    void Post(const std::string& progId, const ConsoleNotification& notification);
    // The program of `progId` is ready for its notifications.
    void RegisterApplication(const std::string& progId);
    // Drops every queued notification of job `jobId`.
    void Purge(unsigned long jobId);

private:
    struct Item {
        unsigned long long sequence;
        ConsoleNotification notification;
    };
    struct Target {
        std::string progId;
        bool registered = false;
        bool launchTried = false;   // a start by automation was tried since the last post
        std::deque<Item> queue;
        IDispatch* started = nullptr;  // instance the console started; delivery thread only
    };

    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    bool Pass();
    void Launch(Target* target);
    Target* FindTarget(const std::string& progId, bool create);
    // Gives the store every queued notification.  Under the lock.
    void Keep();

    const ConsoleConfig& m_config;
    ConsoleStateStore* m_store;
    CRITICAL_SECTION m_lock;
    HANDLE m_wake = nullptr;        // auto-reset: work may be waiting
    HANDLE m_thread = nullptr;
    bool m_stop = false;
    unsigned long long m_nextSequence = 1;
    std::vector<std::unique_ptr<Target>> m_targets;
};

#endif
