// The wizard's limit pages over a seeded repository and a traced database
// (the dictionary stand-ins of the test database), on SQLite and
// PostgreSQL: the preset limit of Create Like in modify mode, the logon
// and load of the shared lists, which selection means a limit, and when
// the shared lists are emptied.
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qelr_res.h"
#include "qelsqladmin.h"
#include "qelwizardhost.h"
#include "qelwizardlimitpage.h"

namespace qeltest {
namespace {

using Lines = std::vector<std::string>;

// Stands in for the collection wizard with just the two limit pages. Node and home are fixed
// answers, while m_bWaitsApply and m_strProduct are plain members, so a test can change what the
// pages are told while the sheet is open.
class LimitWizard : public CPropertySheet, public QELWizardContext
{
public:
    LimitWizard(const QELUserLimitList* pUsers, const QELEventLimitList* pWaits)
        : CPropertySheet("Collection Wizard"), m_users(pUsers), m_waits(pWaits)
    {
        // The users page goes in first, so it is the page shown when the sheet is created and the
        // one whose controls the fixture's helpers can reach.
        AddPage(&m_users);
        AddPage(&m_waits);
        SetWizardMode();
    }
    LythString GetNodeName() override { return "alpha"; }
    LythString GetInstallationHome() override { return "/opt/ardune"; }
    void UpdateFinishButton() override {}
    BOOL UsersApply() override { return TRUE; }
    BOOL WaitsApply() override { return m_bWaitsApply; }
    LythString GetDatabaseProduct() override { return m_strProduct; }
    QELWizardFac* GetEventSetPage() override { return nullptr; }

    QELWizardUsers m_users;
    QELWizardWaits m_waits;
    BOOL m_bWaitsApply = TRUE;
    LythString m_strProduct;
};

// Seeds the traced side of the test database and drives the users page by its controls. The
// helpers below Open need a wizard that Open has created, since they read child windows of the
// page.
class WizardLimits : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked here before db_ is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        {
            auto session = db_->Logon();
            qelsql::Error err;
            ASSERT_TRUE(qelsql::admin::InstallDictionary(*session, &err));
        }
        // Three users and one wait event give the counts 3 and 1 that the tests expect. The users
        // go in out of alphabetical order, so a list reading ADAMS, MERIN, SCOWL shows that it was
        // sorted.
        db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('SCOWL', 42)");
        db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('ADAMS', 43)");
        db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('MERIN', 44)");
        db_->Exec("INSERT INTO qel_dict_event_name (name, \"event#\") VALUES ('latch free', 7)");
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
    void TearDown() override
    {
        // The windows go before the base fixture is torn down. CloseWizard checks the sheet and
        // the parent for a window first, so this also works after a SetUp that returned early.
        CloseWizard(m_pWizard, m_parent);
        NavTest::TearDown();
    }
    void Open(const QELUserLimitList* pUsers = nullptr, BOOL bWaitsApply = TRUE)
    {
        m_pWizard.reset(new LimitWizard(pUsers, nullptr));
        m_pWizard->m_bWaitsApply = bWaitsApply;
        // The answers are set before Create because the users page is shown during it and fills
        // its service field, which one test compares with this name.
        m_pWizard->m_strProduct = db_->Service().c_str();
        ASSERT_TRUE(m_pWizard->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
        // Drops what was recorded while opening, so a test sees only the message boxes of its own
        // actions.
        FxTestHook::ClearRecords();
    }
    // Unlike CloseWizard this keeps the parent window, so a test can look at the shared lists
    // after the pages are gone and before TearDown.
    void Close()
    {
        if (m_pWizard && m_pWizard->GetSafeHwnd() != NULL)
            m_pWizard->DestroyWindow();
        m_pWizard.reset();
        PumpUntilIdle();
    }
    QELWizardUsers& Users() { return m_pWizard->m_users; }
    CListBox& List() { return *static_cast<CListBox*>(Users().GetDlgItem(IDC_QEL_LIMIT_LIST)); }
    // IsWindowVisible is true only if the ancestors are visible too, which is why Open shows the
    // parent window.
    bool Visible(int nID) { return Users().GetDlgItem(nID)->IsWindowVisible() != FALSE; }
    void Click(int nID)
    {
        // CheckDlgButton and SetSel send no BN_CLICKED, so the handler of a button runs in these
        // tests only through this message. The pump then lets posted follow-up work finish.
        Users().SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)Users().GetDlgItem(nID)->m_hWnd);
        PumpUntilIdle();
    }
    // Logs on as typed and presses Show User List.
    void ShowList(const std::string& password)
    {
        Users().SetDlgItemText(IDC_QEL_LIMIT_USER, db_->User().c_str());
        Users().SetDlgItemText(IDC_QEL_LIMIT_PASSWORD, password.c_str());
        Click(IDC_QEL_LIMIT_SHOW);
    }
    // The list in display order, a selected entry marked with a star: with ADAMS selected and
    // SCOWL not, the result is "*ADAMS", "SCOWL".
    Lines Items()
    {
        Lines items;
        for (int i = 0; i < List().GetCount(); ++i) {
            CString s;
            List().GetText(i, s);
            items.push_back((List().GetSel(i) > 0 ? "*" : "") + std::string((LPCTSTR)s));
        }
        return items;
    }
    // The limit as the page reports it, each entry as name=id, for example "SCOWL=42". It can be
    // empty although entries are selected, so it is compared apart from Items.
    Lines Limit()
    {
        Lines names;
        QELLimitList& limit = Users().GetSelectionList();
        for (int i = 0; i < limit.GetCount(); ++i) {
            LythString name;
            limit.GetNameAt(i, name);
            names.push_back(std::string(name.GetString()) + "=" + std::to_string(limit.GetIDAt(i)));
        }
        return names;
    }
    std::string Text(int nID)
    {
        CString s;
        Users().GetDlgItemText(nID, s);
        return (LPCTSTR)s;
    }

    CWnd m_parent;
    // Declared after m_parent, so it is destroyed before it, should TearDown not have emptied it.
    std::unique_ptr<LimitWizard> m_pWizard;
};

TEST_P(WizardLimits, APresetLimitOpensInModifyModeAndStaysTheLimit)
{
    QELUserLimitList preset;
    preset.Add("SCOWL", 42);
    preset.Add("ADAMS", 43);
    Open(&preset);
    EXPECT_TRUE(Users().IsDlgButtonChecked(IDC_QEL_LIMIT_CHECK));
    EXPECT_EQ((Lines{"*ADAMS", "*SCOWL"}), Items()) << "exactly the preset, sorted and selected";
    EXPECT_EQ("Modify", Text(IDC_QEL_LIMIT_SELECT_ALL));
    EXPECT_TRUE(Users().IsModifyMode());
    EXPECT_TRUE(Visible(IDC_QEL_LIMIT_LIST));
    EXPECT_FALSE(Visible(IDC_QEL_LIMIT_SHOW));
    // Every entry selected is the preset limit here, not "no limit".
    EXPECT_EQ((Lines{"ADAMS=43", "SCOWL=42"}), Limit());
    // Entry 0 is ADAMS because the list is sorted, not SCOWL, which was added first. Deselecting
    // it leaves SCOWL=42.
    List().SetSel(0, FALSE);
    EXPECT_EQ((Lines{"SCOWL=42"}), Limit());
    // Next checks nothing: on to the wait events when they take part, else
    // to the output page.
    EXPECT_EQ(0, (int)Users().OnWizardNext());
    // OnWizardNext is called directly, so only its answer is tested and no page changes: 0 means
    // the next page in the sheet, another value is the dialog ID of the page to go to. The output
    // page is not in this sheet.
    m_pWizard->m_bWaitsApply = FALSE;
    EXPECT_EQ(IDD_QEL_WIZARD_OUTPUT, (int)Users().OnWizardNext());

    SCOPED_TRACE("modify-asks-for-a-logon");
    // In modify mode this button does not select anything: it ends the mode and brings back the
    // logon controls. The load that follows replaces the two preset users by all three.
    Click(IDC_QEL_LIMIT_SELECT_ALL);
    EXPECT_FALSE(Users().IsModifyMode());
    EXPECT_EQ("Select All", Text(IDC_QEL_LIMIT_SELECT_ALL));
    EXPECT_TRUE(Visible(IDC_QEL_LIMIT_SHOW));
    EXPECT_FALSE(Users().GetDlgItem(IDC_QEL_LIMIT_SERVICE)->IsWindowEnabled());
    ShowList(db_->Password());
    ASSERT_TRUE(QELWizardLimitPage::IsLoaded());
    EXPECT_EQ(3, List().GetCount()) << "the full list of the traced database";
}

TEST_P(WizardLimits, APageNeverShownAnswersItsPreset)
{
    QELUserLimitList preset;
    preset.Add("SCOWL", 42);
    // The sheet is never created, so the page has no controls to read and must answer from the
    // preset it was constructed with.
    LimitWizard wizard(&preset, nullptr);
    EXPECT_EQ(1, wizard.m_users.GetSelectionList().GetCount());
}

TEST_P(WizardLimits, WhichSelectionOfALoadedListIsALimit)
{
    Open();
    EXPECT_FALSE(Visible(IDC_QEL_LIMIT_LIST));
    EXPECT_TRUE(Visible(IDC_QEL_LIMIT_SHOW));
    EXPECT_EQ(db_->Service(), Text(IDC_QEL_LIMIT_SERVICE));
    Users().CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_CHECKED);
    Click(IDC_QEL_LIMIT_CHECK);
    ShowList(db_->Password());
    ASSERT_TRUE(QELWizardLimitPage::IsLoaded());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    EXPECT_EQ((Lines{"ADAMS", "MERIN", "SCOWL"}), Items());
    EXPECT_EQ(1, QELWizardLimitPage::SharedWaits().GetCount()) << "both lists are read";

    // The indexes in selected refer to the sorted list: 0 is ADAMS, 1 is MERIN, 2 is SCOWL.
    struct Case {
        const char* id;
        std::vector<int> selected;
        bool checked;
        Lines limit;
    };
    const Case cases[] = {
        {"one-user", {2}, true, {"SCOWL=42"}},
        {"two-users", {0, 2}, true, {"ADAMS=43", "SCOWL=42"}},
        {"every-user-is-no-limit", {0, 1, 2}, true, {}},
        {"none-selected", {}, true, {}},
        {"unchecked", {0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Index -1 addresses every entry of a multiple-selection list, so no selection carries
        // over from the case before.
        List().SetSel(-1, FALSE);
        for (int i : c.selected)
            List().SetSel(i, TRUE);
        // The box is set without a click, so its handler does not deselect anything. In the
        // "unchecked" case ADAMS is therefore still selected, and the empty limit comes from the
        // state of the box alone.
        Users().CheckDlgButton(IDC_QEL_LIMIT_CHECK, c.checked ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(c.limit, Limit());
    }
    Users().CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_CHECKED);
    Click(IDC_QEL_LIMIT_SELECT_ALL);
    EXPECT_EQ((Lines{"*ADAMS", "*MERIN", "*SCOWL"}), Items());
    Users().CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_UNCHECKED);
    Click(IDC_QEL_LIMIT_CHECK);
    EXPECT_EQ((Lines{"ADAMS", "MERIN", "SCOWL"}), Items()) << "unchecking deselects every entry";
}

TEST_P(WizardLimits, AFailedLogonGivesMessage1018AndKeepsTheLogon)
{
    Open();
    Users().CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_CHECKED);
    Click(IDC_QEL_LIMIT_CHECK);
    Users().SetDlgItemText(IDC_QEL_LIMIT_USER, "nobody_here");
    Users().SetDlgItemText(IDC_QEL_LIMIT_PASSWORD, "wrong");
    Click(IDC_QEL_LIMIT_SHOW);
    EXPECT_FALSE(QELWizardLimitPage::IsLoaded());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    // back() needs a non-empty vector, hence the ASSERT. Only the last box is compared, which
    // leaves room for other messages before it.
    ASSERT_FALSE(boxes.empty());
    EXPECT_STREQ("The session to the traced database could not be opened.", (LPCTSTR)boxes.back().strText);
    EXPECT_TRUE(Visible(IDC_QEL_LIMIT_SHOW));
    EXPECT_FALSE(Visible(IDC_QEL_LIMIT_LIST));
}

// The three stages build on each other: each loads the shared lists or starts from the loaded
// ones, then checks what empties them. The lists are reached through static members, so they
// belong to no single page.
TEST_P(WizardLimits, SharedListsFollowTheWaitRuleTheProductAndThePages)
{
    SCOPED_TRACE("waits-not-taking-part");
    Open(nullptr, FALSE);
    Users().CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_CHECKED);
    Click(IDC_QEL_LIMIT_CHECK);
    ShowList(db_->Password());
    ASSERT_TRUE(QELWizardLimitPage::IsLoaded());
    EXPECT_EQ(3, QELWizardLimitPage::SharedUsers().GetCount());
    EXPECT_EQ(0, QELWizardLimitPage::SharedWaits().GetCount());

    SCOPED_TRACE("another-database-product");
    // Changing the answer alone tells the pages nothing; it is the switch to the waits page that
    // makes them compare the product and drop the lists.
    m_pWizard->m_strProduct = "other_service";
    m_pWizard->SetActivePage(&m_pWizard->m_waits);
    PumpUntilIdle();
    EXPECT_FALSE(QELWizardLimitPage::IsLoaded());
    EXPECT_EQ(0, QELWizardLimitPage::SharedUsers().GetCount());
    m_pWizard->SetActivePage(&m_pWizard->m_users);
    PumpUntilIdle();
    EXPECT_TRUE(Visible(IDC_QEL_LIMIT_SHOW)) << "a logon is asked again";

    SCOPED_TRACE("last-page-gone");
    m_pWizard->m_strProduct = db_->Service().c_str();
    m_pWizard->SetActivePage(&m_pWizard->m_users);
    PumpUntilIdle();
    ShowList(db_->Password());
    ASSERT_TRUE(QELWizardLimitPage::IsLoaded());
    // Destroying the sheet takes both pages with it, and the loaded users must not be left for a
    // wizard opened later.
    Close();
    EXPECT_FALSE(QELWizardLimitPage::IsLoaded());
    EXPECT_EQ(0, QELWizardLimitPage::SharedUsers().GetCount());
}

// Runs each TEST_P above once for each backend in AllBackends(), with BackendName supplying the
// suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, WizardLimits, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
