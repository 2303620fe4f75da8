// The fixture of the collection job and start input file tests.
#include "jobfixture.h"

#include "qeleventset.h"
#include "qelregistrysettings.h"
#include "qelstatements.h"

#include <cstdio>

namespace qeltest {

namespace {

// Creates every directory of the Windows path dir that is missing.
void MakeDirectories(const std::string& dir)
{
    // The scan starts at index 3 to step over a drive prefix such as "C:\". For "C:\a\b" it
    // creates "C:\a" at i = 4 and the whole path at i = 6. A directory that exists already only
    // makes its call fail, and that result is ignored.
    for (size_t i = 3; i <= dir.size(); ++i)
        if (i == dir.size() || dir[i] == '\\')
            CreateDirectoryA(dir.substr(0, i).c_str(), nullptr);
}

}  // namespace

void JobTest::SetUp()
{
    RepositoryTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // checked here before the repository is seeded.
    if (IsSkipped() || HasFatalFailure())
        return;
    QELJobSeam::Reset();
    ASSERT_NO_FATAL_FAILURE(Seed());
    ASSERT_NO_FATAL_FAILURE(EnsureJobScript());
}

// Puts an empty file at the script path unless one is there already. Only a file made here sets
// createdScript_, so TearDown leaves an installed script alone.
void JobTest::EnsureJobScript()
{
    std::string script = JobScript();
    if (FileExists(script))
        return;
    MakeDirectories(script.substr(0, script.rfind('\\')));
    // CREATE_NEW fails on an existing file, so this call can never truncate a script.
    HANDLE h = CreateFileA(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << script;
    CloseHandle(h);
    createdScript_ = true;
}

// GoogleTest calls this even when SetUp failed. The recorded jobs must be read before
// QELJobSeam::Reset, since they name the input files to delete.
void JobTest::TearDown()
{
    for (const QELSeamJob& job : QELJobSeam::Jobs())
        if (!job.inputFile.empty())
            DeleteFileA(job.inputFile.c_str());
    if (createdScript_)
        DeleteFileA(JobScript().c_str());
    // CObList holds bare pointers and frees none of them, so the choices made by AddChoice are
    // deleted here.
    while (!choices_.IsEmpty())
        delete choices_.RemoveHead();
    QELJobSeam::Reset();
    RepositoryTest::TearDown();
}

std::unique_ptr<QELCollection> JobTest::Wizard(const std::string& name, const std::string& duration,
                                               const std::string& mode, const std::string& password,
                                               const std::string& home)
{
    return std::make_unique<QELCollection>(name.c_str(), "Alpha", home.c_str(), "desc", (name + ".cdf").c_str(),
                                           "10", "fmtuser", password.c_str(), "onyx", "/R=I", mode.c_str(), "500",
                                           duration.c_str(), &choices_, &users_, &events_);
}

// Looks the id up by name, then fills a fresh record from it. Failures are reported with EXPECT,
// so the caller gets an object, never null, even when loading failed.
std::unique_ptr<QELCollection> JobTest::Loaded(const std::string& name)
{
    int id = -1;
    EXPECT_TRUE(QELCollection::GetID(name.c_str(), id).Succeeded()) << name;
    auto col = std::make_unique<QELCollection>();
    PimoResult r = col->Create(id);
    EXPECT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    return col;
}

void JobTest::AddChoice(const char* product, const char* set, const char* fdf, int facility, const char* version)
{
    choices_.AddTail(new QELEventSetChoice(product, set, fdf, "77", facility, version));
}

Rows JobTest::JobRows()
{
    return Query("SELECT job_id, job_collection_id, job_input_filename, job_type, job_status FROM qel_cli_job "
                 "ORDER BY job_id", {}, "IITII");
}

Rows JobTest::CollectionRows(const std::string& name)
{
    return Query("SELECT collection_id, collection_status FROM qel_cli_collection WHERE collection_name=:1",
                 {T(name)}, "II");
}

std::string JobTest::JobScript()
{
    return std::string(QELRegistrySettings::GetArduneHome().GetString()) + "\\ovlo\\scripts\\tcl\\asndjob.tcl";
}

void JobTest::RemoveJobScript()
{
    // A script that is already gone also passes: the delete fails, but the file is then found
    // missing.
    ASSERT_TRUE(DeleteFileA(JobScript().c_str()) || !FileExists(JobScript()));
}

std::set<std::string> JobTest::TempFiles(const std::string& prefix)
{
    LythString folder;
    EXPECT_TRUE(QELCollection::GetStartInputFolder(folder));
    const std::string dir = folder.GetString();
    std::set<std::string> files;
    WIN32_FIND_DATAA found;
    // The prefix is joined straight to the folder, so the folder text has to end in a separator.
    HANDLE h = FindFirstFileA((std::string(dir) + prefix + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    // FindFirstFileA has already delivered one entry, so it is stored before the next is asked
    // for.
    do
        files.insert(dir + found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return files;
}

bool JobTest::FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string JobTest::ReadWinFile(const std::string& path)
{
    std::string text;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    // The marker text makes a comparison with expected content fail with the path in its message.
    if (h == INVALID_HANDLE_VALUE)
        return "<missing " + path + ">";
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        text.append(buf, n);
    CloseHandle(h);
    return text;
}

std::string JobTest::Golden(const std::string& name)
{
    // The golden files live in the source tree: a Unix path, read with
    // the C library.
    std::string path = std::string(QEL_MODEL_GOLDEN_DIR) + "/" + name;
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "<missing golden file " + path + ">";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}

}  // namespace qeltest
