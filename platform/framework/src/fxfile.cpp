// CFile over a Win32 file handle.
#include "fxcore.h"

#include <algorithm>

// Wraps one Win32 handle, with INVALID_HANDLE_VALUE marking the closed state. Open reports failure
// through its return value and an optional CFileException, while the constructor and the other
// operations throw, mostly by way of ThrowLastError. Read and Write move the system's file
// pointer, which Seek, GetPosition and SetLength also work on, so the position is shared by all of
// them. Close reports a failed close, and Abort ignores it.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Must be called right after the failing system call, since a later call may overwrite the
// thread's last error.
[[noreturn]] void ThrowLastError(const CString& strFileName)
{
    LONG lOsError = (LONG)::GetLastError();
    AfxThrowFileException(CFileException::OsErrorToException(lOsError), lOsError, strFileName);
}

}  // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE)
{
    // A local object only carries the details out of Open; AfxThrowFileException then puts them
    // into a heap exception that can outlive this frame.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Abort instead of Close, because Close can throw and a destructor must not.
    if (m_hFile != INVALID_HANDLE_VALUE)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(m_hFile == INVALID_HANDLE_VALUE);
    if (m_hFile != INVALID_HANDLE_VALUE)
        Abort();
    m_strFileName = lpszFileName;

    DWORD dwAccess = 0;
    // The low two bits hold one access mode, not a set of flags.
    switch (nOpenFlags & 3)
    {
    case modeRead:
        dwAccess = GENERIC_READ;
        break;
    case modeWrite:
        dwAccess = GENERIC_WRITE;
        break;
    case modeReadWrite:
        dwAccess = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        ASSERT(FALSE);
        break;
    }
    DWORD dwShare = 0;
    switch (nOpenFlags & 0x70)
    {
    // Both modes give a share mode of 0: nobody else can open the file while this handle is open.
    case shareCompat:
    case shareExclusive:
        dwShare = 0;
        break;
    case shareDenyWrite:
        dwShare = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        dwShare = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        ASSERT(FALSE);
        break;
    }
    // The handle is inheritable by child processes unless modeNoInherit is given.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) == 0};
    DWORD dwCreate;
    // CREATE_ALWAYS empties an existing file, whereas OPEN_ALWAYS keeps its contents. Without
    // modeCreate the file must already exist.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreate = OPEN_EXISTING;

    HANDLE h = ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreate,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        LONG lOsError = (LONG)::GetLastError();
        if (pError != nullptr)
        {
            pError->m_lOsError = lOsError;
            pError->m_cause = CFileException::OsErrorToException(lOsError);
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    BOOL bOk = ::CloseHandle(m_hFile);
    // Handle and name are cleared before a possible throw, so the object counts as closed even if
    // CloseHandle fails. The local copy keeps the name for the exception.
    m_hFile = INVALID_HANDLE_VALUE;
    CString strName = m_strFileName;
    m_strFileName.Empty();
    if (!bOk)
        ThrowLastError(strName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    if (nCount == 0)
        return 0;
    DWORD dwRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
        ThrowLastError(m_strFileName);
    // A count below nCount, or 0, means the end of the file was reached and is not an error.
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    if (nCount == 0)
        return;
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
        ThrowLastError(m_strFileName);
    // A short write can succeed without a system error, so it is reported as diskFull with -1 in
    // place of a code.
    if (dwWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    ASSERT(nFrom == begin || nFrom == end || nFrom == current);
    LARGE_INTEGER li;
    li.QuadPart = lOff;
    LARGE_INTEGER liNew;
    // nFrom goes straight to Windows, so begin, current and end must equal FILE_BEGIN,
    // FILE_CURRENT and FILE_END.
    if (!::SetFilePointerEx(m_hFile, li, &liNew, nFrom))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    LARGE_INTEGER liZero = {};
    LARGE_INTEGER liPos;
    // Moving by zero from the current place reports the position without changing it.
    if (!::SetFilePointerEx(m_hFile, liZero, &liPos, FILE_CURRENT))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)liPos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    LARGE_INTEGER liSize;
    if (!::GetFileSizeEx(m_hFile, &liSize))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)liSize.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    ASSERT(m_hFile != INVALID_HANDLE_VALUE);
    ULONGLONG nPos = GetPosition();
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to go there first.
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError(m_strFileName);
    // Position 10 with a new length of 50 returns to 10; position 100 stays at the new end, 50.
    if (nPos < dwNewLen)
        Seek((LONGLONG)nPos, begin);
}

void CFile::Flush()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    if (!::FlushFileBuffers(m_hFile))
        ThrowLastError(m_strFileName);
}

CString CFile::GetFileName() const
{
    CString strPath = GetFilePath();
    int nSep = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    int nColon = strPath.ReverseFind(':');
    // The last separator or drive colon wins: "C:\dir\a.txt" gives index 6 and "a.txt", "C:a.txt"
    // gives 1. With none, -1 makes Mid start at 0.
    nSep = std::max(nSep, nColon);
    return strPath.Mid(nSep + 1);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        ThrowLastError(lpszFileName);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!::MoveFileA(lpszOldName, lpszNewName))
        ThrowLastError(lpszOldName);
}
