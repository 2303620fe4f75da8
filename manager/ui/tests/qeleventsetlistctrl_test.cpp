// The wizard's product and event-set chooser on a real page of a sheet over
// a seeded repository: clicks that move and open the in-place combo, which
// item the combo selects for a cell, what a choice writes and shows, what
// moving away keeps, and the records the choices turn into.
#include "qelnavfixture.h"

#include "qeleventset.h"
#include "qeleventsetlistctrl.h"
#include "qelpage.h"
#include "qelr_res.h"
#include "qelstatements.h"

namespace qeltest {
namespace {

// The page that hosts the chooser: it answers the node and home that a
// test sets and records the descriptions and Finish re-evaluations.
class ChooserPage : public QELPage, public QELEventSetChooserHost
{
public:
    // The page uses the wizard's event-set dialog template, so the chooser runs over the real list
    // control and not over one made for the test.
    ChooserPage() : QELPage(IDD_QEL_WIZARD_EVENTSETS, FALSE) {}
    BOOL OnInitDialog() override
    {
        QELPage::OnInitDialog();
        // The list control exists only once the base class has run its part, and columns and
        // images need its window, so the subclassing stands between the two. The page passes
        // itself as the parent, and it is also the host whose answers and callbacks the chooser
        // uses.
        m_list.SubclassDlgItem(IDC_QEL_WIZARD_EVENTSET_LIST, this);
        m_list.InitColumns();
        m_list.CreateImageList();
        return TRUE;
    }
    LythString GetChooserNodeName() override { return m_strNode; }
    LythString GetChooserInstallationHome() override { return m_strHome; }
    // Descriptions are appended, empty ones too, so a test can check both how many were shown and
    // which came last.
    void ShowEventSetDescription(const LythString& s) override { m_descriptions.push_back(s.GetString()); }
    void ChooserSelectionChanged() override { ++m_nFinishChecks; }

    QELEventSetListCtrl m_list;
    // The default node and home have event sets in the seeded repository. A test that changes them
    // must do so before the combo is filled for a row.
    LythString m_strNode = "alpha", m_strHome = "/opt/ardune";
    std::vector<std::string> m_descriptions;
    int m_nFinishChecks = 0;
};

// Fixture with a popup parent, a child property sheet and the chooser page. Its list has three
// rows in a fixed order that the tests address by number: 0 is kernel, 1 is onyx and 2 is test,
// each starting at "<None>".
class EventSetChooser : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skip or a fatal failure there
        // has to be checked before the repository is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two event sets of kernel whose names begin alike.
        for (const char* set : {"ALL_x", "ALL"})
            Exec(QELSql::FdfFileRepositoryInsert, {T("kernel"), T(set), I(1), T(std::string("events ") + set),
                                                    T(std::string(set) + ".fdf"), I(0), I(1), T("1.0"), T("1"),
                                                    T("Ardune")});
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "wizard", WS_POPUP, 0, 0, 700, 500, NULL, NULL));
        // The page must be added before the sheet is created: creating the sheet creates the page,
        // whose OnInitDialog prepares the list that is filled below.
        m_sheet.AddPage(&m_page);
        ASSERT_TRUE(m_sheet.Create(&m_parent, WS_CHILD | WS_VISIBLE));
        // A window counts as visible only if all its ancestors are, so the combo's visibility
        // checks need the parent shown. SW_SHOWNA shows it without activating it.
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
        for (const char* product : {"kernel", "onyx", "test"}) {
            int n = List().InsertItem(List().GetItemCount(), product, 0);
            List().SetItemText(n, 1, "<None>");
        }
    }
    // Google Test runs TearDown even when SetUp skipped or failed, so either window may be
    // missing. The sheet goes before its parent, and the pump handles what is still queued before
    // the base class cleans up.
    void TearDown() override
    {
        if (m_sheet.GetSafeHwnd() != NULL)
            m_sheet.DestroyWindow();
        if (m_parent.GetSafeHwnd() != NULL)
            m_parent.DestroyWindow();
        PumpUntilIdle();
        NavTest::TearDown();
    }
    QELEventSetListCtrl& List() { return m_page.m_list; }
    QELInPlaceComboBox& Combo() { return List().GetCombo(); }
    // A click into column nColumn of row nRow, as the mouse sends it.
    void Click(int nRow, int nColumn)
    {
        CRect rc;
        List().GetItemRect(nRow, &rc, LVIR_BOUNDS);
        // The right edge of a row's bounds is the end of column 1, so subtracting that column's
        // width gives its left edge. With a row from 0 to 300 and a column 1 of 120, the click
        // lands at 190, ten pixels inside the column.
        int x = nColumn == 0 ? rc.left + 5 : rc.right - List().GetColumnWidth(1) + 10;
        // The message goes straight to the list, wherever the combo lies. The chooser places its
        // combo by a posted message, so the result can be checked only after the pump.
        List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, rc.top + rc.Height() / 2));
        PumpUntilIdle();
    }
    // The user picks the item of that text in the combo.
    void Choose(const char* text)
    {
        // The exact search compares whole strings, so "ALL" does not stop at "ALL_x". Starting
        // from -1 covers the list from its first item.
        int n = Combo().FindStringExact(-1, text);
        ASSERT_NE(CB_ERR, n) << text;
        Combo().SetCurSel(n);
        // SetCurSel sends no CBN_SELCHANGE, so the notification that a user's choice would cause
        // is sent to the list by hand.
        List().SendMessage(WM_COMMAND, MAKEWPARAM(QELEventSetListCtrl::IDC_INPLACE_COMBO, CBN_SELCHANGE),
                           (LPARAM)Combo().m_hWnd);
        PumpUntilIdle();
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Combo().GetCount(); ++i) {
            CString s;
            Combo().GetLBText(i, s);
            items.push_back((LPCTSTR)s);
        }
        return items;
    }
    std::string Selected()
    {
        int n = Combo().GetCurSel();
        // Without a selection there is no index to read a text from. The marker keeps this case
        // apart from an item with empty text.
        if (n == CB_ERR)
            return "(none)";
        CString s;
        Combo().GetLBText(n, s);
        return (LPCTSTR)s;
    }
    std::string Cell(int nRow) { return (LPCTSTR)List().GetItemText(nRow, 1); }
    int Image(int nRow)
    {
        // The zeroed item leaves the subitem at 0, so this reads the picture of the row itself.
        // The tests expect 1 on the edit row and 0 on the others.
        LVITEM item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = nRow;
        List().GetItem(&item);
        return item.iImage;
    }

    CWnd m_parent;
    CPropertySheet m_sheet{"Wizard"};
    ChooserPage m_page;
};

TEST_P(EventSetChooser, StartEditingPlacesAHiddenComboOverTheEventSetCell)
{
    EXPECT_EQ(-1, List().GetEditRow());
    EXPECT_EQ(2, List().GetImageList(LVSIL_SMALL)->GetImageCount());
    // No row is being edited yet, and -1 then settles on row 0, as the checks after the pump show.
    List().StartEditing(-1);
    EXPECT_FALSE(Combo().IsWindowVisible()) << "hidden until the posted placement";
    PumpUntilIdle();
    ASSERT_NE(nullptr, Combo().GetSafeHwnd());
    EXPECT_EQ(0, List().GetEditRow());
    EXPECT_TRUE(Combo().IsWindowVisible());
    EXPECT_FALSE(Combo().GetDroppedState());
    EXPECT_EQ(QELEventSetListCtrl::IDC_INPLACE_COMBO, Combo().GetDlgCtrlID());
    EXPECT_EQ(1, Image(0));
    EXPECT_EQ(0, Image(1));
    CRect rcRow, rcCombo;
    List().GetItemRect(0, &rcRow, LVIR_BOUNDS);
    Combo().GetWindowRect(&rcCombo);
    // The combo's rectangle comes in screen coordinates and the row's in the list's client
    // coordinates, so one is converted before they are compared.
    List().ScreenToClient(&rcCombo);
    EXPECT_EQ(rcRow.right - List().GetColumnWidth(1), rcCombo.left);
    EXPECT_EQ(rcRow.top, rcCombo.top);
    EXPECT_EQ(rcRow.right, rcCombo.right);
    // "<None>" first, then the product's event sets in the order read.
    std::vector<std::string> items = Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ("<None>", items[0]);
    EXPECT_EQ(5u, items.size()) << "base, io, ALL_x and ALL";
    EXPECT_EQ("<None>", Selected());
    // Becoming active again only gives the existing combo the focus.
    HWND hCombo = Combo().m_hWnd;
    List().StartEditing(2);
    PumpUntilIdle();
    EXPECT_EQ(hCombo, Combo().m_hWnd);
    EXPECT_EQ(0, List().GetEditRow());
}

TEST_P(EventSetChooser, ClicksMoveTheComboAndOpenItOnlyInTheEventSetColumn)
{
    List().StartEditing(0);
    PumpUntilIdle();
    // The window handle is kept to tell a combo that stayed from one that was created again.
    HWND hFirst = Combo().m_hWnd;

    // The traces of this test share one scope and add up, so a failure in a later step also lists
    // the earlier ones. The most recent trace names the step that failed.
    SCOPED_TRACE("click-product-column-of-edit-row");
    Click(0, 0);
    EXPECT_EQ(hFirst, Combo().m_hWnd) << "the same combo, not re-created";
    EXPECT_FALSE(Combo().GetDroppedState());

    SCOPED_TRACE("click-event-set-column-of-other-row");
    Click(1, 1);
    EXPECT_EQ(1, List().GetEditRow());
    EXPECT_TRUE(Combo().GetDroppedState()) << "a click in the combo's place opens it";
    EXPECT_EQ(0, Image(0));
    EXPECT_EQ(1, Image(1));
    Combo().ShowDropDown(FALSE);
    PumpUntilIdle();

    SCOPED_TRACE("click-product-column-of-other-row");
    Click(2, 0);
    EXPECT_EQ(2, List().GetEditRow());
    EXPECT_FALSE(Combo().GetDroppedState());

    SCOPED_TRACE("click-outside-every-row");
    HWND hNow = Combo().m_hWnd;
    CRect rcLast;
    List().GetItemRect(2, &rcLast, LVIR_BOUNDS);
    // Row 2 is the last row, so a point 30 pixels below it hits no item, and both the edit row and
    // the combo must stay as they were.
    List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcLast.left + 5, rcLast.bottom + 30));
    PumpUntilIdle();
    EXPECT_EQ(2, List().GetEditRow());
    EXPECT_EQ(hNow, Combo().m_hWnd);
    EXPECT_EQ(0u, List().GetSelectedCount()) << "clicks never select rows";
}

TEST_P(EventSetChooser, ChoosingWritesTheCellShowsTheDescriptionAndAsksForFinish)
{
    List().StartEditing(0);
    PumpUntilIdle();
    Choose("ALL");
    EXPECT_EQ("ALL", Cell(0));
    // This has to be fatal, since back() on an empty vector is undefined.
    ASSERT_EQ(1u, m_page.m_descriptions.size());
    EXPECT_EQ("events ALL", m_page.m_descriptions.back());
    EXPECT_EQ(1, m_page.m_nFinishChecks);
    Choose("<None>");
    EXPECT_EQ("<None>", Cell(0));
    EXPECT_EQ("", m_page.m_descriptions.back()) << "no choice clears the description";
    EXPECT_EQ(2, m_page.m_nFinishChecks);
}

// Which item the combo selects when it comes to a row, and what the row
// keeps when the combo leaves it untouched.
TEST_P(EventSetChooser, TheComboSelectsOnlyTheItemEqualToTheCell)
{
    struct Case {
        const char* id;
        const char* cell;
        const char* selected;
        const char* cellAfterLeaving;
    };
    // "AL" begins two items and "all" differs from one only in case. A prefix search would select
    // an item for both, and even FindStringExact, which ignores case, would accept "all". Both
    // must leave the combo without a selection.
    const Case cases[] = {
        {"name-that-prefixes-another", "ALL", "ALL", "ALL"},
        {"longer-name", "ALL_x", "ALL_x", "ALL_x"},
        {"none", "<None>", "<None>", "<None>"},
        {"prefix-of-no-item-exactly", "AL", "(none)", "AL"},
        {"other-case", "all", "(none)", "all"},
        {"empty-cell", "", "(none)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        List().SetItemText(0, 1, c.cell);
        // The combo picks its item when it arrives at a row, so it is sent to row 1 and back to
        // make it read the text just written.
        Click(1, 0);
        Click(0, 0);
        EXPECT_EQ(c.selected, Selected());
        // Leaving must not write the combo's state back: with "AL" nothing is selected, yet the
        // cell keeps "AL".
        Click(1, 0);
        EXPECT_EQ(c.cellAfterLeaving, Cell(0));
    }
}

TEST_P(EventSetChooser, AProductWithoutReadableEventSetsGetsAnEmptyCombo)
{
    m_page.m_strHome = "/nowhere";
    List().StartEditing(0);
    PumpUntilIdle();
    EXPECT_EQ(1, Combo().GetCount()) << "the read succeeds with no rows: <None> only";
    // With the view gone the read itself fails, unlike the read above that finds no rows. The
    // click on another row makes the combo fill again.
    db_->Exec("DROP VIEW qel_cli_event_set");
    Click(1, 0);
    EXPECT_EQ(0, Combo().GetCount()) << "a failed read leaves it empty, not even <None>";
}

TEST_P(EventSetChooser, KeysScrollingAndColumnTrackingPlaceTheComboAgain)
{
    List().StartEditing(1);
    PumpUntilIdle();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        // The combo is first pushed to the corner, so finding it over the cell afterwards proves
        // that the step placed it again.
        Combo().SetWindowPos(NULL, 0, 0, 5, 5, SWP_NOZORDER);
        if (step == 0)
            List().SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        else if (step == 1)
            List().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        else {
            List().SetColumnWidth(1, List().GetColumnWidth(1) - 20);
            NMHEADERA hdr = {};
            // The end of a column drag is imitated with the header's own notification, because
            // setting the width from code is not a drag.
            hdr.hdr.hwndFrom = (HWND)List().SendMessage(LVM_GETHEADER);
            hdr.hdr.code = HDN_ENDTRACKA;
            List().SendMessage(WM_NOTIFY, 0, (LPARAM)&hdr);
        }
        PumpUntilIdle();
        CRect rcRow, rcCombo;
        // The row is measured anew after each step, since scrolling or a new width may move it. It
        // is still row 1 after VK_DOWN: the key does not move the combo to another row.
        List().GetItemRect(1, &rcRow, LVIR_BOUNDS);
        Combo().GetWindowRect(&rcCombo);
        List().ScreenToClient(&rcCombo);
        EXPECT_EQ(rcRow.right - List().GetColumnWidth(1), rcCombo.left);
        EXPECT_EQ(rcRow.top, rcCombo.top);
    }
}

TEST_P(EventSetChooser, ChosenRowsBecomeRecordsAndResetClearsThem)
{
    CObList* pList = nullptr;
    // With no choice made the count is 0, but the caller still receives a list, an empty one.
    EXPECT_EQ(0, List().GetSelectedEventSets(pList));
    ASSERT_NE(nullptr, pList);
    EXPECT_TRUE(pList->IsEmpty());

    List().SetItemText(0, 1, "base");
    List().SetItemText(1, 1, "sql");
    // An empty cell counts as no choice, just like "<None>", so three rows give two records. They
    // follow the row order: kernel at the head, onyx at the tail.
    List().SetItemText(2, 1, "");
    ClearLog();
    ASSERT_EQ(2, List().GetSelectedEventSets(pList));
    const QELEventSetChoice* pKernel = static_cast<const QELEventSetChoice*>(pList->GetHead());
    EXPECT_EQ("kernel", pKernel->GetProductName());
    EXPECT_EQ("base", pKernel->GetEventSetName());
    EXPECT_EQ("kernel.fdf", pKernel->GetFdfFileName());
    EXPECT_EQ(1, pKernel->GetFacilityNumber());
    const QELEventSetChoice* pOnyx = static_cast<const QELEventSetChoice*>(pList->GetTail());
    EXPECT_EQ("onyx", pOnyx->GetProductName());
    EXPECT_TRUE(pOnyx->IsDatabaseProduct());
    EXPECT_EQ("rdbms.fdf", pOnyx->GetFdfFileName());

    // An event set whose file cannot be read still gives a record.
    List().SetItemText(0, 1, "missing");
    List().SetItemText(1, 1, "<None>");
    ASSERT_EQ(1, List().GetSelectedEventSets(pList));
    const QELEventSetChoice* pMissing = static_cast<const QELEventSetChoice*>(pList->GetHead());
    EXPECT_EQ("missing", pMissing->GetEventSetName());
    EXPECT_EQ("", pMissing->GetFdfFileName());
    EXPECT_EQ(0, pMissing->GetFacilityNumber());
    EXPECT_TRUE(Logged("QELFdfFile::GetFdfFileInfo Failed.\nEnd Of Cursor\n"));

    List().ResetEventSets();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ("<None>", Cell(r));
    EXPECT_EQ(0, List().GetSelectedEventSets(pList));
}

TEST_P(EventSetChooser, DISABLED_PictureWithTheComboOpen)
{
    List().SetItemText(1, 1, "sql");
    List().StartEditing(0);
    PumpUntilIdle();
    m_parent.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    m_parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The click comes after the repaint so that the drop-down list is open when the picture is
    // taken.
    Click(0, 1);
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpUntilIdle();
    CRect rc;
    m_page.GetWindowRect(&rc);
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    EXPECT_TRUE(SaveScreenPicture(rc, file ? file : "wizard-event-sets.bmp"));
    // The drop-down is closed before TearDown destroys the windows. The picture check above is not
    // fatal, so this line runs even if saving fails.
    Combo().ShowDropDown(FALSE);
}

// Every test above runs once for each backend that AllBackends yields, and BackendName supplies
// the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, EventSetChooser, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
