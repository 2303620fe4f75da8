// QELApp's message helpers: the message text of "QELW" (or its fallbacks)
// in a box captioned with the program's caption, owned by the thread's main
// window, with style 0 meaning a warning; and the log line that goes to the
// debug output while no log window exists.  Boxes are answered by the
// framework's test hook.
#include "qelgtest.h"
#include "fxinit.h"
#include "qelapp.h"

#include <string>

namespace {

// The application object of this test program.
QELApp theApp;

const char* const kCaption = "Ardune Trace Manager Version 1.5.5";

HINSTANCE g_hQelr = NULL;

class AppMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, g_hQelr) << "qelr.dll beside the test program";
        AfxSetResourceHandle(g_hQelr);
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override
    {
        FxTestHook::Enable(FALSE);
        AfxSetResourceHandle(::GetModuleHandle(NULL));
    }
    static FxMessageBoxRecord OnlyBox()
    {
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        EXPECT_EQ(1u, boxes.size());
        return boxes.empty() ? FxMessageBoxRecord() : boxes[0];
    }
};

TEST_F(AppMessages, MessageBoxesOfNumberedMessages)
{
    struct Case {
        const char* id;
        int (*show)();
        int answer;             // the button the hook presses (0: the default)
        const char* text;       // the whole text, or with textContains a part of it
        bool textContains;
        UINT type;
    };
    const Case cases[] = {
        {"style-0-is-a-warning", [] { return QELApp::DisplayMessage(38, 0); }, 0,
         "The trace repository could not be read.", false, MB_ICONWARNING},
        {"printf-arguments-fill-the-text", [] {
             return QELApp::DisplayMessage(4, MB_ICONWARNING | MB_RETRYCANCEL, "C:\\home\\x");
         }, IDRETRY, "C:\\home\\x", true, MB_ICONWARNING | MB_RETRYCANCEL},
        {"question-answers-the-button", [] { return QELApp::DisplayMessage(26, MB_ICONQUESTION | MB_YESNO); },
         IDNO, "Run Discovery now?", true, MB_ICONQUESTION | MB_YESNO},
        {"missing-number-shows-string-153", [] { return QELApp::DisplayMessage(9999, MB_ICONERROR); }, 0,
         "Error Loading Message 9999", false, MB_ICONERROR},
        {"result-text-follows-a-newline", [] {
             PimoResult failure;
             failure.SetFailure("Database error:\n100% wrong", 1, 0);
             return QELApp::DisplayMessageResult(35, failure, 0);
         }, 0, "The record could not be added to the trace repository.\nDatabase error:\n100% wrong", false,
         MB_ICONWARNING},
        {"text-as-it-is", [] { return QELApp::DisplayText("No nodes: 100%s"); }, 0, "No nodes: 100%s", false,
         MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        if (c.answer)
            FxTestHook::PushMessageBoxAnswer(c.answer);
        int answer = c.show();
        FxMessageBoxRecord box = OnlyBox();
        EXPECT_EQ(c.answer ? c.answer : IDOK, answer);
        if (c.textContains)
            EXPECT_NE(-1, box.strText.Find(c.text)) << (LPCTSTR)box.strText;
        else
            EXPECT_STREQ(c.text, (LPCTSTR)box.strText);
        EXPECT_STREQ(kCaption, (LPCTSTR)box.strCaption);
        EXPECT_EQ(c.type, box.nType);
        EXPECT_EQ(NULL, box.hWndOwner) << "no main window yet";
    }
}

TEST_F(AppMessages, WithoutString153TheLiteralFallbackShows)
{
    AfxSetResourceHandle(::GetModuleHandle(NULL));   // a module without the program's strings
    QELApp::DisplayMessage(9999, 0);
    FxMessageBoxRecord box = OnlyBox();
    EXPECT_STREQ("Fatal Error Displaying Message 9999", (LPCTSTR)box.strText);
}

TEST_F(AppMessages, TheMainWindowOwnsTheBox)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    theApp.m_pMainWnd = &frame;
    QELApp::DisplayMessage(38, 0);
    theApp.m_pMainWnd = nullptr;
    EXPECT_EQ(frame.GetSafeHwnd(), OnlyBox().hWndOwner);
    frame.DestroyWindow();
}

std::string g_debugOutput;

void CaptureDebugOutput(LPCSTR lpszText)
{
    g_debugOutput += lpszText;
}

TEST(AppLog, LinesGoToTheDebugOutputWhileNoLogWindowExists)
{
    g_debugOutput.clear();
    AFX_DEBUG_OUTPUT_HOOK previous = AfxSetDebugOutputHook(CaptureDebugOutput);
    QELApp::LogText("QELCollection::GetID Failed.\nDatabase error: 100%s\n");
    AfxSetDebugOutputHook(previous);
    EXPECT_EQ("QELCollection::GetID Failed.\nDatabase error: 100%s\n", g_debugOutput);
}

}  // namespace

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR)"", SW_HIDE);
    // The language resource library beside the program, as the start-up
    // loads it.
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    lstrcpyA(szPath + n, "qelr.dll");
    g_hQelr = ::LoadLibraryA(szPath);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
