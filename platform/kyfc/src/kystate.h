// kyfc's inner state: what each thread holds (its connections, message
// stack and cancel state) and the worker-thread records.
#ifndef KYSTATE_H
#define KYSTATE_H

#include "kydb.h"
#include "kyut.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A number as values and "%1" arguments write it.
std::string KyNumberText(double v);

// One worker thread of KYUT_Workbench.  status is written last when the
// thread ends (after messages and the closing of its connections), so a
// reader that sees a final status sees the rest.
struct KyWorker {
    int handle = 0;
    std::string name;
    KYUT_ThreadFunction function = nullptr;
    void* argument = nullptr;
    void* thread = nullptr;            // the Win32 thread handle
    std::atomic<int> status{KY_STATUS_RUNNING};
    std::atomic<bool> cancelled{false};
    std::atomic<int> cancelDisabled{0};   // the thread's DisableCancel depth, for other threads
    std::vector<std::string> stack;    // the message stack the thread ended with
};

// Invariants:
//   1. target and repository are the thread's open connections (null: none);
//   2. cancelDisabled counts DisableCancel calls not yet matched;
//   3. worker is the record of a workbench thread, null for other threads.
// The destructor (at the thread's end) closes what is still open.
struct KyThreadState {
    std::vector<std::string> messages;
    std::unique_ptr<KYDB_Connection> target;
    std::unique_ptr<KYDB_Connection> repository;
    std::shared_ptr<KyWorker> worker;
    int cancelDisabled = 0;

    void CloseConnections();
    ~KyThreadState() { CloseConnections(); }
};

// The calling thread's state.
KyThreadState& KyThisThread();

// KYUT_Workbench::CheckCancelled for a thread whose state the caller holds.
void KyCheckCancelled(const KyThreadState& state);

// Writes stack as DumpMessages does.
void KyDumpStack(const std::vector<std::string>& stack, std::string* out, int first, int width);

#endif
