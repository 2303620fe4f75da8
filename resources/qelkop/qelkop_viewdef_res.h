// Resource ids of the data view definition sheet and its pages, and of the
// Drilldown and View Properties dialogs of the multi-view windows.
#ifndef QELKOP_VIEWDEF_RES_H
#define QELKOP_VIEWDEF_RES_H

#define IDD_KOP_VIEWDEF_GENERAL     2354
#define IDD_KOP_VIEWDEF_ITEMS       2356
#define IDD_KOP_VIEWDEF_OPTIONS     2357
#define IDD_KOP_DRILLDOWN           2367
#define IDD_KOP_VIEW_PROPERTIES     2351

// The General page (and the same ids in the Save View As dialog).
#define IDC_KOP_VIEW_DESCRIPTION    1502
#define IDC_KOP_VIEW_NAME           1532
#define IDC_KOP_VIEW_FULL_DESC      1551
#define IDC_KOP_VIEW_EVENT_GROUP    1556

// The Options page.
#define IDC_KOP_SORT_COMBO          1507
#define IDC_KOP_SORT_ASCENDING      1508
#define IDC_KOP_SORT_DESCENDING     1509
#define IDC_KOP_ROW_LIMIT_EDIT      1525
#define IDC_KOP_SORT_CHECK          1571
#define IDC_KOP_ROW_LIMIT_CHECK     1573
#define IDC_KOP_ROW_LIMIT_LABEL     1574
#define IDC_KOP_ROW_LIMIT_GROUP     1575
#define IDC_KOP_SORT_GROUP          1576
#define IDC_KOP_SORT_LABEL          1577

// The item pages.
#define IDC_KOP_AVAILABLE_ITEMS     1515
#define IDC_KOP_DISPLAY_ITEMS       1516
#define IDC_KOP_ADD_ITEMS           1517
#define IDC_KOP_REMOVE_ITEMS        1518
#define IDC_KOP_ITEM_UP             1519
#define IDC_KOP_ITEM_DOWN           1520
#define IDC_KOP_ITEM_DESCRIPTION    1535
#define IDC_KOP_ITEMS_LABEL         1536

// The Drilldown dialog's list and the View Properties dialog's text.
#define IDC_KOP_DRILLDOWN_LIST      1559
#define IDC_KOP_PROPERTIES_TEXT     1538

#endif
