// QELRecordIO: the shared log line of a failed record step.
#include "qelrecordio.h"

#include "qelapp.h"

#include <stdarg.h>

namespace {

// Both sinks get the same finished text, because every logger here formats first and ends in this
// call.
void LogAndDebug(const LythString& strLine)
{
    QELApp::LogText(strLine);
    OutputDebugStringA(strLine.GetString());
}

}  // namespace

// pszFormat must hold exactly one %s, which takes the error text. It is a run-time format, so a
// second placeholder would read an argument that is not passed.
void QELLogFailure(const char* pszFormat, const PimoResult& result)
{
    LythString strLine;
    strLine.Format(pszFormat, result.GetErrorText().GetString());
    LogAndDebug(strLine);
}

void QELLogStepFailure(const char* pszWhat, const PimoResult& result)
{
    LythString strLine;
    strLine.Format("%s Failed.\n%s\n", pszWhat, result.GetErrorText().GetString());
    LogAndDebug(strLine);
}

void QELLogValues(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    LythString strLine;
    strLine.FormatV(pszFormat, args);
    va_end(args);
    LogAndDebug(strLine);
}
