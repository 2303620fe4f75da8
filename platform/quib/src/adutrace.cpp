// AduTrace and AduAssertFailedLine: formatted lines to the debug output.
#include "adutrace.h"
#include "lythstring.h"

// Both functions here build the whole line in a LythString and pass it on in one
// OutputDebugStringA call; AduTrace adds no line break of its own.
void AduTrace(const char* pszFormat, ...)
{
    LythString line;
    va_list args;
    va_start(args, pszFormat);
    line.FormatV(pszFormat, args);
    va_end(args);
    OutputDebugStringA(line.GetString());
}

void AduAssertFailedLine(const char* pszFileName, int nLine)
{
    LythString line;
    line.Format("Assertion failed: %s, line %d\n", pszFileName ? pszFileName : "unknown", nLine);
    OutputDebugStringA(line.GetString());
}
