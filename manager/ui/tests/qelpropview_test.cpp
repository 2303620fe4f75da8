// The property view over a seeded repository: the banner's text and
// picture before the first selection; the details list's columns and rows
// for the root, a node and a product; the collection sheet's place; the
// view hints that change the shown rows; the current row with the kind it
// reports; fitting the columns to the width; clicks in the rows; and the
// Create Like command.
#include "qelnavfixture.h"

#include "qelcollection.h"
#include "qelcolumnlistctrl.h"
#include "qelcommonpropsheet.h"
#include "qeldetailslist.h"
#include "qelnavview.h"
#include "qelpropview.h"
#include "qelr_res.h"
#include "qelstatements.h"
#include "quibtestreg.h"

namespace qeltest {
namespace {

using Lines = std::vector<std::string>;

class PropertyView : public NavTest
{
protected:
    // The base SetUp can skip the test or fail fatally, and neither stops this override by itself.
    // The check keeps OpenWindow from running on a half-made fixture; the list pointer can only be
    // fetched once the window exists.
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenWindow();
        m_pList = m_pProp->GetDetailsList();
    }
    // The navigator with alpha and beta, as a refresh leaves it.
    void FillNavigator()
    {
        m_pNav->ResetTree();
        CStringList alpha, beta;
        alpha.AddTail("onyx");
        alpha.AddTail("test");
        beta.AddTail("onyx");
        m_pNav->AddNode("alpha", alpha);
        m_pNav->AddNode("beta", beta);
        PumpUntilIdle();
        // Filling the tree may log lines of its own, so the log is emptied last and a test then
        // sees only what its own selections and hints cause.
        ClearLog();
    }
    // Asks for column 0, 1, 2 and so on until GetColumn fails, so the result shows what the
    // control really holds and not a count kept elsewhere.
    Lines Headers()
    {
        Lines headers;
        for (int i = 0;; ++i) {
            char sz[64] = {};
            LVCOLUMNA col = {};
            col.mask = LVCF_TEXT;
            col.pszText = sz;
            col.cchTextMax = sizeof sz;
            if (!m_pList->GetColumn(i, &col))
                break;
            headers.push_back(sz);
        }
        return headers;
    }
    // Each row as "text|text|...|image=I|data=D".
    Lines Rows()
    {
        Lines rows;
        // The cells are read for as many columns as there are headers, so a row of the root has
        // one field more than a row of a node.
        const int nColumns = (int)Headers().size();
        for (int r = 0; r < m_pList->GetItemCount(); ++r) {
            std::string row;
            for (int c = 0; c < nColumns; ++c)
                row += std::string((LPCTSTR)m_pList->GetItemText(r, c)) + "|";
            // Only the picture is asked for, with the subitem left at 0; the item data is read by
            // a separate call. For the first root row this gives
            // "col_a|Running|alpha|/opt/ardune|Yes|image=1|data=1".
            LVITEMA item = {};
            item.mask = LVIF_IMAGE;
            item.iItem = r;
            m_pList->GetItem(&item);
            row += "image=" + std::to_string(item.iImage) + "|data=" + std::to_string(m_pList->GetItemData(r));
            rows.push_back(row);
        }
        return rows;
    }
    int ColumnSum()
    {
        int sum = 0;
        for (int i = 0; i < m_pList->GetColumnCount(); ++i)
            sum += m_pList->GetColumnWidth(i);
        return sum;
    }

    QELDetailsList* m_pList = nullptr;
};

// The trailing blanks belong to the expected texts, since the headers are compared character by
// character. The root has the extra "Node" column because its rows come from more than one node.
const Lines kRootHeaders = {"Collection", "Status   ", "Node    ", "Ardune Installation  ", "Formatted"};
const Lines kNodeHeaders = {"Collection", "Status   ", "Ardune Installation  ", "Formatted"};

TEST_P(PropertyView, TheBannerTextNamesUserAndMode)
{
    struct Case {
        const char* id;
        const char* user;
        BOOL admin;
        const char* text;
    };
    const char* const base = "Ardune Trace Manager - Production Release\r\nVersion 1.5.5";
    // Each text is only the part after the base. The user part comes first and starts a new
    // paragraph; the mode part follows on the same line, or directly after the version when there
    // is no user.
    const Case cases[] = {
        {"no-user-user-mode", "", FALSE, ""},
        {"user-user-mode", "qeladmin", FALSE, "\r\n\r\nConnected As 'qeladmin'"},
        {"no-user-admin-mode", "", TRUE, "  -  Administrative mode"},
        {"user-admin-mode", "scowl", TRUE, "\r\n\r\nConnected As 'scowl'  -  Administrative mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TestApp().SetRepositoryUser(c.user);
        TestApp().SetAdminMode(c.admin);
        // The banner text is put together in OnInitialUpdate, so it is run again after each change
        // of user or mode.
        m_pProp->OnInitialUpdate();
        EXPECT_EQ(std::string(base) + c.text, m_pProp->GetBannerText().GetString());
    }
    // Nothing has been selected yet, so the banner has the view to itself: both the details list
    // and the sheet must stay hidden.
    EXPECT_TRUE(m_pProp->IsBannerShown());
    EXPECT_FALSE(m_pList->IsWindowVisible());
    EXPECT_FALSE(m_pProp->GetSheetWnd()->IsWindowVisible());
}

// A 4-bit picture of w x h in one colour (palette index 9, pure red).
std::vector<BYTE> RedPicture(int w, int h)
{
    // Bitmap rows are padded to whole 4-byte units. For a width of 40, 160 bits give (160 + 31) /
    // 32 = 5 units, so 20 bytes a row.
    const int stride = ((w * 4 + 31) / 32) * 4;
    // File header, info header, 16 palette entries of 4 bytes, then the pixels. A 40 x 20 picture
    // takes 118 + 20 * 20 = 518 bytes; the fields not set below stay zero.
    std::vector<BYTE> bytes(14 + 40 + 16 * 4 + stride * h, 0);
    BYTE* p = bytes.data();
    auto put32 = [](BYTE* q, DWORD v) { memcpy(q, &v, 4); };
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, (DWORD)bytes.size());
    // The offset of the pixels from the start of the file, 118; it has to agree with the place the
    // fill loop at the end starts from.
    put32(p + 10, 14 + 40 + 64);
    put32(p + 14, 40);
    put32(p + 18, w);
    put32(p + 22, h);
    p[26] = 1;
    p[28] = 4;
    // The palette follows the two headers, 14 + 40 bytes in. An entry is stored as blue, green,
    // red and a reserved byte, hence the + 2 for the red part.
    BYTE* table = p + 54;
    table[9 * 4 + 2] = 255;                     // entry 9: red
    // One byte holds two pixels, so 0x99 sets both to entry 9. With a single colour the bottom-up
    // row order of the format makes no difference.
    for (int i = 0; i < stride * h; ++i)
        p[118 + i] = 0x99;
    return bytes;
}

TEST_P(PropertyView, TheBannerPictureIsCentredAboveTheText)
{
    // The installation home of this test holds ovlo\admin\qeltop.bmp.
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    // The process id in the name keeps test programs running at the same time from sharing, or
    // deleting, each other's directory.
    std::string home = std::string(dir) + "qelnavhome" + std::to_string(::GetCurrentProcessId());
    std::string admin = home + "\\ovlo\\admin";
    ::CreateDirectoryA(home.c_str(), nullptr);
    ::CreateDirectoryA((home + "\\ovlo").c_str(), nullptr);
    ::CreateDirectoryA(admin.c_str(), nullptr);
    std::string file = admin + "\\qeltop.bmp";
    std::vector<BYTE> picture = RedPicture(40, 20);
    HANDLE h = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    ::WriteFile(h, picture.data(), (DWORD)picture.size(), &n, nullptr);
    ::CloseHandle(h);
    {
        // The setting has to be in place while OnInitialUpdate looks for the picture. The file is
        // deleted before anything is drawn, so the red pixels below can only come from a picture
        // the view has already loaded.
        ScratchMachineKey machine;
        machine.SetSetting("ARDUNE_HOME", home.c_str());
        m_pProp->OnInitialUpdate();
    }
    ::DeleteFileA(file.c_str());
    ::RemoveDirectoryA(admin.c_str());
    ::RemoveDirectoryA((home + "\\ovlo").c_str());
    ::RemoveDirectoryA(home.c_str());

    // Draw the view into a memory surface of its client size.
    CRect rc;
    m_pProp->GetClientRect(&rc);
    HDC hScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    // The bitmap is made from the screen's context, because a new memory context holds a
    // monochrome bitmap and one made compatible with it would lose the red.
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    CDC* pDC = CDC::FromHandle(hdc);
    m_pProp->OnDraw(pDC);

    // The expected place: centred across, and down by a quarter of the height that remains after
    // the picture's 20 pixels and another 50. A client height of 470 would give (470 - 70) / 4 =
    // 100.
    const int x = (rc.Width() - 40) / 2;
    const int y = (rc.Height() - 20 - 50) / 4;
    // Two opposite corners inside the picture must be red and their neighbours just outside white,
    // which pins down both its position and its size of 40 x 20.
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(hdc, x, y));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(hdc, x + 39, y + 19));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, x - 1, y));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, x + 40, y + 19));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, x, y + 20));

    // The text is drawn in the band at the bottom even without a picture.
    auto inkInBand = [&]() {
        // Looks through the lowest 65 pixel rows. Both white and the window colour count as
        // background, so the check holds whether or not the view paints its own background.
        for (int yy = rc.Height() - 65; yy < rc.Height(); ++yy)
            for (int xx = 0; xx < rc.Width(); ++xx)
                if (::GetPixel(hdc, xx, yy) != RGB(255, 255, 255) &&
                    ::GetPixel(hdc, xx, yy) != ::GetSysColor(COLOR_WINDOW))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkInBand());
    // Loading again without the file must also drop the earlier picture; if the view kept it, the
    // pixel at x, y would still be red.
    m_pProp->OnInitialUpdate();     // the home without the picture
    ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    m_pProp->OnDraw(pDC);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, x, y));
    EXPECT_TRUE(inkInBand());

    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
}

TEST_P(PropertyView, TheDetailsListShowsTheCollectionsOfTheSelection)
{
    FillNavigator();
    struct Case {
        const char* path;
        Lines headers;
        Lines rows;
        const char* logged;     // a line the fill logs, or null
    };
    // The last field of a row is the status number behind the status text: 1 for Running, 2 for
    // Completed. The cases run in order in one window, so each also proves that the rows and
    // columns of the one before are gone.
    const Case cases[] = {
        {"", kRootHeaders,
         {"col_a|Running|alpha|/opt/ardune|Yes|image=1|data=1",
          "col_b|Completed|alpha|/opt/ardune|No|image=2|data=2",
          "col_c|Running|beta|/opt/ardune|No|image=1|data=1"},
         "Collections Details List\n"},
        {"alpha", kNodeHeaders,
         {"col_a|Running|/opt/ardune|Yes|image=1|data=1",
          "col_b|Completed|/opt/ardune|No|image=2|data=2"},
         "Node Details List\n"},
        {"alpha/onyx", kNodeHeaders,
         {"col_a|Running|/opt/ardune|Yes|image=1|data=1"},
         "Product Details List\n"},
        {"alpha/test", kNodeHeaders, {},
         "QELCollectionMgr::GetCollectionsProduct Failed.\nEnd Of Cursor\n"},
        {"beta", kNodeHeaders,
         {"col_c|Running|/opt/ardune|No|image=1|data=1"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ClearLog();
        Select(c.path);
        EXPECT_TRUE(m_pList->IsWindowVisible());
        EXPECT_FALSE(m_pProp->GetSheetWnd()->IsWindowVisible());
        EXPECT_FALSE(m_pProp->IsSheetShown());
        EXPECT_EQ(c.headers, Headers());
        EXPECT_EQ(c.rows, Rows());
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        // The current row is 0 even when the list is empty, so it can't be used to tell whether a
        // row exists. The kind does that: it is -1 when there is no row.
        EXPECT_EQ(0, m_pList->GetCurrentRow());
        if (c.rows.empty()) {
            EXPECT_EQ(-1, m_pList->GetSelectedKind());
        } else {
            EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, m_pList->GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED));
        }
    }
}

TEST_P(PropertyView, ANodeWithoutCollectionsLogsTheEmptyRead)
{
    // gamma has no products, so no refresh shows it; its item is made here.
    FillNavigator();
    // With the item added by hand, the selection reaches a node whose read finds nothing. The
    // columns must still be those of a node, with no rows left under them.
    m_pNav->InsertItem("gamma", m_pNav->GetRootItem(), QELPIC_NODE, QELKIND_NODE, 0, FALSE);
    Select("gamma");
    EXPECT_EQ(kNodeHeaders, Headers());
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Logged("QELCollectionMgr::GetCollections Failed.\nEnd Of Cursor\n"));
    EXPECT_EQ(0, m_pList->GetCurrentRow());
    EXPECT_EQ(-1, m_pList->GetSelectedKind());
}

TEST_P(PropertyView, ACollectionShowsTheSheetAndItsAnswersAreTheNavigators)
{
    FillNavigator();
    Select("alpha/kernel/col_b");
    EXPECT_TRUE(m_pProp->IsSheetShown());
    EXPECT_TRUE(m_pProp->GetSheetWnd()->IsWindowVisible());
    EXPECT_FALSE(m_pList->IsWindowVisible());
    ASSERT_NE(nullptr, m_pProp->GetSheet()->GetCollection());
    EXPECT_STREQ("col_b", m_pProp->GetSheet()->GetCollection()->GetName().GetString());
    // While the sheet shows, the view's answers come from the navigator's selection: the
    // collection, its node above the product, and its kind.
    EXPECT_STREQ("col_b", m_pProp->GetSelectedText().GetString());
    EXPECT_STREQ("alpha", m_pProp->GetSelectedNodeName().GetString());
    EXPECT_EQ(7, m_pProp->GetSelectedKind());
    EXPECT_TRUE(m_pProp->IsSelectedActive());

    Select("beta");
    EXPECT_FALSE(m_pProp->IsSheetShown());
    EXPECT_FALSE(m_pProp->GetSheetWnd()->IsWindowVisible());
    EXPECT_TRUE(m_pList->IsWindowVisible());
    // Now the details list's current row answers: col_c of beta.
    EXPECT_STREQ("col_c", m_pProp->GetSelectedText().GetString());
    EXPECT_STREQ("beta", m_pProp->GetSelectedNodeName().GetString());
    // col_c has status 1 here and reports kind 8. In the test of the current row it has status 11
    // and reports 7, so the kind follows the status and isn't fixed to the collection.
    EXPECT_EQ(8, m_pProp->GetSelectedKind());
    EXPECT_TRUE(m_pProp->IsSelectedActive());
}

TEST_P(PropertyView, TheCurrentRowFollowsTheItemChangesAndGivesTheKind)
{
    // The statuses are changed before the tree is filled and the root selected, since the rows are
    // built from what the repository holds at that moment.
    Exec(QELSql::CollectionSetStatus, {T("col_a"), I(0)});
    Exec(QELSql::CollectionSetStatus, {T("col_c"), I(11)});
    FillNavigator();
    Select("");
    struct Case {
        int row;
        const char* text;
        int kind;
        int image;
    };
    // Picture and kind are separate answers. With status 0 col_a has picture 1, the same as a
    // running row, but its kind is 6 where a running one gives 8.
    const Case cases[] = {
        {0, "col_a", 6, 1},
        {1, "col_b", 7, 2},
        {2, "col_c", 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The state is set on the control itself, as the keyboard or mouse would do it, so the
        // current row has to follow through the list's change notification.
        m_pList->SetItemState(c.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(c.row, m_pList->GetCurrentRow());
        EXPECT_STREQ(c.text, m_pList->GetSelectedText().GetString());
        EXPECT_EQ(c.kind, m_pList->GetSelectedKind());
        EXPECT_EQ(c.image, m_pList->GetSelectedImage());
        EXPECT_EQ(c.kind, m_pProp->GetSelectedKind());
    }
}

TEST_P(PropertyView, HintsChangeTheShownRows)
{
    FillNavigator();
    Select("beta");
    ASSERT_EQ(1u, Rows().size());

    // A collection of another node is appended all the same.
    QELCollection colB;
    ASSERT_TRUE(colB.Create(2).Succeeded());
    // The second argument is the hint: 1 adds a row, 2 rewrites the row after a status change, 3
    // removes it. The collection object names the row concerned.
    m_pProp->OnUpdate(nullptr, 1, &colB);
    EXPECT_EQ((Lines{"col_c|Running|/opt/ardune|No|image=1|data=1",
                     "col_b|Completed|/opt/ardune|No|image=2|data=2"}),
              Rows());

    // A status change rewrites status, formatted column, picture and data.
    Exec(QELSql::CollectionSetStatus, {T("col_c"), I(11)});
    // This object is created after the update of the repository, so it carries status 11; one read
    // earlier would still bring the old status to the row.
    QELCollection colC;
    ASSERT_TRUE(colC.Create(3).Succeeded());
    m_pProp->OnUpdate(nullptr, 2, &colC);
    EXPECT_EQ((Lines{"col_c|Unknown|/opt/ardune|No|image=9|data=11",
                     "col_b|Completed|/opt/ardune|No|image=2|data=2"}),
              Rows());

    m_pProp->OnUpdate(nullptr, 3, &colB);
    EXPECT_EQ((Lines{"col_c|Unknown|/opt/ardune|No|image=9|data=11"}), Rows());

    // Hints for a collection without a row change nothing; a delete says so.
    ClearLog();
    const Lines before = Rows();
    // colB's row was removed just above, so both hints miss. The status hint passes silently,
    // while the delete hint leaves the log line checked below.
    m_pProp->OnUpdate(nullptr, 2, &colB);
    m_pProp->OnUpdate(nullptr, 3, &colB);
    EXPECT_EQ(before, Rows());
    EXPECT_TRUE(Logged("Error Deleting Collection From Details List: Collection Not Found."));

    // Nothing reaches a hidden list while the sheet shows.
    Select("alpha/kernel/col_b");
    // The list keeps its old rows while it is hidden, so the count is compared with the one before
    // the hint and not with zero.
    const int nRows = m_pList->GetItemCount();
    m_pProp->OnUpdate(nullptr, 1, &colB);
    EXPECT_EQ(nRows, m_pList->GetItemCount());
}

TEST_P(PropertyView, ResizingKeepsTheColumnsFillingTheWidth)
{
    FillNavigator();
    Select("");
    // The widths include some that five columns can't share evenly, such as 601 and 333, and a
    // very narrow 40, where a column could be pushed below zero.
    for (int width : {600, 601, 333, 997, 420, 40}) {
        SCOPED_TRACE(width);
        m_pProp->SetWindowPos(nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER);
        PumpUntilIdle();
        CRect rc;
        m_pProp->GetClientRect(&rc);
        CRect rcList;
        m_pList->GetWindowRect(&rcList);
        EXPECT_EQ(rc.Width(), rcList.Width()) << "the list covers the view";
        // The columns are measured against the client area, not the window rectangle used above,
        // because borders or a scroll bar take width that no column can fill.
        m_pList->GetClientRect(&rcList);
        std::string widths;
        for (int i = 0; i < m_pList->GetColumnCount(); ++i) {
            EXPECT_GE(m_pList->GetColumnWidth(i), 0) << i;
            widths += std::to_string(m_pList->GetColumnWidth(i)) + " ";
        }
        EXPECT_EQ(rcList.Width(), ColumnSum()) << widths;
    }
    // The spare width goes to every column evenly, the rounding to the last.
    m_pList->SendMessage(WM_QEL_FIT_COLUMNS, 500, 0);
    std::vector<int> before;
    for (int i = 0; i < 5; ++i)
        before.push_back(m_pList->GetColumnWidth(i));
    m_pList->SendMessage(WM_QEL_FIT_COLUMNS, 500 + 5 * 7 + 3, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before[i] + 7, m_pList->GetColumnWidth(i)) << i;
    EXPECT_EQ(before[4] + 10, m_pList->GetColumnWidth(4));
}

TEST_P(PropertyView, AClickAnywhereInARowSelectsIt)
{
    FillNavigator();
    Select("");
    CRect rc;
    ASSERT_TRUE(m_pList->GetItemRect(2, &rc, LVIR_BOUNDS));
    // Far right in the row: past the first column's label.
    CPoint pt(rc.right - 4, rc.top + 2);
    // The button-up is posted before the button-down is sent, because a list view waits inside its
    // button-down handling for a release or a drag. With no release in the queue, SendMessage
    // might not come back.
    m_pList->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    m_pList->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PumpUntilIdle();
    EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, m_pList->GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(2, m_pList->GetCurrentRow());
    EXPECT_STREQ("col_c", m_pList->GetSelectedText().GetString());
}

TEST_P(PropertyView, RightClickOnARowOpensTheCollectionMenu)
{
    FillNavigator();
    Select("");
    CRect rc;
    ASSERT_TRUE(m_pList->GetItemRect(1, &rc, LVIR_BOUNDS));
    auto rightClick = [&](CPoint pt) {
        // The same order as for the left button: the release must already be queued when the list
        // handles the press.
        m_pList->PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        m_pList->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
        PumpUntilIdle();
    };
    rightClick(CPoint(rc.left + 40, rc.top + 2));
    ASSERT_EQ(1u, m_pFrame->m_menus.size());
    EXPECT_EQ((std::vector<UINT>{ID_QEL_COLLECTION_NEW, ID_QEL_COLLECTION_LIKE, ID_QEL_COLLECTION_STOP,
                                 ID_QEL_COLLECTION_FORMAT, ID_QEL_VIEW_FORMATTED, 0, ID_QEL_COLLECTION_DELETE,
                                 ID_QEL_DELETE_FORMATTED, ID_QEL_DELETE_FILES}),
              m_pFrame->m_menus[0]);
    // The right click also makes its row the current one, so the commands of the menu act on the
    // row under the mouse.
    EXPECT_EQ(1, m_pList->GetCurrentRow());

    CRect rcList;
    m_pList->GetClientRect(&rcList);
    // Three pixels above the lower edge lies under the last of the three rows. The count of menus
    // must stay at the one opened before.
    rightClick(CPoint(20, rcList.bottom - 3));
    EXPECT_EQ(1u, m_pFrame->m_menus.size()) << "below the rows nothing opens";
}

// Records what an update handler decided.
class EnableRecord : public CCmdUI
{
public:
    // Enable is overridden without calling the base class, so no menu or control is needed.
    // m_bAsked tells a handler that answered FALSE from one that never answered.
    explicit EnableRecord(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_bAsked = TRUE;
        m_bOn = bOn;
    }
    BOOL m_bAsked = FALSE;
    BOOL m_bOn = FALSE;
};

TEST_P(PropertyView, CreateLikeIsEnabledForACollectionAndGoesToTheMainWindow)
{
    FillNavigator();
    auto enabled = [&]() {
        EnableRecord ui(ID_QEL_COLLECTION_LIKE);
        // Sends the same query the framework uses to update its menus. TRUE means that a handler
        // was found on the route, whatever it decided.
        EXPECT_TRUE(m_pProp->OnCmdMsg(ID_QEL_COLLECTION_LIKE, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_TRUE(ui.m_bAsked);
        return ui.m_bOn;
    };
    EXPECT_FALSE(enabled()) << "no navigator selection";
    Select("");
    EXPECT_TRUE(enabled()) << "a selected row";
    Select("alpha/kernel/col_a");
    EXPECT_TRUE(enabled()) << "a running collection";

    m_pFrame->m_commands.clear();
    m_pProp->SendMessage(WM_COMMAND, ID_QEL_COLLECTION_LIKE, 0);
    // Comparing the whole vector catches a command that is lost as well as one that arrives twice.
    // It is cleared just before, so only this one send counts.
    EXPECT_EQ((std::vector<UINT>{ID_QEL_COLLECTION_LIKE}), m_pFrame->m_commands) << "once, at the main window";

    m_pNav->InsertItem("gamma", m_pNav->GetRootItem(), QELPIC_NODE, QELKIND_NODE, 0, FALSE);
    Select("gamma");
    EXPECT_FALSE(enabled()) << "a node without collections: no row, and not a collection";
}

TEST_P(PropertyView, IsAnAutomationObjectWithoutMembers)
{
    ASSERT_TRUE(m_pProp->IsAutomationEnabled());
    // FALSE asks for the pointer without adding a reference, so the test must not release it.
    IDispatch* pDispatch = m_pProp->GetIDispatch(FALSE);
    ASSERT_NE(nullptr, pDispatch);
    // The name is a local array because GetIDsOfNames takes pointers to writable characters, which
    // a string literal doesn't provide.
    WCHAR szName[] = {'S', 'h', 'o', 'w', 'I', 't', 'e', 'm', 0};
    LPOLESTR names[] = {szName};
    DISPID dispid = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, pDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid));
}

TEST(QELColumnListCtrl, ColumnsComeFromAStringAndFillTheWidth)
{
    // The column texts are loaded from a string resource by number. This test doesn't use the
    // fixture, so it has to set the resource module itself before InitColumns.
    AfxSetResourceHandle(TestResources());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 400, 300, NULL, NULL));
    QELColumnListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 377, 200), &parent, 7));
    ASSERT_TRUE(list.InitColumns(IDS_DETAILS_COLUMNS_ROOT));
    EXPECT_EQ(5, list.GetColumnCount());
    CRect rc;
    list.GetClientRect(&rc);
    int sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += list.GetColumnWidth(i);
    EXPECT_EQ(rc.Width(), sum);
    // The width given may differ from the real one of the control; the columns must add up to
    // exactly 1003 although the list is only 377 wide.
    list.SendMessage(WM_QEL_FIT_COLUMNS, 1003, 0);
    sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += list.GetColumnWidth(i);
    EXPECT_EQ(1003, sum);
    // Called by name: 5 columns, 397 pixels less, spread 79 each (integer
    // division); the last takes the 2 left over.
    std::vector<int> before;
    for (int i = 0; i < 5; ++i)
        before.push_back(list.GetColumnWidth(i));
    list.FitColumns(606);
    sum = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        sum += list.GetColumnWidth(i);
        if (i < 4)
            EXPECT_EQ(before[i] - 79, list.GetColumnWidth(i));
    }
    EXPECT_EQ(606, sum);
    EXPECT_EQ(before[4] - 81, list.GetColumnWidth(4));
    EXPECT_FALSE(list.InitColumns(9999)) << "a missing string";
    // Destroying the parent also destroys the list's window, while both C++ objects still exist to
    // receive the last messages.
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PropertyView, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace
}  // namespace qeltest
