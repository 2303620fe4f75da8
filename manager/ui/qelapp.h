// QELApp: the trace manager's one application object, and the message and
// log helpers that every part of the program, model code included, calls by
// name.
//
// Messages.  Every user message is a numbered text of the message facility
// "QELW" (a printf format filled with the caller's arguments), shown in a
// message box captioned with string 165 and owned by the current thread's
// main window when there is one.  A style of 0 means MB_ICONWARNING with an
// OK button.  A number missing from the message file shows string 153
// "Error Loading Message %d", or the literal "Fatal Error Displaying Message
// %d" when that string is missing too, formatted with the number.
//
// Log.  LogText writes one line to the log window once it exists; until
// then the line goes to the debug output.
//
// The helpers are static so that code without windows can call them through
// this class without an application object at hand; model tests link
// recording stand-ins of exactly these functions instead of this file.
//
// Invariants:
//   1. the repository logon texts are held in memory only;
//   2. the three flags (administrator mode, started by automation,
//      credentials missing) are set during start-up only;
//   3. m_pLogWnd is null until the log window is created.
#ifndef QELAPP_H
#define QELAPP_H

#include "fxwin.h"
#include "lythstring.h"
#include "pimoresult.h"

class QELLogFrame;

class QELApp : public CWinApp
{
public:
    QELApp();
    ~QELApp() override;

    // Message nMessage of "QELW" formatted with the printf arguments; style
    // 0 becomes MB_ICONWARNING.  Answers the button pressed (IDOK, IDYES...).
    static int DisplayMessage(UINT nMessage, UINT nStyle, ...);
    // As DisplayMessage, then "\n" and the error text of result.
    static int DisplayMessageResult(UINT nMessage, const PimoResult& result, UINT nStyle, ...);
    // strText as it is, with the program's caption and MB_ICONWARNING.
    static int DisplayText(const LythString& strText);
    // One line (the text as given, usually ending in "\n") to the log.
    static void LogText(const LythString& strText);

protected:
    LythString m_strRepositoryUser;      // first text of the console's repository logon
    LythString m_strRepositoryPassword;  // second text; in memory only, never written anywhere
    LythString m_strRepositoryService;   // third text
    LythString m_strRepositoryFourth;    // fourth text; handed out, used nowhere
    LythString m_strConnectString;       // last text built for the repository manager
    QELLogFrame* m_pLogWnd;              // the log window, null until created
    LythString m_strVersion;             // "1.5.5"
    BOOL m_bAdminMode;                   // switch /A
    CString m_strHelpFilePath;           // the help file chosen at start
    HINSTANCE m_hResourceLibrary;        // the language resource library, or null
    BOOL m_bStartedByAutomation;         // embedding or automation switch given
    BOOL m_bNoCredentials;               // the console handed over no repository logon

private:
    static int ShowMessage(const LythString& strText, UINT nStyle);
    static LythString FormatMessageV(UINT nMessage, va_list args);
};

#endif
