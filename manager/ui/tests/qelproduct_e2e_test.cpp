// The Product commands of the program in administrator mode, end to end:
// a product made with Product Create lands in the work folder of an
// installation home of the test's own, and Product Edit of its "ALL" file
// writes back what was read with only the change made.
#include "qelprogramfixture.h"

#include "qelproductscripts.h"
#include "qelr_facil_res.h"
#include "qelmainframe.h"
#include "qelr_res.h"
#include "quibtestreg.h"

#include <cstring>

namespace qeltest {
namespace {

class ProductCommands : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        char szTemp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, szTemp);
        m_strHome = std::string(szTemp) + "qelproducthome" + std::to_string(::GetCurrentProcessId());
        m_strWork = m_strHome + "\\asonde80\\admin\\fdfwork";
        RemoveTree();
        for (const char* pszPart : {"", "\\asonde80", "\\asonde80\\admin", "\\asonde80\\admin\\fdfwork"})
            ::CreateDirectoryA((m_strHome + pszPart).c_str(), nullptr);
        m_pMachine = new ScratchMachineKey;
        m_pMachine->SetSetting("ARDUNE_HOME", m_strHome.c_str());
        InstallDialogScripts();
    }
    void TearDown() override
    {
        EXPECT_EQ(0u, PendingScripts()) << "a script found no dialog";
        ClearDialogScripts();
        RemoveDialogScripts();
        delete m_pMachine;
        m_pMachine = nullptr;
        RemoveTree();
        FrameTest::TearDown();
    }
    void RemoveTree()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA((m_strWork + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                ::DeleteFileA((m_strWork + "\\" + fd.cFileName).c_str());
            while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
        for (const char* pszPart : {"\\asonde80\\admin\\fdfwork", "\\asonde80\\admin", "\\asonde80", ""})
            ::RemoveDirectoryA((m_strHome + pszPart).c_str());
    }
    // The command as the Product menu sends it to the main window.
    void Command(UINT nID)
    {
        ASSERT_TRUE(Enabled(nID));
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
        PumpUntilIdle();
    }

    std::string m_strHome, m_strWork;
    ScratchMachineKey* m_pMachine = nullptr;
};

TEST_P(ProductCommands, CreateThenEditUnderTheAdministratorSwitch)
{
    TestApp().SetAdminMode(TRUE);
    OpenWindow();
    ASSERT_NE(nullptr, m_pFrame);

    bool bSheetRan = false;
    OnNextDialog(CreateHeronStoreScript(&bSheetRan));
    Command(ID_QEL_PRODUCT_CREATE);
    ASSERT_TRUE(bSheetRan);
    EXPECT_TRUE(BoxTexts().empty());

    // The default name of the product's file, and the set's relative path,
    // both in the work folder.
    const std::string strAll = m_strWork + "\\HeronSto.fdf";
    const std::string strPings = m_strWork + "\\pings.fdf";
    FdfRead created(strAll);
    ASSERT_TRUE(created.bRead) << strAll;
    const FdfFacilityRecord facility = *created.request.pFacility;
    EXPECT_STREQ("Heron Store", facility.szProductName);
    EXPECT_STREQ("2.1", facility.szVersion);
    EXPECT_EQ(4242, facility.nFacilityNumber);
    EXPECT_EQ(77, facility.nVendor);
    EXPECT_STREQ("made by the program test", facility.szComment);
    EXPECT_STREQ("ALL", facility.szEventSetName);
    EXPECT_EQ((std::vector<std::string>{"PING", "WAIT"}), created.EventNames());
    EXPECT_TRUE(created.HasItem(100, "DEPTH"));
    {
        FdfRead pings(strPings);
        ASSERT_TRUE(pings.bRead) << strPings;
        EXPECT_STREQ("PINGS", pings.request.pFacility->szEventSetName);
        EXPECT_STREQ("Heron Store", pings.request.pFacility->szProductName);
        // Every set's file carries the product's events; its header names
        // the members.
        ASSERT_NE(nullptr, pings.request.pHeader);
        EXPECT_EQ(1, pings.request.pHeader->nMember[1]);
        EXPECT_EQ(0, pings.request.pHeader->nMember[2]);
    }
    const std::string strPingsBytes = ReadWinFile(strPings);

    // Product Edit of the "ALL" file: a new version, OK.
    FxTestHook::ClearRecords();
    FxTestHook::PushFileDialogPath(strAll.c_str());
    bSheetRan = false;
    OnNextDialog(EditProductVersionScript("2.2", &bSheetRan));
    Command(ID_QEL_PRODUCT_EDIT);
    ASSERT_TRUE(bSheetRan);
    auto dialogs = FxTestHook::GetFileDialogs();
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_TRUE(dialogs[0].bOpenFileDialog);
    EXPECT_STREQ(m_strWork.c_str(), dialogs[0].strInitialDir);
    EXPECT_TRUE(BoxTexts().empty());

    FdfRead edited(strAll);
    ASSERT_TRUE(edited.bRead);
    FdfFacilityRecord expected = facility;
    memset(expected.szVersion, 0, sizeof expected.szVersion);
    strcpy(expected.szVersion, "2.2");
    EXPECT_EQ(0, memcmp(&expected, edited.request.pFacility, sizeof expected));
    EXPECT_EQ(0, memcmp(created.request.pHeader, edited.request.pHeader, sizeof(FdfSetHeaderBlock)));
    EXPECT_EQ(0, memcmp(created.request.pBody, edited.request.pBody, sizeof(FdfSetBodyBlock)));
    EXPECT_EQ(created.request.nItemCount, edited.request.nItemCount);
    EXPECT_EQ(created.EventNames(), edited.EventNames());
    EXPECT_TRUE(edited.HasItem(100, "DEPTH"));
    // The set that was not opened is left as it was.
    EXPECT_TRUE(strPingsBytes == ReadWinFile(strPings));
}

// The windows are the same on both back ends: SQLite only.
INSTANTIATE_TEST_SUITE_P(Sqlite, ProductCommands, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace
}  // namespace qeltest
