// The data exchange and list routines that the viewer's wizard pages,
// definition sheet pages and small dialogs share.  Controls are found by id
// in the exchange's window; "load" fills a control, "save" reads it back.
// A list box entry carries its KopItem (or KopEvent) as item data; aggregate
// items (item number 0) show "*" before their header in every item list.
#ifndef KOPDDX_H
#define KOPDDX_H

#include "fxdlg.h"

class CEdit;
class CListBox;
class KopDataView;
class KopItem;
class KopMultiView;
class KopResultRow;
class KYLI_List;
class KYST_String;
class KYVA_Int;

// The text of an item in a list: "*" and the header for an aggregate item,
// else the header.
CString KopItemListText(const KopItem* item);

void DDX_KopEventList(CDataExchange* pDX, int nIDC, KopDataView* view);
void DDX_KopSortBy(CDataExchange* pDX, int nIDCheck, int nIDCombo, KopDataView* view);
void DDX_KopRowLimit(CDataExchange* pDX, int nIDCheck, int nIDEdit, KYVA_Int& rowLimit);
void DDX_KopItemList(CDataExchange* pDX, CListBox& listBox, KYLI_List& items);
void DDX_KopAvailableItems(CDataExchange* pDX, CListBox& listBox, KYLI_List& available, KYLI_List& selected);
void DDX_KopEventCaption(CDataExchange* pDX, int nIDC, KopMultiView* multiView);
void DDX_KopSqlStatsReport(CDataExchange* pDX, int nIDC, KopDataView* view, KopResultRow* row);
void DDX_KopReadOnlyText(CDataExchange* pDX, int nIDC, const KYST_String& text);

// The controls are enabled exactly when the check box is set.
void EnableSortControls(CWnd* pWnd, int nIDCheck, int nID1, int nID2, int nID3, int nID4);
void EnableRowLimitControls(CWnd* pWnd, int nIDCheck, int nID1, int nID2);

void MoveSelectedItems(CListBox& from, CListBox& to);
void MoveSelectedItemsUpDown(CListBox& list, int step);
// With exactly one entry selected the edit shows its item's description;
// otherwise the edit keeps its text.
void ShowItemDescription(CListBox& list, CEdit& edit);

#endif
