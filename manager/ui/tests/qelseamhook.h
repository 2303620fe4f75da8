// The repository fixture's record of messages and log lines (QELSeam) for
// the user interface's test programs, which run the real message helpers:
// the messages are the boxes that the framework's test hook answered, the
// log lines what went to the debug output (where they go while no log
// window exists).  QELSeam::Reset clears both.
#ifndef QELSEAMHOOK_H
#define QELSEAMHOOK_H

#include <windows.h>

#include <string>
#include <vector>

// The debug-output lines that RecordLogLine recorded since the last Reset.
std::vector<std::string>& HookLogLines();
// A debug-output hook (AfxSetDebugOutputHook) that records lpszText; a null
// text is recorded as "".
void RecordLogLine(LPCSTR lpszText);

#endif
