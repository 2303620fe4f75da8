// Resource ids of the data viewer's pre-processing dialogs.
#ifndef QELKOP_PREPROC_RES_H
#define QELKOP_PREPROC_RES_H

#define IDD_KOP_WORK_IN_PROGRESS   2369
#define IDD_KOP_COMPUTE_STATS      2370
#define IDC_KOP_LOG                1538
#define IDC_KOP_CLOSE              1544
#define IDC_KOP_PROGRESS           1578
#define IDC_KOP_STATUS             1580
#define IDC_KOP_DESCRIPTION        1561
#define IDC_KOP_CHECK1             1562
// Four above IDC_KOP_CHECK1, so the pair bounds a run of five ids, 1562 to 1566.
#define IDC_KOP_CHECK5             1566
#define IDC_KOP_RECOMMEND          1567
// Equals the framework's ID_HELP (0xE146), so a button with this id sends the standard help
// command.
#define IDC_KOP_HELP               57670
#define IDD_KOP_SQL_STATEMENT      2353
#define IDD_KOP_SQL_DETAILS        2362

#endif
