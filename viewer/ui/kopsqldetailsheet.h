// The sheet of the SQL detail pane: the selected statement formatted (SQL
// Statement) and its statistics report (Details), for a row of a data view
// over KOP_SQL_DETAIL.  Hidden while no row with a statement key is shown.
//
// Invariants:
//   1. m_pCurrentRow and m_pCurrentView are null exactly while the sheet is
//      hidden by ShowRow.
//   2. Showing the current row again does no work (no formatting, no
//      report).
//   3. m_strFormatted survives hiding; the next row replaces it.
#ifndef KOPSQLDETAILSHEET_H
#define KOPSQLDETAILSHEET_H

#include "fxsheet.h"
#include "kyst.h"
#include "kyva.h"

// What the sheet reads of a data view and its selected result row: the
// collection's number, the statement's text, and its key in KOP_SQL_DETAIL
// (hash and library cache address; null when the row has none).
class KopSqlRow {
public:
    virtual ~KopSqlRow() = default;
    virtual KYVA_Int CollectionNumber() const = 0;
    virtual KYST_String SqlText() const = 0;
    virtual const KYVA_Int* SqlTextHash() const = 0;
    virtual const KYST_String* LibCacheAddr() const = 0;
};

class KopSqlDetailSheet;

// A page whose edit 1538 fills it less 7 pixels on every side.
class KopSqlSheetPage : public CPropertyPage {
public:
    KopSqlSheetPage(UINT nIDTemplate, KopSqlDetailSheet* sheet) : CPropertyPage(nIDTemplate), m_pSheet(sheet) {}

protected:
    KopSqlDetailSheet* m_pSheet;   // the owner
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class KopSqlStatementPage : public KopSqlSheetPage {
public:
    explicit KopSqlStatementPage(KopSqlDetailSheet* sheet);
    void DoDataExchange(CDataExchange* pDX) override;
};

class KopSqlDetailsPage : public KopSqlSheetPage {
public:
    explicit KopSqlDetailsPage(KopSqlDetailSheet* sheet);
    // Fills edit 1538 with the current row's report; a database failure
    // shows the message stack and leaves the edit empty.
    void DoDataExchange(CDataExchange* pDX) override;
    int m_nReports = 0;   // reports built, for the tests
};

class KopSqlDetailSheet : public CPropertySheet {
public:
    KopSqlDetailSheet(LPCTSTR caption, CWnd* parent, UINT selectPage);
    ~KopSqlDetailSheet() override;

    // view: the data view's side of the row (both may be null).
    void ShowRow(const void* view, const KopSqlRow* row);
    // Formats text as the statement formatter lays it out; false after
    // showing the message stack when it cannot.
    bool FormatSql(const KYST_String& text, KYST_String& result);
    void LayoutPages();
    BOOL OnInitDialog() override;

    KopSqlStatementPage* m_pStatementPage;
    KopSqlDetailsPage* m_pDetailsPage;
    RECT m_pageRect = {0, 0, 0, 0};          // the active page, sheet client coordinates
    const KopSqlRow* m_pCurrentRow = nullptr;
    const void* m_pCurrentView = nullptr;
    KYST_String m_strFormatted;
    int m_nFormats = 0;                      // statements formatted, for the tests
};

#endif
