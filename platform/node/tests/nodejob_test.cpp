// The job process: the script gets exactly its argument vector and
// environment, report lines split the output into notifications, the end
// of the script is told apart (exit status, signal), and the job script is
// found in the node's first home.
#include "nodetree.h"

#include <signal.h>
#include <windows.h>

namespace {

// A one-off script in a temporary directory.
class ScriptTest : public ::testing::Test {
protected:
    // Each call rewrites the same job.tcl, so within one test a command made earlier would run the
    // newest body. The command comes back without parameters or environment; a test that needs
    // them sets them afterwards.
    NodeJobCommand Script(const std::string& body)
    {
        NodeJobCommand command;
        command.script = m_dir.Path() + "/job.tcl";
        // The first line makes each puts on standard output end in \r\n, which is why the expected
        // texts carry it. Standard error keeps its plain \n.
        WriteUnixFile(command.script, "fconfigure stdout -translation crlf\n" + body);
        return command;
    }
    TempDir m_dir;
};

TEST_F(ScriptTest, ScriptGetsItsArgumentsAndEnvironmentExactly)
{
    // The loop over argv prints each argument in angle brackets, so an empty or space-holding one
    // stays visible. The last line prints 0 when WINEPREFIX is unset, which shows that the test's
    // own environment does not leak into the job.
    NodeJobCommand command = Script(
        "foreach a $argv { puts <$a> }\n"
        "foreach v {ASND_NODE ASND_NODE_ROOT ASND_JOB_ID ASND_INPUT PATH} { puts $v=$env($v) }\n"
        "puts [info exists env(WINEPREFIX)]\n");
    // The values hold what Tcl would act on if a parameter were ever evaluated: command and
    // variable substitution, a lone brace, quotes. The empty one must still count as an argument.
    command.params = {"asndsc", "a b", "[exec touch x]", "$env(HOME)", "{", "", "\\\"q\\\""};
    command.environment = NodeJobEnvironment("alpha", "/tmp/root", 42, "");
    JobRun run = RunCommand(command);
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_TRUE(run.outcome.exited);
    EXPECT_EQ(0, run.outcome.exitCode);
    EXPECT_EQ("<asndsc>\r\n<a b>\r\n<[exec touch x]>\r\n<$env(HOME)>\r\n<{>\r\n<>\r\n<\\\"q\\\">\r\n"
              "ASND_NODE=alpha\r\nASND_NODE_ROOT=/tmp/root\r\nASND_JOB_ID=42\r\nASND_INPUT=\r\n"
              "PATH=/usr/local/bin:/usr/bin:/bin\r\n0\r\n",
              run.outcome.rest);
    // A bracketed parameter run as a command would have left a file x in the working directory.
    EXPECT_FALSE(FileExists("x"));
}

// The process list shows every command line to every local user: a job's
// parameters (a password among them) travel on standard input instead.
TEST_F(ScriptTest, JobParametersGoOnStandardInputNotTheCommandLine)
{
    // A NUL ends each parameter rather than standing between two: "a\0b\0" splits into a, b and an
    // empty element, and "end-1" drops that last one. An empty parameter in the middle survives as
    // in<>.
    NodeJobCommand command = Script(
        "foreach a $argv { puts arg<$a> }\n"
        "fconfigure stdin -translation binary\n"
        "foreach p [lrange [split [read stdin] \"\\0\"] 0 end-1] { puts in<$p> }\n");
    // Only the first parameter, the job's command word, stays on the command line.
    NodeJobSetParameters({"asnddfd", "/h1", "c1", "scowl", "tapir", "", "a b"}, &command);
    JobRun run = RunCommand(command);
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_EQ("arg<asnddfd>\r\nin</h1>\r\nin<c1>\r\nin<scowl>\r\nin<tapir>\r\nin<>\r\nin<a b>\r\n",
              run.outcome.rest);

    // Without further parameters standard input is empty.
    NodeJobSetParameters({"asndflis"}, &command);
    // The same command object is used again, so this also shows that setting parameters replaces
    // the earlier standard input instead of adding to it.
    run = RunCommand(command);
    EXPECT_EQ("arg<asndflis>\r\n", run.outcome.rest);

    // A NUL byte would end its parameter early: refused, nothing runs.
    NodeJobSetParameters({"asnddfd", std::string("pass\0word", 9)}, &command);
    NodeJobProcess process;
    std::string error;
    // The value was built with an explicit length of 9 (4 + 1 + 4), since a plain literal would
    // stop at the NUL. Start is the call that refuses it.
    EXPECT_FALSE(process.Start(command, &error));
    EXPECT_NE(std::string::npos, error.find("NUL")) << error;
}

TEST_F(ScriptTest, ReportLinesSplitTheOutputIntoPieces)
{
    // The reports are the pieces in the order the callback gets them; the rest is what follows the
    // last report line, or the whole output when there is none.
    struct Case {
        const char* id;
        const char* body;
        std::vector<std::string> reports;
        std::string rest;
    };
    // A report line holds the byte 0x1e alone and is itself dropped: a, 0x1e, b, c, 0x1e, d gives
    // the pieces "a" and "b c" and the rest "d". A report line with nothing before it still hands
    // on an empty piece. The flush in the last case puts a ahead of the unbuffered error text.
    const Case cases[] = {
        {"no-report", "puts a\nputs b\n", {}, "a\r\nb\r\n"},
        {"two-reports-and-rest", "puts a\nputs \\x1e\nputs b\nputs c\nputs \\x1e\nputs d\n",
         {"a\r\n", "b\r\nc\r\n"}, "d\r\n"},
        {"report-first-and-last", "puts \\x1e\nputs a\nputs \\x1e\n", {"", "a\r\n"}, ""},
        {"lf-report-line", "fconfigure stdout -translation lf\nputs a\nputs \\x1e\n", {"a\n"}, ""},
        {"separator-inside-a-line-is-text", "puts \"a\\x1eb\"\n", {}, "a\x1e" "b\r\n"},
        {"unfinished-last-line", "puts a\nputs -nonewline b\n", {}, "a\r\nb"},
        {"standard-error-joins-output", "puts a\nflush stdout\nputs stderr oops\n", {},
         "a\r\noops\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        JobRun run = RunCommand(Script(c.body));
        ASSERT_TRUE(run.started) << run.startError;
        EXPECT_EQ(c.reports, run.reports);
        EXPECT_EQ(c.rest, run.outcome.rest);
    }
}

TEST_F(ScriptTest, EndOfTheScriptIsToldApart)
{
    JobRun exited = RunCommand(Script("puts bye\nexit 7\n"));
    EXPECT_TRUE(exited.outcome.exited);
    EXPECT_EQ(7, exited.outcome.exitCode);

    // An uncaught Tcl error makes tclsh print the message on standard error and exit with 1, so
    // the text arrives in the same output as the script's own.
    JobRun error = RunCommand(Script("error {no such thing}\n"));
    EXPECT_TRUE(error.outcome.exited);
    EXPECT_EQ(1, error.outcome.exitCode);
    EXPECT_NE(std::string::npos, error.outcome.rest.find("no such thing"));

    JobRun missing = RunCommand(NodeJobCommand{m_dir.Path() + "/none.tcl", {}, {}});
    ASSERT_TRUE(missing.started) << "tclsh itself starts and reports the missing script";
    EXPECT_EQ(1, missing.outcome.exitCode);
}

// A runaway script cannot grow one piece without bound.
TEST_F(ScriptTest, OversizedPieceIsCutWithANote)
{
    // A line is 1023 characters plus \r\n, 1025 bytes, so 9000 of them make 9,225,000 bytes before
    // the report line.
    JobRun run = RunCommand(Script(
        "set line [string repeat x 1023]\n"
        "for {set i 0} {$i < 9000} {incr i} { puts $line }\n"
        "puts \\x1e\nputs after\n"));
    ASSERT_EQ(1u, run.reports.size());
    const std::string& piece = run.reports[0];
    // The 64 bytes leave room for the truncation note on top of the limit.
    EXPECT_LE(piece.size(), NODE_JOB_MAX_PIECE + 64);
    EXPECT_NE(std::string::npos, piece.find("[output truncated]"));
    EXPECT_EQ("after\r\n", run.outcome.rest) << "the next piece starts whole";
}

TEST_F(ScriptTest, TerminateEndsARunningScript)
{
    NodeJobProcess process;
    std::string error;
    // Without the flush the report line would sit in Tcl's buffer through the 60 second wait, and
    // the callback that terminates the script would not run in time.
    ASSERT_TRUE(process.Start(Script("puts ready\nputs \\x1e\nflush stdout\nafter 60000\n"), &error))
        << error;
    // Terminate from the report callback, i.e. while Wait reads.
    NodeJobOutcome outcome = process.Wait([&](const std::string&) { process.Terminate(); });
    // A script ended by a signal has no exit status, so the signal number is what tells how it
    // ended.
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(SIGTERM, outcome.signal);
    // Once a process has been waited for, its id can belong to another one, so a late call must
    // not send a signal.
    process.Terminate();  // after the end: nothing to do, nothing signalled
}

TEST(NodeJobScriptPath, FindsTheScriptOfTheFirstHome)
{
    TempDir dir;
    const std::string root = dir.Path();
    std::string path, error;

    EXPECT_FALSE(NodeJobScriptPath(root, "asndjob.tcl", &path, &error)) << "no homes file";
    EXPECT_NE(std::string::npos, error.find("homes"));

    // Comment and blank lines are not homes, so a file of nothing else fails like a list without
    // entries.
    WriteUnixFile(root + "/homes", "# none yet\n\n");
    EXPECT_FALSE(NodeJobScriptPath(root, "asndjob.tcl", &path, &error)) << "no home listed";

    // Homes are written as the node sees them; on disk they lie below the root, so /second is the
    // directory root + "/second".
    WriteUnixFile(root + "/homes", "/first/home\n/second\n");
    WriteUnixFile(root + "/second/ovlo/scripts/tcl/asndjob.tcl", "");
    EXPECT_FALSE(NodeJobScriptPath(root, "asndjob.tcl", &path, &error))
        << "only the first home's copy counts";

    WriteUnixFile(root + "/first/home/ovlo/scripts/tcl/asndjob.tcl", "");
    ASSERT_TRUE(NodeJobScriptPath(root, "asndjob.tcl", &path, &error)) << error;
    EXPECT_EQ(root + "/first/home/ovlo/scripts/tcl/asndjob.tcl", path);

    // The name must be a plain file name. Empty names, parent steps, either kind of slash and
    // blanks are refused, which keeps the lookup inside the script directory.
    for (const char* name : {"", "..", "../asndjob.tcl", "tcl/asndjob.tcl", "a\\b.tcl", "a b.tcl"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(NodeJobScriptPath(root, name, &path, &error));
    }
}

TEST(NodeHomes, RefusesHomesOfAnotherForm)
{
    const char* bad[] = {"relative/home", "/a/../b", "/a/./b", "/a//b", "/", "/a b", "/a\\b",
                         "/a/$x", "/a/[exec]"};
    for (const char* home : bad) {
        SCOPED_TRACE(home);
        TempDir dir;
        WriteUnixFile(dir.Path() + "/homes", std::string("/good\n") + home + "\n");
        std::vector<std::string> homes;
        std::string error;
        EXPECT_FALSE(NodeHomes(dir.Path(), &homes, &error));
        EXPECT_NE(std::string::npos, error.find("line 2"));
        EXPECT_TRUE(homes.empty());
    }
    TempDir dir;
    // Blanks around a home and the \r of a CRLF line are trimmed, and dots, dashes and underscores
    // inside a name are allowed.
    WriteUnixFile(dir.Path() + "/homes", "  /u01/ardune/8.1.7  \r\n#x\n/opt/a-b_c\n");
    std::vector<std::string> homes;
    std::string error;
    ASSERT_TRUE(NodeHomes(dir.Path(), &homes, &error)) << error;
    EXPECT_EQ((std::vector<std::string>{"/u01/ardune/8.1.7", "/opt/a-b_c"}), homes);
}

}  // namespace
