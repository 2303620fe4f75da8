// The UI tests' program, sheet and dialog scripts.
#include "faciluifixture.h"

#include "fxinit.h"
#include "qeltestsupport.h"
#include "qelregistrysettings.h"


// With nMessage 0 the sheet must have closed with IDOK and no message; bOpenAfterOk and pszArg are
// then not looked at. Otherwise exactly that one message is expected, with the dialog still open.
// The ASSERT on the numbers guards the accesses to Messages()[0] after it.
void ExpectOutcome(INT_PTR nResult, bool bOpenAfterOk, unsigned nMessage, const char* pszArg)
{
    if (nMessage == 0) {
        EXPECT_EQ(IDOK, nResult);
        EXPECT_TRUE(QELSeam::MessageNumbers().empty());
        return;
    }
    EXPECT_TRUE(bOpenAfterOk);
    ASSERT_EQ(std::vector<unsigned>({nMessage}), QELSeam::MessageNumbers());
    EXPECT_EQ((unsigned)MB_OK, QELSeam::Messages()[0].style);
    if (pszArg != nullptr)
        EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find(pszArg)) << QELSeam::Messages()[0].text;
}

// MFC clears WF_CONTINUEMODAL when a modal loop is told to end, so the flag shows whether the
// dialog refused to close. The result is the state before the cancel.
bool CancelIfOpen(CWnd& dlg, int nCancelID)
{
    bool bOpen = (dlg.m_nFlags & WF_CONTINUEMODAL) != 0;
    if (bOpen)
        ClickButton(dlg, nCancelID);
    return bOpen;
}

void FacilUiTest::SetUp()
{
    FacilEditor::SetUp();
    GetFacilItemList()->CreateStandardItems();
    FxTestHook::Enable(TRUE);
}

// Scripts are cleared even if the check fails, so none leaks into the next test. The sheet's
// window is destroyed before its object is deleted, and both go before the base class clears the
// product.
void FacilUiTest::TearDown()
{
    EXPECT_EQ(0u, PendingScripts()) << "a script found no dialog";
    ClearDialogScripts();
    if (m_pSheet != nullptr) {
        m_pSheet->DestroyWindow();
        delete m_pSheet;
        m_pSheet = nullptr;
    }
    FxTestHook::Enable(FALSE);
    FacilEditor::TearDown();
}

// The page must be added before Create and stays the caller's, while the fixture owns the sheet.
// If Create fails, the ASSERT leaves just this method and TearDown still deletes the sheet. Call
// it once per test, as the pointer is overwritten.
void FacilUiTest::OpenPage(CPropertyPage& page)
{
    m_pSheet = new CPropertySheet("Facility Test");
    m_pSheet->AddPage(&page);
    ASSERT_TRUE(m_pSheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU));
}

FacilItem* FacilUiTest::AddItem(int nNumber, const char* pszName, int nType, int nUsage, int nFlags, int nLength)
{
    FdfItemRecord r = ItemRecord(nNumber, pszName, nType, nUsage, nullptr, 10, nLength, nFlags);
    FacilItem* pItem = new FacilItem(r, nullptr);
    GetFacilItemList()->InsertUserItem(pItem);
    return pItem;
}

FacilEventSet* FacilUiTest::AddSet(const char* pszName, const char* pszPath, std::initializer_list<FacilEvent*> events)
{
    FacilEventSet* pSet = new FacilEventSet(pszName, pszPath);
    for (FacilEvent* pEvent : events)
        pSet->AddEvent(pEvent);
    AddFacilEventSet(pSet);
    return pSet;
}

// Builds overlapping sets: QUERY is in all three, START_UP in ALL and SETONE, LONELY in ALL alone.
// Items 4 to 6 appear in no event's item list. The use counts are updated last, when the events
// and sets are complete.
void FacilUiTest::BuildProduct()
{
    AddItem(1, "ALPHA", 1, 2);
    AddItem(2, "BETA", 2, 2);
    AddItem(3, "GAMMA", 3, 2);
    AddItem(4, "FLOATY", 4, 2, 16, 8);
    AddItem(5, "LABEL", 5, 1, 8, 40);
    AddItem(6, "SPARE", 3, 5);
    FacilEvent* p1 = AddEvent(FDF_KIND_POINT_EVENT, 1, "START_UP", {1, 129});
    FacilEvent* p2 = AddEvent(FDF_KIND_DURATION_EVENT, 2, "QUERY", {2, 130}, {3, 131});
    FacilEvent* p3 = AddEvent(FDF_KIND_POINT_EVENT, 3, "LONELY", {136});
    for (FacilEvent* p : {p1, p2, p3})
        p->SetReportHeader(p->GetName());
    FacilEventSet* pAll = CreateDefaultEventSet(GetFacilEventSetList());
    for (FacilEvent* p : {p1, p2, p3})
        pAll->AddEvent(p);
    FacilEventSet* pOne = AddSet("SETONE", "setone.fdf", {p1, p2});
    pOne->AddItemUsage(1, 129);
    pOne->SetUserItemsUsed(1);
    AddSet("SETTWO", "settwo.fdf", {p2});
    GetFacilItemList()->UpdateEventUseCounts();
}

// The installation home the pages see: a fixed one, so a test can name
// the work folder.
LythString QELRegistrySettings::GetArduneHome()
{
    return LythString(FACIL_TEST_HOME);
}

// Delegates to the other form, so both give the same home.
void QELRegistrySettings::GetArduneHome(LythString& strHome)
{
    strHome = GetArduneHome();
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    // The dialogs and texts are taken from qelr.dll beside the program. If it cannot be loaded,
    // the resource handle stays as it was.
    HINSTANCE hQelr = ::LoadLibraryA((ProgramDirectory() + "qelr.dll").c_str());
    if (hQelr != nullptr)
        AfxSetResourceHandle(hQelr);
    // Installed once around the whole run; the fixtures just queue and clear scripts.
    InstallDialogScripts();
    ::testing::InitGoogleTest(&argc, argv);
    int nResult = RUN_ALL_TESTS();
    RemoveDialogScripts();
    return nResult;
}
