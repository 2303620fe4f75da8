// The host started for automation: hidden, with its class factory
// registered and no document until a client asks; the client's object is
// the document's dispatch interface (after the logon), and the program
// ends once the client releases it.
#include "kopapptest.h"

#include "faciluiscript.h"
#include "qeltestsupport.h"

#include "fxtesthook.h"

namespace {

TEST(Automation, HiddenServerGivesTheDocumentAndEndsOnRelease)
{
    std::string why;
    std::unique_ptr<HostDatabase> db = HostDatabase::Make(qelsql::Backend::Sqlite, &why);
    ASSERT_NE(nullptr, db) << why;
    db->Format({"auto_run", "2026-03-01 10:00:00", "2026-03-01 10:05:00", "ops_kim"});
    FxTestHook::Enable(TRUE);

    ASSERT_TRUE(TestApp().Start("-Automation"));
    EXPECT_TRUE(TestApp().m_server.IsRegistered());
    EXPECT_EQ(nullptr, TestApp().m_pMainWnd);

    std::string logon = db->Logon(), user = db->User();
    std::string password = logon.substr(user.size() + 1, logon.rfind('@') - user.size() - 1);
    OnNextDialog([&](CWnd& dlg) {
        SetControlText(dlg, IDC_KOP_USER, user.c_str());
        SetControlText(dlg, IDC_KOP_PASSWORD, password.c_str());
        SetControlText(dlg, IDC_KOP_SERVICE, db->Service().c_str());
        ClickButton(dlg, IDOK);
    });
    IDispatch* pDoc = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_LumappDoc, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                       (void**)&pDoc));
    ASSERT_NE(nullptr, pDoc);
    EXPECT_EQ(0u, PendingScripts());
    PumpUntilIdle();

    // The document, connected with the logon typed, its frame hidden.
    ASSERT_NE(nullptr, TestApp().Doc());
    EXPECT_EQ(logon, TestApp().Doc()->m_strLogon.Str());
    EXPECT_FALSE(::IsWindowVisible(TestApp().Frame()->m_hWnd));
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());

    // Its interface has no members of its own.
    BSTR name = NewBstr("Anything");
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, pDoc->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    ::SysFreeString(name);
    IUnknown* pOwn = nullptr;
    EXPECT_EQ(S_OK, pDoc->QueryInterface(IID_ILumappDoc, (void**)&pOwn));
    if (pOwn) pOwn->Release();

    HWND hFrame = TestApp().Frame()->m_hWnd;
    pDoc->Release();
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hFrame));
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    TestApp().m_pMainWnd = nullptr;
    TestApp().End();
    ClearDialogScripts();
    FxTestHook::Enable(FALSE);
}

}  // namespace
