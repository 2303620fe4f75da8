// The fixture of kyfc's database tests: a fresh database of either back end
// with a small table, and helpers that read it through kyfc.
#ifndef KYTESTDB_H
#define KYTESTDB_H

#include "testdb.h"

#include "kyfc.h"

#include <windows.h>

#include <functional>

namespace kytest {

class KyBackendTest : public qeltest::BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows' count of items on the calling thread's target connection.
    int CountItems();
    // Inserts (id, name, qty) in a read-write transaction of its own, committed.
    void InsertItem(int id, const char* name, int qty);
};

// Starts body (which must outlive the thread) on a Win32 thread of its own;
// the caller waits for and closes the handle.
HANDLE StartThread(const std::function<void()>* body);

// Runs body on a Win32 thread of its own (not a workbench thread) and waits
// for it to end.
void RunOnThread(const std::function<void()>& body);

// Waits until the worker thread ended; false after 60 s.
bool WaitForEnd(int handle);

}  // namespace kytest

#endif
