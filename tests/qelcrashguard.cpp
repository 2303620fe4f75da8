// Ends a test program at once, with a failing status, when its own code
// faults (a null pointer, a wild index), instead of letting it hang.
//
// Under Wine 8 a fault in Winelib (ELF) code is not dispatched to any
// handler: the unwinder cannot walk the ELF frame, faults again inside the
// dispatch and recurses until the stack overflows, which ends the faulting
// thread only.  Any other thread (rpcrt4's server thread once COM has
// served an object) keeps the process alive, and CTest waits for the
// test's timeout.  A vectored handler runs before that dispatch: a fatal
// exception raised in ELF code (ours or a library's) is reported on the
// standard error and ends the process.  Faults in Wine's own PE code are
// left to Wine, which dispatches them to that code's handlers.
//
// Compiled into every test program (qel_add_gtest); it installs itself
// before main runs.
#include <windows.h>

#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

namespace {

bool IsFatal(DWORD dwCode)
{
    switch (dwCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return true;
    default:
        return false;
    }
}

LONG CALLBACK EndOnFaultInElfCode(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    if (!IsFatal(pRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    // Only ELF objects are known to the dynamic linker; Wine maps its PE
    // modules itself.
    Dl_info info;
    if (dladdr(pRecord->ExceptionAddress, &info) == 0 || info.dli_fname == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    char szLine[640];
    int n = snprintf(szLine, sizeof szLine,
                     "\nFATAL: exception 0x%08lx at %p in %s (%s); the test program ends.\n",
                     (unsigned long)pRecord->ExceptionCode, pRecord->ExceptionAddress, info.dli_fname,
                     info.dli_sname ? info.dli_sname : "?");
    if (n > 0)
        (void)!write(2, szLine, (size_t)(n < (int)sizeof szLine ? n : (int)sizeof szLine - 1));
    fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    _exit(3);
}

struct CrashGuard
{
    CrashGuard() { ::AddVectoredExceptionHandler(1, EndOnFaultInElfCode); }
} theCrashGuard;

}  // namespace
