// GVROperationObject (gvroperationobject.h).
#include "gvroperationobject.h"

#include "adutrace.h"

// Holds a name, a second text and five integers, and moves them to and from an archive. Init and
// GetInfo pass the name and integers in and out, and loading must follow the storing order
// exactly, since the fields carry no markers.
IMPLEMENT_SERIAL(GVROperationObject, CCmdTarget, 1)

GVROperationObject::GVROperationObject() : m_pOwner(nullptr), m_nValues{0, 0, 0, 0, 0}
{
    EnableAutomation();
}

GVROperationObject::~GVROperationObject() = default;

void GVROperationObject::Init(GVRQueryObject* pOwner, const LythString& strName, int n1, int n2, int n3, int n4,
                              int n5)
{
    m_pOwner = pOwner;
    m_strName = strName;
    m_nValues[0] = n1;
    m_nValues[1] = n2;
    m_nValues[2] = n3;
    m_nValues[3] = n4;
    m_nValues[4] = n5;
}

void GVROperationObject::GetInfo(LythString* pName, int* pn1, int* pn2, int* pn3, int* pn4, int* pn5) const
{
    *pName = m_strName;
    *pn1 = m_nValues[0];
    *pn2 = m_nValues[1];
    *pn3 = m_nValues[2];
    *pn4 = m_nValues[3];
    *pn5 = m_nValues[4];
}

void GVROperationObject::Serialize(CArchive& ar)
{
    AduTrace("Entering GVROperationObject::Serialize\n");
    if (ar.IsStoring()) {
        // The owner is not written, so an operation fresh from an archive has a null m_pOwner
        // until a query claims it.
        ar << m_strName << m_strText2;
        for (int v : m_nValues) ar << v;
    } else {
        ar >> m_strName >> m_strText2;
        for (int& v : m_nValues) ar >> v;
    }
}
