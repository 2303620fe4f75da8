// The console's committed jobs: their ids, when they run, the runs of the
// job script on each destination node, and the notifications of each
// state change.
//
// A job's life:
//
//     Commit --> waiting --(its time)--> running --(all destinations end)--> waiting
//                  |  ^                                   |                  (repeats)
//                  |  +-----------------------------------+
//                  +--(end of its schedule)--> expired (status 7 sent) --> done
//     running --(no further run)--> done
//     any state --DeleteJob--> removed (nothing more is sent)
//
// Each run starts one job script per destination, in its own thread, and
// posts for it: started (2), each reported piece of output (8), then
// completed (6, exit status 0) or failed (5); a script that cannot start
// posts failed with the reason.
//
// Invariants:
//   1. Job ids rise by one from 1 (or from the last id kept in the job-id
//      file) and are never reused in a console run, nor across runs when the
//      job-id file is configured.
//   2. A run of a job does not overlap the job's previous run: an
//      occurrence that falls while the job runs is skipped.
//   3. Nothing is posted for a removed job: posting and removing take the
//      same lock, and removing purges the job's queued notifications.
//   4. The input file of a job lives in the console's memory until the job
//      is done or removed; each run writes it into the node tree
//      (ROOT/var/jobs, readable by the console's user only) and removes it
//      when the script has ended.
//   5. A job's notifications are held back until the client has released
//      the job object that committed it (at most kHoldSeconds): a client
//      that records the job after Commit returns, and may take calls while
//      it releases the object, learns of the job before its notifications.
//   6. With a state store, the jobs (with their input files, schedules,
//      the destinations of a run still going and what is held back) are
//      kept there at every change, under the lock.  A console that starts
//      on that state takes its jobs back: those waiting run when due;
//      for a destination whose run was going when the console ended, the
//      run's end is unknown, so it posts failed (error 2) with a text
//      that says so, and the job goes on as after a run; held-back
//      notifications flow at once.
#ifndef CONSOLEJOBTABLE_H
#define CONSOLEJOBTABLE_H

#include "consoleconfig.h"
#include "consolejobspec.h"
#include "consolenotifier.h"

#include <windows.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class NodeJobProcess;

class ConsoleJobTable {
public:
    // `store`, when given, keeps the jobs (invariant 6).
    ConsoleJobTable(const ConsoleConfig& config, ConsoleNotifier& notifier, ConsoleStateStore* store = nullptr);
    // Takes back the jobs that a state store kept (before Start).  False
    // for a part that does not read.
    bool Restore(const std::string& part);
    ~ConsoleJobTable();

    // Starts the scheduling thread.  False with `error` when it cannot, or
    // when the job-id file exists but cannot be read.
    bool Start(std::string* error);
    // Stops scheduling, ends the scripts that still run and waits (a few
    // seconds at most) for their threads.
    void Stop();

    // Takes a job: gives it the next id and schedules it; its notifications
    // wait for ReleaseHold (invariant 5).  Returns the id, or 0 with `error`
    // when the id cannot be kept in the job-id file.
    unsigned long Commit(ConsoleJobSpec spec, std::string* error);
    // The committing client let go of job `id`: its notifications flow.
    void ReleaseHold(unsigned long id);
    // True when job `id` exists (committed and not removed).
    bool Exists(unsigned long id);
    // Removes job `id`: it sends nothing more and never runs again; a
    // script already running finishes unheard.  False for an unknown id.
    bool Delete(unsigned long id);

private:
    enum State { kWaiting, kRunning, kDone };
    struct Job {
        unsigned long id = 0;
        ConsoleJobSpec spec;
        State state = kWaiting;
        time_t due = 0;            // kWaiting: when it runs next
        bool expires = false;      // kWaiting: at `due` it expires instead of running
        unsigned runs = 0;         // runs started
        unsigned running = 0;      // destinations of the current run still running
        bool held = true;          // notifications wait in `heldBack` (invariant 5)
        time_t holdUntil = 0;      // the hold ends by itself then
        std::vector<ConsoleNotification> heldBack;
        std::set<std::string> runningNodes;  // kRunning: destinations whose run has not ended
    };
    struct Run;

    static DWORD WINAPI SchedulerMain(void* self);
    static DWORD WINAPI RunMain(void* run);
    void Schedule();
    void StartRun(Job* job, time_t now);
    void Execute(Run* run);
    void RunEnded(unsigned long jobId, time_t due);
    void Post(unsigned long jobId, const std::string& node, unsigned long status,
              const std::string& output, unsigned long error);
    void PlanAfterRun(Job* job, time_t previousDue, time_t now);
    void EndHold(Job* job);
    bool SaveLastId(unsigned long id, std::string* error);
    // The jobs as the store keeps them (invariant 6).  Under the lock.
    std::string KeptJobs() const;
    void Keep();

    const ConsoleConfig& m_config;
    ConsoleNotifier& m_notifier;
    ConsoleStateStore* m_store;
    CRITICAL_SECTION m_lock;           // guards everything below
    HANDLE m_wake = nullptr;           // auto-reset: the schedule changed
    HANDLE m_scheduler = nullptr;
    HANDLE m_idle = nullptr;           // manual-reset: set while no run thread exists
    bool m_stop = false;
    unsigned long m_lastId = 0;
    unsigned m_runThreads = 0;
    std::map<unsigned long, std::unique_ptr<Job>> m_jobs;
    std::set<NodeJobProcess*> m_processes;   // running scripts (owned by their run threads)
};

#endif
