// GVRDoc: the performance monitor's chart document, its queries, charts
// and windows, and its two archive layouts.
//
// The lists hold first the built-in entries of the catalogue (70 queries,
// 70 charts, 58 windows; gvrcatalogue.cpp), then the user-defined entries
// read from the stored document.  The lists do not own their objects.
//
// Layouts (W unsigned 16 bits, written from the low 16 bits and read back
// zero-extended; D signed 32 bits; S a text in the framework's CString
// form; records in the framework's object form):
//
//   new layout (written): W user queries, their records (position 70 on,
//     flagged); W user charts, chart bodies with the flag; W user windows,
//     window bodies (position 58 on, flagged);
//   old layout (read): W n, n query records, each SQL query record followed
//     at once by a second query body without header (read into a scratch
//     query); W n, n chart bodies without the flag; W n, n window bodies.
//
// Invariants:
//   1. m_nUserQueries, m_nUserCharts and m_nUserWindows count the flagged
//      entries of their lists (AddQuery, AddChart, AddWindow keep them);
//   2. after CreateBuiltIns, the first 70/70/58 entries are the built-ins;
//   3. the scratch queries of a load stay alive until ReleaseScratch, since
//      later records of the same archive may refer to their operations.
#ifndef GVRDOC_H
#define GVRDOC_H

#include "framework.h"
#include "lythstring.h"

class CoFimbStmt;
class GVRChObj;
class GVRQueryObject;
class GVRSqlQueryObject;
class GVRWndObj;

class GVRDoc : public COleServerDoc
{
    DECLARE_DYNCREATE(GVRDoc)
public:
    GVRDoc();
    ~GVRDoc() override;

    // Storing writes the new layout, loading reads the old one.  Loading
    // throws CArchiveException* for a record that is null, refers back to
    // an earlier object, or is not a query, besides the archive's own
    // errors.
    void Serialize(CArchive& ar) override;

    void AddQuery(GVRQueryObject* pQuery);
    void AddChart(GVRChObj* pChart);
    void AddWindow(GVRWndObj* pWnd);
    // The first query (chart) with that id, from the head of the list, or
    // null; *pnPosition gets its list position (-1 when none).
    GVRQueryObject* FindQuery(int nId, int* pnPosition) const;
    GVRChObj* FindChart(int nId) const;

    // The built-in catalogue, once (gvrcatalogue.cpp).
    void CreateBuiltIns();
    void CreateMultiInstanceWindow();
    void CreateOverviewWindow();
    void CreateEmptyWindows();

    // Deletes the scratch queries of the last load.
    void ReleaseScratch();

    int GetQueryCount() const { return m_queries.GetCount(); }
    int GetChartCount() const { return m_charts.GetCount(); }
    int GetWindowCount() const { return m_windows.GetCount(); }
    GVRQueryObject* GetQueryAt(int i) const;
    GVRChObj* GetChartAt(int i) const;
    GVRWndObj* GetWindowAt(int i) const;

    // Sets every kind's id counter back to 0, as at program start (tests
    // that build several documents in one process).
    static void ResetIdCounters();

    int m_bBuiltInsWanted;
    CObList m_windows;
    int m_nUserWindows;
    CObList m_charts;
    int m_nUserCharts;
    CObList m_queries;
    int m_nUserQueries;
    int m_bBuiltInsCreated;
    CoFimbStmt* m_pStmt;            // not owned

protected:
    COleServerItem* OnGetEmbeddedItem() override;

private:
    void CreateCompositeWindow(UINT nTitle, const int* pnBaseIds, int nCount, int nLayout);

    CObList m_scratch;              // scratch queries of the last load, owned
};

// The document's embedded item (not used by the upgrade run).
class GVRSrvrItem : public COleServerItem
{
    DECLARE_DYNAMIC(GVRSrvrItem)
public:
    explicit GVRSrvrItem(GVRDoc* pDoc);
    GVRDoc* GetDocument() const { return static_cast<GVRDoc*>(COleServerItem::GetDocument()); }
    void Serialize(CArchive& ar) override;
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
};

#endif
