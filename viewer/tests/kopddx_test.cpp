// The shared item-list and data exchange routines on real hidden controls
// over a collection built in memory: moving entries between and within
// lists ("*" before aggregate items kept), the sort combo, the row limit
// texts, the event list and the Preferences dialog's OK and Cancel.
#include "kophosttest.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopddx.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "koppreferencesdlg.h"
#include "qelkop_wizard_res.h"

#include <set>

namespace {

using kopfix::MemoryCollection;
using Texts = std::vector<std::string>;

// Drives the list, combo and edit exchange routines on real controls that are never shown on
// screen, with items taken from a collection in memory. A test fills a control through a
// CDataExchange built with FALSE, changes the selection or text as a user would, then calls the
// routine under test or reads back with TRUE and compares entries, selection and view fields. The
// list entries carry item pointers beside their texts, so both are checked. The last test works on
// the whole Preferences dialog instead. These numbers are the child control ids by which the
// exchange routines find the controls.
const int kDisplayed = 101, kAvailable = 102, kCheck = 103, kCombo = 104, kEdit = 105, kEvents = 106;

// The fixture owns the parent window, the controls and the collection. GoogleTest builds a new one
// for each test, so changes to items, views and controls don't carry over from test to test,
// though they do between the cases of one test.
class KopDdx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The popup lacks WS_VISIBLE, so its children stay off screen despite their own
        // WS_VISIBLE. A failed ASSERT in SetUp keeps the test body from running on missing
        // controls.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "ddx", WS_POPUP, 0, 0, 400, 300, NULL, NULL));
        CRect rc(0, 0, 100, 200);
        // No LBS_SORT here: the order of displayed items is the user's choice, and the up and down
        // moves depend on it. LBS_EXTENDEDSEL allows the multiple selections that SetSel and
        // GetSel work with.
        ASSERT_TRUE(m_displayed.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_NOTIFY, rc, &m_parent, kDisplayed));
        // Sorted, unlike the displayed list, so an item moved back takes its alphabetical place.
        ASSERT_TRUE(m_available.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_SORT | LBS_NOTIFY, rc, &m_parent,
                                       kAvailable));
        // A single-selection list, hence SetCurSel and GetCurSel in the event test.
        ASSERT_TRUE(m_events.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, rc, &m_parent, kEvents));
        ASSERT_TRUE(m_check.Create("check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, rc, &m_parent, kCheck));
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rc, &m_parent, kCombo));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, &m_parent, kEdit));
        m_standard.AddDataView(m_view);
        // The view starts on Execute; the event list test needs this to tell keeping the event
        // from changing it.
        m_view->SetEvent(m_exec);
    }
    void TearDown() override
    {
        // Destroying the parent destroys the child controls too. The check covers a SetUp that
        // failed before the window existed.
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
    }

    // Replaces the list's entries, so a test can call it again for each case. The local KYLI_List
    // is gone on return while the entries still point to the items, which therefore have to live
    // in the fixture's collection.
    void Load(CListBox& list, std::vector<KopItem*> items)
    {
        KYLI_List l;
        for (KopItem* item : items) l.Append(item);
        CDataExchange dx(&m_parent, FALSE);
        DDX_KopItemList(&dx, list, l);
    }
    static Texts Entries(CListBox& list)
    {
        Texts out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            out.push_back((LPCTSTR)s);
        }
        return out;
    }
    // Each entry's text must still match the item it carries.
    static void ExpectEntriesCarryTheirItems(CListBox& list)
    {
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            // The expected text is worked out again from the item pointer, such as "*TOTAL" for
            // m_total. A move that carried the text but not the item data would pass Entries and
            // fail here.
            EXPECT_STREQ((LPCTSTR)KopItemListText(static_cast<KopItem*>(list.GetItemDataPtr(i))), (LPCTSTR)s) << i;
        }
    }
    static std::set<int> Selection(CListBox& list)
    {
        std::set<int> out;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i) > 0) out.insert(i);
        return out;
    }
    static void Select(CListBox& list, const std::set<int>& which)
    {
        // Index -1 addresses every entry, so what an earlier case left selected is cleared first.
        list.SetSel(-1, FALSE);
        for (int i : which) list.SetSel(i, TRUE);
    }
    Texts ComboEntries()
    {
        Texts out;
        for (int i = 0; i < m_combo.GetCount(); ++i) {
            CString s;
            m_combo.GetLBText(i, s);
            out.push_back((LPCTSTR)s);
        }
        return out;
    }

    // Declared first because the initialisers below call it and run in declaration order; it is
    // also destroyed last, after the views that refer to its items.
    MemoryCollection m{31, "ddx"};
    KopEvent* m_exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    KopEvent* m_wait = m.AddEvent("Wait", "WAIT_EVENTS", 13);
    KopEventItem* m_hash = m.AddItem(m_exec, "HASH", kKopItemInteger, 7);
    KopEventItem* m_cpu = m.AddItem(m_exec, "CPU", kKopItemInteger, 8);
    // The date and long text items are here to be left out of the sort combo; the integer ones are
    // the comparable items.
    KopEventItem* m_stamp = m.AddItem(m_exec, "STAMP", kKopItemDate, -1);
    KopEventItem* m_text = m.AddItem(m_exec, "TEXT", kKopItemLongText, 2);
    KopAggregateItem* m_total = m.AddAggregate(m_exec, "TOTAL");
    KopAggregateItem* m_when = m.AddAggregate(m_exec, "WHEN", kKopItemDate);
    KopEventItem* m_waitTime = m.AddItem(m_wait, "WTIME", kKopItemInteger, 5);
    KopEventItem* m_waitStamp = m.AddItem(m_wait, "WSTAMP", kKopItemDate, -1);
    // Must stand before m_view, whose constructor takes its address.
    KopMultiView m_standard{&m.m_collection, 1};
    KopDataView* m_view = new KopDataView(&m_standard);

    CWnd m_parent;
    CListBox m_displayed, m_available, m_events;
    CButton m_check;
    CComboBox m_combo;
    CEdit m_edit;
};

TEST_F(KopDdx, MovesUpAndDownKeepTheOrderOfTheSelectionAndStopAtTheEnds)
{
    // A move is all or nothing: with {0, 2} selected, entry 2 has room to go up, but entry 0 is at
    // the top, so neither moves. Otherwise each selected entry shifts by one and stays selected.
    // For {1, 3} up, *TOTAL changes places with HASH and STAMP with CPU, giving *TOTAL, HASH,
    // STAMP, CPU with {0, 2} selected.
    struct Case {
        const char* id;
        std::set<int> selected;
        int step;
        Texts after;
        std::set<int> selectedAfter;
    };
    const Texts start = {"HASH", "*TOTAL", "CPU", "STAMP"};
    const Case cases[] = {
        {"up-with-the-first-selected", {0, 2}, -1, start, {0, 2}},
        {"down-with-the-last-selected", {1, 3}, +1, start, {1, 3}},
        {"nothing-selected", {}, -1, start, {}},
        {"up-a-block", {1, 2}, -1, {"*TOTAL", "CPU", "HASH", "STAMP"}, {0, 1}},
        {"down-a-block", {1, 2}, +1, {"HASH", "STAMP", "*TOTAL", "CPU"}, {2, 3}},
        {"up-with-a-gap", {1, 3}, -1, {"*TOTAL", "HASH", "STAMP", "CPU"}, {0, 2}},
        {"down-with-a-gap", {0, 2}, +1, {"*TOTAL", "HASH", "STAMP", "CPU"}, {1, 3}},
        {"down-the-whole-top", {0, 1, 2}, +1, {"STAMP", "HASH", "*TOTAL", "CPU"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Reloaded for each case, since the previous one may have reordered the entries; the
        // selection has to follow the loading.
        Load(m_displayed, {m_hash, m_total, m_cpu, m_stamp});
        Select(m_displayed, c.selected);
        MoveSelectedItemsUpDown(m_displayed, c.step);
        EXPECT_EQ(c.after, Entries(m_displayed));
        EXPECT_EQ(c.selectedAfter, Selection(m_displayed));
        ExpectEntriesCarryTheirItems(m_displayed);
    }
}

TEST_F(KopDdx, MovesBetweenTheListsKeepTheMarkAndTheSortedPlace)
{
    Load(m_displayed, {m_hash});
    KYLI_List available, selected;
    // HASH is in both lists, so it must be missing from the available control: what is already
    // displayed isn't offered again.
    for (KopItem* item : std::vector<KopItem*>{m_hash, m_cpu, m_total, m_stamp}) available.Append(item);
    selected.Append(m_hash);
    CDataExchange load(&m_parent, FALSE);
    DDX_KopAvailableItems(&load, m_available, available, selected);
    // TOTAL was appended after CPU but sorts first, because its mark "*" comes before the letters.
    EXPECT_EQ((Texts{"*TOTAL", "CPU", "STAMP"}), Entries(m_available));

    // Indexes 0 and 2 are *TOTAL and STAMP; CPU stays behind.
    Select(m_available, {0, 2});
    MoveSelectedItems(m_available, m_displayed);
    EXPECT_EQ((Texts{"HASH", "*TOTAL", "STAMP"}), Entries(m_displayed)) << "appended in the order they stood";
    EXPECT_EQ((Texts{"CPU"}), Entries(m_available));
    EXPECT_TRUE(Selection(m_available).empty());

    // HASH and *TOTAL go back to a list that holds only CPU. They end up on either side of it, not
    // in the order they were moved.
    Select(m_displayed, {0, 1});
    MoveSelectedItems(m_displayed, m_available);
    EXPECT_EQ((Texts{"*TOTAL", "CPU", "HASH"}), Entries(m_available)) << "at their sorted places";
    EXPECT_EQ((Texts{"STAMP"}), Entries(m_displayed));
    ExpectEntriesCarryTheirItems(m_available);
    ExpectEntriesCarryTheirItems(m_displayed);

    MoveSelectedItems(m_displayed, m_available);   // nothing selected: nothing moves
    EXPECT_EQ((Texts{"STAMP"}), Entries(m_displayed));

    // Read back in list order, with the items the entries carry.
    KYLI_List back;
    CDataExchange save(&m_parent, TRUE);
    DDX_KopItemList(&save, m_available, back);
    // Lookup counts from 1, so 1 is *TOTAL and 3 is HASH. The count is asserted first so that both
    // positions exist.
    ASSERT_EQ(3, back.Count());
    EXPECT_EQ(m_total, back.Lookup(1));
    EXPECT_EQ(m_hash, back.Lookup(3));
}

TEST_F(KopDdx, ShowsTheDescriptionOfExactlyOneSelectedItem)
{
    m_hash->SetDescription("the statement's hash");
    m_cpu->SetDescription("processor time");
    Load(m_displayed, {m_hash, m_cpu});
    m_edit.SetWindowText("before");
    struct Case {
        const char* id;
        std::set<int> selected;
        const char* text;
    };
    // The order of the cases matters, because the edit control keeps its text between them:
    // "two-keep-the-text" expects the "processor time" that case "one" left there.
    const Case cases[] = {
        {"none-keeps-the-text", {}, "before"},
        {"one", {1}, "processor time"},
        {"two-keep-the-text", {0, 1}, "processor time"},
        {"the-other-one", {0}, "the statement's hash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Select(m_displayed, c.selected);
        ShowItemDescription(m_displayed, m_edit);
        CString s;
        m_edit.GetWindowText(s);
        EXPECT_STREQ(c.text, (LPCTSTR)s);
    }
}

TEST_F(KopDdx, TheSortComboListsComparableItemsAndRelatedItemsByTheirEvent)
{
    // Seven items go in and three may come out: the dates STAMP, WHEN and WSTAMP and the long text
    // TEXT have to be dropped.
    m_view->m_displayEventItems.Append(m_hash);
    m_view->m_displayEventItems.Append(m_stamp);
    m_view->m_displayEventItems.Append(m_text);
    m_view->m_displayAggregateItems.Append(m_total);
    m_view->m_displayAggregateItems.Append(m_when);
    m_view->m_relatedDisplayItems.Append(m_waitTime);
    m_view->m_relatedDisplayItems.Append(m_waitStamp);

    struct Case {
        const char* id;
        KopItem* sortItem;
        int checked;
        const char* selected;   // null: no entry selected
    };
    const Case cases[] = {
        {"no-sort-item", nullptr, BST_UNCHECKED, nullptr},
        {"own-item", m_hash, BST_CHECKED, "HASH"},
        {"aggregate-item", m_total, BST_CHECKED, "TOTAL"},
        {"related-item-stays-selected", m_waitTime, BST_CHECKED, "Wait:WTIME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_view->m_pSortItem = c.sortItem;
        CDataExchange load(&m_parent, FALSE);
        DDX_KopSortBy(&load, kCheck, kCombo, m_view);
        // Aggregates come first, here without their "*", then the view's own items, then related
        // ones with their event's name in front. The combo is loaded again in each pass, so this
        // also shows that old entries are replaced.
        EXPECT_EQ((Texts{"TOTAL", "HASH", "Wait:WTIME"}), ComboEntries()) << "no date or long text items";
        EXPECT_EQ(c.checked, m_check.GetCheck());
        int sel = m_combo.GetCurSel();
        if (c.selected == nullptr) {
            EXPECT_EQ(CB_ERR, sel);
        } else {
            // Asserted because GetLBText needs a valid index.
            ASSERT_NE(CB_ERR, sel);
            CString s;
            m_combo.GetLBText(sel, s);
            EXPECT_STREQ(c.selected, (LPCTSTR)s);
        }
        // Read back unchanged, the same item comes out.
        CDataExchange save(&m_parent, TRUE);
        // The sort item is still set when this runs, so the comparison shows that a load followed
        // by a save doesn't alter it, for the null case as well.
        DDX_KopSortBy(&save, kCheck, kCombo, m_view);
        EXPECT_EQ(c.sortItem, m_view->m_pSortItem);
    }

    m_check.SetCheck(BST_UNCHECKED);
    // Entry 1 is HASH. It stays selected for both saves below, so only the check box decides:
    // clear gives null, checked gives HASH.
    m_combo.SetCurSel(1);
    CDataExchange save(&m_parent, TRUE);
    DDX_KopSortBy(&save, kCheck, kCombo, m_view);
    EXPECT_EQ(nullptr, m_view->m_pSortItem) << "check box clear: no sort item";
    m_check.SetCheck(BST_CHECKED);
    DDX_KopSortBy(&save, kCheck, kCombo, m_view);
    EXPECT_EQ(m_hash, m_view->m_pSortItem);
}

TEST_F(KopDdx, RowLimitTexts)
{
    struct Case {
        const char* id;
        int checked;
        const char* text;
        int limit;
    };
    // The whole text has to be a number: "1O" reads 0 rather than 1, while blanks around 40 are
    // accepted. 99999999999 is beyond the 2147483647 a 32-bit int can hold and also reads 0. A
    // clear check box gives 0 whatever the text says.
    const Case cases[] = {
        {"empty-reads-0", BST_CHECKED, "", 0},
        {"a-number", BST_CHECKED, "12", 12},
        {"blanks-around-a-number", BST_CHECKED, " 40 ", 40},
        {"letter-o-for-zero-reads-0", BST_CHECKED, "1O", 0},
        {"not-a-number-reads-0", BST_CHECKED, "many", 0},
        {"too-big-reads-0", BST_CHECKED, "99999999999", 0},
        {"check-box-clear", BST_UNCHECKED, "12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // 77 is no case's expected value, so a save that left the limit untouched would fail.
        KYVA_Int limit(77);
        m_check.SetCheck(c.checked);
        m_edit.SetWindowText(c.text);
        CDataExchange save(&m_parent, TRUE);
        DDX_KopRowLimit(&save, kCheck, kEdit, limit);
        EXPECT_EQ(c.limit, limit.Get());
    }
    struct Shown {
        const char* id;
        int limit;
        int checked;
        const char* text;
    };
    // The reverse direction: a limit of 0 means none and clears the check box, yet the edit
    // control still shows "0".
    const Shown shown[] = {
        {"no-limit", 0, BST_UNCHECKED, "0"},
        {"a-limit", 25, BST_CHECKED, "25"},
    };
    for (const Shown& c : shown) {
        SCOPED_TRACE(c.id);
        KYVA_Int limit(c.limit);
        CDataExchange load(&m_parent, FALSE);
        DDX_KopRowLimit(&load, kCheck, kEdit, limit);
        EXPECT_EQ(c.checked, m_check.GetCheck());
        CString s;
        m_edit.GetWindowText(s);
        EXPECT_STREQ(c.text, (LPCTSTR)s);
    }
}

TEST_F(KopDdx, TheEventListSelectsTheViewsEventAndAnotherEventDropsTheOldItems)
{
    // A second view without event or name, to see what the routine fills in; m_view already has
    // its event.
    KopDataView* fresh = new KopDataView(&m_standard);
    m_standard.AddDataView(fresh);
    CDataExchange load(&m_parent, FALSE);
    DDX_KopEventList(&load, kEvents, fresh);
    EXPECT_EQ((Texts{"Execute", "Wait"}), Entries(m_events));
    EXPECT_EQ(0, m_events.GetCurSel()) << "a view without an event: the first";

    CDataExchange save(&m_parent, TRUE);
    // Nothing was clicked: the default selection made by the load is enough to give the view its
    // event.
    DDX_KopEventList(&save, kEvents, fresh);
    EXPECT_EQ(m_exec, fresh->m_pEvent);
    EXPECT_STREQ("Execute", fresh->m_name.Text()) << "an empty name becomes the event's";

    m_view->m_name.Copy("mine");
    // These belong to Execute, so they are valid only as long as the view stays on that event.
    m_view->m_displayEventItems.Append(m_hash);
    m_view->m_displayAggregateItems.Append(m_total);
    m_view->m_pSortItem = m_hash;
    DDX_KopEventList(&load, kEvents, m_view);
    EXPECT_EQ(0, m_events.GetCurSel());
    // Saves the event the view already has; items may be dropped only on a real change.
    DDX_KopEventList(&save, kEvents, m_view);
    EXPECT_EQ(1, m_view->m_displayEventItems.Count()) << "the same event keeps its items";

    // Entry 1 is Wait. The view's items and sort item belong to Execute and have to go, while the
    // name "mine" isn't empty and stays.
    m_events.SetCurSel(1);
    DDX_KopEventList(&save, kEvents, m_view);
    EXPECT_EQ(m_wait, m_view->m_pEvent);
    EXPECT_STREQ("mine", m_view->m_name.Text());
    EXPECT_TRUE(m_view->m_displayEventItems.IsEmpty());
    EXPECT_TRUE(m_view->m_displayAggregateItems.IsEmpty());
    EXPECT_EQ(nullptr, m_view->m_pSortItem);
}

// The row limit check box as a click leaves it: its new state, then its
// notification to the dialog.
void Click(CDialog& dlg, int state)
{
    // CheckDlgButton changes the state without notifying the dialog, so the WM_COMMAND of a real
    // click is sent by hand. SendMessage returns after the handler has run, so callers can check
    // the result at once.
    dlg.CheckDlgButton(IDC_KOP_ROW_LIMIT_CHECK, state);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_ROW_LIMIT_CHECK, BN_CLICKED),
                    (LPARAM)dlg.GetDlgItem(IDC_KOP_ROW_LIMIT_CHECK)->m_hWnd);
}

// The dialog made modeless from its template and driven by its commands.
TEST_F(KopDdx, PreferencesOkSetsTheCollectionAndCancelLeavesIt)
{
    KopCollection& collection = m.m_collection;
    // Cancel runs first, then OK, with the same input. The collection is set again in each pass,
    // and each starting value differs from the one entered (1 to 0, 15 to 40, 0 to 1), so a field
    // that was wrongly kept or written shows.
    for (int ok : {0, 1}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        collection.m_nSortOrder = 1;
        collection.m_maxRowsRetrieved.Set(15);
        collection.m_bDiscardChanges = 0;
        KopPreferencesDlg dlg(&collection, &m_parent);
        // Created modeless, because DoModal would not return until the dialog closed and the test
        // couldn't send its input.
        ASSERT_TRUE(dlg.Create(IDD_KOP_PREFERENCES, &m_parent));
        EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_KOP_SORT_DESCENDING));
        EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_KOP_ROW_LIMIT_CHECK));
        EXPECT_TRUE(dlg.GetDlgItem(IDC_KOP_ROW_LIMIT_EDIT)->IsWindowEnabled());

        dlg.CheckRadioButton(IDC_KOP_SORT_ASCENDING, IDC_KOP_SORT_DESCENDING, IDC_KOP_SORT_ASCENDING);
        dlg.CheckDlgButton(IDC_KOP_PREF_DISCARD, BST_CHECKED);
        dlg.SetDlgItemText(IDC_KOP_ROW_LIMIT_EDIT, "40");
        // Switching the limit off and on again must only disable and enable the edit control: the
        // 40 typed before has to survive for OK to store it.
        Click(dlg, BST_UNCHECKED);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_KOP_ROW_LIMIT_EDIT)->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(IDC_KOP_ROW_LIMIT_LABEL)->IsWindowEnabled());
        Click(dlg, BST_CHECKED);
        EXPECT_TRUE(dlg.GetDlgItem(IDC_KOP_ROW_LIMIT_EDIT)->IsWindowEnabled());

        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
        PumpPending();
        EXPECT_EQ(ok ? 0 : 1, collection.m_nSortOrder);
        EXPECT_EQ(ok ? 40 : 15, collection.m_maxRowsRetrieved.Get());
        EXPECT_EQ(ok ? 1 : 0, collection.m_bDiscardChanges);
        // EndDialog only hides a modeless dialog, so the window is destroyed here, before dlg goes
        // out of scope and the next pass creates another.
        dlg.DestroyWindow();
    }
}

}  // namespace
