// The console's configuration file: every section and key read as the
// README describes, and every kind of mistake refused with its line.
#include "qelgtest.h"
#include "consoleconfig.h"

namespace {

// Parses one text that holds all four kinds of section and checks the resulting fields, then the
// two lookups. The text mixes spacing, line ends and letter case on purpose, so a tidier text
// would test less.
TEST(ConsoleConfig, ReadsEverySectionAndKey)
{
    // The password line is split at its first equals sign, and the blanks and the carriage return
    // around the value are dropped, which leaves "s3cret = with equals". A key with nothing after
    // the sign, such as role, is valid and empty. Blanks around a section header are ignored too.
    const char* text =
        "# the demo console\n"
        "[repository]\n"
        "user = qel_demo\n"
        "password =  s3cret = with equals  \r\n"
        "service=demo\n"
        "role =\n"
        "\n"
        "[console]\n"
        "job_ids = /var/lib/console/jobids\n"
        "[node alpha]\n"
        "root = /nodes/alpha/\n"
        "database = ONYX\n"
        "database = SALES\n"
        "  [node Beta-2]  \n"
        "root = /nodes/beta\n"
        "[credentials onyx]\n"
        "user = system\n"
        "password = manager\n";
    ConsoleConfig c;
    std::string error;
    ASSERT_TRUE(ParseConsoleConfig(text, &c, &error)) << error;
    EXPECT_TRUE(c.hasRepository);
    EXPECT_EQ("qel_demo", c.repositoryUser);
    EXPECT_EQ("s3cret = with equals", c.repositoryPassword);
    EXPECT_EQ("demo", c.repositoryService);
    EXPECT_EQ("", c.repositoryRole);
    EXPECT_EQ("/var/lib/console/jobids", c.jobIdFile);
    // Nodes keep the order of the file, so the indexes below are fixed. A repeated database key
    // adds to the list, while a repeated user key is refused in the mistakes test.
    ASSERT_EQ(2u, c.nodes.size());
    EXPECT_EQ("alpha", c.nodes[0].name);
    EXPECT_EQ("/nodes/alpha", c.nodes[0].root) << "a trailing slash is dropped";
    EXPECT_EQ((std::vector<std::string>{"ONYX", "SALES"}), c.nodes[0].databases);
    EXPECT_TRUE(c.nodes[1].databases.empty());
    // Lookups ignore case but return the entry as it was written. The assertion stops the test
    // before a null result is dereferenced.
    ASSERT_NE(nullptr, c.FindNode("ALPHA"));
    EXPECT_EQ("alpha", c.FindNode("ALPHA")->name);
    EXPECT_EQ("Beta-2", c.FindNode("beta-2")->name);
    EXPECT_EQ(nullptr, c.FindNode("gamma"));
    ASSERT_NE(nullptr, c.FindCredentials("ONYX"));
    EXPECT_EQ("manager", c.FindCredentials("ONYX")->password);
    // SALES is a database of node alpha, but being listed there does not give it credentials.
    EXPECT_EQ(nullptr, c.FindCredentials("SALES"));
}

// A file with nothing but comments and blank lines is valid. hasRepository is what tells a missing
// section from one whose values are empty.
TEST(ConsoleConfig, EmptyFileIsAConsoleWithoutRepositoryOrNodes)
{
    ConsoleConfig c;
    std::string error;
    ASSERT_TRUE(ParseConsoleConfig("# nothing\n\n", &c, &error)) << error;
    EXPECT_FALSE(c.hasRepository);
    EXPECT_TRUE(c.nodes.empty());
    EXPECT_TRUE(c.jobIdFile.empty());
}

// Pairs each faulty text with the start of its message. Most rows contain a single mistake, so the
// line number shows where the parser noticed it.
TEST(ConsoleConfig, MistakesAreRefusedWithTheirLine)
{
    struct Case {
        const char* id;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"key-outside-section", "user = x\n", "line 1: key user outside any section"},
        {"unknown-section", "[nodes]\n", "line 1: unknown section [nodes]"},
        {"unterminated-header", "[repository\n", "line 1: a section header ends with ']'"},
        {"no-equals", "[repository]\nuser x\n", "line 2: expected \"key = value\""},
        {"unknown-key", "[repository]\nhost = x\n", "line 2: unknown key host"},
        {"key-twice", "[repository]\nuser = a\nuser = b\n", "line 3: key user appears twice"},
        {"section-twice", "[console]\n[console]\n", "line 2: section [console] appears twice"},
        {"named-repository", "[repository main]\n", "line 1: section [repository] takes no name"},
        {"node-without-name", "[node]\n", "line 1: section [node] needs a name"},
        {"node-name-with-slash", "[node a/b]\n", "line 1: section [node] needs a name"},
        {"node-twice-any-case", "[node a]\nroot = /a\n[node A]\nroot = /b\n",
         "line 3: node A appears twice"},
        {"node-without-root", "[node a]\ndatabase = X\n[node b]\nroot = /b\n",
         "line 3: node a has no root"},
        {"last-node-without-root", "[node a]\n", "line 1: node a has no root"},
        {"relative-root", "[node a]\nroot = nodes/a\n", "line 2: the root of node a must be an absolute path"},
        {"database-twice", "[node a]\nroot = /a\ndatabase = X\ndatabase = x\n",
         "line 4: database x appears twice on node a"},
        {"database-with-blank", "[node a]\nroot = /a\ndatabase = X Y\n", "line 3: a database name"},
        {"relative-job-ids", "[console]\njob_ids = ids\n", "line 2: job_ids must be an absolute path"},
        {"credentials-twice", "[credentials X]\n[credentials x]\n", "line 2: credentials of x appear twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ConsoleConfig config;
        // A value set beforehand shows that a refused text clears the configuration and does not
        // merely leave it unfilled.
        config.repositoryUser = "left over";
        std::string error;
        EXPECT_FALSE(ParseConsoleConfig(c.text, &config, &error));
        // Position 0 means that the message has to begin with the expected text; it may go on
        // after it, as for the database name with a blank.
        EXPECT_EQ(0u, error.find(c.error)) << error;
        EXPECT_EQ("", config.repositoryUser) << "a refused file leaves an empty configuration";
    }
}

// A file that cannot be opened has no line to report, so the message has to carry the path for the
// user to find the mistake.
TEST(ConsoleConfig, LoadNamesTheFile)
{
    ConsoleConfig c;
    std::string error;
    EXPECT_FALSE(LoadConsoleConfig("/nonexistent/console.conf", &c, &error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/console.conf"));
}

}  // namespace
