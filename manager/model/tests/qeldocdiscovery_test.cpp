// Discovery: the report reader's steps, a table of report texts to
// repository state (malformed reports included), the discovery job, and the
// console node synchronisation.
#include "qeldocfixture.h"
#include "qelfuzz.h"

#include "qelcollection.h"
#include "qeldb.h"
#include "qelfdf.h"
#include "qelinstallation.h"
#include "qelnavview.h"
#include "qelnode.h"
#include "qelservice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qeltest {
namespace {

// Tests the reader's building blocks one at a time. They work on the text in place and cut off
// what they have read, so both the value and the remaining text are compared after each step. A
// failing step may still have consumed blanks or a keyword, as several rows show.
TEST(DiscoveryReader, StepsConsumeWhatTheyRead)
{
    enum Step { Skip, Match, IsNext, Token, Line, Home, Version, KeyToken, KeyLine };
    struct Case {
        Step step;
        const char* text;
        // Null for the steps that take no keyword argument: the skipping, the plain token and
        // line, and the home and version steps, which look for fixed words of their own.
        const char* keyword;
        bool result;
        const char* value;
        // What must be left for the next step. For " fac_ver: 1.0" read with "fac_name:" only the
        // leading blank is gone, so another keyword can still be tried on the same text.
        const char* rest;
    } cases[] = {
        {Skip, " \t\r\n x y", nullptr, true, "", "x y"},
        {Skip, " \r\n ", nullptr, true, "", ""},
        {Match, "Service = onyx", "Service =", true, "", " onyx"},
        {Match, "Service= onyx", "Service =", false, "", "Service= onyx"},
        {Match, "service = onyx", "Service =", false, "", "service = onyx"},
        {IsNext, "  fdf_file: a.fdf", "fdf_file:", true, "", "fdf_file: a.fdf"},
        {IsNext, "fdf_file:a.fdf", "fdf_file:", false, "", "fdf_file:a.fdf"},
        {IsNext, "fdf_file:", "fdf_file:", true, "", "fdf_file:"},
        {IsNext, "", "fdf_file:", false, "", ""},
        {Token, "abc def", nullptr, true, "abc", " def"},
        {Token, "abc", nullptr, true, "abc", ""},
        {Token, " abc", nullptr, false, "", " abc"},
        {Line, "a line\r\nnext", nullptr, true, "a line", "\r\nnext"},
        {Line, "\r\nnext", nullptr, false, "", "\r\nnext"},
        {Line, "no line end", nullptr, false, "", "no line end"},
        {Home, "\r\n Ardune home: /opt/a\r\nService", nullptr, true, "/opt/a", "\r\nService"},
        {Home, "Ardune home:/opt/a", nullptr, true, "/opt/a", ""},
        {Home, "Ardune home:   ", nullptr, false, "", ""},
        {Home, "Ardune  home: /opt/a", nullptr, false, "", "Ardune  home: /opt/a"},
        {Version, " Trace CLI version = 8.0.4 fdf_file:", nullptr, true, "8.0.4", " fdf_file:"},
        {Version, " Trace CLI version= 8.0.4", nullptr, false, "", "Trace CLI version= 8.0.4"},
        {KeyToken, " fac_name: kernel vendor:", "fac_name:", true, "kernel", " vendor:"},
        {KeyToken, " fac_ver: 1.0", "fac_name:", false, "", "fac_ver: 1.0"},
        {KeyToken, " fac_name:   ", "fac_name:", false, "", ""},
        {KeyLine, " comment:  Kernel events\r\nfdf_file:", "comment:", true, "Kernel events", "\r\nfdf_file:"},
        {KeyLine, " comment:\r\nThe next line\r\n", "comment:", true, "The next line", "\r\n"},
        {KeyLine, " comment: no line end", "comment:", false, "", "no line end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " on '" << c.text << "'");
        QELSeam::Reset();
        LythString text(c.text), value;
        // Starts as true for the Skip step, which returns nothing. Its rows expect true.
        bool result = true;
        switch (c.step) {
        case Skip: QELDoc::SkipWhiteSpace(text); break;
        case Match: result = QELDoc::MatchKeyword(text, c.keyword); break;
        case IsNext: result = QELDoc::IsNextToken(text, c.keyword); break;
        case Token: result = QELDoc::TakeToken(text, value); break;
        case Line: result = QELDoc::TakeLine(text, value); break;
        case Home: result = QELDoc::ParseHome(text, value); break;
        case Version: result = QELDoc::ParseCliVersion(text, value); break;
        case KeyToken: result = QELDoc::ParseKeywordToken(text, c.keyword, value); break;
        case KeyLine: result = QELDoc::ParseKeywordLine(text, c.keyword, value); break;
        }
        EXPECT_EQ(c.result, result);
        // The value starts empty, and the failing rows expect it empty as well: a step that finds
        // nothing must not leave part of a value behind.
        EXPECT_STREQ(c.value, value.GetString());
        EXPECT_STREQ(c.rest, text.GetString());
        bool keywordStep = c.step == KeyToken || c.step == KeyLine;
        // Separates the two ways a keyword step can fail. " fac_name:   " holds the keyword but no
        // value, which is an error; " fac_ver: 1.0" does not hold "fac_name:" at all, which is a
        // plain no and stays silent.
        bool parseError = keywordStep && !c.result && std::string(c.text).find(c.keyword) != std::string::npos;
        // A value read is logged; only a keyword without value is an error.
        EXPECT_EQ(keywordStep && (c.result || parseError) ? 1u : 0u, QELSeam::LogLines().size());
        if (parseError) {
            EXPECT_EQ("Error parsing Trace discovery data\n", QELSeam::LogLines().at(0));
        }
    }
}

// The report a node of the two-process test gives: two homes, each with
// two services, a version and one file.
std::string RaceReport()
{
    // Built as two equal sections that differ just in their home. One node's report thus gives 2
    // homes, 4 services, 2 versions and 2 files, and the row counts of the two-process test follow
    // from that.
    std::string report;
    for (const char* home : {"/opt/race/a", "/opt/race/b"})
        report += std::string("Ardune home: ") + home + "\r\nService = onyx SID = ONYX\r\nService = test SID = TST\r\n"
                  "Trace CLI version = 9.1\r\n" + "fdf_file: a.fdf\r\nfac_name: prod\r\nfac_ver: 1.0\r\nfac_num: 1\r\n"
                  "vendor: Ardune\r\nclass: base\r\ncomment: Some events\r\n";
    return report;
}

// Shared by the children, which create this many nodes, and the parent, which derives its expected
// totals from it: 60 nodes give 120 homes and 240 services.
const int kRaceNodes = 60;

// One facility definition file record of a report.
std::string Record(const std::string& file, const std::string& product, const std::string& set,
                   const std::string& comment = "Some events\r\n", const std::string& number = "1")
{
    // The record stops right after the comment and adds no line end, so the comment argument must
    // bring its own. Without one the comment cannot be read and the record is dropped, a case that
    // the table below builds by hand.
    return "fdf_file: " + file + "\r\nfac_name: " + product + "\r\nfac_ver: 1.0\r\nfac_num: " + number +
           "\r\nvendor: Ardune\r\nclass: " + set + "\r\ncomment: " + comment;
}

// Reads the stored rows back through the program's own manager classes and turns them into sorted
// texts. Sorting makes the comparisons independent of the order in which the managers deliver
// their rows.
class Discovery : public DocTest {
protected:
    std::vector<std::string> Homes(const std::string& node)
    {
        QELEnvironmentMgr homes;
        EXPECT_TRUE(homes.GetEnvironments(node.c_str()).Succeeded());
        std::vector<std::string> names;
        for (POSITION pos = homes.GetHeadPosition(); pos != nullptr;)
            names.push_back(static_cast<QELEnviron*>(homes.GetNext(pos))->GetName().GetString());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Services(const std::string& node, const std::string& home)
    {
        // A home that does not exist is no failure here: the load succeeds and the list stays
        // empty, which the table below relies on for homes that were removed.
        QELServiceMgr services;
        EXPECT_TRUE(services.GetServices(node.c_str(), home.c_str()).Succeeded());
        std::vector<std::string> names;
        for (POSITION pos = services.GetHeadPosition(); pos != nullptr;) {
            QELService* p = static_cast<QELService*>(services.GetNext(pos));
            // Name and SID are joined as in "onyx=ONYX", so a pair with the wrong SID shows up in
            // the same comparison.
            names.push_back(std::string(p->GetName().GetString()) + "=" + p->GetSID().GetString());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Files(const std::string& node, const std::string& home)
    {
        QELFdfFileMgr files;
        EXPECT_TRUE(files.GetFdfFiles(node.c_str(), home.c_str()).Succeeded());
        std::vector<std::string> names;
        for (POSITION pos = files.GetHeadPosition(); pos != nullptr;) {
            QELFdfFile* p = static_cast<QELFdfFile*>(files.GetNext(pos));
            // Gives texts like "a.fdf:prod/base:Some events". The mutation test takes them apart
            // again at the first colon, so this form and that code have to change together.
            names.push_back(std::string(p->GetFileName().GetString()) + ":" + p->GetProductName().GetString() + "/" +
                            p->GetEventSetName().GetString() + ":" + p->GetDescription().GetString());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Tells a home that does not exist, "<no home>", from a home without a version, which gives an
    // empty text.
    std::string Version(const std::string& node, const std::string& home)
    {
        int id = 0;
        LythString version;
        if (QELEnviron::GetEnvironmentID(node.c_str(), home.c_str(), id).Failed())
            return "<no home>";
        QELEnviron::GetCliVersion(id, version);
        return version.GetString();
    }
    // Rows of a table whose environment no longer exists.
    int Orphans()
    {
        // Adds up the service and file rows that point to no existing home. The managers reach
        // rows through their home and would not show these, so the tables are asked directly.
        int n = 0;
        for (const char* table : {"qel_cli_fdf_file", "qel_cli_service"}) {
            std::string sql = std::string("SELECT COUNT(*) FROM ") + table +
                              " WHERE environment_id NOT IN (SELECT environment_id FROM qel_cli_environment)";
            n += std::stoi(Query(sql.c_str(), {}, "I")[0][0]);
        }
        return n;
    }
};

// Runs each report against node alpha, which starts with two seeded homes, and compares the
// answer, the node's status, the list of homes and the rows of one chosen home. The rows share one
// database, so the end of the loop has to restore the seeded homes before the next case.
TEST_P(Discovery, ReportsUpdateTheNodesHomes)
{
    const std::string seeded[] = {"/opt/ardune", "/opt/ardune2"};
    struct Case {
        const char* name;
        std::string report;
        // Set before the report so that the effect on existing bits is visible. In this table a
        // report that stores at least one file ends at 0x03 whatever was there before, as 0x18
        // shows; the others keep the old bits and add 0x08, so 0x01 becomes 0x09 and 0x03 becomes
        // 0x0b.
        int statusBefore;
        // False when part of the text could not be read or a home was skipped, even if other homes
        // were stored, so it can be false beside a status of 0x03. A file left out for its
        // facility number, or a comment cut short, leaves it true.
        bool result;
        int statusAfter;
        std::vector<std::string> homes;     // alpha's homes afterwards
        // May also be a home that must not exist afterwards. Its expected services and files are
        // then empty and its version is "<no home>".
        const char* home;                   // a home whose rows are checked
        std::vector<std::string> services;
        std::vector<std::string> files;
        const char* version;
        const char* logLine;                // a line the reading wrote (nullptr: none checked)
        // Left out by the rows that do not need it, which leaves it empty. The cut-off report uses
        // it to store a home first, so that there are rows to lose.
        std::string before;                 // a report applied first (empty: none)
    } cases[] = {
        {"an empty report", "", 0x01, true, 0x09, {seeded[0], seeded[1]}, "/opt/ardune2", {}, {}, "", nullptr},
        {"one complete home",
         "Ardune home: /opt/new\r\nService = onyx SID = ONYX\r\nService = test SID = TST\r\n"
         "Trace CLI version = 9.1\r\n" + Record("a.fdf", "prod", "base") + Record("b.fdf", "prod", "io"),
         0x18, true, 0x03, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {"onyx=ONYX", "test=TST"},
         {"a.fdf:prod/base:Some events", "b.fdf:prod/io:Some events"}, "9.1", "This ardune home has 2 facilities."},
        {"only a skipped service pair and no records",
         "Ardune home: /opt/ardune2\r\nService = NO_SERVICE SID = NO_SID\r\n", 0x01, true, 0x09,
         {"/opt/ardune"}, "/opt/ardune2", {}, {}, "<no home>", " Service = NO_SERVICE"},
        {"a home that collections use is kept without records", "Ardune home: /opt/ardune\r\n", 0x01, true, 0x09,
         {"/opt/ardune", "/opt/ardune2"}, "/opt/ardune", {"onyx=ONYX", "test=TST"},
         {"kernel.fdf:kernel/base:Kernel base events", "kernelio.fdf:kernel/io:Kernel I/O events",
          "rdbms.fdf:rdbms/sql:SQL events"},
         "8.0.4", "Keeping Ardune home '/opt/ardune'"},
        // A section that could not be read to its end says nothing about
        // what is installed: its home is not removed.
        {"a service keyword without its blank ends the home unread",
         "Ardune home: /opt/new\r\nService= onyx SID = ONYX\r\n" + Record("a.fdf", "prod", "base"), 0x01, false,
         0x09, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {}, {}, "",
         "could not be read to its end"},
        {"a service pair without its SID ends the home unread",
         "Ardune home: /opt/new\r\nService = onyx\r\n" + Record("a.fdf", "prod", "base"), 0x01, false, 0x09,
         {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {}, {}, "", "could not be read to its end"},
        {"two homes, the second without records",
         "Ardune home: /opt/new\r\n" + Record("a.fdf", "prod", "base") + "Ardune home: /opt/new2\r\n", 0x18, true,
         0x03, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new2", {}, {}, "<no home>", nullptr},
        {"an empty comment takes the next line",
         "Ardune home: /opt/new\r\n" + Record("a.fdf", "prod", "base", "\r\nThe next line\r\n"), 0x00, true, 0x03,
         {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {}, {"a.fdf:prod/base:The next line"}, "", nullptr},
        {"a description without line end drops its record and keeps its home",
         "Ardune home: /opt/new\r\nfdf_file: a.fdf fac_name: p fac_ver: 1 fac_num: 1 vendor: V class: c comment: x",
         0x00, false, 0x08, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {}, {}, "",
         "Error parsing Trace discovery data"},
        {"a report cut off inside a home's first record keeps the home and its rows",
         "Ardune home: /opt/new\r\nService = onyx SID = ONYX\r\nfdf_file: a.fdf\r\nfac_name: prod\r\nfac_", 0x03,
         false, 0x0b, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {"onyx=ONYX"},
         {"a.fdf:prod/base:Some events"}, "9.1", "could not be read to its end",
         "Ardune home: /opt/new\r\nService = onyx SID = ONYX\r\nTrace CLI version = 9.1\r\n" +
             Record("a.fdf", "prod", "base")},
        {"a file keyword without value after a record keeps the home",
         "Ardune home: /opt/new\r\n" + Record("a.fdf", "prod", "base") + "fdf_file:", 0x00, false, 0x03,
         {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {}, {"a.fdf:prod/base:Some events"}, "", nullptr},
        {"a record without class ends its home unread, the next home is read",
         "Ardune home: /opt/new\r\nfdf_file: a.fdf fac_name: p fac_ver: 1 fac_num: 1 vendor: V\r\n"
         "Ardune home: /opt/new2\r\n" + Record("b.fdf", "prod", "base"),
         0x00, false, 0x03, {"/opt/ardune", "/opt/ardune2", "/opt/new", "/opt/new2"}, "/opt/new2", {},
         {"b.fdf:prod/base:Some events"}, "", nullptr},
        {"text before the first home ends the report", "junk\r\nArdune home: /opt/new\r\n" +
                                                           Record("a.fdf", "p", "s"),
         0x01, false, 0x09, {seeded[0], seeded[1]}, "/opt/new", {}, {}, "<no home>",
         "holds text that is not a home section"},
        // Values that their columns cannot hold are dealt with one by one.
        {"a home longer than its column is skipped, the next home and the status are read",
         "Ardune home: /" + std::string(300, 'x') + "\r\nService = onyx SID = ONYX\r\n" + Record("a.fdf", "p", "s") +
             "Ardune home: /opt/new\r\n" + Record("b.fdf", "prod", "base"),
         0x00, false, 0x03, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {},
         {"b.fdf:prod/base:Some events"}, "", "is longer than 255"},
        {"a facility number that is no whole number leaves its file out",
         "Ardune home: /opt/new\r\n" + Record("a.fdf", "prod", "base", "Some events\r\n", "5x") +
             Record("b.fdf", "prod", "io", "Some events\r\n", "99999999999") + Record("c.fdf", "prod", "sql"),
         0x00, true, 0x03, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {},
         {"c.fdf:prod/sql:Some events"}, "", "Event set file 'a.fdf' of Ardune home '/opt/new' not stored: its "
                                             "fac_num '5x' is not a whole number."},
        {"an over-long comment is cut to its column",
         "Ardune home: /opt/new\r\n" + Record("a.fdf", "prod", "base", std::string(2100, 'c') + "\r\n"), 0x00, true,
         0x03, {"/opt/ardune", "/opt/ardune2", "/opt/new"}, "/opt/new", {}, {"a.fdf:prod/base:" + std::string(2000, 'c')},
         "", "Event set file 'a.fdf' of Ardune home '/opt/new': its comment of 2100 characters is cut to 2000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.before.empty()) {
            // The reports name the node "Alpha" while its rows are read as "alpha": the document
            // must find the node whatever the case of its name.
            ASSERT_TRUE(doc_->ProcessDiscoveryOutput(c.before.c_str(), "Alpha"));
        }
        // Follows the preparing report, because that report changes the status too. The log is
        // cleared afterwards for the same reason.
        ASSERT_TRUE(QELNode::SetStatus("alpha", c.statusBefore).Succeeded());
        QELSeam::Reset();

        EXPECT_EQ(c.result ? TRUE : FALSE, doc_->ProcessDiscoveryOutput(c.report.c_str(), "Alpha"));

        // Starts at a value that no row expects, so a status that was not filled in cannot pass.
        int status = -1;
        ASSERT_TRUE(QELNode::GetStatus("alpha", status).Succeeded());
        EXPECT_EQ(c.statusAfter, status);
        // The complete list is compared, so it catches a home removed by mistake as well as one
        // added.
        EXPECT_EQ(c.homes, Homes("alpha"));
        EXPECT_EQ(c.services, Services("alpha", c.home));
        EXPECT_EQ(c.files, Files("alpha", c.home));
        EXPECT_EQ(c.version, Version("alpha", c.home));
        if (c.logLine) {
            // At least one match is enough, because a report with several homes may write the same
            // line more than once.
            EXPECT_GE(LogLinesWith(c.logLine), 1) << c.logLine;
        }
        EXPECT_EQ(0, Orphans()) << "no service or file row outlives its home";
        EXPECT_TRUE(QELSeam::MessageNumbers().empty());

        // Back to the seeded homes for the next case.
        for (const char* extra : {"/opt/new", "/opt/new2"}) {
            // The file and service rows go before their home, since these statements find them
            // through the home's row. Deleting the home first would leave them behind as orphans
            // and fail the next case.
            Change("DELETE FROM qel_cli_fdf_file WHERE environment_id IN (SELECT environment_id FROM "
                   "qel_cli_environment WHERE ardune_home=:1)", {T(extra)});
            Change("DELETE FROM qel_cli_service WHERE environment_id IN (SELECT environment_id FROM "
                   "qel_cli_environment WHERE ardune_home=:1)", {T(extra)});
            Change("DELETE FROM qel_cli_environment WHERE ardune_home=:1", {T(extra)});
        }
        // The report with just a skipped service pair makes the document remove /opt/ardune2, so
        // it is put back here, empty as before. /opt/ardune cannot disappear, because collections
        // use it.
        if (Homes("alpha").size() < 2) {
            ASSERT_TRUE(QELEnviron::RepositoryInsert("alpha", "/opt/ardune2").Succeeded());
        }
    }
}

TEST_P(Discovery, AnUnknownNodeStopsTheReport)
{
    // The two calls fail at different points: a report with a home stops when that home is to be
    // handled for the node, the empty one when the node's status is needed.
    EXPECT_FALSE(doc_->ProcessDiscoveryOutput("Ardune home: /opt/a\r\n", "nosuch"));
    EXPECT_EQ(1, LogLinesWith("Error During Environment Discovery."));
    EXPECT_FALSE(doc_->ProcessDiscoveryOutput("", "nosuch")) << "the node's status cannot be read";
}

TEST_P(Discovery, TheJobAsksTheNodeForItsReport)
{
    LONG id = 0;
    // The number that the seam gives to the next job, so the identifier handed back can be
    // recognised.
    QELJobSeam::SetNextJobID(4711);
    ASSERT_TRUE(doc_->SubmitDiscoveryJob("Alpha", &id));
    EXPECT_EQ(4711, id);
    ASSERT_EQ(1u, QELJobSeam::Jobs().size());
    const QELSeamJob& job = QELJobSeam::Jobs()[0];
    EXPECT_EQ("", job.jobName);
    EXPECT_EQ(JobScript(), job.script);
    EXPECT_EQ("", job.inputFile);
    EXPECT_EQ("/R=I", job.schedule);
    // The node goes to the console as the caller spelled it. It is not turned into the lower case
    // that the repository uses.
    EXPECT_EQ("Alpha", job.node);
    EXPECT_EQ("", job.user);
    EXPECT_EQ("", job.password);
    EXPECT_FALSE(job.batch);
    EXPECT_TRUE(job.readOnly);
    EXPECT_EQ(std::vector<std::string>{"asndflis"}, job.params);
    EXPECT_EQ(1, LogLinesWith("Attempting to submit discovery job  to node Alpha."));

    // Makes the console turn down the next job. The attempt is still recorded, so it counts in the
    // number of jobs checked at the end.
    QELJobSeam::PushCreateResult(FALSE);
    EXPECT_FALSE(doc_->SubmitDiscoveryJob("alpha", &id)) << "the console's refusal";

    RemoveJobScript();
    // Answers the message about the script that is gone. The answer has to be queued before the
    // call, because the message is shown during it.
    QELSeam::PushAnswer(IDCANCEL);
    EXPECT_FALSE(doc_->SubmitDiscoveryJob("alpha", &id));
    // Two are the accepted job and the refused one. The third attempt ended at the message, before
    // the console was asked.
    EXPECT_EQ(2u, QELJobSeam::Jobs().size()) << "nothing submitted without the script";
    EXPECT_EQ(std::vector<unsigned>{4}, QELSeam::MessageNumbers());
}

TEST_P(Discovery, ConsoleNodesAreMirrored)
{
    // Puts in a node whose discovery is still marked as pending, to see that being listed by the
    // console does not by itself make a node active.
    ASSERT_TRUE(QELNode::RepositoryInsert("pending", "", "", QELNODE_DISCOVERY_PENDING).Succeeded());
    // The console lists alpha (its own spelling), a new node, and the
    // pending one; beta (a collection uses it) and gamma (none does) are gone.
    QELDocSeam::SetObjectList("NODE", "", {"ALPHA", "Delta", "Pending"});
    QELDocSeam::SetObjectList("DATABASE", "ALPHA", {"onyx", "test"});
    QELNavView navigator;
    // Clears the log after the preparation, because the lines counted below must come from the
    // synchronisation alone.
    QELSeam::Reset();
    QELNodeMgr nodes;

    ASSERT_TRUE(nodes.DiscoverFromConsole(&navigator));

    // The nodes are asked for once, then the databases of each node in the order of the list. The
    // names go out in the console's spelling.
    std::vector<std::string> calls = {"NODE|||0", "DATABASE|ALPHA|NODE|0", "DATABASE|Delta|NODE|0",
                                      "DATABASE|Pending|NODE|0"};
    EXPECT_EQ(calls, QELDocSeam::ObjectListCalls());
    std::vector<std::string> spelled;
    CStringList& discovered = GetDiscoveredNodeList();
    for (POSITION pos = discovered.GetHeadPosition(); pos != nullptr;)
        spelled.push_back(static_cast<LPCSTR>(discovered.GetNext(pos)));
    // The list holds the newest node first, so it comes out in the reverse of the console's order.
    EXPECT_EQ((std::vector<std::string>{"Pending", "Delta", "ALPHA"}), spelled);

    // Three nodes come from the console and the fourth is beta, added after them because a
    // collection still uses it. Gamma is in neither group.
    ASSERT_EQ(4u, QELDocSeam::NavNodes().size());
    EXPECT_EQ("ALPHA", QELDocSeam::NavNodes()[0].node);
    EXPECT_EQ((std::vector<std::string>{"onyx", "test"}), QELDocSeam::NavNodes()[0].services);
    EXPECT_EQ("Delta", QELDocSeam::NavNodes()[1].node);
    EXPECT_EQ("beta", QELDocSeam::NavNodes()[3].node) << "kept for its collection, shown without services";
    EXPECT_TRUE(QELDocSeam::NavNodes()[3].services.empty());

    Rows rows = Query("SELECT node_name, node_active FROM qel_cli_node ORDER BY node_name", {}, "TI");
    // ALPHA updates the existing row rather than adding a second one, and Delta is stored as
    // "delta". Pending is listed by the console but stays at 0, because its last discovery did not
    // finish; beta is at 0 because the console no longer lists it.
    Rows expected = {{"alpha", "1"}, {"beta", "0"}, {"delta", "1"}, {"pending", "0"}};
    EXPECT_EQ(expected, rows) << "gamma, unused, is deleted; names stay lower case";
    EXPECT_EQ(1, LogLinesWith("Tavo Discovered Node(NEW): Delta"));
    EXPECT_EQ(1, LogLinesWith("Node Pending Set Inactive: Last Discovery Failed"));
    EXPECT_EQ(1, LogLinesWith("Tavo Discovery: Node beta Set Inactive"));
    EXPECT_EQ(1, LogLinesWith("Service onyx Discovered From Tavo on Node ALPHA."));
    EXPECT_TRUE(QELSeam::MessageNumbers().empty());
    EXPECT_EQ(std::vector<std::string>{"Retrieving Nodes From Discovery Cache..."}, QELJobSeam::StatusTexts());
}

TEST_P(Discovery, ConsoleAnswersThatStopTheMirror)
{
    QELNodeMgr nodes;
    QELNavView navigator;
    // Taken before any call, so that the same rows can be expected after an empty answer and after
    // an unusable one.
    const Rows before = Query("SELECT node_name, node_active FROM qel_cli_node ORDER BY node_name", {}, "TI");

    // No nodes at all: the repository's nodes stay as they are.
    EXPECT_TRUE(nodes.DiscoverFromConsole(&navigator));
    EXPECT_EQ(1, LogLinesWith("Discovery returned no nodes."));
    EXPECT_EQ(before, Query("SELECT node_name, node_active FROM qel_cli_node ORDER BY node_name", {}, "TI"));

    QELDocSeam::SetConsoleReachable(false);
    QELSeam::Reset();
    EXPECT_FALSE(nodes.DiscoverFromConsole(&navigator));
    EXPECT_EQ(std::vector<unsigned>{16}, QELSeam::MessageNumbers());
    QELDocSeam::SetConsoleReachable(true);

    // An element that is no name.
    SAFEARRAYBOUND bound = {1, 0};
    VARIANT answer;
    V_VT(&answer) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&answer) = SafeArrayCreate(VT_VARIANT, 1, &bound);
    LONG at = 0;
    VARIANT number;
    V_VT(&number) = VT_I4;
    // A number where the console should give a name. The array itself is well formed, so the check
    // of the element is what has to stop the synchronisation.
    V_I4(&number) = 7;
    SafeArrayPutElement(V_ARRAY(&answer), &at, &number);
    QELDocSeam::SetObjectListRaw("NODE", "", answer);
    // Releases the array together with its element.
    VariantClear(&answer);
    QELSeam::Reset();
    EXPECT_FALSE(nodes.DiscoverFromConsole(&navigator));
    EXPECT_EQ(std::vector<unsigned>{5}, QELSeam::MessageNumbers());
    // The unusable element must be noticed before the repository is touched, because a half-read
    // list would make the remaining nodes look as if they were gone.
    EXPECT_EQ(before, Query("SELECT node_name, node_active FROM qel_cli_node ORDER BY node_name", {}, "TI"));
}

// Two trace managers sharing one repository discover the same nodes at the
// same moment (this program started twice in its race role): every node,
// home, service and version is stored once, and neither program meets a
// failure or shows a message.
TEST_P(Discovery, TwoProcessesDiscoverTheSameNodesAtOnce)
{
    char eventName[64];
    // The process number keeps two test programs that run at the same time from meeting on the
    // same event.
    snprintf(eventName, sizeof eventName, "qel-discovery-race-%lu", (unsigned long)GetCurrentProcessId());
    // Manual reset and not yet signalled: one SetEvent lets both children go, and a child that
    // begins to wait a little later still finds it set. An auto-reset event would release just one
    // of them.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, eventName);
    ASSERT_NE(nullptr, go);
    // Each child counts itself ready here before it waits for go, so both
    // start their work at the same moment.
    HANDLE ready = CreateSemaphoreA(nullptr, 0, 2, (std::string(eventName) + "-ready").c_str());
    ASSERT_NE(nullptr, ready);
    // Both variables must be set before the children start, because a child gets a copy of this
    // process's environment when it is created.
    ASSERT_TRUE(SetEnvironmentVariableA("QEL_TEST_REPOSITORY", db_->Connect().c_str()));
    ASSERT_TRUE(SetEnvironmentVariableA("QEL_SQL_SERVICES", getenv("QEL_SQL_SERVICES")));
    // Under Winelib the module is named x.exe; x.exe.so is what starts.
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string program = module;
    // Appends the ending unless the name has it already, so a module reported as x.exe is started
    // as x.exe.so.
    if (program.size() < 3 || program.compare(program.size() - 3, 3, ".so") != 0)
        program += ".so";
    HANDLE children[2] = {};
    for (HANDLE& child : children) {
        // The program is quoted in case its path holds blanks. The line is built as a string of
        // its own because CreateProcess needs a buffer that it may write to.
        std::string line = "\"" + program + "\" --discovery-race " + eventName;
        STARTUPINFOA si = {sizeof si};
        PROCESS_INFORMATION pi;
        ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            << line;
        // The thread handle is not used. The process handle is kept for the wait and the exit
        // code.
        CloseHandle(pi.hThread);
        child = pi.hProcess;
    }
    // Each successful wait takes one count, so two of them mean that both children have connected
    // and opened the event.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 60000)) << "a child is not ready";
    SetEvent(go);
    // Waits for both to end, for 100 seconds at the most. A child that hangs fails here and is
    // ended in the loop below.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, children, TRUE, 100000));
    for (HANDLE child : children) {
        DWORD status = 99;
        GetExitCodeProcess(child, &status);
        // The child's exit code is the number of its failed steps and messages, or a number from
        // 101 to 103 when it could not set itself up.
        EXPECT_EQ(0u, status) << "failed steps and messages of one discovery";
        TerminateProcess(child, 99);   // only one that hangs
        CloseHandle(child);
    }
    CloseHandle(go);
    CloseHandle(ready);

    auto count = [](const char* sql) { return Query(sql, {}, "I")[0][0]; };
    const std::string nodes = std::to_string(kRaceNodes);
    // Together with the count of distinct names below this finds duplicates: a node stored twice
    // would raise the first number and not the second.
    EXPECT_EQ(nodes, count("SELECT COUNT(*) FROM qel_cli_node WHERE node_name LIKE 'race%'"));
    EXPECT_EQ(nodes, count("SELECT COUNT(DISTINCT node_name) FROM qel_cli_node WHERE node_name LIKE 'race%'"));
    // Each node's report names two homes. A home stored by both processes would take the number
    // above 120.
    EXPECT_EQ(std::to_string(2 * kRaceNodes),
              count("SELECT COUNT(*) FROM qel_cli_environment e JOIN qel_cli_node n ON n.node_id = e.node_id "
                    "WHERE n.node_name LIKE 'race%'"));
    EXPECT_EQ(std::to_string(2 * kRaceNodes),
              count("SELECT COUNT(*) FROM qel_cli_environment_version v JOIN qel_cli_environment e ON "
                    "e.environment_id = v.environment_id JOIN qel_cli_node n ON n.node_id = e.node_id "
                    "WHERE n.node_name LIKE 'race%'"));
    // Two homes with two services each give four rows a node, 240 in all.
    EXPECT_EQ(std::to_string(4 * kRaceNodes),
              count("SELECT COUNT(*) FROM qel_cli_service s JOIN qel_cli_environment e ON "
                    "e.environment_id = s.environment_id JOIN qel_cli_node n ON n.node_id = e.node_id "
                    "WHERE n.node_name LIKE 'race%'"));
    // The last node is looked at in full, since the totals alone would not show rows attached to
    // the wrong home.
    const std::string last = "race" + std::to_string(kRaceNodes - 1);
    EXPECT_EQ((std::vector<std::string>{"/opt/race/a", "/opt/race/b"}), Homes(last));
    EXPECT_EQ((std::vector<std::string>{"onyx=ONYX", "test=TST"}), Services(last, "/opt/race/b"));
}

TEST_P(Discovery, ALostSessionAppliesNothingOfTheReportAndTheNextDiscoveryWorks)
{
    if (GetParam() != qelsql::Backend::Postgres)
        GTEST_SKIP() << "an embedded database has no session to lose";
    const std::string report = "Ardune home: /opt/lost\r\nService = onyx SID = ONYX\r\nTrace CLI version = 9.1\r\n" +
                               Record("a.fdf", "prod", "base") + Record("b.fdf", "prod", "io");
    // Taken as the reference before the session is lost. The homes and the node's row, read again
    // afterwards, must be equal to it.
    const std::vector<std::string> homes = Homes("alpha");
    const Rows node = NodeRow("alpha");
    // The contact breaks at the first file row, when earlier parts of the report have already been
    // written in the same work. If any part were committed on its own, the comparisons below would
    // find it.
    LoseContactOnInsert(*db_, "qel_cli_fdf_file");   // after the home, its version and service
    QELSeam::Reset();
    EXPECT_FALSE(doc_->ProcessDiscoveryOutput(report.c_str(), "Alpha"));
    EXPECT_EQ(1, LostContactMessages()) << ShownMessages();
    // Has to come before the repository is read again and before the second report, whose file
    // rows would otherwise break the session too.
    KeepContact(*db_, "qel_cli_fdf_file");
    EXPECT_EQ(homes, Homes("alpha"));
    // The row of the node is compared as well, so a report that was not applied must not leave a
    // changed status either.
    EXPECT_EQ(node, NodeRow("alpha"));
    EXPECT_EQ(0, Orphans());

    QELSeam::Reset();
    // The same document takes the same report again with no reconnect by the test, so the program
    // must restore its session itself.
    EXPECT_TRUE(doc_->ProcessDiscoveryOutput(report.c_str(), "Alpha"));
    EXPECT_TRUE(QELSeam::Messages().empty()) << ShownMessages();
    EXPECT_EQ((std::vector<std::string>{"onyx=ONYX"}), Services("alpha", "/opt/lost"));
    EXPECT_EQ((std::vector<std::string>{"a.fdf:prod/base:Some events", "b.fdf:prod/io:Some events"}),
              Files("alpha", "/opt/lost"));
    EXPECT_EQ("9.1", Version("alpha", "/opt/lost"));
}

// Mutated reports of the node's own form.  Whatever a report holds, the
// rows of other nodes stay as they were, no row is left without its home,
// a report that names no home changes none of the node's rows, and every
// home, service and file row of the node is one it had or one whose names
// the report holds.
TEST_P(Discovery, MutatedReportsChangeOnlyWhatTheyName)
{
    // Names a seeded home that collections use, so mutants of it change existing rows instead of
    // adding new ones.
    const std::string home1 = "Ardune home: /opt/ardune\r\nService = onyx SID = ONYX\r\nService = test SID = TST\r\n"
                              "Trace CLI version = 8.0.4\r\n" +
                              Record("kernel.fdf", "kernel", "base", "Kernel base events\r\n") +
                              Record("rdbms.fdf", "rdbms", "sql", "SQL events\r\n", "5") + "\r\n";
    // Read to its end, this section says that the home has nothing installed. It leads the mutants
    // to the code that removes homes.
    const std::string home2 = "Ardune home: /opt/fuzz/b\r\nService = NO_SERVICE SID = NO_SID\r\n\r\n";
    const std::vector<std::string> corpus = {home1 + home2, home1, RaceReport(),
                                             "Ardune home: /opt/fuzz/c\r\n" + Record("c.fdf", "prod", "io") + "\r\n"};
    // The reader's own keywords, given to the mutator as building blocks. Random bytes alone would
    // rarely form one and would mostly end at the first check.
    const std::vector<std::string> tokens = {"Ardune home: ", "Service = ", " SID = ", "Trace CLI version = ",
                                             "fdf_file: ", "fac_name: ", "fac_ver: ", "fac_num: ", "vendor: ",
                                             "class: ", "comment: ", "\r\n", "NO_SERVICE", "NO_SID"};
    // One row for each combination of node, home, service and file of the other nodes. The left
    // joins keep nodes and homes that have nothing below them, and the fixed order lets two
    // readings be compared directly.
    const char* others =
        "SELECT n.node_name, n.node_status, n.node_active, e.ardune_home, s.service_name, s.service_sid, "
        "f.fdf_file_filename, f.fdf_file_desc FROM qel_cli_node n LEFT JOIN qel_cli_environment e ON e.node_id = "
        "n.node_id LEFT JOIN qel_cli_service s ON s.environment_id = e.environment_id LEFT JOIN qel_cli_fdf_file f "
        "ON f.environment_id = e.environment_id WHERE n.node_name <> 'alpha' "
        "ORDER BY 1, 4, 5, 7";
    // Flattens alpha's rows into texts such as "home /opt/a" and "service /opt/a onyx=ONYX". The
    // first word and the blanks are what the checks below use to take a row apart.
    auto mine = [&]() {
        std::vector<std::string> rows;
        for (const std::string& home : Homes("alpha")) {
            rows.push_back("home " + home);
            for (const std::string& service : Services("alpha", home))
                rows.push_back("service " + home + " " + service);
            for (const std::string& file : Files("alpha", home))
                rows.push_back("file " + home + " " + file);
        }
        return rows;
    };
    // The PostgreSQL run is the same reader over a slower session.
    const int rounds = qelfuzz::Rounds(GetParam() == qelsql::Backend::Sqlite ? 3000 : 1000);
    // The homes the mutants add are removed now and then, so that the
    // checks stay as quick in a long run as in a short one.
    const std::vector<std::string> seededHomes = Homes("alpha");
    int checked = 0;
    auto dropAddedHomes = [&]() {
        // Homes that a collection uses are left out by the query. Seeded homes without a
        // collection pass it and are held back by name in the loop.
        const char* added = "SELECT e.environment_id FROM qel_cli_environment e JOIN qel_cli_node n ON "
                            "n.node_id = e.node_id WHERE n.node_name = 'alpha' AND e.environment_id NOT IN "
                            "(SELECT environment_id FROM qel_cli_collection)";
        for (const Rows::value_type& row : Query(added, {}, "I")) {
            int id = std::stoi(row[0]);
            std::string home = Query("SELECT ardune_home FROM qel_cli_environment WHERE environment_id = :1", {I(id)},
                                     "T")[0][0];
            if (std::find(seededHomes.begin(), seededHomes.end(), home) != seededHomes.end())
                continue;
            // The home's own row comes last, after the rows that refer to it. In another order an
            // interrupted clean-up would leave orphans, which the next round would blame on its
            // report.
            for (const char* table : {"qel_cli_fdf_file", "qel_cli_service", "qel_cli_environment_version",
                                      "qel_cli_environment"}) {
                ASSERT_TRUE(Change((std::string("DELETE FROM ") + table + " WHERE environment_id = :1").c_str(),
                                   {I(id)}).Succeeded());
            }
        }
    };
    qelfuzz::Run(corpus, tokens, rounds, [&](const std::string& input) {
        // Done before the rows are read, so the removed homes are not in the "before" list and do
        // not look like a change made by the report.
        if (++checked % 200 == 0)
            dropAddedHomes();
        QELSeam::Reset();
        // The shortened copy is also the text searched below. Searching the full input could find
        // a name that the document never saw.
        const std::string report = input.c_str();   // the notification's text ends at a NUL
        const Rows otherRows = Query(others, {}, "TIITTTTT");
        const std::vector<std::string> before = mine();
        // The answer is not checked, because a mutant may be readable or not. What counts is what
        // it did to the rows.
        doc_->ProcessDiscoveryOutput(report.c_str(), "Alpha");
        EXPECT_EQ(otherRows, Query(others, {}, "TIITTTTT")) << "another node's rows changed";
        EXPECT_EQ(0, Orphans());
        const std::vector<std::string> after = mine();
        // Without the words that start a home section there is nothing to apply, so the rows must
        // be exactly the same. The remaining checks concern added rows and are skipped.
        if (report.find("Ardune home:") == std::string::npos) {
            EXPECT_EQ(before, after);
            return;
        }
        // Only rows that are new are examined. Rows that went away are no error here, because a
        // report may replace a home's files and services or remove the home.
        for (const std::string& row : after) {
            if (std::find(before.begin(), before.end(), row) != before.end())
                continue;
            // home, service (name=SID) or file (name:product/set:description)
            std::string rest = row.substr(row.find(' ') + 1);
            // Cuts at the first blank after the home. A "home" row has no such blank, and then the
            // whole rest is taken.
            std::string home = rest.substr(0, rest.find(' '));
            EXPECT_NE(std::string::npos, report.find(home)) << row;
            if (row.compare(0, 8, "service ") == 0) {
                // Name and SID may hold '=' themselves.
                std::string pair = rest.substr(home.size() + 1);
                bool named = false;
                // Tries each '=' as the border. For "a=b=ONYX" that is "a" with "b=ONYX", then
                // "a=b" with "ONYX"; one split whose two halves both occur in the report is
                // enough.
                for (size_t at = pair.find('='); at != std::string::npos && !named; at = pair.find('=', at + 1))
                    named = report.find(pair.substr(0, at)) != std::string::npos &&
                            report.find(pair.substr(at + 1)) != std::string::npos;
                EXPECT_TRUE(named) << row;
            } else if (row.compare(0, 5, "file ") == 0) {
                std::string file = rest.substr(home.size() + 1);
                // Compares the part before the first colon, the file name. If the name itself
                // holds a colon this is just its beginning, which must occur in the report all the
                // same.
                EXPECT_NE(std::string::npos, report.find(file.substr(0, file.find(':')))) << row;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, Discovery, AllBackends(), BackendName);

}  // namespace

// The race role of this program (qeldoc_main.cpp): connects to the
// repository that QEL_TEST_REPOSITORY names ("user/password@service"),
// counts itself ready on the semaphore "<eventName>-ready", waits for the
// event named eventName, then mirrors and discovers nodes
// race0, race1, ... as the console synchronisation and the discovery report
// do.  Answers the number of failed steps and messages shown (0: all well).
int RunDiscoveryRace(const char* eventName)
{
    char connect[512] = "", services[1024] = "";
    GetEnvironmentVariableA("QEL_TEST_REPOSITORY", connect, sizeof connect);
    // Copies the value from the Windows environment into that of the C library, where getenv
    // looks. The two need not be the same under Winelib.
    if (GetEnvironmentVariableA("QEL_SQL_SERVICES", services, sizeof services))
        setenv("QEL_SQL_SERVICES", services, 1);
    std::string text = connect;
    // Splits at the first slash and the last '@', so a password may hold either sign: "u/p@x@s"
    // gives user "u", password "p@x" and service "s". A text without both signs in that order ends
    // with 101.
    const size_t slash = text.find('/'), at = text.rfind('@');
    if (slash == std::string::npos || at == std::string::npos || at < slash)
        return 101;
    const std::string user = text.substr(0, slash), password = text.substr(slash + 1, at - slash - 1),
                      service = text.substr(at + 1);
    // Connects before reporting ready, so the time a logon takes does not spread the two processes
    // apart.
    if (QELDb::Connect(user.c_str(), password.c_str(), service.c_str()).Failed())
        return 102;
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, eventName);
    HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, (std::string(eventName) + "-ready").c_str());
    // The order of the tests counts. The event is already open when the semaphore is raised, so
    // the parent's signal cannot be missed, and nothing is released or waited for on a null
    // handle. The wait ends after 30 seconds if the parent gives no signal.
    if (!go || !ready || !ReleaseSemaphore(ready, 1, nullptr) || WaitForSingleObject(go, 30000) != WAIT_OBJECT_0)
        return 103;
    CloseHandle(ready);
    CloseHandle(go);
    int failures = 0;
    {
        // The inner block ends the document's life before the session is disconnected.
        QELDoc doc;
        const std::string report = RaceReport();
        // Both processes go through the same names in the same order, which makes them meet on the
        // same rows as often as possible.
        for (int i = 0; i < kRaceNodes; ++i) {
            const LythString node(("race" + std::to_string(i)).c_str());
            // Comes first because the report needs the node's row: a report for an unknown node
            // fails.
            if (QELNodeMgr::SyncConsoleNode(node).Failed())
                ++failures;
            if (!doc.ProcessDiscoveryOutput(report.c_str(), node))
                ++failures;
        }
    }
    // Messages count as failures too, since a step might show one and still answer success.
    failures += (int)QELSeam::MessageNumbers().size();
    QELDb::Disconnect();
    return failures;
}

}  // namespace qeltest
