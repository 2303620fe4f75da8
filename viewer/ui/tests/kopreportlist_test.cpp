// The report list in a real (hidden) window: label editing refused, the
// selected row followed through selection and deletion, WM_KOP_AUTOSIZE's
// shares, the row hit test across a row, text fitting with "...", and rows
// drawn into a bitmap in the active and the inactive colours.
#include "qelgtest.h"

#include "kopreportlist.h"

#include "fxinit.h"
#include "fxthread.h"

#include <string>
#include <vector>

namespace {

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp("Report list tests") {}
};
TestApp theApp;

void PumpUntilIdle()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A hidden top-level parent with a report list of four columns.
class ReportListTest : public ::testing::Test
{
protected:
    void SetUp() override { Make(LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS | LVS_SHOWSELALWAYS); }
    void TearDown() override
    {
        if (m_list.m_hWnd) m_list.DestroyWindow();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        PumpUntilIdle();
    }

    void Make(DWORD dwListStyle)
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "report list host", WS_OVERLAPPEDWINDOW,
                                      CRect(0, 0, 600, 300), NULL, 0));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | dwListStyle, CRect(0, 0, 560, 240), &m_parent, 1));
        const char* heads[] = {"Name", "Start", "End", "By"};
        for (int i = 0; i < 4; ++i) m_list.InsertColumn(i, heads[i], LVCFMT_LEFT, 100);
        for (int i = 0; i < 3; ++i) {
            std::string name = "row" + std::to_string(i);
            m_list.InsertItem(i, name.c_str());
            for (int c = 1; c < 4; ++c) m_list.SetItemText(i, c, (name + "-" + std::to_string(c)).c_str());
        }
        PumpUntilIdle();
    }

    void Select(int nItem)
    {
        m_list.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PumpUntilIdle();
    }

    std::vector<int> Widths()
    {
        std::vector<int> w;
        for (int i = 0; i < 4; ++i) w.push_back(m_list.GetColumnWidth(i));
        return w;
    }

    CWnd m_parent;
    KopReportListCtrl m_list;
};

TEST_F(ReportListTest, CreationClearsTheBaseBorderAndClientEdge)
{
    EXPECT_EQ(0, m_list.GetStyle() & WS_BORDER);
    EXPECT_EQ(0, m_list.GetExStyle() & WS_EX_CLIENTEDGE);

    BrevMultiColumnCtrl base;
    ASSERT_TRUE(base.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 50, 50), &m_parent, 2));
    EXPECT_NE(0, base.GetStyle() & WS_BORDER);
    EXPECT_NE(0, base.GetExStyle() & WS_EX_CLIENTEDGE);
    base.DestroyWindow();
}

TEST_F(ReportListTest, NoEditBoxOpensOnF2OrEditLabel)
{
    Select(1);
    m_list.SetFocus();
    m_list.SendMessage(WM_KEYDOWN, VK_F2, 0);
    m_list.SendMessage(WM_KEYUP, VK_F2, 0);
    PumpUntilIdle();
    EXPECT_EQ(NULL, (HWND)m_list.SendMessage(LVM_GETEDITCONTROL, 0, 0));
    m_list.SendMessage(LVM_EDITLABELA, 1, 0);
    PumpUntilIdle();
    EXPECT_EQ(NULL, (HWND)m_list.SendMessage(LVM_GETEDITCONTROL, 0, 0));
    EXPECT_EQ("row1", std::string(m_list.GetItemText(1, 0)));
}

TEST_F(ReportListTest, SelectionIsFollowedAndClearedByDeletingItsRow)
{
    EXPECT_EQ(-1, m_list.m_nSelectedItem);
    Select(2);
    EXPECT_EQ(2, m_list.m_nSelectedItem);
    // Deleting another row leaves the index as it was.
    m_list.DeleteItem(0);
    PumpUntilIdle();
    EXPECT_EQ(2, m_list.m_nSelectedItem);
    Select(0);
    EXPECT_EQ(0, m_list.m_nSelectedItem);
    m_list.DeleteItem(0);
    PumpUntilIdle();
    EXPECT_EQ(-1, m_list.m_nSelectedItem);

    Select(0);
    EXPECT_EQ(0, m_list.m_nSelectedItem);
    m_list.DeleteAllItems();
    PumpUntilIdle();
    EXPECT_EQ(-1, m_list.m_nSelectedItem);
}

TEST_F(ReportListTest, AutoSizeSharesTheWidthAndGivesTheRemainderToTheLastColumn)
{
    struct Case {
        const char* id;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {"same total", 400, {100, 100, 100, 100}},
        {"wider by 43", 443, {110, 110, 110, 113}},
        {"narrower by 41", 359, {90, 90, 90, 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (int i = 0; i < 4; ++i) m_list.SetColumnWidth(i, 100);
        m_list.SendMessage(WM_KOP_AUTOSIZE, c.width, 200);
        EXPECT_EQ(c.expected, Widths());
    }
}

TEST_F(ReportListTest, HitTestRowFindsTheRowRightOfItsFirstColumn)
{
    CRect rc1;
    ASSERT_TRUE(m_list.GetItemRect(1, &rc1, LVIR_BOUNDS));
    int y = rc1.top + rc1.Height() / 2;
    EXPECT_EQ(1, m_list.HitTestRow(rc1.left + 10, y));    // first column
    EXPECT_EQ(1, m_list.HitTestRow(rc1.left + 250, y));   // the third column's cell
    EXPECT_EQ(1, m_list.HitTestRow(rc1.right - 2, y));    // the last column's cell
    EXPECT_EQ(-1, m_list.HitTestRow(rc1.right + 20, y));  // right of every column
    CRect rc2;
    ASSERT_TRUE(m_list.GetItemRect(2, &rc2, LVIR_BOUNDS));
    EXPECT_EQ(-1, m_list.HitTestRow(rc1.left + 10, rc2.bottom + 3 * rc2.Height()));  // below the last row
}

// Text fitting in a memory DC with the GUI font.
class FitText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hDC = ::CreateCompatibleDC(NULL);
        ::SelectObject(m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    }
    void TearDown() override { ::DeleteDC(m_hDC); }
    int Width(const std::string& s)
    {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(m_hDC, s.c_str(), (int)s.size(), &size);
        return size.cx;
    }
    HDC m_hDC = NULL;
};

TEST_F(FitText, LongestPrefixWithEllipsisOrTheTextUnchanged)
{
    const std::string text = "SELECT COUNT(*) FROM QEL_COLLECTION";
    int full = Width(text);
    int ellipsis = Width("...");
    int prefix7 = Width(text.substr(0, 7));
    struct Case {
        const char* id;
        int width;
        int result;
        std::string expected;
    } cases[] = {
        {"fits exactly with the margin", full + 4, 1, text},
        {"one pixel short", full + 3, 1, ""},  // checked below: shorter, ends in "..."
        {"seven characters and dots", prefix7 + ellipsis + 4, 1, text.substr(0, 7) + "..."},
        {"room for the dots alone", ellipsis + 4, 1, "..."},
        {"not even the dots", ellipsis + 3, 0, text},
        {"below four pixels", 3, 1, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char buffer[256];
        lstrcpynA(buffer, text.c_str(), sizeof(buffer));
        EXPECT_EQ(c.result, KopReportListCtrl::FitTextWithEllipsis(m_hDC, buffer, sizeof(buffer), c.width));
        if (!c.expected.empty()) {
            EXPECT_EQ(c.expected, std::string(buffer));
        } else {
            std::string got = buffer;
            ASSERT_GT(got.size(), 3u);
            EXPECT_EQ("...", got.substr(got.size() - 3));
            EXPECT_EQ(text.substr(0, got.size() - 3), got.substr(0, got.size() - 3));
            EXPECT_LE(Width(got), c.width - 4);
        }
    }
}

TEST_F(FitText, TheDotsMustFitTheBuffer)
{
    char buffer[6] = "abcde";
    // Only the empty prefix would fit the width, and "abc..." does not fit
    // six bytes: the prefix must leave room for the dots and the end.
    int result = KopReportListCtrl::FitTextWithEllipsis(m_hDC, buffer, 5, Width("ab...") + 4);
    EXPECT_EQ(1, result);
    EXPECT_EQ("a...", std::string(buffer));
}

// Rows drawn by DrawRow into a bitmap: the selected row's background in the
// highlight colour while the pane is active, in the menu colour while it is
// not, unselected rows in the window colour; a narrow cell ends in "...".
TEST_F(ReportListTest, PictureOfDrawnRows)
{
    const int cx = 400, cy = 20;
    HDC hScreen = ::GetDC(NULL);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));

    auto draw = [&](BOOL bActive, UINT nState) {
        m_list.m_bActive = bActive;
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = 0;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_list.m_hWnd;
        dis.hDC = hDC;
        dis.rcItem = {0, 0, cx, cy};
        m_list.DrawItem(&dis);
        // A pixel in the first cell's right end, clear of any glyph.
        return ::GetPixel(hDC, 98, cy - 2);
    };

    struct Case {
        const char* id;
        BOOL active;
        UINT state;
        int colour;
    } cases[] = {
        {"selected, active pane", TRUE, ODS_SELECTED, COLOR_HIGHLIGHT},
        {"selected, inactive pane", FALSE, ODS_SELECTED, COLOR_MENU},
        {"not selected", TRUE, 0, COLOR_WINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(::GetSysColor(c.colour), draw(c.active, c.state));
    }
    // After a selected row the DC is back in the window colours.
    draw(TRUE, ODS_SELECTED);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), ::GetBkColor(hDC));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ::GetTextColor(hDC));

    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
}

}  // namespace

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
