/* The framework's standard identifiers: command ids of the standard menus,
 * toolbars and help, window ids of bars and panes, string ids of the
 * framework's own texts, and the framework's private window messages.
 *
 * Plain #defines only, so resource scripts include this file too (menus
 * and accelerators of the programs name these commands).  The values are
 * fixed: help contexts and resource files of the programs depend on them
 * (a command's help context is 0x10000 plus its id). */
#ifndef FXRES_H
#define FXRES_H

/* Commands of the standard menus. */
#define ID_FILE_NEW             0xE100
#define ID_FILE_OPEN            0xE101
#define ID_FILE_CLOSE           0xE102
#define ID_FILE_SAVE            0xE103
#define ID_FILE_SAVE_AS         0xE104
#define ID_FILE_PRINT           0xE107
#define ID_FILE_PRINT_DIRECT    0xE108
#define ID_FILE_PRINT_PREVIEW   0xE109
#define ID_EDIT_COPY            0xE122
#define ID_EDIT_CUT             0xE123
#define ID_EDIT_PASTE           0xE125
#define ID_EDIT_UNDO            0xE12B
#define ID_APP_ABOUT            0xE140
#define ID_APP_EXIT             0xE141
#define ID_HELP_INDEX           0xE142
#define ID_HELP_FINDER          0xE143
#define ID_HELP_USING           0xE144
#define ID_CONTEXT_HELP         0xE145
#define ID_HELP                 0xE146
#define ID_DEFAULT_HELP         0xE147
#define ID_NEXT_PANE            0xE150
#define ID_PREV_PANE            0xE151
#define ID_VIEW_TOOLBAR         0xE800
#define ID_VIEW_STATUS_BAR      0xE801

/* Status bar indicators. */
#define ID_SEPARATOR            0
#define ID_INDICATOR_CAPS       0xE701
#define ID_INDICATOR_NUM        0xE702
#define ID_INDICATOR_SCRL       0xE703

/* Window ids of bars and panes. */
#define AFX_IDW_TOOLBAR         0xE800
#define AFX_IDW_STATUS_BAR      0xE801
#define AFX_IDW_PANE_FIRST      0xE900
#define AFX_IDW_PANE_LAST       0xE9FF

/* Buttons of property sheets and wizards. */
#define ID_APPLY_NOW            0x3021
#define ID_WIZBACK              0x3023
#define ID_WIZNEXT              0x3024
#define ID_WIZFINISH            0x3025

/* The framework's own strings.  A program may define them in its
 * resources to replace the framework's built-in English texts. */
#define AFX_IDS_APP_TITLE           0xE000
#define AFX_IDS_IDLEMESSAGE         0xE001
#define AFX_IDS_HELPMODEMESSAGE     0xE002
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107
#define AFX_IDP_PARSE_INT           0xF110
#define AFX_IDP_PARSE_REAL          0xF111
#define AFX_IDP_PARSE_INT_RANGE     0xF112
#define AFX_IDP_PARSE_REAL_RANGE    0xF113
#define AFX_IDP_PARSE_STRING_SIZE   0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON  0xF115
#define AFX_IDP_PARSE_UINT          0xF117

/* Help context bases: a command's context is HID_BASE_COMMAND plus its id,
 * a dialog's or frame's HID_BASE_RESOURCE plus its resource id, a message
 * box prompt's HID_BASE_PROMPT plus its string id. */
#define HID_BASE_COMMAND        0x00010000
#define HID_BASE_RESOURCE       0x00020000
#define HID_BASE_PROMPT         0x00030000

/* The framework's private window messages. */
#define WM_QUERYAFXWNDPROC      0x0360
#define WM_SIZEPARENT           0x0361
#define WM_SETMESSAGESTRING     0x0362
#define WM_IDLEUPDATECMDUI      0x0363
#define WM_INITIALUPDATE        0x0364
#define WM_COMMANDHELP          0x0365
#define WM_HELPHITTEST          0x0366
#define WM_EXITHELPMODE         0x0367
#define WM_RECALCPARENT         0x0368
#define WM_SIZECHILD            0x0369
#define WM_KICKIDLE             0x036A
#define WM_FLOATSTATUS          0x036D
#define WM_ACTIVATETOPLEVEL     0x036E

/* Reflected messages: a parent sends a child control WM_REFLECT_BASE plus
 * the message the child caused, so the control handles its own
 * notifications. */
#define WM_REFLECT_BASE         0xBC00

#endif
