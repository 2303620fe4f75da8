/* Resource ids of the trace manager's application, main frame and log
   window (included by qelr_res.h). */
#ifndef QELR_APP_RES_H
#define QELR_APP_RES_H

/* Menu 128, accelerators 128, toolbar 128 with its bitmap, icon 128 and
   the document template's string 128. */
#define IDR_QEL_MAINFRAME          128
/* The context menu of the navigator and the details list. */
#define IDR_QEL_CONTEXT            116
#define IDD_QEL_ABOUT              100
#define IDC_QEL_ABOUT_VERSION      1141

/* Commands. */
#define ID_QEL_COLLECTION_DELETE   32776
#define ID_QEL_COLLECTION_STOP     32777
#define ID_QEL_COLLECTION_NEW      32779
#define ID_QEL_COLLECTION_LIKE     32781
#define ID_QEL_DISCOVERY           32783
#define ID_QEL_PREFERENCES         32787
#define ID_QEL_COLLECTION_FORMAT   32795
#define ID_QEL_REFRESH             32805
#define ID_QEL_PRODUCT_EDIT        32806
#define ID_QEL_PRODUCT_CREATE      32807
#define ID_QEL_DELETE_FORMATTED    32820
#define ID_QEL_DELETE_FILES        32822
#define ID_QEL_EXIT                32840
#define ID_QEL_VIEW_FORMATTED      32852
/* The status bar's mode pane. */
#define ID_QEL_INDICATOR_MODE      59142

/* Strings. */
#define IDS_STOP_CAPTION           112
#define IDS_WIZARD_CAPTION         121
#define IDS_DELETE_FILES_PROMPT    167
#define IDS_DELETE_FILES_CAPTION   191
#define IDS_MODE_ADMIN             211
#define IDS_MODE_USER              212
#define IDS_FORMAT_CAPTION         235
#define IDS_APP_RETRIEVING_LOGON       236
#define IDS_CONNECTING_REPOSITORY  244
#define IDS_NO_CONSOLE_NODES       264
#define IDS_FDF_WORK_DIR           268
#define IDS_NOT_AVAILABLE          290
#define IDS_PRODUCT_CREATE_CAPTION 5173
#define IDS_PRODUCT_EDIT_CAPTION   5174
#define IDS_MAIN_TITLE             57344
#define IDS_IDLE_MESSAGE           57345
#define IDS_STOP_PROMPT            59143

#endif
