// KOPAPP's application object: start-up (OLE, help path, the document
// template and its automation class factory), the help requests of the
// viewer threads and the About box.
#ifndef LUMAPPAPP_H
#define LUMAPPAPP_H

#include "fxole.h"
#include "fxthread.h"
#include "lythstring.h"

class LumappApp : public CWinApp
{
public:
    LumappApp();

    BOOL InitInstance() override;
    // Builds m_strHelpPath and hands it to the framework; always TRUE.
    BOOL SetHelpPath();

    afx_msg void OnAppAbout();
    // WM_KOP_HELP from a viewer thread: WinHelp(wParam, lParam).
    afx_msg void OnKopHelp(WPARAM wParam, LPARAM lParam);

    COleTemplateServer m_server;
    CString m_strHelpPath;

    DECLARE_MESSAGE_MAP()
};

#endif
