// The wizard's format page: where its values come from (a template that
// formatted on completion, else the stored format defaults), the enabling
// of "Yes", "No" and the override box, the database check with the typed
// logon parsed, what the sheet reads with "No", and Advanced Formatting
// Options replacing the partial flag and the commit interval.
#include "qelnavfixture.h"

#include "fxtesthook.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelwizardfmt.h"
#include "qelwizardhost.h"

#include <cstring>

namespace qeltest {
namespace {

// Once the next dialog of this thread is activated: the commit interval
// typed, "Partial" set as given, then OK.
class AdvancedFormatAnswer
{
public:
    AdvancedFormatAnswer(const char* commit, bool partial)
    {
        s_commit = commit;
        s_partial = partial;
        m_hHook = ::SetWindowsHookExA(WH_CBT, Hook, NULL, ::GetCurrentThreadId());
    }
    ~AdvancedFormatAnswer() { ::UnhookWindowsHookEx(m_hHook); }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_ACTIVATE) {
            HWND hDlg = (HWND)wParam;
            char szClass[16] = "";
            ::GetClassNameA(hDlg, szClass, sizeof szClass);
            if (strcmp(szClass, "#32770") == 0 && ::GetDlgItem(hDlg, IDC_QEL_PREF_COMMIT) != NULL) {
                ::SetDlgItemTextA(hDlg, IDC_QEL_PREF_COMMIT, s_commit);
                ::CheckRadioButton(hDlg, IDC_QEL_ADVANCED_YES, IDC_QEL_ADVANCED_NO,
                                   s_partial ? IDC_QEL_ADVANCED_NO : IDC_QEL_ADVANCED_YES);
                ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
            }
        }
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    static const char* s_commit;
    static bool s_partial;
    HHOOK m_hHook;
};
const char* AdvancedFormatAnswer::s_commit = "";
bool AdvancedFormatAnswer::s_partial = false;

struct Preset {
    int flag;
    const char *user, *password, *service, *commit;
    int partial;
};

class FormatSheet : public CPropertySheet
{
public:
    explicit FormatSheet(const Preset& p)
        : CPropertySheet("Collection Wizard"), m_fmt(p.flag, p.user, p.password, p.service, p.commit, p.partial)
    {
        AddPage(&m_fmt);
        SetWizardMode();
    }
    QELWizardFmt m_fmt;
};

class WizardFormat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(TestResources());
        FxTestHook::Enable(TRUE);
        QELRegistrySettings settings;
        settings.SaveFormatDefaults("tapir_db", "fmtuser", "fmtpw", "500", 1);
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
    void TearDown() override
    {
        CloseWizard(m_pSheet, m_parent);
        FxTestHook::Enable(FALSE);
    }
    void Create(const Preset& p) { m_pSheet.reset(new FormatSheet(p)); }
    void Show()
    {
        ASSERT_TRUE(m_pSheet->Create(&m_parent, WS_CHILD | WS_VISIBLE));
        m_parent.ShowWindow(SW_SHOWNA);
        PumpUntilIdle();
        FxTestHook::ClearRecords();
    }
    QELWizardFmt& Page() { return m_pSheet->m_fmt; }
    std::string Text(int nID)
    {
        CString s;
        Page().GetDlgItemText(nID, s);
        return (LPCTSTR)s;
    }
    void Click(int nID)
    {
        if (nID == IDC_QEL_FORMAT_YES || nID == IDC_QEL_FORMAT_NO)
            Page().CheckRadioButton(IDC_QEL_FORMAT_YES, IDC_QEL_FORMAT_NO, nID);
        else
            Page().CheckDlgButton(nID, Page().IsDlgButtonChecked(nID) ? BST_UNCHECKED : BST_CHECKED);
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)Page().GetDlgItem(nID)->m_hWnd);
        PumpUntilIdle();
    }
    // "y" or "n" per control: override, database label and box, user label
    // and edit, password label and edit.
    std::string Enabled()
    {
        std::string s;
        for (int nID : {IDC_QEL_FORMAT_OVERRIDE, IDC_QEL_FORMAT_DATABASE_LABEL, IDC_QEL_FORMAT_DATABASE,
                        IDC_QEL_FORMAT_USER_LABEL, IDC_QEL_FORMAT_USER, IDC_QEL_FORMAT_PASSWORD_LABEL,
                        IDC_QEL_FORMAT_PASSWORD})
            s += Page().GetDlgItem(nID)->IsWindowEnabled() ? 'y' : 'n';
        return s;
    }
    std::string Logon()
    {
        LythString service, user, password;
        Page().GetFormatLogon(service, user, password);
        return std::string(service.GetString()) + "|" + user.GetString() + "|" + password.GetString();
    }
    std::string Mode()
    {
        LythString mode;
        int nFlag = Page().GetFormatMode(mode);
        return std::string(mode.GetString()) + "=" + std::to_string(nFlag);
    }

    CWnd m_parent;
    std::unique_ptr<FormatSheet> m_pSheet;
};

// A template that formatted on completion keeps its destination; any other
// starts from the stored defaults.  "Yes" always; the values read alike
// before and after the page is shown.
TEST_F(WizardFormat, StartsFromAFormattingTemplateOrTheStoredDefaults)
{
    struct Case {
        const char* id;
        Preset preset;
        const char* logon;
        const char* commit;
        const char* mode;
    };
    const Case cases[] = {
        {"template-formatting", {1, "okapi", "okapipw", "onyx", "100", 0}, "onyx|okapi|okapipw", "100", "Full=1"},
        {"template-not-formatting", {0, "okapi", "okapipw", "onyx", "100", 0}, "tapir_db|fmtuser|fmtpw", "500",
         "Partial=1"},
        {"template-without-service", {1, "okapi", "okapipw", "", "100", 0}, "tapir_db|fmtuser|fmtpw", "500",
         "Partial=1"},
        {"new-collection", {1, "", "", "", "", 1}, "tapir_db|fmtuser|fmtpw", "500", "Partial=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Create(c.preset);
        EXPECT_EQ(c.logon, Logon()) << "never shown";
        EXPECT_EQ(c.commit, std::string(Page().GetCommitInterval().GetString()));
        EXPECT_EQ(c.mode, Mode());
        Show();
        EXPECT_TRUE(Page().IsDlgButtonChecked(IDC_QEL_FORMAT_YES));
        EXPECT_EQ("yyynnnn", Enabled()) << "the template's states";
        EXPECT_EQ(c.logon, Logon()) << "shown";
        EXPECT_EQ(c.mode, Mode());
        CloseWizard(m_pSheet, m_parent);
        ASSERT_TRUE(CreateWizardParent(m_parent));
    }
}

// "No" disables everything and gives no destination; "Yes" brings back
// the box and the override box, whose state decides the logon edits.
TEST_F(WizardFormat, YesNoAndOverrideEnableTheirControls)
{
    Create({1, "okapi", "okapipw", "onyx", "100", 1});
    Show();
    Click(IDC_QEL_FORMAT_NO);
    EXPECT_EQ("nnnnnnn", Enabled());
    EXPECT_EQ("||", Logon());
    EXPECT_EQ("No=0", Mode());
    EXPECT_EQ("", std::string(Page().GetCommitInterval().GetString()));
    EXPECT_TRUE(Page().Validate()) << "nothing is checked with No";

    Click(IDC_QEL_FORMAT_YES);
    EXPECT_EQ("yyynnnn", Enabled());
    Click(IDC_QEL_FORMAT_OVERRIDE);
    EXPECT_EQ("yyyyyyy", Enabled());
    Click(IDC_QEL_FORMAT_OVERRIDE);
    EXPECT_EQ("yyynnnn", Enabled());
    EXPECT_EQ("Partial=1", Mode());
    EXPECT_EQ("100", std::string(Page().GetCommitInterval().GetString()));
}

// With "Yes": the typed logon is parsed and written back, and an empty
// database is message 8 with the focus in the box.
TEST_F(WizardFormat, TheCheckParsesTheLogonAndNeedsADatabase)
{
    Create({1, "okapi", "okapipw", "onyx", "100", 1});
    Show();
    Page().SetDlgItemText(IDC_QEL_FORMAT_USER, " okapi/typedpw@elsewhere ");
    EXPECT_TRUE(Page().Validate());
    EXPECT_EQ("okapi", Text(IDC_QEL_FORMAT_USER));
    EXPECT_EQ("typedpw", Text(IDC_QEL_FORMAT_PASSWORD));
    EXPECT_EQ("onyx|okapi|typedpw", Logon());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());

    Page().SetDlgItemText(IDC_QEL_FORMAT_DATABASE, "");
    EXPECT_FALSE(Page().Validate());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ((UINT)MB_OK, boxes[0].nType & MB_TYPEMASK);
    HWND hBox = Page().GetDlgItem(IDC_QEL_FORMAT_DATABASE)->GetSafeHwnd();
    HWND hFocus = ::GetFocus();
    EXPECT_TRUE(hFocus == hBox || ::GetParent(hFocus) == hBox) << "the focus in the database box";

    // Next stays on the page then.
    EXPECT_EQ(-1, Page().OnWizardNext());
}

TEST_F(WizardFormat, AdvancedReplacesThePartialFlagAndTheCommitInterval)
{
    Create({1, "okapi", "okapipw", "onyx", "100", 1});
    Show();
    {
        AdvancedFormatAnswer answer("750", false);
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_FORMAT_ADVANCED, BN_CLICKED),
                           (LPARAM)Page().GetDlgItem(IDC_QEL_FORMAT_ADVANCED)->m_hWnd);
        PumpUntilIdle();
    }
    EXPECT_EQ("750", std::string(Page().GetCommitInterval().GetString()));
    EXPECT_EQ("Full=1", Mode());
}

}  // namespace
}  // namespace qeltest
