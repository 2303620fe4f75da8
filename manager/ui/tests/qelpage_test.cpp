// The page base and the selection-tracking list on real pages of a sheet:
// which input reaches a control of a read-only and of a normal page, the
// title's face name and drawing, and the row the list's parent keeps.
#include "qelnavfixture.h"

#include "qelpage.h"
#include "qelr_res.h"
#include "qelselectlistctrl.h"
#include "qeltestsupport.h"

#include <algorithm>

namespace {

// A control that records (and swallows) the messages of the table below.
class RecordingCtrl : public CWnd
{
public:
    std::vector<UINT> m_seen;
    // The two hex ranges run from WM_NCMOUSEMOVE to WM_NCMBUTTONDBLCLK and from WM_MOUSEMOVE to
    // the wheel message. Every message in kFilterCases has to be accepted here, or it is never
    // recorded and its normal-page case fails.
    static bool Recorded(UINT m)
    {
        return (m >= 0x00A0 && m <= 0x00A9) || (m >= 0x0200 && m <= 0x020A) || m == WM_KEYDOWN || m == WM_KEYUP ||
               m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_APP + 7;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Whatever is not recorded, such as painting and destruction, still goes to the control's
        // own procedure, so the subclassed window keeps working.
        if (!Recorded(message))
            return CWnd::WindowProc(message, wParam, lParam);
        m_seen.push_back(message);
        return 0;
    }
};

class PageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(TestResources());
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "pages", WS_POPUP, 0, 0, 700, 500, NULL, NULL));
    }
    void TearDown() override
    {
        // A test that closed the sheet itself leaves a null handle here. Otherwise the sheet, a
        // child of m_parent, goes first.
        if (m_sheet.GetSafeHwnd() != NULL)
            m_sheet.DestroyWindow();
        m_parent.DestroyWindow();
        PumpUntilIdle();
    }
    // A sheet of two plain pages on the Limit Data template.
    void OpenSheet(BOOL bReadOnly)
    {
        // Only the first page takes the flag; the second is the place Ctrl+Tab moves to. The sheet
        // keeps raw pointers, so pages of an earlier round must have been removed from it before
        // reset deletes them.
        m_pFirst.reset(new QELPage(IDD_QEL_PAGE_LIMITS, bReadOnly));
        m_pSecond.reset(new QELPage(IDD_QEL_PAGE_LIMITS, FALSE));
        m_sheet.AddPage(m_pFirst.get());
        m_sheet.AddPage(m_pSecond.get());
        ASSERT_TRUE(m_sheet.Create(&m_parent, WS_CHILD | WS_VISIBLE));
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
        // The control exists only once the sheet has created its first page, so subclassing comes
        // last.
        ASSERT_TRUE(m_ctrl.SubclassDlgItem(IDC_QEL_LIMITS_USERS, m_pFirst.get()));
    }
    // Posted key messages do not change the thread's key state, so Ctrl has to be set by hand. The
    // high bit, 0x80, marks a key as down. It stays down until this is called again with false.
    static void SetControlKey(bool bDown)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = bDown ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    CWnd m_parent;
    CPropertySheet m_sheet{"Pages"};
    std::unique_ptr<QELPage> m_pFirst, m_pSecond;
    RecordingCtrl m_ctrl;
};

struct FilterCase {
    const char* id;
    UINT message;
    WPARAM wParam;
    bool reachesReadOnly;       // a normal page passes everything
};

const FilterCase kFilterCases[] = {
    {"nc-mouse-move", WM_NCMOUSEMOVE, HTCLIENT, false},
    {"nc-left-down", WM_NCLBUTTONDOWN, HTCLIENT, false},
    {"nc-middle-double", WM_NCMBUTTONDBLCLK, HTCLIENT, false},
    {"mouse-move", WM_MOUSEMOVE, 0, false},
    {"left-down", WM_LBUTTONDOWN, MK_LBUTTON, false},
    {"left-up", WM_LBUTTONUP, 0, false},
    {"right-down", WM_RBUTTONDOWN, MK_RBUTTON, false},
    {"middle-double", WM_MBUTTONDBLCLK, MK_MBUTTON, false},
    {"wheel", 0x020A, 0, true},
    {"sys-key-down", WM_SYSKEYDOWN, 'X', false},
    {"sys-key-up", WM_SYSKEYUP, 'X', false},
    {"key-down", WM_KEYDOWN, 'A', false},
    {"key-down-function", WM_KEYDOWN, VK_F5, false},
    {"key-up", WM_KEYUP, 'A', true},
    {"char", WM_CHAR, 'a', true},
    {"private", WM_APP + 7, 0, true},
};

TEST_F(PageTest, ReadOnlyPageDropsMouseAndKeysButNotTheRest)
{
    // Both rounds use the same m_sheet and m_ctrl, so the end of the loop body has to undo
    // everything OpenSheet did.
    for (BOOL bReadOnly : {TRUE, FALSE}) {
        OpenSheet(bReadOnly);
        for (const FilterCase& c : kFilterCases) {
            SCOPED_TRACE(std::string(c.id) + (bReadOnly ? " read-only" : " normal"));
            m_ctrl.m_seen.clear();
            ::PostMessage(m_ctrl.m_hWnd, c.message, c.wParam, 0);
            // The message is posted, not sent: it must pass through the message loop, where a page
            // can filter it. A sent message would go straight to the control's window procedure.
            PumpUntilIdle();
            // Looks for the one message instead of comparing the whole record, because others may
            // arrive with it; a key-down, for instance, can be translated into a WM_CHAR.
            bool reached = std::find(m_ctrl.m_seen.begin(), m_ctrl.m_seen.end(), c.message) != m_ctrl.m_seen.end();
            EXPECT_EQ(bReadOnly ? c.reachesReadOnly : true, reached);
        }
        // Ctrl+Tab passes even a read-only page: the sheet moves on.
        EXPECT_EQ(0, m_sheet.GetActiveIndex());
        // Ctrl must be down before the queue is pumped, since the key state is read while the Tab
        // is handled, and up again before the next round's keys.
        SetControlKey(true);
        ::PostMessage(m_ctrl.m_hWnd, WM_KEYDOWN, VK_TAB, 0);
        PumpUntilIdle();
        SetControlKey(false);
        EXPECT_EQ(1, m_sheet.GetActiveIndex());
        m_ctrl.UnsubclassWindow();
        m_sheet.DestroyWindow();
        // The higher index goes first, because removing page 0 would move the second page down to
        // index 0.
        m_sheet.RemovePage(1);
        m_sheet.RemovePage(0);
    }
}

// The pixels text drawn by DrawTitle leaves, against the same drawing made
// here with the face name given.
class TitlePicture
{
public:
    TitlePicture(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        HDC hScreen = ::GetDC(NULL);
        // A new memory DC holds a monochrome 1 by 1 bitmap. The picture's bitmap is therefore made
        // compatible with the screen DC, or the colours would be lost.
        m_hdc = ::CreateCompatibleDC(hScreen);
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
        ::ReleaseDC(NULL, hScreen);
        m_hOld = ::SelectObject(m_hdc, m_hBitmap);
        RECT rc = {0, 0, cx, cy};
        ::FillRect(m_hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }
    ~TitlePicture()
    {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hdc);
    }
    // Row by row, so pixel (x, y) is at y * m_cx + x. Comparing two results makes sense only for
    // pictures of equal size.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                pixels.push_back(::GetPixel(m_hdc, x, y));
        return pixels;
    }
    HDC m_hdc;

private:
    int m_cx, m_cy;
    HBITMAP m_hBitmap;
    // The bitmap the DC came with. The destructor selects it back first, as a bitmap still
    // selected in a DC cannot be deleted.
    HGDIOBJ m_hOld;
};

TEST_F(PageTest, TitleFallsBackToMsSansSerifWithoutTheMessageFile)
{
    OpenSheet(FALSE);
    CWnd* pPlaceholder = m_pFirst->GetDlgItem(IDC_QEL_LIMITS_HEADLINE);
    CRect rc;
    pPlaceholder->GetWindowRect(&rc);
    m_pFirst->ScreenToClient(&rc);

    char szOld[MAX_PATH] = "";
    // Returns 0 when the variable is not set; the last line of the test then removes it again
    // instead of restoring a value.
    DWORD nOld = ::GetEnvironmentVariableA("QEL_MSG_DIR", szOld, sizeof szOld);
    EXPECT_STREQ("Tahoma", QELPage::GetTitleFaceName()) << "message 12500 of ZUM";
    TempDir empty("qelpage");
    ::SetEnvironmentVariableA("QEL_MSG_DIR", empty.Path().c_str());
    // The second call must notice the changed directory, so a face name remembered from the first
    // call would fail here.
    EXPECT_STREQ("MS Sans Serif", QELPage::GetTitleFaceName());

    // Both pictures use the page's client coordinates unchanged, so they reach from the page's
    // origin to 4 pixels past the placeholder.
    TitlePicture drawn(rc.right + 4, rc.bottom + 4), expected(rc.right + 4, rc.bottom + 4);
    ::SetBkMode(drawn.m_hdc, TRANSPARENT);
    CDC dc;
    dc.Attach(drawn.m_hdc);
    m_pFirst->DrawTitle(&dc, pPlaceholder, "Collection Title");
    // Without Detach the CDC destructor would delete the DC that TitlePicture owns and deletes
    // itself.
    dc.Detach();
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(drawn.m_hdc)) << "the background mode stays";
    EXPECT_EQ(RGB(0, 0, 128), ::GetTextColor(drawn.m_hdc));

    // Size, weight and the other font settings have to agree with those DrawTitle uses, since the
    // comparison is pixel by pixel.
    HFONT hFont = ::CreateFontA(22, 12, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                CLIP_TT_ALWAYS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    HGDIOBJ hOld = ::SelectObject(expected.m_hdc, hFont);
    ::SetBkMode(expected.m_hdc, TRANSPARENT);
    ::SetTextColor(expected.m_hdc, RGB(0, 0, 128));
    RECT rcText = rc;
    ::DrawTextA(expected.m_hdc, "Collection Title", -1, &rcText, DT_CENTER | DT_VCENTER);
    ::SelectObject(expected.m_hdc, hOld);
    ::DeleteObject(hFont);
    std::vector<COLORREF> pixels = drawn.Pixels();
    EXPECT_EQ(expected.Pixels(), pixels);
    // Two blank pictures would also be equal, so at least one pixel must differ from white.
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), RGB(255, 255, 255)), (long)pixels.size()) << "text drawn";

    ::SetEnvironmentVariableA("QEL_MSG_DIR", nOld != 0 ? szOld : nullptr);
}

TEST_F(PageTest, SideBitmapCopies157By204PixelsToThePlaceholdersCorner)
{
    OpenSheet(FALSE);
    CWnd* pPlaceholder = m_pFirst->GetDlgItem(IDC_QEL_LIMITS_USERS);
    CRect rc;
    pPlaceholder->GetWindowRect(&rc);
    m_pFirst->ScreenToClient(&rc);
    // A red picture larger than what is copied.
    TitlePicture source(200, 250);
    RECT all = {0, 0, 200, 250};
    HBRUSH hRed = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(source.m_hdc, &all, hRed);
    ::DeleteObject(hRed);
    HBITMAP hPicture = (HBITMAP)::GetCurrentObject(source.m_hdc, OBJ_BITMAP);
    // Room for the whole 200 by 250 source at the placeholder's corner, so that copying too much
    // would show as red and not be clipped away.
    TitlePicture target(rc.left + 220, rc.top + 260);
    // The bitmap may not stay selected in another DC while it is copied.
    HBITMAP hStock = ::CreateCompatibleBitmap(source.m_hdc, 1, 1);
    ::SelectObject(source.m_hdc, hStock);
    CBitmap bitmap;
    bitmap.Attach(hPicture);
    CDC dc;
    dc.Attach(target.m_hdc);
    m_pFirst->DrawSideBitmap(&dc, pPlaceholder, &bitmap);
    dc.Detach();
    bitmap.Detach();
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(target.m_hdc, rc.left, rc.top));
    // Offsets count from 0: the last copied column is 156 and the last row 203, so 157 and 204
    // must still be white.
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(target.m_hdc, rc.left + 156, rc.top + 203));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(target.m_hdc, rc.left + 157, rc.top + 10));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(target.m_hdc, rc.left + 10, rc.top + 204));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(target.m_hdc, rc.left - 1, rc.top));
    ::SelectObject(source.m_hdc, hPicture);
    ::DeleteObject(hStock);
}

// A page that keeps the row its QELSelectListCtrl selected.
class SelectPage : public QELPage, public QELSelectedRowOwner
{
public:
    SelectPage() : QELPage(IDD_QEL_PAGE_OUTPUT, FALSE) {}
    void SetSelectedRow(int nRow) override { m_nRow = nRow; }
    void DoDataExchange(CDataExchange* pDX) override
    {
        QELPage::DoDataExchange(pDX);
        // Attaches m_list to the control when the page is initialised, so the list can be used
        // once the sheet is created.
        DDX_Control(pDX, IDC_QEL_OUTPUT_FORMATS, m_list);
    }
    QELSelectListCtrl m_list;
    // No row yet; 0 would be mistaken for the first row.
    int m_nRow = -1;
};

TEST_F(PageTest, SelectListKeepsTheLastSelectedRow)
{
    SelectPage page;
    m_sheet.AddPage(&page);
    ASSERT_TRUE(m_sheet.Create(&m_parent, WS_CHILD | WS_VISIBLE));
    PumpUntilIdle();
    page.m_list.InsertColumn(0, "Row", LVCFMT_LEFT, 80);
    for (const char* text : {"zero", "one", "two"})
        page.m_list.InsertItem(page.m_list.GetItemCount(), text);
    EXPECT_EQ(-1, page.m_nRow);
    page.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(1, page.m_nRow);
    // Single selection: row 1 loses it as row 2 gets it.
    page.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(2, page.m_nRow);
    // The third argument is the mask and the second the new bits, so this clears the selected
    // state and touches nothing else.
    page.m_list.SetItemState(2, 0, LVIS_SELECTED);
    EXPECT_EQ(2, page.m_nRow) << "a row losing its selection changes nothing";
    page.m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(2, page.m_nRow) << "only the selected state counts";
    // The page is a local and dies before the fixture's sheet, so it has to be closed and taken
    // out of the sheet here.
    m_sheet.DestroyWindow();
    m_sheet.RemovePage(0);
}

}  // namespace
