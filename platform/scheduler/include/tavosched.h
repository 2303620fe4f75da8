// The scheduler control: an in-process ActiveX control (tavosched.dll)
// that shows and edits a console schedule string (platform/console/
// README.md gives the grammar; README.md beside this folder the control).
//
// This header is for its hosts and tests: the class id, the dispatch ids,
// the ids of the child windows of its window, and its persisted state.
#ifndef TAVOSCHED_H
#define TAVOSCHED_H

#include <windows.h>

// {3F6A2C1E-8B4D-4E7A-9C25-71D0B3E8A94F}
DEFINE_GUID(CLSID_TavoScheduler, 0x3f6a2c1e, 0x8b4d, 0x4e7a, 0x9c, 0x25, 0x71, 0xd0, 0xb3, 0xe8, 0xa9, 0x4f);
#define TAVOSCHED_CLSID_TEXT "{3F6A2C1E-8B4D-4E7A-9C25-71D0B3E8A94F}"

// Dispatch ids (names for GetIDsOfNames in brackets).
#define TAVOSCHED_DISPID_OPTIONFLAG     1   // BOOL property [OptionFlag]: TRUE holds redrawing
#define TAVOSCHED_DISPID_NLSLANGUAGE    3   // text property [NLSLanguage]
#define TAVOSCHED_DISPID_READONLY       4   // BOOL property [ReadOnly]: shows without editing
#define TAVOSCHED_DISPID_SETSCHEDULE    7   // BOOL method (BSTR) [SetScheduleString]
#define TAVOSCHED_DISPID_GETSCHEDULE    9   // BOOL method (BSTR*) [GetScheduleString]

// Child windows of the control's window.
#define TAVOSCHED_IDC_BANNER        1100    // static: the banner text of the persisted state
#define TAVOSCHED_IDC_AT_ONCE       1101    // repetition radio buttons, in the order of the grammar
#define TAVOSCHED_IDC_ONCE          1102
#define TAVOSCHED_IDC_EVERY_DAYS    1103
#define TAVOSCHED_IDC_EVERY_TIME    1104
#define TAVOSCHED_IDC_WEEK_DAYS     1105
#define TAVOSCHED_IDC_MONTH_DAYS    1106
#define TAVOSCHED_IDC_DAYS          1111    // edit: n of every n days
#define TAVOSCHED_IDC_HOURS         1112    // edits: hours and minutes of every h:m
#define TAVOSCHED_IDC_MINUTES       1113
#define TAVOSCHED_IDC_SUNDAY        1121    // check boxes SUN (1121) to SAT (1127)
#define TAVOSCHED_IDC_MONTH_LIST    1131    // edit: days of the month, "1,15,31"
#define TAVOSCHED_IDC_START_DATE    1141    // date and time pickers
#define TAVOSCHED_IDC_START_TIME    1142
#define TAVOSCHED_IDC_HAS_END_DATE  1151    // check box and picker of the end date
#define TAVOSCHED_IDC_END_DATE      1152
#define TAVOSCHED_IDC_HAS_END_TIME  1153    // check box and picker of the end time
#define TAVOSCHED_IDC_END_TIME      1154
#define TAVOSCHED_IDC_GMT           1161    // check box: times in Greenwich Mean Time

// Persisted state (IPersistStreamInit::Load; in a dialog template's
// dialog-init data as an entry of message 0x0376), little-endian, packed:
//   4 bytes  "QSCH"
//   WORD     layout version, 1
//   DWORD    extent width, DWORD extent height (HIMETRIC)
//   WORD     n, then n bytes: the banner text (ANSI, no terminator)
//   WORD     m, then m bytes: the default NLS language text
#define TAVOSCHED_STATE_SIGNATURE "QSCH"
#define TAVOSCHED_STATE_VERSION 1

#endif
