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

class KopProgressWindow;

// Creates the indexes that the statement and wait queries need on the
// server facility's event tables of that version ("7.3" or "8.0"; the Wait
// table only when hasWaitData is 1), stepping dialog (may be null) after
// each.  Another version shows "Found invalid Ardune Server collection
// version number:  <version>" and creates none.  An index that cannot be
// made (its name taken by an index on other columns) is logged in dialog,
// its messages dropped, and the others are still made; other failures
// throw.
void EnsureServerEventIndexes(const KYST_String& version, int hasWaitData, KopProgressWindow* dialog);

// Creates "CREATE INDEX name ON table (c1,c2,...)" unless the table already
// has an index whose leading columns are columns[0..count-1] in that order
// (compared upper-cased).  Throws on a database failure.
void EnsureIndex(const KYST_String& name, const KYST_String& table, int count, const char* const* columns);

#endif
