// The command line: splitting into arguments and the framework's parser
// with its embedding and automation switches.
#include "win_testutil.h"

// Every word of the line counts, the first included: no program name is skipped. Backslashes
// matter only before a quote: a\"b yields a"b, while in "C:\dir\\" x the pair becomes one
// backslash and the quote still closes, leaving x as a second argument.
TEST(CommandLineSplit, FollowsThePlatformsQuotingRules)
{
    struct Case
    {
        const char* id;
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        { "empty", "", {} },
        { "blanks-separate", "  a  b\tc ", { "a", "b", "c" } },
        { "quotes-group", "\"a b\" c", { "a b", "c" } },
        { "quotes-inside-word", "x\"y z\"w", { "xy zw" } },
        { "escaped-quote", "a\\\"b", { "a\"b" } },
        { "backslashes-stay-before-other", "C:\\dir\\file", { "C:\\dir\\file" } },
        { "even-backslashes-before-quote", "\"C:\\dir\\\\\" x", { "C:\\dir\\", "x" } },
        { "unclosed-quote-runs-to-end", "\"a b", { "a b" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        CStringArray args;
        AfxSplitCommandLine(c.line, args);
        std::vector<std::string> got;
        for (int i = 0; i < args.GetSize(); i++)
            got.push_back((LPCSTR)args[i]);
        EXPECT_EQ(c.args, got);
    }
}

TEST(CommandLineParser, RecognisesTheFrameworksSwitches)
{
    struct Case
    {
        const char* id;
        const char* line;
        int nShellCommand;
        BOOL bEmbedded;
        BOOL bAutomated;
        const char* fileName;
        BOOL bUserCtrl;
    } cases[] = {
        { "nothing-new-document", "", CCommandLineInfo::FileNew, FALSE, FALSE, "", TRUE },
        { "file-opens", "report.qel", CCommandLineInfo::FileOpen, FALSE, FALSE, "report.qel", TRUE },
        { "embedding-slash", "/Embedding", CCommandLineInfo::FileNothing, TRUE, FALSE, "", FALSE },
        { "embedding-dash-any-case", "-EMBEDDING", CCommandLineInfo::FileNothing, TRUE, FALSE, "", FALSE },
        { "automation", "/Automation", CCommandLineInfo::FileNothing, FALSE, TRUE, "", FALSE },
        { "print", "/p \"my file.qel\"", CCommandLineInfo::FilePrint, FALSE, FALSE, "my file.qel", TRUE },
        { "other-switches-ignored", "/L /a", CCommandLineInfo::FileNew, FALSE, FALSE, "", TRUE },
    };
    CWinApp& app = TestApp();
    LPTSTR lpOldCmdLine = app.m_lpCmdLine;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Parsing an embedding or automation switch clears this process-wide flag, so each case
        // sets it first; otherwise "print", which follows "automation", would start with FALSE.
        AfxOleSetUserCtrl(TRUE);
        // m_lpCmdLine is not const, so the parser gets a writable copy. For an empty line &line[0]
        // points at the terminating NUL. The copy lives for one pass only.
        std::string line = c.line;
        app.m_lpCmdLine = &line[0];
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(c.nShellCommand, (int)info.m_nShellCommand);
        EXPECT_EQ(c.bEmbedded, info.m_bRunEmbedded);
        EXPECT_EQ(c.bAutomated, info.m_bRunAutomated);
        EXPECT_STREQ(c.fileName, info.m_strFileName);
        // Started for an automation client, the user is not in control.
        EXPECT_EQ(c.bUserCtrl, AfxOleGetUserCtrl());
    }
    // The pointer still refers to the last case's destroyed string, and the application object is
    // shared with other tests, so both settings go back.
    app.m_lpCmdLine = lpOldCmdLine;
    AfxOleSetUserCtrl(TRUE);
}

namespace
{
// Takes "key=value" parameters and counts the switches, as a program's
// own parser does without calling the framework's.
class FxOwnCommandLine : public CCommandLineInfo
{
public:
    // One entry per ParseParam call, in the order of the line.
    std::vector<std::string> m_seen;
    // The base class is not called, so the fields it would set keep their defaults. pszParam
    // arrives without its switch character: -TRACE is logged as flag:TRACE.
    void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) override
    {
        m_seen.push_back(std::string(bFlag ? "flag:" : "param:") + pszParam + (bLast ? " (last)" : ""));
    }
};
} // namespace

TEST(CommandLineParser, HandsEachArgumentToTheProgramsOwnParser)
{
    CWinApp& app = TestApp();
    LPTSTR lpOldCmdLine = app.m_lpCmdLine;
    // Both switch characters and a quoted parameter are covered; only /debug, at the end, carries
    // the last mark.
    std::string line = "service=db1 -TRACE \"type=NODE\" /debug";
    app.m_lpCmdLine = &line[0];
    FxOwnCommandLine info;
    app.ParseCommandLine(info);
    std::vector<std::string> expected = { "param:service=db1", "flag:TRACE", "param:type=NODE", "flag:debug (last)" };
    EXPECT_EQ(expected, info.m_seen);
    // The framework's switches were never looked at.
    EXPECT_EQ(CCommandLineInfo::FileNew, info.m_nShellCommand);
    app.m_lpCmdLine = lpOldCmdLine;
}
