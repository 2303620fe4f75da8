// The SQL pane of a multi-view window: the SQL detail sheet over the
// pane's whole client area, shown for a selected statement.
#include "kopshowsqlview.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopresultset.h"

namespace {

// The sheet's first position inside the pane, until the first WM_SIZE.
const int kSheetInset = 7;

}  // namespace

KopShowSQLView::ShownRow::ShownRow(const KopDataView* pView, const KopResultRow& row)
    : m_pView(pView), m_text(row.m_sqlText), m_bKeyed(row.m_pHash != nullptr && row.m_pAddress != nullptr)
{
    const KopCollection* pCollection = pView != nullptr ? pView->GetCollection() : nullptr;
    if (pCollection != nullptr)
        m_number = pCollection->m_collectionNumber;
    if (m_bKeyed) {
        m_hash.Set(static_cast<int>(row.m_pHash->AsDouble()));
        m_address = row.m_pAddress->Display();
    }
}

bool KopShowSQLView::ShownRow::SameStatement(const ShownRow& other) const
{
    return m_pView == other.m_pView && m_bKeyed == other.m_bKeyed && m_number.Get() == other.m_number.Get() &&
           m_hash.Get() == other.m_hash.Get() && m_address == other.m_address && m_text == other.m_text;
}

IMPLEMENT_DYNCREATE(KopShowSQLView, CView)

BEGIN_MESSAGE_MAP(KopShowSQLView, CView)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

KopShowSQLView::KopShowSQLView() : m_pSheet(nullptr)
{
}

KopShowSQLView::~KopShowSQLView()
{
    delete m_pSheet;
}

int KopShowSQLView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    m_pSheet = new KopSqlDetailSheet("SQL Statement", this, 0);
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | DS_SETFOREGROUND, 0))
        return -1;
    m_pSheet->SetWindowPos(nullptr, kSheetInset, kSheetInset, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

BOOL KopShowSQLView::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    HBRUSH hBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(pDC->m_hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    return TRUE;
}

void KopShowSQLView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_pSheet == nullptr || m_pSheet->m_hWnd == nullptr)
        return;
    m_pSheet->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pSheet->LayoutPages();
}

void KopShowSQLView::ShowRow(KopDataView* pView, const KopResultRow* pRow)
{
    if (m_pSheet == nullptr || m_pSheet->m_hWnd == nullptr)
        return;
    CWaitCursor wait;
    if (pView == nullptr || pRow == nullptr) {
        m_pSheet->ShowRow(nullptr, nullptr);
        m_pShown.reset();
        return;
    }
    std::unique_ptr<ShownRow> pNext(new ShownRow(pView, *pRow));
    if (m_pShown && m_pShown->SameStatement(*pNext)) {
        m_pSheet->ShowRow(pView, m_pShown.get());
        return;
    }
    // The sheet takes the new copy before the old one goes; a row without
    // a key only hides it, and it keeps no pointer then.
    m_pSheet->ShowRow(pView, pNext.get());
    if (pNext->SqlTextHash() != nullptr)
        m_pShown = std::move(pNext);
    else
        m_pShown.reset();
}
