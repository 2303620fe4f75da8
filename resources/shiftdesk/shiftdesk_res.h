/* Resource ids of the console tool launcher SHIFTDESK (shiftdesk.rc). */
#ifndef SHIFTDESK_RES_H
#define SHIFTDESK_RES_H

/* Strings of the launcher's own messages. */
#define IDS_SHIFTDESK_OLE_INIT_FAILED   100
#define IDS_SHIFTDESK_INVALID_KEY       101

/* The main frame (string, menu, accelerators, icon) and the document
   template of the server shell (string, menu). */
#define IDR_SHIFTDESK_MAINFRAME         128
#define IDR_SHIFTDESK_DOCTYPE           129

/* The server shell's in-place and embedded menus and accelerators. */
#define IDR_SHIFTDESK_SRVR_INPLACE      4
#define IDR_SHIFTDESK_SRVR_EMBEDDED     5

/* Ends in-place editing (Escape in the in-place accelerators). */
#define ID_SHIFTDESK_CANCEL_EDIT_SRVR   32769

/* The DEBUG dialog and its edit of the command line. */
#define IDD_SHIFTDESK_STARTUP           133
#define IDC_SHIFTDESK_COMMANDLINE       1000

/* The About dialog. */
#define IDD_SHIFTDESK_ABOUT             100

#endif
