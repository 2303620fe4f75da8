// The start input file over real repositories: whole files against golden
// copies (limits, database identifiers by facility version, a missing
// service, a loaded record), the optional lines, the refusal of values that
// would add lines of their own, and where the file is made.
#include "jobfixture.h"

#include "qelapp.h"

#include <algorithm>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace qeltest {
namespace {

// The Unix path of a path of the Wine prefix.
std::string UnixPath(const std::string& path)
{
    // The length -1 makes the conversion include the terminating zero, so wide can go straight to
    // Wine as a string.
    WCHAR wide[MAX_PATH + 1];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH + 1);
    // Wine allocates the answer from the process heap, so it has to be copied and then released
    // with HeapFree, not free or delete. A path that has no Unix form becomes an empty string.
    char* unix = wine_get_unix_file_name(wide);
    std::string result = unix ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// The permission bits of a file or folder, -1 when it cannot be read.
int UnixMode(const std::string& path)
{
    // A path that UnixPath could not map arrives here as "", on which stat fails, so that case
    // ends in -1 too.
    struct stat st;
    if (stat(UnixPath(path).c_str(), &st) != 0)
        return -1;
    // The mask drops the file type bits, so tests can compare with a plain 0600 or 0700 for files
    // and folders alike.
    return st.st_mode & 0777;
}

// The texts a record is built from. The defaults give a valid record whose mode "No" leaves out
// the format lines and whose schedule "/R=I" gives resubmit 0; a test changes just the fields it
// is about.
struct RecordSpec {
    std::string name = "col_in";
    std::string max = "10";
    std::string mode = "No";
    std::string schedule = "/R=I";
    std::string password = "pw";
    std::string service = "onyx";
    std::string commit = "500";
    // Make does not read this one: a test has to hand it to AddChoice itself.
    std::string fdf = "kernel.fdf";
};

class StartInputFile : public JobTest {
protected:
    // Runs after a failed test as well, so files with a password in them do not pile up in the
    // folder.
    void TearDown() override
    {
        for (const std::string& path : written_)
            DeleteFileA(path.c_str());
        JobTest::TearDown();
    }
    // The record gets the addresses of the fixture's own lists, so the tests fill choices_, users_
    // and events_ before they call this. The cdf file name is derived from the name: "col_in"
    // gives "col_in.cdf".
    std::unique_ptr<QELCollection> Make(const RecordSpec& s)
    {
        return std::make_unique<QELCollection>(s.name.c_str(), "Alpha", "/opt/ardune", "desc",
                                               (s.name + ".cdf").c_str(), s.max.c_str(), "fmtuser",
                                               s.password.c_str(), s.service.c_str(), s.schedule.c_str(),
                                               s.mode.c_str(), s.commit.c_str(), "60", &choices_, &users_, &events_);
    }
    // Writes the file of col and answers its bytes (the file is removed
    // after the test).
    std::string Write(QELCollection& col)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the function carries on with whatever path the record
        // holds.
        EXPECT_TRUE(col.WriteStartInputFile());
        std::string path = col.GetStartInputFile().GetString();
        // Noted before the file is read, so that TearDown removes it whatever the test goes on to
        // find. Tests also take the path of the latest file from written_.back().
        written_.push_back(path);
        return ReadWinFile(path);
    }
    // Empties the three lists between the cases of a table, since one fixture object serves all of
    // them; otherwise the sets and limits of one case would show up in the file of the next.
    void ClearChoices()
    {
        // The list of choices holds pointers that must be deleted one by one; the two limit lists
        // are simply emptied.
        while (!choices_.IsEmpty())
            delete choices_.RemoveHead();
        users_.RemoveAll();
        events_.RemoveAll();
    }

    std::vector<std::string> written_;
};

// The keys of the file's lines, in order; every line must end in CR LF.
std::vector<std::string> Keys(const std::string& text)
{
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size()) {
        // The search is for the pair, so a lone CR or LF stays inside the line and is caught by
        // the check below. Without the break, npos + 2 would wrap round to 1 and the loop would
        // start over without end.
        size_t end = text.find("\r\n", start);
        EXPECT_NE(std::string::npos, end) << "a line without CR LF";
        if (end == std::string::npos)
            break;
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << line;
        // A line without '=' is taken whole, because substr accepts npos as its length, and so
        // shows up as an unexpected key.
        keys.push_back(line.substr(0, line.find('=')));
        start = end + 2;
    }
    return keys;
}

// The value of the first line with that key, or "<none>".
std::string ValueOf(const std::string& text, const std::string& key)
{
    // The blank after '=' is part of the file's format, so a line written without it counts as
    // missing.
    std::string head = key + "= ";
    // The first line has no line break before it and is tested by itself. Other lines are searched
    // with the preceding CR LF, so that a key is not found in the middle of a line. In "col_name=
    // a\r\nmax_cdf= 3\r\n" the search for max_cdf gives 11; 2 for the line break and 9 for the
    // head lead to 22, where the "3" stands.
    size_t at = text.compare(0, head.size(), head) == 0 ? 0 : text.find("\r\n" + head);
    if (at == std::string::npos)
        return "<none>";
    if (at != 0)
        at += 2;
    at += head.size();
    return text.substr(at, text.find("\r\n", at) - at);
}

TEST_P(StartInputFile, WholeFilesMatchTheirGoldenCopies)
{
    // The records are made by functions, not stored in the table, because each needs its own
    // choices and limits in the shared lists, and those are cleared just before it is made.
    struct Case {
        const char* id;
        const char* golden;
        std::function<std::unique_ptr<QELCollection>()> make;
    } cases[] = {
        {"db-set-8.0-with-user-and-event-limits", "start-limits.inp",
         [&] {
             AddChoice("kernel", "base", "kernel.fdf", 1, "1.0");
             AddChoice("onyx", "sql", "rdbms.fdf", 5, "8.0");
             users_.Add("SCOWL", 42);
             users_.Add("ADAMS", 43);
             events_.Add("db file sequential read", 120);
             RecordSpec s;
             // 5000 is above the largest maximum the file can carry, so this golden copy also
             // covers the cap.
             s.name = "col_lim";
             s.max = "5000";
             s.mode = "Partial";
             s.schedule = "/R=D,12:00";
             s.password = "secret";
             return Make(s);
         }},
        {"version-7.3-by-name-and-missing-service", "start-versions.inp",
         [&] {
             AddChoice("onyx", "sql", "rdbms.fdf", 5, "7.3");
             AddChoice("nosuch", "sql", "rdbms.fdf", 5, "8.0");
             users_.Add("SCOWL", 42);
             RecordSpec s;
             s.name = "col_ver";
             s.max = "3";
             s.mode = "Full";
             s.password = "pw2";
             s.service = "test";
             s.commit = "100";
             return Make(s);
         }},
        {"loaded-record-has-no-sets-and-no-format-lines", "loaded.inp", [&] { return Loaded("col_a"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClearChoices();
        auto col = c.make();
        // The comparison is of whole files, so order, blanks and line ends count as well as
        // values.
        EXPECT_EQ(Golden(c.golden), Write(*col));
        // This holds for the missing service too: its file is written without a message or a log
        // line.
        EXPECT_TRUE(QELSeam::Messages().empty());
        EXPECT_TRUE(QELSeam::LogLines().empty());
    }
}

TEST_P(StartInputFile, OptionalLinesFollowMaximumFormatModeAndSchedule)
{
    const std::vector<std::string> formatKeys = {"full_format", "username", "password", "service", "commit_after"};
    // The maximum is multiplied by a million: "3" gives 3000000 and "2000" gives 2000000000, which
    // is also the cap, so "5000" gives the same. Zero, negative, empty and non-numeric texts drop
    // the line. Of the schedules here just "/R=I" gives resubmit 0; an empty one gives 1.
    struct Case {
        const char* id;
        const char* max;
        const char* mode;
        const char* schedule;
        const char* maxBytes;       // "<none>": no max_cdf line
        const char* fullFormat;     // "<none>": no format lines
        const char* resubmit;
    } cases[] = {
        {"max-3", "3", "No", "/R=I", "3000000", "<none>", "0"},
        {"max-2000", "2000", "No", "/R=I", "2000000000", "<none>", "0"},
        {"max-5000-capped", "5000", "No", "/R=I", "2000000000", "<none>", "0"},
        {"max-0", "0", "No", "/R=I", "<none>", "<none>", "0"},
        {"max-negative", "-4", "No", "/R=I", "<none>", "<none>", "0"},
        {"max-empty", "", "No", "/R=I", "<none>", "<none>", "0"},
        {"max-not-numeric", "abc", "No", "/R=I", "<none>", "<none>", "0"},
        {"mode-empty", "1", "", "/R=I", "1000000", "<none>", "0"},
        {"mode-partial", "1", "Partial", "/R=I", "1000000", "0", "0"},
        {"mode-full", "1", "Full", "/R=I", "1000000", "1", "0"},
        {"schedule-daily", "1", "No", "/R=D,12:00", "1000000", "<none>", "1"},
        {"schedule-empty", "1", "No", "", "1000000", "<none>", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RecordSpec s;
        s.max = c.max;
        s.mode = c.mode;
        s.schedule = c.schedule;
        // The record made here is a temporary that lives until the end of the statement, long
        // enough for Write to take its path and read the file.
        std::string text = Write(*Make(s));

        // Built in the order of the file, so the comparison checks the sequence of the keys too.
        // No event set is chosen in this test, so no fdf_file or regid line is expected.
        std::vector<std::string> expected = {"col_name", "dat_file", "cdf_file"};
        // The conversion to std::string is needed: comparing the two char pointers would compare
        // addresses, not texts.
        if (std::string(c.maxBytes) != "<none>")
            expected.push_back("max_cdf");
        if (std::string(c.fullFormat) != "<none>")
            expected.insert(expected.end(), formatKeys.begin(), formatKeys.end());
        expected.push_back("resubmit");
        EXPECT_EQ(expected, Keys(text)) << text;
        EXPECT_EQ(c.maxBytes, ValueOf(text, "max_cdf"));
        EXPECT_EQ(c.fullFormat, ValueOf(text, "full_format"));
        EXPECT_EQ(c.resubmit, ValueOf(text, "resubmit"));
    }
}

TEST_P(StartInputFile, RegistrationLinesPerDatabaseSetFollowTheLimits)
{
    // The "0 0" line is there with or without limits. A user limit adds a line with code 6 and the
    // user's id, an event limit one with code 7 and the event's id; they come after it in list
    // order.
    struct Case {
        const char* id;
        int users;
        int events;
        std::vector<std::string> codes;     // filter code and id of each regid line
    } cases[] = {
        {"no-limits", 0, 0, {"0 0"}},
        {"two-users", 2, 0, {"0 0", "6 42", "6 43"}},
        {"one-event", 0, 1, {"0 0", "7 120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClearChoices();
        AddChoice("kernel", "base", "kernel.fdf", 1, "1.0");
        AddChoice("onyx", "sql", "rdbms.fdf", 5, "7.3");
        // The ids count up from 42, so two users give the expected "6 42" and "6 43".
        for (int i = 0; i < c.users; ++i)
            users_.Add("U", 42 + i);
        for (int i = 0; i < c.events; ++i)
            events_.Add("E", 120 + i);
        std::string text = Write(*Make(RecordSpec()));
        std::vector<std::string> codes;
        // Steps through the regid lines by their common start; the search resumes one character
        // after the last hit so that it moves on.
        for (size_t at = text.find("regid= 1 77 "); at != std::string::npos; at = text.find("regid= 1 77 ", at + 1)) {
            size_t start = at + std::string("regid= 1 77 ").size();
            std::string rest = text.substr(start, text.find("\r\n", start) - start);
            // Splits the rest of the line at its second blank: "6 42 5 onyx" gives the code "6 42"
            // and the tail " 5 onyx", which must be the same on all lines of the set.
            EXPECT_EQ(" 5 onyx", rest.substr(rest.find(' ', rest.find(' ') + 1))) << rest;
            codes.push_back(rest.substr(0, rest.find(' ', rest.find(' ') + 1)));
        }
        EXPECT_EQ(c.codes, codes) << text;
        // Compares positions: the first fdf_file line must be the start of this run, so both
        // fdf_file lines stand together and the first regid line follows them directly.
        EXPECT_EQ(text.find("fdf_file= kernel.fdf\r\nfdf_file= rdbms.fdf\r\nregid="), text.find("fdf_file="))
            << "the plain product gets its fdf_file line only";
    }
}

TEST_P(StartInputFile, ValueWithLineBreakIsRefusedAndNothingIsWritten)
{
    // Between them the cases cover a lone LF, a lone CR and the pair. Written as they are, some
    // would add a whole line, such as a second username or a resubmit of 1.
    struct Case {
        const char* id;
        const char* key;
        std::function<void(RecordSpec&)> set;
    } cases[] = {
        {"password-lf-injects-key", "password", [](RecordSpec& s) { s.password = "pw\nusername= root"; }},
        {"service-crlf", "service", [](RecordSpec& s) { s.service = "onyx\r\nresubmit= 1"; }},
        {"commit-cr", "commit_after", [](RecordSpec& s) { s.commit = "5\r"; }},
        {"name-lf", "col_name", [](RecordSpec& s) { s.name = "col\nx"; }},
        {"fdf-file-lf", "fdf_file", [](RecordSpec& s) { s.fdf = "k.fdf\nmax_cdf= 9"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The log is counted below, so the line of the previous case must be gone.
        QELSeam::Reset();
        RecordSpec s;
        // Mode "Full" brings in the format lines; without them password, service and commit_after
        // would not be part of the file.
        s.mode = "Full";
        // Must come before AddChoice and Make, since both take their values from s.
        c.set(s);
        ClearChoices();
        AddChoice("kernel", "base", s.fdf.c_str(), 1, "1.0");
        auto col = Make(s);
        // Taken just before the call and compared as a set, so files that were there already do
        // not disturb the check.
        std::set<std::string> before = TempFiles("col");
        EXPECT_FALSE(col->WriteStartInputFile());
        EXPECT_EQ(before, TempFiles("col")) << "no file is made";
        EXPECT_TRUE(col->GetStartInputFile().IsEmpty());
        // Fatal on a mismatch, because the next check reads the first element.
        ASSERT_EQ(1u, QELSeam::LogLines().size());
        // The line names the key and not the value, so a refused password does not end up in the
        // log.
        EXPECT_EQ(std::string("ERROR: WriteStartInputFile() Value Of '") + c.key + "' Holds A Line Break\n",
                  QELSeam::LogLines()[0]);
        EXPECT_TRUE(QELSeam::Messages().empty()) << "the calling operation shows the message";
    }
}

TEST_P(StartInputFile, RefusedRewriteKeepsThePreviousFile)
{
    RecordSpec s;
    auto col = Make(s);
    Write(*col);
    std::string first = col->GetStartInputFile().GetString();
    // With an empty path the comparison further down would prove nothing.
    ASSERT_FALSE(first.empty());
    // Format stores the destination in the record; a bad one is refused.
    EXPECT_FALSE(col->Format("col_in", "500", 0, "pw\nx", "onyx", "scowl"));
    // A refused write leaves the record pointing to its last good file, not to an empty name.
    EXPECT_EQ(first, col->GetStartInputFile().GetString());
    EXPECT_TRUE(FileExists(first)) << "the earlier file belongs to an earlier job";
    // Here the message is expected, because Format is the calling operation; WriteStartInputFile
    // by itself just logs. The refusal also has to come before a job is submitted.
    EXPECT_EQ((std::vector<unsigned>{3}), QELSeam::MessageNumbers());
    EXPECT_TRUE(QELJobSeam::Jobs().empty());
}

TEST_P(StartInputFile, NoTemporaryDirectoryFailsWithTheNameLogLine)
{
    char saved[MAX_PATH + 1] = {};
    DWORD n = GetEnvironmentVariableA("TMP", saved, sizeof saved);
    char savedTemp[MAX_PATH + 1] = {};
    DWORD nTemp = GetEnvironmentVariableA("TEMP", savedTemp, sizeof savedTemp);
    // Both variables are changed, since Windows looks at TMP first and falls back to TEMP.
    SetEnvironmentVariableA("TMP", "C:\\no\\such\\qel\\directory");
    SetEnvironmentVariableA("TEMP", "C:\\no\\such\\qel\\directory");
    auto col = Make(RecordSpec());
    BOOL written = col->WriteStartInputFile();
    // Put back before the checks, as the environment belongs to the whole process and later tests
    // need a working folder. A length of 0 means the variable was not set, and nullptr removes it
    // again.
    SetEnvironmentVariableA("TMP", n ? saved : nullptr);
    SetEnvironmentVariableA("TEMP", nTemp ? savedTemp : nullptr);

    EXPECT_FALSE(written);
    EXPECT_TRUE(col->GetStartInputFile().IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"ERROR: WriteStartInputFile() Temp Filename Create Failed\n"}),
              QELSeam::LogLines());
}

TEST_P(StartInputFile, FileIsMadeInTheStartInputFolderWhateverTheName)
{
    LythString folder;
    ASSERT_TRUE(QELCollection::GetStartInputFolder(folder));
    const std::string tempDir = folder.GetString();
    char dir[MAX_PATH + 1];
    GetTempPathA(MAX_PATH, dir);
    // GetTempPath ends its answer with a backslash, so the folder name can be added directly.
    EXPECT_EQ(std::string(dir) + "qelinput\\", tempDir);
    // The prefix is the first three usable characters of the name. Dots, slashes, backslashes and
    // colons are dropped: "..\..\evil" gives "evi" and "a/b:c" gives "abc". With "..." nothing is
    // left, and the file has no prefix.
    struct Case {
        const char* id;
        const char* name;
        const char* prefix;     // the start of the file name
    } cases[] = {
        {"plain-name", "colx_name", "col"},
        {"parent-directory", "..\\..\\evil", "evi"},
        {"slashes", "a/b:c", "abc"},
        {"no-usable-character", "...", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RecordSpec s;
        s.name = c.name;
        Write(*Make(s));
        std::string path = written_.back();
        // Fatal, because substr below throws when the path is shorter than the folder.
        ASSERT_EQ(tempDir, path.substr(0, tempDir.size())) << path;
        std::string file = path.substr(tempDir.size());
        EXPECT_EQ(std::string::npos, file.find_first_of("\\/:")) << path;
        // An empty prefix matches any name; for that case the check of the whole form below is the
        // one that counts.
        EXPECT_EQ(c.prefix, file.substr(0, strlen(c.prefix))) << path;
        // Ties the writer to the recogniser: whatever name the writer makes, IsStartInputFile has
        // to accept it.
        EXPECT_TRUE(QELCollection::IsStartInputFile(path.c_str())) << path;
    }
}

// A write that fails part-way (here at the process's file size limit) may
// already have put the password into the file: the writer removes it.
TEST_P(StartInputFile, FailedWriteRemovesItsOwnFile)
{
    RecordSpec s;
    s.mode = "Full";
    auto col = Make(s);
    const std::set<std::string> before = TempFiles("col");
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    // Starting from a copy keeps the hard limit as it was, so the soft limit can be raised again
    // without privileges.
    struct rlimit limited = saved;
    limited.rlim_cur = 40;     // the first two lines fit
    // By default SIGXFSZ ends the process. Once it is ignored, the write beyond the limit fails
    // with an error that the writer can handle.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    BOOL written = col->WriteStartInputFile();
    // The limit holds for the whole process, so it is lifted before any check can write output of
    // its own.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(before, TempFiles("col")) << "no file is left";
    EXPECT_TRUE(col->GetStartInputFile().IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"ERROR: WriteStartInputFile() File Write Failed\n"}), QELSeam::LogLines());
}

// The file holds the format password in clear: nobody but its owner may
// read it, nor enter the folder it is in, from its first byte on.
TEST_P(StartInputFile, FileAndFolderAreTheOwnersOnly)
{
    RecordSpec s;
    s.mode = "Full";
    Write(*Make(s));
    const std::string path = written_.back();
    // Owner read and write, with no bit for group or others.
    EXPECT_EQ(0600, UnixMode(path)) << path;
    LythString folder;
    ASSERT_TRUE(QELCollection::GetStartInputFolder(folder));
    // The folder name ends in a backslash, which is cut off before the lookup.
    EXPECT_EQ(0700, UnixMode(folder.Left(folder.GetLength() - 1).GetString()));

    // A folder left open by someone (or something) else is closed again.
    ASSERT_EQ(0, chmod(UnixPath(folder.GetString()).c_str(), 0777));
    // The second write must tighten the existing folder again, not just set the mode when it
    // creates one.
    Write(*Make(s));
    EXPECT_EQ(0700, UnixMode(folder.Left(folder.GetLength() - 1).GetString()));
    EXPECT_EQ(0600, UnixMode(written_.back()));
}

// Needs no repository, as it calls static functions alone, so it is a plain TEST and runs once and
// not per back end.
TEST(StartInputFileName, OnlyTheWritersOwnFormIsRecognised)
{
    LythString folder;
    ASSERT_TRUE(QELCollection::GetStartInputFolder(folder));
    const std::string in = folder.GetString();
    char temp[MAX_PATH + 1];
    GetTempPathA(MAX_PATH, temp);
    // The accepted form is up to three prefix characters, then hexadecimal digits, then .tmp, in
    // either case and directly in the folder. So "f.tmp" passes, its f being a digit, while
    // "colle1.tmp" fails because l is not one, and "col.tmp" has no digits after its prefix.
    struct Case {
        const char* id;
        std::string path;
        bool mine;
    } cases[] = {
        {"prefix-and-digits", in + "col1a2b.tmp", true},
        {"no-prefix", in + "f.tmp", true},
        {"upper-case", in + "COL1A.TMP", true},
        {"temp-folder-itself", std::string(temp) + "col1a2b.tmp", false},
        {"other-file-in-folder", in + "notes.txt", false},
        {"long-prefix", in + "colle1.tmp", false},
        {"too-long-for-the-form", in + "colx12345.tmp", false},
        {"no-digits", in + "col.tmp", false},
        {"sub-folder", in + "x\\col1.tmp", false},
        {"climbs-out", in + "..\\col1.tmp", false},
        {"system-file", "C:\\windows\\system32\\col1.tmp", false},
        {"unix-path", "/etc/passwd", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The comparison with FALSE turns the BOOL into a bool, so any nonzero answer counts as
        // yes.
        EXPECT_EQ(c.mine, QELCollection::IsStartInputFile(c.path.c_str()) != FALSE) << c.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StartInputFile, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
