// QELDoc: creation (the repository manager's check of the program's
// component), the dispatch interface, the running-object table entry and the
// console registration; QELOleServerItem, the embedded item that shows
// nothing; RunRepositoryManager.
#include "qeldoc.h"

#include "consoledriver.h"
#include "drox.h"
#include "qelapp.h"
#include "qelmainframe.h"
#include "qeloleserveritem.h"
#include "qelrestext.h"

// The deferred start of the main window (QELApp::StartUp).
#define WM_QEL_STARTUP (WM_USER + 107)

// {846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}
const CLSID CLSID_QELDoc = {0x846f0d06, 0x9103, 0x4b1a, {0xb8, 0x7d, 0xab, 0xfb, 0x73, 0xc7, 0xa8, 0xb0}};
// {E814A716-653A-4B22-AFD3-C27A576919AA}
const IID IID_IQELDoc = {0xe814a716, 0x653a, 0x4b22, {0xaf, 0xd3, 0xc2, 0x7a, 0x57, 0x69, 0x19, 0xaa}};

namespace {

// The log lines in RegisterRunningObject spell this name out themselves, so they keep showing it
// even when text 164 supplies another ProgID.
const char PROGID_DEFAULT[] = "Ardune.Trace.1.5.5";

// Both the running-object registration and the call to the console take their ProgID from here, so
// the class that is registered and the name that is announced stay the same.
LythString NotificationProgID()
{
    return QELResText(164, PROGID_DEFAULT);
}

}  // namespace

IMPLEMENT_DYNCREATE(QELDoc, COleServerDoc)

BEGIN_MESSAGE_MAP(QELDoc, COleServerDoc)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(QELDoc, COleServerDoc)
    DISP_FUNCTION(QELDoc, "JobNotification", JobNotification, VT_EMPTY, VTS_VARIANT)
    DISP_FUNCTION(QELDoc, "StatusChange", StatusChange, VT_EMPTY, VTS_VARIANT)
    DISP_FUNCTION(QELDoc, "SetLogonInfoEx", SetLogonInfoEx, VT_EMPTY,
                  VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(QELDoc, COleServerDoc)
    INTERFACE_PART(QELDoc, IID_IQELDoc, Dispatch)
END_INTERFACE_MAP()

QELDoc::QELDoc() : m_dwRegister(0), m_viewerSessions(10), m_pEmbeddedItem(nullptr), m_bFlushing(FALSE)
{
    // Needed before RegisterRunningObject can obtain the document's dispatch interface.
    EnableAutomation();
}

QELDoc::~QELDoc()
{
    // GetNext moves pos on before the returned session is deleted, so the walk never touches a
    // freed element. The list holds bare pointers and deletes nothing itself.
    for (POSITION pos = m_viewerSessions.GetHeadPosition(); pos != nullptr;)
        delete m_viewerSessions.GetNext(pos);
    m_viewerSessions.RemoveAll();
}

void QELDoc::Serialize(CArchive&)
{
    // The document's data is the repository: nothing goes to files.
}

BOOL QELDoc::SaveModified()
{
    // TRUE lets the framework close the document without asking to save, which fits a Serialize
    // that writes nothing.
    return TRUE;
}

BOOL QELDoc::OnNewDocument()
{
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    // An administrator skips the repository manager only when this text is empty; with a connect
    // string the administrator passes the same check as everyone else. Each FALSE below comes
    // after a message and abandons the new document.
    LythString strConnect = QELApp::GetConnectString();
    // Without console credentials an administrator works without repository.
    if (QELApp::IsAdminMode() && strConnect.IsEmpty())
        return TRUE;
    if (!QELApp::IsAdminMode() && QELApp::HasNoCredentials()) {
        QELApp::DisplayMessage(11, MB_ICONERROR);
        return FALSE;
    }
    if (!RunRepositoryManager(strConnect)) {
        QELApp::DisplayMessage(47, 0);
        return FALSE;
    }
    return TRUE;
}

COleServerItem* QELDoc::OnGetEmbeddedItem()
{
    if (m_pEmbeddedItem == nullptr)
        m_pEmbeddedItem = new QELOleServerItem(this, TRUE);
    return m_pEmbeddedItem;
}

CObList& QELDoc::GetViewerSessions()
{
    return m_viewerSessions;
}

QELProgressDlg* QELDoc::GetRunningProgressDlg()
{
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    // No main frame gives the same answer as a frame with no operation running.
    return pFrame ? pFrame->GetRunningProgressDlg() : nullptr;
}

void QELDoc::RegisterRunningObject(int nRevoke)
{
    // Revoking uses the cookie of the last registration and clears it even when the call fails, so
    // a stale cookie is not used twice.
    if (nRevoke != 0) {
        if (FAILED(RevokeActiveObject(m_dwRegister, nullptr)))
            QELApp::LogText("RevokeActiveObject failed for Ardune.Trace.1.5.5\n");
        m_dwRegister = 0;
        return;
    }

    bool bFailed = false;
    IUnknown* pUnknown = nullptr;
    // FALSE asks for the pointer without an added reference, so pDispatch is not released here;
    // only pUnknown, which QueryInterface counted, is.
    IDispatch* pDispatch = GetIDispatch(FALSE);
    if (pDispatch == nullptr || FAILED(pDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)))) {
        QELApp::LogText("Failed to find IUnknown for Ardune.Trace.1.5.5 in QELDoc.\n");
        bFailed = true;
    } else {
        LythString strProgID = NotificationProgID();
        WCHAR wszProgID[128];
        CLSID clsid;
        // The length -1 converts the terminating null too, so a ProgID may have at most 127 wide
        // characters; a longer one makes the conversion return 0 and takes the failure path.
        if (MultiByteToWideChar(CP_ACP, 0, strProgID.GetString(), -1, wszProgID, 128) == 0 ||
            FAILED(CLSIDFromProgID(wszProgID, &clsid))) {
            QELApp::LogText("CLSIDFromProgID failed in QELDoc.\n");
            bFailed = true;
        } else if (FAILED(RegisterActiveObject(pUnknown, clsid, ACTIVEOBJECT_STRONG, &m_dwRegister))) {
            QELApp::LogText("RegisterActiveObject failed for Ardune.Trace.1.5.5\n");
            m_dwRegister = 0;
            bFailed = true;
        }
        // The strong registration holds its own reference until it is revoked, so this one can go
        // whether or not registering succeeded.
        pUnknown->Release();
    }
    // One message covers all the failures above; the log tells which step it was.
    if (bFailed)
        QELApp::DisplayMessage(6, MB_ICONERROR);
}

BOOL QELDoc::RegisterForNotifications()
{
    // The session is up when the start-up calls this: notifications that
    // came before it are handled now, before the console sends its queue.
    FlushPendingNotifications();

    QELApp::LogText("Registering Trace in the Running Object Table...\n");
    // Comes before RegisterApplication so that the document can already be found when the console
    // starts sending. A failure here shows its message but does not stop the steps below.
    RegisterRunningObject(0);
    if (QELMainFrame* pFrame = QELMainFrame::GetMainFrame())
        pFrame->SetStatusText(QELResText(238, "Retrieving Pending Job Notifications..."));

    ConsoleDriver driver;
    if (!QELApp::AttachConsole(driver))
        return FALSE;
    try {
        LythString strProgID = NotificationProgID();
        QELApp::LogText("Flushing Tavo Job Notifications...\n");
        if (!driver.RegisterApplication(strProgID.GetString()))
            return FALSE;
    } catch (COleException* e) {
        // MFC exceptions caught by pointer must be freed with Delete.
        e->Delete();
        QELApp::LogText("OLE Exception: Failed to flush queued Tavo job notifications.\n");
        return FALSE;
    }
    return TRUE;
}

// The empty handler holds its place in the dispatch map: DISPIDs follow position, so dropping its
// entry would move SetLogonInfoEx from 3 to 2.
void QELDoc::StatusChange(const VARIANT&)
{
}

void QELDoc::SetLogonInfoEx(LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR)
{
    // The seven texts (a password among them) are neither kept nor logged:
    // the program takes its repository logon from the console itself.
    QELApp::LogText("SetLogonInfoEx() called by Tavo\n");
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == NULL)
        return;
    // The start-up message is posted, not sent, so this call returns to the console before the
    // start-up runs from the message loop.
    pMainWnd->ShowWindow(SW_SHOW);
    ::PostMessage(pMainWnd->GetSafeHwnd(), WM_QEL_STARTUP, 0, 0);
}

BOOL RunRepositoryManager(const LythString& strConnect)
{
    // Any status but DROX_OK becomes FALSE, and the status itself is not passed on; OnNewDocument
    // answers it with message 47.
    return drox_repository_manager(1, "KIVO", strConnect.GetString(), 1, 0, nullptr) == DROX_OK;
}
