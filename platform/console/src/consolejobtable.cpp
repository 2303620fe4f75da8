// The console's committed jobs and their runs (consolejobtable.h).
#include "consolejobtable.h"

#include "consolelog.h"
#include "nodejob.h"
#include "welkjobnotify.h"

#include <algorithm>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stop waits this long twice, for the scheduler and then for the run threads, so it can take about
// ten seconds.
const DWORD kStopWaitMs = 5000;
// The longest a committed job's notifications wait for its client to let
// go of the job object.
const time_t kHoldSeconds = 5;
// Due times are wall-clock times. Waking at least once a minute lets the scheduler notice a
// changed clock.
const DWORD kLongestSleepMs = 60000;
// The error code of a notification whose job the console could not run.
const unsigned long kNotRun = 1;
// The error code of the failed notification for a run that was going when
// the console ended: how it ended is not known.
const unsigned long kConsoleEnded = 2;

std::string Now()
{
    time_t t = time(nullptr);
    struct tm parts;
    localtime_r(&t, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Overwrites a text that may hold a password before it is freed.
void Wipe(std::string* text)
{
    // The volatile pointer keeps the compiler from dropping the writes as useless just before the
    // text is cleared.
    volatile char* p = text->empty() ? nullptr : &(*text)[0];
    for (size_t i = 0; i < text->size(); ++i)
        p[i] = 0;
    text->clear();
}

bool WritePrivateFile(const std::string& path, const std::string& content, std::string* error)
{
    // O_EXCL refuses a path that already exists, a symbolic link included, and mode 0600 keeps the
    // input readable by its owner alone.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write the job's input file in the node tree: " + std::string(strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too, or the loop might not end. The partial
        // file is removed so that no piece of the input stays behind.
        if (n <= 0) {
            close(fd);
            unlink(path.c_str());
            *error = "cannot write the job's input file in the node tree";
            return false;
        }
        done += (size_t)n;
    }
    close(fd);
    return true;
}

}  // namespace

// What one run thread needs for one destination, copied out of the job. Delete may free the Job
// while the script runs, so the thread does not keep a pointer to it and finds it again by jobId.
struct ConsoleJobTable::Run {
    ConsoleJobTable* table;
    unsigned long jobId;
    time_t due;
    unsigned runNumber;
    size_t index;                       // the destination's place in the job
    ConsoleJobDestination destination;
    std::string scriptName;
    bool hasInput;
    std::string input;
    // Created by StartRun and deleted by RunMain. While the run lasts, m_processes points to it as
    // well, so that Stop can terminate it.
    NodeJobProcess* process;
};

ConsoleJobTable::ConsoleJobTable(const ConsoleConfig& config, ConsoleNotifier& notifier, ConsoleStateStore* store)
    : m_config(config), m_notifier(notifier), m_store(store)
{
    // A critical section may be entered again by the thread that owns it. Schedule and Restore
    // rely on this when they call Post under the lock; a plain mutex would deadlock there.
    InitializeCriticalSection(&m_lock);
    // m_wake resets itself after one wait and remembers a signal set while the scheduler is busy.
    // m_idle is manual-reset and starts signalled, since no run thread exists yet.
    m_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_idle = CreateEventA(nullptr, TRUE, TRUE, nullptr);
}

ConsoleJobTable::~ConsoleJobTable()
{
    Stop();
    CloseHandle(m_wake);
    CloseHandle(m_idle);
    DeleteCriticalSection(&m_lock);
}

bool ConsoleJobTable::Start(std::string* error)
{
    if (!m_config.jobIdFile.empty()) {
        FILE* f = fopen(m_config.jobIdFile.c_str(), "rb");
        if (f) {
            char text[32] = {};
            size_t got = fread(text, 1, sizeof text - 1, f);
            fclose(f);
            char* end = nullptr;
            unsigned long last = strtoul(text, &end, 10);
            // One number, with at most a line break after it, is accepted. The upper limit leaves
            // room for one more id: "41" makes 42 the next id, while a last id of
            // WELK_INVALID_JOB_ID - 1 would leave none.
            if (got == 0 || end == text || (*end && *end != '\n') || last >= WELK_INVALID_JOB_ID - 1) {
                *error = "the job-id file " + m_config.jobIdFile + " does not hold a job id";
                return false;
            }
            // The larger number wins because Restore may have raised m_lastId already, and an id
            // must not be given out twice. A missing file is no error and leaves the number as it
            // is.
            m_lastId = std::max(m_lastId, last);
        } else if (errno != ENOENT) {
            *error = "cannot read the job-id file " + m_config.jobIdFile;
            return false;
        }
    }
    m_scheduler = CreateThread(nullptr, 0, SchedulerMain, this, 0, nullptr);
    if (!m_scheduler) {
        *error = "cannot start the scheduling thread";
        return false;
    }
    return true;
}

void ConsoleJobTable::Stop()
{
    // The lock keeps RunMain from deleting a process while it is being terminated here.
    EnterCriticalSection(&m_lock);
    m_stop = true;
    for (NodeJobProcess* p : m_processes)
        p->Terminate();
    LeaveCriticalSection(&m_lock);
    // Without the signal the scheduler could sleep on for up to a minute before it saw m_stop.
    SetEvent(m_wake);
    if (m_scheduler) {
        WaitForSingleObject(m_scheduler, kStopWaitMs);
        CloseHandle(m_scheduler);
        m_scheduler = nullptr;
    }
    // m_idle is set when the last run thread has counted itself out.
    if (WaitForSingleObject(m_idle, kStopWaitMs) != WAIT_OBJECT_0)
        ConsoleLog("job scripts did not end in time");
}

bool ConsoleJobTable::SaveLastId(unsigned long id, std::string* error)
{
    // The number goes to a second file that then replaces the first by rename, so a reader finds
    // the old number or the new one but not half of one.
    const std::string temp = m_config.jobIdFile + ".new";
    FILE* f = fopen(temp.c_str(), "wb");
    bool ok = f && fprintf(f, "%lu\n", id) > 0;
    // fprintf may only fill the buffer, so a full disk can show up as late as fclose. Its result
    // therefore counts.
    if (f)
        ok = (fclose(f) == 0) && ok;
    ok = ok && rename(temp.c_str(), m_config.jobIdFile.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        *error = "cannot keep the job id in " + m_config.jobIdFile;
    }
    return ok;
}

unsigned long ConsoleJobTable::Commit(ConsoleJobSpec spec, std::string* error)
{
    EnterCriticalSection(&m_lock);
    // The id is saved before the job exists. If the console ends in between, the number is
    // skipped, not used again for another job.
    unsigned long id = m_lastId + 1;
    if (id >= WELK_INVALID_JOB_ID || (!m_config.jobIdFile.empty() && !SaveLastId(id, error))) {
        if (id >= WELK_INVALID_JOB_ID)
            *error = "no job ids are left";
        LeaveCriticalSection(&m_lock);
        return 0;
    }
    // Raised after the save succeeded, so a failed save leaves the same id for the next attempt.
    m_lastId = id;
    std::unique_ptr<Job> job(new Job);
    job->id = id;
    job->spec = std::move(spec);
    time_t now = time(nullptr);
    job->holdUntil = now + kHoldSeconds;
    time_t first;
    if (job->spec.schedule.FirstRun(now, &first)) {
        job->due = first;
    } else {
        // Its end comes before its first run: it expires at the end.
        job->expires = true;
        // An end that has already passed gives a due time of now, and the job expires on the
        // scheduler's next pass.
        job->due = job->spec.schedule.GetEnd() > now ? job->spec.schedule.GetEnd() : now;
    }
    // Logged before the job moves into the map, because the pointer is null afterwards. Of the
    // parameters just the first, the operation, goes to the log.
    ConsoleLog("job %lu committed: %s on %u node(s), schedule %s", id,
               job->spec.destinations.empty() || job->spec.destinations[0].params.empty()
                   ? "(no operation)"
                   : job->spec.destinations[0].params[0].c_str(),
               (unsigned)job->spec.destinations.size(),
               job->spec.batch ? job->spec.scheduleText.c_str() : "immediate");
    m_jobs[id] = std::move(job);
    Keep();
    LeaveCriticalSection(&m_lock);
    // The scheduler may be asleep until some later job; the signal makes it look at the new one at
    // once.
    SetEvent(m_wake);
    return id;
}

void ConsoleJobTable::ReleaseHold(unsigned long id)
{
    EnterCriticalSection(&m_lock);
    // The job may have been deleted by its id while the client still held the object; then there
    // is nothing to release.
    auto it = m_jobs.find(id);
    if (it != m_jobs.end())
        EndHold(it->second.get());
    LeaveCriticalSection(&m_lock);
}

// Sends what was held back, in order, and lets later notifications go
// straight on.  Under the lock.
void ConsoleJobTable::EndHold(Job* job)
{
    // Both the client's release and the scheduler's timeout lead here, and whichever comes second
    // finds nothing to do.
    if (!job->held)
        return;
    job->held = false;
    const std::vector<ConsoleNotification> held = job->heldBack;
    job->heldBack.clear();
    Keep();
    for (const ConsoleNotification& n : held)
        m_notifier.Post(job->spec.progId, n);
}

bool ConsoleJobTable::Exists(unsigned long id)
{
    EnterCriticalSection(&m_lock);
    bool found = m_jobs.count(id) != 0;
    LeaveCriticalSection(&m_lock);
    return found;
}

// A script that is already running is not stopped. Its later posts and its RunEnded look the job
// up by id, find none and do nothing.
bool ConsoleJobTable::Delete(unsigned long id)
{
    EnterCriticalSection(&m_lock);
    auto it = m_jobs.find(id);
    bool found = it != m_jobs.end();
    if (found) {
        // The wipe has to come before the erase, which frees the text. The purge is under the same
        // lock, so no run thread can post for this job between the two steps.
        Wipe(&it->second->spec.inputContent);
        m_jobs.erase(it);
        Keep();
        m_notifier.Purge(id);
    }
    LeaveCriticalSection(&m_lock);
    if (found)
        ConsoleLog("job %lu deleted", id);
    return found;
}

void ConsoleJobTable::Post(unsigned long jobId, const std::string& node, unsigned long status,
                           const std::string& output, unsigned long error)
{
    EnterCriticalSection(&m_lock);
    auto it = m_jobs.find(jobId);
    // Notifications for a job deleted meanwhile are dropped here.
    if (it != m_jobs.end()) {
        ConsoleNotification n;
        n.jobId = jobId;
        n.date = Now();
        n.node = node;
        n.status = status;
        n.output = output;
        n.error = error;
        Job* job = it->second.get();
        // A destination's last notification ends its run: the job and the
        // notification are kept together, so that a console ended between
        // them neither loses the notification nor reports the run twice.
        if (status == WELK_STATUS_COMPLETED || status == WELK_STATUS_FAILED)
            job->runningNodes.erase(node);
        // While the client still holds the job object, notifications gather in the job in the
        // order they came, and EndHold sends them.
        if (job->held) {
            job->heldBack.push_back(n);
            Keep();
        } else {
            if (m_store)
                m_store->SetJobs(KeptJobs(), job->spec.progId.empty());
            m_notifier.Post(job->spec.progId, n);
        }
    }
    LeaveCriticalSection(&m_lock);
}

DWORD WINAPI ConsoleJobTable::SchedulerMain(void* self)
{
    static_cast<ConsoleJobTable*>(self)->Schedule();
    return 0;
}

void ConsoleJobTable::Schedule()
{
    for (;;) {
        DWORD sleep = kLongestSleepMs;
        EnterCriticalSection(&m_lock);
        if (m_stop) {
            LeaveCriticalSection(&m_lock);
            return;
        }
        time_t now = time(nullptr);
        // Nothing called in this loop adds or removes a job, and other threads need the lock to do
        // so, so the iteration stays valid.
        for (auto& entry : m_jobs) {
            Job* job = entry.second.get();
            if (job->held) {
                if (job->holdUntil <= now) {
                    EndHold(job);
                } else {
                    // Waits are compared in seconds before they are turned into milliseconds, so a
                    // distant time cannot overflow the DWORD. With 60 s as the start, a hold
                    // ending in 3 s gives 3000, while a job due in two hours leaves the sleep as
                    // it is.
                    time_t wait = job->holdUntil - now;
                    if (wait < (time_t)(sleep / 1000))
                        sleep = (DWORD)wait * 1000;
                }
            }
            // A running job has no due time to watch; RunEnded plans its next run and wakes this
            // thread.
            if (job->state != kWaiting)
                continue;
            if (job->due > now) {
                time_t wait = job->due - now;
                if (wait < (time_t)(sleep / 1000))
                    sleep = (DWORD)wait * 1000;
                continue;
            }
            if (job->expires) {
                // The lock is held across the posts, as for every post.
                job->state = kDone;
                Wipe(&job->spec.inputContent);
                for (const ConsoleJobDestination& d : job->spec.destinations)
                    Post(job->id, d.node, WELK_STATUS_EXPIRED, "The job's schedule has ended.\r\n", 0);
                Keep();
                ConsoleLog("job %lu expired", job->id);
                continue;
            }
            StartRun(job, now);
        }
        LeaveCriticalSection(&m_lock);
        // A commit or an ended run signalled since the lock was released is not lost: the event
        // stays set and this wait returns at once.
        WaitForSingleObject(m_wake, sleep);
    }
}

// Starts one run of `job` on each of its destinations.  Under the lock.
void ConsoleJobTable::StartRun(Job* job, time_t now)
{
    job->state = kRunning;
    job->runs++;
    job->running = 0;
    job->runningNodes.clear();
    for (const ConsoleJobDestination& d : job->spec.destinations)
        job->runningNodes.insert(d.node);
    // Handed to each run so that the next one is planned from the time this one was due, not from
    // when its scripts ended.
    const time_t due = job->due;
    for (size_t i = 0; i < job->spec.destinations.size(); ++i) {
        Run* run = new Run{this, job->id, due, job->runs, i, job->spec.destinations[i],
                           job->spec.scriptName, job->spec.hasInput, job->spec.inputContent,
                           new NodeJobProcess};
        m_processes.insert(run->process);
        // The first run thread marks the table busy before it is created. If creation fails, the
        // count and the event are put back.
        if (m_runThreads++ == 0)
            ResetEvent(m_idle);
        HANDLE thread = CreateThread(nullptr, 0, RunMain, run, 0, nullptr);
        if (!thread) {
            m_processes.erase(run->process);
            if (--m_runThreads == 0)
                SetEvent(m_idle);
            delete run->process;
            Wipe(&run->input);
            delete run;
            ConsoleLog("job %lu: cannot start a run thread", job->id);
            continue;
        }
        CloseHandle(thread);
        // Counting after CreateThread is sound because the lock is held: a thread that finishes at
        // once waits in RunEnded until the whole count is there.
        job->running++;
    }
    // With no thread started, nobody will call RunEnded, so the job would stay in kRunning unless
    // it is planned here.
    if (job->running == 0)
        PlanAfterRun(job, due, now);
    Keep();
}

DWORD WINAPI ConsoleJobTable::RunMain(void* p)
{
    Run* run = static_cast<Run*>(p);
    ConsoleJobTable* table = run->table;
    // Runs without the lock, as a script may take long and other jobs must go on meanwhile.
    table->Execute(run);
    EnterCriticalSection(&table->m_lock);
    // Leaving the set and deleting the process happen under one lock, so Stop cannot meet a
    // deleted process.
    table->m_processes.erase(run->process);
    delete run->process;
    LeaveCriticalSection(&table->m_lock);
    table->RunEnded(run->jobId, run->due);
    delete run;
    // The thread counts itself out after RunEnded, so that Stop does not take the table for idle
    // while a job is still being planned.
    EnterCriticalSection(&table->m_lock);
    if (--table->m_runThreads == 0)
        SetEvent(table->m_idle);
    LeaveCriticalSection(&table->m_lock);
    return 0;
}

// One job script on one node, with its notifications.  Run thread.
void ConsoleJobTable::Execute(Run* run)
{
    const ConsoleJobDestination& d = run->destination;
    std::string script, error, inputPath;
    bool ready = NodeJobScriptPath(d.root, run->scriptName, &script, &error);
    if (ready && run->hasInput) {
        const std::string dir = d.root + "/var/jobs";
        // The results are ignored because the directories normally exist already. If one could not
        // be made, writing the input file fails and reports it.
        mkdir((d.root + "/var").c_str(), 0755);
        mkdir(dir.c_str(), 0700);
        // Job, run and destination make the name unique, even for two nodes that share a root:
        // "12-3-0.in" is the third run of job 12 on its first destination.
        inputPath = dir + "/" + std::to_string(run->jobId) + "-" + std::to_string(run->runNumber) +
                    "-" + std::to_string(run->index) + ".in";
        // On failure the path is cleared, so the clean-up below does not remove a file that this
        // run did not create.
        ready = WritePrivateFile(inputPath, run->input, &error);
        if (!ready)
            inputPath.clear();
    }
    Wipe(&run->input);

    NodeJobCommand command;
    command.script = script;
    NodeJobSetParameters(d.params, &command);
    command.environment = NodeJobEnvironment(d.node, d.root, run->jobId, inputPath);
    // Start is skipped after an earlier failure, and `error` then still holds the first reason.
    if (ready)
        ready = run->process->Start(command, &error);
    if (!ready) {
        if (!inputPath.empty())
            unlink(inputPath.c_str());
        ConsoleLog("job %lu could not run on node %s: %s", run->jobId, d.node.c_str(), error.c_str());
        // kNotRun tells the client that the script did not start. A script that ran and failed is
        // posted below with error 0.
        Post(run->jobId, d.node, WELK_STATUS_FAILED,
             "The job could not run on node " + d.node + ": " + error + ".\r\n", kNotRun);
        return;
    }
    ConsoleLog("job %lu run %u started on node %s", run->jobId, run->runNumber, d.node.c_str());
    Post(run->jobId, d.node, WELK_STATUS_STARTED, "", 0);
    // Output is passed on piece by piece while the script runs; what Wait leaves in `rest` goes
    // out with the final notification.
    NodeJobOutcome outcome = run->process->Wait([&](const std::string& piece) {
        Post(run->jobId, d.node, WELK_STATUS_INTERMEDIATE, piece, 0);
    });
    // The input file is removed once the script has ended, however it ended.
    if (!inputPath.empty())
        unlink(inputPath.c_str());
    if (outcome.exited && outcome.exitCode == 0) {
        Post(run->jobId, d.node, WELK_STATUS_COMPLETED, outcome.rest, 0);
        ConsoleLog("job %lu completed on node %s", run->jobId, d.node.c_str());
        return;
    }
    // A failed script that left no remaining output gets a text with its exit status or signal, so
    // the notification is not empty.
    std::string output = outcome.rest;
    if (output.empty())
        output = outcome.exited ? "The job script ended with exit status " +
                                      std::to_string(outcome.exitCode) + ".\r\n"
                                : "The job script was ended by signal " +
                                      std::to_string(outcome.signal) + ".\r\n";
    Post(run->jobId, d.node, WELK_STATUS_FAILED, output, 0);
    ConsoleLog("job %lu failed on node %s", run->jobId, d.node.c_str());
}

void ConsoleJobTable::RunEnded(unsigned long jobId, time_t due)
{
    EnterCriticalSection(&m_lock);
    auto it = m_jobs.find(jobId);
    // The last destination to end plans the next run: with three nodes, the first two calls merely
    // count down to 1.
    if (it != m_jobs.end() && it->second->running > 0 && --it->second->running == 0) {
        PlanAfterRun(it->second.get(), due, time(nullptr));
        Keep();
    }
    LeaveCriticalSection(&m_lock);
    SetEvent(m_wake);
}

// After the run due at `previousDue`: the next run, the expiry at the
// schedule's end, or done.  Under the lock.
void ConsoleJobTable::PlanAfterRun(Job* job, time_t previousDue, time_t now)
{
    // NextRun gets both the planned time and the present, since the run may have lasted past later
    // due times.
    time_t next;
    if (job->spec.schedule.NextRun(previousDue, now, &next)) {
        job->state = kWaiting;
        job->due = next;
        job->expires = false;
        return;
    }
    // A repeating job with an end stays waiting after its last run, so that the scheduler can post
    // the expiry at that end. Other jobs are done at once.
    if (job->spec.schedule.Repeats() && job->spec.schedule.HasEnd()) {
        job->state = kWaiting;
        job->expires = true;
        job->due = job->spec.schedule.GetEnd() > now ? job->spec.schedule.GetEnd() : now;
        return;
    }
    job->state = kDone;
    // No further run will need the input, so it does not stay in memory.
    Wipe(&job->spec.inputContent);
}

// One line per job:
//   j ID STATE DUE EXPIRES RUNS BATCH READONLY NAME SCRIPT HASINPUT INPUT SCHEDULE PROGID
// then its destinations and what it holds back:
//   d NODE ROOT RUNNING PARAMETER...
//   h DATE NODE STATUS OUTPUT ERROR
// A job that is done keeps only "x ID", so that it can still be deleted.
std::string ConsoleJobTable::KeptJobs() const
{
    using ConsoleStateText::Hex;
    std::string part = "last " + std::to_string(m_lastId) + "\n";
    for (const auto& entry : m_jobs) {
        const Job& job = *entry.second;
        if (job.state == kDone) {
            part += "x " + std::to_string(job.id) + "\n";
            continue;
        }
        const ConsoleJobSpec& spec = job.spec;
        // Texts are written in hex so that blanks and line breaks in them cannot split a field or
        // a line. Restore checks the number of fields, so a field added here must be added there
        // too.
        part += "j " + std::to_string(job.id) + " " + (job.state == kRunning ? "running" : "waiting") + " " +
                std::to_string((long long)job.due) + " " + (job.expires ? "1" : "0") + " " +
                std::to_string(job.runs) + " " + (spec.batch ? "1" : "0") + " " + (spec.readOnly ? "1" : "0") +
                " " + Hex(spec.name) + " " + Hex(spec.scriptName) + " " + (spec.hasInput ? "1" : "0") + " " +
                Hex(spec.inputContent) + " " + Hex(spec.scheduleText) + " " + Hex(spec.progId) + "\n";
        for (const ConsoleJobDestination& d : spec.destinations) {
            // The flag marks nodes whose last notification has not been posted yet; Restore
            // reports those as failed.
            part += "d " + Hex(d.node) + " " + Hex(d.root) + " " +
                    (job.state == kRunning && job.runningNodes.count(d.node) ? "1" : "0");
            for (const std::string& param : d.params)
                part += " " + Hex(param);
            part += "\n";
        }
        for (const ConsoleNotification& n : job.heldBack)
            part += "h " + Hex(n.date) + " " + Hex(n.node) + " " + std::to_string(n.status) + " " + Hex(n.output) +
                    " " + std::to_string(n.error) + "\n";
    }
    return part;
}

// Hands over the state of all jobs anew after a change. It reads m_jobs, so the caller must hold
// the lock.
void ConsoleJobTable::Keep()
{
    if (m_store)
        m_store->SetJobs(KeptJobs());
}

bool ConsoleJobTable::Restore(const std::string& part)
{
    using ConsoleStateText::Unhex;
    EnterCriticalSection(&m_lock);
    bool ok = true;
    // The job that the following "d" and "h" lines belong to. An "x" line sets it to null, so such
    // a line after a done job makes the text invalid.
    Job* job = nullptr;
    std::vector<Job*> restored;
    for (const std::string& line : ConsoleStateText::Lines(part)) {
        std::vector<std::string> f = ConsoleStateText::Fields(line);
        if (f.empty()) {
            ok = false;
        } else if (f[0] == "last" && f.size() == 2) {
            m_lastId = std::max(m_lastId, strtoul(f[1].c_str(), nullptr, 10));
        } else if (f[0] == "x" && f.size() == 2) {
            std::unique_ptr<Job> done(new Job);
            done->id = strtoul(f[1].c_str(), nullptr, 10);
            done->state = kDone;
            done->held = false;
            job = nullptr;
            m_jobs[done->id] = std::move(done);
        } else if (f[0] == "j" && f.size() == 14) {
            std::unique_ptr<Job> j(new Job);
            j->id = strtoul(f[1].c_str(), nullptr, 10);
            j->state = f[2] == "running" ? kRunning : kWaiting;
            j->due = (time_t)strtoll(f[3].c_str(), nullptr, 10);
            j->expires = f[4] == "1";
            j->runs = (unsigned)strtoul(f[5].c_str(), nullptr, 10);
            // The client object that held the job ended with the console, so nobody is left to
            // release a hold.
            j->held = false;
            ConsoleJobSpec& spec = j->spec;
            spec.batch = f[6] == "1";
            spec.readOnly = f[7] == "1";
            spec.hasInput = f[10] == "1";
            std::string error;
            // Id 0 is refused because it stands for "no job" elsewhere. An empty schedule text
            // keeps the default schedule, which is how jobs that are not batch jobs are saved.
            ok = j->id != 0 && Unhex(f[8], &spec.name) && Unhex(f[9], &spec.scriptName) &&
                 Unhex(f[11], &spec.inputContent) && Unhex(f[12], &spec.scheduleText) && Unhex(f[13], &spec.progId) &&
                 (spec.scheduleText.empty() || ConsoleSchedule::Parse(spec.scheduleText, &spec.schedule, &error));
            job = j.get();
            restored.push_back(job);
            m_lastId = std::max(m_lastId, j->id);
            m_jobs[j->id] = std::move(j);
        } else if (f[0] == "d" && f.size() >= 4 && job) {
            ConsoleJobDestination d;
            ok = Unhex(f[1], &d.node) && Unhex(f[2], &d.root);
            // Parameters start at field 4, after the tag, node, root and running flag.
            for (size_t i = 4; ok && i < f.size(); ++i) {
                std::string param;
                ok = Unhex(f[i], &param);
                d.params.push_back(param);
            }
            if (f[3] == "1")
                job->runningNodes.insert(d.node);
            job->spec.destinations.push_back(d);
        } else if (f[0] == "h" && f.size() == 6 && job) {
            ConsoleNotification n;
            n.jobId = job->id;
            n.status = strtoul(f[3].c_str(), nullptr, 10);
            n.error = strtoul(f[5].c_str(), nullptr, 10);
            ok = Unhex(f[1], &n.date) && Unhex(f[2], &n.node) && Unhex(f[4], &n.output);
            job->heldBack.push_back(n);
        } else {
            ok = false;
        }
        if (!ok)
            break;
    }
    // Nothing is posted until the whole text has been read, so a damaged state sends no
    // notifications.
    if (ok) {
        const time_t now = time(nullptr);
        for (Job* j : restored) {
            for (const ConsoleNotification& n : j->heldBack)
                m_notifier.Post(j->spec.progId, n);
            j->heldBack.clear();
            if (j->state != kRunning)
                continue;
            // A copy is needed because Post removes each node from runningNodes while the loop
            // goes through them.
            const std::set<std::string> unknown = j->runningNodes;
            for (const std::string& node : unknown) {
                ConsoleLog("job %lu was running on node %s when the console ended", j->id, node.c_str());
                Post(j->id, node, WELK_STATUS_FAILED,
                     "The console ended while the job ran on node " + node +
                         "; how the job ended there is not known.\r\n",
                     kConsoleEnded);
            }
            j->running = 0;
            // The interrupted run counts as over and planning goes on from its due time, as after
            // a normal run.
            PlanAfterRun(j, j->due, now);
        }
        Keep();
    } else {
        // A partly read state is dropped as a whole, but m_lastId keeps what it reached, so ids
        // seen in it are not given out again.
        m_jobs.clear();
    }
    LeaveCriticalSection(&m_lock);
    return ok;
}
