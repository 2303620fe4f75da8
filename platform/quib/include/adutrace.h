// The utility library's trace and assertion routines: debug lines and
// assertion reports of the upgrade tool, the standalone viewer host and the
// metadata library.  Both write to the debug output (OutputDebugString), one
// call one piece of output, and return; nothing stops the caller.
#ifndef ADUTRACE_H
#define ADUTRACE_H

// Formats the arguments with printf rules and writes the result to the
// debug output as it is (callers end their lines with "\n").
void AduTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Reports a failed assertion at line nLine of the source pszFileName as the
// line "Assertion failed: <file>, line <n>\n" on the debug output; a null
// name reads as "unknown".  The caller goes on.
void AduAssertFailedLine(const char* pszFileName, int nLine);

#endif
