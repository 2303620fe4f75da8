// Class factories: COleObjectFactory (one class of automation objects,
// registered with COM and in the registry) and COleTemplateServer (whose
// objects are new documents of a document template).
//
// Registry entries of a class (under HKEY_CLASSES_ROOT):
//   <ProgID>                       = readable name
//   <ProgID>\CLSID                 = {clsid}
//   CLSID\{clsid}                  = readable name
//   CLSID\{clsid}\ProgID           = <ProgID>
//   CLSID\{clsid}\LocalServer32    = the Windows path of this program's
//                                    code (the .exe.so Winelib writes: its
//                                    launcher script cannot be started
//                                    from inside Wine)
//   CLSID\{clsid}\Programmable     (automation objects)
#include "fxo_util.h"

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)
IMPLEMENT_DYNAMIC(COleTemplateServer, COleObjectFactory)

// The process's factories, newest first.  Factories are made and ended on
// the main thread (members of the application object or globals).
static COleObjectFactory* s_pFirstFactory = NULL;

// ---- the COM face of a factory -------------------------------------------------------------

struct COleObjectFactory::XClassFactory : public IClassFactory
{
    explicit XClassFactory(COleObjectFactory* pOwner) : m_pOwner(pOwner) {}
    virtual ~XClassFactory() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject == NULL)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory))
        {
            *ppvObject = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = NULL;
        return E_NOINTERFACE;
    }
    // The factory lives as long as its owner (a member or a global): the
    // count only tells COM's references, it never ends the object.
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)m_pOwner->InternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG nRef = ::InterlockedDecrement(&m_pOwner->m_dwRef);
        return (ULONG)(nRef > 0 ? nRef : 0);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        return m_pOwner->CreateInstanceFor(pUnkOuter, riid, ppvObject);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override
    {
        if (fLock)
            AfxOleLockApp();
        else
            AfxOleUnlockApp();
        return S_OK;
    }

    COleObjectFactory* m_pOwner;
};

// ---- COleObjectFactory -------------------------------------------------------------------

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                                     LPCTSTR lpszProgID)
    : m_clsid(clsid), m_pRuntimeClass(pRuntimeClass), m_bMultiInstance(bMultiInstance),
      m_strProgID(lpszProgID != NULL ? lpszProgID : ""), m_dwRegister(0), m_bCreatedOne(FALSE),
      m_pNextFactory(s_pFirstFactory), m_pxClassFactory(new XClassFactory(this))
{
    s_pFirstFactory = this;
}

COleObjectFactory::~COleObjectFactory()
{
    Revoke();
    for (COleObjectFactory** pp = &s_pFirstFactory; *pp != NULL; pp = &(*pp)->m_pNextFactory)
    {
        if (*pp == this)
        {
            *pp = m_pNextFactory;
            break;
        }
    }
    delete m_pxClassFactory;
}

LPUNKNOWN COleObjectFactory::GetClassFactoryUnknown()
{
    return m_pxClassFactory;
}

BOOL COleObjectFactory::Register()
{
    if (IsRegistered())
        return TRUE;
    if (IsEqualCLSID(m_clsid, CLSID_NULL))
        return FALSE;
    // A multi-instance server serves one object per process: COM starts a
    // new one for the next client.
    DWORD dwFlags = m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE;
    DWORD dwRegister = 0;
    HRESULT hr = ::CoRegisterClassObject(m_clsid, m_pxClassFactory, CLSCTX_LOCAL_SERVER, dwFlags, &dwRegister);
    if (FAILED(hr))
    {
        TRACE("CoRegisterClassObject of %s failed (0x%08lX)\n", (LPCSTR)FxGuidText(m_clsid),
              (unsigned long)(ULONG)hr);
        return FALSE;
    }
    m_dwRegister = dwRegister;
    return TRUE;
}

void COleObjectFactory::Revoke()
{
    if (!IsRegistered())
        return;
    ::CoRevokeClassObject(m_dwRegister);
    m_dwRegister = 0;
}

void COleObjectFactory::UpdateRegistry(LPCTSTR lpszProgID)
{
    CString strProgID = lpszProgID != NULL ? CString(lpszProgID) : m_strProgID;
    if (strProgID.IsEmpty())
        return;
    AfxOleRegisterServerClass(m_clsid, strProgID, strProgID);
}

BOOL COleObjectFactory::RegisterAll()
{
    BOOL bResult = TRUE;
    for (COleObjectFactory* p = s_pFirstFactory; p != NULL; p = p->m_pNextFactory)
    {
        if (!p->IsRegistered() && !IsEqualCLSID(p->m_clsid, CLSID_NULL) && !p->Register())
            bResult = FALSE;
    }
    return bResult;
}

void COleObjectFactory::RevokeAll()
{
    for (COleObjectFactory* p = s_pFirstFactory; p != NULL; p = p->m_pNextFactory)
        p->Revoke();
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister)
{
    BOOL bResult = TRUE;
    for (COleObjectFactory* p = s_pFirstFactory; p != NULL; p = p->m_pNextFactory)
    {
        if (IsEqualCLSID(p->m_clsid, CLSID_NULL))
            continue;
        if (bRegister)
            p->UpdateRegistry(NULL);
        else if (!AfxOleUnregisterClass(p->m_clsid, p->GetProgID()))
            bResult = FALSE;
    }
    return bResult;
}

CCmdTarget* COleObjectFactory::OnCreateObject()
{
    if (m_pRuntimeClass == NULL || !m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)))
        return NULL;
    return static_cast<CCmdTarget*>(m_pRuntimeClass->CreateObject());
}

HRESULT COleObjectFactory::CreateInstanceFor(LPUNKNOWN pUnkOuter, REFIID riid, LPVOID* ppvObject)
{
    if (ppvObject == NULL)
        return E_POINTER;
    *ppvObject = NULL;
    if (pUnkOuter != NULL)
        return CLASS_E_NOAGGREGATION;
    if (!VerifyUserLicense())
        return CLASS_E_NOTLICENSED;
    CCmdTarget* pTarget = NULL;
    try
    {
        pTarget = OnCreateObject();
    }
    catch (CException* e)
    {
        SCODE sc = COleException::Process(e);
        e->Delete();
        return sc;
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
    if (pTarget == NULL)
        return E_OUTOFMEMORY;
    HRESULT hr = pTarget->ExternalQueryInterface(&riid, ppvObject);
    // The creation's own reference goes: from now on the client's
    // references alone keep the object (none when the query failed, which
    // ends it).
    pTarget->InternalRelease();
    if (SUCCEEDED(hr))
        m_bCreatedOne = TRUE;
    return hr;
}

// ---- COleTemplateServer ------------------------------------------------------------------

COleTemplateServer::COleTemplateServer() : COleObjectFactory(CLSID_NULL, NULL, FALSE, NULL), m_pDocTemplate(NULL)
{
}

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance)
{
    ASSERT(pDocTemplate != NULL);
    m_clsid = clsid;
    m_pDocTemplate = pDocTemplate;
    m_bMultiInstance = bMultiInstance;
    m_pRuntimeClass = pDocTemplate->m_pDocClass;
    pDocTemplate->LoadTemplate();
    CString strProgID;
    pDocTemplate->GetDocString(strProgID, CDocTemplate::regFileTypeId);
    m_strProgID = strProgID;
}

void COleTemplateServer::UpdateRegistry(OLE_APPTYPE nAppType, LPCTSTR* rglpszRegister, LPCTSTR* rglpszOverwrite)
{
    // Extra entry templates are not offered: every server here writes the
    // same plain set of entries.
    ASSERT(rglpszRegister == NULL && rglpszOverwrite == NULL);
    (void)rglpszRegister;
    (void)rglpszOverwrite;
    if (m_pDocTemplate == NULL || m_strProgID.IsEmpty())
        return;
    CString strName;
    if (!m_pDocTemplate->GetDocString(strName, CDocTemplate::regFileTypeName))
        strName = m_strProgID;
    AfxOleRegisterServerClass(m_clsid, m_strProgID, strName, NULL,
                              nAppType == OAT_DISPATCH_OBJECT || nAppType == OAT_INPLACE_SERVER ||
                                  nAppType == OAT_SERVER);
}

void COleTemplateServer::UpdateRegistry(LPCTSTR lpszProgID)
{
    if (lpszProgID != NULL && *lpszProgID != '\0')
        m_strProgID = lpszProgID;
    UpdateRegistry(OAT_INPLACE_SERVER);
}

CCmdTarget* COleTemplateServer::OnCreateObject()
{
    if (m_pDocTemplate == NULL)
        return NULL;
    // The document is the client's: it stays hidden until the client (or
    // the program on the client's request) shows it.
    CDocument* pDoc = m_pDocTemplate->OpenDocumentFile(NULL, FALSE);
    return pDoc;
}

// ---- registry ----------------------------------------------------------------------------

static BOOL SetKeyValue(LPCSTR lpszKey, LPCSTR lpszValue)
{
    HKEY hKey = NULL;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, lpszKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE, NULL, &hKey,
                          NULL) != ERROR_SUCCESS)
        return FALSE;
    LONG lResult = ERROR_SUCCESS;
    if (lpszValue != NULL)
        lResult = ::RegSetValueExA(hKey, NULL, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)lstrlenA(lpszValue) + 1);
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

BOOL AFXAPI AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR lpszProgID, LPCTSTR lpszName, LPCTSTR lpszServerPath,
                                      BOOL bProgrammable)
{
    if (lpszProgID == NULL || *lpszProgID == '\0')
        return FALSE;
    CString strClsid = FxGuidText(clsid);
    if (strClsid.IsEmpty())
        return FALSE;
    CString strPath;
    if (lpszServerPath != NULL)
    {
        strPath = lpszServerPath;
    }
    else
    {
        char szPath[MAX_PATH];
        DWORD nLen = ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
        if (nLen == 0 || nLen >= MAX_PATH)
            return FALSE;
        strPath = szPath;
        // A Winelib program started from a Linux shell names itself by its
        // launcher script x.exe, which COM cannot start from inside Wine:
        // the server is the code beside it, x.exe.so.
        CString strCode = strPath + ".so";
        if (strPath.GetLength() > 4 && strPath.Right(4).CompareNoCase(".exe") == 0 &&
            ::GetFileAttributesA(strCode) != INVALID_FILE_ATTRIBUTES)
            strPath = strCode;
    }
    // COM starts the server with this text as its command line.
    if (strPath.Find(' ') >= 0 && strPath[0] != '"')
        strPath = "\"" + strPath + "\"";
    CString strName = lpszName != NULL && *lpszName != '\0' ? CString(lpszName) : CString(lpszProgID);
    CString strClsidKey = "CLSID\\" + strClsid;

    BOOL bResult = SetKeyValue(lpszProgID, strName);
    bResult = SetKeyValue(CString(lpszProgID) + "\\CLSID", strClsid) && bResult;
    bResult = SetKeyValue(strClsidKey, strName) && bResult;
    bResult = SetKeyValue(strClsidKey + "\\ProgID", lpszProgID) && bResult;
    bResult = SetKeyValue(strClsidKey + "\\LocalServer32", strPath) && bResult;
    if (bProgrammable)
        bResult = SetKeyValue(strClsidKey + "\\Programmable", NULL) && bResult;
    return bResult;
}

BOOL AFXAPI AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR lpszProgID)
{
    BOOL bResult = TRUE;
    CString strClsid = FxGuidText(clsid);
    if (!strClsid.IsEmpty())
    {
        LONG lResult = ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\" + strClsid);
        if (lResult != ERROR_SUCCESS && lResult != ERROR_FILE_NOT_FOUND)
            bResult = FALSE;
    }
    if (lpszProgID != NULL && *lpszProgID != '\0')
    {
        LONG lResult = ::RegDeleteTreeA(HKEY_CLASSES_ROOT, lpszProgID);
        if (lResult != ERROR_SUCCESS && lResult != ERROR_FILE_NOT_FOUND)
            bResult = FALSE;
    }
    return bResult;
}
