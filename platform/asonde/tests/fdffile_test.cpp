// The three calls on real files: what is written reads back, the reader
// touches only its five words, and a failed write leaves the old file and
// no temporary file behind.
#include "qelgtest.h"

#include "asonde.h"
#include "fdfsample.h"
#include "qelfuzz.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the library's real write, read and free calls on files in a scratch folder that SetUp makes
// afresh and TearDown removes. The tests reach the folder through m_dir and compare its names and
// bytes before and after a call, so a stray or changed file shows up. WriteBytes and ReadBytes go
// straight to Windows, which keeps these checks independent of the calls being tested. A sample's
// path and records are set before Build, while pointers in its request are nulled after it,
// because Build sets them again.
class FdfFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szTemp[MAX_PATH];
        GetTempPathA(sizeof szTemp, szTemp);
        // GetTempPathA ends its path with a backslash, so the name follows directly. The process
        // id keeps two runs at the same time out of each other's folder.
        m_dir = std::string(szTemp) + "asonde_test_" + std::to_string(GetCurrentProcessId());
        // A run that died may have left a folder of this name, and CreateDirectoryA fails on one
        // that exists.
        RemoveTree(m_dir);
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), NULL)) << m_dir;
    }
    void TearDown() override { RemoveTree(m_dir); }

    // Deletes the contents first, since RemoveDirectoryA takes only an empty folder. Results are
    // ignored: for a folder that does not exist the search and the removal simply fail, which
    // SetUp relies on.
    static void RemoveTree(const std::string& dir)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                // Following "." would recurse into the same folder without end, and ".." would
                // climb out and delete its neighbours.
                if (name == "." || name == "..")
                    continue;
                std::string path = dir + "\\" + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(h, &fd));
            // The search is closed before the folder is removed, because an open search handle can
            // keep the folder in place.
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }

    // The names in a folder, sorted.
    static std::vector<std::string> Names(const std::string& dir)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                if (name != "." && name != "..")
                    names.push_back(name);
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        // Sorting makes two lists comparable whatever order the file system returns. A folder that
        // cannot be searched gives an empty list, just like an empty folder.
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool WriteBytes(const std::string& path, const std::string& bytes)
    {
        // CREATE_ALWAYS empties an existing file, so no tail of longer old content remains.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD n = 0;
        BOOL ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, NULL);
        CloseHandle(h);
        return ok && n == bytes.size();
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::string bytes;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        // A marker rather than an empty string, so that a file that cannot be opened differs from
        // one of zero length.
        if (h == INVALID_HANDLE_VALUE)
            return "<missing>";
        char buffer[4096];
        DWORD n = 0;
        // At the end of a file ReadFile succeeds with zero bytes, so the count has to be tested as
        // well as the result.
        while (ReadFile(h, buffer, sizeof buffer, &n, NULL) && n > 0)
            bytes.append(buffer, n);
        CloseHandle(h);
        return bytes;
    }

    std::vector<int32_t> Failures(const int32_t* p)
    {
        std::vector<int32_t> v;
        // Null means the write succeeded and gives an empty vector. The list ends at a zero or
        // after five numbers, the most FdfCheckRequest collects, so {203, 0, ...} becomes {203}.
        for (int i = 0; p != nullptr && i < 5 && p[i] != 0; ++i)
            v.push_back(p[i]);
        return v;
    }

    // Has no trailing backslash; callers add one before each name.
    std::string m_dir;
};

TEST_F(FdfFile, WrittenFileReadsBackAndReplacesAnOldOne)
{
    FdfSample sample;
    sample.path = m_dir + "\\zephyr.fdf";
    ASSERT_TRUE(WriteBytes(sample.path, "an old file"));
    sample.Build();
    ASSERT_EQ(nullptr, WriteFdfFile(&sample.request));
    // Exactly one name proves both that the old file was replaced and that no temporary file
    // stayed.
    EXPECT_EQ(std::vector<std::string>{"zephyr.fdf"}, Names(m_dir));

    FdfFileRequest r{};
    r.pszPath = sample.path.c_str();
    ASSERT_EQ(0, ReadFdfFile(&r));
    EXPECT_EQ(0, memcmp(&sample.facility, r.pFacility, sizeof sample.facility));
    EXPECT_EQ(0, memcmp(&sample.header, r.pHeader, sizeof sample.header));
    EXPECT_EQ(0, memcmp(&sample.body, r.pBody, sizeof sample.body));
    // The last item matches and the next slot is null, so the array holds exactly the sample's
    // three items.
    EXPECT_EQ(0, memcmp(&sample.items[2], r.ppItems[2], sizeof sample.items[2]));
    EXPECT_EQ(nullptr, r.ppItems[3]);
    EXPECT_EQ(0, memcmp(&sample.events[1].end[0], r.ppEvents[1]->ppEndRefs[0], sizeof(FdfItemRefRecord)));
    EXPECT_EQ(nullptr, r.ppEvents[2]);
    FreeFdfRecord(&r);
    EXPECT_TRUE(r.pFacility == nullptr && r.pHeader == nullptr && r.pBody == nullptr && r.ppItems == nullptr &&
                r.ppEvents == nullptr);
    FreeFdfRecord(&r);  // a second call finds nothing to free

    // Relative to the current directory, as the editor writes.
    char szOld[MAX_PATH];
    GetCurrentDirectoryA(sizeof szOld, szOld);
    ASSERT_TRUE(SetCurrentDirectoryA(m_dir.c_str()));
    sample.path = "relative.fdf";
    sample.Build();
    const int32_t* pFailures = WriteFdfFile(&sample.request);
    // The current directory belongs to the whole process, so it is put back before any check, and
    // TearDown could not remove the folder while it was current.
    SetCurrentDirectoryA(szOld);
    EXPECT_EQ(nullptr, pFailures);
    // The path is not part of the byte form, so the same records under two names give equal files.
    EXPECT_EQ(ReadBytes(m_dir + "\\zephyr.fdf"), ReadBytes(m_dir + "\\relative.fdf"));
}

TEST_F(FdfFile, ReaderUsesOnlyThePathAndFillsOnlyItsFiveWords)
{
    FdfSample sample;
    sample.path = m_dir + "\\set.fdf";
    sample.request.pHeader = nullptr;
    sample.Build();
    // Build points the request at the sample's blocks again, so both are nulled after it.
    sample.request.pHeader = nullptr;
    sample.request.pBody = nullptr;
    ASSERT_EQ(nullptr, WriteFdfFile(&sample.request));

    // Words the reader must not read or write hold values no caller would.
    FdfFileRequest r;
    // The fill makes every pointer non-null, so a null block afterwards proves that the reader
    // wrote it.
    memset(&r, 0x5A, sizeof r);
    r.pszPath = sample.path.c_str();
    FdfFileRequest before = r;
    ASSERT_EQ(0, ReadFdfFile(&r));
    EXPECT_EQ(nullptr, r.pHeader);
    EXPECT_EQ(nullptr, r.pBody);
    EXPECT_NE(nullptr, r.pFacility);
    EXPECT_NE(nullptr, r.ppItems);
    EXPECT_NE(nullptr, r.ppEvents);
    EXPECT_EQ(before.nFlags, r.nFlags);
    EXPECT_EQ(before.nItemCount, r.nItemCount);
    EXPECT_EQ(before.nEventCount, r.nEventCount);
    FreeFdfRecord(&r);

    const struct {
        const char* id;
        std::string path;
        std::string bytes;  // written to path first unless empty and not "<none>"
    } cases[] = {
        {"missing-file", m_dir + "\\missing.fdf", "<none>"},
        {"folder", m_dir, "<none>"},
        {"empty-file", m_dir + "\\empty.fdf", ""},
        {"garbage", m_dir + "\\garbage.fdf", "ALL,ZEPHYR\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.bytes != "<none>") {
            ASSERT_TRUE(WriteBytes(c.path, c.bytes));
        }
        // Filled again each round, because the round before left the five words null.
        memset(&r, 0x5A, sizeof r);
        r.pszPath = c.path.c_str();
        EXPECT_NE(0, ReadFdfFile(&r));
        EXPECT_TRUE(r.pFacility == nullptr && r.pHeader == nullptr && r.pBody == nullptr &&
                    r.ppItems == nullptr && r.ppEvents == nullptr);
        // Freeing after a refusal must be harmless, which holds only because the reader replaced
        // the filler pointers with null.
        FreeFdfRecord(&r);
    }
    EXPECT_NE(0, ReadFdfFile(nullptr));
}

TEST_F(FdfFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    // A folder that bears the target's name cannot be replaced by a file.
    CreateDirectoryA((m_dir + "\\sub.fdf").c_str(), NULL);
    const std::string old = m_dir + "\\old.fdf";
    // In these cases 202 stands for a path refused as such, 203 for a file that could not be put
    // in place and 207 for a bad event. The long name has 300 characters, above the 260 of
    // MAX_PATH, and NUL names a device even with an extension.
    const struct {
        const char* id;
        std::string path;
        bool refuseRequest;
        std::vector<int32_t> failures;
    } cases[] = {
        {"missing-folder", m_dir + "\\nowhere\\a.fdf", false, {203}},
        {"folder-as-target", m_dir + "\\sub.fdf", false, {203}},
        {"device-name", m_dir + "\\NUL.fdf", false, {203}},
        {"device-name-relative", "NUL.fdf", false, {203}},
        {"refused-request-over-old-file", old, true, {207}},
        {"empty-path", "", false, {202}},
        {"path-too-long", m_dir + "\\" + std::string(300, 'p') + ".fdf", false, {202}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(WriteBytes(old, "the old file, unchanged"));
        std::vector<std::string> namesBefore = Names(m_dir);
        FdfSample sample;
        sample.path = c.path;
        // Event numbers start at 1, so EventValid refuses 0 and the check reports 207.
        if (c.refuseRequest)
            sample.events[0].record.nNumber = 0;
        sample.Build();
        EXPECT_EQ(c.failures, Failures(WriteFdfFile(&sample.request)));
        EXPECT_EQ(namesBefore, Names(m_dir));
        EXPECT_EQ("the old file, unchanged", ReadBytes(old));
        // Looks inside the folder used as a target too, since Names does not descend into
        // subfolders.
        EXPECT_EQ(std::vector<std::string>{}, Names(m_dir + "\\sub.fdf"));
    }
    FdfSample sample;
    sample.request.pszPath = nullptr;
    EXPECT_EQ(std::vector<int32_t>{202}, Failures(WriteFdfFile(&sample.request)));
    EXPECT_EQ(std::vector<int32_t>{201}, Failures(WriteFdfFile(nullptr)));
}

}  // namespace

namespace {

// The reader under mutated files: it answers 0, 2 or 3; a refused file
// leaves all five words null and the others as they were; a file it reads
// writes back (the writer checks by the reader's rules) and the written
// file reads and writes again to the same bytes; nothing in the folder
// but the files the round writes changes.
TEST_F(FdfFile, MutatedFilesAreReadWhollyOrRefusedWithoutTrace)
{
    std::vector<std::string> corpus;
    // Variant 0 is the full sample, variant 1 drops the last event, and variant 2 keeps one item
    // with no events and no blocks, so mutation starts from files of different shape.
    for (int variant = 0; variant < 3; ++variant) {
        FdfSample sample;
        sample.path = m_dir + "\\corpus.fdf";
        if (variant == 1)
            sample.events.pop_back();
        if (variant == 2) {
            sample.events.clear();
            sample.items.resize(1);
        }
        sample.Build();
        if (variant == 2)
            sample.request.pHeader = nullptr, sample.request.pBody = nullptr;
        ASSERT_EQ(nullptr, WriteFdfFile(&sample.request)) << "variant " << variant;
        corpus.push_back(ReadBytes(sample.path));
        // Removed because each round below accepts only the three names it uses.
        DeleteFileA(sample.path.c_str());
    }

    const std::string input = m_dir + "\\input.fdf", first = m_dir + "\\first.fdf", second = m_dir + "\\second.fdf";
    int read = 0;
    int checked = qelfuzz::Run(corpus, {}, qelfuzz::Rounds(3000), [&](const std::string& bytes) {
        ASSERT_TRUE(WriteBytes(input, bytes));
        FdfFileRequest r{};
        r.pszPath = input.c_str();
        // Unlikely values, so that any write to these words shows.
        r.nFlags = 0x5A5A;
        r.nItemCount = -7;
        r.nEventCount = -9;
        int32_t result = ReadFdfFile(&r);
        EXPECT_TRUE(result == FDF_READ_OK || result == FDF_READ_NOT_OPENED || result == FDF_READ_MALFORMED)
            << result;
        EXPECT_EQ(input.c_str(), r.pszPath);
        EXPECT_EQ(0x5A5A, r.nFlags);
        if (result != FDF_READ_OK) {
            EXPECT_TRUE(r.pFacility == nullptr && r.pHeader == nullptr && r.pBody == nullptr &&
                        r.ppItems == nullptr && r.ppEvents == nullptr);
            EXPECT_EQ(-7, r.nItemCount);
            EXPECT_EQ(-9, r.nEventCount);
        } else {
            ++read;
            ASSERT_NE(nullptr, r.pFacility);
            ASSERT_TRUE(r.ppItems != nullptr && r.ppEvents != nullptr);
            for (FdfEventEntry** e = r.ppEvents; *e; ++e)
                ASSERT_TRUE((*e)->pEvent && (*e)->ppStartRefs && (*e)->ppEndRefs);
            r.pszPath = first.c_str();
            // The negative counts are still in the request. The arrays are walked to their null
            // ends, so the write must succeed regardless.
            const int32_t* failures = WriteFdfFile(&r);
            EXPECT_EQ(std::vector<int32_t>(), Failures(failures)) << "a file that reads does not write back";
            FreeFdfRecord(&r);
            if (failures == nullptr) {
                FdfFileRequest again{};
                again.pszPath = first.c_str();
                ASSERT_EQ(FDF_READ_OK, ReadFdfFile(&again));
                again.pszPath = second.c_str();
                EXPECT_EQ(nullptr, WriteFdfFile(&again));
                FreeFdfRecord(&again);
                EXPECT_EQ(ReadBytes(first), ReadBytes(second));
            }
        }
        EXPECT_EQ(bytes, ReadBytes(input)) << "the reader changed its file";
        std::vector<std::string> names = Names(m_dir);
        for (const std::string& name : names)
            EXPECT_TRUE(name == "input.fdf" || name == "first.fdf" || name == "second.fdf") << name;
        // Deleted each round so that a later round cannot compare files left by this one. After a
        // refused input neither exists and the calls just fail.
        DeleteFileA(first.c_str());
        DeleteFileA(second.c_str());
    });
    // More reads than the three corpus files means that some mutated files were accepted; fewer
    // than the checked total means that some were refused. Without both, one branch above could go
    // untested.
    EXPECT_GT(read, int(corpus.size()));
    EXPECT_LT(read, checked);
}

}  // namespace
