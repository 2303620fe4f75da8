// GVRWndObj (gvrwndobj.h).
#include "gvrwndobj.h"

#include "adutrace.h"
#include "gvrchobj.h"

// Holds a window's charts as two parallel arrays, pointers and ids, and passes the window's body
// through an archive. Loading fills in the ids and leaves the pointers null, and SetChartAt then
// supplies the chart for a position. The storing and loading branches must keep the same fields in
// the same order.
IMPLEMENT_SERIAL(GVRWndObj, CCmdTarget, 1)

int GVRWndObj::s_nNextId = 0;

GVRWndObj::GVRWndObj()
    : m_pDoc(nullptr), m_pDisplay(nullptr), m_nId(s_nNextId++), m_nRunTime1(-1), m_nRefreshInterval(0),
      m_nLayout(1), m_bInDocument(0), m_bLocked(0), m_nRunTime2(0), m_bUserDefined(1), m_bMultiInstance(0),
      m_nEmptyWindow(0)
{
    EnableAutomation();
}

GVRWndObj::~GVRWndObj()
{
    // Drops the pointers only; the charts are not owned here.
    m_charts.RemoveAll();
    delete m_pDisplay;
}

void GVRWndObj::Init(GVRDoc* pDoc, const LythString& strTitle)
{
    m_pDoc = pDoc;
    m_strTitle = strTitle;
}

void GVRWndObj::AddChart(GVRChObj* pChart)
{
    m_charts.Add(pChart);
    // A null chart still takes an element, with id 0, so that both arrays stay the same length.
    m_chartIds.Add(pChart != nullptr ? DWORD(pChart->GetId()) : 0);
}

GVRChObj* GVRWndObj::GetChartAt(int i) const
{
    return i >= 0 && i < m_charts.GetSize() ? static_cast<GVRChObj*>(m_charts[i]) : nullptr;
}

void GVRWndObj::SetChartAt(int i, GVRChObj* pChart)
{
    m_charts[i] = pChart;
    if (pChart != nullptr) m_chartIds[i] = DWORD(pChart->GetId());
}

void GVRWndObj::SetRefreshInterval(int nSeconds)
{
    m_nRefreshInterval = nSeconds;
    if (m_bLocked) return;
    for (int i = 0; i < m_charts.GetSize(); ++i) {
        GVRChObj* pChart = GetChartAt(i);
        if (pChart == nullptr) {
            AduAssertFailedLine("gvrwnobj", 129);
            continue;
        }
        pChart->SetRefreshInterval(nSeconds);
    }
}

void GVRWndObj::Serialize(CArchive& ar)
{
    AduTrace("Entering GVRWndObj::Serialize\n");
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_nId) << m_strTitle << static_cast<WORD>(m_nRefreshInterval)
           << static_cast<WORD>(m_nLayout) << static_cast<WORD>(m_charts.GetSize());
        for (int i = 0; i < m_charts.GetSize(); ++i) {
            GVRChObj* pChart = GetChartAt(i);
            // A position without a chart writes the id it was read with, so an unmatched 888 is
            // stored as 888 again.
            ar << static_cast<WORD>(pChart != nullptr ? pChart->GetId() : int(m_chartIds[i]));
        }
    } else {
        WORD w, k;
        ar >> w;
        // Replaces the id the constructor took; the counter stays advanced.
        m_nId = w;
        ar >> m_strTitle;
        ar >> w;
        m_nRefreshInterval = w;
        ar >> w;
        m_nLayout = w;
        ar >> k;
        for (int i = 0; i < k; ++i) {
            ar >> w;
            // Holds the position until SetChartAt is given the chart.
            m_charts.Add(nullptr);
            m_chartIds.Add(w);
        }
    }
}
