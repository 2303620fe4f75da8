// Files: CFile on disk, CMemFile growth and attached blocks, and CFileFind
// over a directory of its own.
#include "qelgtest.h"
#include "fxcore.h"

#include <set>
#include <string>

namespace {

// Exposes the memory file's block for the growth checks.
class InspectableMemFile : public CMemFile
{
public:
    using CMemFile::CMemFile;
    // This is the capacity, which grows in whole steps, as opposed to the length that GetLength
    // reports.
    SIZE_T BufferSize() const { return m_nBufferSize; }
    // Growth may move the block, so fetch the pointer again after a write.
    const BYTE* Buffer() const { return m_lpBuffer; }
};

// A fresh directory under the temporary directory, removed with its files.
class TempDir
{
public:
    TempDir()
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // GetTempPathA ends its result with a backslash, so none is added before the name. The
        // process id and tick count keep separate runs apart.
        m_strPath.Format("%sfxcore-%lu-%lu", base, (unsigned long)GetCurrentProcessId(),
                         (unsigned long)GetTickCount());
        CreateDirectoryA(m_strPath, nullptr);
    }
    ~TempDir()
    {
        for (const CString& name : m_created)
        {
            // DeleteFileA fails on a directory, which is how directories are told from files here.
            // The root goes last because only an empty directory can be removed.
            if (!DeleteFileA(name))
                RemoveDirectoryA(name);
        }
        RemoveDirectoryA(m_strPath);
    }
    // Builds a name without recording it. A test that creates such a file itself must remove it,
    // or the root directory stays behind.
    CString Path(LPCSTR name) const { return m_strPath + "\\" + name; }
    const CString& Path() const { return m_strPath; }
    void AddFile(LPCSTR name, LPCSTR content)
    {
        CFile file(Path(name), CFile::modeCreate | CFile::modeWrite);
        file.Write(content, (UINT)strlen(content));
        file.Close();
        // Inserted at the front so that files are deleted before any directory that may hold them,
        // whatever the order of the calls.
        m_created.insert(m_created.begin(), Path(name));
    }
    void AddDir(LPCSTR name)
    {
        CreateDirectoryA(Path(name), nullptr);
        m_created.push_back(Path(name));
    }

private:
    CString m_strPath;
    std::vector<CString> m_created;  // files first, then directories
};

}  // namespace

TEST(CMemFile, GrowsInStepsAndFillsGapsWithZeros)
{
    // The argument is the growth step. No memory is taken until the first write.
    InspectableMemFile file(1024);
    EXPECT_EQ(0u, file.GetLength());
    EXPECT_EQ(0u, file.BufferSize());
    file.Write("x", 1);
    EXPECT_EQ(1u, file.GetLength());
    EXPECT_EQ(1024u, file.BufferSize());
    std::string block(1024, 'y');
    // 1 + 1024 = 1025 bytes no longer fit in 1024, so the block grows by one more step to 2048.
    file.Write(block.data(), (UINT)block.size());
    EXPECT_EQ(1025u, file.GetLength());
    EXPECT_EQ(2048u, file.BufferSize());

    // Seeking alone does not lengthen the file; the write does. One byte at 3000 gives length
    // 3001, rounded up to three steps, 3072. Offset 2000 lies in the gap from 1025 to 2999.
    file.Seek(3000, CFile::begin);  // past the end: the gap reads as zeros
    file.Write("z", 1);
    EXPECT_EQ(3001u, file.GetLength());
    EXPECT_EQ(3072u, file.BufferSize());
    EXPECT_EQ(0, file.Buffer()[2000]);

    file.SeekToBegin();
    char buf[4] = {};
    EXPECT_EQ(2u, file.Read(buf, 2));
    EXPECT_STREQ("xy", buf);
    EXPECT_EQ(3001u, file.SeekToEnd());
    EXPECT_EQ(0u, file.Read(buf, sizeof buf));
    // The position is still 3001 after the empty read, so two back is 2999. Only two bytes remain,
    // and Read returns that count instead of the four asked for.
    EXPECT_EQ(2999u, file.Seek(-2, CFile::current));
    EXPECT_EQ(2u, file.Read(buf, sizeof buf));

    try
    {
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "a seek before the start must throw";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::badSeek, e->m_cause);
        e->Delete();
    }
    // The position was 3001, beyond the new end, so it is pulled back to 10.
    file.SetLength(10);
    EXPECT_EQ(10u, file.GetLength());
    EXPECT_EQ(10u, file.GetPosition());
}

TEST(CMemFile, FixedAttachedBlockIsTheFileAndCannotGrow)
{
    BYTE block[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Without a growth step the array's content counts as the file at once, so the length is 8
    // before anything is written.
    CMemFile file(block, sizeof block);
    EXPECT_EQ(8u, file.GetLength());
    char buf[9] = {};
    EXPECT_EQ(8u, file.Read(buf, 8));
    EXPECT_STREQ("abcdefgh", buf);
    // Two bytes at offset 6 end exactly at 8, so they still fit, and they go straight into the
    // caller's array.
    file.Seek(6, CFile::begin);
    file.Write("GH", 2);
    EXPECT_EQ('G', block[6]);
    try
    {
        // The position is now 8, the end of the block, so a single byte more would need growth and
        // throws. The length must be unchanged afterwards.
        file.Write("!", 1);
        ADD_FAILURE() << "a fixed block must not grow";
    }
    catch (CMemoryException* e)
    {
        e->Delete();
    }
    EXPECT_EQ(8u, file.GetLength());
    EXPECT_EQ(block, file.Detach());
    EXPECT_EQ(0u, file.GetLength());
}

TEST(CMemFile, GrowableAttachedBlockMovesOutAndLeavesTheCallersBlock)
{
    BYTE block[4] = {'k', 'e', 'e', 'p'};
    CMemFile file;
    // The growth step of 16 makes the difference from the fixed case: the block is only room to
    // write in, and its content is not part of the file.
    file.Attach(block, sizeof block, 16);
    EXPECT_EQ(0u, file.GetLength());  // a growable attachment starts empty
    file.Write("ab", 2);
    EXPECT_EQ('a', block[0]);
    // 2 + 6 = 8 bytes exceed the block's 4. The old block keeps "abep", since none of the second
    // write may reach it.
    file.Write("cdefgh", 6);  // beyond the block: the file moves to its own
    EXPECT_EQ('a', block[0]);
    EXPECT_EQ('p', block[3]);
    EXPECT_EQ(8u, file.GetLength());
    // Detach passes the file's own block to the caller, who releases it with free.
    BYTE* pOwn = file.Detach();
    ASSERT_NE(nullptr, pOwn);
    EXPECT_NE(block, pOwn);
    EXPECT_EQ(0, memcmp(pOwn, "abcdefgh", 8));
    free(pOwn);
}

TEST(CFile, WritesReadsAndReportsOpenFailures)
{
    // Declared first so that it is destroyed last, when the files opened in it are closed and can
    // be deleted.
    TempDir dir;
    CString path = dir.Path("data.bin");
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        EXPECT_STREQ("data.bin", (LPCSTR)file.GetFileName());
        EXPECT_STREQ((LPCSTR)path, (LPCSTR)file.GetFilePath());
        file.Write("hello world", 11);
        EXPECT_EQ(11u, file.GetLength());
        file.Seek(6, CFile::begin);
        // From offset 6 only 5 of the 11 bytes remain. Reading at most 7 into 8 zeroed bytes keeps
        // the text terminated.
        char buf[8] = {};
        EXPECT_EQ(5u, file.Read(buf, 7));
        EXPECT_STREQ("world", buf);
        file.SetLength(5);
        EXPECT_EQ(5u, file.GetLength());
        file.Close();
    }
    // Open returns FALSE and fills in this object, whereas the constructor used further down
    // throws for the same failure.
    CFileException error;
    CFile missing;
    EXPECT_FALSE(missing.Open(dir.Path("missing.bin"), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_EQ((LONG)ERROR_FILE_NOT_FOUND, error.m_lOsError);
    char message[256];
    EXPECT_TRUE(error.GetErrorMessage(message, sizeof message));
    EXPECT_NE(nullptr, strstr(message, "missing.bin"));

    try
    {
        CFile thrown(dir.Path("missing.bin"), CFile::modeRead);
        ADD_FAILURE() << "opening a missing file must throw";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        e->Delete();
    }
    // Removes the file that TempDir does not know of, and sets up the second Remove, which must
    // fail.
    CFile::Remove(path);
    try
    {
        CFile::Remove(path);
        ADD_FAILURE() << "removing a missing file must throw";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        e->Delete();
    }
}

TEST(CFileFind, WalksTheMatchesOfAPattern)
{
    TempDir dir;
    dir.AddFile("a.fdf", "12345");
    dir.AddFile("b.fdf", "1");
    dir.AddFile("c.txt", "");
    dir.AddDir("sub.fdf");

    CFileFind finder;
    std::set<std::string> names, paths;
    int nFiles = 0, nDirs = 0;
    // This only starts the search; FindNextFile has to run before the getters have an entry to
    // describe.
    BOOL bWorking = finder.FindFile(dir.Path("*.fdf"));
    ASSERT_TRUE(bWorking);
    while (bWorking)
    {
        // The result tells whether more entries follow, not whether this one is valid. The last
        // match arrives with FALSE and must still be handled, so the loop tests the flag only
        // afterwards.
        bWorking = finder.FindNextFile();
        // The names go into a set because the order of the matches depends on the file system.
        names.insert((LPCSTR)finder.GetFileName());
        paths.insert((LPCSTR)finder.GetFilePath());
        if (finder.IsDirectory())
            ++nDirs;
        else
            ++nFiles;
        if (finder.GetFileName() == "a.fdf")
        {
            EXPECT_EQ(5u, finder.GetLength());
            EXPECT_STREQ("a", (LPCSTR)finder.GetFileTitle());
        }
    }
    EXPECT_EQ((std::set<std::string>{"a.fdf", "b.fdf", "sub.fdf"}), names);
    EXPECT_EQ(1u, paths.count((LPCSTR)dir.Path("b.fdf")));
    EXPECT_EQ(2, nFiles);
    EXPECT_EQ(1, nDirs);
    EXPECT_STREQ((LPCSTR)(dir.Path() + "\\"), (LPCSTR)finder.GetRoot());
    EXPECT_FALSE(finder.FindNextFile());  // after the last one
    finder.Close();

    // Every entry, with the dots told apart.
    int nDots = 0, nEntries = 0;
    bWorking = finder.FindFile(dir.Path("*"));
    while (bWorking)
    {
        bWorking = finder.FindNextFile();
        ++nEntries;
        if (finder.IsDots())
            ++nDots;
    }
    EXPECT_EQ(2, nDots);
    // Two dot entries, three files and one directory make six.
    EXPECT_EQ(6, nEntries);

    // No match and a missing directory both give FALSE.
    EXPECT_FALSE(finder.FindFile(dir.Path("*.none")));
    EXPECT_FALSE(finder.FindFile(dir.Path("nodir\\*.fdf")));
}
