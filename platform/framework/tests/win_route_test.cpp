// Commands and notifications: routing from a dialog to the application,
// commands disabled by their update handlers, reflection of notifications
// to the controls that caused them.
#include "win_testutil.h"

#include <algorithm>

namespace
{

// The route dialog: it handles one command itself, lets another go on
// after seeing it, and records the list control's notifications.
class FxRouteDialog : public FxScriptDialog
{
public:
    FxRouteDialog() : FxScriptDialog(IDD_ROUTE) {}

    // Reflecting controls are given a pointer to this same log, so entries from child and parent
    // stand in the order in which they were called.
    std::vector<std::string> m_log;

protected:
    afx_msg void OnCmdDialog() { m_log.push_back("dialog"); }
    // The FALSE result marks the command as not handled, so routing carries on to the application
    // although this handler has run.
    afx_msg BOOL OnCmdAppSeen(UINT nID)
    {
        m_log.push_back("dialog-saw");
        return FALSE;
    }
    afx_msg void OnListChanged(NMHDR*, LRESULT*) { m_log.push_back("parent-itemchanged"); }
    afx_msg void OnEditChange() { m_log.push_back("parent-en-change"); }
    DECLARE_MESSAGE_MAP()
};

// Commands not listed here are looked up in the base class's map next. The list and edit entries
// also serve the reflection tests: they show whether a notification got past the control.
BEGIN_MESSAGE_MAP(FxRouteDialog, FxScriptDialog)
    ON_COMMAND(IDC_CMD_DIALOG, OnCmdDialog)
    ON_COMMAND_EX(IDC_CMD_APP, OnCmdAppSeen)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnListChanged)
    ON_EN_CHANGE(IDC_EDIT, OnEditChange)
END_MESSAGE_MAP()

struct RouteCase
{
    const char* id;
    int nButton;
    std::vector<std::string> dialogLog;
    std::vector<std::string> appLog;
};

} // namespace

// Both logs are compared whole, so a command that reaches one handler too many fails as surely as
// one that goes missing. The last row expects both to stay empty.
TEST(CommandRouting, ButtonsReachTheDialogThenTheApplication)
{
    const RouteCase cases[] = {
        { "dialog-handles-its-own", IDC_CMD_DIALOG, { "dialog" }, {} },
        { "ex-handler-lets-it-go-on", IDC_CMD_APP, { "dialog-saw" }, { "app" } },
        { "nobody-handles", IDC_CMD_NONE, {}, {} },
    };
    for (const RouteCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The application object outlives each dialog, so its log has to be emptied by hand, while
        // the dialog's log is new with every row.
        TestApp().m_log.clear();
        FxRouteDialog dlg;
        dlg.m_script = [&](FxScriptDialog& d) {
            ClickButton(&d, c.nButton);
            d.EndDialog(IDOK);
        };
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.dialogLog, dlg.m_log);
        EXPECT_EQ(c.appLog, TestApp().m_log);
    }
}

// The same command is sent with and without a control handle. Without one, the update handler is
// asked first and can stop it; with one, the command runs although m_bAlphaEnabled is FALSE.
TEST(CommandRouting, AMenuCommandThatItsUpdateHandlerDisablesIsDropped)
{
    struct Case
    {
        const char* id;
        BOOL bEnabled;
        LPARAM lParamControl;   // 0: menu or accelerator; else from a control
        bool bRuns;
    } cases[] = {
        { "enabled-menu-command-runs", TRUE, 0, true },
        { "disabled-menu-command-dropped", FALSE, 0, false },
        // Control notifications are not asked: the control's own state rules.
        { "control-notification-not-asked", FALSE, 1, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        TestApp().m_log.clear();
        TestApp().m_bAlphaEnabled = c.bEnabled;
        FxRouteDialog dlg;
        dlg.m_script = [&](FxScriptDialog& d) {
            // The table's 1 is a mere flag, turned here into the handle of a real control in the
            // dialog.
            HWND hFrom = c.lParamControl != 0 ? ::GetDlgItem(d.m_hWnd, IDC_CMD_NONE) : NULL;
            d.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_ALPHA, 0), (LPARAM)hFrom);
            d.EndDialog(IDOK);
        };
        ASSERT_EQ(IDOK, dlg.DoModal());
        // Compares two truths: a command that runs leaves exactly one "alpha", and a dropped one
        // leaves something else, here an empty log.
        EXPECT_EQ(c.bRuns, TestApp().m_log == std::vector<std::string>{ "alpha" });
    }
    // The flag belongs to the application object shared by the tests, so it is put back for those
    // that run later.
    TestApp().m_bAlphaEnabled = TRUE;
}

namespace
{

// List controls that take their own notifications in three ways.
class FxReflectingList : public CListCtrl
{
public:
    // Borrowed, not owned; it must be set before the control is subclassed, because the handlers
    // use it without a null test.
    std::vector<std::string>* m_pLog = nullptr;

protected:
    afx_msg void OnItemChanged(NMHDR*, LRESULT*) { m_pLog->push_back("child-itemchanged"); }
    // The value stored in *pResult becomes the answer to the notification, and 1 refuses the edit.
    afx_msg void OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
    {
        m_pLog->push_back("child-refuses-edit");
        *pResult = 1;
    }
    DECLARE_MESSAGE_MAP()
};

// The label-edit notification has an ANSI and a Unicode code, and which one the control sends
// depends on the format agreed with its parent, so both lead to the same handler.
BEGIN_MESSAGE_MAP(FxReflectingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, OnBeginLabelEdit)
END_MESSAGE_MAP()

class FxSharingList : public CListCtrl
{
public:
    std::vector<std::string>* m_pLog = nullptr;

protected:
    // Returning FALSE from an ON_NOTIFY_REFLECT_EX handler lets the parent see the notification as
    // well; TRUE would end it here.
    afx_msg BOOL OnItemChanged(NMHDR*, LRESULT*)
    {
        m_pLog->push_back("child-itemchanged");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxSharingList, CListCtrl)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

class FxReflectingEdit : public CEdit
{
public:
    std::vector<std::string>* m_pLog = nullptr;

protected:
    afx_msg void OnChange() { m_pLog->push_back("child-en-change"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxReflectingEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

// Selects the first row of the list, which makes the control send
// LVN_ITEMCHANGED to its parent.
void SelectFirstRow(HWND hList)
{
    // The zeroed structure also sets the item index, so the row is inserted at position 0.
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.pszText = (LPSTR)"row";
    ::SendMessage(hList, LVM_INSERTITEMA, 0, (LPARAM)&item);
    LVITEMA state = {};
    state.state = LVIS_SELECTED;
    // The mask limits the change to the selected bit and leaves the row's other states alone.
    state.stateMask = LVIS_SELECTED;
    ::SendMessage(hList, LVM_SETITEMSTATE, 0, (LPARAM)&state);
}

} // namespace

// The three list classes differ in their reflect entries alone: none, one that consumes the
// notification, and one that passes it on. The parent's handler is the same in each row.
TEST(Reflection, AControlTakesItsOwnNotificationsBeforeItsParent)
{
    struct Case
    {
        const char* id;
        int nKind;   // 0 plain CListCtrl, 1 reflecting, 2 reflecting and sharing
        std::vector<std::string> log;
    } cases[] = {
        { "no-reflect-entry-parent-only", 0, { "parent-itemchanged" } },
        { "reflect-entry-child-only", 1, { "child-itemchanged" } },
        { "reflect-ex-false-child-then-parent", 2, { "child-itemchanged", "parent-itemchanged" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        FxRouteDialog dlg;
        CListCtrl plain;
        FxReflectingList reflecting;
        FxSharingList sharing;
        reflecting.m_pLog = &dlg.m_log;
        sharing.m_pLog = &dlg.m_log;
        // The casts are needed because the two derived list types are siblings, and the
        // conditional operator would not find their common base by itself.
        CListCtrl* pList = c.nKind == 0 ? &plain : c.nKind == 1 ? (CListCtrl*)&reflecting : (CListCtrl*)&sharing;
        dlg.m_script = [&](FxScriptDialog& d) {
            // Attaches the C++ object to the template's control; without this there is no object
            // to reflect the notifications to.
            ASSERT_TRUE(pList->SubclassDlgItem(IDC_LIST, &d));
            pList->InsertColumn(0, "col", LVCFMT_LEFT, 80);
            // Drops whatever the setup may have logged, so the comparison starts at the selection.
            dlg.m_log.clear();
            SelectFirstRow(pList->m_hWnd);
            d.EndDialog(IDOK);
        };
        ASSERT_EQ(IDOK, dlg.DoModal());
        // Notifications may come more than once (focus and selection);
        // what matters is who got them, in which order.
        std::vector<std::string> firstOfEach;
        // Keeps the first appearance of each entry: child, parent, child, parent becomes child,
        // parent.
        for (const std::string& s : dlg.m_log)
        {
            if (std::find(firstOfEach.begin(), firstOfEach.end(), s) == firstOfEach.end())
                firstOfEach.push_back(s);
        }
        EXPECT_EQ(c.log, firstOfEach);
    }
}

TEST(Reflection, TheControlsAnswerIsTheNotificationsResult)
{
    FxRouteDialog dlg;
    FxReflectingList list;
    list.m_pLog = &dlg.m_log;
    // Starts as a non-null dummy, so the NULL checked below must have come from the edit request.
    HWND hEdit = (HWND)1;
    dlg.m_script = [&](FxScriptDialog& d) {
        ASSERT_TRUE(list.SubclassDlgItem(IDC_LIST, &d));
        list.InsertColumn(0, "col", LVCFMT_LEFT, 80);
        list.InsertItem(0, "row");
        // LVN_BEGINLABELEDIT answered 1 refuses the edit: no edit box.
        hEdit = (HWND)list.SendMessage(LVM_EDITLABELA, 0, 0);
        d.EndDialog(IDOK);
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((HWND)NULL, hEdit);
    // (Starting the edit also selects the row, which notifies as well.)
    EXPECT_NE(dlg.m_log.end(), std::find(dlg.m_log.begin(), dlg.m_log.end(), "child-refuses-edit"));
}

// The dialog has its own EN_CHANGE handler for this edit, so a log holding the child's entry alone
// shows that the reflect entry consumed the notification.
TEST(Reflection, ControlNotificationsGoToTheControlsReflectEntry)
{
    FxRouteDialog dlg;
    FxReflectingEdit edit;
    edit.m_pLog = &dlg.m_log;
    dlg.m_script = [&](FxScriptDialog& d) {
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_EDIT, &d));
        // Emptied after subclassing, so just the text change below is counted.
        dlg.m_log.clear();
        edit.SetWindowText("changed");
        d.EndDialog(IDOK);
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(std::vector<std::string>{ "child-en-change" }, dlg.m_log);
}
