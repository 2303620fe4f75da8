// Resource ids of the data view wizard, the drilldown wizard and the
// Preferences dialog: their pages, pictures and controls.  The item and
// sort controls carry the same ids as on the definition sheet's pages.
#ifndef QELKOP_WIZARD_RES_H
#define QELKOP_WIZARD_RES_H

// Pages and the dialog.
#define IDD_KOP_WIZ_EVENT           2333
#define IDD_KOP_WIZ_SORT_BY         2335
#define IDD_KOP_WIZ_SUMMARY         2343
#define IDD_KOP_WIZ_ROW_LIMIT       2344
#define IDD_KOP_WIZ_RELATIONSHIP    2349
#define IDD_KOP_WIZ_WELCOME         2352
#define IDD_KOP_WIZ_ITEMS           2368
#define IDD_KOP_PREFERENCES         2371

// The pages' pictures (150 x 300 pixels).
#define IDB_KOP_WIZ_EVENT           2366
#define IDB_KOP_WIZ_ITEMS           2367
#define IDB_KOP_WIZ_SORT_BY         2368
#define IDB_KOP_WIZ_ROW_LIMIT       2369
#define IDB_KOP_WIZ_SUMMARY         2370
#define IDB_KOP_WIZ_SPARE           2371
#define IDB_KOP_WIZ_WELCOME         2372

// The wizard's own Finish button, beside Back and Next.
#define IDC_KOP_WIZ_FINISH          1581

// Controls of the pages.
#define IDC_KOP_WIZ_SUMMARY_TEXT    1500
#define IDC_KOP_WIZ_PICTURE         1506
#define IDC_KOP_SORT_COMBO          1507
#define IDC_KOP_SORT_ASCENDING      1508
#define IDC_KOP_SORT_DESCENDING     1509
#define IDC_KOP_AVAILABLE_ITEMS     1515
#define IDC_KOP_DISPLAY_ITEMS       1516
#define IDC_KOP_ADD_ITEMS           1517
#define IDC_KOP_REMOVE_ITEMS        1518
#define IDC_KOP_ITEM_UP             1519
#define IDC_KOP_ITEM_DOWN           1520
#define IDC_KOP_ROW_LIMIT_EDIT      1525
#define IDC_KOP_WIZ_RELATIONS       1533
#define IDC_KOP_WIZ_EXPLANATION     1534
#define IDC_KOP_ITEM_DESCRIPTION    1535
#define IDC_KOP_ITEMS_LABEL         1536
#define IDC_KOP_WIZ_SHOW_WELCOME    1540
#define IDC_KOP_WIZ_EVENTS          1547
#define IDC_KOP_PREF_DISCARD        1570
#define IDC_KOP_SORT_CHECK          1571
#define IDC_KOP_ROW_LIMIT_CHECK     1573
#define IDC_KOP_ROW_LIMIT_LABEL     1574
#define IDC_KOP_SORT_LABEL          1577

#endif
