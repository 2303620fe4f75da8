// Running a job on a node: where a node's job script is, the environment a
// job is started with, and the process that runs the script with tclsh from
// an argument vector (never through a shell) and reads its output.  The
// node tree and the job protocol are described in platform/node/README.md.
//
// The management console uses this for every job; the node's own tests use
// it to run the script as the console would.
#ifndef NODEJOB_H
#define NODEJOB_H

#include <sys/types.h>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The line that a job script prints to hand its output so far to the
// console as one notification: the record separator character alone.
#define NODE_JOB_REPORT_LINE "\x1e"

// One piece of output is kept up to this many bytes; the rest of a piece is
// dropped and a note says so.  A runaway script cannot exhaust the console.
#define NODE_JOB_MAX_PIECE (8u * 1024u * 1024u)

// What to run: tclsh `script` `params`..., with exactly `environment`
// ("NAME=value" entries) as its environment, and `input` on its standard
// input, each text followed by one NUL byte (no input: /dev/null).  What
// stands on a command line every local user can read while the process
// runs; what goes on standard input only the process and its owner.
struct NodeJobCommand {
    std::string script;
    std::vector<std::string> params;
    std::vector<std::string> environment;
    std::vector<std::string> input;
};

// Sets the parameters of a job, the operation word first, as the job
// script takes them: the operation word on the command line, every other
// parameter (a password among them) on standard input.
void NodeJobSetParameters(const std::vector<std::string>& params, NodeJobCommand* command);

// How a job script ended, and its output after its last report line.
struct NodeJobOutcome {
    bool exited = false;    // true: ended by exit, with `exitCode`
    int exitCode = -1;
    int signal = 0;         // when not exited: the signal that ended it
    std::string rest;       // output not yet handed on by a report line
};

// The installation homes listed in NODE_ROOT/homes, in their order (see the
// README for the form).  False with `error` when the file is missing, holds
// a line of another form, or lists no home.
bool NodeHomes(const std::string& nodeRoot, std::vector<std::string>* homes, std::string* error);

// The path of job script `scriptName` (a plain file name) on the node whose
// tree is at `nodeRoot`: the copy in the node's first installation home,
// HOME/ovlo/scripts/tcl/`scriptName`.  False with `error` when the homes
// cannot be read, the name is not a plain file name, or the file is missing.
bool NodeJobScriptPath(const std::string& nodeRoot, const std::string& scriptName,
                       std::string* path, std::string* error);

// The environment of a job: PATH (a fixed system search path), TZ when the
// caller's environment sets it, and ASND_NODE, ASND_NODE_ROOT, ASND_JOB_ID
// and ASND_INPUT (empty when the job has no input file).
std::vector<std::string> NodeJobEnvironment(const std::string& nodeName,
                                            const std::string& nodeRoot, unsigned long jobId,
                                            const std::string& inputPath);

// One run of a job script.  Invariants:
//   1. Before Start, and after a failed Start, no process exists.
//   2. After a successful Start the process exists until Wait has reaped it;
//      its standard output and error go to one pipe that only this object
//      reads (no other child inherits it).
//   3. Terminate acts only on a process not yet reaped, so it never signals
//      a reused process id.
//
//     (new) --Start--> running --Wait--> ended
//                        |
//                   Terminate (from any thread: asks it to end; Wait reaps)
//
// The destructor of a started, unreaped run terminates and reaps it.
class NodeJobProcess {
public:
    NodeJobProcess() = default;
    ~NodeJobProcess();
    NodeJobProcess(const NodeJobProcess&) = delete;
    NodeJobProcess& operator=(const NodeJobProcess&) = delete;

    // Starts tclsh with the command; at most once per object.  True when the
    // process runs; false with `error` (and no process) when it cannot start
    // or a text of its input holds a NUL byte.
    bool Start(const NodeJobCommand& command, std::string* error);

    // Reads the output until the script ends, calling `onReport` with each
    // piece that the script handed on with a report line (the report line
    // itself is not part of any piece), then reaps the process.  Returns how
    // it ended and the output after its last report.  Only after a
    // successful Start, once.
    NodeJobOutcome Wait(const std::function<void(const std::string&)>& onReport);

    // Asks a running script to end (SIGTERM).  Safe from another thread and
    // at any time; does nothing before Start or after Wait reaped it.
    void Terminate();

private:
    std::mutex m_lock;      // guards m_pid against Terminate during reaping
    pid_t m_pid = -1;       // the running process, -1 when none
    int m_output = -1;      // read end of the output pipe
};

#endif
