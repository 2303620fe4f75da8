// GVRWndObj: a window of the chart document; it shows charts in order.
//
// Invariants:
//   1. m_nId is taken from the window counter at construction;
//   2. m_charts and m_chartIds have one element per chart position: the
//      chart (not owned; null when a loaded id named no chart) and the id
//      that position stores (the chart's id, or the id as read).
#ifndef GVRWNDOBJ_H
#define GVRWNDOBJ_H

#include "framework.h"
#include "lythstring.h"

class GVRChObj;
class GVRDoc;

class GVRWndObj : public CCmdTarget
{
    DECLARE_SERIAL(GVRWndObj)
public:
    GVRWndObj();
    ~GVRWndObj() override;

    void Init(GVRDoc* pDoc, const LythString& strTitle);
    void AddChart(GVRChObj* pChart);
    int GetChartCount() const { return m_charts.GetSize(); }
    GVRChObj* GetChartAt(int i) const;
    // The chart at i (which may be null: the id read stays what is stored).
    void SetChartAt(int i, GVRChObj* pChart);
    int GetChartIdAt(int i) const { return static_cast<int>(m_chartIds[i]); }
    // The window's refresh interval and, unless locked, each chart's.
    void SetRefreshInterval(int nSeconds);
    int GetId() const { return m_nId; }

    // Body, both layouts: W id, S title, W refresh interval, W layout,
    // W number of charts, W each chart's id.
    void Serialize(CArchive& ar) override;

    static int s_nNextId;

    GVRDoc* m_pDoc;                 // not owned
    CObject* m_pDisplay;            // owned, null
    int m_nId;
    int m_nRunTime1;                // -1
    LythString m_strTitle;
    CObArray m_charts;
    CDWordArray m_chartIds;
    int m_nRefreshInterval;         // 0
    int m_nLayout;                  // 1
    int m_bInDocument;              // set by GVRDoc::AddWindow
    int m_bLocked;                  // charts keep their interval
    int m_nRunTime2;
    int m_bUserDefined;             // 1 from construction, not stored
    int m_bMultiInstance;           // set on built-in windows 47 to 50, not stored
    int m_nEmptyWindow;             // 0 to 4 on the empty built-in windows, not stored
};

#endif
