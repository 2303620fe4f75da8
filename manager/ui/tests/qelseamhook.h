// The repository fixture's record of messages and log lines (QELSeam) for
// the user interface's test programs, which run the real message helpers:
// the messages are the boxes that the framework's test hook answered, the
// log lines what went to the debug output (where they go while no log
// window exists).  QELSeam::Reset clears both.  Besides, what those test
// programs share over the framework: pumping messages through it, closing
// a document template's window, finding a tree item by its path and the
// program's main.
#ifndef QELSEAMHOOK_H
#define QELSEAMHOOK_H

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

// The debug-output lines that RecordLogLine recorded since the last Reset.
std::vector<std::string>& HookLogLines();
// A debug-output hook (AfxSetDebugOutputHook) that records lpszText; a null
// text is recorded as "".
void RecordLogLine(LPCSTR lpszText);
// True when RecordLogLine recorded line since the last Reset.
bool HookLogged(const std::string& line);

// Dispatches every waiting message of this thread through the framework
// until the queue is empty; a WM_QUIT (a main window's end posts it) is
// dropped, since the tests must not see it.
void PumpUntilIdle();
// Pumps as PumpUntilIdle, waiting for messages in between (calls from other
// processes arrive through them), until done() holds or timeoutMs passed;
// answers done()'s last value.
bool PumpIdleUntil(const std::function<bool()>& done, DWORD timeoutMs);

class CWinThread;
// Pumps as PumpIdleUntil until the viewer thread pThread shows its main
// window or ends; true when it did within timeoutMs.
bool PumpUntilViewerShows(CWinThread* pThread, DWORD timeoutMs);

// A test program's main: starts the framework with OLE, makes the language
// resource library beside the program (qelr.dll, as the start-up loads it)
// the resource handle and runs the tests.  2 when OLE does not start, 3
// when the library cannot be loaded.
int RunWithLanguageResources(int argc, char** argv);

class CSingleDocTemplate;
// Closes the documents of pTemplate (when not null) without asking, deletes
// it and sets it null; then the application has no main window, and the
// messages that the closing posted are dispatched.
void CloseTemplateWindow(CSingleDocTemplate*& pTemplate);

class CTreeCtrl;
// The item of tree below hParent reached by path, the item texts joined by
// separator ("alpha|kernel|col_a"); null when a part names no child.
HTREEITEM FindTreePath(CTreeCtrl& tree, HTREEITEM hParent, const std::string& path, char separator);

#endif
