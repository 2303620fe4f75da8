// GVRDoc (gvrdoc.h): the lists, the lookups and both archive layouts;
// GVRSrvrItem.
#include "gvrdoc.h"

#include "adutrace.h"
#include "gvrchobj.h"
#include "gvrqueryobject.h"
#include "gvrsqlqueryobject.h"
#include "gvrwndobj.h"

// Keeps queries, charts and windows in three lists and moves their user-defined entries to and
// from an archive. Storing walks each list past its built-in part and writes the flagged entries.
// Loading appends to the tails in the order queries, charts, windows, because a chart finds its
// query by id and a window finds its charts by id. The embedded server item reuses the same
// serialization and draws the first client item, if there is one.
IMPLEMENT_DYNCREATE(GVRDoc, COleServerDoc)

namespace {

// The built-ins' count: the store path writes from these list positions.
const int kBuiltInQueries = 70;
const int kBuiltInCharts = 70;
const int kBuiltInWindows = 58;

template <class T>
T* At(const CObList& list, int i)
{
    // FindIndex gives null for an index outside the list, which the callers pass on as a null
    // entry.
    POSITION pos = list.FindIndex(i);
    return pos != nullptr ? static_cast<T*>(list.GetAt(pos)) : nullptr;
}

// Hands store every entry of list from position nFirst on whose
// user-defined flag is set; an entry of another class than pClass is
// reported (gvrdoc line nAssertLine) and skipped.
template <class T, class F>
void StoreUserEntries(const CObList& list, int nFirst, const CRuntimeClass* pClass, int nAssertLine, F store)
{
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++i) {
        CObject* p = list.GetNext(pos);
        // The position advances for passed-over entries too: with nFirst 58 and 60 windows,
        // positions 58 and 59 are looked at.
        if (i < nFirst) continue;
        if (!p->IsKindOf(pClass)) {
            AduAssertFailedLine("gvrdoc", nAssertLine);
            continue;
        }
        if (static_cast<T*>(p)->m_bUserDefined) store(p);
    }
}

}  // namespace

GVRDoc::GVRDoc()
    : m_bBuiltInsWanted(0), m_windows(10), m_nUserWindows(0), m_charts(10), m_nUserCharts(0), m_queries(10),
      m_nUserQueries(0), m_bBuiltInsCreated(0), m_pStmt(nullptr)
{
    // Keeps the OLE application from shutting down while a document exists; the destructor gives
    // the lock back.
    AfxOleLockApp();
}

GVRDoc::~GVRDoc()
{
    ReleaseScratch();
    AfxOleUnlockApp();
}

void GVRDoc::ResetIdCounters()
{
    GVRQueryObject::s_nNextId = 0;
    GVRChObj::s_nNextId = 0;
    GVRWndObj::s_nNextId = 0;
}

void GVRDoc::AddQuery(GVRQueryObject* pQuery)
{
    m_queries.AddTail(pQuery);
    // The flag is sampled once, here, so it needs its final value before the query is added.
    if (pQuery->m_bUserDefined) ++m_nUserQueries;
}

void GVRDoc::AddChart(GVRChObj* pChart)
{
    m_charts.AddTail(pChart);
    if (pChart->m_bUserDefined) ++m_nUserCharts;
}

void GVRDoc::AddWindow(GVRWndObj* pWnd)
{
    m_windows.AddTail(pWnd);
    pWnd->m_bInDocument = 1;
    if (pWnd->m_bUserDefined) ++m_nUserWindows;
}

GVRQueryObject* GVRDoc::FindQuery(int nId, int* pnPosition) const
{
    int i = 0;
    for (POSITION pos = m_queries.GetHeadPosition(); pos != nullptr; ++i) {
        GVRQueryObject* pQuery = static_cast<GVRQueryObject*>(m_queries.GetNext(pos));
        if (pQuery->GetId() == nId) {
            // GetNext has already moved pos on, but i still counts the entry just fetched, so a
            // match at the head gives 0.
            if (pnPosition) *pnPosition = i;
            return pQuery;
        }
    }
    if (pnPosition) *pnPosition = -1;
    return nullptr;
}

GVRChObj* GVRDoc::FindChart(int nId) const
{
    for (POSITION pos = m_charts.GetHeadPosition(); pos != nullptr;) {
        GVRChObj* pChart = static_cast<GVRChObj*>(m_charts.GetNext(pos));
        if (pChart->GetId() == nId) return pChart;
    }
    return nullptr;
}

GVRQueryObject* GVRDoc::GetQueryAt(int i) const
{
    return At<GVRQueryObject>(m_queries, i);
}

GVRChObj* GVRDoc::GetChartAt(int i) const
{
    return At<GVRChObj>(m_charts, i);
}

GVRWndObj* GVRDoc::GetWindowAt(int i) const
{
    return At<GVRWndObj>(m_windows, i);
}

void GVRDoc::ReleaseScratch()
{
    while (!m_scratch.IsEmpty()) delete m_scratch.RemoveHead();
}

void GVRDoc::Serialize(CArchive& ar)
{
    AduTrace("Entering GVRDoc::Serialize\n");
    if (ar.IsStoring()) {
        AduTrace("Storing %d user-defined queries\n", m_nUserQueries);
        // The count precedes the records and comes from the counter, not from the walk. The two
        // agree as long as each flagged query sits at position 70 or later.
        ar << static_cast<WORD>(m_nUserQueries);
        // The object operator writes a class record ahead of each body, so loading can create the
        // right class. Charts and windows are written as bare bodies.
        StoreUserEntries<GVRQueryObject>(m_queries, kBuiltInQueries, RUNTIME_CLASS(GVRQueryObject), 57,
                                         [&](CObject* p) { ar << p; });
        AduTrace("Storing %d user-defined charts\n", m_nUserCharts);
        ar << static_cast<WORD>(m_nUserCharts);
        StoreUserEntries<GVRChObj>(m_charts, kBuiltInCharts, RUNTIME_CLASS(GVRChObj), 72,
                                   [&](CObject* p) { p->Serialize(ar); });
        AduTrace("Storing %d user-defined windows\n", m_nUserWindows);
        ar << static_cast<WORD>(m_nUserWindows);
        StoreUserEntries<GVRWndObj>(m_windows, kBuiltInWindows, RUNTIME_CLASS(GVRWndObj), 86,
                                    [&](CObject* p) { p->Serialize(ar); });
        return;
    }

    WORD n;
    ar >> n;
    AduTrace("Reading %d user-defined queries\n", n);
    for (int k = 0; k < n; ++k) {
        // ReadObject creates the class named in the archive and throws if it does not derive from
        // GVRQueryObject, which is what makes the cast below valid.
        CObject* p = ar.ReadObject(RUNTIME_CLASS(GVRQueryObject));
        // A null record has no query, and a reference to an earlier object
        // would put one query in the list twice (or a scratch one in it):
        // the document is not one the monitor wrote.
        bool earlier = p == nullptr || m_queries.Find(p) != nullptr || m_scratch.Find(p) != nullptr;
        if (earlier) AfxThrowArchiveException(CArchiveException::badIndex);
        GVRQueryObject* pQuery = static_cast<GVRQueryObject*>(p);
        if (pQuery->IsKindOf(RUNTIME_CLASS(GVRSqlQueryObject))) {
            GVRSqlQueryObject* pScratch = new GVRSqlQueryObject;
            // Listed before it reads, so a failure part way through still leaves it where
            // ReleaseScratch finds it.
            m_scratch.AddTail(pScratch);
            pScratch->Serialize(ar);
        }
        pQuery->SetDocument(this);
        AddQuery(pQuery);
    }
    ar >> n;
    AduTrace("Reading %d user-defined charts\n", n);
    for (int k = 0; k < n; ++k) {
        GVRChObj* pChart = new GVRChObj;
        pChart->Serialize(ar);
        // The lookup covers the queries already in the list as well as those just read; an id
        // without a query attaches null.
        pChart->Attach(this, FindQuery(pChart->m_nQueryId, nullptr));
        AddChart(pChart);
    }
    ar >> n;
    AduTrace("Reading %d user-defined windows\n", n);
    for (int k = 0; k < n; ++k) {
        GVRWndObj* pWnd = new GVRWndObj;
        pWnd->Init(this, LythString());
        pWnd->Serialize(ar);
        // The body brings chart ids; each is turned into a pointer here, after the charts have
        // been added. An id without a chart sets null.
        for (int i = 0; i < pWnd->GetChartCount(); ++i) pWnd->SetChartAt(i, FindChart(pWnd->GetChartIdAt(i)));
        AddWindow(pWnd);
    }
}

COleServerItem* GVRDoc::OnGetEmbeddedItem()
{
    return new GVRSrvrItem(this);
}

IMPLEMENT_DYNAMIC(GVRSrvrItem, COleServerItem)

GVRSrvrItem::GVRSrvrItem(GVRDoc* pDoc) : COleServerItem(pDoc, TRUE) {}

void GVRSrvrItem::Serialize(CArchive& ar)
{
    // An embedded item's data is the whole document; for a linked item nothing is read or written.
    if (!IsLinkedItem()) GetDocument()->Serialize(ar);
}

BOOL GVRSrvrItem::OnGetExtent(DVASPECT nDrawAspect, CSize& rSize)
{
    if (nDrawAspect != DVASPECT_CONTENT) return COleServerItem::OnGetExtent(nDrawAspect, rSize);
    // OLE extents are in hundredths of a millimetre, so this is a square of 30 mm.
    rSize = CSize(3000, 3000);
    return TRUE;
}

BOOL GVRSrvrItem::OnDraw(CDC* pDC, CSize& rSize)
{
    (void)rSize;
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    // The same 3000 units as the extent, so the client item's rectangle from 10 to 1010 covers a
    // third of each side.
    pDC->SetWindowExt(3000, 3000);
    POSITION pos = GetDocument()->GetStartPosition();
    if (COleClientItem* pItem = GetDocument()->GetNextClientItem(pos)) {
        CRect rc(10, 10, 1010, 1010);
        pItem->Draw(pDC, &rc);
    }
    return TRUE;
}
