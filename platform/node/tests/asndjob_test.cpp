// The node's job script, run by tclsh as the console runs it: the
// discovery report of a node tree, the collection operations with their
// files and markers, and the refusal of parameters that could leave the
// node tree or be evaluated.
#include "nodetree.h"
#include "msgfile.h"
#include "qelfuzz.h"

#include <map>

#include <stdio.h>
#include <unistd.h>
#include <windows.h>

namespace {

// The checks are EXPECT and not ASSERT, so the output is returned even after a bad exit and the
// caller's own comparison shows it too. Pieces handed on by report lines are not in it; they are
// in run.reports.
std::string Completed(const JobRun& run)
{
    EXPECT_TRUE(run.outcome.exited);
    EXPECT_EQ(0, run.outcome.exitCode) << run.outcome.rest;
    return run.outcome.rest;
}

// A refusal is exit code 1 together with a reason in the output. Death by a signal, another exit
// code or a silent failure does not count as one.
bool Failed(const JobRun& run)
{
    return run.outcome.exited && run.outcome.exitCode == 1 && !run.outcome.rest.empty();
}

// "QEL-nnnnn: text\r\n" with the text of the QEL message file.
std::string NodeMessage(unsigned long number, int value = 0)
{
    std::string text, why;
    EXPECT_EQ(MsgFound, MsgFileLookup("QEL", number, text, &why)) << why;
    char line[256];
    char filled[200];
    // The message text itself serves as the format, with `value` for its number. A message without
    // a conversion ignores the extra argument, so the default of 0 does no harm there. Number 158
    // is then written as "QEL-00158: ".
    snprintf(filled, sizeof filled, text.c_str(), value);
    snprintf(line, sizeof line, "QEL-%05lu: %s\r\n", number, filled);
    return line;
}

std::string LastLine(const std::string& text)
{
    size_t end = text.find_last_not_of("\n");
    size_t start = text.rfind('\n', end);
    // Newlines at the end do not count, but a carriage return does and stays in the result. When
    // no earlier newline exists, start is npos and end - start wraps to end + 1: "abc" has end 2
    // and gets length 3.
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

using NodeDiscovery = NodeTreeTest;

// The whole output is compared, so order, spacing and CRLF line ends are all part of the form. A
// home without services still gets a line, with NO_SERVICE and NO_SID, and one without a catalog
// has no fdf_file blocks.
TEST_F(NodeDiscovery, ReportsEveryHomeInTheFormTheParserReads)
{
    JobRun run = RunJob({"asndflis"});
    // Discovery answers with its final output and sends no notification on the way.
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ("Ardune home: /h1\r\n"
              "Service = ONYX SID = onyx\r\n"
              "Service = SALES SID = sales\r\n"
              "Trace CLI version = 8.0.5\r\n"
              "fdf_file: ony_all.fdf\r\n"
              "fac_name: ONYX\r\n"
              "fac_ver: 8.0\r\n"
              "fac_num: 5\r\n"
              "vendor: 375904118\r\n"
              "class: ALL\r\n"
              "comment: All database events\r\n"
              "fdf_file: ony_io.fdf\r\n"
              "fac_name: ONYX\r\n"
              "fac_ver: 8.0\r\n"
              "fac_num: 5\r\n"
              "vendor: 375904118\r\n"
              "class: IO\r\n"
              "comment: Input and output\r\n"
              "\r\n"
              "Ardune home: /opt/h2\r\n"
              "Service = NO_SERVICE SID = NO_SID\r\n"
              "\r\n",
              Completed(run));
}

TEST_F(NodeDiscovery, DamagedTreeFailsNamingFileAndLine)
{
    struct Case {
        const char* id;
        const char* file;
        const char* content;
        const char* named;
    };
    const Case cases[] = {
        {"home-climbing-out", "/homes", "/h1\n/h1/../../etc\n", "homes line 2"},
        {"home-relative", "/homes", "h1\n", "homes line 1"},
        {"service-without-sid", "/h1/ovlo/admin/services", "ONYX onyx\nSALES\n", "services line 2"},
        {"catalog-six-fields", "/h1/ovlo/fdf/catalog", "ony_all.fdf\tONYX\t8.0\t5\t1\tALL\n",
         "catalog line 1"},
        {"catalog-number-not-digits", "/h1/ovlo/fdf/catalog",
         "ony_all.fdf\tONYX\t8.0\tfive\t1\tALL\tx\n", "catalog line 1"},
        {"catalog-file-outside", "/h1/ovlo/fdf/catalog",
         "../../x.fdf\tONYX\t8.0\t5\t1\tALL\tx\n", "catalog line 1"},
        {"catalog-blank-in-token", "/h1/ovlo/fdf/catalog",
         "ony_all.fdf\tOR CL\t8.0\t5\t1\tALL\tx\n", "catalog line 1"},
        {"catalog-empty-description", "/h1/ovlo/fdf/catalog",
         "ony_all.fdf\tONYX\t8.0\t5\t1\tALL\t  \n", "catalog line 1"},
        {"version-two-tokens", "/h1/ovlo/admin/version", "8.0 beta\n", "version line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::string path = Root() + c.file;
        // The good content is kept and written back at the end of the round, so a later case fails
        // only for its own damage.
        std::string saved = ReadUnixFile(path);
        WriteUnixFile(path, c.content);
        JobRun run = RunJob({"asndflis"});
        EXPECT_TRUE(Failed(run));
        // Only the last line is searched: output printed before the script met the damage must not
        // satisfy the check.
        EXPECT_NE(std::string::npos, LastLine(run.outcome.rest).find(c.named)) << run.outcome.rest;
        WriteUnixFile(path, saved);
    }
}

// A surplus parameter is refused, not ignored.
TEST_F(NodeDiscovery, TakesNoParameters)
{
    EXPECT_TRUE(Failed(RunJob({"asndflis", "extra"})));
}

using NodeCollection = NodeTreeTest;

// The parameters after the operation word are the home, the duration, the interval and, when the
// collection is to be formatted too, a 1. Duration 2 with interval 1 gives one still-running
// message (148) before the end (158), while duration 1 gives none. The third case formats in the
// same job and reports 177 and then 176 with collection number 1.
TEST_F(NodeCollection, StartRunsTheCollectionAndReportsItsMarkers)
{
    const std::string format = Destination();
    struct Case {
        const char* id;
        std::vector<std::string> params;
        std::string input;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"completes", {"asndsc", "/h1", "1", "1"}, Input("c1", "fdf_file= ony_all.fdf\r\n"),
         {NodeMessage(158)}},
        {"still-running-each-interval", {"asndsc", "/h1", "2", "1"}, Input("c2"),
         {NodeMessage(148), NodeMessage(158)}},
        {"formats-itself", {"asndsc", "/h1", "0", "0", "1"},
         Input("c3", "fdf_file= ony_all.fdf\r\nfdf_file= ony_io.fdf\r\nregid= 1 1 0 0 5 onyx\r\n" + format),
         {NodeMessage(158), NodeMessage(177), NodeMessage(176, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        JobRun run = RunJob(c.params, c.input, 77);
        // Everything the job has to say went out through report lines, so nothing is left for the
        // final output.
        EXPECT_EQ("", Completed(run));
        EXPECT_EQ(c.reports, run.reports);
        // "col_name= " is ten characters long, so this cuts the name out of the input. It works
        // only while the names in the table have two characters and the input begins with that
        // field.
        const std::string name = c.input.substr(10, 2);
        std::string cdf = ReadUnixFile(Collections() + "/" + name + ".cdf");
        // 77 is the job id given to RunJob above, so this also shows that the id reaches the
        // script and its results file.
        EXPECT_EQ(0u, cdf.find("collection= " + name + "\njob= 77\nstarted= ")) << cdf;
        EXPECT_EQ("state= completed", LastLine(cdf));
        EXPECT_TRUE(FileExists(Collections() + "/" + name + ".dat"));
        EXPECT_FALSE(FileExists(Collections() + "/" + name + ".run"));
    }
    std::string cdf = ReadUnixFile(Collections() + "/c3.cdf");
    EXPECT_NE(std::string::npos, cdf.find("fdf_file= ony_all.fdf\nfdf_file= ony_io.fdf\n"));
    // A record holds the collection number, the service, the user and a flag, separated by tabs.
    // The flag follows the argument of Destination: 1 here, 0 for Destination("0") in the format
    // test below.
    EXPECT_EQ("1\t" + Dest().Service() + "\t" + Dest().User() + "\t1\n",
              ReadUnixFile(Collections() + "/c3.fmt"));
    // The password came in with the input file but must not be copied into the results file.
    EXPECT_EQ(std::string::npos, cdf.find(Dest().Password()));
}

// The data file with its times masked (they are the only values that
// differ between two runs of one collection name and length).
std::string WithoutTimes(std::string data)
{
    // Looks for "20" as the start of a year and then tests the separators of "20YY-MM-DD
    // HH:MM:SS", 19 characters with marks at offsets 4, 7, 10, 13 and 16. A match shrinks to "T".
    // The step by one after either outcome keeps the search moving past a "20" that is no time.
    for (size_t at = 0; (at = data.find("20", at)) != std::string::npos;) {
        // The length test stands first, so the offsets after it stay inside the text.
        bool time = at + 19 <= data.size() && data[at + 4] == '-' && data[at + 7] == '-' && data[at + 10] == ' ' &&
                    data[at + 13] == ':' && data[at + 16] == ':';
        if (time)
            data.replace(at, 19, "T");
        ++at;
    }
    return data;
}

// Each case runs the same collection with a plain and a padded number, and the data files must
// agree apart from their times. Tcl 8 reads a leading zero as octal: 0011 would become 9, 0300
// would become 192, and 0009 would be an error.
TEST_F(NodeCollection, NumbersOfTheInputFileReadAsDecimalWithLeadingZeros)
{
    struct Case {
        const char* id;
        std::string plain, padded;
    };
    const Case cases[] = {
        {"user-limit", "regid= 1 1 6 11 5 onyx\r\n", "regid= 1 1 6 0011 5 onyx\r\n"},
        {"wait-limit-not-octal", "regid= 1 1 7 9 5 onyx\r\n", "regid= 1 1 7 0009 5 onyx\r\n"},
        {"results-maximum", "max_cdf= 300\r\n", "max_cdf= 0300\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::string data[2];
        for (int i = 0; i < 2; ++i) {
            // Both runs use the name z1 and job id 3, so neither can cause a difference between
            // the files.
            JobRun run = RunJob({"asndsc", "/h1", "1", "1"}, Input("z1", i ? c.padded : c.plain), 3);
            EXPECT_EQ("", Completed(run));
            data[i] = WithoutTimes(ReadUnixFile(Collections() + "/z1.dat"));
            // Removed so that the second run is compared by a file it wrote itself and not by one
            // left from the first.
            remove((Collections() + "/z1.dat").c_str());
        }
        EXPECT_EQ(data[0], data[1]);
    }
}

TEST_F(NodeCollection, StartIsRefusedWhenItCannotRun)
{
    // A planted marker is enough to make the collection count as running. Its content is a job id,
    // as the stop test below shows.
    WriteUnixFile(Collections() + "/busy.run", "5");
    struct Case {
        const char* id;
        std::vector<std::string> params;
        std::string input;
    };
    // Each case spoils one thing in a request that would otherwise run. "1e3" is a number to Tcl
    // and still refused as a duration. The fifth parameter 1 asks for formatting, which needs a
    // destination in the input. /h3 is not among the homes this tree lists.
    const Case cases[] = {
        {"already-running", {"asndsc", "/h1", "1", "1"}, Input("busy")},
        {"event-set-not-installed", {"asndsc", "/h1", "1", "1"},
         Input("c1", "fdf_file= missing.fdf\r\n")},
        {"format-without-destination", {"asndsc", "/h1", "1", "1", "1"}, Input("c1")},
        {"no-input-file", {"asndsc", "/h1", "1", "1"}, ""},
        {"duration-not-a-number", {"asndsc", "/h1", "1e3", "1"}, Input("c1")},
        {"negative-interval", {"asndsc", "/h1", "1", "-1"}, Input("c1")},
        {"format-flag-not-1", {"asndsc", "/h1", "1", "1", "yes"}, Input("c1")},
        {"too-few-parameters", {"asndsc", "/h1", "1"}, Input("c1")},
        {"home-of-another-node", {"asndsc", "/h3", "1", "1"}, Input("c1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        JobRun run = RunJob(c.params, c.input);
        EXPECT_TRUE(Failed(run)) << run.outcome.rest;
        // A refusal has to come before the first file is made: neither results nor a marker may
        // appear for c1.
        EXPECT_FALSE(FileExists(Collections() + "/c1.cdf"));
        EXPECT_FALSE(FileExists(Collections() + "/c1.run"));
    }
    EXPECT_TRUE(FileExists(Collections() + "/busy.run")) << "a running collection keeps its marker";
}

// Lets a second thread sit in Wait while the test runs stop and delete jobs against the same
// collection. The test starts the process itself and hands this object to the thread, so the
// object must outlive it. `run` belongs to the thread until it has ended; before that the test may
// only wait for firstReport.
struct StartThread {
    NodeJobProcess process;
    // A manual-reset event that starts unset: once the first report sets it, it stays set, so the
    // test may come to wait late. Later reports set it again without effect.
    HANDLE firstReport = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    JobRun run;

    static DWORD WINAPI Main(void* p)
    {
        StartThread* self = (StartThread*)p;
        self->run.outcome = self->process.Wait([self](const std::string& piece) {
            // Stored before the event is set, so whoever wakes up on the event finds the report
            // already there.
            self->run.reports.push_back(piece);
            SetEvent(self->firstReport);
        });
        return 0;
    }
};

// The collections' disk is full: the collection's data or results file is
// the system's always-full device, so every write to it fails as on a full
// disk.  The start job fails naming the file and the system's reason,
// leaves no running marker or lock, does not record the collection as
// completed, and formats nothing; a format of what a full disk left (a
// data file cut short) fails and writes no collection into the destination.
TEST_F(NodeCollection, AFullDiskFailsTheCollectionAndNothingIsFormatted)
{
    // Each count uses a session of its own. No row at all becomes "no table", which cannot pass
    // for a count in the comparison with "1" below.
    auto collections = [&]() {
        auto session = Dest().Logon();
        std::vector<std::string> rows = qeltest::RunSql(*session, "SELECT COUNT(*) FROM QEL_COLLECTION", {});
        return rows.empty() ? std::string("no table") : rows[0];
    };
    // One collection formatted first: the destination's tables and the
    // collections' folder exist.
    JobRun good = RunJob({"asndsc", "/h1", "1", "1", "1"}, Input("good", Destination()));
    ASSERT_EQ(0, good.outcome.exitCode) << good.outcome.rest;
    const std::string before = collections();
    ASSERT_EQ("1", before);
    struct Case {
        const char* id;
        const char* fullFile;
        const char* reason;
    } cases[] = {
        {"data-file", "full.dat", "The collection full could not write its data file: no space left on device.\r\n"},
        {"results-file", "full.cdf",
         "The collection full could not write its results file: no space left on device.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Both files go before each case, because symlink fails on a name that exists and the
        // other file may be left from the round before.
        for (const char* file : {"full.dat", "full.cdf"})
            remove((Collections() + "/" + file).c_str());
        // Writes through the link reach /dev/full, which answers them with "no space left on
        // device". The rest of the tree stays writable, so only the chosen file fails.
        ASSERT_EQ(0, symlink("/dev/full", (Collections() + "/" + c.fullFile).c_str()));
        JobRun run = RunJob({"asndsc", "/h1", "1", "1", "1"}, Input("full", Destination()));
        EXPECT_TRUE(Failed(run)) << run.outcome.rest;
        EXPECT_EQ(c.reason, run.outcome.rest);
        // Not even the completion message may have gone out before the failure.
        EXPECT_EQ(std::vector<std::string>{}, run.reports);
        EXPECT_FALSE(FileExists(Collections() + "/full.run"));
        EXPECT_FALSE(FileExists(Collections() + "/full.cdf.lock"));
        EXPECT_FALSE(FileExists(Collections() + "/full.fmt"));
        EXPECT_EQ(before, collections());
        // Removes the link and not the device. The complete run below writes its files under the
        // same names.
        remove((Collections() + "/" + c.fullFile).c_str());
    }

    // What a disk that filled up midway leaves: the data file cut short.
    JobRun whole = RunJob({"asndsc", "/h1", "1", "1"}, Input("full"));
    ASSERT_EQ(0, whole.outcome.exitCode) << whole.outcome.rest;
    const std::string data = ReadUnixFile(Collections() + "/full.dat");
    // Half of the bytes lose the end record, by which the format job can tell a complete file from
    // one cut short.
    WriteUnixFile(Collections() + "/full.dat", data.substr(0, data.size() / 2));
    JobRun format = RunJob({"asndfmt", "/h1"}, Input("full", Destination()));
    EXPECT_TRUE(Failed(format)) << format.outcome.rest;
    EXPECT_NE(std::string::npos, format.outcome.rest.find("ends before its end record")) << format.outcome.rest;
    EXPECT_EQ(before, collections());
    EXPECT_FALSE(FileExists(Collections() + "/full.fmt"));
}

// The duration of 600 with an interval of 1 makes the collection report early and yet not end by
// itself within the test's waits. Job id 31 is what the stop job has to name.
TEST_F(NodeCollection, StopEndsTheRunningCollection)
{
    StartThread start;
    std::string error;
    ASSERT_TRUE(start.process.Start(Command({"asndsc", "/h1", "600", "1"}, Input("long"), 31), &error))
        << error;
    HANDLE thread = CreateThread(nullptr, 0, StartThread::Main, &start, 0, nullptr);
    // The first report proves that the collection is running, so the stop and delete jobs below do
    // not race with its start. The 20 seconds only bound a hang.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(start.firstReport, 20000));
    EXPECT_EQ("31", ReadUnixFile(Collections() + "/long.run"));

    EXPECT_TRUE(Failed(RunJob({"asndcc", "/h1", "32"}, Input("long"))))
        << "another start job's id does not stop it";
    EXPECT_TRUE(Failed(RunJob({"asnddcf", "/h1", "long", "long.cdf"})))
        << "the files of a running collection stay";

    JobRun stop = RunJob({"asndcc", "/h1", "31"}, Input("long"));
    EXPECT_EQ("The collection long was stopped.\r\n", Completed(stop));
    // The stop job waits until the start job has finished its files.
    EXPECT_FALSE(FileExists(Collections() + "/long.run"));
    EXPECT_EQ("state= stopped", LastLine(ReadUnixFile(Collections() + "/long.cdf")));

    // After this the thread no longer touches start.run, so the checks below may read it.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 20000));
    CloseHandle(thread);
    CloseHandle(start.firstReport);
    EXPECT_TRUE(start.run.outcome.exited);
    EXPECT_EQ(0, start.run.outcome.exitCode);
    // ASSERT, because front and back of an empty vector are undefined.
    ASSERT_FALSE(start.run.reports.empty());
    EXPECT_EQ(NodeMessage(148), start.run.reports.front());
    // A stopped collection ends with exit code 0 and message 158, like a completed one. Only the
    // state line in the results file tells the two apart.
    EXPECT_EQ(NodeMessage(158), start.run.reports.back());
    EXPECT_FALSE(FileExists(Collections() + "/long.stop"));

    EXPECT_TRUE(Failed(RunJob({"asndcc", "/h1", "31"}, Input("long"))))
        << "a collection that no longer runs cannot be stopped";
}

// One collection is formatted twice and gets numbers 1 and 2, each adding its own record to
// c1.fmt. The separate format job gives message 176 as its final output, while a start job that
// formats sends it as a report.
TEST_F(NodeCollection, FormatNumbersEachFormattedCopy)
{
    Completed(RunJob({"asndsc", "/h1", "0", "1"}, Input("c1")));
    const std::string dest = Destination("0");
    EXPECT_EQ(NodeMessage(176, 1), Completed(RunJob({"asndfmt", "/h1"}, Input("c1", dest))));
    EXPECT_EQ(NodeMessage(176, 2), Completed(RunJob({"asndfmt", "/h1"}, Input("c1", dest))));
    const std::string copy = "\t" + Dest().Service() + "\t" + Dest().User() + "\t0\n";
    EXPECT_EQ("1" + copy + "2" + copy, ReadUnixFile(Collections() + "/c1.fmt"));

    // c2 gets a results file as well, so that the still-running case is not refused merely because
    // that file is missing.
    WriteUnixFile(Collections() + "/c2.cdf", "x");
    WriteUnixFile(Collections() + "/c2.run", "9");
    struct Case {
        const char* id;
        std::string input;
    };
    // The tab in the last case matters because tabs separate the fields of a c1.fmt record: a user
    // name holding one would shift the fields after it.
    const Case cases[] = {
        {"no-results-file", Input("c9", dest)},
        {"still-running", Input("c2", dest)},
        {"no-destination", Input("c1")},
        {"control-character-in-user", Input("c1", "username= a\tb\r\nservice= ONYX\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(Failed(RunJob({"asndfmt", "/h1"}, c.input)));
    }
    EXPECT_EQ(NodeMessage(176, 3), Completed(RunJob({"asndfmt", "/h1"}, Input("c1", dest))))
        << "refused formats draw no number";
}

// The two files counted are c1.cdf, which is named, and c1.dat, which belongs to the same
// collection. Deleting again finds nothing and completes with 0, so a repeated request is no
// failure.
TEST_F(NodeCollection, DeleteCollectionFilesRemovesWhatItNames)
{
    Completed(RunJob({"asndsc", "/h1", "0", "1"}, Input("c1")));
    WriteUnixFile(Collections() + "/c1.fmt", "1\tONYX\tscowl\t1\n");
    EXPECT_EQ("Collection files deleted: 2.\r\n",
              Completed(RunJob({"asnddcf", "/h1", "c1", "c1.cdf"})));
    EXPECT_FALSE(FileExists(Collections() + "/c1.cdf"));
    EXPECT_FALSE(FileExists(Collections() + "/c1.dat"));
    EXPECT_TRUE(FileExists(Collections() + "/c1.fmt")) << "formatted data is not a collection file";
    EXPECT_EQ("Collection files deleted: 0.\r\n",
              Completed(RunJob({"asnddcf", "/h1", "c1", "c1.cdf"})));
}

TEST_F(NodeCollection, DeleteFormattedDataRemovesTheMatchingCopies)
{
    const std::string s = Dest().Service(), u = Dest().User(), p = Dest().Password();
    // Four records that differ in one respect each: 1 and 2 belong to this user and service, 3 has
    // another user and 4 another service. The records are planted and nothing was formatted, so
    // only the bookkeeping in c1.fmt is under test here.
    WriteUnixFile(Collections() + "/c1.fmt", "1\t" + s + "\t" + u + "\t1\n2\t" + s + "\t" + u +
                                                 "\t0\n3\t" + s + "\tsys\t1\n4\tSALES\t" + u + "\t1\n");
    // The last parameter limits the delete to one number. Record 1 matches user and service too
    // and has to stay.
    EXPECT_EQ("Formatted data deleted: 1.\r\n",
              Completed(RunJob({"asnddfd", "/h1", "c1", u, p, s, "2"})));
    EXPECT_EQ("1\t" + s + "\t" + u + "\t1\n3\t" + s + "\tsys\t1\n4\tSALES\t" + u + "\t1\n",
              ReadUnixFile(Collections() + "/c1.fmt"));
    std::string upper = u, lower = s;
    for (char& c : upper) c = toupper(c);
    for (char& c : lower) c = tolower(c);
    // Without a number every matching record goes. Record 2 is already gone, so the count is 1,
    // and records 3 and 4 keep their order.
    EXPECT_EQ("Formatted data deleted: 1.\r\n",
              Completed(RunJob({"asnddfd", "/h1", "c1", upper, p, lower})))
        << "user and service compare without regard to case";
    EXPECT_EQ("3\t" + s + "\tsys\t1\n4\tSALES\t" + u + "\t1\n", ReadUnixFile(Collections() + "/c1.fmt"));
    EXPECT_EQ("Formatted data deleted: 0.\r\n", Completed(RunJob({"asnddfd", "/h1", "c1", u, p, s})));
    // Record 3 belongs to "sys", so this request does find a copy to delete and gets as far as the
    // logon, unlike the one before it.
    EXPECT_TRUE(Failed(RunJob({"asnddfd", "/h1", "c1", "sys", "x", s})))
        << "a destination that refuses the logon fails the job";
    EXPECT_EQ("3\t" + s + "\tsys\t1\n4\tSALES\t" + u + "\t1\n", ReadUnixFile(Collections() + "/c1.fmt"))
        << "a failed delete keeps its records";
    // With a single record the delete empties the list, and the file itself has to go rather than
    // stay behind empty.
    WriteUnixFile(Collections() + "/c1.fmt", "1\t" + s + "\t" + u + "\t1\n");
    Completed(RunJob({"asnddfd", "/h1", "c1", u, p, s}));
    EXPECT_FALSE(FileExists(Collections() + "/c1.fmt")) << "no copy left, no records file";
}

// The parameters come on standard input only: a job started with them on
// its command line (where every local user could read the password) is
// refused and changes nothing.
TEST_F(NodeCollection, ParametersOnTheCommandLineAreRefused)
{
    WriteUnixFile(Collections() + "/c1.fmt", "1\tONYX\tscowl\t1\n");
    NodeJobCommand command = Command({"asnddfd"}, "", 0);
    // Set by hand, because NodeJobSetParameters would leave only the operation word here and move
    // the rest to standard input, which is the form the script accepts.
    command.params = {"asnddfd", "/h1", "c1", "scowl", "tapir", "ONYX"};
    JobRun run = RunCommand(command);
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_EQ(1, run.outcome.exitCode);
    // The reason is checked as well, so that a refusal on other grounds, such as a failed logon,
    // does not pass.
    EXPECT_NE(std::string::npos, run.outcome.rest.find("parameters on standard input")) << run.outcome.rest;
    EXPECT_EQ("1\tONYX\tscowl\t1\n", ReadUnixFile(Collections() + "/c1.fmt"));
}

// Values that must never become a path, an option or code.
const char* const kHostile[] = {"..",
                                "../c1",
                                "a/b",
                                "a\\b",
                                "[exec touch canary]",
                                "[exec touch $env(ASND_NODE_ROOT)/canary]",
                                "$env(HOME)",
                                "{a}",
                                "a}",
                                "a b",
                                "",
                                "c1;rm",
                                "-force",
                                "QEL-00158"};

// Tests that a hostile value is never evaluated. Some of the values run "touch" when Tcl
// substitutes them, and the file they make, the canary, gives it away. Derived tests take the file
// list of the tree first and compare it after each run.
class NodeRefusal : public NodeTreeTest {
protected:
    void SetUp() override
    {
        NodeTreeTest::SetUp();
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        // Two places, because one value names the canary relative to the working directory and
        // another names it through ASND_NODE_ROOT.
        m_canaries = {std::string(cwd) + "/canary", Root() + "/canary"};
        // c1 exists with its files, so requests about it have something to act on and are not
        // refused merely because nothing is there.
        WriteUnixFile(Collections() + "/c1.cdf", "x");
        WriteUnixFile(Collections() + "/c1.dat", "x");
        WriteUnixFile(Collections() + "/c1.fmt", "1\tONYX\tscowl\t1\n");
    }

    // The run was refused, left the tree as it was, evaluated nothing and
    // did not echo the value.
    void ExpectRefused(const JobRun& run, const std::string& value,
                       const std::vector<std::string>& before)
    {
        EXPECT_TRUE(Failed(run)) << run.outcome.rest;
        EXPECT_EQ(before, ListFiles(Root()));
        for (const std::string& canary : m_canaries)
            EXPECT_FALSE(FileExists(canary)) << canary;
        // Shorter values such as "a}" or ".." could turn up in a message by chance, and the empty
        // one is found in every text, so the echo is checked from three characters on.
        if (value.size() >= 3) {
            EXPECT_EQ(std::string::npos, run.outcome.rest.find(value)) << run.outcome.rest;
        }
    }

    std::vector<std::string> m_canaries;
};

// Puts each hostile value into one place of a request at a time and keeps the other places valid,
// so the refusal is due to that value. Start requests use the new name c5, and the others mostly
// use c1, which exists.
TEST_F(NodeRefusal, HostileParametersAreRefusedWithoutEvaluation)
{
    // Taken once for all rounds: no run may change the tree, so the same list holds to the end.
    const std::vector<std::string> before = ListFiles(Root());
    for (const char* hostile : kHostile) {
        const std::string v = hostile;
        struct Case {
            const char* id;
            std::vector<std::string> params;
            std::string input;
        };
        const Case cases[] = {
            {"operation", {v}, ""},
            {"start-home", {"asndsc", v, "1", "1"}, Input("c5")},
            {"start-duration", {"asndsc", "/h1", v, "1"}, Input("c5")},
            {"start-collection", {"asndsc", "/h1", "1", "1"},
             "col_name= " + v + "\r\ncdf_file= c5.cdf\r\n"},
            {"start-results-file", {"asndsc", "/h1", "1", "1"},
             "col_name= c5\r\ncdf_file= " + v + "\r\n"},
            {"start-data-file", {"asndsc", "/h1", "1", "1"},
             "col_name= c5\r\ncdf_file= c5.cdf\r\ndat_file= " + v + "\r\n"},
            {"start-event-set", {"asndsc", "/h1", "1", "1"}, Input("c5", "fdf_file= " + v + "\r\n")},
            {"stop-job-id", {"asndcc", "/h1", v}, Input("c1")},
            {"format-collection", {"asndfmt", "/h1"},
             "col_name= " + v + "\r\ncdf_file= c1.cdf\r\nservice= ONYX\r\nusername= scowl\r\n"},
            {"delete-files-collection", {"asnddcf", "/h1", v, "c1.cdf"}, ""},
            {"delete-files-results", {"asnddcf", "/h1", "c1", v}, ""},
            {"delete-formatted-collection", {"asnddfd", "/h1", v, "scowl", "x", "ONYX"}, ""},
            {"delete-formatted-number", {"asnddfd", "/h1", "c1", "scowl", "x", "ONYX", v}, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + " <" + v + ">");
            // An empty data file name means "NAME.dat", a valid choice.
            if (v.empty() && std::string(c.id) == "start-data-file")
                continue;
            ExpectRefused(RunJob(c.params, c.input), v, before);
        }
    }
}

TEST_F(NodeRefusal, ValuesThatAreNoNamesStayPlainText)
{
    // The password and the user of a delete are only compared, never
    // evaluated, so any text is acceptable there.
    const std::vector<std::string> before = ListFiles(Root());
    for (const char* hostile : kHostile) {
        SCOPED_TRACE(hostile);
        // No record has the service NOSUCH, so there is nothing to delete and the job completes,
        // whatever the user and password contain.
        JobRun run = RunJob({"asnddfd", "/h1", "c1", hostile, hostile, "NOSUCH"});
        EXPECT_EQ("Formatted data deleted: 0.\r\n", Completed(run));
        EXPECT_EQ(before, ListFiles(Root()));
        for (const std::string& canary : m_canaries)
            EXPECT_FALSE(FileExists(canary)) << canary;
    }
}

}  // namespace

namespace {

using StartInputFuzz = NodeTreeTest;

// Every file of the tree with its bytes, the jobs' own folder left out.
std::map<std::string, std::string> TreeState(const std::string& root)
{
    // Keyed by path with the bytes as value, so comparing two states shows added, removed and
    // changed files alike.
    std::map<std::string, std::string> state;
    // Paths are relative to the root and have no leading slash. "var/jobs/" is nine characters, so
    // this tests for that prefix.
    for (const std::string& file : ListFiles(root))
        if (file.compare(0, 9, "var/jobs/") != 0)
            state[file] = ReadUnixFile(root + "/" + file);
    return state;
}

// Mutated start input files of collections that trace no time: a file the
// script refuses fails with one of its own reasons (never an error of the
// script itself) and leaves the node tree as it was; a file it takes
// completes and changes only collection files that the input names; no
// running marker or results lock stays behind either way.
TEST_F(StartInputFuzz, MutatedInputFilesAreTakenOrRefusedWithoutTrace)
{
    // The seeds cover the shortest input, limits, several event sets, a destination, bare newlines
    // as line ends, and a results file whose name differs from the collection's.
    const std::vector<std::string> corpus = {
        Input("c1"),
        Input("c2", "fdf_file= ony_all.fdf\r\nfdf_file= ony_io.fdf\r\nregid= 1 1 6 11 5 onyx\r\n"
                    "regid= 1 1 7 2 5 onyx\r\nmax_cdf= 100000\r\n"),
        Input("c3", "fdf_file= ony_io.fdf\r\nregid= 1 1 0 0 5 onyx\r\nmax_cdf= 300\r\n" + Destination("0")),
        "col_name= c4\ncdf_file= results.cdf\nfdf_file= ony_all.fdf\n",
        // Found by this driver: a limit's number with leading zeros stopped the script.
        Input("c5", "regid= 1 1 0 00009 5 onyx\r\n"),
    };
    // Field names, line ends and values that sit near the script's rules. "0009" and "010" aim at
    // the reading of numbers: taken as octal, the first is invalid and the second is 8.
    const std::vector<std::string> tokens = {"col_name= ", "cdf_file= ", "dat_file= ", "fdf_file= ", "regid= ",
                                             "max_cdf= ", "service= ", "username= ", "password= ", "\r\n", "\n",
                                             "ony_all.fdf", "../", ".cdf", " 6 ", " 7 ", "0009", "010"};
    int completed = 0;
    int checked = qelfuzz::Run(corpus, tokens, qelfuzz::Rounds(1500), [&](const std::string& input) {
        // Taken anew for each input, because a collection that completed earlier leaves its files
        // in the tree.
        const std::map<std::string, std::string> before = TreeState(Root());
        JobRun run = RunJob({"asndsc", "/h1", "0", "1"}, input, 7);
        // A failure here leaves only this call of the lambda, not the whole test.
        ASSERT_TRUE(run.outcome.exited) << run.outcome.rest;
        const std::map<std::string, std::string> after = TreeState(Root());
        for (const auto& file : after) {
            EXPECT_EQ(std::string::npos, file.first.find(".run")) << file.first;
            EXPECT_EQ(std::string::npos, file.first.find(".lock")) << file.first;
        }
        if (run.outcome.exitCode != 0) {
            EXPECT_TRUE(Failed(run)) << run.outcome.rest;
            // "The job script failed" stands for an error inside the script. A refusal has to give
            // a reason of its own instead.
            EXPECT_EQ(std::string::npos, run.outcome.rest.find("The job script failed")) << run.outcome.rest;
            EXPECT_TRUE(before == after) << "a refused input changed the node tree";
            return;
        }
        ++completed;
        // No format flag is passed, so the completion message is the last report even when the
        // input names a destination.
        EXPECT_TRUE(!run.reports.empty() && run.reports.back() == NodeMessage(158)) << run.outcome.rest;
        for (const auto& file : after) {
            auto old = before.find(file.first);
            if (old != before.end() && old->second == file.second)
                continue;
            // The prefix is 20 characters long. In "h1/ovlo/collections/c1.dat" the last dot is at
            // 22, so the name cut out below is the 2 characters "c1", and the input must contain
            // it.
            const std::string dir = "h1/ovlo/collections/";
            EXPECT_EQ(0u, file.first.rfind(dir, 0)) << file.first;
            EXPECT_NE(std::string::npos, input.find(file.first.substr(dir.size(), file.first.rfind('.') -
                                                                                      dir.size())))
                << file.first << " is not named by the input";
        }
        // The loop above sees only files that exist afterwards, so removals need this pass over
        // the earlier state.
        for (const auto& file : before)
            EXPECT_TRUE(after.count(file.first)) << file.first << " was removed";
    });
    // Together these two show that both branches were reached: more inputs completed than the five
    // seeds, and at least one was refused. Without them a script that took or refused everything
    // could pass.
    EXPECT_GT(completed, int(corpus.size()));
    EXPECT_LT(completed, checked);
}

}  // namespace
