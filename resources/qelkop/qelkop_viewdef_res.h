// Resource ids of the data view definition sheet and its pages, and of the
// Drilldown and View Properties dialogs of the multi-view windows.
#ifndef QELKOP_VIEWDEF_RES_H
#define QELKOP_VIEWDEF_RES_H

// The sort, row limit and item list controls are the wizards' ids.
#include "qelkop_wizard_res.h"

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

// The Options page's group boxes.
#define IDC_KOP_ROW_LIMIT_GROUP     1575
#define IDC_KOP_SORT_GROUP          1576

// The Drilldown dialog's list and the View Properties dialog's text.
#define IDC_KOP_DRILLDOWN_LIST      1559
#define IDC_KOP_PROPERTIES_TEXT     1538

#endif
