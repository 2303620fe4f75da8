// Command-UI updates: dialog controls updated at idle time through the
// command route, and popup menus updated when they open.
#include "win_testutil.h"

namespace
{

// Updates its controls at idle time; its own handler for the check box
// comes before the application's.
class FxCmdUiDialog : public CDialog
{
public:
    FxCmdUiDialog() : CDialog(IDD_CMDUI) {}
    int m_nIdleUpdates = 0;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        m_nIdleUpdates++;
        UpdateDialogControls(this, TRUE);
        return 0;
    }
    afx_msg void OnUpdateOwnCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxCmdUiDialog, CDialog)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(IDC_UI_CHECK, OnUpdateOwnCheck)
END_MESSAGE_MAP()

// Updates the popups of its menus when they open.
class FxMenuDialog : public CDialog
{
public:
    FxMenuDialog() : CDialog(IDD_THREAD) {}

protected:
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
    {
        if (!bSysMenu)
            AfxUpdatePopupMenu(this, pPopupMenu, TRUE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxMenuDialog, CDialog)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

} // namespace

TEST(IdleUpdates, SetTheMainWindowsControlsFromTheRouteHandlers)
{
    FxCmdUiDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CMDUI));
    CWnd* pOldMain = TestApp().m_pMainWnd;
    TestApp().m_pMainWnd = &dlg;
    // States the update must change.
    dlg.GetDlgItem(IDC_UI_ENABLED)->EnableWindow(FALSE);
    dlg.CheckDlgButton(IDC_UI_CHECK, BST_CHECKED);

    // The application's idle work: one more pass after count 0, none after 1.
    EXPECT_TRUE(TestApp().OnIdle(0));
    EXPECT_FALSE(TestApp().OnIdle(1));

    EXPECT_EQ(1, dlg.m_nIdleUpdates);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_UI_ENABLED)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UI_DISABLED)->IsWindowEnabled());
    // The dialog's own handler answered first; the application's would
    // have checked the box.
    EXPECT_EQ(BST_UNCHECKED, (int)dlg.IsDlgButtonChecked(IDC_UI_CHECK));
    CString strText;
    dlg.GetDlgItemText(IDC_UI_TEXT, strText);
    EXPECT_STREQ("New text", strText);
    // A push button that no one handles is disabled; a check box works
    // without a handler and stays as it is.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UI_NOHANDLER)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_UI_AUTOCHECK)->IsWindowEnabled());

    // A hidden main window gets no updates.
    dlg.ShowWindow(SW_HIDE);
    TestApp().OnIdle(0);
    EXPECT_EQ(1, dlg.m_nIdleUpdates);

    TestApp().m_pMainWnd = pOldMain;
    dlg.DestroyWindow();
}

TEST(PopupMenuUpdates, FollowTheHandlersOfTheRouteWhenThePopupOpens)
{
    struct Case
    {
        const char* id;
        BOOL bAlphaEnabled;
        int nBetaCheck;
        const char* gammaText;
        BOOL bEpsilonRadio;
    } cases[] = {
        { "all-on", TRUE, 1, "&Gamma!", TRUE },
        { "all-off", FALSE, 0, "G&amma", FALSE },
    };
    FxMenuDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_THREAD));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_TEST));
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pPopup);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        TestApp().m_bAlphaEnabled = c.bAlphaEnabled;
        TestApp().m_nBetaCheck = c.nBetaCheck;
        TestApp().m_strGammaText = c.gammaText;
        TestApp().m_bEpsilonRadio = c.bEpsilonRadio;
        dlg.SendMessage(WM_INITMENUPOPUP, (WPARAM)pPopup->m_hMenu, MAKELPARAM(0, FALSE));

        EXPECT_EQ(!c.bAlphaEnabled, (pPopup->GetMenuState(ID_TEST_ALPHA, MF_BYCOMMAND) & MF_GRAYED) != 0);
        EXPECT_EQ(c.nBetaCheck != 0, (pPopup->GetMenuState(ID_TEST_BETA, MF_BYCOMMAND) & MF_CHECKED) != 0);
        CString strGamma;
        pPopup->GetMenuString(ID_TEST_GAMMA, strGamma, MF_BYCOMMAND);
        EXPECT_STREQ(c.gammaText, strGamma);
        // No handler anywhere on the route: disabled.
        EXPECT_TRUE(pPopup->GetMenuState(ID_TEST_DELTA, MF_BYCOMMAND) & MF_GRAYED);
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ASSERT_TRUE(pPopup->GetMenuItemInfo(ID_TEST_EPSILON, &info));
        EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
        EXPECT_EQ(c.bEpsilonRadio != 0, (info.fState & MFS_CHECKED) != 0);
        // The item that opens a popup of its own is left alone.
        EXPECT_FALSE(pPopup->GetMenuState(6, MF_BYPOSITION) & MF_GRAYED);
    }
    TestApp().m_bAlphaEnabled = TRUE;
    TestApp().m_nBetaCheck = 0;
    TestApp().m_strGammaText = "&Gamma";
    TestApp().m_bEpsilonRadio = FALSE;
    dlg.DestroyWindow();
}
