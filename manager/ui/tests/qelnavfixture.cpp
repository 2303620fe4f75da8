// The navigator and property view tests' fixture (see qelnavfixture.h).
#include "qelnavfixture.h"

#include "fxinit.h"
#include "fxole.h"

#include <cstdio>
#include "qelnavview.h"
#include "qelpropview.h"
#include "qelr_res.h"

namespace {

NavTestApp theApp;
HINSTANCE g_hQelr = nullptr;

std::vector<std::string> g_log;

void CaptureLog(LPCSTR lpszText)
{
    g_log.push_back(lpszText);
}

}  // namespace

NavTestApp& TestApp()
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
            // A main window's end posts it; the tests must not see it.
            ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            continue;
        }
        AfxPumpMessage();
    }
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

namespace {

std::string ProgramDir()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    szPath[n] = 0;
    return szPath;
}

bool RunAndWait(std::string line)
{
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return true;
}

}  // namespace

bool NavTestConsole::Start(const std::string& config, std::string* why)
{
    // The console reads a Unix path; this program's C library writes one.
    m_strConfig = "/tmp/qelnav_console_" + std::to_string(::GetCurrentProcessId()) + ".conf";
    FILE* f = fopen(m_strConfig.c_str(), "wb");
    if (!f) {
        *why = "cannot write " + m_strConfig;
        return false;
    }
    fwrite(config.data(), 1, config.size(), f);
    fclose(f);
    const std::string exe = "\"" + ProgramDir() + "console.exe.so\"";
    if (!RunAndWait(exe + " /RegServer")) {
        *why = "cannot start " + exe;
        return false;
    }
    std::string line = exe + " /Config=" + m_strConfig;
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        *why = "cannot start " + exe;
        return false;
    }
    ::CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(L"ArduneQVXConsole", &clsid))) {
        *why = "ArduneQVXConsole is not registered";
        return false;
    }
    // Ready once its object is in the running-object table; a console that
    // ends (a refused configuration) is reported at once.
    for (;;) {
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
}

void NavTestConsole::Stop()
{
    if (m_hProcess == nullptr)
        return;
    if (HWND hWnd = ::FindWindowA("ArduneQVXConsoleWindow", nullptr))
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(m_hProcess, INFINITE);
    ::CloseHandle(m_hProcess);
    m_hProcess = nullptr;
    remove(m_strConfig.c_str());
}

IMPLEMENT_DYNCREATE(NavTestDoc, CDocument)

IMPLEMENT_DYNCREATE(NavTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(NavTestFrame, CFrameWnd)
    ON_COMMAND(ID_QEL_COLLECTION_LIKE, OnCreateLike)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMsg)
END_MESSAGE_MAP()

BOOL NavTestFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(200, 50), pContext))
        return FALSE;
    return m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(QELPropView), CSize(0, 0), pContext);
}

void NavTestFrame::OnCreateLike()
{
    m_commands.push_back(ID_QEL_COLLECTION_LIKE);
}

LRESULT NavTestFrame::OnInitMenuPopupMsg(WPARAM wParam, LPARAM)
{
    HMENU hMenu = (HMENU)wParam;
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
        ids.push_back(::GetMenuItemID(hMenu, i) == (UINT)-1 ? 0 : ::GetMenuItemID(hMenu, i));
    m_menus.push_back(ids);
    ::EndMenu();
    return 0;
}

namespace qeltest {

void NavTest::SetUp()
{
    RepositoryTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    AfxSetResourceHandle(g_hQelr);
    FxTestHook::Enable(TRUE);
    Seed();
    g_log.clear();
    AfxSetDebugOutputHook(CaptureLog);
}

void NavTest::TearDown()
{
    CloseWindow();
    AfxSetDebugOutputHook(nullptr);
    FxTestHook::Enable(FALSE);
    TestApp().SetRepositoryUser("");
    TestApp().SetAdminMode(FALSE);
    RepositoryTest::TearDown();
}

void NavTest::OpenWindow()
{
    m_pTemplate = new CSingleDocTemplate(0xE0FF, RUNTIME_CLASS(NavTestDoc), RUNTIME_CLASS(NavTestFrame),
                                         RUNTIME_CLASS(QELNavView));
    ASSERT_NE(nullptr, m_pTemplate->OpenDocumentFile(nullptr));
    m_pFrame = static_cast<NavTestFrame*>(TestApp().m_pMainWnd);
    ASSERT_NE(nullptr, m_pFrame);
    m_pNav = static_cast<QELNavView*>(m_pFrame->m_wndSplitter.GetPane(0, 0));
    m_pProp = static_cast<QELPropView*>(m_pFrame->m_wndSplitter.GetPane(0, 1));
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER);
    PumpUntilIdle();
}

void NavTest::CloseWindow()
{
    if (m_pTemplate != nullptr) {
        m_pTemplate->CloseAllDocuments(FALSE);
        delete m_pTemplate;
        m_pTemplate = nullptr;
    }
    TestApp().m_pMainWnd = nullptr;
    m_pFrame = nullptr;
    m_pNav = nullptr;
    m_pProp = nullptr;
    PumpUntilIdle();
}

std::vector<std::string> NavTest::Dump()
{
    std::vector<std::string> lines;
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    struct Walker {
        CTreeCtrl& tree;
        std::vector<std::string>& lines;
        void Walk(HTREEITEM h, int depth)
        {
            for (; h != nullptr; h = tree.GetNextSiblingItem(h)) {
                QELTreeItem* p = reinterpret_cast<QELTreeItem*>(tree.GetItemData(h));
                int image = -1, selected = -1;
                tree.GetItemImage(h, image, selected);
                std::string line(depth * 2, ' ');
                line += (LPCTSTR)tree.GetItemText(h);
                line += " kind=" + std::to_string(p ? p->GetKind() : -1);
                line += " image=" + std::to_string(image);
                if (selected != image)
                    line += " selected-image=" + std::to_string(selected);
                line += " data=" + std::to_string(p ? p->GetData() : -1);
                if (tree.GetItemState(h, TVIS_BOLD) & TVIS_BOLD)
                    line += " bold";
                lines.push_back(line);
                Walk(tree.GetChildItem(h), depth + 1);
            }
        }
    } walker{tree, lines};
    walker.Walk(tree.GetRootItem(), 0);
    return lines;
}

HTREEITEM NavTest::Find(const std::string& path)
{
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    HTREEITEM h = tree.GetRootItem();
    size_t start = 0;
    while (h != nullptr && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        HTREEITEM c = tree.GetChildItem(h);
        while (c != nullptr && part != (LPCTSTR)tree.GetItemText(c))
            c = tree.GetNextSiblingItem(c);
        h = c;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return h;
}

void NavTest::Select(const std::string& path)
{
    HTREEITEM h = Find(path);
    ASSERT_NE(nullptr, h) << path;
    m_pNav->GetTreeCtrl().SelectItem(h);
    PumpUntilIdle();
}

const std::vector<std::string>& NavTest::Log()
{
    return g_log;
}

void NavTest::ClearLog()
{
    g_log.clear();
}

bool NavTest::Logged(const std::string& line)
{
    for (const std::string& l : g_log)
        if (l == line)
            return true;
    return false;
}

void NavTest::Exec(const char* sql, const std::vector<Arg>& binds)
{
    PimoResult r = Change(sql, binds);
    ASSERT_TRUE(r.Succeeded()) << sql << "\n" << r.GetErrorText().GetString();
}

}  // namespace qeltest

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    // The language resource library beside the program, as the start-up
    // loads it.
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    lstrcpyA(szPath + n, "qelr.dll");
    g_hQelr = ::LoadLibraryA(szPath);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
