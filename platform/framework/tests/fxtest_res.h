/* Resource ids of the framework's test program (fxtest.rc). */
#ifndef FXTEST_RES_H
#define FXTEST_RES_H

/* IDD_DATA: one control of each kind the data exchange routines handle. */
#define IDD_DATA            100
#define IDC_NAME            1001
#define IDC_COUNT           1002
#define IDC_AMOUNT          1003
#define IDC_OFFSET          1004
#define IDC_RATIO           1005
#define IDC_SCALE           1006
#define IDC_ENABLED         1007
#define IDC_MODE_A          1008
#define IDC_MODE_B          1009
#define IDC_MODE_C          1010
#define IDC_KIND            1011
#define IDC_LEVEL           1012
#define IDC_ITEMS           1013

/* IDD_ROUTE: commands, notifications and owner drawing. */
#define IDD_ROUTE           101
#define IDC_CMD_DIALOG      1101
#define IDC_CMD_THREAD      1102
#define IDC_CMD_APP         1103
#define IDC_CMD_NONE        1104
#define IDC_LIST            1105
#define IDC_EDIT            1106
#define IDC_PICTURE         1107

/* IDD_THREAD: the dialog a second user-interface thread runs. */
#define IDD_THREAD          102
#define IDC_STATUS          1201

/* IDD_CMDUI: buttons whose state command-UI handlers decide. */
#define IDD_CMDUI           103
#define IDC_UI_ENABLED      1301
#define IDC_UI_DISABLED     1302
#define IDC_UI_CHECK        1303
#define IDC_UI_TEXT         1304
#define IDC_UI_NOHANDLER    1305
#define IDC_UI_AUTOCHECK    1306

/* IDM_TEST: a menu whose items command-UI handlers update. */
#define IDM_TEST            200
#define ID_TEST_ALPHA       2001
#define ID_TEST_BETA        2002
#define ID_TEST_GAMMA       2003
#define ID_TEST_DELTA       2004
#define ID_TEST_EPSILON     2005

#define IDS_TWO_ARGS        300
#define IDS_PLAIN           301

#define IDB_STRIP           400

#endif
