// QELSeam over the framework's test hook and the debug output
// (qelseamhook.h).
#include "qelseamhook.h"

#include "fxocc.h"

#include "qelseamfakes.h"

#include "fxctrl.h"
#include "fxdoc.h"
#include "fxole.h"
#include "fxinit.h"
#include "fxtesthook.h"
#include "qeltestsupport.h"

std::vector<std::string>& HookLogLines()
{
    // Being local to the function, the vector is built on first use, so a line logged during
    // static initialisation already finds it.
    static std::vector<std::string> lines;
    return lines;
}

void RecordLogLine(LPCSTR lpszText)
{
    HookLogLines().push_back(lpszText ? lpszText : "");
}

bool HookLogged(const std::string& line)
{
    for (const std::string& l : HookLogLines())
        if (l == line)
            return true;
    return false;
}

// Handles what is queued, including messages posted meanwhile, but does no idle processing. A
// WM_QUIT is removed and dropped, so it neither ends the loop nor reaches AfxPumpMessage.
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

bool PumpIdleUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32. At the time limit the condition gets one last chance.
        if (::GetTickCount() - start > timeoutMs)
            return done();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpUntilIdle();
    }
    return true;
}

// Also returns true when the thread has ended, so that a viewer that quits early doesn't use up
// the whole wait. The caller has to check which of the two happened.
bool PumpUntilViewerShows(CWinThread* pThread, DWORD timeoutMs)
{
    return PumpIdleUntil(
        [pThread] {
            return (pThread->m_pMainWnd != nullptr && ::IsWindowVisible(pThread->m_pMainWnd->m_hWnd)) ||
                   ::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_OBJECT_0;
        },
        timeoutMs);
}

int RunWithLanguageResources(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    if (!AfxOleInit())
        return 2;
    AfxEnableControlContainer();
    HINSTANCE hQelr = ::LoadLibraryA((ProgramDirectory() + "qelr.dll").c_str());
    if (hQelr == NULL)
        return 3;
    // Must come before the tests run, because resources are loaded from this module from here on.
    // Start-up failures return 2 or 3 without running a test.
    AfxSetResourceHandle(hQelr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Takes the pointer by reference and clears it, so a second call skips the deletion and only
// resets the main window and drains the queue.
void CloseTemplateWindow(CSingleDocTemplate*& pTemplate)
{
    if (pTemplate != nullptr) {
        pTemplate->CloseAllDocuments(FALSE);
        delete pTemplate;
        pTemplate = nullptr;
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    PumpUntilIdle();
}

// Goes down one level for each part: "alpha/onyx" finds "alpha" under hParent, then "onyx" under
// that. An empty path gives hParent itself, a part without a match null.
HTREEITEM FindTreePath(CTreeCtrl& tree, HTREEITEM hParent, const std::string& path, char separator)
{
    HTREEITEM h = hParent;
    size_t start = 0;
    while (h != nullptr && start < path.size()) {
        size_t end = path.find(separator, start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        HTREEITEM c = tree.GetChildItem(h);
        while (c != nullptr && part != (LPCTSTR)tree.GetItemText(c))
            c = tree.GetNextSiblingItem(c);
        h = c;
        start = end == std::string::npos ? path.size() : end + 1;
    }
    return h;
}

void QELSeam::Reset()
{
    FxTestHook::ClearRecords();
    HookLogLines().clear();
}

const std::vector<QELSeamMessage>& QELSeam::Messages()
{
    // The vector is shared by all calls and rebuilt in each, so a reference kept from an earlier
    // call shows the new content.
    static std::vector<QELSeamMessage> messages;
    messages.clear();
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        messages.push_back({QELSeamMessage::Text, 0, box.nType, std::string(), (LPCTSTR)box.strText});
    return messages;
}

const std::vector<std::string>& QELSeam::LogLines()
{
    return HookLogLines();
}

std::vector<unsigned> QELSeam::MessageNumbers()
{
    return {};
}

void QELSeam::PushAnswer(int nAnswer)
{
    FxTestHook::PushMessageBoxAnswer(nAnswer);
}
