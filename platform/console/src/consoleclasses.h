// The console's automation classes: their ProgIDs and class ids, and their
// registration in the registry (the ProgID-to-class entries that clients
// and CLSIDFromProgID read).
//
// No LocalServer32 entry is written: a client that asks for a console or a
// job while no console runs fails at once instead of starting a console
// without its configuration.  The running console offers the job class
// through its registered class object and itself through the
// running-object table.
#ifndef CONSOLECLASSES_H
#define CONSOLECLASSES_H

#include <windows.h>

#define CONSOLE_PROGID "ArduneQVXConsole"
#define CONSOLE_JOB_PROGID "ArduneQvxJob"

extern const CLSID CLSID_ArduneQVXConsole;
extern const CLSID CLSID_ArduneQvxJob;

// Writes the entries of both classes under HKEY_CLASSES_ROOT.  True on success.
bool RegisterConsoleClasses();
// Removes them again.  True when nothing of them is left.
bool UnregisterConsoleClasses();

#endif
