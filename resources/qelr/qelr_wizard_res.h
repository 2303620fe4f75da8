/* Resource ids of the collection wizard (included by qelr_res.h). */
#ifndef QELR_WIZARD_RES_H
#define QELR_WIZARD_RES_H

/* Step 3: the event-set page and its chooser. */
#define IDD_QEL_WIZARD_EVENTSETS       144
#define IDC_QEL_WIZARD_TITLE           1124
#define IDC_QEL_WIZARD_PICTURE         1042
#define IDC_QEL_WIZARD_EVENTSET_LIST   1105
#define IDC_QEL_WIZARD_EVENTSET_TEXT   1149

/* The chooser's diamond (16 x 20, magenta ground). */
#define IDB_QEL_EVENTSET_DIAMOND       144

#define IDS_QEL_EVENTSET_COL_EVENTSET  132
#define IDS_QEL_EVENTSET_COL_PRODUCT   138
#define IDS_QEL_EVENTSET_NONE          202

#endif
