// CFileDialog: the file open and save dialogs, with several files chosen
// at once.
#include "fxw_state.h"

#include <string.h>
#include <string>

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

// Room for many chosen files: the dialog fails when they do not fit.
static const DWORD kMultiSelectBufferChars = 32768;

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    memset(&m_ofn, 0, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_szFileTitle[0] = '\0';

    DWORD nChars = (dwFlags & OFN_ALLOWMULTISELECT) ? kMultiSelectBufferChars : MAX_PATH;
    m_fileBuffer.assign(nChars, '\0');
    if (lpszFileName != NULL)
        lstrcpyn(m_fileBuffer.data(), lpszFileName, (int)nChars);
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = nChars;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    // The explorer style separates several chosen files with NULs, which
    // GetNextPathName relies on.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;

    if (lpszDefExt != NULL)
    {
        // The dialog appends its own dot.
        m_strDefExt = lpszDefExt[0] == '.' ? lpszDefExt + 1 : lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }

    if (lpszFilter != NULL)
    {
        // "Name|pattern|Name|pattern||": the parts at odd places are
        // patterns, whose surrounding blanks would make them match nothing.
        std::vector<std::string> parts(1);
        for (LPCTSTR p = lpszFilter; *p != '\0'; ++p)
        {
            if (*p == '|')
                parts.emplace_back();
            else
                parts.back() += *p;
        }
        while (!parts.empty() && parts.back().empty())
            parts.pop_back();
        for (size_t i = 0; i < parts.size(); i++)
        {
            std::string part = parts[i];
            if (i % 2 == 1)
            {
                size_t first = part.find_first_not_of(' ');
                size_t last = part.find_last_not_of(' ');
                part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
            }
            m_filter.insert(m_filter.end(), part.begin(), part.end());
            m_filter.push_back('\0');
        }
        m_filter.push_back('\0');
        m_filter.push_back('\0');
        m_ofn.lpstrFilter = m_filter.data();
    }
}

CFileDialog::~CFileDialog()
{
}

INT_PTR CFileDialog::DoModal()
{
    int nHookAnswer = IDCANCEL;
    if (FxTestHook::HandleFileDialog(&m_ofn, m_bOpenFileDialog, &nHookAnswer))
        return nHookAnswer;
    m_ofn.hwndOwner = PreModal();
    // The buffers may have moved since construction (a copied object).
    if (m_ofn.lpstrFileTitle == NULL)
    {
        m_ofn.lpstrFileTitle = m_szFileTitle;
        m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    }
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    PostModal();
    if (!bResult)
    {
        DWORD dwError = ::CommDlgExtendedError();
        if (dwError != 0)
            TRACE("CFileDialog: the dialog failed (0x%lx)\n", (unsigned long)dwError);
        return IDCANCEL;
    }
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const
{
    if (m_ofn.lpstrFileTitle != NULL && m_ofn.lpstrFileTitle[0] != '\0')
        return m_ofn.lpstrFileTitle;
    CString strPath = m_ofn.lpstrFile;
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Mid(nDot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

POSITION CFileDialog::GetStartPosition() const
{
    if (m_ofn.lpstrFile == NULL || m_ofn.lpstrFile[0] == '\0')
        return NULL;
    return (POSITION)m_ofn.lpstrFile;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    // The buffer holds one full path, or (several files chosen) the
    // directory followed by each file name, each ending with a NUL, and a
    // second NUL after the last.
    LPCTSTR lpsz = (LPCTSTR)pos;
    if (lpsz == NULL)
        return CString();
    if (lpsz == m_ofn.lpstrFile)
    {
        lpsz += strlen(lpsz) + 1;
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || *lpsz == '\0')
        {
            pos = NULL;
            return m_ofn.lpstrFile;
        }
    }
    CString strPath = m_ofn.lpstrFile;
    CString strFileName = lpsz;
    lpsz += strlen(lpsz) + 1;
    pos = *lpsz == '\0' ? NULL : (POSITION)lpsz;
    if (!strPath.IsEmpty())
    {
        char ch = strPath[strPath.GetLength() - 1];
        if (ch != '\\' && ch != ':')
            strPath += '\\';
    }
    return strPath + strFileName;
}
