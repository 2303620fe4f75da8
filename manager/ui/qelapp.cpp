// QELApp: the application object's construction and its message and log
// helpers.
#include "qelapp.h"

#include "qeldb.h"

#include <stdarg.h>

namespace {

const char* const MESSAGE_FACILITY = "QELW";
const UINT IDS_ERROR_LOADING_MESSAGE = 153;   // "Error Loading Message %d"
const UINT IDS_APP_CAPTION = 165;             // "Ardune Trace Manager Version 1.5.5"

}  // namespace

QELApp::QELApp()
    : CWinApp(NULL), m_pLogWnd(nullptr), m_strVersion("1.5.5"), m_bAdminMode(FALSE),
      m_hResourceLibrary(NULL), m_bStartedByAutomation(FALSE), m_bNoCredentials(FALSE)
{
    LythString::InitializeCoreAndNls();
}

QELApp::~QELApp()
{
    if (QELDb::IsConnected())
        QELDb::Disconnect();
    if (m_hResourceLibrary)
        ::FreeLibrary(m_hResourceLibrary);
}

// The message text of nMessage filled with args; the fallback texts are
// formatted with the number only (they take no caller arguments).
LythString QELApp::FormatMessageV(UINT nMessage, va_list args)
{
    LythString strFormat;
    if (strFormat.LoadMessage(nMessage, MESSAGE_FACILITY, 1)) {
        LythString strText;
        strText.FormatV(strFormat.GetString(), args);
        return strText;
    }
    if (!strFormat.LoadString(IDS_ERROR_LOADING_MESSAGE))
        strFormat = "Fatal Error Displaying Message %d";
    LythString strText;
    strText.Format(strFormat.GetString(), (int)nMessage);
    return strText;
}

int QELApp::ShowMessage(const LythString& strText, UINT nStyle)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hOwner = pMainWnd ? pMainWnd->GetSafeHwnd() : NULL;
    LythString strCaption;
    strCaption.LoadString(IDS_APP_CAPTION);
    if (nStyle == 0)
        nStyle = MB_ICONWARNING;
    return FxShowMessageBox(hOwner, strText.GetString(), strCaption.GetString(), nStyle);
}

int QELApp::DisplayMessage(UINT nMessage, UINT nStyle, ...)
{
    va_list args;
    va_start(args, nStyle);
    LythString strText = FormatMessageV(nMessage, args);
    va_end(args);
    return ShowMessage(strText, nStyle);
}

int QELApp::DisplayMessageResult(UINT nMessage, const PimoResult& result, UINT nStyle, ...)
{
    va_list args;
    va_start(args, nStyle);
    LythString strText = FormatMessageV(nMessage, args);
    va_end(args);
    // Appended, not formatted: an error text may hold '%'.
    strText += "\n";
    strText += result.GetErrorText();
    return ShowMessage(strText, nStyle);
}

int QELApp::DisplayText(const LythString& strText)
{
    return ShowMessage(strText, MB_ICONWARNING);
}

void QELApp::LogText(const LythString& strText)
{
    // The log window comes with the rest of the user interface; until it
    // exists every line goes to the debug output.
    AfxOutputDebugString(strText.GetString());
}
