// QELRecordIO: the shared log line of a failed record step.
#include "qelrecordio.h"

#include "qelapp.h"

void QELLogFailure(const char* pszFormat, const PimoResult& result)
{
    LythString strLine;
    strLine.Format(pszFormat, result.GetErrorText().GetString());
    QELApp::LogText(strLine);
    OutputDebugStringA(strLine.GetString());
}
