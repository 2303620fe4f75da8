// Resource ids of the data viewer library QELKOP.
#ifndef QELKOP_RES_H
#define QELKOP_RES_H

// The collection window: document template, menu, tool bar, accelerators,
// icon and document string.
#define IDR_KOP_COLLECTION          2328
#define IDD_KOP_ABOUT               2300
// The category tree's images: category with statistics shortcuts, other
// category, data view (13 pixels wide each).
#define IDB_KOP_TREE                2365

// Commands of the collection window.
#define ID_KOP_DATAVIEW_LIKE        35781
#define ID_KOP_DATAVIEW_DELETE      35782
#define ID_KOP_DATAVIEW_OPEN        35783
#define ID_KOP_DATAVIEW_CREATE      35786
#define ID_KOP_RECOMPUTE_STATS      35795
#define ID_KOP_PREFERENCES          35796
#define ID_KOP_FILE_CLOSE           35797

// The multi-view windows: a standard multi-view's template and a drilldown
// multi-view's (no Drilldown command), the Save View As dialog and the
// windows' commands.
#define IDR_KOP_TOPVIEW             2301
#define IDR_KOP_TOPVIEW_DRILLDOWN   2302
#define IDD_KOP_SAVE_VIEW_AS        2348
#define IDC_KOP_SAVE_DESCRIPTION    1502
#define IDC_KOP_SAVE_NAME           1532
#define IDC_KOP_SAVE_FULL_DESCRIPTION 1551
#define IDC_KOP_SAVE_EVENT_GROUP    1556
#define ID_KOP_REFRESH              35780
#define ID_KOP_DRILLDOWN            35785
#define ID_KOP_PROPERTIES           35787
#define ID_KOP_MODIFY               35788
#define ID_KOP_SAVE_AS              35793
#define ID_KOP_DRILLDOWN_WIZARD     35794

// Texts of the viewer.
#define IDS_KOP_NEWLINE             301
#define IDS_KOP_BEGIN               302
#define IDS_KOP_END                 303
#define IDS_KOP_RELATIONSHIP        309
#define IDS_KOP_DATE_FORMAT         311
#define IDS_KOP_RELATED_EVENT       312
#define IDS_KOP_ITEMS_PROMPT        313
#define IDS_KOP_RELATED_PROMPT      315
#define IDS_KOP_WIZARD_STEP         316
#define IDS_KOP_ITEMS_OF            317
#define IDS_KOP_EVENT_NAME          320
#define IDS_KOP_ITEMS               321
#define IDS_KOP_SORT_BY             322
#define IDS_KOP_LIMIT_ROWS          323
#define IDS_KOP_SQL_TEXT            324
#define IDS_KOP_AGGREGATE_MARK      326
// The suffixes of the wizards' page titles.
#define IDS_KOP_STEP_EVENT          329
#define IDS_KOP_STEP_ITEMS          330
#define IDS_KOP_STEP_SORT_BY        331
#define IDS_KOP_STEP_ROW_LIMIT      332
#define IDS_KOP_STEP_RELATED_EVENTS 333
#define IDS_KOP_ROWS_HEADER         335
#define IDS_KOP_ROWS_RETRIEVED      336
#define IDS_KOP_N_OF_M              337
#define IDS_KOP_ESCAPED_NEWLINE     338
#define IDS_KOP_RELATED_EVENTS      339
#define IDS_KOP_VIEW_FOR_EVENT      340
#define IDS_KOP_RELATED_ITEMS       341
#define IDS_KOP_NO_ITEMS            342
#define IDS_KOP_SQL_TEXT_COLUMN     343
#define IDS_KOP_NOT_DISPLAYED       344
#define IDS_KOP_SORT_MARK           345
#define IDS_KOP_CANCEL              347
#define IDS_KOP_SELECT_RELATION     381
#define IDS_KOP_VIEW_WIZARD         401
#define IDS_KOP_RECOMPUTE_ASK       360
#define IDS_KOP_SAVE_CHANGED        365
#define IDS_KOP_FINISH              366
#define IDS_KOP_SELECT_EVENT        367
#define IDS_KOP_RELATIONS_FAILED    368
#define IDS_KOP_PROPERTIES_CAPTION  375
#define IDS_KOP_NO_DATA             376
#define IDS_KOP_NO_WAIT_TIMES       377
// The Drilldown command's answer for a row that names no statement.
#define IDS_KOP_DRILLDOWN_NO_STATEMENT 399
// The caption of the definition sheet that Modify runs.
#define IDS_KOP_EDIT_VIEW_CAPTION   35789

#endif
