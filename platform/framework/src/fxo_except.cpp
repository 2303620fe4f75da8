// The OLE exceptions: a failed OLE call (COleException) and an error that
// a dispatch method raised (COleDispatchException).
#include "fxo_util.h"

// Turns OLE failures into exceptions and exceptions back into status codes. The AfxThrow functions
// allocate the exception on the heap and throw the pointer, so whoever catches it has to call
// Delete. At a COM boundary, Process maps a caught exception to the SCODE to return, while
// GetErrorMessage gives the text to show.
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

COleException::COleException() : m_sc(S_OK)
{
}

COleException::COleException(SCODE sc) : m_sc(sc)
{
}

// The runtime class decides the result, and an exception of no known kind gives E_UNEXPECTED.
SCODE COleException::Process(const CException* pAnyException)
{
    if (pAnyException == nullptr)
        return E_UNEXPECTED;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return ((const COleException*)pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleDispatchException)))
    {
        const COleDispatchException* e = (const COleDispatchException*)pAnyException;
        // The constructor leaves m_scError at 0, so unless it is set afterwards the caller gets
        // DISP_E_EXCEPTION.
        if (e->m_scError != 0)
            return e->m_scError;
        return DISP_E_EXCEPTION;
    }
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    char szText[512];
    // No arguments are passed for inserts such as %1, so they must be ignored.
    DWORD nLen = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  (DWORD)m_sc, 0, szText, sizeof(szText), nullptr);
    // The system's texts end in a line break; the framework's do not.
    while (nLen > 0 && (szText[nLen - 1] == '\n' || szText[nLen - 1] == '\r' || szText[nLen - 1] == ' '))
        szText[--nLen] = '\0';
    // A code without system text, say 0x80040200, becomes "OLE error 0x80040200".
    if (nLen == 0)
        wsprintfA(szText, "OLE error 0x%08lX", (unsigned long)(ULONG)m_sc);
    lstrcpynA(lpszError, szText, (int)nMaxError);
    return TRUE;
}

COleDispatchException::COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_strDescription(lpszDescription != nullptr ? lpszDescription : ""),
      m_dwHelpContext(nHelpID != (UINT)-1 ? nHelpID : 0), m_scError(0)
{
}

BOOL COleDispatchException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = m_dwHelpContext;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    lstrcpynA(lpszError, m_strDescription, (int)nMaxError);
    // An empty description still clears the buffer but returns FALSE.
    return !m_strDescription.IsEmpty();
}

void AFXAPI AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpID)
{
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID)
{
    CString strDescription;
    strDescription.LoadString(nDescriptionID);
    // Without a help ID the string's ID serves: description 200 and help -1 give context 200.
    throw new COleDispatchException(strDescription, nHelpID == (UINT)-1 ? nDescriptionID : nHelpID, wCode);
}
