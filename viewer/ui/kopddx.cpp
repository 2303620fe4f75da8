// The data exchange and list routines shared by the viewer's wizard pages,
// definition sheet pages and small dialogs.
#include "kopddx.h"

#include "framework.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "kopresultset.h"
#include "kopsqlstatsreport.h"
#include "kyex.h"
#include "qelkop_res.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The indexes of the selected entries, ascending; a single-selection list
// answers its current entry.
std::vector<int> SelectedIndexes(CListBox& list)
{
    std::vector<int> out;
    int count = list.GetSelCount();
    // A single-selection list box answers LB_ERR to a selection count, which is how the two kinds
    // are told apart here.
    if (count == LB_ERR) {
        int current = list.GetCurSel();
        if (current != LB_ERR) out.push_back(current);
        return out;
    }
    if (count <= 0) return out;
    out.resize(count);
    out.resize(list.GetSelItems(count, out.data()));
    return out;
}

// Adds item at its sorted place (or the end) of list; answers the index.
int AddItem(CListBox& list, KopItem* item)
{
    // AddString answers where the entry landed, which in a sorted list need not be the end, so the
    // item goes to that index. Failures are negative and attach nothing.
    int index = list.AddString(KopItemListText(item));
    if (index >= 0) list.SetItemDataPtr(index, item);
    return index;
}

void ClearSelection(CListBox& list)
{
    // SetCurSel works only on single-selection lists and SetSel only on the others; -1 deselects
    // everything in both.
    if (list.GetSelCount() == LB_ERR)
        list.SetCurSel(-1);
    else
        list.SetSel(-1, FALSE);
}

// The combo entry of a sort item: its header, or for an item of a related
// event that event's name, ":" and its header.
CString SortEntryText(const KopItem* item, bool related)
{
    CString text;
    if (related && item->GetEvent()) {
        text = item->GetEvent()->GetName().Text();
        text += ":";
    }
    // A related item with header "Count" of the event "Lock" reads "Lock:Count"; the prefix keeps
    // it apart from an own item "Count".
    text += item->GetHeader().Text();
    return text;
}

void AddSortEntries(HWND hCombo, const KYLI_List& items, bool related)
{
    for (int i = 1; i <= items.Count(); ++i) {
        KopItem* item = static_cast<KopItem*>(items.Lookup(i));
        // Items that cannot be compared are not offered as sort keys.
        if (!item->IsComparable()) continue;
        CString text = SortEntryText(item, related);
        LRESULT index = ::SendMessage(hCombo, CB_ADDSTRING, 0, (LPARAM)(LPCTSTR)text);
        // The entry carries the item's pointer, which the save in DDX_KopSortBy hands back to the
        // view; the item must outlive the entry.
        if (index >= 0) ::SendMessage(hCombo, CB_SETITEMDATA, index, (LPARAM)item);
    }
}

// A decimal integer that fills the whole text (blanks around it aside);
// anything else, an empty text among it, reads as 0.
int ReadDecimal(const CString& text)
{
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '\0') return 0;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // turn a good number into 0.
    errno = 0;
    char* end = nullptr;
    long value = strtol(begin, &end, 10);
    // The compare with the int limits matters where long is wider than int; where both are equally
    // wide, ERANGE alone catches the overflow.
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    while (*end == ' ' || *end == '\t') ++end;
    // Only blanks may follow the digits: "12 " reads as 12, "12a" as 0.
    return *end == '\0' ? static_cast<int>(value) : 0;
}

CString WindowText(HWND hWnd)
{
    CString text;
    int length = ::GetWindowTextLengthA(hWnd);
    // One byte more than the length holds the terminating zero, so the buffer is never empty, even
    // for a window without text.
    std::vector<char> buffer(length + 1, '\0');
    ::GetWindowTextA(hWnd, buffer.data(), length + 1);
    text = buffer.data();
    return text;
}

}  // namespace

CString KopItemListText(const KopItem* item)
{
    CString text;
    // LoadString replaces the whole string, so the mark must be loaded before the header is
    // appended.
    if (item->GetItemNumber().Get() == 0) text.LoadString(IDS_KOP_AGGREGATE_MARK);
    text += item->GetHeader().Text();
    return text;
}

// Load lists the events of the view's collection and selects the view's own; save makes the
// selected event the view's and drops choices that depended on the old one.
void DDX_KopEventList(CDataExchange* pDX, int nIDC, KopDataView* view)
{
    HWND hList = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SendMessage(hList, LB_RESETCONTENT, 0, 0);
        KopCollection* collection = view ? view->GetCollection() : nullptr;
        if (collection) {
            for (int i = 1; i <= collection->m_events.Count(); ++i) {
                KopEvent* event = static_cast<KopEvent*>(collection->m_events.Lookup(i));
                LRESULT index = ::SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)event->GetName().Text());
                if (index >= 0) ::SendMessage(hList, LB_SETITEMDATA, index, (LPARAM)event);
            }
        }
        // Index 0 stands unless the view's event is found by name, so a view without an event, or
        // with one not listed, starts on the first entry.
        LRESULT selected = 0;
        if (view && view->m_pEvent)
            selected = ::SendMessage(hList, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)view->m_pEvent->GetName().Text());
        ::SendMessage(hList, LB_SETCURSEL, selected == LB_ERR ? 0 : selected, 0);
        return;
    }
    LRESULT selected = ::SendMessage(hList, LB_GETCURSEL, 0, 0);
    // Without a selection or a view the save changes nothing; an event set earlier stays.
    if (selected == LB_ERR || !view) return;
    KopEvent* event = reinterpret_cast<KopEvent*>(::SendMessage(hList, LB_GETITEMDATA, selected, 0));
    if (!event) return;
    // Only a real change of event drops the items; saving again with the same event keeps them.
    if (view->m_pEvent && view->m_pEvent != event) {
        // The items chosen so far belong to the old event: kept, they would
        // be shown and selected from a table the new event's statement
        // never joins.
        view->m_displayEventItems.Purge();
        view->m_displayAggregateItems.Purge();
        // The sort item is dropped only if it belongs to the old event, so one of another event
        // survives. The test needs the old m_pEvent and must therefore run before SetEvent.
        if (view->m_pSortItem && view->m_pSortItem->GetEvent() == view->m_pEvent) view->m_pSortItem = nullptr;
    }
    view->SetEvent(event);
    // Only an empty name is filled from the event, so a name given earlier is kept.
    if (view->m_name.IsEmpty()) view->m_name.Copy(event->GetName());
}

// Load offers aggregate items, the event's own items and related items as sort keys; save stores
// the chosen one, or null for no sorting.
void DDX_KopSortBy(CDataExchange* pDX, int nIDCheck, int nIDCombo, KopDataView* view)
{
    HWND hCheck = pDX->PrepareCtrl(nIDCheck);
    HWND hCombo = pDX->PrepareCtrl(nIDCombo);
    if (!view) return;
    if (!pDX->m_bSaveAndValidate) {
        ::SendMessage(hCombo, CB_RESETCONTENT, 0, 0);
        // Only the related items get the event prefix, and the search below has to build its text
        // by the same rule.
        AddSortEntries(hCombo, view->m_displayAggregateItems, false);
        AddSortEntries(hCombo, view->m_displayEventItems, false);
        AddSortEntries(hCombo, view->m_relatedDisplayItems, true);
        if (view->m_pSortItem) {
            // Found by the whole entry text, so that an item of a related
            // event (its entry begins with the event's name) is found too.
            bool related = !view->m_displayAggregateItems.Contains(view->m_pSortItem) &&
                           !view->m_displayEventItems.Contains(view->m_pSortItem) &&
                           view->m_relatedDisplayItems.Contains(view->m_pSortItem);
            // An item found in one of the view's own lists counts as not related even if the
            // related list holds it too, so its text matches the entry without the prefix.
            CString text = SortEntryText(view->m_pSortItem, related);
            LRESULT index = ::SendMessage(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)text);
            ::SendMessage(hCombo, CB_SETCURSEL, index == CB_ERR ? (WPARAM)-1 : (WPARAM)index, 0);
            ::SendMessage(hCheck, BM_SETCHECK, BST_CHECKED, 0);
        } else {
            ::SendMessage(hCheck, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        return;
    }
    if (::SendMessage(hCheck, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        // A cleared check box removes the sort item, whatever the combo still shows.
        view->m_pSortItem = nullptr;
        return;
    }
    // A set check box with nothing chosen in the combo stores null as well, so the next load shows
    // the box cleared.
    LRESULT index = ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
    view->m_pSortItem =
        index == CB_ERR ? nullptr : reinterpret_cast<KopItem*>(::SendMessage(hCombo, CB_GETITEMDATA, index, 0));
}

// The check box has no storage of its own: it is shown as set exactly when the limit is above 0,
// and saving it cleared stores 0.
void DDX_KopRowLimit(CDataExchange* pDX, int nIDCheck, int nIDEdit, KYVA_Int& rowLimit)
{
    HWND hCheck = pDX->PrepareCtrl(nIDCheck);
    HWND hEdit = pDX->PrepareEditCtrl(nIDEdit);
    if (!pDX->m_bSaveAndValidate) {
        ::SendMessage(hCheck, BM_SETCHECK, rowLimit.Get() > 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        CString text;
        text.Format("%d", rowLimit.Get());
        ::SetWindowTextA(hEdit, text);
        return;
    }
    if (::SendMessage(hCheck, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        rowLimit.Set(0);
        return;
    }
    // Text that is no number gives 0, so with the box set and "abc" in the edit the next load
    // shows the box cleared and "0".
    rowLimit.Set(ReadDecimal(WindowText(hEdit)));
}

void DDX_KopItemList(CDataExchange* pDX, CListBox& listBox, KYLI_List& items)
{
    if (!pDX->m_bSaveAndValidate) {
        listBox.ResetContent();
        for (int i = 1; i <= items.Count(); ++i) AddItem(listBox, static_cast<KopItem*>(items.Lookup(i)));
        return;
    }
    // The list is rebuilt from the entries' item data, so it takes over both the content and the
    // order of the list box, moves by the user included.
    items.Purge();
    for (int i = 0; i < listBox.GetCount(); ++i)
        items.Append(static_cast<KopItem*>(listBox.GetItemDataPtr(i)));
}

void DDX_KopAvailableItems(CDataExchange* pDX, CListBox& listBox, KYLI_List& available, KYLI_List& selected)
{
    // This list box shows only what is left to choose, which follows from the two lists, so there
    // is nothing to save.
    if (pDX->m_bSaveAndValidate) return;
    listBox.ResetContent();
    // Items already selected are left out, so that none is offered a second time.
    for (int i = 1; i <= available.Count(); ++i)
        if (!selected.Contains(available.Lookup(i))) AddItem(listBox, static_cast<KopItem*>(available.Lookup(i)));
}

void DDX_KopEventCaption(CDataExchange* pDX, int nIDC, KopMultiView* multiView)
{
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate || !multiView) return;
    KopEvent* event = nullptr;
    // A drilldown view takes the event of its first data view; any other looks its parent event up
    // in the collection by number, vendor and facility.
    if (multiView->IsDrilldownView()) {
        if (KopDataView* first = static_cast<KopDataView*>(multiView->m_dataViews.Lookup(1))) event = first->m_pEvent;
    } else if (multiView->m_pCollection) {
        event = multiView->m_pCollection->FindEvent(multiView->m_parentEventNum, multiView->m_vendor,
                                                    multiView->m_facilityNumber);
    }
    // Without an event the control keeps the text it has.
    if (!event) return;
    CString text;
    AfxFormatString1(text, IDS_KOP_VIEW_FOR_EVENT, event->GetName().Text());
    ::SetWindowTextA(hCtrl, text);
}

void DDX_KopSqlStatsReport(CDataExchange* pDX, int nIDC, KopDataView* view, KopResultRow* row)
{
    HWND hEdit = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) return;
    KopCollection* collection = view ? view->GetCollection() : nullptr;
    // The report needs the hash, the address and the collection; if one is missing the edit is
    // emptied, so that no report of another row stays visible.
    if (!row || !row->m_pHash || !row->m_pAddress || !collection) {
        ::SetWindowTextA(hEdit, "");
        return;
    }
    try {
        KopSqlStatsReport report(collection->m_collectionNumber,
                                 KYVA_Int(static_cast<int>(row->m_pHash->AsDouble())), row->m_pAddress->Display(),
                                 row->GetSqlText(view));
        report.Format();
        KYST_String text = report.Text();
        text.InsertCR();
        ::SetWindowTextA(hEdit, text.Text());
    } catch (const KYEX_Exception&) {
        // A failed read leaves the edit empty; the exception must not reach
        // the message dispatch that runs the exchange.
        ::SetWindowTextA(hEdit, "");
        KopShowMessageStack();
    }
}

void DDX_KopReadOnlyText(CDataExchange* pDX, int nIDC, const KYST_String& text)
{
    HWND hEdit = pDX->PrepareCtrl(nIDC);
    // Save does nothing, as the text is const and the control only displays it.
    if (!pDX->m_bSaveAndValidate) ::SetWindowTextA(hEdit, text.Text());
}

void EnableSortControls(CWnd* pWnd, int nIDCheck, int nID1, int nID2, int nID3, int nID4)
{
    BOOL enable = pWnd->IsDlgButtonChecked(nIDCheck) == BST_CHECKED;
    // Ids without a control in this window are passed over.
    for (int id : {nID1, nID2, nID3, nID4})
        if (CWnd* pCtrl = pWnd->GetDlgItem(id)) pCtrl->EnableWindow(enable);
}

void EnableRowLimitControls(CWnd* pWnd, int nIDCheck, int nID1, int nID2)
{
    BOOL enable = pWnd->IsDlgButtonChecked(nIDCheck) == BST_CHECKED;
    for (int id : {nID1, nID2})
        if (CWnd* pCtrl = pWnd->GetDlgItem(id)) pCtrl->EnableWindow(enable);
}

void MoveSelectedItems(CListBox& from, CListBox& to)
{
    // The indexes are taken before the selection is cleared, since afterwards the list could no
    // longer tell them.
    std::vector<int> selected = SelectedIndexes(from);
    if (selected.empty()) return;
    ClearSelection(from);
    // All items are copied before any entry is deleted, because a deletion takes the item data
    // along and shifts the later indexes.
    for (int index : selected) AddItem(to, static_cast<KopItem*>(from.GetItemDataPtr(index)));
    // Deletes from the last index down: with 1 and 3 selected, removing 1 first would move the
    // entry at 3 to 2.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) from.DeleteString(*it);
}

void MoveSelectedItemsUpDown(CListBox& list, int step)
{
    CWaitCursor wait;
    std::vector<int> selected = SelectedIndexes(list);
    if (selected.empty() || step == 0) return;
    // If the first selected entry is at the top already, nothing moves, so a selection with gaps
    // keeps its shape instead of closing up; the next line does the same at the bottom.
    if (step < 0 && selected.front() == 0) return;
    if (step > 0 && selected.back() == list.GetCount() - 1) return;
    // Only the sign of step counts; a step of 3 also moves by one place.
    step = step < 0 ? -1 : 1;
    ClearSelection(list);
    // Up: the first selected entry moves first, so each one lands above an
    // entry that stays; down: the last one first, for the same reason.
    auto move = [&](int index) {
        // The item must be fetched before DeleteString, which discards the entry's data.
        KopItem* item = static_cast<KopItem*>(list.GetItemDataPtr(index));
        list.DeleteString(index);
        // The index is right in both directions because the entry is already gone: moving 2 down,
        // the old entry 3 now stands at 2, and inserting at 3 lands below it. InsertString does
        // not sort, unlike AddString.
        int at = list.InsertString(index + step, KopItemListText(item));
        list.SetItemDataPtr(at, item);
        // Selects the entry at its new place, so that a repeated call moves the same entries on.
        if (list.GetSelCount() == LB_ERR)
            list.SetCurSel(at);
        else
            list.SetSel(at, TRUE);
    };
    // With B and C selected in A B C D, moving up gives B A C D and then B C A D; moving down
    // gives A B D C and then A D B C.
    if (step < 0)
        for (int index : selected) move(index);
    else
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) move(*it);
}

void ShowItemDescription(CListBox& list, CEdit& edit)
{
    std::vector<int> selected = SelectedIndexes(list);
    // With no entry or several selected there is no single description to show.
    if (selected.size() != 1) return;
    KopItem* item = static_cast<KopItem*>(list.GetItemDataPtr(selected.front()));
    if (item) edit.SetWindowText(item->GetDescription().Text());
}
