// A small automation server built from the framework, started by the
// cross-process tests (ole_server_test.cpp):
//
//   ole_testserver.exe.so /Register     writes its registry entries, ends (0)
//   ole_testserver.exe.so /Unregister   removes them, ends (0)
//   ole_testserver.exe.so -Embedding    as COM starts it for a client
//
// Its document template is connected to a COleTemplateServer as a
// multi-instance server; each client's object is a new, hidden document
// whose dispatch map answers the tests' calls.  The program ends when the
// client lets go of its document.
#include "framework.h"
#include "ole_testserver.h"

class OleTestDoc : public COleServerDoc
{
    DECLARE_DYNCREATE(OleTestDoc)
public:
    OleTestDoc() { EnableAutomation(); }

    long GetProcessId() { return (long)::GetCurrentProcessId(); }
    CString Greet(LPCTSTR lpszName) { return CString("Hello, ") + lpszName; }
    BOOL IsVisible()
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        return pMainWnd != NULL && pMainWnd->IsWindowVisible();
    }
    BOOL IsUserControl() { return AfxOleGetUserCtrl(); }
    // Fills the out texts the way a console does: the old text is freed.
    BOOL Swap(BSTR* pFirst, BSTR* pSecond)
    {
        BSTR bstr = *pFirst;
        *pFirst = *pSecond;
        *pSecond = bstr;
        return TRUE;
    }
    void Refuse(LPCTSTR lpszWhy) { AfxThrowOleDispatchException(42, lpszWhy); }
    // As a program does once a client has started it: the document goes
    // into the running-object table and the main window shows.  Answers
    // the main window.
    long ShowAndRegister()
    {
        IUnknown* pUnknown = NULL;
        GetIDispatch(FALSE)->QueryInterface(IID_IUnknown, (void**)&pUnknown);
        ::RegisterActiveObject(pUnknown, CLSID_OleTestServer, ACTIVEOBJECT_STRONG, &m_dwRegister);
        pUnknown->Release();
        CWnd* pMainWnd = AfxGetMainWnd();
        pMainWnd->ShowWindow(SW_SHOW);
        return (long)(LONG_PTR)pMainWnd->m_hWnd;
    }
    // Revoked when the view goes, as a program's navigator does.
    void RevokeRunning()
    {
        if (m_dwRegister != 0)
            ::RevokeActiveObject(m_dwRegister, NULL);
        m_dwRegister = 0;
    }
    DWORD m_dwRegister = 0;

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

IMPLEMENT_DYNCREATE(OleTestDoc, COleServerDoc)

BEGIN_DISPATCH_MAP(OleTestDoc, COleServerDoc)
    DISP_FUNCTION(OleTestDoc, "GetProcessId", GetProcessId, VT_I4, VTS_NONE)
    DISP_FUNCTION(OleTestDoc, "Greet", Greet, VT_BSTR, VTS_BSTR)
    DISP_FUNCTION(OleTestDoc, "IsVisible", IsVisible, VT_BOOL, VTS_NONE)
    DISP_FUNCTION(OleTestDoc, "IsUserControl", IsUserControl, VT_BOOL, VTS_NONE)
    DISP_FUNCTION(OleTestDoc, "Swap", Swap, VT_BOOL, VTS_PBSTR VTS_PBSTR)
    DISP_FUNCTION(OleTestDoc, "Refuse", Refuse, VT_EMPTY, VTS_BSTR)
    DISP_FUNCTION(OleTestDoc, "ShowAndRegister", ShowAndRegister, VT_I4, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(OleTestDoc, COleServerDoc)
    INTERFACE_PART(OleTestDoc, IID_IOleTestServerDoc, Dispatch)
END_INTERFACE_MAP()

class OleTestView : public CView
{
    DECLARE_DYNCREATE(OleTestView)
public:
    void OnDraw(CDC*) override {}

protected:
    afx_msg void OnDestroy()
    {
        if (OleTestDoc* pDoc = dynamic_cast<OleTestDoc*>(GetDocument()))
            pDoc->RevokeRunning();
        CView::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OleTestView, CView)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(OleTestView, CView)

class OleTestFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(OleTestFrame)
};

IMPLEMENT_DYNCREATE(OleTestFrame, CFrameWnd)

class OleTestApp : public CWinApp
{
public:
    OleTestApp() : CWinApp("OLE Test Server") {}

    BOOL InitInstance() override
    {
        if (!AfxOleInit())
            return FALSE;
        CSingleDocTemplate* pTemplate = new CSingleDocTemplate(
            1, RUNTIME_CLASS(OleTestDoc), RUNTIME_CLASS(OleTestFrame), RUNTIME_CLASS(OleTestView));
        pTemplate->m_strDocStrings = OLE_TEST_SERVER_DOCSTRING;
        AddDocTemplate(pTemplate);
        m_server.ConnectTemplate(CLSID_OleTestServer, pTemplate, TRUE);

        CString strLine = m_lpCmdLine;
        if (strLine.Find("/Unregister") >= 0)
        {
            m_nExitCode = COleObjectFactory::UpdateRegistryAll(FALSE) ? 0 : 1;
            return FALSE;
        }
        CCommandLineInfo cmdInfo;
        ParseCommandLine(cmdInfo);
        if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated)
        {
            // Nothing exists until a client asks for a document.
            COleTemplateServer::RegisterAll();
            return TRUE;
        }
        m_server.UpdateRegistry(OAT_DISPATCH_OBJECT);
        COleObjectFactory::UpdateRegistryAll();
        m_nExitCode = 0;
        return FALSE;
    }

    // Like the system's servers it leaves OLE's end to the framework: the
    // factory withdraws itself when the application object goes.
    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_nExitCode;
    }

    COleTemplateServer m_server;
    int m_nExitCode = 0;
};

OleTestApp theApp;
