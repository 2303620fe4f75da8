// The Data View Wizard on a real hidden sheet over a collection built in
// memory, driven as a user drives it: Next, Back, the own Finish and
// Finish pressed through the sheet, the pages' controls through their
// commands.  Checked: the page that became active, the wizard buttons and
// the own Finish button, the refusals and their messages, the page titles
// and what the data view holds at the end; then the drilldown wizard's
// relation and related item pages on the same kind of sheet.
#include "kophosttest.h"

#include "fxtesthook.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "koprefinewizard.h"
#include "koprelation.h"
#include "kopwizard.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"
#include "qeltestsupport.h"

namespace {

using kopfix::MemoryCollection;

// Shows a wizard made as a window of its own and writes its picture to the
// bitmap QEL_SCREENSHOT_FILE names (else defaultFile): for the pictures run
// by hand on a real display.
void PictureOf(CWnd& wizard, const char* defaultFile)
{
    // SWP_NOSIZE makes the two zeros harmless: the wizard keeps its size and is just moved to
    // 20,20 and shown. It has to be visible before the next line takes its picture.
    wizard.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(SaveWindowPicture(wizard.m_hWnd, defaultFile));
}

// A wizard as a child sheet of a hidden popup, with the framework's test
// hook answering its message boxes.
template <class Wizard>
class KopSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook goes on before there is any window, so a message box raised while a sheet is
        // being built is recorded instead of blocking the test.
        FxTestHook::Enable(TRUE);
        // WS_POPUP without WS_VISIBLE keeps the window hidden until OpenSheet shows it. If the
        // creation fails, the fatal assertion keeps the test body from running, but TearDown still
        // runs.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wizard", WS_POPUP, 0, 0, 700, 500, NULL, NULL));
    }
    void TearDown() override
    {
        // The child sheet is deleted before the window that contains it, and the hook is switched
        // off last so that it still covers the closing. The handle test on the parent matters when
        // SetUp failed before the window existed.
        m_wizard.reset();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        FxTestHook::Enable(FALSE);
    }
    void OpenSheet(Wizard* wizard)
    {
        // The fixture owns the wizard before Create is tried, so a failed Create still leaves it
        // to be deleted. The assertion below returns from this helper alone; a test goes on after
        // it.
        m_wizard.reset(wizard);
        ASSERT_TRUE(m_wizard->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        // A window counts as visible only when its ancestors are visible too, so without this the
        // IsWindowVisible checks on the sheet's buttons would fail. SW_SHOWNA shows the parent
        // without activating it.
        m_parent.ShowWindow(SW_SHOWNA);
        PumpPending();
    }
    void Press(int button)
    {
        // MFC posts this press to the sheet instead of carrying it out at once. The queue has to
        // be pumped before the active page or the view can be checked.
        m_wizard->PressButton(button);
        PumpPending();
    }
    // The index counts pages from 0. In the Data View Wizard 0 is Welcome, 1 Event, 2 Items, 3
    // Sort By, 4 Number of Rows and 5 the summary; in the drilldown wizard 0 is Related Events, 1
    // the related items, 2 Items, 3 Sort By and 5 the summary.
    int Active() { return m_wizard->GetActiveIndex(); }

    // Members are destroyed in reverse order, so with m_parent declared first the wizard goes
    // before it here as well.
    CWnd m_parent;
    std::unique_ptr<Wizard> m_wizard;
};

// Data View Wizard over a collection with two events: Execute with two items and an aggregate, and
// Bare with nothing to select. Tests call Open first, since the helpers below reach through
// m_wizard, and then compare m_view with what the pages were told.
class KopViewerWizardTest : public KopSheetTest<KopViewerWizard> {
protected:
    void SetUp() override
    {
        KopSheetTest::SetUp();
        // The view is handed to its multi-view before a sheet is opened on it; the fixture itself
        // never deletes m_view.
        m_multiView.AddDataView(m_view);
        m_cpu->SetDescription("processor time");
    }

    void Open(int showWelcome)
    {
        // The flag lives on the collection, not on the wizard, so it is set before the sheet is
        // made. With 0 the sheet opens on page 1, with 1 on page 0.
        m.m_collection.m_bShowWelcome = showWelcome;
        OpenSheet(new KopViewerWizard(IDS_KOP_VIEW_WIZARD, m_view, &m_parent, 0));
    }
    void OwnFinish()
    {
        // The wizard's own button is not among the PSBTN_ codes that PressButton takes, so its
        // click is sent as the command the button would send. Sending it bypasses the button's
        // enabled state, which is why the tests check Enabled separately.
        m_wizard->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_WIZ_FINISH, BN_CLICKED),
                              (LPARAM)m_wizard->GetDlgItem(IDC_KOP_WIZ_FINISH)->GetSafeHwnd());
        PumpPending();
    }
    void Command(CWnd* page, int id, int code = BN_CLICKED)
    {
        // The control id travels in the low word and the notification code in the high word. List
        // boxes pass an LBN_ code instead of the default click. The control must exist on the
        // page, as its handle is read without a test.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)page->GetDlgItem(id)->m_hWnd);
        PumpPending();
    }
    // Null when the sheet has no such control. Enabled and Visible then answer false, so a false
    // answer alone does not show that the button is there; tests that depend on its presence
    // assert it first.
    CWnd* Button(int id) { return m_wizard->GetDlgItem(id); }
    bool Enabled(int id) { return Button(id) && Button(id)->IsWindowEnabled(); }
    bool Visible(int id) { return Button(id) && Button(id)->IsWindowVisible(); }
    std::string Text(CWnd* page, int id)
    {
        CString s;
        page->GetDlgItem(id)->GetWindowText(s);
        return (LPCTSTR)s;
    }
    // The message boxes since the last call, as their texts.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const FxMessageBoxRecord& r : FxTestHook::GetMessageBoxes()) {
            out.push_back((LPCTSTR)r.strText);
            // The icon is one field among the bits of nType, so the mask drops the button and
            // default flags before the comparison. A refusal shown with another icon fails here
            // whichever test caused it.
            EXPECT_EQ(UINT(MB_ICONINFORMATION), r.nType & MB_ICONMASK);
        }
        // Clearing the records makes each call return just the boxes raised since the one before,
        // so a refusal already checked is not counted again.
        FxTestHook::ClearRecords();
        return out;
    }
    void SelectEvent(const char* name)
    {
        CListBox* list = static_cast<CListBox*>(m_wizard->m_pEvent->GetDlgItem(IDC_KOP_WIZ_EVENTS));
        // SetCurSel sends no notification, so the page learns of the choice when Next or a
        // double-click makes it look. The search from -1 starts at the top of the list; a name
        // that is not found gives LB_ERR, which is -1 and clears the selection.
        list->SetCurSel(list->FindStringExact(-1, name));
    }

    // The initialisers run in the order of declaration: the collection must come before the
    // events, an event before its items, and the multi-view before the view made on it.
    MemoryCollection m{41, "wizard"};
    KopEvent* m_exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    // This event gets no items on purpose, which is what makes the wizard pass over the Items
    // page.
    KopEvent* m_bare = m.AddEvent("Bare", "BARE_EVENTS", 11);
    KopEventItem* m_hash = m.AddItem(m_exec, "HASH", kKopItemInteger, 7);
    KopEventItem* m_cpu = m.AddItem(m_exec, "CPU", kKopItemInteger, 8);
    KopAggregateItem* m_total = m.AddAggregate(m_exec, "TOTAL");
    KopMultiView m_multiView{&m.m_collection, 1};
    KopDataView* m_view = new KopDataView(&m_multiView);
};

TEST_F(KopViewerWizardTest, WithoutTheWelcomeItOpensOnTheTitledEventPage)
{
    Open(0);
    // The Welcome page is passed over at the start but still holds index 0, as Back shows further
    // down.
    EXPECT_EQ(1, Active());
    EXPECT_STREQ("Data View Wizard - Step 1 of 4:  Event", m_wizard->m_pEvent->m_strTitle);
    CString caption;
    m_wizard->GetWindowText(caption);
    EXPECT_STREQ("Data View Wizard - Step 1 of 4:  Event", caption) << "the wizard shows the page's title";
    ASSERT_NE(nullptr, Button(IDC_KOP_WIZ_FINISH));
    EXPECT_FALSE(Enabled(IDC_KOP_WIZ_FINISH));
    EXPECT_TRUE(Visible(ID_WIZBACK)) << "the Welcome page stays reachable";
    EXPECT_TRUE(Enabled(ID_WIZBACK));
    Press(PSBTN_BACK);
    EXPECT_EQ(0, Active());
    Press(PSBTN_NEXT);
    EXPECT_EQ(1, Active());
    CListBox* list = static_cast<CListBox*>(m_wizard->m_pEvent->GetDlgItem(IDC_KOP_WIZ_EVENTS));
    // Bare was added after Execute, so finding it first below shows that the list is sorted and
    // not in order of creation.
    ASSERT_EQ(2, list->GetCount());
    CString first;
    list->GetText(list->GetCurSel(), first);
    EXPECT_STREQ("Bare", first) << "a new data view: the first event of the sorted list";

    // The other titles, and the two pages that keep their captions.
    EXPECT_STREQ("Data View Wizard - Step 2 of 4:  Items", m_wizard->m_pItems->m_strTitle);
    EXPECT_STREQ("Data View Wizard - Step 3 of 4:  Sort By", m_wizard->m_pSortBy->m_strTitle);
    EXPECT_STREQ("Data View Wizard - Step 4 of 4:  Number of Rows", m_wizard->m_pRowLimit->m_strTitle);
    EXPECT_TRUE(m_wizard->m_pWelcome->m_strTitle.IsEmpty());
    EXPECT_TRUE(m_wizard->m_pSummary->m_strTitle.IsEmpty());
}

TEST_F(KopViewerWizardTest, TheOwnFinishButtonSitsWhereNextWasAndNextAndBackMoveLeft)
{
    // Where the sheet puts Back and Next before the button exists.
    CPropertySheet plain("plain", &m_parent);
    // Wizard mode must be set before Create, because it decides that the sheet gets Back and Next
    // buttons to measure.
    plain.SetWizardMode();
    KopSummaryPage page(m_view);
    plain.AddPage(&page);
    ASSERT_TRUE(plain.Create(&m_parent, WS_CHILD));
    CRect back0, next0;
    plain.GetDlgItem(ID_WIZBACK)->GetWindowRect(&back0);
    plain.GetDlgItem(ID_WIZNEXT)->GetWindowRect(&next0);
    // Both sheets are measured in their own client coordinates, so the positions can be compared
    // although the windows are different.
    plain.ScreenToClient(&back0);
    plain.ScreenToClient(&next0);
    // The window is closed here because page, declared after plain, is destroyed before it; the
    // sheet's window must not outlive its page object.
    plain.DestroyWindow();

    Open(1);
    ASSERT_NE(nullptr, Button(IDC_KOP_WIZ_FINISH));
    CRect finish, back, next;
    Button(IDC_KOP_WIZ_FINISH)->GetWindowRect(&finish);
    Button(ID_WIZBACK)->GetWindowRect(&back);
    Button(ID_WIZNEXT)->GetWindowRect(&next);
    m_wizard->ScreenToClient(&finish);
    m_wizard->ScreenToClient(&back);
    m_wizard->ScreenToClient(&next);
    EXPECT_EQ(next0, finish);
    // With a plain Back button starting at x 200 and 75 wide, Next must now start at 190 and Back
    // must run from 115 to 190, while the own Finish takes the exact rectangle Next had.
    EXPECT_EQ(back0.left - 10, next.left);
    EXPECT_EQ(next0.Size(), next.Size());
    EXPECT_EQ(next.left, back.right) << "Back touches Next";
    EXPECT_EQ(back0.Size(), back.Size());
    CString text;
    Button(IDC_KOP_WIZ_FINISH)->GetWindowText(text);
    EXPECT_STREQ("Finish", text);
}

TEST_F(KopViewerWizardTest, NextBackAndTheOwnFinishThroughEveryPage)
{
    Open(1);
    // Welcome: Next only, Back hidden, own Finish disabled.
    EXPECT_EQ(0, Active());
    EXPECT_FALSE(Visible(ID_WIZBACK));
    EXPECT_TRUE(Enabled(ID_WIZNEXT));
    EXPECT_FALSE(Enabled(IDC_KOP_WIZ_FINISH));

    Press(PSBTN_NEXT);
    EXPECT_EQ(1, Active());
    EXPECT_TRUE(Visible(ID_WIZBACK));
    EXPECT_TRUE(Enabled(ID_WIZBACK));
    EXPECT_FALSE(Enabled(IDC_KOP_WIZ_FINISH));

    // No event chosen: the page stays.
    m_wizard->m_pEvent->SendDlgItemMessage(IDC_KOP_WIZ_EVENTS, LB_SETCURSEL, (WPARAM)-1, 0);
    // Setting the selection to -1 has left the list with no event, so Next is refused and the page
    // index stays 1.
    Press(PSBTN_NEXT);
    EXPECT_EQ(1, Active());
    EXPECT_EQ((std::vector<std::string>{"Please select an Event."}), Boxes());

    SelectEvent("Execute");
    Press(PSBTN_NEXT);
    ASSERT_EQ(2, Active());
    EXPECT_EQ(m_exec, m_view->m_pEvent);
    EXPECT_STREQ("Execute", m_view->m_name.Text()) << "an unnamed view takes the event's name";
    EXPECT_FALSE(Enabled(IDC_KOP_WIZ_FINISH));
    KopItemsPage* items = m_wizard->m_pItems;
    EXPECT_EQ("Execute Items:", Text(items, IDC_KOP_ITEMS_LABEL));
    EXPECT_NE(std::string::npos, Text(items, IDC_KOP_WIZ_EXPLANATION).find("Items of the Event"));
    for (CBitmapButton* face : {&items->m_up, &items->m_down}) {
        EXPECT_NE(nullptr, face->m_bitmap.m_hObject) << "faces named by the button's caption";
        EXPECT_NE(nullptr, face->m_bitmapDisabled.m_hObject);
    }
    // The three entries are HASH, CPU and the aggregate TOTAL, which the list shows with a star in
    // front. Lookups by text in this list therefore need "*TOTAL".
    EXPECT_EQ(3, items->m_available.GetCount());
    CString first;
    items->m_available.GetText(0, first);
    EXPECT_STREQ("*TOTAL", first);

    // No displayed item in a standard multi-view: the page stays.
    Press(PSBTN_NEXT);
    EXPECT_EQ(2, Active());
    EXPECT_EQ((std::vector<std::string>{"No Items Selected.  Select an Item for this Event."}), Boxes());

    // CPU, then TOTAL with >>; then TOTAL up above CPU.
    items->m_available.SetSel(items->m_available.FindStringExact(-1, "CPU"));
    // Selecting from code does not notify the page, so the selection change is sent by hand; the
    // description is expected to follow from it.
    Command(items, IDC_KOP_AVAILABLE_ITEMS, LBN_SELCHANGE);
    EXPECT_EQ("processor time", Text(items, IDC_KOP_ITEM_DESCRIPTION));
    Command(items, IDC_KOP_ADD_ITEMS);
    items->m_available.SetSel(items->m_available.FindStringExact(-1, "*TOTAL"));
    // TOTAL is moved by a double-click in the available list, so both ways of adding an item are
    // used, the button for CPU and this one here.
    Command(items, IDC_KOP_AVAILABLE_ITEMS, LBN_DBLCLK);
    // An index of -1 clears the selection of the whole multiple-selection list. After that just
    // row 1, TOTAL, is selected, so the up button moves that row and not CPU along with it.
    items->m_displayed.SetSel(-1, FALSE);
    items->m_displayed.SetSel(1);
    Command(items, IDC_KOP_ITEM_UP);
    EXPECT_EQ(2, items->m_displayed.GetCount());

    Press(PSBTN_NEXT);
    ASSERT_EQ(3, Active());
    EXPECT_TRUE(Enabled(IDC_KOP_WIZ_FINISH));
    // The view keeps displayed items by kind: CPU is counted among the event items and TOTAL among
    // the aggregates. Lookup counts from 1, so Lookup(1) is the first entry.
    EXPECT_EQ(1, m_view->m_displayEventItems.Count());
    EXPECT_EQ(m_total, m_view->m_displayAggregateItems.Lookup(1));
    CComboBox* combo = static_cast<CComboBox*>(m_wizard->m_pSortBy->GetDlgItem(IDC_KOP_SORT_COMBO));
    EXPECT_EQ(2, combo->GetCount()) << "the displayed items";
    EXPECT_FALSE(combo->IsWindowEnabled()) << "no sort item: the sort controls are off";

    // The own Finish jumps to the summary without the Number of Rows page.
    OwnFinish();
    // The jump goes from 3 to 5. Back from the summary then leads to page 4, which had been passed
    // over, and not to the page the jump started from.
    ASSERT_EQ(5, Active());
    EXPECT_TRUE(Button(ID_WIZFINISH)->IsWindowVisible());
    EXPECT_NE(std::string::npos, Text(m_wizard->m_pSummary, IDC_KOP_WIZ_SUMMARY_TEXT).find("Execute"));

    Press(PSBTN_BACK);
    EXPECT_EQ(4, Active());
    EXPECT_TRUE(Enabled(ID_WIZNEXT));
    EXPECT_TRUE(Enabled(IDC_KOP_WIZ_FINISH));
    m_wizard->m_pRowLimit->CheckDlgButton(IDC_KOP_ROW_LIMIT_CHECK, BST_CHECKED);
    m_wizard->m_pRowLimit->SetDlgItemText(IDC_KOP_ROW_LIMIT_EDIT, "12");
    // The limit typed above has not reached the view yet. Leaving through the own Finish must
    // store it just as Next would, hence the check for 12.
    OwnFinish();
    ASSERT_EQ(5, Active());
    EXPECT_EQ(12, m_view->m_rowLimit.Get()) << "the page left by the own Finish is read back";

    // On the summary the own Finish finishes the wizard.
    OwnFinish();
    // A modeless sheet is not destroyed by Finish; it answers this message with NULL to say that
    // it is done. The object itself is deleted in TearDown.
    EXPECT_EQ(NULL, (HWND)m_wizard->SendMessage(PSM_GETCURRENTPAGEHWND)) << "finished";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(KopViewerWizardTest, AnEventWithoutSelectableItemsSkipsTheItemsPageBothWays)
{
    Open(0);
    SelectEvent("Bare");
    Press(PSBTN_NEXT);
    // Next moves from 1 straight to 3 because Bare has nothing to offer on page 2. No box is
    // expected to be needed for that, and Back has to make the same jump from 3 to 1.
    EXPECT_EQ(3, Active()) << "Items refused: on to Sort By";
    EXPECT_EQ(m_bare, m_view->m_pEvent);
    Press(PSBTN_BACK);
    EXPECT_EQ(1, Active()) << "and back past it";
    EXPECT_FALSE(Enabled(IDC_KOP_WIZ_FINISH));

    // A double-click on an event goes on as Next does.
    SelectEvent("Execute");
    Command(m_wizard->m_pEvent, IDC_KOP_WIZ_EVENTS, LBN_DBLCLK);
    EXPECT_EQ(2, Active());
    EXPECT_EQ(m_exec, m_view->m_pEvent);
}

TEST_F(KopViewerWizardTest, TheFocusFollowsTheActivePage)
{
    Open(1);
    m_parent.SetForegroundWindow();
    // The sheet is given the focus before the press, so that there is a focus for the page change
    // to move.
    m_wizard->SetFocus();
    PumpPending();
    Press(PSBTN_NEXT);
    HWND focus = ::GetFocus();
    ASSERT_NE(nullptr, focus);
    // IsChild holds for descendants at any depth, so the focus may be on a button of the sheet or
    // on a control inside a page. The next check rules out the Welcome page's controls.
    EXPECT_TRUE(::IsChild(m_wizard->m_hWnd, focus));
    EXPECT_FALSE(::IsChild(m_wizard->m_pWelcome->m_hWnd, focus)) << "not left on the page that was left";
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the Event page; the wizard is a
// window of its own there.  QEL_SCREENSHOT_FILE names the bitmap written.
TEST_F(KopViewerWizardTest, DISABLED_PictureOfTheEventPage)
{
    m.AddEvent("Fetch", "FETCH_EVENTS", 10);
    m.AddEvent("Parse", "PARSE_EVENTS", 8);
    m.AddEvent("Wait", "WAIT_EVENTS", 13);
    m.m_collection.m_bShowWelcome = 0;
    m_view->SetEvent(m_exec);
    // With no parent the wizard is created as a top-level window, so this bypasses OpenSheet,
    // which would make it a child. TearDown still deletes it through m_wizard.
    m_wizard.reset(new KopViewerWizard(IDS_KOP_VIEW_WIZARD, m_view, nullptr, 0));
    ASSERT_TRUE(m_wizard->Create(nullptr));
    PictureOf(*m_wizard, "viewer-wizard-event.bmp");
}

// The drilldown wizard over a copy whose event has relations to two
// events of the collection and one to an event that is not there.
class KopRefineWizardTest : public KopSheetTest<KopRefineViewWizard> {
protected:
    void SetUp() override
    {
        KopSheetTest::SetUp();
        // Fetch now has two visible items and a hidden one, which must not turn up among its
        // available items.
        m_fetchHidden->SetVisible(0);
        m_multiView.AddDataView(m_view);
        // The drilldown starts from a view that is already filled in: event, name and HASH as a
        // displayed item. The Items page is later expected to show that HASH as chosen.
        m_view->SetEvent(m_exec);
        m_view->m_name.Copy("calls");
        m_view->m_displayEventItems.Append(m_hash);
    }
    void Open(KopDataView* view) { OpenSheet(new KopRefineViewWizard(IDS_KOP_VIEW_WIZARD, view, &m_parent, 0)); }
    KopRelationListCtrl& List() { return m_wizard->m_pRelationship->m_list; }
    std::vector<std::string> Rows()
    {
        // Each row becomes "description|event", joining the two columns in the order the list
        // shows them, so a whole list can be compared at once.
        std::vector<std::string> out;
        for (int i = 0; i < List().GetItemCount(); ++i)
            out.push_back(std::string((LPCTSTR)List().GetItemText(i, 0)) + "|" + (LPCTSTR)List().GetItemText(i, 1));
        return out;
    }
    void Choose(const char* relatedEvent)
    {
        // Rows that do not match are set to 0 under the same mask, which takes away an earlier
        // selection. If no row names the event, nothing is left selected.
        for (int i = 0; i < List().GetItemCount(); ++i)
            List().SetItemState(i, List().GetItemText(i, 1) == relatedEvent ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                                LVIS_SELECTED | LVIS_FOCUSED);
    }
    static std::vector<std::string> Entries(CListBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            out.push_back((LPCTSTR)s);
        }
        return out;
    }
    void Move(KopItemListPage* page, CListBox& from, const char* text, int command)
    {
        // The old selection is cleared first, as the button acts on the selected rows and would
        // move earlier ones along. The same helper serves both directions: the caller passes the
        // list to take from and the matching button.
        from.SetSel(-1, FALSE);
        from.SetSel(from.FindStringExact(-1, text));
        page->SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), (LPARAM)page->GetDlgItem(command)->m_hWnd);
        PumpPending();
    }
    std::string Label(CWnd* page)
    {
        CString s;
        page->GetDlgItemText(IDC_KOP_ITEMS_LABEL, s);
        return (LPCTSTR)s;
    }

    MemoryCollection m{51, "refine"};
    KopEvent* m_exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    KopEvent* m_fetch = m.AddEvent("Fetch", "FETCH_EVENTS", 10);
    KopEvent* m_parse = m.AddEvent("Parse", "PARSE_EVENTS", 8);
    KopEventItem* m_hash = m.AddItem(m_exec, "HASH", kKopItemInteger, 7);
    KopEventItem* m_fetchHash = m.AddItem(m_fetch, "FHASH", kKopItemInteger, 7);
    KopEventItem* m_fetchRows = m.AddItem(m_fetch, "ROWS", kKopItemInteger, 30);
    KopEventItem* m_fetchHidden = m.AddItem(m_fetch, "FHIDDEN", kKopItemInteger, 31);
    KopEventItem* m_parseHash = m.AddItem(m_parse, "PHASH", kKopItemInteger, 7);
    // Relate uses m_exec, so the three relations must be declared after it. The middle one names
    // an event the collection does not have, which puts a gap between two usable relations.
    KopRelation* m_toFetch = Relate("Fetch", "Fetches of the statement");
    KopRelation* m_toGone = Relate("Gone", "Not formatted");
    KopRelation* m_toParse = Relate("Parse", "Parses of the statement");
    KopMultiView m_multiView{&m.m_collection, 1};
    KopDataView* m_view = new KopDataView(&m_multiView);

private:
    KopRelation* Relate(const char* related, const char* description)
    {
        // The number is the count before adoption plus one, so Fetch gets 1, Gone 2 and Parse 3.
        KopRelation* relation = new KopRelation(m_exec, KYVA_Int(m_exec->GetRelations().Count() + 1), related,
                                                description);
        m_exec->AdoptRelation(relation);
        return relation;
    }
};

TEST_F(KopRefineWizardTest, RelationsToMissingEventsAreLeftOutAndNextNeedsOne)
{
    Open(m_view);
    EXPECT_EQ(0, Active()) << "always starts on the relationships";
    EXPECT_STREQ("Data View Wizard - Step 1 of 5:  Related Events", m_wizard->m_pRelationship->m_strTitle);
    // Gone was the second relation, so Parse moves up to row 1 of the list although its relation
    // number is 3.
    EXPECT_EQ((std::vector<std::string>{"Fetches of the statement|Fetch", "Parses of the statement|Parse"}), Rows());
    EXPECT_EQ(nullptr, m_wizard->GetDlgItem(IDC_KOP_WIZ_FINISH)) << "no own Finish button";
    Press(PSBTN_NEXT);
    EXPECT_EQ(0, Active());
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_STREQ("Select a Relation", FxTestHook::GetMessageBoxes()[0].strText);

    // An event whose only relation leads nowhere: an empty list.
    m_wizard.reset();
    KopEvent* lonely = m.AddEvent("Lonely", "LONELY_EVENTS", 12);
    lonely->AdoptRelation(new KopRelation(lonely, KYVA_Int(9), "Gone", "Not formatted"));
    KopDataView* other = new KopDataView(&m_multiView);
    m_multiView.AddDataView(other);
    other->SetEvent(lonely);
    Open(other);
    EXPECT_TRUE(Rows().empty());
    // The refusal from the first sheet is still on record; without clearing it the count below
    // would be 2 and not 1.
    FxTestHook::ClearRecords();
    Press(PSBTN_NEXT);
    EXPECT_EQ(0, Active());
    EXPECT_EQ(1u, FxTestHook::GetMessageBoxes().size());
}

TEST_F(KopRefineWizardTest, ADoubleClickedRelationIsChosenAndLeadsToItsRelatedItems)
{
    Open(m_view);
    CRect rc;
    // Row 1 is Parse, since the relation to the absent event takes up no row.
    ASSERT_TRUE(List().GetItemRect(1, &rc, LVIR_BOUNDS));
    // The double-click is sent to the list itself at a point in its client area: 4 pixels in from
    // the left edge of the row and halfway down it. This goes through the control's own mouse
    // handling, not through the Next button.
    List().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2));
    PumpPending();
    ASSERT_EQ(1, Active());
    ASSERT_EQ(1, m_view->m_relations.Count());
    EXPECT_EQ(m_toParse, m_view->m_relations.Lookup(1));
    EXPECT_EQ("Parse Items:", Label(m_wizard->m_pRelatedItems));
    EXPECT_EQ((std::vector<std::string>{"PHASH"}), Entries(m_wizard->m_pRelatedItems->m_available));
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
}

TEST_F(KopRefineWizardTest, AnotherRelationGetsItsOwnItemsAndTheChosenStayWithTheirRelation)
{
    Open(m_view);
    Choose("Fetch");
    Press(PSBTN_NEXT);
    ASSERT_EQ(1, Active());
    KopRelatedItemsPage* related = m_wizard->m_pRelatedItems;
    EXPECT_STREQ("Data View Wizard - Step 2 of 5:  Items", related->m_strTitle);
    EXPECT_EQ("Fetch Items:", Label(related));
    EXPECT_EQ((std::vector<std::string>{"FHASH", "ROWS"}), Entries(related->m_available)) << "visible items only";
    Move(related, related->m_available, "FHASH", IDC_KOP_ADD_ITEMS);
    Move(related, related->m_available, "ROWS", IDC_KOP_ADD_ITEMS);
    Press(PSBTN_NEXT);
    ASSERT_EQ(2, Active());
    // The related items reach the view when the page is left with Next; the two moves before it
    // change the lists on the page.
    EXPECT_EQ(2, m_view->m_relatedDisplayItems.Count());

    // Back to the same relation: its items are still chosen; one moved back
    // leaves the view's related items too.
    Press(PSBTN_BACK);
    ASSERT_EQ(1, Active());
    EXPECT_EQ((std::vector<std::string>{"FHASH", "ROWS"}), Entries(related->m_displayed));
    Move(related, related->m_displayed, "ROWS", IDC_KOP_REMOVE_ITEMS);
    Press(PSBTN_NEXT);
    ASSERT_EQ(2, Active());
    ASSERT_EQ(1, m_view->m_relatedDisplayItems.Count());
    EXPECT_EQ(m_fetchHash, m_view->m_relatedDisplayItems.Lookup(1));

    // Another relation: the page shows its event's items, none chosen, and
    // the items of the relation given up leave the view.
    Press(PSBTN_BACK);
    // Two steps back, from Items at 2 over the related items at 1 to the relationships at 0, where
    // another relation can be chosen.
    Press(PSBTN_BACK);
    ASSERT_EQ(0, Active());
    Choose("Parse");
    Press(PSBTN_NEXT);
    ASSERT_EQ(1, Active());
    EXPECT_EQ("Parse Items:", Label(related));
    EXPECT_TRUE(Entries(related->m_displayed).empty());
    EXPECT_EQ((std::vector<std::string>{"PHASH"}), Entries(related->m_available));
    Move(related, related->m_available, "PHASH", IDC_KOP_ADD_ITEMS);
    Press(PSBTN_NEXT);
    ASSERT_EQ(2, Active());
    // A count of 1 shows that FHASH went with the relation to Fetch; had it stayed, PHASH would be
    // the second of two items.
    ASSERT_EQ(1, m_view->m_relatedDisplayItems.Count());
    EXPECT_EQ(m_parseHash, m_view->m_relatedDisplayItems.Lookup(1));

    // The remaining pages, the summary with the relation, and Finish.
    EXPECT_EQ((std::vector<std::string>{"HASH"}), Entries(m_wizard->m_pItems->m_displayed));
    Press(PSBTN_NEXT);
    EXPECT_EQ(3, Active());
    CComboBox* combo = static_cast<CComboBox*>(m_wizard->m_pSortBy->GetDlgItem(IDC_KOP_SORT_COMBO));
    ASSERT_EQ(2, combo->GetCount());
    CString entry;
    combo->GetLBText(1, entry);
    // The combo holds HASH of the view's own event and then PHASH, which carries the name of its
    // event because it comes from the related one.
    EXPECT_STREQ("Parse:PHASH", entry);
    Press(PSBTN_NEXT);
    // The two presses pass over Number of Rows at 4 and end on the summary at 5.
    Press(PSBTN_NEXT);
    ASSERT_EQ(5, Active());
    CString summary;
    m_wizard->m_pSummary->GetDlgItemText(IDC_KOP_WIZ_SUMMARY_TEXT, summary);
    EXPECT_NE(-1, summary.Find("Parse"));
    Press(PSBTN_FINISH);
    EXPECT_EQ(NULL, (HWND)m_wizard->SendMessage(PSM_GETCURRENTPAGEHWND)) << "finished";
}

// Not a check: the Relationship page pictured as the Event page is above.
TEST_F(KopRefineWizardTest, DISABLED_PictureOfTheRelationshipPage)
{
    // The relation is put into the view directly, without going through a page, so the wizard
    // opens on a view that already has one.
    m_view->AddRelation(m_toFetch);
    m_wizard.reset(new KopRefineViewWizard(IDS_KOP_VIEW_WIZARD, m_view, nullptr, 0));
    ASSERT_TRUE(m_wizard->Create(nullptr));
    PictureOf(*m_wizard, "drilldown-relationship.bmp");
}

}  // namespace
