// GVRChObj (gvrchobj.h).
#include "gvrchobj.h"

#include "adutrace.h"
#include "gvrqueryobject.h"

// A chart is tied to its query by Attach, which links both ways; a chart read from an archive has
// only a query id until then.
IMPLEMENT_SERIAL(GVRChObj, CCmdTarget, 1)

int GVRChObj::s_nNextId = 0;

GVRChObj::GVRChObj()
    : m_nId(s_nNextId++), m_hDisplay(nullptr), m_dwRunTime1(0), m_pQuery(nullptr), m_nQueryId(0), m_pDoc(nullptr),
      m_nSetting1(1), m_dwRunTime2(0), m_nRefreshInterval(0), m_nSettings{0, 0, 0, 0}, m_nRunTime{0, 0, 0, 0},
      m_bUserDefined(1)
{
    EnableAutomation();
}

GVRChObj::~GVRChObj()
{
    // Windows still open go with the chart; null handles are passed over.
    if (m_hDisplay != nullptr) ::DestroyWindow(m_hDisplay);
    for (int i = 0; i < m_childWindows.GetSize(); ++i)
        if (m_childWindows[i] != nullptr) ::DestroyWindow(static_cast<HWND>(m_childWindows[i]));
}

void GVRChObj::Attach(GVRDoc* pDoc, GVRQueryObject* pQuery)
{
    m_pDoc = pDoc;
    m_pQuery = pQuery;
    if (pQuery != nullptr) {
        m_strTitle = pQuery->GetTitle();
        // A query has one chart pointer, so attaching a second chart replaces the first, which
        // still points to the query.
        pQuery->m_pChart = this;
    }
}

void GVRChObj::SetRefreshInterval(int nSeconds)
{
    m_nRefreshInterval = nSeconds;
    // Without a query the chart keeps the new interval, and the assertion is raised.
    if (m_pQuery == nullptr) {
        AduAssertFailedLine("gvrchobj", 108);
        return;
    }
    m_pQuery->m_nRefreshInterval = nSeconds;
}

int GVRChObj::GetStoredQueryId() const
{
    return m_pQuery != nullptr ? m_pQuery->GetId() : m_nQueryId;
}

void GVRChObj::Serialize(CArchive& ar)
{
    AduTrace("Entering GVRChObj::Serialize\n");
    if (ar.IsStoring()) {
        // Values are stored as 16-bit words, so ids above 65535 would not survive.
        ar << static_cast<WORD>(m_nId) << m_strTitle << static_cast<WORD>(m_nSetting1)
           << static_cast<WORD>(m_nRefreshInterval);
        for (int s : m_nSettings) ar << static_cast<WORD>(s);
        ar << static_cast<WORD>(GetStoredQueryId()) << static_cast<WORD>(m_bUserDefined);
    } else {
        WORD w;
        ar >> w;
        // Replaces the id from the counter, which is not moved on.
        m_nId = w;
        ar >> m_strTitle;
        ar >> w;
        m_nSetting1 = w;
        ar >> w;
        m_nRefreshInterval = w;
        for (int& s : m_nSettings) {
            ar >> w;
            s = w;
        }
        ar >> w;
        m_nQueryId = w;
        m_bUserDefined = 1;
    }
}
