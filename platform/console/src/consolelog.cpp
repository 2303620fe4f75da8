// The console's log (consolelog.h).
#include "consolelog.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>

namespace {
// Formats each log line in a buffer on the caller's own stack and takes the lock only to write and
// flush it, so lines from several threads never mix.
SRWLOCK g_logLock = SRWLOCK_INIT;
}

void ConsoleLog(const char* format, ...)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char line[2048];
    int at = snprintf(line, sizeof line, "console %04u-%02u-%02u %02u:%02u:%02u ", now.wYear,
                      now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    va_list args;
    va_start(args, format);
    // Text that does not fit the rest of the 2048 bytes is cut, still ending in a null.
    vsnprintf(line + at, sizeof line - (size_t)at, format, args);
    va_end(args);
    AcquireSRWLockExclusive(&g_logLock);
    fprintf(stderr, "%s\n", line);
    fflush(stderr);
    ReleaseSRWLockExclusive(&g_logLock);
}
