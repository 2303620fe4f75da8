// CFileFind over FindFirstFileA/FindNextFileA, with one match read ahead
// so that FindNextFile can tell whether the match it makes current is the
// last.
#include "fxcore.h"

#include <string.h>
#include <algorithm>

// Walks the matches of a pattern with two records: the current match and the one read ahead.
// FindFile fills only the second, so FindNextFile must be called before the getters have anything
// to report. A loop has to use the current match after each FindNextFile call that follows a TRUE
// result, including the call that returns FALSE for the last match.
IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_bHaveFound(FALSE), m_bHaveNext(FALSE)
{
    memset(&m_foundInfo, 0, sizeof m_foundInfo);
    memset(&m_nextInfo, 0, sizeof m_nextInfo);
}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHaveFound = FALSE;
    m_bHaveNext = FALSE;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    Close();
    CString strPattern(pstrName != nullptr ? pstrName : "*.*");
    m_hFind = ::FindFirstFileA(strPattern, &m_nextInfo);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    // The directory part is kept with its separator: "C:\dir\*.txt" gives "C:\dir\", and "*.txt"
    // gives an empty root.
    int nSep = std::max(strPattern.ReverseFind('\\'), strPattern.ReverseFind('/'));
    if (nSep < 0 && strPattern.GetLength() >= 2 && strPattern[1] == ':')
        nSep = 1;  // "C:name": the drive is the directory
    m_strRoot = strPattern.Left(nSep + 1);
    m_bHaveNext = TRUE;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    ASSERT(m_hFind != INVALID_HANDLE_VALUE);
    if (!m_bHaveNext)
    {
        // A call after the last match also returns FALSE, but leaves no current match.
        m_bHaveFound = FALSE;
        return FALSE;
    }
    m_foundInfo = m_nextInfo;
    m_bHaveFound = TRUE;
    m_bHaveNext = ::FindNextFileA(m_hFind, &m_nextInfo);
    return m_bHaveNext;
}

CString CFileFind::GetFileName() const
{
    ASSERT(m_bHaveFound);
    return m_bHaveFound ? CString(m_foundInfo.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    ASSERT(m_bHaveFound);
    return m_bHaveFound ? m_strRoot + m_foundInfo.cFileName : CString();
}

CString CFileFind::GetFileTitle() const
{
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    // A leading dot does not start an extension: ".profile" stays whole, while "a.tar.gz" gives
    // "a.tar".
    return nDot > 0 ? strName.Left(nDot) : strName;
}

CString CFileFind::GetRoot() const
{
    return m_strRoot;
}

ULONGLONG CFileFind::GetLength() const
{
    ASSERT(m_bHaveFound);
    // The high half is widened before the shift: high 1 and low 5 give 4294967301.
    return m_bHaveFound
               ? ((ULONGLONG)m_foundInfo.nFileSizeHigh << 32) | m_foundInfo.nFileSizeLow
               : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    ASSERT(m_bHaveFound);
    if (!m_bHaveFound)
        return FALSE;
    refTime = CTime(m_foundInfo.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    ASSERT(m_bHaveFound);
    // One shared bit is enough; the mask need not match in full.
    return m_bHaveFound && (m_foundInfo.dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const
{
    if (!m_bHaveFound || !IsDirectory())
        return FALSE;
    const char* p = m_foundInfo.cFileName;
    // Compares whole names, so a directory called "..a" is not taken for a dot entry.
    return (p[0] == '.' && p[1] == '\0') || (p[0] == '.' && p[1] == '.' && p[2] == '\0');
}
