// The logon: the command line's "/c" logon, the logon dialog's passes and
// the fields it builds the logon from, the connect loop with string 102, and
// the document title.
#include "kopapptest.h"

#include "faciluiscript.h"
#include "lumappdlg.h"

#include "kydb.h"

#include "fxtesthook.h"

namespace {

const char kNeeded[] = "Connection information is needed prior to login.";
const char kFailed[] = "Connection failed.  Try again.";

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const FxMessageBoxRecord& r : FxTestHook::GetMessageBoxes())
        texts.push_back((LPCTSTR)r.strText);
    return texts;
}

TEST(CommandLineLogon, OnlyATextThatBeginsWithLowerCaseSlashC)
{
    // An empty result means that the line holds no logon, and a lone "/c" counts as that too.
    // Blanks are cut at both ends. "kim/cat@db" has "/c" at offset 3, so looking for the switch
    // anywhere in the text would wrongly accept it.
    struct Case {
        const char* id;
        const char* line;
        const char* logon;
    } cases[] = {
        {"plain", "/ckim/cat@db", "kim/cat@db"},
        {"blanks around", "  \t/ckim/cat@db  ", "kim/cat@db"},
        {"upper case", "/Ckim/cat@db", ""},
        {"text before", "x /ckim/cat@db", ""},
        {"bare logon holding /c", "kim/cat@db", ""},
        {"empty", "", ""},
        {"only /c", "/c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(std::string(c.logon), LumappCommandLineLogon(c.line).Str());
    }
}

// The dialog alone, run modally with a script: what OK builds, and that an
// empty user name keeps it open.
TEST(LoginDialog, FieldsBuildTheLogonAndAnEmptyUserKeepsItOpen)
{
    // A separator appears only together with its field: an empty password drops the "/" (kim@db),
    // and an empty service drops the "@" (kim/cat).
    struct Case {
        const char* id;
        const char* user;
        const char* password;
        const char* service;
        const char* logon;   // null: OK keeps the dialog, Cancel then ends it
    } cases[] = {
        {"all three", "kim", "cat", "db", "kim/cat@db"},
        {"no password", "kim", "", "db", "kim@db"},
        {"no service", "kim", "cat", "", "kim/cat"},
        {"user only", "kim", "", "", "kim"},
        {"no user", "", "cat", "db", nullptr},
        {"all empty", "", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Switched on and off for each case. Both cases without a user expect exactly one box, so
        // records must not carry over from one case to the next.
        FxTestHook::Enable(TRUE);
        bool bStillOpen = false;
        bool bFocusOnUser = false;
        // Queued before DoModal, which does not return until the dialog ends. The captures by
        // reference are good because the script runs inside that call, while this pass's locals
        // still exist.
        OnNextDialog([&](CWnd& dlg) {
            SetControlText(dlg, IDC_KOP_USER, c.user);
            SetControlText(dlg, IDC_KOP_PASSWORD, c.password);
            SetControlText(dlg, IDC_KOP_SERVICE, c.service);
            ClickButton(dlg, IDOK);
            // A dialog ended by OK can still have its window until DoModal returns, so the window
            // alone does not tell; ContinueModal says whether the modal loop goes on.
            bStillOpen = ::IsWindow(dlg.m_hWnd) && dlg.ContinueModal();
            bFocusOnUser = ::GetFocus() == ::GetDlgItem(dlg.m_hWnd, IDC_KOP_USER);
            // The focus has been read by now, as Cancel takes the dialog away. Without the Cancel,
            // DoModal would not return.
            if (bStillOpen)
                ClickButton(dlg, IDCANCEL);
        });
        LumappLoginDlg dlg;
        INT_PTR nResult = dlg.DoModal();
        if (c.logon != nullptr) {
            EXPECT_EQ(IDOK, nResult);
            EXPECT_EQ(std::string(c.logon), dlg.m_strLogon.Str());
            EXPECT_TRUE(BoxTexts().empty());
        } else {
            EXPECT_TRUE(bStillOpen);
            EXPECT_TRUE(bFocusOnUser);
            EXPECT_EQ(IDCANCEL, nResult);
            EXPECT_TRUE(dlg.m_strLogon.IsEmpty());
            EXPECT_EQ(std::vector<std::string>{kNeeded}, BoxTexts());
        }
        // Zero proves that the dialog came up and used its script.
        EXPECT_EQ(0u, PendingScripts());
        ClearDialogScripts();
        FxTestHook::Enable(FALSE);
    }
}

// The tests share one SQLite database, made once for the suite because they only log on to it and
// list it. Dialog passes are queued before Start and used up one per dialog; m_shownEmpty gets one
// entry for each, so its length also tells how often the dialog appeared.
class Logon : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_db = HostDatabase::Make(qelsql::Backend::Sqlite, &why).release();
        ASSERT_NE(nullptr, s_db) << why;
        // One collection is needed: with an empty table a successful logon would show string 103
        // and end the program, upsetting the checks on boxes and document.
        s_db->Format({"logon_demo", "2026-03-01 10:00:00", "2026-03-01 10:05:00", "koptest"});
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override { FxTestHook::Enable(TRUE); }
    void TearDown() override
    {
        TestApp().End();
        // Drops passes that a failed test left unused, which would otherwise answer the next
        // test's dialogs.
        ClearDialogScripts();
        FxTestHook::Enable(FALSE);
    }

    // Queues a pass of the dialog that types these fields and presses OK,
    // noting whether the dialog came up empty.
    void TypeLogon(const std::string& user, const std::string& password, const std::string& service)
    {
        // Captured by value, since the script runs after TypeLogon has returned and its arguments
        // may be gone. The copied this pointer still leads to the fixture's m_shownEmpty.
        OnNextDialog([=](CWnd& dlg) {
            // Noted before the typing below fills the fields.
            m_shownEmpty.push_back(ControlText(dlg, IDC_KOP_USER).empty() &&
                                   ControlText(dlg, IDC_KOP_PASSWORD).empty() &&
                                   ControlText(dlg, IDC_KOP_SERVICE).empty());
            SetControlText(dlg, IDC_KOP_USER, user.c_str());
            SetControlText(dlg, IDC_KOP_PASSWORD, password.c_str());
            SetControlText(dlg, IDC_KOP_SERVICE, service.c_str());
            ClickButton(dlg, IDOK);
        });
    }
    void CancelDialog()
    {
        OnNextDialog([=](CWnd& dlg) {
            m_shownEmpty.push_back(ControlText(dlg, IDC_KOP_USER).empty());
            ClickButton(dlg, IDCANCEL);
        });
    }

    static HostDatabase* s_db;
    std::vector<bool> m_shownEmpty;
};

HostDatabase* Logon::s_db = nullptr;

TEST_F(Logon, CommandLineLogonConnectsWithoutADialogAndTitlesTheUser)
{
    for (const char* pad : {"", "  "}) {
        SCOPED_TRACE(std::string("pad '") + pad + "'");
        std::string line = std::string(pad) + "/c" + s_db->Logon() + pad;
        ASSERT_TRUE(TestApp().Start(line));
        // No entry means that no dialog script ran.
        EXPECT_TRUE(m_shownEmpty.empty());
        EXPECT_TRUE(BoxTexts().empty());
        ASSERT_NE(nullptr, TestApp().Doc());
        EXPECT_EQ(s_db->Logon(), TestApp().Doc()->m_strLogon.Str());
        EXPECT_EQ("'" + s_db->User() + "'", std::string((LPCTSTR)TestApp().Doc()->GetTitle()));
        // The second pass starts the same application object again, so the first one's window,
        // templates and connection have to go before it.
        TestApp().End();
        FxTestHook::ClearRecords();
    }
}

TEST_F(Logon, WhatIsNoCommandLineLogonShowsTheDialogAndCancelEndsWithoutAMessage)
{
    struct Case {
        const char* id;
        std::string line;
    } cases[] = {
        {"nothing", ""},
        {"upper case /C", "/C" + s_db->Logon()},
        {"text before /c", "x/c" + s_db->Logon()},
        // Holds "/c" but does not begin with it: not tried as "m/cat@db".
        {"bare logon holding /c", "kim/cat@db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied for each case, so that the comparison with a single true shows one dialog per
        // start.
        m_shownEmpty.clear();
        CancelDialog();
        EXPECT_FALSE(TestApp().Start(c.line));
        EXPECT_EQ(std::vector<bool>{true}, m_shownEmpty);
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(nullptr, TestApp().Frame());
        TestApp().End();
        FxTestHook::ClearRecords();
    }
}

TEST_F(Logon, AWrongLogonShows102OnceThenAnEmptyDialog)
{
    // Three attempts in a row: the command line's logon fails with a box, the first dialog's wrong
    // password fails with a second box, and the second dialog is cancelled without one. The second
    // true in m_shownEmpty shows that the fields typed before are not offered again.
    TypeLogon(s_db->User(), "not-the-password", s_db->Service());
    CancelDialog();
    EXPECT_FALSE(TestApp().Start("/cnobody/wrong@" + s_db->Service()));
    EXPECT_EQ((std::vector<std::string>{kFailed, kFailed}), BoxTexts());
    EXPECT_EQ((std::vector<bool>{true, true}), m_shownEmpty);
}

TEST_F(Logon, TheDialogsLogonConnectsAfterAFailedPass)
{
    // Cuts the password out of "user/password@service". With "kim/cat@db", substr(3 + 1) leaves
    // "cat@db", and cutting at the "@" leaves "cat".
    std::string password = s_db->Logon().substr(s_db->User().size() + 1);
    password = password.substr(0, password.find('@'));
    TypeLogon(s_db->User(), "not-the-password", s_db->Service());
    TypeLogon(s_db->User(), password, s_db->Service());
    // An empty command line makes no attempt of its own, so the only failure box comes from the
    // first dialog pass.
    ASSERT_TRUE(TestApp().Start(""));
    EXPECT_EQ(std::vector<std::string>{kFailed}, BoxTexts());
    EXPECT_EQ((std::vector<bool>{true, true}), m_shownEmpty);
    ASSERT_NE(nullptr, TestApp().Doc());
    EXPECT_EQ(s_db->Logon(), TestApp().Doc()->m_strLogon.Str());
}

}  // namespace
