// Framework diagnostics: TRACE, ASSERT, VERIFY, ASSERT_VALID and the debug
// output they write to.
//
// Everything here is active in every build type: the programs run under
// Wine without an attached debugger, and tests observe a failed ASSERT
// through the output hook (AfxSetDebugOutputHook) instead of a dialog.  A
// failed ASSERT reports "<file>(<line>): assertion failed" and execution goes
// on, so callers must not rely on anything after a failed assertion.
#ifndef FXDEBUG_H
#define FXDEBUG_H

#include <windows.h>

// Calling-convention and export markers of the framework's interface.  All
// framework names resolve across modules through the ELF loader, so the
// export marker is empty; AFXAPI keeps the platform's default convention.
#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef AFX_EXT_CLASS
#define AFX_EXT_CLASS
#endif
#ifndef AFX_DATA
#define AFX_DATA
#endif

class CObject;

// Receives every text written to the framework's debug output (TRACE,
// failed ASSERTs, AfxOutputDebugString).  The text is only valid during the
// call.  With no hook the text goes to OutputDebugStringA.
typedef void (*AFX_DEBUG_OUTPUT_HOOK)(LPCSTR lpszText);

// Installs a hook (null restores OutputDebugStringA) and answers the
// previous one.  Process-wide; the tests use it to observe diagnostics.
AFX_DEBUG_OUTPUT_HOOK AFXAPI AfxSetDebugOutputHook(AFX_DEBUG_OUTPUT_HOOK pfnHook);

// Writes lpszText (null writes nothing) to the debug output unchanged.
void AFXAPI AfxOutputDebugString(LPCSTR lpszText);

// printf-style line to the debug output; no length limit.
void AFXAPI AfxTrace(LPCSTR lpszFormat, ...) __attribute__((format(printf, 1, 2)));

// Reports a failed assertion at lpszFileName(nLine) to the debug output and
// answers FALSE (never breaks into a debugger).
BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);

// Asserts that pOb is not null and lets it check itself (AssertValid).
void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);

// Number of failed assertions reported since the process started; lets a
// test check that an operation asserted (or did not).
LONG AFXAPI AfxGetAssertFailureCount();

#define TRACE AfxTrace
#define ASSERT(f) ((void)((f) || AfxAssertFailedLine(__FILE__, __LINE__)))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject((pOb), __FILE__, __LINE__)
#define ASSERT_KINDOF(class_name, pOb) ASSERT((pOb)->IsKindOf(RUNTIME_CLASS(class_name)))

// The target of CObject::Dump: writes what it is given to the debug output.
class CDumpContext
{
public:
    CDumpContext& operator<<(LPCSTR lpsz);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(unsigned int u);
    CDumpContext& operator<<(const void* p);
    CDumpContext& operator<<(const CObject* pOb);
};

extern CDumpContext afxDump;

#endif
