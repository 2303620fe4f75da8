// Small database services of the viewer: whether a table exists in the
// formatted-data ("target") or the repository database, and where the
// viewer's SQL scripts lie.  They use the calling thread's connections.
#ifndef KOPDBUTIL_H
#define KOPDBUTIL_H

#include "kyst.h"

// 1 when the calling thread's target database has a table of that name
// (upper case, as the dictionary holds it), else 0.  Throws the foundation
// library's exceptions on a database failure.
int TargetTableExists(const KYST_String& name);
// The same on the repository connection.
int RepositoryTableExists(const KYST_String& name);

// dir becomes the registry value DROXHOME of HKEY_LOCAL_MACHINE
// "SOFTWARE\Ardune" followed by "\OVLO\ADMIN\"; without the key or the value
// dir is left as it was.
void GetKopScriptsDir(KYST_String& dir);

#endif
