// The viewer's fixed texts that its model writes into statements, item
// names and the summary of a data view, by their string numbers.  The model
// links no resource script of its own (its tests run without the viewer's
// DLL), so the texts stand here, once.
#ifndef KOPSTRINGS_H
#define KOPSTRINGS_H

#include "kyst.h"

enum KopStringId : unsigned int {
    kKopNewline = 301,            // CR LF
    kKopBeginSuffix = 302,        // " Begin"
    kKopEndSuffix = 303,          // " End"
    kKopTimestampHeader = 305,    // "Timestamp"
    kKopTimestampNanoHeader = 306,
    kKopDateFormat = 311,         // "MM/DD/YY HH:MI:SS"
    kKopEventNameLabel = 320,
    kKopItemsLabel = 321,
    kKopSortByLabel = 322,
    kKopLimitRowsLabel = 323,
    kKopSqlTextLabel = 324,
    kKopStoredNewline = 338,      // backslash and n
    kKopRelatedEventsLabel = 339,
    kKopNotDisplayed = 344,
    kKopTimestampName = 369,
    kKopTimestampNanoName = 371,
    kKopTimestampDesc = 372,
    kKopTimestampNanoDesc = 373,
};

// The text of string id; empty for a number not listed above.
KYST_String KopLoadString(unsigned int id);

#endif
