// The wizard's introduction, node, installation and event-set pages in a
// modeless wizard over a seeded repository, on SQLite and PostgreSQL: which
// nodes are listed and selected, where Next leads, when the installation
// and event-set pages refill, what clears the chosen event sets, which
// services get a row, the template's usage and the recorded database
// product.
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qeleventset.h"
#include "qeldbstatement.h"
#include "qelinstallation.h"
#include "qelnode.h"
#include "qelr_res.h"
#include "qelstatements.h"
#include "qelwizardfac.h"
#include "qelwizardhost.h"
#include "qelwizardnode.h"
#include "qelwizardproductset.h"

namespace qeltest {
namespace {

using Lines = std::vector<std::string>;

// The four pages in a wizard that answers for the sheet as the pages ask.
class TestWizard : public CPropertySheet, public QELWizardContext
{
public:
    TestWizard(const char* node, const char* home, const char* templateName, const char* product)
        : CPropertySheet("Collection Wizard"), m_node(node), m_homes(home), m_fac(templateName, product),
          m_strSelectedNode(node)
    {
        // The order fixes the page indexes that Open takes as nStart: 0 introduction, 1 node, 2
        // installation, 3 event sets.
        AddPage(&m_intro);
        AddPage(&m_node);
        AddPage(&m_homes);
        AddPage(&m_fac);
        SetWizardMode();
    }
    // The node page's node; before it was shown, the node the main
    // window's selection would give (here the preset).
    LythString GetNodeName() override
    {
        // An empty answer can also mean that the page was shown and no row is selected; the preset
        // is returned then as well.
        LythString strNode = m_node.GetSelectedNode();
        return strNode.IsEmpty() ? m_strSelectedNode : strNode;
    }
    LythString GetInstallationHome() override { return m_homes.GetHome(GetNodeName()); }
    void UpdateFinishButton() override
    {
        // Stores the number of chosen event sets at each call instead of touching a button. Tests
        // read the last value to see whether a change of node or home cleared the choices; the
        // list itself is not used.
        CObList* pChoices = nullptr;
        m_finish.push_back(m_fac.GetChooser().GetSelectedEventSets(pChoices));
    }
    BOOL UsersApply() override { return m_bUsersApply; }
    BOOL WaitsApply() override { return FALSE; }
    LythString GetDatabaseProduct() override { return m_fac.GetDatabaseProduct(); }
    QELWizardFac* GetEventSetPage() override { return &m_fac; }

    QELCollectionWizardIntro m_intro;
    QELWizardNode m_node;
    QELWizardProductSet m_homes;
    QELWizardFac m_fac;
    std::vector<int> m_finish;      // the choices counted at each re-evaluation
    BOOL m_bUsersApply = FALSE;
    LythString m_strSelectedNode;
};

// Adds two nodes to those of the base fixture and drives the four pages as a user would, by
// buttons, list selection and combo box. The readers turn each control into lines of text that a
// test can compare at once.
class WizardSelection : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // delta: active but with a discovery pending; omega: one home.
        Exec(QELSql::NodeRepositoryInsert, {T("delta"), T("04-Dec-2026 10.00.00 AM"), T("ok"), I(0x11)});
        Exec(QELSql::NodeRepositoryInsert, {T("omega"), T("04-Dec-2026 10.00.00 AM"), T("ok"), I(0x01)});
        {
            // The insert runs within this update and is committed before the block ends, so the
            // home is stored before a wizard reads it.
            QELRepositoryUpdate work;
            ASSERT_TRUE(QELEnviron::RepositoryInsert("omega", "/opt/omega").Succeeded());
            ASSERT_TRUE(work.Commit().Succeeded());
        }
        ASSERT_TRUE(CreateWizardParent(m_parent));
        FxTestHook::ClearRecords();
    }
    void TearDown() override
    {
        CloseWizard(m_pWizard, m_parent);
        NavTest::TearDown();
    }
    void Open(const char* node = "", const char* home = "", const char* templateName = "", const char* product = "",
              int nStart = 0)
    {
        m_pWizard.reset(new TestWizard(node, home, templateName, product));
        // Chosen before Create, so the wizard opens straight on this page. The pages before it are
        // not shown and have no windows yet, which matters to helpers that read their controls.
        m_pWizard->SetActivePage(nStart);
        ASSERT_TRUE(m_pWizard->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
    }
    void Press(int nButton)
    {
        // Goes through the sheet's own button handling, so the page's checks run and the active
        // page really changes, unlike a direct call of OnWizardNext.
        m_pWizard->SendMessage(PSM_PRESSBUTTON, nButton, 0);
        PumpUntilIdle();
    }
    CPropertyPage* Active() { return m_pWizard->GetActivePage(); }
    Lines Nodes()
    {
        Lines rows;
        CListCtrl& list = m_pWizard->m_node.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back((LPCTSTR)list.GetItemText(i, 0));
        return rows;
    }
    // Each row as service|event set, for example "kernel|base"; a row without a choice reads
    // "<None>" after the bar.
    Lines Chooser()
    {
        Lines rows;
        CListCtrl& list = m_pWizard->m_fac.GetChooser();
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(std::string((LPCTSTR)list.GetItemText(i, 0)) + "|" + (LPCTSTR)list.GetItemText(i, 1));
        return rows;
    }
    // The homes in the order of the box, with a star before the current one.
    Lines Homes()
    {
        Lines items;
        CComboBox* pBox = (CComboBox*)m_pWizard->m_homes.GetDlgItem(IDC_QEL_WIZARD_HOME_BOX);
        for (int i = 0; i < pBox->GetCount(); ++i) {
            CString s;
            pBox->GetLBText(i, s);
            items.push_back((i == pBox->GetCurSel() ? "*" : "") + std::string((LPCTSTR)s));
        }
        return items;
    }
    Lines Products()
    {
        Lines items;
        HWND h = m_pWizard->m_homes.GetDlgItem(IDC_QEL_WIZARD_PRODUCTS)->m_hWnd;
        for (int i = 0; i < (int)::SendMessage(h, LB_GETCOUNT, 0, 0); ++i) {
            char sz[128] = "";
            ::SendMessage(h, LB_GETTEXT, i, (LPARAM)sz);
            items.push_back(sz);
        }
        return items;
    }
    // Changing the item state makes the list notify the page, as a click by the user would. A name
    // that is not listed leaves the selection as it was.
    void SelectNode(const char* name)
    {
        CListCtrl& list = m_pWizard->m_node.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == name)
                list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PumpUntilIdle();
    }
    void ChooseHome(int nIndex)
    {
        CComboBox* pBox = (CComboBox*)m_pWizard->m_homes.GetDlgItem(IDC_QEL_WIZARD_HOME_BOX);
        pBox->SetCurSel(nIndex);
        // SetCurSel sends no CBN_SELCHANGE, so the page would not learn of the new home without
        // this message.
        m_pWizard->m_homes.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_WIZARD_HOME_BOX, CBN_SELCHANGE),
                                       (LPARAM)pBox->m_hWnd);
        PumpUntilIdle();
    }

    CWnd m_parent;
    std::unique_ptr<TestWizard> m_pWizard;
};

TEST_P(WizardSelection, TheNodeListShowsActiveNodesWithoutPendingDiscoveryInReverseOrder)
{
    struct Case {
        const char* id;
        const char* preset;
        const char* selected;
    };
    // Without a preset the top row is taken, the last name in the reverse order. A preset is
    // matched without regard to case, and one that is not listed selects nothing rather than
    // falling back to the top row.
    const Case cases[] = {
        {"no-preset-selects-the-top-row", "", "omega"},
        {"preset-in-capitals", "ALPHA", "alpha"},
        {"preset-of-no-listed-node", "delta", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open(c.preset, "", "", "", 1);
        EXPECT_EQ((Lines{"omega", "gamma", "alpha"}), Nodes()) << "beta inactive, delta discovery pending";
        EXPECT_EQ(c.selected, std::string(m_pWizard->m_node.GetSelectedNode().GetString()));
        m_pWizard->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_P(WizardSelection, IntroductionHidesBackAndNextFollowsTheNumberOfInstallations)
{
    Open();
    EXPECT_FALSE(m_pWizard->GetDlgItem(ID_WIZBACK)->IsWindowVisible());
    // Merely opening on the introduction must already have caused one re-evaluation of the finish
    // button.
    EXPECT_FALSE(m_pWizard->m_finish.empty());
    Press(PSBTN_NEXT);
    EXPECT_EQ(&m_pWizard->m_node, Active());
    EXPECT_TRUE(m_pWizard->GetDlgItem(ID_WIZBACK)->IsWindowVisible());

    struct Case {
        const char* id;
        const char* node;
        CPropertyPage* expected;
    };
    // The expected pages are addresses inside the open wizard, so one wizard serves all cases and
    // the table is built after Open. Only exactly one home skips the installation page; none and
    // two both lead to it.
    const Case cases[] = {
        {"one-installation-skips-step-2", "omega", &m_pWizard->m_fac},
        {"two-installations", "alpha", &m_pWizard->m_homes},
        {"no-installation", "gamma", &m_pWizard->m_homes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_pWizard->SetActivePage(&m_pWizard->m_node);
        PumpUntilIdle();
        SelectNode(c.node);
        Press(PSBTN_NEXT);
        EXPECT_EQ(c.expected, Active());
    }
    // Back from the event-set page shows the skipped installation page
    // with the single home selected.
    m_pWizard->SetActivePage(&m_pWizard->m_node);
    SelectNode("omega");
    Press(PSBTN_NEXT);
    // Back does not mirror the skip made by Next: it stops at the installation page, which is
    // filled for omega at that moment.
    Press(PSBTN_BACK);
    EXPECT_EQ(&m_pWizard->m_homes, Active());
    EXPECT_EQ((Lines{"*/opt/omega"}), Homes());
}

TEST_P(WizardSelection, TheInstallationPageRefillsOnlyForAnotherNode)
{
    // Opens on the installation page with the second home preset, so a selection of "/opt/ardune2"
    // comes from the preset and not from the sort order.
    Open("alpha", "/opt/ardune2", "", "", 2);
    CString strCaption;
    m_pWizard->m_homes.GetDlgItemText(IDC_QEL_WIZARD_HOMES_CAPTION, strCaption);
    EXPECT_STREQ("Multiple Ardune Installations have been discovered on node alpha.", (LPCTSTR)strCaption);
    EXPECT_EQ((Lines{"/opt/ardune", "*/opt/ardune2"}), Homes()) << "sorted, the preset selected";
    EXPECT_TRUE(Products().empty()) << "the second home has no files";
    ChooseHome(0);
    EXPECT_EQ((Lines{"*/opt/ardune", "/opt/ardune2"}), Homes());
    EXPECT_FALSE(Products().empty());

    // Coming back for the same node keeps the user's home; the preset was used once.
    Press(PSBTN_BACK);
    // A refill here would select the preset "/opt/ardune2" again. The star staying on
    // "/opt/ardune" shows that the page noticed the same node and kept its content.
    Press(PSBTN_NEXT);
    EXPECT_EQ((Lines{"*/opt/ardune", "/opt/ardune2"}), Homes());
    EXPECT_EQ("/opt/ardune", std::string(m_pWizard->GetInstallationHome().GetString()));
}

TEST_P(WizardSelection, EventSetRowsSkipInactiveServicesAndTakeTheTemplatesUsageOnce)
{
    // Done before the wizard opens, as the rows are built when the event-set page is shown.
    Exec(QELSql::ServiceSetActive, {T("alpha"), T("/opt/ardune"), T("test"), I(0)});
    // Emptied so that the line about the skipped service can only come from this wizard.
    ClearLog();
    // The template col_a supplies the chosen event sets "base" for kernel and "sql" for onyx,
    // while the product preset "onyx" decides which row is edited first.
    Open("alpha", "/opt/ardune", "col_a", "onyx", 3);
    Lines rows = Chooser();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "kernel|base"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "onyx|sql"), 1);
    for (const std::string& row : rows)
        EXPECT_NE(0u, row.find("test|")) << "inactive service listed: " << row;
    EXPECT_TRUE(Logged("QELWizardFac::ShowProductData - Skipping inactive service 'test' on node 'alpha'\n"));
    // Finds the row by its prefix, since its position depends on the other services listed. The
    // count of "onyx|sql" above already checks that there is one.
    int nOnyx = -1;
    for (int i = 0; i < (int)rows.size(); ++i)
        if (rows[i].rfind("onyx|", 0) == 0)
            nOnyx = i;
    EXPECT_EQ(nOnyx, m_pWizard->m_fac.GetChooser().GetEditRow()) << "the product preset is edited first";
    EXPECT_GT(m_pWizard->m_finish.back(), 0);

    // Next records the first chosen database product, and goes to the
    // output page without the users page.
    EXPECT_EQ(IDD_QEL_WIZARD_OUTPUT, (int)m_pWizard->m_fac.OnWizardNext());
    EXPECT_EQ("onyx", std::string(m_pWizard->m_fac.GetDatabaseProduct().GetString()));
    EXPECT_EQ("sql", std::string(m_pWizard->m_fac.GetDatabaseEventSet().GetString()));
    // With the users page taking part the answer becomes 0, the plain step to the next page.
    m_pWizard->m_bUsersApply = TRUE;
    EXPECT_EQ(0, (int)m_pWizard->m_fac.OnWizardNext());
}

TEST_P(WizardSelection, ANodeOrHomeChangeClearsTheChoicesButTheFirstNotificationDoesNot)
{
    // Starts on the node page, where selecting the preset already notifies the wizard. That first
    // notification must not count as a change of node, or the template's choices would be gone
    // before the event-set page is shown.
    Open("alpha", "/opt/ardune", "col_a", "", 1);
    Press(PSBTN_NEXT);      // to the installation page: two homes
    Press(PSBTN_NEXT);
    ASSERT_EQ(&m_pWizard->m_fac, Active());
    Lines chosen = Chooser();
    // Makes sure that there is a choice to lose; without it the checks for cleared rows would
    // prove nothing.
    ASSERT_NE(chosen.end(), std::find(chosen.begin(), chosen.end(), "kernel|base"));

    SCOPED_TRACE("another-node-and-back");
    m_pWizard->SetActivePage(&m_pWizard->m_node);
    PumpUntilIdle();
    SelectNode("gamma");
    EXPECT_EQ(0, m_pWizard->m_finish.back());
    // Returning to alpha does not bring the old choices back: the rows are built anew and, with
    // the template's usage already spent, each one reads "<None>".
    SelectNode("alpha");
    m_pWizard->SetActivePage(&m_pWizard->m_fac);
    PumpUntilIdle();
    // Only the part from the bar on is compared, so the check holds for whatever services alpha
    // has.
    for (const std::string& row : Chooser())
        EXPECT_EQ("|<None>", row.substr(row.find('|'))) << row;

    SCOPED_TRACE("home-change");
    m_pWizard->m_fac.GetChooser().SetItemText(0, 1, "base");
    m_pWizard->SetActivePage(&m_pWizard->m_homes);
    PumpUntilIdle();
    ChooseHome(0);
    EXPECT_EQ(0, m_pWizard->m_finish.back());
}

TEST_P(WizardSelection, NextWithoutAChosenEventSetShowsMessage24AndStays)
{
    // Neither a template nor a product is given, so no row has a choice when Next is pressed.
    Open("alpha", "/opt/ardune", "", "", 3);
    // Open in this fixture does not clear the records, so it is done here to count only the box
    // that Next shows.
    FxTestHook::ClearRecords();
    Press(PSBTN_NEXT);
    // The button was really pressed through the sheet, so the active page shows that the refusal
    // stopped the move.
    EXPECT_EQ(&m_pWizard->m_fac, Active());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ("Choose at least one event set.", (LPCTSTR)boxes[0].strText);
    EXPECT_EQ((UINT)MB_ICONWARNING, boxes[0].nType & MB_ICONMASK);
}

// The node, service and template data come from the repository, so the whole suite is repeated for
// each backend.
INSTANTIATE_TEST_SUITE_P(Backends, WizardSelection, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
