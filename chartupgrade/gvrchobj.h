// GVRChObj: a chart of the chart document; it shows one query.
//
// Invariants:
//   1. m_nId is taken from the chart counter at construction (one counter
//      for every chart of the process) and may be overwritten by a loaded id;
//   2. m_pQuery is null or a query of the document whose id the chart
//      stores; without a query the chart stores m_nQueryId as it was read;
//   3. the display window and the child windows are the chart's own.
#ifndef GVRCHOBJ_H
#define GVRCHOBJ_H

#include "framework.h"
#include "lythstring.h"

class GVRDoc;
class GVRQueryObject;

class GVRChObj : public CCmdTarget
{
    DECLARE_SERIAL(GVRChObj)
public:
    GVRChObj();
    ~GVRChObj() override;

    // Sets the document and the query; with a query the chart takes a copy
    // of its title and becomes the query's chart.
    void Attach(GVRDoc* pDoc, GVRQueryObject* pQuery);
    // The chart's and its query's refresh interval.
    void SetRefreshInterval(int nSeconds);
    int GetId() const { return m_nId; }
    GVRQueryObject* GetQuery() const { return m_pQuery; }
    // The query id the chart stores: its query's, else the one read.
    int GetStoredQueryId() const;

    // Body: W id, S title, W setting 1, W refresh interval, W settings 2 to
    // 5, W query id; storing then writes W user-defined flag (new layout),
    // loading sets it to 1 (the old layout has none).
    void Serialize(CArchive& ar) override;

    static int s_nNextId;

    int m_nId;
    HWND m_hDisplay;                // destroyed with the chart when set
    DWORD m_dwRunTime1;
    GVRQueryObject* m_pQuery;       // not owned
    int m_nQueryId;                 // as loaded
    GVRDoc* m_pDoc;                 // not owned
    LythString m_strTitle;
    int m_nSetting1;                // 1
    CPtrArray m_childWindows;       // HWNDs, destroyed with the chart
    DWORD m_dwRunTime2;
    int m_nRefreshInterval;
    int m_nSettings[4];             // chart settings 2 to 5, 0
    int m_nRunTime[4];
    LythString m_strRunTime;
    int m_bUserDefined;             // 1 from construction
};

#endif
