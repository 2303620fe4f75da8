// Message boxes and the wait cursor.
//
// Every message box of the framework and of the programs goes through
// FxShowMessageBox: AfxMessageBox, CWnd::MessageBox and the core's
// exception reports.  That one place lets the UI tests answer boxes by
// script (fxtesthook.h).
#ifndef FXMSGBOX_H
#define FXMSGBOX_H

#include <windows.h>
#include "fxcore.h"
#include "fxwinbase.h"

// The framework's message box: shows lpszText with lpszCaption and style
// nType owned by hWndOwner (may be null) and answers the button pressed
// (IDOK, IDYES, ...), or the scripted answer while the test hook is on.
int AFXAPI FxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

// A message box of the application (CWinApp::DoMessageBox): captioned with
// the application's name and owned by the thread's main window or its
// active popup.  nIDHelp is the help context while the box shows.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text of string resource nIDPrompt (also its help
// context unless nIDHelp names another).
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The wait cursor of the application for the life of the object.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again (after a message box took it away).
    void Restore();
};

#endif
