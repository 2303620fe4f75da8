// Diagnostics: the debug output with its test hook, TRACE, failed
// assertions and the dump context.
#include "fxcore.h"

#include <stdio.h>
#include <atomic>

namespace {

// Funnels trace text, assertion failures and object dumps into AfxOutputDebugString, which passes
// each string either to an installed hook or to the debugger. The hook and the failure count are
// atomics shared by all threads, so no lock is held around them. A failed assertion is counted and
// reported, and control then goes back to the caller.
std::atomic<AFX_DEBUG_OUTPUT_HOOK> g_debugHook{nullptr};
std::atomic<LONG> g_assertFailures{0};

}  // namespace

CDumpContext afxDump;

// Returns the previous hook so that a caller can put it back; nullptr restores the debugger
// output.
AFX_DEBUG_OUTPUT_HOOK AFXAPI AfxSetDebugOutputHook(AFX_DEBUG_OUTPUT_HOOK pfnHook)
{
    return g_debugHook.exchange(pfnHook);
}

void AFXAPI AfxOutputDebugString(LPCSTR lpszText)
{
    if (lpszText == nullptr)
        return;
    // Loaded once, so the test and the call use the same pointer even if another thread swaps the
    // hook in between.
    AFX_DEBUG_OUTPUT_HOOK hook = g_debugHook.load();
    if (hook != nullptr)
        hook(lpszText);
    else
        ::OutputDebugStringA(lpszText);
}

void AFXAPI AfxTrace(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    CString text;
    text.FormatV(lpszFormat, args);
    va_end(args);
    AfxOutputDebugString(text);
}

BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine)
{
    ++g_assertFailures;
    char line[MAX_PATH + 64];
    snprintf(line, sizeof line, "%s(%d): assertion failed\n",
             lpszFileName != nullptr ? lpszFileName : "?", nLine);
    AfxOutputDebugString(line);
    return FALSE;
}

LONG AFXAPI AfxGetAssertFailureCount()
{
    return g_assertFailures.load();
}

void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine)
{
    if (pOb == nullptr)
    {
        AfxAssertFailedLine(lpszFileName, nLine);
        return;
    }
    pOb->AssertValid();
}

CDumpContext& CDumpContext::operator<<(LPCSTR lpsz)
{
    AfxOutputDebugString(lpsz != nullptr ? lpsz : "(null)");
    return *this;
}

CDumpContext& CDumpContext::operator<<(int n)
{
    // The longest value, -2147483648, takes 11 characters plus the terminator.
    char buf[16];
    snprintf(buf, sizeof buf, "%d", n);
    return *this << buf;
}

CDumpContext& CDumpContext::operator<<(unsigned int u)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%u", u);
    return *this << buf;
}

CDumpContext& CDumpContext::operator<<(const void* p)
{
    char buf[24];
    snprintf(buf, sizeof buf, "%p", p);
    return *this << buf;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb)
{
    if (pOb == nullptr)
        return *this << "NULL";
    pOb->Dump(*this);
    return *this;
}
