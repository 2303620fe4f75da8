// Files: CFile over a Win32 file handle, CMemFile over a growable block of
// memory, and CFileFind over FindFirstFile/FindNextFile.
#ifndef FXFILE_H
#define FXFILE_H

#include "fxobject.h"
#include "fxstring.h"
#include "fxtime.h"
// Names a member GetFileTitle: include the header whose macro renames it
// (to GetFileTitleA) everywhere, so every module sees the same name.
#include <commdlg.h>

class CFileException;

// A file opened through the Win32 API.
// Invariants:
//   1. m_hFile is INVALID_HANDLE_VALUE exactly when no file is open.
//   2. m_strFileName is the path the file was opened with ("" when closed).
// Failures of Read, Write, Seek and the like throw CFileException*.
class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    CFile();
    // Opens at once; a failure throws CFileException*.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // Opens lpszFileName with the OpenFlags; answers FALSE on failure and
    // fills *pError (when given) with the cause.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Closes; a failure throws.  Closing a closed file does nothing.
    virtual void Close();
    // Closes and ignores failures.
    virtual void Abort();

    // Reads up to nCount bytes; answers how many were read (0 at the end).
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // Answers the new position.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();

    // The path as given to Open, and its last component.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;

    static void Remove(LPCSTR lpszFileName);
    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);

    HANDLE m_hFile;

protected:
    CString m_strFileName;
};

// A file held in memory.
// Invariants:
//   1. m_nFileSize <= m_nBufferSize; m_nPosition may lie past m_nFileSize
//      (a later write fills the gap with zeros).
//   2. m_lpBuffer holds m_nBufferSize bytes; it is null when m_nBufferSize is 0.
//   3. m_nGrowBytes 0 means a fixed buffer: writing past its end throws
//      CMemoryException*.  Otherwise the buffer grows to whole multiples of
//      m_nGrowBytes.
//   4. m_bAutoDelete: the file allocated m_lpBuffer (with malloc) and frees
//      it on Close/destruction.  FALSE while the file works in an attached
//      block; growing out of that block copies the file into a block of its
//      own and leaves the caller's block untouched.
class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Uses lpBuffer as the file's memory.  nGrowBytes 0: the file is the
    // nBufferSize bytes given and cannot grow.  Otherwise the file starts
    // empty and may grow out of the block.  The caller keeps the block.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Gives up the memory: answers the block, which now belongs to the
    // caller (free it with free() unless it is the caller's attached block),
    // and leaves the file empty.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

protected:
    // Makes the buffer hold at least dwNewLen bytes.
    virtual void GrowFile(SIZE_T dwNewLen);

    SIZE_T m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

// Walks the names that match a path with wildcards.
//   FindFile(pattern) -> TRUE when something matches
//   FindNextFile()    -> makes the next match current; FALSE when the
//                        match it made current is the last one
// The Get/Is functions describe the current match, so call FindNextFile
// once before the first of them.
// Invariants:
//   1. m_hFind is INVALID_HANDLE_VALUE when no search is open.
//   2. m_bHaveNext: m_nextInfo holds a match not yet made current.
//   3. m_bHaveFound: m_foundInfo holds the current match.
class CFileFind : public CObject
{
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    // pstrName: a path whose last part may hold * and ?; null means "*.*"
    // in the current directory.  Ends any earlier search.
    BOOL FindFile(LPCSTR pstrName = nullptr, DWORD dwUnused = 0);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;   // name without directory
    CString GetFilePath() const;   // directory of the pattern + name
    CString GetFileTitle() const;  // name without its extension
    CString GetRoot() const;       // directory of the pattern ("" for none)
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL MatchesMask(DWORD dwMask) const;  // any of the FILE_ATTRIBUTE_ bits
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    // TRUE for the "." and ".." entries.
    BOOL IsDots() const;

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAA m_foundInfo;
    WIN32_FIND_DATAA m_nextInfo;
    BOOL m_bHaveFound;
    BOOL m_bHaveNext;
    CString m_strRoot;  // directory part of the pattern, with its trailing separator
};

#endif
