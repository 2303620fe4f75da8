// The framework's exceptions and the TRY/CATCH forms.
//
// Framework exceptions are C++ exceptions thrown as pointers to heap
// objects: catch them as CException* (or a derived class) and end their life
// with e->Delete(), never with delete.  The CATCH forms below delete the
// caught exception when their block ends unless THROW_LAST passed it on.
// The memory exception is one preallocated object (allocating one may be
// impossible just then); its Delete does nothing.
#ifndef FXEXCEPT_H
#define FXEXCEPT_H

#include "fxobject.h"
#include "fxstring.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    // bAutoDelete FALSE marks an exception that Delete leaves alone
    // (a static or stack object).
    explicit CException(BOOL bAutoDelete = TRUE);
    virtual ~CException();

    // Ends the exception's life: deletes it when it was made on the heap.
    void Delete();

    // Copies a text that describes the error into lpszError (at most
    // nMaxError characters with the terminator) and answers TRUE; answers
    // FALSE with an empty text when there is no description.  The help
    // context, when asked for, is set to 0.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr);

    // Shows the description (or string nMessageID when there is none, or a
    // plain default) in a message box of style nType; answers the box's result.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);

    // The cause that a Win32 error code (GetLastError) stands for; generic
    // for codes without a closer cause.
    static int OsErrorToException(LONG lOsError);

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    int m_cause;
    LONG m_lOsError;      // Win32 error code, -1 when none
    CString m_strFileName;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        generic,
        readOnly,    // storing into an archive opened for loading
        endOfFile,   // the data ended before what was being read
        writeOnly,   // loading from an archive opened for storing
        badIndex,    // a class or object index that was never read
        badClass,    // unknown class name, or not the class required
        badSchema    // stored schema differs from the class's own
    };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    int m_cause;
    CString m_strFileName;
};

// Throwers.  Each throws a new exception object (the memory exception:
// the preallocated one) and does not return.
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1,
                                               LPCSTR lpszFileName = nullptr);
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);

// Message boxes of the core (CException::ReportError) go through this
// function.  By default it calls MessageBoxA without an owner; the window
// part of the framework installs its own AfxMessageBox so that every box
// goes one way (and test hooks see them).  Answers the previous function.
typedef int (*AFX_CORE_MSGBOX_PROC)(LPCSTR lpszText, UINT nType, UINT nIDHelp);
AFX_CORE_MSGBOX_PROC AFXAPI AfxSetCoreMessageBoxProc(AFX_CORE_MSGBOX_PROC pfn);
int AFXAPI AfxCoreMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp = 0);

// Ends the life of the exception a CATCH block caught, when the block ends
// without passing it on (THROW_LAST clears it first).
struct AFX_EXCEPTION_LINK
{
    AFX_EXCEPTION_LINK() : m_pException(nullptr) {}
    ~AFX_EXCEPTION_LINK()
    {
        if (m_pException != nullptr)
            m_pException->Delete();
    }
    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
    CException* m_pException;
};

// TRY { ... } CATCH(CFileException, e) { ... } AND_CATCH(CException, e) { ... } END_CATCH
// The caught pointer is valid inside its block only; THROW_LAST() inside a
// block passes the same exception on to the next handler.
#define TRY { AFX_EXCEPTION_LINK _afxExceptionLink; try {
#define CATCH(class_name, e) } catch (class_name* e) { \
    _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH } }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw (e)
#define THROW_LAST() do { _afxExceptionLink.m_pException = nullptr; throw; } while (0)

#endif
