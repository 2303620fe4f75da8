// The Data View Wizard on a real hidden sheet over a collection built in
// memory, driven as a user drives it: Next, Back, the own Finish and
// Finish pressed through the sheet, the pages' controls through their
// commands.  Checked: the page that became active, the wizard buttons and
// the own Finish button, the refusals and their messages, the page titles
// and what the data view holds at the end.
#include "kophosttest.h"

#include "fxtesthook.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "kopwizard.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"

namespace {

using kopfix::MemoryCollection;

class KopViewerWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FxTestHook::Enable(TRUE);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wizard", WS_POPUP, 0, 0, 700, 500, NULL, NULL));
        m_multiView.AddDataView(m_view);
        m_cpu->SetDescription("processor time");
    }
    void TearDown() override
    {
        m_wizard.reset();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        FxTestHook::Enable(FALSE);
    }

    void Open(int showWelcome)
    {
        m.m_collection.m_bShowWelcome = showWelcome;
        m_wizard.reset(new KopViewerWizard(IDS_KOP_VIEW_WIZARD, m_view, &m_parent, 0));
        ASSERT_TRUE(m_wizard->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        m_parent.ShowWindow(SW_SHOWNA);
        PumpPending();
    }
    void Press(int button)
    {
        m_wizard->PressButton(button);
        PumpPending();
    }
    void OwnFinish()
    {
        m_wizard->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_WIZ_FINISH, BN_CLICKED),
                              (LPARAM)m_wizard->GetDlgItem(IDC_KOP_WIZ_FINISH)->GetSafeHwnd());
        PumpPending();
    }
    void Command(CWnd* page, int id, int code = BN_CLICKED)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)page->GetDlgItem(id)->m_hWnd);
        PumpPending();
    }
    int Active() { return m_wizard->GetActiveIndex(); }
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
            EXPECT_EQ(UINT(MB_ICONINFORMATION), r.nType & MB_ICONMASK);
        }
        FxTestHook::ClearRecords();
        return out;
    }
    void SelectEvent(const char* name)
    {
        CListBox* list = static_cast<CListBox*>(m_wizard->m_pEvent->GetDlgItem(IDC_KOP_WIZ_EVENTS));
        list->SetCurSel(list->FindStringExact(-1, name));
    }

    MemoryCollection m{41, "wizard"};
    KopEvent* m_exec = m.AddEvent("Execute", "EXEC_EVENTS", 9);
    KopEvent* m_bare = m.AddEvent("Bare", "BARE_EVENTS", 11);
    KopEventItem* m_hash = m.AddItem(m_exec, "HASH", kKopItemInteger, 7);
    KopEventItem* m_cpu = m.AddItem(m_exec, "CPU", kKopItemInteger, 8);
    KopAggregateItem* m_total = m.AddAggregate(m_exec, "TOTAL");
    KopMultiView m_multiView{&m.m_collection, 1};
    KopDataView* m_view = new KopDataView(&m_multiView);

    CWnd m_parent;
    std::unique_ptr<KopViewerWizard> m_wizard;
};

TEST_F(KopViewerWizardTest, WithoutTheWelcomeItOpensOnTheTitledEventPage)
{
    Open(0);
    EXPECT_EQ(1, Active());
    EXPECT_STREQ("Data View Wizard - Step 1 of 4:  Event", m_wizard->m_pEvent->m_strTitle);
    CString caption;
    m_wizard->GetWindowText(caption);
    EXPECT_STREQ("Data View Wizard - Step 1 of 4:  Event", caption) << "the wizard shows the page's title";
    ASSERT_NE(nullptr, Button(IDC_KOP_WIZ_FINISH));
    EXPECT_FALSE(Enabled(IDC_KOP_WIZ_FINISH));
    CListBox* list = static_cast<CListBox*>(m_wizard->m_pEvent->GetDlgItem(IDC_KOP_WIZ_EVENTS));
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
    plain.SetWizardMode();
    KopSummaryPage page(m_view);
    plain.AddPage(&page);
    ASSERT_TRUE(plain.Create(&m_parent, WS_CHILD));
    CRect back0, next0;
    plain.GetDlgItem(ID_WIZBACK)->GetWindowRect(&back0);
    plain.GetDlgItem(ID_WIZNEXT)->GetWindowRect(&next0);
    plain.ScreenToClient(&back0);
    plain.ScreenToClient(&next0);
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
    Command(items, IDC_KOP_AVAILABLE_ITEMS, LBN_SELCHANGE);
    EXPECT_EQ("processor time", Text(items, IDC_KOP_ITEM_DESCRIPTION));
    Command(items, IDC_KOP_ADD_ITEMS);
    items->m_available.SetSel(items->m_available.FindStringExact(-1, "*TOTAL"));
    Command(items, IDC_KOP_AVAILABLE_ITEMS, LBN_DBLCLK);
    items->m_displayed.SetSel(-1, FALSE);
    items->m_displayed.SetSel(1);
    Command(items, IDC_KOP_ITEM_UP);
    EXPECT_EQ(2, items->m_displayed.GetCount());

    Press(PSBTN_NEXT);
    ASSERT_EQ(3, Active());
    EXPECT_TRUE(Enabled(IDC_KOP_WIZ_FINISH));
    EXPECT_EQ(1, m_view->m_displayEventItems.Count());
    EXPECT_EQ(m_total, m_view->m_displayAggregateItems.Lookup(1));
    CComboBox* combo = static_cast<CComboBox*>(m_wizard->m_pSortBy->GetDlgItem(IDC_KOP_SORT_COMBO));
    EXPECT_EQ(2, combo->GetCount()) << "the displayed items";
    EXPECT_FALSE(combo->IsWindowEnabled()) << "no sort item: the sort controls are off";

    // The own Finish jumps to the summary without the Number of Rows page.
    OwnFinish();
    ASSERT_EQ(5, Active());
    EXPECT_TRUE(Button(ID_WIZFINISH)->IsWindowVisible());
    EXPECT_NE(std::string::npos, Text(m_wizard->m_pSummary, IDC_KOP_WIZ_SUMMARY_TEXT).find("Execute"));

    Press(PSBTN_BACK);
    EXPECT_EQ(4, Active());
    EXPECT_TRUE(Enabled(ID_WIZNEXT));
    EXPECT_TRUE(Enabled(IDC_KOP_WIZ_FINISH));
    m_wizard->m_pRowLimit->CheckDlgButton(IDC_KOP_ROW_LIMIT_CHECK, BST_CHECKED);
    m_wizard->m_pRowLimit->SetDlgItemText(IDC_KOP_ROW_LIMIT_EDIT, "12");
    OwnFinish();
    ASSERT_EQ(5, Active());
    EXPECT_EQ(12, m_view->m_rowLimit.Get()) << "the page left by the own Finish is read back";

    // On the summary the own Finish finishes the wizard.
    OwnFinish();
    EXPECT_EQ(NULL, (HWND)m_wizard->SendMessage(PSM_GETCURRENTPAGEHWND)) << "finished";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(KopViewerWizardTest, AnEventWithoutSelectableItemsSkipsTheItemsPageBothWays)
{
    Open(0);
    SelectEvent("Bare");
    Press(PSBTN_NEXT);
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
    m_wizard->SetFocus();
    PumpPending();
    Press(PSBTN_NEXT);
    HWND focus = ::GetFocus();
    ASSERT_NE(nullptr, focus);
    EXPECT_TRUE(::IsChild(m_wizard->m_hWnd, focus));
    EXPECT_FALSE(::IsChild(m_wizard->m_pWelcome->m_hWnd, focus)) << "not left on the page that was left";
}

}  // namespace
