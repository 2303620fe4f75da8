/* Resource ids of the collection property sheet, its pages, the
   scheduler control's dialog and the pages' title font (included by
   qelr_res.h). */
#ifndef QELR_SHEET_RES_H
#define QELR_SHEET_RES_H

/* Dialogs: the sheet's five pages and Advanced Scheduling Options. */
#define IDD_QEL_PAGE_GENERAL        136
#define IDD_QEL_PAGE_LIMITS         192
#define IDD_QEL_PAGE_OUTPUT         135
#define IDD_QEL_PAGE_SCHEDULE       130
#define IDD_QEL_PAGE_PROGRESS       142
#define IDD_QEL_ADVANCED_SCHEDULE   157

/* General. */
#define IDC_QEL_GENERAL_NAME        1109
#define IDC_QEL_GENERAL_NODE        1024
#define IDC_QEL_GENERAL_HOME        1143
#define IDC_QEL_GENERAL_HOURS       1136
#define IDC_QEL_GENERAL_MINUTES     1137
#define IDC_QEL_GENERAL_DESCRIPTION 1008
#define IDC_QEL_GENERAL_PRODUCTS    1095
/* Limit Data. */
#define IDC_QEL_LIMITS_HEADLINE     1176
#define IDC_QEL_LIMITS_USERS_GROUP  1178
#define IDC_QEL_LIMITS_EVENTS_GROUP 1179
#define IDC_QEL_LIMITS_USERS        1174
#define IDC_QEL_LIMITS_EVENTS       1175
/* Output. */
#define IDC_QEL_OUTPUT_FILE         1040
#define IDC_QEL_OUTPUT_MAX          1039
#define IDC_QEL_OUTPUT_FORMATS      1096
/* Schedule. */
#define IDC_QEL_SCHEDULE_CONTROL    1151
/* Progress. */
#define IDC_QEL_PROGRESS_LIST       1043
/* Advanced Scheduling Options. */
#define IDC_QEL_ADVANCED_SCHEDULER  1001
#define ID_QEL_ADVANCED_HELP        57670

/* The sheet's Create Like button. */
#define IDC_QEL_SHEET_CREATE_LIKE   104

/* Strings. */
#define IDS_SHEET_FORMAT_COLUMNS    173
#define IDS_SHEET_PROGRESS_COLUMNS  174
#define IDS_SHEET_PRODUCT_COLUMNS   175
#define IDS_SHEET_CREATE_LIKE       210
#define IDS_SHEET_LIMITED           252
#define IDS_SHEET_NOT_LIMITED       253

#endif
