// KopTopViewView: one pane of a multi-view window, the rows of one data view
// in a report list whose cells are asked back from the pane when drawn
// (KopRowListCtrl); and the fetch of those rows on a worker thread, started
// and watched from the viewer thread's idle time.
//
// Invariants:
//   1. While a fetch thread runs (m_hFetchThread != 0) neither the result
//      set's rows nor the data view's statement and fetched columns change:
//      a refresh asked for meanwhile cancels the thread and runs only once
//      the poll has seen it end; destroying the pane cancels the thread and
//      waits for its end first.
//   2. Rows reach the list only after the thread has ended, and only rows of
//      the statement last asked for.
//
//   idle --Refresh--> due --poll: thread started--> fetching
//   fetching --poll: ended--> idle (or due again when a refresh waited)
#ifndef KOPTOPVIEWVIEW_H
#define KOPTOPVIEWVIEW_H

#include "framework.h"
#include "kopreportlist.h"
#include "kopresultset.h"

#include <vector>

class KopDataView;
class KopResultRow;
class KopTopViewView;

// The window id of the pane's list and of its title label.
constexpr UINT kKopRowListId = 1001;
constexpr UINT kKopTitleLabelId = 1002;
// The cell texts handed to the list are cut to this many characters.
constexpr int kKopMaxCellText = 254;

class KopRowListCtrl : public KopReportListCtrl {
    DECLARE_DYNAMIC(KopRowListCtrl)
public:
    KopRowListCtrl() : m_pPane(nullptr) { m_szText[0] = '\0'; }

    // Adds rows from the current count up to nRows, every cell a callback;
    // stops at the first failed insert.
    void InsertCallbackRows(int nRows, int nColumns);
    // Deletes the columns, remembering their widths by position, and
    // inserts the pane's headers with those widths (100 where none).
    void RebuildColumns();

    KopTopViewView* m_pPane;        // not owned
    char m_szText[256];
    std::vector<int> m_savedWidths;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class KopTopViewView : public CView {
    DECLARE_DYNCREATE(KopTopViewView)
public:
    KopTopViewView();
    ~KopTopViewView() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC*) override {}

    void SetDataView(KopDataView* pDataView);
    KopDataView* GetDataView() const { return m_resultSet.m_pDataView; }

    // The idle step: 1 right after a fetch thread was started, else 0.
    int PollFetch();
    void CancelFetch();
    BOOL IsFetching() const { return m_hFetchThread != 0; }

    BOOL HasSelection() const;
    int GetSelectedRowNumber() const;
    KopResultRow* GetSelectedRow() const;
    KopResultRow* FindRow(int n) const;
    int GetRowCount() const { return m_resultSet.m_nRowCount; }

    void SortByColumn(int nColumn);
    // The header of column n (1-based); false beyond the last.
    bool GetColumnHeader(int n, CString& strHeader);
    // The text of (row 0-based, column 1-based); false when there is none.
    bool GetCellText(int nRow, int nColumn, KYST_String& text);
    void NotifyRowChanged();
    void ShowFetchedRows();
    void ClearRows();

    afx_msg void OnRefresh();

    KopRowListCtrl m_wndList;
    CStatic m_wndTitle;
    int m_bFetchDue;
    int m_hFetchThread;
    KopResultSet m_resultSet;
    int m_bSqlTextColumn;
    int m_nColumns;
    // A refresh asked for while the thread ran: it runs once the thread ended.
    int m_bRefreshPending;

protected:
    void MarkFetchDue();
    // Cancels a running fetch and waits for its thread to end.
    void StopFetch();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

#endif
