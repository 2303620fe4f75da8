// The log window: where it opens and how it looks, what a log line becomes
// in it, that logging never takes the focus, and that closing it ends the
// logging to it.
#include "qelprogramfixture.h"

#include "qellogwnd.h"

namespace {

class LogWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(TestResources());
        FxTestHook::Enable(TRUE);
        ClearLog();
        AfxSetDebugOutputHook(CaptureLogLine);
        TestApp().CreateLogWindow();
        m_pLog = TestApp().GetLogWindow();
        ASSERT_NE(nullptr, m_pLog);
        ASSERT_NE(nullptr, m_pLog->GetLogView());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (TestApp().GetLogWindow())
            TestApp().GetLogWindow()->DestroyWindow();
        PumpUntilIdle();
        AfxSetDebugOutputHook(nullptr);
        FxTestHook::Enable(FALSE);
    }
    CString ViewText()
    {
        CString str;
        m_pLog->GetLogView()->GetWindowText(str);
        return str;
    }
    QELLogFrame* m_pLog = nullptr;
};

TEST_F(LogWindow, OpensInTheLowerRightOfTheScreen)
{
    int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    CRect rect;
    m_pLog->GetWindowRect(&rect);
    EXPECT_EQ(CRect((int)(cx * 0.5), (int)(cy * 0.7), cx, cy), rect);
    CString strTitle;
    m_pLog->GetWindowText(strTitle);
    EXPECT_STREQ("Ardune Trace Log Window", (LPCTSTR)strTitle);
    DWORD dwStyle = m_pLog->GetStyle();
    for (DWORD bit : {(DWORD)WS_POPUP, (DWORD)WS_VISIBLE, (DWORD)WS_CAPTION, (DWORD)WS_SYSMENU,
                      (DWORD)WS_THICKFRAME}) {
        SCOPED_TRACE(bit);
        EXPECT_EQ(bit, dwStyle & bit);
    }
    // The view fills the client area and is read-only.
    CRect client, view;
    m_pLog->GetClientRect(&client);
    m_pLog->GetLogView()->GetWindowRect(&view);
    EXPECT_EQ(client.Size(), view.Size());
    EXPECT_EQ((DWORD)ES_READONLY, m_pLog->GetLogView()->GetStyle() & ES_READONLY);
    EXPECT_EQ((DWORD)ES_MULTILINE, m_pLog->GetLogView()->GetStyle() & ES_MULTILINE);
}

TEST_F(LogWindow, LinesAppendWithCarriageReturns)
{
    struct Case {
        const char* id;
        std::vector<const char*> lines;
        const char* text;   // the view's whole text afterwards
    };
    const Case cases[] = {
        {"two-one-letter-lines", {"a\n", "b\n"}, "a\r\nb\r\n"},
        {"line-without-end-continues", {"Stopping ", "Collection Id: 3\n"}, "Stopping Collection Id: 3\r\n"},
        {"crlf-gets-an-extra-cr", {"x\r\n"}, "x\r\r\n"},
        {"percent-is-plain-text", {"100%s done\n"}, "100%s done\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TestApp().GetLogWindow()->DestroyWindow();
        PumpUntilIdle();
        TestApp().CreateLogWindow();
        m_pLog = TestApp().GetLogWindow();
        ASSERT_NE(nullptr, m_pLog);
        for (const char* line : c.lines)
            QELApp::LogText(line);
        EXPECT_STREQ(c.text, (LPCTSTR)ViewText());
        EXPECT_EQ(lstrlenA(c.text), m_pLog->GetLogView()->GetEndPos());
    }
    EXPECT_TRUE(LoggedLines().empty()) << "lines went to the window, not the debugger";
}

// A long run's log: nothing is lost silently past the edit control's
// default 30,000 characters; past what the view keeps the oldest whole
// lines go and the first line says so, and the latest lines all stay.
TEST_F(LogWindow, ALongLogKeepsItsLatestLinesAndSaysItDroppedTheOldest)
{
    const int kLines = 4000;   // about 160,000 characters
    // Hidden, so that thousands of lines are not each drawn at once: the
    // text is what this test reads.
    m_pLog->ShowWindow(SW_HIDE);
    for (int i = 0; i < kLines; ++i) {
        char szLine[64];
        wsprintfA(szLine, "line %05d of a long run's log\n", i);
        QELApp::LogText(szLine);
    }
    CString strText = ViewText();
    EXPECT_EQ(strText.GetLength(), m_pLog->GetLogView()->GetEndPos());
    EXPECT_LE(strText.GetLength(), 100000);
    const CString strNote = "[Earlier lines were dropped: the log window keeps its latest lines.]\r\n";
    ASSERT_EQ(0, strText.Find(strNote)) << "the first line says that lines were dropped";
    // After the note: whole lines, consecutive, up to the last one.
    CString strRest = strText.Mid(strNote.GetLength());
    int nFirst = -1;
    ASSERT_EQ(1, sscanf((LPCTSTR)strRest, "line %d of", &nFirst)) << (LPCTSTR)strRest.Left(60);
    int nExpected = nFirst, nAt = 0;
    while (nAt < strRest.GetLength()) {
        char szLine[64];
        wsprintfA(szLine, "line %05d of a long run's log\r\n", nExpected);
        ASSERT_EQ(nAt, strRest.Find(szLine, nAt)) << "line " << nExpected;
        nAt += lstrlenA(szLine);
        ++nExpected;
    }
    EXPECT_EQ(kLines, nExpected) << "the latest line is the last";
    EXPECT_GT(kLines - nFirst, 1000) << "most of what fits stays";
}

// A shown log writes what came in one turn of the message loop at once:
// lines that came together, more than the view keeps, leave the note and
// only their latest whole lines; the newest line is in view.
TEST_F(LogWindow, AShownLogKeepsItsLatestLinesInView)
{
    const int kLines = 4000;   // about 160,000 characters, in one turn
    ASSERT_TRUE(m_pLog->IsWindowVisible());
    QELApp::LogText("first line\n");
    PumpUntilIdle();
    for (int i = 0; i < kLines; ++i) {
        char szLine[64];
        wsprintfA(szLine, "line %05d of a long run's log\n", i);
        QELApp::LogText(szLine);
    }
    PumpUntilIdle();
    QELLogView* pView = m_pLog->GetLogView();
    CString strText = ViewText();
    EXPECT_EQ(strText.GetLength(), pView->GetEndPos());
    EXPECT_LE(strText.GetLength(), 100000);
    const CString strNote = "[Earlier lines were dropped: the log window keeps its latest lines.]\r\n";
    ASSERT_EQ(0, strText.Find(strNote)) << (LPCTSTR)strText.Left(80);
    EXPECT_EQ(-1, strText.Find("first line")) << "nothing before the dropped lines stays";
    int nFirst = -1;
    ASSERT_EQ(1, sscanf((LPCTSTR)strText.Mid(strNote.GetLength()), "line %d of", &nFirst));
    EXPECT_GT(kLines - nFirst, 1000);
    const char szLast[] = "line 03999 of a long run's log\r\n";
    EXPECT_EQ(strText.GetLength() - lstrlenA(szLast), strText.Find(szLast)) << "the newest line is the last";
    // The newest line is in view: the last lines are the view's last
    // visible ones.
    int nLines = (int)pView->SendMessage(EM_GETLINECOUNT);
    int nTop = (int)pView->SendMessage(EM_GETFIRSTVISIBLELINE);
    RECT rcView;
    ::GetClientRect(pView->GetSafeHwnd(), &rcView);
    HDC hdc = ::GetDC(pView->GetSafeHwnd());
    HGDIOBJ hOld = ::SelectObject(hdc, (HFONT)pView->SendMessage(WM_GETFONT));
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(pView->GetSafeHwnd(), hdc);
    int nVisible = (rcView.bottom - rcView.top) / tm.tmHeight;
    EXPECT_GT(nTop, 0);
    EXPECT_GE(nTop + nVisible, nLines - 1) << "top " << nTop << " of " << nLines << ", " << nVisible << " in view";
}

TEST_F(LogWindow, LoggingLeavesTheFocusWhereTheUserTypes)
{
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, NULL, NULL));
    edit.SetForegroundWindow();
    edit.SetFocus();
    PumpUntilIdle();
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    QELApp::LogText("Job Notification received\n");
    PumpUntilIdle();
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    EXPECT_STREQ("Job Notification received\r\n", (LPCTSTR)ViewText());
    edit.DestroyWindow();
}

TEST_F(LogWindow, AfterTheUserClosesItLinesGoToTheDebugger)
{
    m_pLog->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    EXPECT_EQ(nullptr, TestApp().GetLogWindow());
    QELApp::LogText("after close\n");
    ASSERT_EQ(1u, LoggedLines().size());
    EXPECT_EQ("after close\n", LoggedLines()[0]);
}

}  // namespace
