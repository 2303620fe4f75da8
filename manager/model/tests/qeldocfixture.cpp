// The fixture of the document's tests.
#include "qeldocfixture.h"

#include "qelcollection.h"
#include "welkjobnotify.h"

namespace qeltest {

namespace {

const char kProgID[] = "Ardune.Trace.1.5.5";
const char kProgIDClass[] = "Ardune.Trace.1.5.5\\CLSID";

}  // namespace

// When the base SetUp skips or fails, this returns before the registry is touched and before a
// document is created.
void DocTest::SetUp()
{
    JobTest::SetUp();
    QELDocSeam::Reset();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Both guards are taken before the CLSID key is deleted, since a guard made later would find
    // it already gone.
    keepProgID_.reset(new RegistryValueGuard(kProgID));
    keepProgIDClass_.reset(new RegistryValueGuard(kProgIDClass));
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgIDClass);
    doc_ = new QELDoc;
    QELSeam::Reset();
}

// GoogleTest runs this even after SetUp skipped or failed; deleting a null doc_ does nothing.
void DocTest::TearDown()
{
    delete doc_;
    doc_ = nullptr;
    keepProgIDClass_.reset();
    keepProgID_.reset();
    QELDocSeam::Reset();
    JobTest::TearDown();
}

void DocTest::Notify(unsigned long jobID, unsigned long status, const std::string& output, const std::string& node,
                     const std::string& date)
{
    VARIANT v;
    VariantInit(&v);
    // A failed assertion returns from Notify alone, so the calling test carries on without the
    // notification having been delivered.
    ASSERT_EQ(S_OK, WelkPackJobNotification(&v, jobID, date.c_str(), node.c_str(), status, output.c_str(), 0));
    doc_->JobNotification(v);
    VariantClear(&v);
}

// Counts lines, not occurrences: a line holding text twice adds one, and an empty text matches
// every line.
int DocTest::LogLinesWith(const std::string& text)
{
    int n = 0;
    for (const std::string& line : QELSeam::LogLines())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

namespace {

// Writes a file at path holding a password line, as a start input file would.
void WritePasswordFile(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, h) << path;
    if (h != INVALID_HANDLE_VALUE) {
        DWORD n = 0;
        // 18 is the 16 visible characters, space included, plus CR and LF; the terminating null is
        // not written.
        WriteFile(h, "password= secret\r\n", 18, &n, nullptr);
        CloseHandle(h);
    }
}

}  // namespace

std::string DocTest::MakeTempFile(const std::string& name)
{
    char dir[MAX_PATH + 1];
    GetTempPathA(MAX_PATH, dir);
    // GetTempPathA ends its result with a backslash, so name is appended directly.
    std::string path = std::string(dir) + name;
    WritePasswordFile(path);
    return path;
}

std::string DocTest::MakeStartInputFile()
{
    LythString folder;
    EXPECT_TRUE(QELCollection::GetStartInputFolder(folder));
    char path[MAX_PATH + 1] = "";
    // Passing 0 makes Windows pick an unused name and create the empty file, which
    // WritePasswordFile then overwrites.
    EXPECT_NE(0u, GetTempFileNameA(folder.GetString(), "col", 0, path));
    WritePasswordFile(path);
    return path;
}

Rows DocTest::NodeRow(const std::string& node)
{
    return Query("SELECT node_status, node_status_text, last_discovered, node_active FROM qel_cli_node "
                 "WHERE node_name=:1",
                 {T(node)}, "ITTI");
}

}  // namespace qeltest
