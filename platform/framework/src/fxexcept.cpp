// The framework's exceptions: descriptions, throwers and the core's
// message-box route.
#include "fxcore.h"

#include <atomic>

// Gives the exception classes their message texts and throws them by pointer. Whoever catches one
// can ask GetErrorMessage for the text or let ReportError show it, and then releases the object
// through Delete, which frees it only if m_bAutoDelete is set. ReportError hands its text to
// AfxCoreMessageBox, whose target is a replaceable procedure held in an atomic. File and archive
// exceptions are allocated for each throw, while the memory exception is one static object.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// There is no owner window to disable, so MB_TASKMODAL blocks the thread's top-level windows
// instead. The null caption makes Windows show its default title, and the help id is ignored.
int DefaultMessageBox(LPCSTR lpszText, UINT nType, UINT)
{
    return ::MessageBoxA(nullptr, lpszText, nullptr, nType | MB_TASKMODAL);
}

std::atomic<AFX_CORE_MSGBOX_PROC> g_msgBoxProc{&DefaultMessageBox};

// The one memory exception: thrown when memory is exhausted, so it must
// not need any.
CMemoryException g_memoryException(FALSE);

// Copies lpszText into the caller's buffer, truncated to nMaxError - 1.
BOOL CopyMessage(LPCSTR lpszText, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // Cleared before the buffer is checked, so the caller gets a defined help context even when
    // the result is FALSE.
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // lstrcpynA counts the terminator in the size: with nMaxError 4, "Out of memory." arrives as
    // "Out".
    lstrcpynA(lpszError, lpszText, (int)nMaxError);
    return TRUE;
}

// The name an archive or file message shows: the file's, or a plain word.
CString NameOrUnknown(const CString& strName)
{
    return strName.IsEmpty() ? CString("the file") : strName;
}

}  // namespace

// Passing nullptr reinstates DefaultMessageBox. The stored pointer is therefore never null, which
// is why AfxCoreMessageBox calls it without a test. The previous procedure is returned so that it
// can be restored.
AFX_CORE_MSGBOX_PROC AFXAPI AfxSetCoreMessageBoxProc(AFX_CORE_MSGBOX_PROC pfn)
{
    return g_msgBoxProc.exchange(pfn != nullptr ? pfn : &DefaultMessageBox);
}

int AFXAPI AfxCoreMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    return g_msgBoxProc.load()(lpszText, nType, nIDHelp);
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete)
{
}

CException::~CException()
{
}

// An object with m_bAutoDelete set must come from new and must not be touched after this call. For
// a static or local object the flag has to be FALSE, and the call then does nothing.
void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text of its own: it leaves an empty string and returns FALSE, which sends
// ReportError on to its fallbacks.
BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char szMessage[512];
    CString strText;
    // The exception's own text wins, cut to 511 characters by the buffer. The string resource
    // nMessageID is consulted only when GetErrorMessage returns FALSE.
    if (GetErrorMessage(szMessage, sizeof szMessage))
        strText = szMessage;
    else if (nMessageID != 0)
        strText.LoadString(nMessageID);
    // Also catches a resource string that came out empty, so the box has some text to show.
    if (strText.IsEmpty())
        strText = "An unexpected error occurred.";
    return AfxCoreMessageBox(strText, nType);
}

CMemoryException::CMemoryException() : CException(TRUE)
{
}

// Lets g_memoryException be built with FALSE, so that Delete leaves the static object alone.
CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete)
{
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

// Folds many system codes into few causes, for example ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL
// into diskFull. Detail is lost here, so the throwers keep the original code beside the cause in
// m_lOsError.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError)
    {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    // A file that already exists counts as denied access; there is no separate cause for it in
    // this mapping.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return hardIO;
    default:
        return generic;
    }
}

// Builds the sentence from m_cause and the file name only; m_lOsError does not appear in it. With
// an empty name, accessDenied reads "Access to the file was denied."
BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    CString strName = NameOrUnknown(m_strFileName);
    CString strText;
    switch (m_cause)
    {
    case none:
        strText = "No error occurred.";
        break;
    case fileNotFound:
        // Format takes variable arguments, so the cast is needed to pass a character pointer
        // instead of the CString object itself.
        strText.Format("%s was not found.", (LPCSTR)strName);
        break;
    case badPath:
        strText.Format("%s contains an invalid path.", (LPCSTR)strName);
        break;
    case tooManyOpenFiles:
        strText.Format("%s could not be opened because there are too many open files.",
                       (LPCSTR)strName);
        break;
    case accessDenied:
        strText.Format("Access to %s was denied.", (LPCSTR)strName);
        break;
    case invalidFile:
        strText.Format("An invalid file handle was associated with %s.", (LPCSTR)strName);
        break;
    case removeCurrentDir:
        strText.Format("%s could not be removed because it is the current directory.",
                       (LPCSTR)strName);
        break;
    case directoryFull:
        strText.Format("%s could not be created because the directory is full.", (LPCSTR)strName);
        break;
    case badSeek:
        strText.Format("Seek failed on %s.", (LPCSTR)strName);
        break;
    case hardIO:
        strText.Format("A hardware I/O error was reported while accessing %s.", (LPCSTR)strName);
        break;
    case sharingViolation:
        strText.Format("A sharing violation occurred while accessing %s.", (LPCSTR)strName);
        break;
    case lockViolation:
        strText.Format("A locking violation occurred while accessing %s.", (LPCSTR)strName);
        break;
    case diskFull:
        strText.Format("The disk is full while accessing %s.", (LPCSTR)strName);
        break;
    case endOfFile:
        strText.Format("An attempt was made to access %s past its end.", (LPCSTR)strName);
        break;
    // Takes generic as well as a cause that has no case above.
    default:
        strText.Format("An unexpected error occurred while accessing %s.", (LPCSTR)strName);
        break;
    }
    return CopyMessage(strText, lpszError, nMaxError, pnHelpContext);
}

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

// Works like the file version, but m_cause is read against this class's own constants, so a file
// cause must not be passed to an archive exception.
BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    CString strName = NameOrUnknown(m_strFileName);
    CString strText;
    switch (m_cause)
    {
    case none:
        strText = "No error occurred.";
        break;
    case readOnly:
        strText.Format("Tried to write to %s, which was opened for reading.", (LPCSTR)strName);
        break;
    case endOfFile:
        strText.Format("Unexpected end of %s while reading.", (LPCSTR)strName);
        break;
    case writeOnly:
        strText.Format("Tried to read from %s, which was opened for writing.", (LPCSTR)strName);
        break;
    case badIndex:
        strText.Format("%s has an invalid format: it refers to an object that was never read.",
                       (LPCSTR)strName);
        break;
    case badClass:
        strText.Format("%s holds an object of an unexpected class.", (LPCSTR)strName);
        break;
    case badSchema:
        strText.Format("%s holds an object of an unsupported version.", (LPCSTR)strName);
        break;
    default:
        strText.Format("An unexpected error occurred while reading or writing %s.",
                       (LPCSTR)strName);
        break;
    }
    return CopyMessage(strText, lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowMemoryException()
{
    // Throws the address of the shared static object. Nothing is traced first, because AfxTrace
    // builds a CString and could itself need memory.
    throw &g_memoryException;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    // Traced before the throw, so the cause is on record even if a handler swallows the exception.
    // A null name is replaced because "%s" must not receive a null pointer.
    TRACE("File exception: cause %d, system error %d, file %s.\n", cause, (int)lOsError,
          lpszFileName != nullptr ? lpszFileName : "(none)");
    // The handler takes over this heap object and has to release it with Delete.
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    TRACE("Archive exception: cause %d, file %s.\n", cause,
          lpszArchiveName != nullptr ? lpszArchiveName : "(none)");
    throw new CArchiveException(cause, lpszArchiveName);
}
