// The SQL detail pane's sheet and its two pages.
#include "kopsqldetailsheet.h"

#include "kopmessage.h"
#include "kopsqlstatsreport.h"
#include "kyex.h"
#include "kysm.h"
#include "qelkop_preproc_res.h"

#include <commctrl.h>

BEGIN_MESSAGE_MAP(KopSqlSheetPage, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void KopSqlSheetPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    HWND edit = ::GetDlgItem(m_hWnd, IDC_KOP_LOG);
    if (!edit) return;
    // The margins come off the client area: a 200 by 100 page gives an edit at 7, 7 that is 186 by
    // 86.
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    ::InflateRect(&r, -7, -7);
    ::MoveWindow(edit, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

KopSqlStatementPage::KopSqlStatementPage(KopSqlDetailSheet* sheet) : KopSqlSheetPage(IDD_KOP_SQL_STATEMENT, sheet) {}

void KopSqlStatementPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The edit only displays, so nothing is read back when the exchange runs in the saving
    // direction.
    if (pDX->m_bSaveAndValidate) return;
    // InsertCR changes this copy, so m_strFormatted stays as formatted and each later exchange
    // starts from the same text.
    KYST_String text(m_pSheet->m_strFormatted);
    text.InsertCR();
    ::SetDlgItemTextA(m_hWnd, IDC_KOP_LOG, text.Text());
}

KopSqlDetailsPage::KopSqlDetailsPage(KopSqlDetailSheet* sheet) : KopSqlSheetPage(IDD_KOP_SQL_DETAILS, sheet) {}

void KopSqlDetailsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) return;
    // The row is read at exchange time, possibly long after ShowRow, so the caller must keep it
    // alive while it is current.
    const KopSqlRow* row = m_pSheet->m_pCurrentRow;
    if (!row || !row->SqlTextHash() || !row->LibCacheAddr()) {
        ::SetDlgItemTextA(m_hWnd, IDC_KOP_LOG, "");
        return;
    }
    // Counted before the attempt, so a report that throws counts too.
    ++m_nReports;
    try {
        KopSqlStatsReport report(row->CollectionNumber(), *row->SqlTextHash(), *row->LibCacheAddr(), row->SqlText());
        report.Format();
        KYST_String text = report.Text();
        text.InsertCR();
        ::SetDlgItemTextA(m_hWnd, IDC_KOP_LOG, text.Text());
    } catch (const KYEX_Exception&) {
        // A failed read leaves the page empty; it must not reach the
        // message dispatch that called the data exchange.
        ::SetDlgItemTextA(m_hWnd, IDC_KOP_LOG, "");
        KopShowMessageStack();
    }
}

KopSqlDetailSheet::KopSqlDetailSheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage),
      m_pStatementPage(new KopSqlStatementPage(this)),
      m_pDetailsPage(new KopSqlDetailsPage(this))
{
    // The order of adding sets the page indexes: the statement is page 0, the details page 1.
    AddPage(m_pStatementPage);
    AddPage(m_pDetailsPage);
}

KopSqlDetailSheet::~KopSqlDetailSheet()
{
    // The window goes first, while the page objects behind its child windows still exist. The
    // pages are deleted here because the base sheet does not own them.
    if (m_hWnd) DestroyWindow();
    delete m_pStatementPage;
    delete m_pDetailsPage;
}

BOOL KopSqlDetailSheet::OnInitDialog()
{
    // The base call comes first because LayoutPages measures the tab control and the active page.
    BOOL result = CPropertySheet::OnInitDialog();
    LayoutPages();
    return result;
}

bool KopSqlDetailSheet::FormatSql(const KYST_String& text, KYST_String& result)
{
    try {
        KYSM_Sql sql;
        if (!sql.HasTopEntity()) sql.SetTopEntity("TopEntity");
        KYSM_Sql::SetEntityFlags(265);
        sql.ParseSql(text);
        sql.Format(0, 50);
        // Assigned only after parsing and formatting succeed; when either throws, result keeps
        // what the caller passed in.
        result = sql.FormattedText();
        return true;
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
        return false;
    }
}

void KopSqlDetailSheet::ShowRow(const void* view, const KopSqlRow* row)
{
    if (!view || !row || !row->SqlTextHash() || !row->LibCacheAddr()) {
        ShowWindow(SW_HIDE);
        // Forgetting the row makes the next ShowRow format again, even for the same row.
        m_pCurrentRow = nullptr;
        m_pCurrentView = nullptr;
        return;
    }
    ShowWindow(SW_SHOW);
    // Compares addresses, not contents: a row changed in place would not be shown anew.
    // KopShowSQLView therefore passes its kept copy for an unchanged statement, and a new object,
    // made while the old one is still alive, for a different one.
    if (row == m_pCurrentRow) return;
    m_pCurrentView = view;
    m_pCurrentRow = row;
    ++m_nFormats;
    KYST_String formatted;
    // A statement that cannot be formatted, or formats to nothing, is shown as it was written.
    if (!FormatSql(row->SqlText(), formatted) || formatted.IsEmpty()) formatted = row->SqlText();
    m_strFormatted = formatted;
    // Row and formatted text must be set by now, since the exchanges read them. A page without a
    // window is skipped; it fills itself from the same members when its dialog is initialised.
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(m_pStatementPage),
                                static_cast<CPropertyPage*>(m_pDetailsPage)})
        if (page->m_hWnd) page->UpdateData(FALSE);
}

void KopSqlDetailSheet::LayoutPages()
{
    RECT w;
    ::GetWindowRect(m_hWnd, &w);
    int width = w.right - w.left, height = w.bottom - w.top;
    HWND tab = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (tab) {
        RECT t;
        ::GetWindowRect(tab, &t);
        // GetWindowRect answers in screen coordinates, but MoveWindow wants the sheet's. The tab
        // keeps its top left corner and only its size follows the sheet.
        POINT p = {t.left, t.top};
        ::ScreenToClient(m_hWnd, &p);
        ::MoveWindow(tab, p.x, p.y, width - 7 - p.x, height - 7 - p.y, TRUE);
    }
    CPropertyPage* page = GetActivePage();
    if (page && page->m_hWnd) {
        RECT r;
        ::GetWindowRect(page->m_hWnd, &r);
        POINT p = {r.left, r.top};
        ::ScreenToClient(m_hWnd, &p);
        m_pageRect.left = p.x;
        m_pageRect.top = p.y;
        // The fraction is dropped: a width of 400 gives 389, 4 pixels inside the tab's right edge
        // at 393.
        m_pageRect.right = static_cast<int>(width - 10.5);
        m_pageRect.bottom = static_cast<int>(height - 10.5);
        ::MoveWindow(page->m_hWnd, p.x, p.y, m_pageRect.right - p.x, m_pageRect.bottom - p.y, TRUE);
    }
    // Centres the sheet in its parent without resizing it; a sheet that already fills the parent's
    // client area lands at 0, 0.
    HWND parent = ::GetParent(m_hWnd);
    if (parent) {
        RECT pr;
        ::GetClientRect(parent, &pr);
        ::SetWindowPos(m_hWnd, nullptr, (pr.right - width) / 2, (pr.bottom - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    }
}
