// Windows: message maps of windows, handle maps, subclassing, destruction
// and the main window, exceptions in handlers, and messages to descendants.
#include "win_testutil.h"

#include <stdexcept>

namespace
{

// Zero until the first test registers the message. The map entry of FxDerivedLogWnd names this
// variable because the number is known only at run time.
UINT s_nRegisteredPing = 0;

// A window whose handlers log what they received.
class FxLogWnd : public CWnd
{
public:
    std::vector<std::string> m_log;

    // The window has no parent and no WS_VISIBLE style, so it stays hidden. Tests reach it through
    // sent messages, not through user input.
    BOOL CreateTopLevel(LPCTSTR lpszTitle = "log")
    {
        return CreateEx(0, AfxRegisterWndClass(0), lpszTitle, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL);
    }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CString str;
        str.Format("base-size %u %d %d", nType, cx, cy);
        m_log.push_back((LPCSTR)str);
    }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM)
    {
        m_log.push_back("base-ping");
        // The base answers wParam + 1 and the derived class wParam + 100. For wParam 5 that is 6
        // or 105, so the result alone tells which handler ran.
        return (LRESULT)wParam + 1;
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        CString str;
        str.Format("lbutton %u %d %d", nFlags, (int)point.x, (int)point.y);
        m_log.push_back((LPCSTR)str);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxLogWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_APP + 10, OnPing)
END_MESSAGE_MAP()

// Replaces one entry of its base and adds a registered message.
class FxDerivedLogWnd : public FxLogWnd
{
protected:
    // This hides the base function and is not a virtual override. It runs for the message because
    // the map of this class has its own entry for the same number.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM)
    {
        m_log.push_back("derived-ping");
        return (LRESULT)wParam + 100;
    }
    afx_msg LRESULT OnRegisteredPing(WPARAM, LPARAM lParam)
    {
        m_log.push_back("registered");
        return lParam * 2;
    }
    DECLARE_MESSAGE_MAP()
};

// Naming FxLogWnd as the base map links the two maps. WM_SIZE and WM_LBUTTONDOWN have no entry
// here, so they are found one map further down.
BEGIN_MESSAGE_MAP(FxDerivedLogWnd, FxLogWnd)
    ON_MESSAGE(WM_APP + 10, OnPing)
    ON_REGISTERED_MESSAGE(s_nRegisteredPing, OnRegisteredPing)
END_MESSAGE_MAP()

struct WindowMessageCase
{
    const char* id;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    std::vector<std::string> log;
};

} // namespace

TEST(WindowMessages, ReachTheMostDerivedEntryWithTypedArguments)
{
    // The number must be registered before the case table below is built, since the table copies
    // its value.
    s_nRegisteredPing = ::RegisterWindowMessage("FxTestRegisteredPing");
    FxDerivedLogWnd wnd;
    ASSERT_TRUE(wnd.CreateTopLevel("caption"));
    // In the point case, (WORD)-5 is packed as 65531 in the low word and must come back as x = -5.
    // In the default case, 7 is the length of the title "caption".
    const WindowMessageCase cases[] = {
        { "size-from-base-map", WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), 0, { "base-size 0 30 40" } },
        { "point-keeps-sign", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((WORD)-5, 7), 0, { "lbutton 1 -5 7" } },
        { "derived-replaces-base", WM_APP + 10, 5, 0, 105, { "derived-ping" } },
        { "registered-number", s_nRegisteredPing, 0, 21, 42, { "registered" } },
        // No entry: the window's default processing answers.
        { "unmapped-goes-to-default", WM_GETTEXTLENGTH, 0, 0, 7, {} },
    };
    for (const WindowMessageCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Drops whatever creation or the previous case logged, so the comparison sees the messages
        // of this case alone.
        wnd.m_log.clear();
        EXPECT_EQ(c.result, wnd.SendMessage(c.message, c.wParam, c.lParam));
        EXPECT_EQ(c.log, wnd.m_log);
    }
    wnd.DestroyWindow();
}

TEST(HandleMaps, PermanentObjectsBelongToTheirWindowUntilItIsGone)
{
    FxLogWnd wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    // Kept in a local because m_hWnd is null after DestroyWindow, and the last check still has to
    // look up the old handle.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    EXPECT_EQ(AfxWndProc, (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC));

    // A window nobody bound gets a temporary object, the same one each time.
    HWND hPlain = ::CreateWindowA("STATIC", "plain", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE((HWND)NULL, hPlain);
    CWnd* pTemp = CWnd::FromHandle(hPlain);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hPlain));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hPlain));
    EXPECT_EQ(hPlain, pTemp->m_hWnd);

    // Attach binds without taking over the procedure; Detach lets go.
    CWnd attached;
    EXPECT_TRUE(attached.Attach(hPlain));
    EXPECT_EQ(&attached, CWnd::FromHandlePermanent(hPlain));
    // Here wnd already has a window and hPlain already has an object, so the call must be refused.
    // Afterwards wnd must still own hWnd, which the end of the test relies on.
    EXPECT_FALSE(wnd.Attach(hPlain));
    // Detach comes before the raw DestroyWindow. The static control kept its own procedure, so the
    // object should not stay bound to a handle that is about to die.
    EXPECT_EQ(hPlain, attached.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hPlain));
    ::DestroyWindow(hPlain);

    wnd.DestroyWindow();
    EXPECT_EQ((HWND)NULL, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

namespace
{
// Lets only letters through to the edit it subclasses.
class FxLetterEdit : public CEdit
{
protected:
    // Default() hands the message now being handled, with its original arguments, to the edit's
    // earlier procedure. Returning without calling it swallows the character.
    afx_msg void OnChar(UINT nChar, UINT, UINT)
    {
        if (isalpha((int)nChar))
            Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxLetterEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()
} // namespace

TEST(Subclassing, FiltersMessagesAndPassesTheRestToTheControl)
{
    HWND hEdit = ::CreateWindowA("EDIT", "", WS_POPUP, 0, 0, 100, 20, NULL, NULL, NULL, NULL);
    ASSERT_NE((HWND)NULL, hEdit);
    // Read before subclassing, so that the test can prove later that exactly this procedure was
    // put back.
    WNDPROC pfnOriginal = (WNDPROC)::GetWindowLongPtr(hEdit, GWLP_WNDPROC);
    {
        FxLetterEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(hEdit));
        // Of the five characters sent, '1' and '2' are dropped by OnChar, which leaves "abc".
        for (const char* p = "a1b2c"; *p != '\0'; ++p)
            edit.SendMessage(WM_CHAR, (WPARAM)*p, 1);
        CString strText;
        edit.GetWindowText(strText);
        EXPECT_STREQ("abc", strText);
        // Unbinding while the object still exists lets the control outlive it. The '9' sent
        // afterwards meets no filter and gives "abc9".
        EXPECT_EQ(hEdit, edit.UnsubclassWindow());
    }
    EXPECT_EQ(pfnOriginal, (WNDPROC)::GetWindowLongPtr(hEdit, GWLP_WNDPROC));
    ::SendMessage(hEdit, WM_CHAR, '9', 1);
    char szText[16] = "";
    ::GetWindowTextA(hEdit, szText, sizeof(szText));
    EXPECT_STREQ("abc9", szText);
    ::DestroyWindow(hEdit);
}

namespace
{
// Deletes itself after its window is gone, as frames and views do.
class FxSelfDeletingWnd : public CWnd
{
public:
    // The flag belongs to the caller and must outlive the window object. It is the one thing the
    // test can still read once the object has deleted itself.
    explicit FxSelfDeletingWnd(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~FxSelfDeletingWnd() override { *m_pDeleted = true; }

protected:
    void PostNcDestroy() override
    {
        // The window is already unbound when this runs.
        EXPECT_EQ((HWND)NULL, m_hWnd);
        // This must be the last statement, as no member may be touched after it. It also means
        // that objects of this class must come from new.
        delete this;
    }
    bool* m_pDeleted;
};
} // namespace

TEST(Destruction, PostNcDestroyRunsOnceTheWindowIsUnbound)
{
    bool bDeleted = false;
    FxSelfDeletingWnd* pWnd = new FxSelfDeletingWnd(&bDeleted);
    ASSERT_TRUE(pWnd->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // Destroying the window deletes pWnd, so the handle is copied first and pWnd is not used
    // again.
    HWND hWnd = pWnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(Destruction, TheThreadsMainWindowGoingAwayEndsItsLoop)
{
    FxLogWnd wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    // The application object is shared by the whole test program, so its main window is saved here
    // and put back at the end.
    CWnd* pOldMain = TestApp().m_pMainWnd;
    TestApp().m_pMainWnd = &wnd;
    EXPECT_EQ(&wnd, AfxGetMainWnd());
    wnd.DestroyWindow();

    EXPECT_EQ(nullptr, TestApp().m_pMainWnd);
    MSG msg;
    // PM_REMOVE takes the quit message out of the queue. Left there, it would reach the next test
    // that pumps messages on this thread.
    ASSERT_TRUE(::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
    TestApp().m_pMainWnd = pOldMain;
}

namespace
{
// Handlers that throw what a handler may throw.
class FxThrowingWnd : public CWnd
{
protected:
    // The three handlers need no return statement because each leaves by an exception. The test
    // expects the sender to get 0 in every case.
    afx_msg LRESULT OnFileError(WPARAM, LPARAM)
    {
        AfxThrowFileException(CFileException::fileNotFound, -1, "missing.txt");
    }
    afx_msg LRESULT OnStdError(WPARAM, LPARAM) { throw std::runtime_error("boom"); }
    afx_msg LRESULT OnUserError(WPARAM, LPARAM) { AfxThrowUserException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxThrowingWnd, CWnd)
    ON_MESSAGE(WM_APP + 20, OnFileError)
    ON_MESSAGE(WM_APP + 21, OnStdError)
    ON_MESSAGE(WM_APP + 22, OnUserError)
END_MESSAGE_MAP()

// A window that cannot be created.
class FxFailingCreateWnd : public CWnd
{
protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { throw std::runtime_error("no create"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxFailingCreateWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()
} // namespace

TEST(HandlerExceptions, AreReportedAndTheWindowGoesOn)
{
    // With the hook on, message boxes are recorded and can be counted. It is turned off at the end
    // because another test needs a real box and asserts that the hook is disabled.
    FxTestHook::Enable(TRUE);
    FxThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "throwing", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    struct Case
    {
        const char* id;
        UINT message;
        const char* textPart;  // null: nothing shown
    } cases[] = {
        { "framework-exception-reported", WM_APP + 20, "missing.txt" },
        { "std-exception-reported", WM_APP + 21, "boom" },
        { "user-exception-silent", WM_APP + 22, nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Clearing first makes the count of one box belong to this case and not to an earlier one.
        FxTestHook::ClearRecords();
        EXPECT_EQ(0, wnd.SendMessage(c.message));
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        if (c.textPart == nullptr)
        {
            EXPECT_TRUE(boxes.empty());
        }
        else
        {
            // An assertion that stops the test, since the next line reads boxes[0].
            ASSERT_EQ(1u, boxes.size());
            EXPECT_NE(-1, boxes[0].strText.Find(c.textPart)) << (LPCSTR)boxes[0].strText;
        }
        EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
    }
    wnd.DestroyWindow();

    // A creation handler that throws fails the creation.
    FxTestHook::ClearRecords();
    FxFailingCreateWnd failing;
    EXPECT_FALSE(failing.CreateEx(0, AfxRegisterWndClass(0), "failing", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ((HWND)NULL, failing.m_hWnd);
    // The exception in OnCreate is reported once, as for other handlers, and CreateEx also returns
    // FALSE with no handle left in the object.
    EXPECT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    FxTestHook::Enable(FALSE);
}

namespace
{
// Several windows write their names into one shared list, so the list shows the order in which a
// message reached them.
class FxOrderWnd : public CWnd
{
public:
    FxOrderWnd(std::vector<std::string>* pOrder, const char* lpszName) : m_pOrder(pOrder), m_name(lpszName) {}

protected:
    afx_msg LRESULT OnProbe(WPARAM, LPARAM)
    {
        m_pOrder->push_back(m_name);
        return 0;
    }
    // Not owned. The list must outlive the windows, which is why the test declares it before them.
    std::vector<std::string>* m_pOrder;
    std::string m_name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxOrderWnd, CWnd)
    ON_MESSAGE(WM_APP + 30, OnProbe)
END_MESSAGE_MAP()
} // namespace

TEST(Descendants, GetTheMessageParentsFirstAndOnlyBoundOnesWhenAsked)
{
    std::vector<std::string> order;
    FxOrderWnd top(&order, "top"), a(&order, "a"), a1(&order, "a1"), b(&order, "b");
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CRect rect(0, 0, 10, 10);
    // Children follow one another in the order they were created (as the
    // controls of a dialog do).
    ASSERT_TRUE(a.Create(NULL, "a", WS_VISIBLE, rect, &top, 1));
    ASSERT_TRUE(b.Create(NULL, "b", WS_VISIBLE, rect, &top, 2));
    // Created last but as a child of a, so a deep send must reach a1 before b. The expected order
    // a, a1, b therefore follows the tree and not the order of creation.
    ASSERT_TRUE(a1.Create(NULL, "a1", WS_VISIBLE, rect, &a, 3));
    // A child of a that no object binds: only the plain sending reaches it
    // (its default processing answers nothing visible).
    HWND hPlain = ::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 5, 5, a.m_hWnd, (HMENU)4, NULL, NULL);
    ASSERT_NE((HWND)NULL, hPlain);

    struct Case
    {
        const char* id;
        BOOL bDeep;
        BOOL bOnlyPerm;
        std::vector<std::string> order;
    } cases[] = {
        { "deep-parents-first", TRUE, FALSE, { "a", "a1", "b" } },
        { "children-only", FALSE, FALSE, { "a", "b" } },
        { "bound-only", TRUE, TRUE, { "a", "a1", "b" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        order.clear();
        top.SendMessageToDescendants(WM_APP + 30, 0, 0, c.bDeep, c.bOnlyPerm);
        EXPECT_EQ(c.order, order);
    }
    // Destroying the top window destroys its children too, the plain control included, while all
    // four objects still exist.
    top.DestroyWindow();
}
