// kyfc's worker threads, their cooperative cancel, the process-wide lock and
// the registration of the host program.
//
// A worker thread runs function(argument) and answers an integer.  Its
// status is 7147 while it runs; once it ended it is 7083 or 7146 when the
// function answered that, and 7011 for every other answer, for an exception
// that left the function, and for a cancelled thread; never 7147 again.
// The text of the thread's message stack at its end (the messages of an
// exception that ended it among them) stays readable through
// DumpThreadMessages until DeleteThread, so the window that polls the thread
// can show it; the thread's connections are closed when it ends.
//
// Cancel is cooperative: SetCancelled marks the thread, and its next
// database call (kydb.h) throws KYEX_Exception 7011, as does every later
// one, unless the thread disabled cancel: DisableCancel / EnableCancel nest
// per calling thread, and a request made while disabled takes effect at the
// first database call after the matching EnableCancel.
#ifndef KYUT_H
#define KYUT_H

#include "kyst.h"

#include <mutex>

// What the host program tells the library about itself.
struct KYUT_Client {
    KYST_String m_strName;
    KYST_String m_strShortName;
    KYST_String m_strVersion;
    KYST_String m_strProduct;
    KYST_String m_strHome;
};

typedef int (*KYUT_ThreadFunction)(void* argument);

class KYUT_Workbench {
public:
    // Starts a worker thread; answers its handle (a number above 0).  Throws
    // KYEX_Exception 7011 when no thread can be made.
    static int CreateThread(KYUT_ThreadFunction function, void* argument, const KYST_String& name);
    // 7147 running, 7083 / 7146 done, 7011 failed or cancelled; 7011 for an
    // unknown handle.
    static int ThreadStatus(int handle);
    static void SetCancelled(int handle);
    // Writes the message stack the thread ended with, as
    // KYMM_Message::DumpMessages does; empty while it runs.
    static void DumpThreadMessages(int handle, KYST_String& text, int first, int width);
    // Waits for the thread to end when it still runs (cancelling it first)
    // and forgets it.
    static void DeleteThread(int handle);

    // The calling thread's cancel state.
    static bool IsCancelEnabled();
    // A worker's cancel state, as another thread sees it (the window that
    // polls it re-sends a cancel once the worker enabled cancel again);
    // false for an unknown handle.
    static bool IsCancelEnabled(int handle);
    static void DisableCancel();
    static void EnableCancel();
    // Throws KYEX_Exception 7011 when the calling thread is cancelled and
    // cancel is enabled (every database call does this first).
    static void CheckCancelled();

    // Keeps a copy of the host's texts.
    static void Register(const KYUT_Client& client);
    static KYUT_Client RegisteredClient();
};

// The one process-wide lock: held from construction to destruction.
class KYUT_Lock {
public:
    KYUT_Lock();
    ~KYUT_Lock();
    KYUT_Lock(const KYUT_Lock&) = delete;
    KYUT_Lock& operator=(const KYUT_Lock&) = delete;
};

#endif
