/* Resource ids of the framework's document, frame, sheet and help tests
 * (fxext_test.rc), and of the test extension library (fxext_testdll.rc). */
#ifndef FXEXT_TEST_RES_H
#define FXEXT_TEST_RES_H

/* The test frame: its string, menu, accelerators, toolbar and bitmap. */
#define IDR_EXTFRAME        5000
#define IDR_EXTPLAIN        5001
#define ID_EXT_RUN          5101
#define ID_EXT_REFRESH      5102
#define ID_EXT_DISABLED     5104
#define ID_EXT_MODE         5103

/* The multiple-document frame and its document type; the server menus
   of that type (embedded, in place). */
#define IDR_EXTMDIFRAME     5005
#define IDR_EXTMDIDOC       5006
#define IDR_EXTSRVR_EMB     5007
#define IDR_EXTSRVR_IP      5008
#define ID_EXT_DOC_ONLY     5105
#define ID_EXT_CANCEL_EDIT  5106

/* Wizard pages (the wizard jumps between them by template id). */
#define IDD_WIZ1            5201
#define IDD_WIZ2            5202
#define IDD_WIZ3            5203
#define IDD_WIZ4            5204
#define IDC_WIZ_EDIT        5250

/* Pages of the plain and child sheets. */
#define IDD_PAGE_A          5211
#define IDD_PAGE_B          5212
#define IDD_PAGE_C          5213
#define IDC_PAGE_FIRST      5301
#define IDC_PAGE_SECOND     5302
#define IDC_PAGE_NUMBER     5303

/* A dialog whose controls help mode asks about. */
#define IDD_HELPDLG         5221
#define IDC_HELPDLG_EDIT    5222

/* The extension library's own resources. */
#define IDS_EXTDLL_TEXT     6000
#define IDD_EXTDLL          6001

#endif
