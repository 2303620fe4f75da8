// GVRQueryObject (gvrqueryobject.h).
#include "gvrqueryobject.h"

#include "adutrace.h"
#include "gvroperationobject.h"

// Gives each query its id, its default values and its list of owned operations. AddOperation
// creates an operation bound to this query, and ReleaseOperations deletes them together. Derived
// classes supply the stored body.
IMPLEMENT_SERIAL(GVRQueryObject, CWnd, 1)

int GVRQueryObject::s_nNextId = 0;

GVRQueryObject::GVRQueryObject()
    : m_pChart(nullptr), m_pDoc(nullptr), m_nKind(0x40000), m_nId(s_nNextId++), m_nSwitch1(1), m_nSwitch2(0),
      m_nDetailQueryId(-1), m_nInstanceQueryId(-1), m_nLabelColumn(-1), m_nRefreshInterval(0), m_bSingleRow(0),
      m_bRatio(0), m_dwRunTime3(0), m_nSwitch3(0), m_dwRunTime4(0), m_bUserDefined(1)
{
    m_dwRunTime1[0] = m_dwRunTime1[1] = m_dwRunTime1[2] = 0;
    m_dwRunTime2[0] = 1;
    m_dwRunTime2[1] = m_dwRunTime2[2] = 0;
    EnableAutomation();
}

GVRQueryObject::~GVRQueryObject()
{
    // A derived destructor may have released the operations already; the array is then empty and
    // this does nothing.
    ReleaseOperations();
}

GVROperationObject* GVRQueryObject::AddOperation(const LythString& strName, int n1, int n2, int n3, int n4, int n5)
{
    GVROperationObject* pOp = new GVROperationObject;
    pOp->Init(this, strName, n1, n2, n3, n4, n5);
    m_operations.Add(pOp);
    return pOp;
}

void GVRQueryObject::ReleaseOperations()
{
    // CObArray holds bare pointers and frees no objects, so the deletes must come before
    // RemoveAll.
    for (int i = 0; i < m_operations.GetSize(); ++i) delete m_operations[i];
    m_operations.RemoveAll();
}

GVROperationObject* GVRQueryObject::GetOperation(int i) const
{
    return i >= 0 && i < m_operations.GetSize() ? static_cast<GVROperationObject*>(m_operations[i]) : nullptr;
}

void GVRQueryObject::BuildBuiltIn()
{
    AduAssertFailedLine("gvrquery", 60);
}

void GVRQueryObject::Serialize(CArchive& ar)
{
    (void)ar;
}
