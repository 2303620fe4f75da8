// KopShowSQLView: the SQL pane, the last row of a multi-view window whose
// first data view lists traced statements.  It holds the SQL detail sheet
// and hands it the statement of the selected row.
//
// Invariants:
//   1. m_pSheet exists from WM_CREATE to the destructor.
//   2. The sheet never sees a result row itself, only m_pShown, a copy of
//      the row's statement and key: a refresh frees the rows while the
//      sheet still shows the last one, and a page built later must not read
//      a freed row.
//   3. m_pShown changes only when the statement shown changes (another
//      data view, key or text), so showing the same statement again does no
//      work in the sheet.
#ifndef KOPSHOWSQLVIEW_H
#define KOPSHOWSQLVIEW_H

#include "framework.h"
#include "kopsqldetailsheet.h"

#include <memory>

class KopDataView;
class KopResultRow;

class KopShowSQLView : public CView {
    DECLARE_DYNCREATE(KopShowSQLView)
public:
    KopShowSQLView();
    ~KopShowSQLView() override;

    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { CView::OnInitialUpdate(); }
    virtual void OnSize(UINT nType, int cx, int cy);

    // Shows the row's statement in the sheet, or hides the sheet when the
    // view or the row is null or the row has no statement key.  The row's
    // values are copied; neither pointer is kept.
    void ShowRow(KopDataView* pView, const KopResultRow* pRow);

    KopSqlDetailSheet* m_pSheet;    // owned

    // What the sheet reads of a row: copies of the statement's text and
    // key and of its collection's number.
    class ShownRow : public KopSqlRow {
    public:
        ShownRow(const KopDataView* pView, const KopResultRow& row);
        bool SameStatement(const ShownRow& other) const;
        KYVA_Int CollectionNumber() const override { return m_number; }
        KYST_String SqlText() const override { return m_text; }
        const KYVA_Int* SqlTextHash() const override { return m_bKeyed ? &m_hash : nullptr; }
        const KYST_String* LibCacheAddr() const override { return m_bKeyed ? &m_address : nullptr; }

    private:
        const KopDataView* m_pView;     // compared only, never read
        KYVA_Int m_number;
        KYST_String m_text;
        bool m_bKeyed;
        KYVA_Int m_hash;
        KYST_String m_address;
    };
    std::unique_ptr<ShownRow> m_pShown;   // what the sheet shows now, if anything

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

#endif
