// GVRQueryObject: the base of the chart document's queries.  A query holds
// a SQL text with its title and the operations that name the result
// columns a chart shows.  This record's own body is empty; the SQL query
// (gvrsqlqueryobject.h) stores the fields.
//
// Invariants:
//   1. m_nId is taken from the query counter at construction (one counter
//      for every query of the process, scratch ones too) and may be
//      overwritten by a loaded id;
//   2. m_operations holds only GVROperationObject objects, owned by this
//      query, whose owner is this query;
//   3. m_pChart and m_pDoc are not owned.
#ifndef GVRQUERYOBJECT_H
#define GVRQUERYOBJECT_H

#include "framework.h"
#include "lythstring.h"

class GVRChObj;
class GVRDoc;
class GVROperationObject;

class GVRQueryObject : public CWnd
{
    DECLARE_SERIAL(GVRQueryObject)
public:
    GVRQueryObject();
    ~GVRQueryObject() override;

    void SetDocument(GVRDoc* pDoc) { m_pDoc = pDoc; }
    GVRDoc* GetDocument() const { return m_pDoc; }
    LythString GetTitle() const { return m_strTitle; }
    int GetId() const { return m_nId; }

    // A new operation, owned by this query, appended to its operations.
    GVROperationObject* AddOperation(const LythString& strName, int n1, int n2, int n3, int n4, int n5);
    // Deletes every operation and empties the list.
    void ReleaseOperations();
    int GetOperationCount() const { return m_operations.GetSize(); }
    GVROperationObject* GetOperation(int i) const;

    // Fills a built-in query by its id; the base only reports that it was
    // called.
    virtual void BuildBuiltIn();
    void Serialize(CArchive& ar) override;

    // The next id of each kind, process-wide.
    static int s_nNextId;

    DWORD m_dwRunTime1[3];
    GVRChObj* m_pChart;
    GVRDoc* m_pDoc;
    LONG m_nKind;                   // 262144 (0x40000) unless the catalogue says otherwise
    CObArray m_operations;
    CWordArray m_rtWords[3];
    CDWordArray m_rtDwords;
    CStringArray m_rtTexts;
    LythString m_strTitle;
    int m_nId;
    int m_nSwitch1;                 // 1
    int m_nSwitch2;                 // 0
    LONG m_nDetailQueryId;          // -1: none
    LONG m_nInstanceQueryId;        // -1: none
    LythString m_strObjectDetailQuery;
    LythString m_strInstanceDetailQuery;
    LythString m_strPreQuery;
    LONG m_nLabelColumn;            // 0-based result column naming a row, -1 none
    int m_nRefreshInterval;         // seconds, set through the chart
    DWORD m_dwRunTime2[3];          // {1, 0, 0}
    int m_bSingleRow;
    int m_bRatio;
    DWORD m_dwRunTime3;
    int m_nSwitch3;
    DWORD m_dwRunTime4;
    int m_bUserDefined;             // 1 from construction
};

#endif
