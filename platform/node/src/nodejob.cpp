// Running a job script on a node (nodejob.h): the node's homes and script,
// the job's environment, and the tclsh process with its output pipe.
#include "nodejob.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kTclsh[] = "tclsh";
// The entry is complete with its "PATH=" because NodeJobEnvironment puts it into the child's
// environment unchanged.
const char kSearchPath[] = "PATH=/usr/local/bin:/usr/bin:/bin";
// It starts with its own line end because the cut can fall in the middle of a line. It is appended
// after the limit has been reached, so a truncated piece is longer than NODE_JOB_MAX_PIECE by
// these 22 bytes.
const char kTruncated[] = "\r\n[output truncated]\r\n";

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The ranges are spelled out so that the locale has no influence. "/" is not among them, which is
// what lets IsPlainFileName rule out a path by looking at single characters.
bool IsHomePartChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '_' || c == '-';
}

// A home is "/"-separated parts of letters, digits, ".", "_" and "-", none
// of them empty, "." or "..".
bool IsHome(const std::string& home)
{
    if (home.empty() || home[0] != '/')
        return false;
    size_t at = 1;
    // The loop also runs with at == size, so that a trailing slash is seen as an empty part:
    // "/h1/" gives "h1" and then "", and is refused, as is "/" alone. For "/h1" at becomes 4, past
    // the size of 3, and the loop ends.
    while (at <= home.size()) {
        size_t end = home.find('/', at);
        if (end == std::string::npos)
            end = home.size();
        std::string part = home.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (char c : part)
            if (!IsHomePartChar(c))
                return false;
        at = end + 1;
    }
    return true;
}

// Stricter than IsHome about dots: ".." is refused anywhere in the name, so "a..b" fails here
// although it could be a part of a home.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos)
        return false;
    for (char c : name)
        if (!IsHomePartChar(c))
            return false;
    return true;
}

bool ReadTextFile(const std::string& path, std::string* text)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t got;
    text->clear();
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, got);
    // fread answers 0 both at the end of the file and on an error. Only ferror tells them apart,
    // and it has to be asked before fclose.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// Splits output into pieces at report lines.  Invariant: `line` holds the
// unfinished last line, `piece` the finished lines since the last report.
class ReportSplitter {
public:
    // Only a reference to the function is kept, so the caller's function object must outlive the
    // splitter. In Wait it is the parameter, which lives for the whole call.
    explicit ReportSplitter(const std::function<void(const std::string&)>& onReport)
        : m_onReport(onReport)
    {
    }

    // A report line may arrive split over two reads. m_line carries the unfinished part from one
    // call to the next, so the split does not matter.
    void Add(const char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            m_line += data[i];
            if (data[i] == '\n')
                FinishLine();
        }
    }

    // What follows the last newline still counts as output. A report character that no newline
    // follows is therefore text of the rest, not a report.
    std::string Finish()
    {
        Append(m_line);
        m_line.clear();
        std::string rest;
        rest.swap(m_piece);
        return rest;
    }

private:
    void FinishLine()
    {
        // The line end is stripped from a copy, so "\x1e\n" and "\x1e\r\n" both match while m_line
        // keeps its own ending for Append.
        std::string bare = m_line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r'))
            bare.pop_back();
        if (bare == NODE_JOB_REPORT_LINE) {
            std::string piece;
            // The swap empties m_piece before the callback runs, and clearing m_truncated gives
            // the next piece the full limit again.
            piece.swap(m_piece);
            m_truncated = false;
            if (m_onReport)
                m_onReport(piece);
        } else {
            Append(m_line);
        }
        m_line.clear();
    }

    // After a cut everything is dropped until the next report line, even text that is short. With
    // 8388600 bytes held and 20 more coming, the first 8 are kept and then the note follows. The
    // subtraction cannot wrap, because only the note takes m_piece past the limit and m_truncated
    // is set with it.
    void Append(const std::string& text)
    {
        if (m_truncated)
            return;
        if (m_piece.size() + text.size() > NODE_JOB_MAX_PIECE) {
            m_piece.append(text, 0, NODE_JOB_MAX_PIECE - m_piece.size());
            m_piece += kTruncated;
            m_truncated = true;
            return;
        }
        m_piece += text;
    }

    const std::function<void(const std::string&)>& m_onReport;
    std::string m_line;
    std::string m_piece;
    bool m_truncated = false;
};

// A file without a name holding `texts`, each followed by a NUL byte, read
// from its start: the standard input of a job.  -1 with `error` when it
// cannot be made.  Nobody but this process and its owner can open it.
int MakeInputFile(const std::vector<std::string>& texts, std::string* error)
{
    // NUL is the separator, so a text holding one would reach the script as two parameters.
    // Checking first means there is no descriptor to close yet.
    for (const std::string& text : texts)
        if (text.find('\0') != std::string::npos) {
            *error = "a parameter of the job holds a NUL character";
            return -1;
        }
    int fd = memfd_create("asnd-input", MFD_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot make the job's input: ") + strerror(errno);
        return -1;
    }
    // {"/h1", "1"} becomes six bytes, "/h1" NUL "1" NUL. An empty text still adds its NUL, so the
    // parameters after it keep their positions.
    std::string all;
    for (const std::string& text : texts) {
        all += text;
        all += '\0';
    }
    size_t done = 0;
    while (done < all.size()) {
        ssize_t put = write(fd, all.data() + done, all.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            *error = std::string("cannot write the job's input: ") + strerror(errno);
            close(fd);
            return -1;
        }
        done += (size_t)put;
    }
    // The child's standard input shares this descriptor's file offset. Without the rewind the
    // script would meet the end of its input at once.
    if (lseek(fd, 0, SEEK_SET) != 0) {
        *error = std::string("cannot rewind the job's input: ") + strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// {"asndsc", "/h1", "1", "1"} leaves "asndsc" in params and three texts in input. An operation
// word alone leaves input empty, and Start then opens /dev/null. The script and the environment of
// the command are not touched.
void NodeJobSetParameters(const std::vector<std::string>& params, NodeJobCommand* command)
{
    command->params.clear();
    command->input.clear();
    if (params.empty())
        return;
    command->params.push_back(params[0]);
    command->input.assign(params.begin() + 1, params.end());
}

bool NodeHomes(const std::string& nodeRoot, std::vector<std::string>* homes, std::string* error)
{
    homes->clear();
    std::string text;
    if (!ReadTextFile(nodeRoot + "/homes", &text)) {
        *error = "the node tree has no list of installation homes (" + nodeRoot + "/homes)";
        return false;
    }
    size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(at, end - at));
        ++number;
        at = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (!IsHome(line)) {
            *error = nodeRoot + "/homes line " + std::to_string(number) +
                     " is not an installation home path";
            homes->clear();
            return false;
        }
        homes->push_back(line);
    }
    if (homes->empty()) {
        *error = "the node tree lists no installation home (" + nodeRoot + "/homes)";
        return false;
    }
    return true;
}

bool NodeJobScriptPath(const std::string& nodeRoot, const std::string& scriptName,
                       std::string* path, std::string* error)
{
    if (!IsPlainFileName(scriptName)) {
        *error = "the job script's name is not a plain file name";
        return false;
    }
    std::vector<std::string> homes;
    if (!NodeHomes(nodeRoot, &homes, error))
        return false;
    // IsHome guarantees the leading "/" of the home, so the root is joined without a separator.
    // homes[0] exists because NodeHomes fails on an empty list.
    std::string candidate = nodeRoot + homes[0] + "/ovlo/scripts/tcl/" + scriptName;
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "the node has no job script " + candidate;
        return false;
    }
    *path = candidate;
    return true;
}

std::vector<std::string> NodeJobEnvironment(const std::string& nodeName,
                                            const std::string& nodeRoot, unsigned long jobId,
                                            const std::string& inputPath)
{
    std::vector<std::string> env;
    env.push_back(kSearchPath);
    const char* tz = getenv("TZ");
    // An unset TZ and an empty one mean different things to the time functions, so no entry is
    // made when the caller has none.
    if (tz)
        env.push_back(std::string("TZ=") + tz);
    env.push_back("ASND_NODE=" + nodeName);
    env.push_back("ASND_NODE_ROOT=" + nodeRoot);
    env.push_back("ASND_JOB_ID=" + std::to_string(jobId));
    env.push_back("ASND_INPUT=" + inputPath);
    return env;
}

// Wait reads up to the end of the output before it reaps, so the destructor returns only when the
// script has let go of the pipe and ended.
NodeJobProcess::~NodeJobProcess()
{
    if (m_pid > 0) {
        Terminate();
        Wait(nullptr);
    }
    if (m_output >= 0)
        close(m_output);
}

bool NodeJobProcess::Start(const NodeJobCommand& command, std::string* error)
{
    if (m_pid > 0 || m_output >= 0) {
        *error = "the job process was already started";
        return false;
    }
    int input = -1;
    if (!command.input.empty() && (input = MakeInputFile(command.input, error)) < 0)
        return false;
    int fds[2];
    // Close-on-exec: no other job's process may hold this pipe open, or its
    // reader would not see the end of the output when this script ends.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make the output pipe: ") + strerror(errno);
        if (input >= 0)
            close(input);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output and error share one pipe, so their texts reach Wait in the order they were
    // written. The duplicates do not inherit the close-on-exec flag of fds[1].
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);

    // The script starts with every signal at its default and none blocked,
    // whatever the calling process (the Wine loader) has set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The actions of SIGKILL and SIGSTOP cannot be set, so both stay out of the set to be reset.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kTclsh));
    argv.push_back(const_cast<char*>(command.script.c_str()));
    for (const std::string& p : command.params)
        argv.push_back(const_cast<char*>(p.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : command.environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    // The pointers in argv and envp lead into `command`, which must stay unchanged until this call
    // returns. Failure comes back as the result and not in errno, hence strerror(rc) below.
    int rc = posix_spawnp(&pid, kTclsh, &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent's write end has to go: while it is open, the read in Wait would never see the end
    // of the output.
    close(fds[1]);
    if (input >= 0)
        close(input);
    if (rc != 0) {
        close(fds[0]);
        *error = std::string("cannot start tclsh: ") + strerror(rc);
        return false;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_pid = pid;
    m_output = fds[0];
    return true;
}

// The output is drained before the process is waited for, since a script blocked on a full pipe
// could not end. Without a successful Start the default outcome comes back: not exited, code -1.
NodeJobOutcome NodeJobProcess::Wait(const std::function<void(const std::string&)>& onReport)
{
    NodeJobOutcome outcome;
    if (m_output < 0)
        return outcome;
    ReportSplitter splitter(onReport);
    char buffer[8192];
    for (;;) {
        ssize_t got = read(m_output, buffer, sizeof buffer);
        if (got > 0) {
            splitter.Add(buffer, (size_t)got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    close(m_output);
    m_output = -1;
    outcome.rest = splitter.Finish();

    // Wait for the end without reaping, then reap under the lock: until
    // then the id stays taken by the (zombie) process, so Terminate cannot
    // signal another process that got the id.
    pid_t pid;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        pid = m_pid;
    }
    siginfo_t info;
    while (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    int status = 0;
    pid_t reaped;
    {
        // The wait above has already seen the process end, so waitpid returns at once and
        // Terminate is not held up by a running script.
        std::lock_guard<std::mutex> hold(m_lock);
        do
            reaped = waitpid(pid, &status, 0);
        while (reaped < 0 && errno == EINTR);
        m_pid = -1;
    }
    // If waitpid failed, `status` says nothing, and the outcome keeps its defaults.
    if (reaped == pid && WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (reaped == pid && WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

void NodeJobProcess::Terminate()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The test is essential: kill with -1, the value for no process, would signal every process
    // the caller may signal.
    if (m_pid > 0)
        kill(m_pid, SIGTERM);
}
