// GVRSqlQueryObject (gvrsqlqueryobject.h): the stored query body and copies.
#include "gvrsqlqueryobject.h"

#include "adutrace.h"
#include "gvroperationobject.h"

// Stores, loads and copies a SQL query together with its operations. Serialize handles the
// operations array first and the fields after it, in the same order both ways except for the
// closing flag. Loading claims each operation for this query, and CopyFrom builds fresh operations
// instead of sharing pointers, because the destructor deletes whatever the array holds.
IMPLEMENT_SERIAL(GVRSqlQueryObject, GVRQueryObject, 1)

GVRSqlQueryObject::GVRSqlQueryObject() : m_pResults{nullptr, nullptr, nullptr}
{
    m_dwRunTime1[1] = 0;
    m_strSql.Empty();
}

GVRSqlQueryObject::~GVRSqlQueryObject()
{
    ReleaseResults();
    ReleaseOperations();
}

void GVRSqlQueryObject::ReleaseResults()
{
    if (m_pResults[2] != nullptr) {
        for (int i = 0; i < 3; ++i) {
            bool seen = false;
            // A pointer also found in an earlier slot has been deleted already: with slots A, B, A
            // the third pass matches slot 0 and deletes nothing.
            for (int j = 0; j < i; ++j) seen = seen || m_pResults[j] == m_pResults[i];
            if (!seen) delete m_pResults[i];
        }
    }
    m_pResults[0] = m_pResults[1] = m_pResults[2] = nullptr;
}

void GVRSqlQueryObject::CopyFrom(const GVRSqlQueryObject* pSource, BOOL bKeepOwnId)
{
    if (!bKeepOwnId) m_nId = pSource->m_nId;
    for (int i = 0; i < 3; ++i) m_dwRunTime1[i] = pSource->m_dwRunTime1[i];
    m_nKind = pSource->m_nKind;
    m_strTitle = pSource->m_strTitle;
    m_nSwitch1 = pSource->m_nSwitch1;
    m_nSwitch2 = pSource->m_nSwitch2;
    m_nDetailQueryId = pSource->m_nDetailQueryId;
    m_nInstanceQueryId = pSource->m_nInstanceQueryId;
    m_strObjectDetailQuery = pSource->m_strObjectDetailQuery;
    m_strInstanceDetailQuery = pSource->m_strInstanceDetailQuery;
    m_strPreQuery = pSource->m_strPreQuery;
    m_nLabelColumn = pSource->m_nLabelColumn;
    m_nRefreshInterval = pSource->m_nRefreshInterval;
    for (int i = 0; i < 3; ++i) m_dwRunTime2[i] = pSource->m_dwRunTime2[i];
    m_bSingleRow = pSource->m_bSingleRow;
    m_bRatio = pSource->m_bRatio;
    m_dwRunTime3 = pSource->m_dwRunTime3;
    m_nSwitch3 = pSource->m_nSwitch3;
    m_dwRunTime4 = pSource->m_dwRunTime4;
    m_bUserDefined = pSource->m_bUserDefined;
    m_strSql = pSource->m_strSql;
    m_strSql2 = pSource->m_strSql2;
    for (int i = 0; i < 3; ++i) m_strRunTime[i] = pSource->m_strRunTime[i];
    m_pResults[0] = m_pResults[1] = m_pResults[2] = nullptr;

    // The source must be another query: with pSource equal to this one, the release would empty
    // the very array that the loop below copies.
    ReleaseOperations();
    for (int i = 0; i < pSource->GetOperationCount(); ++i) {
        const GVROperationObject* pOp = pSource->GetOperation(i);
        if (pOp == nullptr) {
            AduAssertFailedLine("gvrqsql", 1345);
            continue;
        }
        LythString name;
        int v[5];
        pOp->GetInfo(&name, &v[0], &v[1], &v[2], &v[3], &v[4]);
        // AddOperation sets this query as the owner, so the copy does not depend on how long the
        // source lives.
        AddOperation(name, v[0], v[1], v[2], v[3], v[4]);
    }
}

namespace {

// W: the low 16 bits of the value; read back zero-extended.
void StoreW(CArchive& ar, int n)
{
    // Values outside 0 to 65535 do not survive: 70000 goes out as 4464 and -1 as 65535, and LoadW
    // returns those same numbers.
    ar << static_cast<WORD>(n);
}

int LoadW(CArchive& ar)
{
    WORD w;
    ar >> w;
    return w;
}

}  // namespace

void GVRSqlQueryObject::Serialize(CArchive& ar)
{
    // On loading, the array takes whatever the archive's object operator returns: a null for a
    // null record, or an earlier pointer again for a back reference. Hence the checks that follow.
    m_operations.Serialize(ar);
    if (ar.IsLoading()) {
        // Each element must be an operation read for this query: a null
        // record, another class, or a reference to an operation that
        // another query owns would leave the query pointing at what it
        // must not delete.
        for (int i = 0; i < m_operations.GetSize(); ++i) {
            CObject* p = m_operations[i];
            if (p == nullptr || !p->IsKindOf(RUNTIME_CLASS(GVROperationObject)) ||
                static_cast<GVROperationObject*>(p)->m_pOwner != nullptr) {
                // Cuts off the refused element and all after it, so the destructor deletes just
                // the operations already claimed. With five elements and a bad one at index 2,
                // elements 0 and 1 remain.
                for (int j = i; j < m_operations.GetSize(); ++j) m_operations[j] = nullptr;
                m_operations.SetSize(i);
                AfxThrowArchiveException(CArchiveException::badClass);
            }
            // Claiming inside the loop also catches an operation listed twice in one array, as its
            // second appearance finds the owner set.
            static_cast<GVROperationObject*>(p)->m_pOwner = this;
        }
    }
    AduTrace("Entering GVRSqlQueryObject::Serialize\n");
    if (ar.IsStoring()) {
        StoreW(ar, m_nId);
        // These ids use -1 for none, which a 16-bit field would bring back as 65535, so they are
        // written in 32 bits.
        ar << static_cast<int>(m_nDetailQueryId) << static_cast<int>(m_nInstanceQueryId);
        ar << m_strObjectDetailQuery << m_strInstanceDetailQuery << m_strPreQuery << m_strTitle << m_strSql;
        StoreW(ar, m_bSingleRow);
        StoreW(ar, m_bRatio);
        ar << static_cast<int>(m_nLabelColumn);
        StoreW(ar, m_nRefreshInterval);
        ar << static_cast<int>(m_nKind);
        StoreW(ar, m_nSwitch3);
        StoreW(ar, m_nSwitch1);
        StoreW(ar, m_nSwitch2);
        StoreW(ar, m_bUserDefined);
    } else {
        int n;
        m_nId = LoadW(ar);
        ar >> n;
        m_nDetailQueryId = n;
        ar >> n;
        m_nInstanceQueryId = n;
        ar >> m_strObjectDetailQuery >> m_strInstanceDetailQuery >> m_strPreQuery >> m_strTitle >> m_strSql;
        m_bSingleRow = LoadW(ar);
        m_bRatio = LoadW(ar);
        ar >> n;
        m_nLabelColumn = n;
        m_nRefreshInterval = LoadW(ar);
        ar >> n;
        m_nKind = n;
        m_nSwitch3 = LoadW(ar);
        m_nSwitch1 = LoadW(ar);
        m_nSwitch2 = LoadW(ar);
        // No flag is read, so the bytes after m_nSwitch2 belong to the next record. The value 1
        // makes AddQuery count the query and a later store write it.
        m_bUserDefined = 1;
    }
}
