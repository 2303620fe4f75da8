// The model's fixed texts.
#include "kopstrings.h"

// No listed text is empty, so an empty answer means that the number is unknown. A new text needs
// both its number in KopStringId and a case here.
KYST_String KopLoadString(unsigned int id)
{
    switch (id) {
    case kKopNewline: return "\r\n";
    // The leading blank separates the suffix from the name it is appended to.
    case kKopBeginSuffix: return " Begin";
    case kKopEndSuffix: return " End";
    case kKopTimestampHeader: return "Timestamp";
    case kKopTimestampNanoHeader: return "Timestamp Nano";
    case kKopDateFormat: return "MM/DD/YY HH:MI:SS";
    case kKopEventNameLabel: return "Event Name:  ";
    case kKopItemsLabel: return "Items:  ";
    case kKopSortByLabel: return "Sort by:  ";
    case kKopLimitRowsLabel: return "Limit Rows:  ";
    case kKopSqlTextLabel: return "SQL Text:  ";
    // Two characters, a backslash and the letter n, unlike the real line break of kKopNewline.
    case kKopStoredNewline: return "\\n";
    case kKopRelatedEventsLabel: return "Related Events:";
    case kKopNotDisplayed: return "(not displayed)";
    case kKopTimestampName: return "TIMESTAMP";
    case kKopTimestampNanoName: return "TIMESTAMP_NANO";
    case kKopTimestampDesc: return "Timestamp for operation";
    case kKopTimestampNanoDesc: return "Micro-seconds for current timestamp";
    default: return KYST_String();
    }
}
