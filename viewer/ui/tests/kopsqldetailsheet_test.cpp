// The SQL detail sheet over a known statement in a SQLite target: two tabs,
// hidden for a row without a statement key, the same row not rebuilt, the
// report on the Details page, a database error caught there, the layout
// margins.
#include "qelgtest.h"
#include "testdb.h"

#include "framework.h"
#include "fxtesthook.h"
#include "kopsqldetailsheet.h"
#include "kydb.h"
#include "kyex.h"
#include "qelkop_preproc_res.h"

#include <commctrl.h>

#include <memory>
#include <string>

namespace {

// Reads at most 16383 characters, since the buffer also holds the closing null. A null window
// gives an empty string as an empty edit does, so a test that expects "" must first assert that
// the window exists.
std::string Text(HWND wnd)
{
    char buf[16384];
    int n = ::GetWindowTextA(wnd, buf, sizeof(buf));
    return std::string(buf, n > 0 ? n : 0);
}

// A row whose key can be switched off. Without a key both the hash and the address are null; with
// one, both point at members, so the Row must outlive each use of these pointers. Collection 7,
// hash 4242 and "ADDR1" together match the record that MakeDetail inserts.
class Row : public KopSqlRow {
public:
    Row(bool keyed, int hash) : m_keyed(keyed), m_hash(hash) {}
    KYVA_Int CollectionNumber() const override { return KYVA_Int(7); }
    KYST_String SqlText() const override { return "select a, b from t where c = 1 and d = 2"; }
    const KYVA_Int* SqlTextHash() const override { return m_keyed ? &m_hash : nullptr; }
    const KYST_String* LibCacheAddr() const override { return m_keyed ? &m_address : nullptr; }

private:
    bool m_keyed;
    KYVA_Int m_hash;
    KYST_String m_address{"ADDR1"};
};

class KopSheet : public ::testing::Test {
protected:
    // The target is connected and the message box hook enabled before the sheet exists, so no box
    // can wait for a user. If an assertion stops this method, TearDown still runs, which is why it
    // tests m_parent.
    void SetUp() override
    {
        std::string why;
        m_db = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
        ASSERT_TRUE(m_db) << why;
        KYDB_Connection::ConnectToTarget(KYST_String(m_db->Connect()));
        FxTestHook::Enable(TRUE);
        m_parent = ::CreateWindowExA(0, "STATIC", "pane", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                                     nullptr);
        m_sheet.reset(new KopSqlDetailSheet("SQL Statement", CWnd::FromHandle(m_parent), 0));
        ASSERT_TRUE(m_sheet->Create(CWnd::FromHandle(m_parent), WS_CHILD | WS_VISIBLE | DS_SETFOREGROUND, 0));
    }
    void TearDown() override
    {
        // The sheet goes before its parent: destroying the parent first would destroy the child
        // window under a sheet object still in use. The database object outlives the disconnect,
        // because members are destroyed after TearDown.
        m_sheet.reset();
        if (m_parent) ::DestroyWindow(m_parent);
        FxTestHook::Enable(FALSE);
        KYDB_Connection::DisconnectTarget();
        // Drops messages left by a provoked database error, so that they do not reach the next
        // test.
        KYMM_Message::Purge();
    }
    // Kept out of SetUp so that a test can leave the table out and provoke a database error.
    // Columns that the INSERT does not name stay NULL; the 109 parses are the value looked for in
    // the report.
    void MakeDetail()
    {
        m_db->Exec("CREATE TABLE KOP_SQL_DETAIL (COLLECTION_NUMBER INTEGER, SQL_TEXT_HASH BIGINT, LIB_CACHE_ADDR "
                   "VARCHAR(16), ELAPSED_PARSE FLOAT, ELAPSED_FETCH FLOAT, ELAPSED_EXECUTE FLOAT, ELAPSED_TOTAL "
                   "FLOAT, ELAPSED_AVG_PARSE FLOAT, ELAPSED_AVG_EXEC FLOAT, ELAPSED_AVG_FETCH FLOAT, "
                   "ELAPSED_AVG_TOTAL FLOAT, NUM_PARSES BIGINT, NUM_FETCHES BIGINT, NUM_EXECUTES BIGINT, "
                   "LOG_IO_PARSE BIGINT, LOG_IO_EXECUTE BIGINT, LOG_IO_FETCH BIGINT, LOG_IO_TOTAL BIGINT, "
                   "PHYS_IO_PARSE BIGINT, PHYS_IO_EXECUTE BIGINT, PHYS_IO_FETCH BIGINT, PHYS_IO_TOTAL BIGINT, "
                   "SQL_CACHE_MISSES BIGINT, CPU_PARSE BIGINT, CPU_EXECUTE BIGINT, CPU_FETCH BIGINT, CPU_TOTAL "
                   "BIGINT, ROWS_EXECUTE BIGINT, ROWS_FETCH BIGINT, ROWS_TOTAL BIGINT, SORT_DISK BIGINT, "
                   "SORT_MEMORY BIGINT, SORT_ROWS BIGINT, RATIO_LOG_PHYS_IO FLOAT, RATIO_LOG_IO_ROWS FLOAT, "
                   "RATIO_PHYS_IO_EXECNT FLOAT, RATIO_PARSE_EXEC FLOAT, RATIO_FETROW_FETCNT FLOAT)");
        m_db->Exec("INSERT INTO KOP_SQL_DETAIL (COLLECTION_NUMBER, SQL_TEXT_HASH, LIB_CACHE_ADDR, NUM_PARSES) "
                   "VALUES (7, 4242, 'ADDR1', 109)");
    }
    // Gives nullptr while the page has no window yet; the tests activate page 1 before they read
    // its edit.
    HWND PageEdit(int page)
    {
        CPropertyPage* p = m_sheet->GetPage(page);
        return p->m_hWnd ? ::GetDlgItem(p->m_hWnd, IDC_KOP_LOG) : nullptr;
    }

    std::unique_ptr<qeltest::TestDatabase> m_db;
    HWND m_parent = nullptr;
    std::unique_ptr<KopSqlDetailSheet> m_sheet;
    int m_view = 0;   // stands for the data view
};

TEST_F(KopSheet, TwoTabs)
{
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(m_sheet->m_hWnd, PSM_GETTABCONTROL, 0, 0));
    ASSERT_EQ(2, ::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    const char* captions[] = {"SQL Statement", "Details"};
    for (int i = 0; i < 2; ++i) {
        char buf[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof(buf);
        ::SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(captions[i], buf);
    }
}

TEST_F(KopSheet, RowsWithoutAKeyHideTheSheetAndTheSameRowIsNotRebuilt)
{
    MakeDetail();
    Row good(true, 4242), unkeyed(false, 0);
    // The steps run in order on one sheet, and formats is a running total. Showing the same row
    // again keeps it at 1, and so does hiding the sheet. Hiding also ends the match with the
    // earlier row: the same keyed row shown afterwards is formatted anew, which makes 2.
    struct {
        const char* id;
        const void* view;
        const KopSqlRow* row;
        bool visible;
        int formats;
    } steps[] = {{"no-view", nullptr, &good, false, 0},  {"no-key", &m_view, &unkeyed, false, 0},
                 {"keyed", &m_view, &good, true, 1},     {"same-again", &m_view, &good, true, 1},
                 {"no-key-hides", &m_view, &unkeyed, false, 1}, {"keyed-rebuilt", &m_view, &good, true, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        m_sheet->ShowRow(s.view, s.row);
        // The pane itself is hidden in the tests: the sheet's own style tells.
        EXPECT_EQ(s.visible, (::GetWindowLongA(m_sheet->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0);
        EXPECT_EQ(s.formats, m_sheet->m_nFormats);
    }
    EXPECT_EQ("select a, b\r\nfrom t\r\nwhere c = 1\r\nand d = 2", Text(PageEdit(0)));
    m_sheet->SetActivePage(1);
    ASSERT_NE(nullptr, PageEdit(1));
    EXPECT_NE(std::string::npos, Text(PageEdit(1)).find("Number of Parses:             109\r\n"));
    // The report count is taken with the Details page already active, so an unchanged count after
    // ShowRow proves that the same row did not run the report again.
    int reports = m_sheet->m_pDetailsPage->m_nReports;
    m_sheet->ShowRow(&m_view, &good);
    EXPECT_EQ(reports, m_sheet->m_pDetailsPage->m_nReports);
    // No box means that no database error was reported along the way, which would otherwise go
    // unnoticed here.
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
}

TEST_F(KopSheet, DatabaseErrorOnTheDetailsPageIsShownAndLeavesItEmpty)
{
    Row good(true, 4242);   // no KOP_SQL_DETAIL table
    m_sheet->ShowRow(&m_view, &good);
    // The answer must be queued before the page is activated, because the report runs, fails and
    // shows its box inside SetActivePage.
    FxTestHook::PushMessageBoxAnswer(IDOK);
    m_sheet->SetActivePage(1);
    ASSERT_NE(nullptr, PageEdit(1));
    EXPECT_EQ("", Text(PageEdit(1)));
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    std::string text = static_cast<LPCTSTR>(FxTestHook::GetMessageBoxes()[0].strText);
    EXPECT_NE(std::string::npos, text.find("KOP_SQL_DETAIL")) << text;
    // The low four bits of the type hold the button set; masking them out leaves any icon flag out
    // of the comparison.
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL), FxTestHook::GetMessageBoxes()[0].nType & 0xF);
}

TEST_F(KopSheet, LayoutKeepsTheMargins)
{
    ::MoveWindow(m_sheet->m_hWnd, 0, 0, 501, 301, TRUE);
    m_sheet->LayoutPages();
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(m_sheet->m_hWnd, PSM_GETTABCONTROL, 0, 0));
    RECT t;
    ::GetWindowRect(tab, &t);
    // GetWindowRect answers in screen coordinates, so the corner is converted before it is
    // compared with the sheet's size: 494 and 294 are expected.
    POINT br = {t.right, t.bottom};
    ::ScreenToClient(m_sheet->m_hWnd, &br);
    EXPECT_EQ(501 - 7, br.x);
    EXPECT_EQ(301 - 7, br.y);
    EXPECT_EQ(490, m_sheet->m_pageRect.right);    // 501 - 10.5, truncated
    // The odd height shows the rounding as well: 301 - 10.5 is 290.5, cut to 290.
    EXPECT_EQ(290, m_sheet->m_pageRect.bottom);
    HWND page = m_sheet->GetActivePage()->m_hWnd;
    RECT pr, er;
    ::GetClientRect(page, &pr);
    ::GetWindowRect(PageEdit(0), &er);
    // Page 0 is still the active page, so its edit is measured against that page's client area,
    // with 7 pixels expected on each side.
    POINT tl = {er.left, er.top}, ebr = {er.right, er.bottom};
    ::ScreenToClient(page, &tl);
    ::ScreenToClient(page, &ebr);
    EXPECT_EQ(7, tl.x);
    EXPECT_EQ(7, tl.y);
    EXPECT_EQ(pr.right - 7, ebr.x);
    EXPECT_EQ(pr.bottom - 7, ebr.y);
}

}  // namespace
