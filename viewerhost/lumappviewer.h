// What the standalone host needs of the data viewer's thread class, as one
// table of entry points: the thread's run-time class for AfxBeginThread, the
// three setters called before the thread is resumed, and the close request.
//
// The program binds the table to the viewer library's exports
// (KopApp::classKopApp, KopApp::SetCollectionDetails, SetCredentials,
// SetRepositoryCredentials and CloseThread); tests bind a thread class of
// their own.  Without a binding no viewer starts.
#ifndef LUMAPPVIEWER_H
#define LUMAPPVIEWER_H

#include "fxthread.h"
#include "kyst.h"

// The thread message a viewer posts to the host's main thread for help:
// wParam the help data, lParam the WinHelp command.
#ifndef WM_KOP_HELP
#define WM_KOP_HELP 0x0BD1
#endif

struct LumappViewerBinding {
    CRuntimeClass* pThreadClass;
    void (*pfnSetCollectionDetails)(CWinThread* pThread, const KYST_String& strName, long nNumber);
    void (*pfnSetCredentials)(CWinThread* pThread, const KYST_String& strLogon);
    void (*pfnSetRepositoryCredentials)(CWinThread* pThread, const KYST_String& strLogon);
    void (*pfnCloseThread)(CWinThread* pThread);
};

// The binding in use, or null.
const LumappViewerBinding* LumappGetViewerBinding();
// Replaces the binding (null: none); answers the previous one.
const LumappViewerBinding* LumappSetViewerBinding(const LumappViewerBinding* pBinding);

#endif
