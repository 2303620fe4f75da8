// Test support of the node side: file listings and a fixture holding a
// small node tree with the job script in place, whose jobs run exactly as
// the console runs them (nodejob.h).  Temporary folders and small files
// are the shared test support's (qeltestsupport.h).
#ifndef NODETREE_H
#define NODETREE_H

#include "qelgtest.h"
#include "qeltestsupport.h"
#include "nodejob.h"
#include "testdb.h"

#include <memory>

#include <string>
#include <vector>

bool FileExists(const std::string& path);
// Every file under `root`, as paths relative to it, sorted.
std::vector<std::string> ListFiles(const std::string& root);

// The job script of the source tree.
std::string JobScriptSource();

// One finished run: the pieces handed on by report lines and how it ended.
struct JobRun {
    bool started = false;
    std::string startError;
    std::vector<std::string> reports;
    NodeJobOutcome outcome;
};

JobRun RunCommand(const NodeJobCommand& command);

// A node "testnode" with two homes:
//   /h1      services ONYX/onyx and SALES/sales, version 8.0.5, event sets
//            ony_all.fdf and ony_io.fdf (and a catalogue line whose file is
//            missing);
//   /opt/h2  nothing installed but the job script;
// the node's formatter in /h1, and a SQLite database as the destination
// of its formats, named in the node's services file.
class NodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::string Root() const { return m_dir.Path(); }
    std::string Collections() const { return Root() + "/h1/ovlo/collections"; }
    // Runs the node's script with `params`; `input`, when not empty, is
    // written as the job's start input file.  `jobId` is the job's id.
    JobRun RunJob(const std::vector<std::string>& params, const std::string& input = "",
                  unsigned long jobId = 1);
    // The command RunJob runs (its input file is left in place).
    NodeJobCommand Command(const std::vector<std::string>& params, const std::string& input,
                           unsigned long jobId);
    // A start input file for collection `name` (results file NAME.cdf).
    static std::string Input(const std::string& name, const std::string& extra = "");
    // The format destination lines of a start input file for database `db`
    // (the fixture's own when none is given), with that full-format flag.
    std::string Destination(const std::string& full = "1", const qeltest::TestDatabase* db = nullptr);
    const qeltest::TestDatabase& Dest() const { return *m_dest; }

    std::unique_ptr<qeltest::TestDatabase> m_dest;

private:
    TempDir m_dir{"qelnode"};
    int m_inputs = 0;
};

#endif
