// The UI test hook: scripted message-box answers, their records, the
// answers of unscripted boxes, the framework's own boxes, and WinHelp.
#include "win_testutil.h"

// Answers are taken first in, first out: IDNO goes to the first box and IDRETRY to the second. The
// third box finds the queue empty and gets its default button, which is why its record is marked
// as unscripted.
TEST(MessageBoxHook, AnswersInScriptOrderAndRecordsEachBox)
{
    FxTestHook::Enable(TRUE);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    FxTestHook::PushMessageBoxAnswer(IDNO);
    FxTestHook::PushMessageBoxAnswer(IDRETRY);

    EXPECT_EQ(IDNO, AfxMessageBox("First?", MB_YESNO | MB_ICONQUESTION));
    // Goes through the window's own method, so the record must carry this window as owner and the
    // caption given here.
    EXPECT_EQ(IDRETRY, owner.MessageBox("Second", "Own caption", MB_RETRYCANCEL));
    // AfxMessageBox with a string id shows the string.
    EXPECT_EQ(IDOK, AfxMessageBox(IDS_PLAIN));
    EXPECT_EQ(0u, FxTestHook::GetPendingAnswerCount());

    // Copied before the hook is turned off, since that empties the records.
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(3u, boxes.size());
    EXPECT_STREQ("First?", boxes[0].strText);
    // No caption was passed to AfxMessageBox, so the application's name is used.
    EXPECT_STREQ("Framework Tests", boxes[0].strCaption);
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), boxes[0].nType);
    EXPECT_TRUE(boxes[0].bScripted);
    EXPECT_STREQ("Second", boxes[1].strText);
    EXPECT_STREQ("Own caption", boxes[1].strCaption);
    EXPECT_EQ(owner.m_hWnd, boxes[1].hWndOwner);
    EXPECT_STREQ("Plain prompt", boxes[2].strText);
    EXPECT_FALSE(boxes[2].bScripted);

    // Turning the hook off forgets everything.
    FxTestHook::PushMessageBoxAnswer(IDOK);
    FxTestHook::Enable(FALSE);
    EXPECT_EQ(0u, FxTestHook::GetPendingAnswerCount());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    owner.DestroyWindow();
}

// With nothing queued, the answer is worked out from the button set and the MB_DEFBUTTON flag in
// the box type. For example, the second button of MB_YESNO is No, so MB_DEFBUTTON2 gives IDNO.
TEST(MessageBoxHook, UnscriptedBoxesAnswerTheirDefaultButton)
{
    struct Case
    {
        const char* id;
        UINT nType;
        int nAnswer;
    } cases[] = {
        { "ok", MB_OK, IDOK },
        { "ok-cancel", MB_OKCANCEL, IDOK },
        { "ok-cancel-second", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL },
        { "yes-no", MB_YESNO | MB_ICONQUESTION, IDYES },
        { "yes-no-second", MB_YESNO | MB_DEFBUTTON2, IDNO },
        { "yes-no-cancel-third", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL },
        { "retry-cancel", MB_RETRYCANCEL, IDRETRY },
        { "abort-retry-ignore-second", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY },
        // A default button past the last one falls back to the first.
        { "ok-with-bad-default", MB_OK | MB_DEFBUTTON3, IDOK },
    };
    FxTestHook::Enable(TRUE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Each row checks for exactly one record, so those of the row before have to go first.
        FxTestHook::ClearRecords();
        EXPECT_EQ(c.nAnswer, FxShowMessageBox(NULL, "text", "caption", c.nType));
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_FALSE(boxes[0].bScripted);
        EXPECT_EQ(c.nAnswer, boxes[0].nAnswer);
    }
    FxTestHook::Enable(FALSE);
}

// An exception reported by the framework itself is recorded like a box raised by a test, with the
// file name in its text and the caller's icon in its type.
TEST(MessageBoxHook, FrameworkReportsGoThroughTheHookToo)
{
    FxTestHook::Enable(TRUE);
    CFileException e(CFileException::fileNotFound, -1, "gone.dat");
    e.ReportError(MB_ICONSTOP);
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    // Find returns -1 when the text is absent. Searching for the name alone keeps the check
    // independent of the wording around it.
    EXPECT_NE(-1, boxes[0].strText.Find("gone.dat"));
    EXPECT_TRUE(boxes[0].nType & MB_ICONSTOP);
    FxTestHook::Enable(FALSE);
}

// Three routes into help are recorded in call order: the application with a context number, a
// child window asking for the finder, and the application's help-on-help command.
TEST(WinHelpHook, RecordsTheHelpFileCommandAndData)
{
    FxTestHook::Enable(TRUE);
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    CWnd child;
    ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 5));

    // Without a main window the application's help has no owner; a
    // window's help belongs to its top-level window.
    TestApp().WinHelp(0x20000 + 157, HELP_CONTEXT);
    // Called on the child, yet the recorded window must be its parent, the top-level one.
    child.WinHelp(0, HELP_FINDER);
    TestApp().OnHelpUsing();

    std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ((HWND)NULL, calls[0].hWnd);
    EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
    // The context number is handed on unchanged.
    EXPECT_EQ((DWORD_PTR)(0x20000 + 157), calls[0].dwData);
    EXPECT_STREQ(TestApp().m_pszHelpFilePath, calls[0].strHelpFile);
    EXPECT_NE(-1, calls[0].strHelpFile.Find(".HLP"));
    EXPECT_EQ(top.m_hWnd, calls[1].hWnd);
    EXPECT_EQ((UINT)HELP_FINDER, calls[1].nCmd);
    EXPECT_EQ((UINT)HELP_HELPONHELP, calls[2].nCmd);
    // Destroying the parent destroys the child window with it.
    top.DestroyWindow();
    FxTestHook::Enable(FALSE);
}

// A zero lParam makes the dialog fall back on the context derived from its template id; any other
// value is passed on as it is.
TEST(WinHelpHook, ADialogsHelpIsItsTemplatesContextUnlessOneIsGiven)
{
    struct Case
    {
        const char* id;
        LPARAM lParam;
        DWORD_PTR dwData;
    } cases[] = {
        { "template-context", 0, 0x20000 + IDD_ROUTE },
        { "given-context", 0x10000 + ID_TEST_ALPHA, 0x10000 + ID_TEST_ALPHA },
    };
    FxTestHook::Enable(TRUE);
    CDialog dlg(IDD_ROUTE);
    // Created modeless, so messages can be sent to it directly without a modal loop.
    ASSERT_TRUE(dlg.Create(IDD_ROUTE));
    // The hit test answers with the same context that the first row expects to be sent to help.
    EXPECT_EQ((LRESULT)(0x20000 + IDD_ROUTE), dlg.SendMessage(WM_HELPHITTEST));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        EXPECT_TRUE(dlg.SendMessage(WM_COMMANDHELP, 0, c.lParam));
        std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
        EXPECT_EQ(c.dwData, calls[0].dwData);
    }
    // Without a help id there is no help to give.
    dlg.m_nIDHelp = 0;
    // The lParam is zero and the fallback id is now zero too, so the message is reported as not
    // handled.
    EXPECT_FALSE(dlg.SendMessage(WM_COMMANDHELP, 0, 0));
    dlg.DestroyWindow();
    FxTestHook::Enable(FALSE);
}

// The queue holds a path and then a cancel, used up by the first two dialogs; the third finds it
// empty. A queued cancel and an empty queue both return IDCANCEL, and bScripted in the record
// tells them apart.
TEST(FileDialogHook, AnswersQueuedPathsOrCancelAndRecordsEachDialog)
{
    FxTestHook::Enable(TRUE);
    FxTestHook::PushFileDialogPath("C:\\work\\sets\\alpha.set");
    FxTestHook::PushFileDialogCancel();
    CFileDialog save(FALSE, ".set", "*.set", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Sets (*.set) | *.set |All Files (*.*) | *.* ||");
    // The structure keeps bare pointers, so the strings must stay valid until DoModal has run;
    // literals do.
    save.m_ofn.lpstrTitle = "Save Set";
    save.m_ofn.lpstrInitialDir = "C:\\work";
    ASSERT_EQ(IDOK, save.DoModal());
    EXPECT_STREQ("C:\\work\\sets\\alpha.set", save.GetPathName());
    EXPECT_STREQ("alpha.set", save.GetFileName());
    // The extension comes back without its dot.
    EXPECT_STREQ("set", save.GetFileExt());

    CFileDialog open(TRUE);
    EXPECT_EQ(IDCANCEL, open.DoModal());
    // Nothing queued: Cancel, unscripted.
    CFileDialog again(TRUE);
    EXPECT_EQ(IDCANCEL, again.DoModal());

    std::vector<FxFileDialogRecord> records = FxTestHook::GetFileDialogs();
    ASSERT_EQ(3u, records.size());
    EXPECT_FALSE(records[0].bOpenFileDialog);
    // OFN_EXPLORER was not passed in; the dialog class adds it to the caller's flags.
    EXPECT_EQ((DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER), records[0].dwFlags);
    EXPECT_STREQ("Save Set", records[0].strTitle);
    // Blanks around each pattern are removed, so " *.set " is recorded as "*.set", while the blank
    // that ends each description stays. The closing double bar is recorded as a single one.
    EXPECT_STREQ("Sets (*.set) |*.set|All Files (*.*) |*.*|", records[0].strFilter);
    // The leading dot of ".set" is dropped.
    EXPECT_STREQ("set", records[0].strDefExt);
    EXPECT_STREQ("*.set", records[0].strFileName);
    EXPECT_STREQ("C:\\work", records[0].strInitialDir);
    EXPECT_EQ(IDOK, records[0].nAnswer);
    EXPECT_TRUE(records[0].bScripted);
    EXPECT_TRUE(records[1].bOpenFileDialog);
    EXPECT_EQ(IDCANCEL, records[1].nAnswer);
    EXPECT_TRUE(records[1].bScripted);
    EXPECT_FALSE(records[2].bScripted);

    FxTestHook::Enable(FALSE);
    EXPECT_TRUE(FxTestHook::GetFileDialogs().empty());
}
