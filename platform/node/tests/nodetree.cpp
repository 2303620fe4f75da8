// Test support of the node side (nodetree.h).
#include "nodetree.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Builds a small node tree in a temporary directory and runs job scripts in it. SetUp lays out the
// homes, services, catalogue and destination database before each test. A job then goes from
// Command, which writes the optional input file and fills in parameters and environment, through
// RunCommand, which starts the process and gathers its pieces, back to RunJob, which removes the
// input file. File listings come from a recursive walk that names files but not directories and
// passes over a directory it cannot open.
void Collect(const std::string& root, const std::string& rel, std::vector<std::string>* out)
{
    DIR* d = opendir((root + "/" + rel).c_str());
    if (!d)
        return;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string child = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        // stat follows links, so a link to a directory is walked into, while a dangling link fails
        // here and is listed as a file.
        if (stat((root + "/" + child).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            Collect(root, child, out);
        else
            out->push_back(child);
    }
    closedir(d);
}

}  // namespace

// True for directories as well; any failure of stat, a dangling link included, reads as absent.
bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFiles(const std::string& root)
{
    std::vector<std::string> files;
    Collect(root, "", &files);
    // readdir gives no fixed order, so sorting lets tests compare whole lists.
    std::sort(files.begin(), files.end());
    return files;
}

std::string JobScriptSource()
{
    return std::string(QEL_NODE_SOURCE_DIR) + "/scripts/asndjob.tcl";
}

JobRun RunCommand(const NodeJobCommand& command)
{
    JobRun run;
    NodeJobProcess process;
    run.started = process.Start(command, &run.startError);
    // The callback runs while Wait reads, so pieces are stored in order before the outcome is set.
    // After a failed start the outcome keeps its defaults and startError tells why.
    if (run.started)
        run.outcome = process.Wait([&](const std::string& piece) { run.reports.push_back(piece); });
    return run;
}

void NodeTreeTest::SetUp()
{
    // A failed assertion here ends SetUp, and the test body is then skipped.
    ASSERT_FALSE(Root().empty());
    WriteUnixFile(Root() + "/homes", "# homes of the test node\n/h1\n\n/opt/h2\n");
    const std::string h1 = Root() + "/h1/ovlo";
    // The CRLF ending, the commented-out service and the run of blanks are deliberate: the script
    // has to read past them.
    WriteUnixFile(h1 + "/admin/services", "ONYX onyx\r\n# retired: OLD old\nSALES   sales\n");
    WriteUnixFile(h1 + "/admin/version", "8.0.5\n");
    // The fields are separated by tabs. No file is made for missing.fdf, and the last title has
    // blanks around it and a CRLF ending.
    WriteUnixFile(h1 + "/fdf/catalog",
                  "ony_all.fdf\tONYX\t8.0\t5\t375904118\tALL\tAll database events\n"
                  "missing.fdf\tONYX\t8.0\t5\t375904118\tGONE\tNot installed\n"
                  "ony_io.fdf\tONYX\t8.0\t5\t375904118\tIO\t  Input and output  \r\n");
    WriteUnixFile(h1 + "/fdf/ony_all.fdf", "");
    WriteUnixFile(h1 + "/fdf/ony_io.fdf", "");
    for (const char* home : {"/h1", "/opt/h2"})
        WriteUnixFile(Root() + home + "/ovlo/scripts/tcl/asndjob.tcl",
                      ReadUnixFile(JobScriptSource()));
    // Writing this file makes the bin directory, which must exist before the link below can be
    // created in it.
    WriteUnixFile(h1 + "/bin/.keep", "");
    ASSERT_EQ(0, symlink(QEL_FORMATTER, (h1 + "/bin/ovlofmt").c_str()));
    std::string why;
    m_dest = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    ASSERT_TRUE(m_dest) << why;
    // Called for its side effect, the services file; the text it returns is not needed here.
    Destination();
}

std::string NodeTreeTest::Destination(const std::string& full, const qeltest::TestDatabase* db)
{
    if (!db) db = m_dest.get();
    // The process's services file names every test database.
    WriteUnixFile(Root() + "/sqlservices", ReadUnixFile(getenv("QEL_SQL_SERVICES")));
    return "full_format= " + full + "\r\nusername= " + db->User() + "\r\npassword= " + db->Password() +
           "\r\nservice= " + db->Service() + "\r\ncommit_after= 100\r\n";
}

NodeJobCommand NodeTreeTest::Command(const std::vector<std::string>& params,
                                     const std::string& input, unsigned long jobId)
{
    std::string inputPath;
    if (!input.empty()) {
        // The counter gives each input its own name (1.in, 2.in), so commands prepared side by
        // side do not share a file. With no input the path stays empty and no file is written.
        inputPath = Root() + "/var/jobs/" + std::to_string(++m_inputs) + ".in";
        WriteUnixFile(inputPath, input);
    }
    NodeJobCommand command;
    // The script's path is given directly (not looked up through the homes
    // file), so that the script's own checks of a damaged tree are reached.
    command.script = Root() + "/h1/ovlo/scripts/tcl/asndjob.tcl";
    NodeJobSetParameters(params, &command);
    command.environment = NodeJobEnvironment("testnode", Root(), jobId, inputPath);
    return command;
}

JobRun NodeTreeTest::RunJob(const std::vector<std::string>& params, const std::string& input,
                            unsigned long jobId)
{
    NodeJobCommand command = Command(params, input, jobId);
    JobRun run = RunCommand(command);
    EXPECT_TRUE(run.started) << run.startError;
    const std::string prefix = "ASND_INPUT=";
    // Takes the path back out of the command's environment; an entry that is only the prefix means
    // there was no input. The result of remove is ignored, so a job may have deleted the file
    // already.
    for (const std::string& e : command.environment)
        if (e.compare(0, prefix.size(), prefix) == 0 && e.size() > prefix.size())
            remove(e.c_str() + prefix.size());
    return run;
}

std::string NodeTreeTest::Input(const std::string& name, const std::string& extra)
{
    // The extra text goes in before the resubmit line, so it must end its own lines with \r\n. For
    // c1 the files are c1.dat and c1.cdf.
    return "col_name= " + name + "\r\ndat_file= " + name + ".dat\r\ncdf_file= " + name +
           ".cdf\r\n" + extra + "resubmit= 0\r\n";
}
