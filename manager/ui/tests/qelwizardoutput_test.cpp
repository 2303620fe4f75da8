// The wizard's output page over a seeded repository, on SQLite and
// PostgreSQL: the default name from the collection name sequence, the
// checks in their order with their messages and focus, a name check that
// meets a database error, and where Back leads.
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qelr_res.h"
#include "qelwizardhost.h"
#include "qelwizardoutput.h"

#include <regex>

namespace qeltest {
namespace {

// Holds only the output page. m_bUsers and m_bWaits tell the page which limit pages took part;
// both start as FALSE and are changed by the test of the Back button.
class OutputWizard : public CPropertySheet, public QELWizardContext
{
public:
    OutputWizard(const char* description) : CPropertySheet("Collection Wizard"), m_output(description)
    {
        AddPage(&m_output);
        SetWizardMode();
    }
    LythString GetNodeName() override { return "alpha"; }
    LythString GetInstallationHome() override { return "/opt/ardune"; }
    void UpdateFinishButton() override {}
    BOOL UsersApply() override { return m_bUsers; }
    BOOL WaitsApply() override { return m_bWaits; }
    LythString GetDatabaseProduct() override { return "onyx"; }
    QELWizardFac* GetEventSetPage() override { return nullptr; }

    QELWizardOutput m_output;
    BOOL m_bUsers = FALSE, m_bWaits = FALSE;
};

class WizardOutput : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before any wizard opens, as the default name is built from it: "ScowlAdmin" gives
        // "scowl" and at least three digits, so the user is cut to five characters and put in
        // lower case.
        TestApp().SetRepositoryUser("ScowlAdmin");
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
    void TearDown() override
    {
        CloseWizard(m_pWizard, m_parent);
        NavTest::TearDown();
    }
    void Open(const char* description = "")
    {
        ASSERT_TRUE(OpenWizard(m_pWizard, new OutputWizard(description), m_parent));
        // Each test starts with no recorded boxes, so Boxes() returns just what its own checks
        // caused.
        FxTestHook::ClearRecords();
    }
    QELWizardOutput& Page() { return m_pWizard->m_output; }
    std::string Text(int nID)
    {
        CString s;
        Page().GetDlgItemText(nID, s);
        return (LPCTSTR)s;
    }
    void Set(const std::string& name, const std::string& file, const std::string& description)
    {
        Page().SetDlgItemText(IDC_QEL_OUTPUT_NAME, name.c_str());
        Page().SetDlgItemText(IDC_QEL_OUTPUT_RESULTS, file.c_str());
        Page().SetDlgItemText(IDC_QEL_OUTPUT_DESCRIPTION, description.c_str());
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
            texts.push_back((LPCTSTR)box.strText);
        return texts;
    }

    CWnd m_parent;
    std::unique_ptr<OutputWizard> m_pWizard;
};

TEST_P(WizardOutput, TheDefaultNameComesFromTheSequenceOnce)
{
    Open("kept from the template");
    std::string name = Text(IDC_QEL_OUTPUT_NAME);
    EXPECT_TRUE(std::regex_match(name, std::regex("scowl[0-9]{3,}"))) << name;
    EXPECT_EQ(name, Text(IDC_QEL_OUTPUT_RESULTS));
    EXPECT_EQ("kept from the template", Text(IDC_QEL_OUTPUT_DESCRIPTION));
    // Asking again must return the number already drawn. A second draw from the sequence would
    // give a name that differs from the one in the field.
    EXPECT_EQ(name, std::string(Page().GetDefaultName("ScowlAdmin").GetString())) << "the number is kept";
    // The field shows the bare name, and the extension is added only in the answer of
    // GetResultsFile.
    EXPECT_EQ(name + ".cdf", std::string(Page().GetResultsFile("ScowlAdmin").GetString()));

    // This page is in no sheet and has no window, so its answers cannot come from controls. The
    // prefix "ab" is shorter than five characters and is used whole.
    QELWizardOutput unseen("");
    EXPECT_EQ("", std::string(unseen.GetDescription().GetString()));
    EXPECT_TRUE(std::regex_match(std::string(unseen.GetResultsFile("ab").GetString()),
                                 std::regex("ab[0-9]{3,}\\.cdf")));
}

TEST_P(WizardOutput, TheChecksInTheirOrderWithTheirMessagesAndFocus)
{
    Open();
    struct Case {
        const char* id;
        std::string name, file, description;
        const char* message;    // null: the page passes
        int focus;
    };
    // One character over the limit of 2000; the passing case at the end of the table uses exactly
    // 2000.
    const std::string longText(2001, 'x');
    // Some rows break several rules at once to pin the order: the first has a long description and
    // also an empty name and file, yet only the description is reported. Lengths sit at the edges:
    // a name of 17 characters fails and one of 16 passes, and a file name of nine characters is
    // too long.
    const Case cases[] = {
        {"description-too-long", "", "", longText, "The description may have at most 2000 characters.",
         IDC_QEL_OUTPUT_DESCRIPTION},
        {"results-file-empty", "", "", "", "Enter a results file name.", IDC_QEL_OUTPUT_RESULTS},
        {"name-empty", "", "res", "", "Enter a collection name.", IDC_QEL_OUTPUT_NAME},
        {"name-too-long", "abcdefghijklmnopq", "res", "", "The collection name may have at most 16 characters.",
         IDC_QEL_OUTPUT_NAME},
        {"name-with-a-blank", "my col", "res",  "",
         "The collection name and the results file name may hold only letters, digits and underscores.",
         IDC_QEL_OUTPUT_NAME},
        {"name-in-use", "col_a", "res", "", "A collection of that name already exists.", IDC_QEL_OUTPUT_NAME},
        {"results-file-too-long", "fresh", "abcdefghi", "",
         "The results file name may have at most eight characters, a dot and three characters.",
         IDC_QEL_OUTPUT_RESULTS},
        {"results-file-with-a-dot", "fresh", "res.x", "",
         "The collection name and the results file name may hold only letters, digits and underscores.",
         IDC_QEL_OUTPUT_RESULTS},
        {"sixteen-characters-pass", "abcdefghijklmnop", "Res_1", std::string(2000, 'x'), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, because the comparison below is with the whole list of boxes.
        FxTestHook::ClearRecords();
        Set(c.name, c.file, c.description);
        BOOL bPassed = Page().Validate();
        PumpUntilIdle();
        if (c.message == nullptr) {
            EXPECT_TRUE(bPassed);
            EXPECT_TRUE(Boxes().empty());
            continue;
        }
        EXPECT_FALSE(bPassed);
        // Exactly one message is expected, so the first failed check must end the validation.
        EXPECT_EQ((std::vector<std::string>{c.message}), Boxes());
        EXPECT_EQ(Page().GetDlgItem(c.focus)->m_hWnd, ::GetFocus());
    }
}

TEST_P(WizardOutput, ANameThatCannotBeCheckedKeepsThePage)
{
    Open();
    // With the table gone the lookup of the name fails. "fresh" and "res" pass the other checks,
    // so the refusal can only come from this read, and "could not be read" must not count as "not
    // in use".
    db_->Exec("DROP TABLE qel_cli_collection");
    Set("fresh", "res", "");
    EXPECT_FALSE(Page().Validate()) << "a database error must not let the name pass";
    PumpUntilIdle();
    std::vector<std::string> boxes = Boxes();
    // A second box would mean that the page added a message of its own, such as the one for a name
    // in use.
    ASSERT_EQ(1u, boxes.size()) << "only the failed read's own message";
    EXPECT_EQ(Page().GetDlgItem(IDC_QEL_OUTPUT_NAME)->m_hWnd, ::GetFocus());
}

TEST_P(WizardOutput, BackGoesToTheLastPageThatTookPart)
{
    Open();
    struct Case {
        const char* id;
        BOOL users, waits;
        int page;
    } cases[] = {
        {"waits", TRUE, TRUE, IDD_QEL_WIZARD_WAITS},
        {"users-only", TRUE, FALSE, IDD_QEL_WIZARD_USERS},
        {"no-limit-page", FALSE, FALSE, IDD_QEL_WIZARD_EVENTSETS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_pWizard->m_bUsers = c.users;
        m_pWizard->m_bWaits = c.waits;
        // Called directly, so the sheet does not move. The answer is the dialog ID of a page, and
        // none of the three is in this sheet. With both limit pages taking part, the waits page
        // wins because it is the later one.
        EXPECT_EQ(c.page, (int)Page().OnWizardBack());
    }
}

// The sequence and the name lookup go through the repository, so every test here runs on each
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, WizardOutput, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
