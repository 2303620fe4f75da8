// CObject and CRuntimeClass: type tests, dynamic creation and the
// process-wide registry of run-time classes.
#include "fxcore.h"

#include <string.h>
#include <mutex>
#include <new>

namespace {

// The registry: a chain through CRuntimeClass::m_pNextClass, in
// registration order.  Constant-initialised, so classes of modules whose
// static initialisation runs first still find it ready.
std::mutex g_classLock;
CRuntimeClass* g_pFirstClass = nullptr;
// Null exactly when g_pFirstClass is null; AfxClassInit and AfxClassTerm keep the two in step
// under g_classLock.
CRuntimeClass* g_pLastClass = nullptr;

// Longest class name the archive accepts when loading.
const UINT kMaxClassName = 64;

}  // namespace

// The schema 0xFFFF marks a class that cannot be serialized (see IsSerializable), and the null
// base is where the walk in IsDerivedFrom ends.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr,
                                       nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

void AFXAPI AfxClassInit(CRuntimeClass* pClass)
{
    ASSERT(pClass != nullptr);
    std::lock_guard<std::mutex> guard(g_classLock);
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
    {
        if (p == pClass)
            return;  // entered before: a second link would cut the chain
    }
    // New entries go to the tail, so of two classes with the same name FromName answers the one
    // entered first.
    pClass->m_pNextClass = nullptr;
    if (g_pLastClass != nullptr)
        g_pLastClass->m_pNextClass = pClass;
    else
        g_pFirstClass = pClass;
    g_pLastClass = pClass;
}

// Unlinks the class without freeing it; a class that is not in the chain is ignored.
void AFXAPI AfxClassTerm(CRuntimeClass* pClass)
{
    std::lock_guard<std::mutex> guard(g_classLock);
    CRuntimeClass* pPrev = nullptr;
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; pPrev = p, p = p->m_pNextClass)
    {
        if (p != pClass)
            continue;
        if (pPrev != nullptr)
            pPrev->m_pNextClass = p->m_pNextClass;
        else
            g_pFirstClass = p->m_pNextClass;
        // With A then B in the chain, removing B makes A the tail; removing a sole entry leaves
        // both ends null.
        if (g_pLastClass == p)
            g_pLastClass = pPrev;
        p->m_pNextClass = nullptr;
        return;
    }
}

// Answers null for a class without a creation function, while running out of memory throws, so
// callers must tell the two apart.
CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == nullptr)
    {
        TRACE("Cannot create an object of class %s: it is not dynamically creatable.\n",
              m_lpszClassName);
        return nullptr;
    }
    try
    {
        return m_pfnCreateObject();
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
}

// Compares descriptor addresses, not names, and counts a class as derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    ASSERT(pBaseClass != nullptr);
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
    {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_classLock);
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
    {
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    }
    return nullptr;
}

// Writes schema, name length and the name without its terminator, the order Load reads. CObject
// gives 0xFFFF, 7 and seven bytes.
void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = (WORD)strlen(m_lpszClassName);
    ar << (WORD)(m_wSchema & 0xFFFF) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

// Answers null for an overlong or unregistered name but throws when the archive ends early. The
// schema is handed out before those checks.
CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    if (pwSchemaNum != nullptr)
        *pwSchemaNum = wSchema;
    // The buffer needs one place for the terminator, so 63 characters pass and 64 do not. A
    // refused name stays unread in the archive.
    if (nLen >= kMaxClassName)
    {
        TRACE("Archive holds a class name of %u characters: not a class of this program.\n",
              (unsigned)nLen);
        return nullptr;
    }
    char szClassName[kMaxClassName];
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    szClassName[nLen] = '\0';
    CRuntimeClass* pClass = FromName(szClassName);
    if (pClass == nullptr)
        TRACE("Archive names class %s, which is not registered.\n", szClassName);
    return pClass;
}

CObject::~CObject()
{
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

void CObject::AssertValid() const
{
}

void CObject::Dump(CDumpContext& dc) const
{
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this)
       << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    ASSERT(pClass != nullptr);
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
