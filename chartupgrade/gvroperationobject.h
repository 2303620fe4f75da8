// GVROperationObject: one operation of a query, a named result column of
// a chart with five values that the performance monitor interprets (value
// 2 is the 0-based result column).
#ifndef GVROPERATIONOBJECT_H
#define GVROPERATIONOBJECT_H

#include "framework.h"
#include "lythstring.h"

class GVRQueryObject;

class GVROperationObject : public CCmdTarget
{
    DECLARE_SERIAL(GVROperationObject)
public:
    GVROperationObject();
    ~GVROperationObject() override;

    void Init(GVRQueryObject* pOwner, const LythString& strName, int n1, int n2, int n3, int n4, int n5);
    void GetInfo(LythString* pName, int* pn1, int* pn2, int* pn3, int* pn4, int* pn5) const;
    // Body, both layouts: S name, S second text, D values 1 to 5.
    void Serialize(CArchive& ar) override;

    GVRQueryObject* m_pOwner;       // not owned
    LythString m_strName;
    LythString m_strText2;          // stored, never set by this tool
    int m_nValues[5];
};

#endif
