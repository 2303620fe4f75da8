// Control bars: the toolbar from its resource (buttons, commands, idle
// updates, tool tips and fly-by prompts), the status bar (indicators, pane
// texts, update handlers, panes with child controls) and the bar toggles.
#include "ext_testutil.h"

namespace {

class ExtBarsTest : public ExtFrameFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up before Open can be used. A failed ASSERT in SetUp keeps
        // the test body from running, so the tests can rely on m_pTest.
        ExtFrameFixture::SetUp();
        ASSERT_TRUE(Open(IDR_EXTFRAME, RUNTIME_CLASS(ExtTestFrame), RUNTIME_CLASS(ExtTreeView)));
        // The cast holds because Open was told to create the frame from the ExtTestFrame class.
        m_pTest = (ExtTestFrame*)m_pFrame;
    }

    // Runs the thread's idle work once, as the message loop does.
    void Idle()
    {
        // Count 0 stands for the first idle pass, in which the command update handlers run.
        // Pumping afterwards lets messages posted by those updates be handled before a test looks
        // at the result.
        TestApp().OnIdle(0);
        PumpUntilIdle();
    }

    // The same object as m_pFrame, seen as its real class to reach the bars, the splitter and the
    // log.
    ExtTestFrame* m_pTest = NULL;
};

TEST_F(ExtBarsTest, ToolBarHasTheResourceButtonsAndRunsTheirCommands)
{
    CToolBar& bar = m_pTest->m_wndToolBar;
    // The separator takes an index of its own, so the button after it has index 3, not 2.
    struct Case
    {
        const char* id;
        int nIndex;
        UINT nID;
    } cases[] = {
        { "first-button", 0, ID_EXT_RUN },
        { "second-button", 1, ID_EXT_REFRESH },
        { "separator", 2, ID_SEPARATOR },
        { "after-separator", 3, ID_EXT_DISABLED },
        { "help-button", 4, ID_CONTEXT_HELP },
    };
    EXPECT_EQ(5, bar.GetCount());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.nID, bar.GetItemID(c.nIndex));
        // ID_SEPARATOR is not a command of one button, so looking up an index by it would prove
        // nothing.
        if (c.nID != ID_SEPARATOR)
        {
            EXPECT_EQ(c.nIndex, bar.CommandToIndex(c.nID));
        }
        CRect rc;
        bar.GetItemRect(c.nIndex, &rc);
        EXPECT_GT(rc.Width(), 0);
    }
    EXPECT_EQ(AFX_IDW_TOOLBAR, (UINT)bar.GetDlgCtrlID());
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_ALIGN_TOP);
    // A click on a button is a command of the frame.
    CRect rcRun;
    bar.GetItemRect(0, &rcRun);
    // Press and release at the same point make a click. The point is relative to the bar, as both
    // GetItemRect and the mouse messages use its client area.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcRun.CenterPoint().x, rcRun.CenterPoint().y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcRun.CenterPoint().x, rcRun.CenterPoint().y));
    PumpUntilIdle();
    // An ASSERT, because reading the first entry of an empty log would be out of bounds. Exactly
    // one entry also shows that the click did not run the command twice.
    ASSERT_EQ(1u, m_pTest->m_log.size());
    EXPECT_EQ("run", m_pTest->m_log[0]);
}

TEST_F(ExtBarsTest, IdleUpdateEnablesButtonsByTheirHandlers)
{
    CToolBar& bar = m_pTest->m_wndToolBar;
    // The button states follow the handlers during idle work, so they are read only after this
    // call.
    Idle();
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, ID_EXT_RUN));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_EXT_DISABLED));
    // GetButtonStyle takes an index where the toolbar message takes a command id; index 3 is
    // ID_EXT_DISABLED.
    EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_DISABLED);
    // A button whose command nobody handles is disabled too.
    bar.SetButtonInfo(1, 5999, TBBS_BUTTON, 1);
    // The new id gets its state from a fresh update pass; until then the button keeps the state it
    // had.
    Idle();
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, 5999));
    // Confirms that the button took over the new id, so the check above asked about a button that
    // is on the bar.
    EXPECT_EQ(5999u, bar.GetItemID(1));
}

TEST_F(ExtBarsTest, ToolTipsAndFlyByPromptsComeFromTheCommandStrings)
{
    struct Case
    {
        const char* id;
        UINT nCode;
        UINT nID;
        const char* lpszTip;
    } cases[] = {
        { "ansi-tip", (UINT)TTN_NEEDTEXTA, ID_EXT_RUN, "Run" },
        { "wide-tip", (UINT)TTN_NEEDTEXTW, ID_EXT_REFRESH, "Refresh" },
        { "framework-command", (UINT)TTN_NEEDTEXTA, ID_CONTEXT_HELP, "Help" },
        { "no-string", (UINT)TTN_NEEDTEXTA, 5998, "" },
    };
    // The requests below are sent by hand and name the toolbar's tip window as the sender, so no
    // mouse has to rest on a button.
    HWND hWndTips = (HWND)m_pTest->m_wndToolBar.SendMessage(TB_GETTOOLTIPS);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        char szText[80] = "";
        if (c.nCode == (UINT)TTN_NEEDTEXTA)
        {
            // The notification code decides the structure: the narrow and the wide request differ
            // in the type of their text. idFrom carries the command id of the button.
            NMTTDISPINFOA info = {};
            info.hdr.hwndFrom = hWndTips;
            info.hdr.idFrom = c.nID;
            info.hdr.code = c.nCode;
            m_pFrame->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
            // A null text counts as empty. Both branches end in the narrow szText, so one
            // comparison serves all cases.
            lstrcpynA(szText, info.lpszText != NULL ? info.lpszText : "", sizeof(szText));
        }
        else
        {
            NMTTDISPINFOW info = {};
            info.hdr.hwndFrom = hWndTips;
            info.hdr.idFrom = c.nID;
            info.hdr.code = c.nCode;
            m_pFrame->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
            ::WideCharToMultiByte(CP_ACP, 0, info.lpszText, -1, szText, sizeof(szText), NULL, NULL);
        }
        EXPECT_STREQ(c.lpszTip, szText);
    }

    // Fly-by: the prompt while the mouse is over a button, the idle text after.
    NMTBHOTITEM hot = {};
    // Here the toolbar itself is the sender, not its tip window. For ID_EXT_RUN the pane shows the
    // long prompt "Run the test command", whereas the tip above was the short "Run".
    hot.hdr.hwndFrom = m_pTest->m_wndToolBar.m_hWnd;
    hot.hdr.idFrom = AFX_IDW_TOOLBAR;
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = ID_EXT_RUN;
    m_pFrame->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, (LPARAM)&hot);
    EXPECT_STREQ("Run the test command", m_pTest->m_wndStatusBar.GetPaneText(0));
    // Leaving means that no new item is hot; the pane must then go back to the idle text instead
    // of keeping the last prompt.
    hot.idNew = 0;
    hot.dwFlags = HICF_LEAVING;
    m_pFrame->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, (LPARAM)&hot);
    EXPECT_STREQ("Ready", m_pTest->m_wndStatusBar.GetPaneText(0));
}

TEST_F(ExtBarsTest, MenuSelectionShowsThePromptOfTheItem)
{
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_TRUE(pMenu != NULL);
    // The low word is the item id and the high word its flags. The message is sent directly, so no
    // menu has to be open.
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_EXT_REFRESH, MF_STRING), (LPARAM)pMenu->GetSubMenu(0)->m_hMenu);
    EXPECT_STREQ("Refresh the views", m_pTest->m_wndStatusBar.GetPaneText(0));
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu was closed.
    m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ("Ready", m_pTest->m_wndStatusBar.GetPaneText(0));
}

TEST_F(ExtBarsTest, StatusBarPanesHoldTextsAndFollowTheirHandlers)
{
    CStatusBar& bar = m_pTest->m_wndStatusBar;
    EXPECT_EQ(5, bar.GetCount());
    EXPECT_EQ(1, bar.CommandToIndex(ID_EXT_MODE));
    EXPECT_EQ(ID_INDICATOR_NUM, bar.GetItemID(3));
    // The indicator panes are as wide as their texts; pane 0 stretches.
    CRect rcMessage, rcMode;
    bar.GetItemRect(0, &rcMessage);
    bar.GetItemRect(1, &rcMode);
    // A pane that failed to take the width of its text would be caught by this lower bound; the
    // exact width depends on the font.
    EXPECT_GT(rcMode.Width(), 10);
    EXPECT_GT(rcMessage.Width(), rcMode.Width());

    EXPECT_TRUE(bar.SetPaneText(0, "Collecting"));
    EXPECT_STREQ("Collecting", bar.GetPaneText(0));
    char szText[64] = "";
    // Asks the status bar control itself, which shows that the text reached the window. This
    // message passes no buffer size, so szText must be large enough for the text.
    bar.SendMessage(SB_GETTEXTA, 0, (LPARAM)szText);
    EXPECT_STREQ("Collecting", szText);
    // The bar has 5 panes, so index 9 is refused.
    EXPECT_FALSE(bar.SetPaneText(9, "none"));

    struct Case
    {
        const char* id;
        BOOL bAdmin;
        const char* lpszMode;
    } cases[] = {
        { "admin", TRUE, "ADMIN" },
        { "user", FALSE, "USER" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The test changes only the flag; the pane text must follow through the update handler
        // during the idle pass. The second case shows that an earlier text is replaced.
        m_pTest->m_bAdmin = c.bAdmin;
        Idle();
        EXPECT_STREQ(c.lpszMode, bar.GetPaneText(1));
    }

    // A child control placed in a pane's rectangle shows inside the bar.
    CRect rcPane;
    bar.GetItemRect(2, &rcPane);
    CProgressCtrl progress;
    // The item rectangle is in client coordinates of the bar, which is what a child of the bar
    // needs for its position.
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, rcPane, &bar, 1));
    EXPECT_EQ(bar.m_hWnd, ::GetParent(progress.m_hWnd));
    // The child window is destroyed while its parent and the local C++ object both still exist.
    progress.DestroyWindow();
}

TEST_F(ExtBarsTest, BarCommandsToggleTheBarsAndTheLayoutFollows)
{
    struct Case
    {
        const char* id;
        UINT nCommand;
        CControlBar* pBar;
    } cases[] = {
        { "status-bar", ID_VIEW_STATUS_BAR, &m_pTest->m_wndStatusBar },
        { "toolbar", ID_VIEW_TOOLBAR, &m_pTest->m_wndToolBar },
    };
    // Each case hides its bar and shows it again, so the next one starts with both bars visible.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        CRect rcBefore;
        m_pTest->m_wndSplitter.GetWindowRect(&rcBefore);
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_FALSE(c.pBar->IsVisible());
        CRect rcHidden;
        m_pTest->m_wndSplitter.GetWindowRect(&rcHidden);
        // The splitter takes over the height that the hidden bar gave up.
        EXPECT_GT(rcHidden.Height(), rcBefore.Height());

        // The menu item shows the bar's state.
        CCmdUI state;
        // Built by hand as the frame would do it for an opening menu: item 0 of 1 in a popup.
        // DoUpdate then lets the frame's handler for this command set the check mark.
        state.m_nID = c.nCommand;
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, c.nCommand, "bar");
        state.m_pMenu = &menu;
        state.m_nIndex = 0;
        state.m_nIndexMax = 1;
        state.DoUpdate(m_pFrame, TRUE);
        // GetMenuState answers several flags at once, so the check bit is masked out before the
        // comparison.
        EXPECT_EQ(0u, menu.GetMenuState(c.nCommand, MF_BYCOMMAND) & MF_CHECKED);

        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_TRUE(c.pBar->IsVisible());
        CRect rcAgain;
        m_pTest->m_wndSplitter.GetWindowRect(&rcAgain);
        // The whole rectangle must match, so a layout that drifts by a pixel per toggle fails.
        EXPECT_EQ(rcBefore, rcAgain);
        // The same CCmdUI still points to the menu, so a second update must turn the mark on
        // again.
        state.DoUpdate(m_pFrame, TRUE);
        EXPECT_NE(0u, menu.GetMenuState(c.nCommand, MF_BYCOMMAND) & MF_CHECKED);
    }
}

TEST_F(ExtBarsTest, ToolBarDocksAtEveryEdgeTheFrameAllows)
{
    CToolBar& bar = m_pTest->m_wndToolBar;
    struct Case
    {
        const char* id;
        UINT nDockBar;
        DWORD dwAlign;
    } cases[] = {
        { "left", AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT },
        { "right", AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT },
        { "bottom", AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM },
        { "top", AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP },
    };
    // Taken once, since docking moves the bar and the splitter inside the frame but leaves the
    // frame's own size alone.
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_pFrame->DockControlBar(&bar, c.nDockBar);
        // The bar style holds other flags too, so only the alignment bits are compared.
        EXPECT_EQ(c.dwAlign, bar.GetBarStyle() & CBRS_ALIGN_ANY);
        CRect rcBar, rcSplitter;
        bar.GetWindowRect(&rcBar);
        // GetWindowRect answers screen coordinates; both rectangles are brought into the frame's
        // client area so that 0 means its left or top edge.
        m_pFrame->ScreenToClient(&rcBar);
        m_pTest->m_wndSplitter.GetWindowRect(&rcSplitter);
        m_pFrame->ScreenToClient(&rcSplitter);
        switch (c.dwAlign)
        {
        // Equal edges mean that bar and splitter touch, with neither a gap nor an overlap.
        case CBRS_ALIGN_LEFT: EXPECT_EQ(rcBar.right, rcSplitter.left); EXPECT_EQ(0, rcBar.left); break;
        case CBRS_ALIGN_RIGHT: EXPECT_EQ(rcBar.left, rcSplitter.right); EXPECT_EQ(rcClient.right, rcBar.right); break;
        // The status bar shares the bottom edge: the toolbar is below the panes.
        case CBRS_ALIGN_BOTTOM: EXPECT_GE(rcBar.top, rcSplitter.bottom); EXPECT_GT(rcBar.Height(), 15); break;
        // Reached by the "top" case.
        default: EXPECT_EQ(rcBar.bottom, rcSplitter.top); EXPECT_EQ(0, rcBar.top); break;
        }
    }
}

}  // namespace
