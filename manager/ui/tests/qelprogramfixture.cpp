// The trace manager program's test fixture (see qelprogramfixture.h).
#include "qelprogramfixture.h"

#include "fxinit.h"
#include "fxole.h"
#include "qeldoc.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qeldbstatement.h"

#include <stdio.h>
#include <unistd.h>

namespace {

// The navigator with its tree reset as a refresh starts it (the root
// "Collections"), for tests that add the nodes themselves.
class FixtureNavView : public QELNavView
{
    DECLARE_DYNCREATE(FixtureNavView)
public:
    void Reset() { ResetTree(); }
};

IMPLEMENT_DYNCREATE(FixtureNavView, QELNavView)

ProgramTestApp theApp;
HINSTANCE g_hQelr = nullptr;
std::vector<std::string> g_log;

void CaptureLog(LPCSTR lpszText)
{
    g_log.push_back(lpszText);
}

std::string ProgramDir()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    szPath[n] = 0;
    return szPath;
}

}  // namespace

void ProgramTestApp::SetLogon(const std::string& user, const std::string& password, const std::string& service)
{
    m_strRepositoryUser = user.c_str();
    m_strRepositoryPassword = password.c_str();
    m_strRepositoryService = service.c_str();
}

void ProgramTestApp::ResetStart()
{
    SetLogon("", "", "");
    m_strConnectString = "";
    m_bAdminMode = FALSE;
    m_bNoCredentials = FALSE;
    m_bStartedByAutomation = FALSE;
    m_bStartUpDone = FALSE;
    m_bStartUpResult = FALSE;
    m_bStartUpRunning = FALSE;
}

ProgramTestApp& TestApp()
{
    return theApp;
}

HINSTANCE TestResources()
{
    return g_hQelr;
}

void PumpUntilIdle()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            continue;
        }
        AfxPumpMessage();
    }
}

void CaptureLogLine(LPCSTR lpszText)
{
    g_log.push_back(lpszText);
}

const std::vector<std::string>& LoggedLines()
{
    return g_log;
}

void ClearLog()
{
    g_log.clear();
}

bool Logged(const std::string& line)
{
    for (const std::string& l : g_log)
        if (l == line)
            return true;
    return false;
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        texts.push_back((LPCTSTR)box.strText);
    return texts;
}

// The repository fixture's message record, answered from the framework's
// message-box hook: these tests run the real message helpers.
void QELSeam::Reset()
{
    FxTestHook::ClearRecords();
}

const std::vector<QELSeamMessage>& QELSeam::Messages()
{
    static std::vector<QELSeamMessage> messages;
    messages.clear();
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        messages.push_back({QELSeamMessage::Text, 0, box.nType, std::string(), (LPCTSTR)box.strText});
    return messages;
}

const std::vector<std::string>& QELSeam::LogLines()
{
    return g_log;
}

std::vector<unsigned> QELSeam::MessageNumbers()
{
    return {};
}

void QELSeam::PushAnswer(int nAnswer)
{
    FxTestHook::PushMessageBoxAnswer(nAnswer);
}

bool TestConsole::Start(const std::string& config, std::string* why)
{
    // The console reads a Unix path; this program's C library writes one.
    std::string path = "/tmp/qelprogram_console_" + std::to_string(::GetCurrentProcessId()) + ".conf";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        *why = "cannot write " + path;
        return false;
    }
    fwrite(config.data(), 1, config.size(), f);
    fclose(f);
    m_strConfig = path;

    std::string exe = ProgramDir() + "console.exe.so";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    std::string reg = "\"" + exe + "\" /RegServer";
    if (!::CreateProcessA(nullptr, &reg[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        *why = "cannot start " + exe;
        return false;
    }
    ::WaitForSingleObject(pi.hProcess, 60000);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);

    std::string line = "\"" + exe + "\" /Config=" + path;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        *why = "cannot start " + exe;
        return false;
    }
    ::CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    // Ready once its object is in the running-object table; a console that
    // ends (a refused configuration) is reported at once.
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(L"ArduneQVXConsole", &clsid))) {
        *why = "ArduneQVXConsole is not registered";
        return false;
    }
    for (int i = 0; i < 600; ++i) {
        IUnknown* pUnknown = nullptr;
        if (SUCCEEDED(::GetActiveObject(clsid, nullptr, &pUnknown)) && pUnknown) {
            pUnknown->Release();
            return true;
        }
        if (::WaitForSingleObject(m_hProcess, 100) == WAIT_OBJECT_0) {
            *why = "the console ended at start";
            return false;
        }
    }
    *why = "the console never offered its object";
    return false;
}

void TestConsole::Stop()
{
    if (m_hProcess == NULL)
        return;
    if (HWND hWnd = ::FindWindowA("ArduneQVXConsoleWindow", nullptr))
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    // The console's last releases of our objects are calls into this
    // thread, so keep its messages moving while the console ends.
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 60000 &&
           ::MsgWaitForMultipleObjects(1, &m_hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    ::CloseHandle(m_hProcess);
    m_hProcess = NULL;
    if (!m_strConfig.empty())
        unlink(m_strConfig.c_str());
    m_strConfig.clear();
}

namespace qeltest {

void FrameTest::SetUp()
{
    RepositoryTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    AfxSetResourceHandle(g_hQelr);
    FxTestHook::Enable(TRUE);
    Seed();
    TestApp().ResetStart();
    TestApp().SetLogon(db_->User(), db_->Password(), db_->Service());
    g_log.clear();
    AfxSetDebugOutputHook(CaptureLog);
}

void FrameTest::TearDown()
{
    CloseWindow();
    AfxSetDebugOutputHook(nullptr);
    FxTestHook::Enable(FALSE);
    TestApp().ResetStart();
    RepositoryTest::TearDown();
}

void FrameTest::OpenWindow()
{
    m_pTemplate = new CSingleDocTemplate(IDR_QEL_MAINFRAME, RUNTIME_CLASS(QELDoc), RUNTIME_CLASS(QELMainFrame),
                                         RUNTIME_CLASS(FixtureNavView));
    ASSERT_NE(nullptr, m_pTemplate->OpenDocumentFile(nullptr));
    m_pFrame = dynamic_cast<QELMainFrame*>(TestApp().m_pMainWnd);
    ASSERT_NE(nullptr, m_pFrame);
    m_pNav = m_pFrame->GetNavView();
    ASSERT_NE(nullptr, m_pNav);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER);
    PumpUntilIdle();
}

void FrameTest::CloseWindow()
{
    if (m_pTemplate != nullptr) {
        m_pTemplate->CloseAllDocuments(FALSE);
        delete m_pTemplate;
        m_pTemplate = nullptr;
    }
    TestApp().m_pMainWnd = nullptr;
    m_pFrame = nullptr;
    m_pNav = nullptr;
    PumpUntilIdle();
}

void FrameTest::Exec(const char* sql, const std::vector<Arg>& binds)
{
    QELRepositoryUpdate work;
    PimoResult r = Change(sql, binds);
    ASSERT_TRUE(r.Succeeded()) << sql << "\n" << r.GetErrorText().GetString();
    r = work.Commit();
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
}

void FrameTest::AddSeededNodes()
{
    CStringList alphaServices, none;
    alphaServices.AddTail("orcl");
    alphaServices.AddTail("test");
    static_cast<FixtureNavView*>(m_pNav)->Reset();
    m_pNav->AddNode("alpha", alphaServices);
    m_pNav->AddNode("beta", none);
    PumpUntilIdle();
}

HTREEITEM FrameTest::Find(const std::string& path)
{
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    HTREEITEM h = TVI_ROOT;
    size_t start = 0;
    while (h != nullptr && start < path.size()) {
        size_t bar = path.find('|', start);
        std::string part = path.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        HTREEITEM c = tree.GetChildItem(h);
        while (c != nullptr && part != (LPCTSTR)tree.GetItemText(c))
            c = tree.GetNextSiblingItem(c);
        h = c;
        start = bar == std::string::npos ? path.size() : bar + 1;
    }
    return h;
}

void FrameTest::Select(const std::string& path)
{
    HTREEITEM h = Find(path);
    ASSERT_NE(nullptr, h) << path;
    m_pNav->GetTreeCtrl().SelectItem(h);
    m_pFrame->SetActiveView(m_pNav, FALSE);
    PumpUntilIdle();
}

bool FrameTest::Enabled(UINT nID)
{
    CCmdUI state;
    state.m_nID = nID;
    state.m_bEnabled = FALSE;
    if (!state.DoUpdate(m_pFrame, FALSE))
        return false;
    return state.m_bEnabled != FALSE;
}

std::vector<UINT> FrameTest::MenuIds(int nPopup)
{
    std::vector<UINT> ids;
    HMENU hPopup = ::GetSubMenu(::GetMenu(m_pFrame->GetSafeHwnd()), nPopup);
    for (int i = 0; hPopup && i < ::GetMenuItemCount(hPopup); ++i)
        ids.push_back(::GetMenuItemID(hPopup, i) == (UINT)-1 ? 0 : ::GetMenuItemID(hPopup, i));
    return ids;
}

std::vector<std::string> FrameTest::MenuBar()
{
    std::vector<std::string> names;
    HMENU hBar = ::GetMenu(m_pFrame->GetSafeHwnd());
    for (int i = 0; hBar && i < ::GetMenuItemCount(hBar); ++i) {
        char sz[64] = "";
        ::GetMenuStringA(hBar, i, sz, sizeof sz, MF_BYPOSITION);
        names.push_back(sz);
    }
    return names;
}

}  // namespace qeltest

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    std::string dll = ProgramDir() + "qelr.dll";
    g_hQelr = ::LoadLibraryA(dll.c_str());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
