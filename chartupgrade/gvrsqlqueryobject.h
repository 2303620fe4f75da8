// GVRSqlQueryObject: a query of the chart document that runs SQL.  Its
// record body is the stored query (gvrdoc.h lists the layouts): the
// operations array, then the fields, ending with the user-defined flag in
// the new layout only.
//
// Invariants (besides GVRQueryObject's):
//   1. the three result slots are null or owned, possibly the same object
//      more than once; ReleaseResults deletes each distinct one once.
#ifndef GVRSQLQUERYOBJECT_H
#define GVRSQLQUERYOBJECT_H

#include "gvrqueryobject.h"

class GVRSqlQueryObject : public GVRQueryObject
{
    DECLARE_SERIAL(GVRSqlQueryObject)
public:
    GVRSqlQueryObject();
    ~GVRSqlQueryObject() override;

    void SetTitle(const LythString& strTitle) { m_strTitle = strTitle; }
    // Copies pSource's stored fields, second SQL text and run-time values
    // (the id only when bKeepOwnId is FALSE) and copies of its operations.
    void CopyFrom(const GVRSqlQueryObject* pSource, BOOL bKeepOwnId);
    virtual void ReleaseResults();

    // Storing writes the new layout, loading reads the old one (without
    // the flag, which becomes 1).  A loaded operations array that holds
    // anything but operations of its own is refused as a bad class.
    void Serialize(CArchive& ar) override;
    // The built-in catalogue (gvrcatalogue.cpp).
    void BuildBuiltIn() override;

    LythString m_strSql;
    LythString m_strSql2;           // copied, not used otherwise
    LythString m_strRunTime[3];
    CObject* m_pResults[3];         // owned, null
};

#endif
