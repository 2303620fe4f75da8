// Test support of the node side (nodetree.h).
#include "nodetree.h"

#include <dirent.h>
#include <errno.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

void MakeDirs(const std::string& dir)
{
    for (size_t at = 1; at <= dir.size(); ++at)
        if (at == dir.size() || dir[at] == '/')
            mkdir(dir.substr(0, at).c_str(), 0755);
}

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
        if (stat((root + "/" + child).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            Collect(root, child, out);
        else
            out->push_back(child);
    }
    closedir(d);
}

}  // namespace

TempDir::TempDir()
{
    char pattern[] = "/tmp/qelnode.XXXXXX";
    const char* made = mkdtemp(pattern);
    m_path = made ? made : "";
}

TempDir::~TempDir()
{
    if (!m_path.empty())
        nftw(m_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    MakeDirs(path.substr(0, path.rfind('/')));
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadTextFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    fclose(f);
    return text;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFiles(const std::string& root)
{
    std::vector<std::string> files;
    Collect(root, "", &files);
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
    if (run.started)
        run.outcome = process.Wait([&](const std::string& piece) { run.reports.push_back(piece); });
    return run;
}

void NodeTreeTest::SetUp()
{
    ASSERT_FALSE(Root().empty());
    WriteTextFile(Root() + "/homes", "# homes of the test node\n/h1\n\n/opt/h2\n");
    const std::string h1 = Root() + "/h1/ovlo";
    WriteTextFile(h1 + "/admin/services", "ORCL orcl\r\n# retired: OLD old\nSALES   sales\n");
    WriteTextFile(h1 + "/admin/version", "8.0.5\n");
    WriteTextFile(h1 + "/fdf/catalog",
                  "ora_all.fdf\tORCL\t8.0\t5\t1\tALL\tAll database events\n"
                  "missing.fdf\tORCL\t8.0\t5\t1\tGONE\tNot installed\n"
                  "ora_io.fdf\tORCL\t8.0\t5\t1\tIO\t  Input and output  \r\n");
    WriteTextFile(h1 + "/fdf/ora_all.fdf", "");
    WriteTextFile(h1 + "/fdf/ora_io.fdf", "");
    for (const char* home : {"/h1", "/opt/h2"})
        WriteTextFile(Root() + home + "/ovlo/scripts/tcl/asndjob.tcl",
                      ReadTextFile(JobScriptSource()));
}

NodeJobCommand NodeTreeTest::Command(const std::vector<std::string>& params,
                                     const std::string& input, unsigned long jobId)
{
    std::string inputPath;
    if (!input.empty()) {
        inputPath = Root() + "/var/jobs/" + std::to_string(++m_inputs) + ".in";
        WriteTextFile(inputPath, input);
    }
    NodeJobCommand command;
    // The script's path is given directly (not looked up through the homes
    // file), so that the script's own checks of a damaged tree are reached.
    command.script = Root() + "/h1/ovlo/scripts/tcl/asndjob.tcl";
    command.params = params;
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
    for (const std::string& e : command.environment)
        if (e.compare(0, prefix.size(), prefix) == 0 && e.size() > prefix.size())
            remove(e.c_str() + prefix.size());
    return run;
}

std::string NodeTreeTest::Input(const std::string& name, const std::string& extra)
{
    return "col_name= " + name + "\r\ndat_file= " + name + ".dat\r\ncdf_file= " + name +
           ".cdf\r\n" + extra + "resubmit= 0\r\n";
}
