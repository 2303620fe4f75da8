// The UI tests' program, sheet and dialog scripts.
#include "faciluifixture.h"

#include "fxinit.h"
#include "qeltestsupport.h"
#include "qelregistrysettings.h"

#include <deque>

namespace {

std::deque<FacilScript> g_scripts;
HHOOK g_hCbtHook = nullptr;
UINT_PTR g_nTimer = 0;
// Dialog windows in creation order (with their creation number).
std::vector<std::pair<unsigned, HWND>> g_dialogs;
unsigned g_nCreated = 0;
unsigned g_nLastRun = 0;   // creation number of the dialog the last script ran on

LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND) {
        CBT_CREATEWND* pCreate = reinterpret_cast<CBT_CREATEWND*>(lParam);
        if (pCreate->lpcs->lpszClass == MAKEINTATOM(32770) && !(pCreate->lpcs->style & WS_CHILD))
            g_dialogs.push_back({++g_nCreated, (HWND)wParam});
    }
    return ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
}

void ArmTimer();

void CALLBACK TimerProc(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    g_nTimer = 0;
    if (g_scripts.empty())
        return;
    HWND hTarget = nullptr;
    unsigned nNumber = 0;
    for (auto& d : g_dialogs)
        if (d.first > g_nLastRun && ::IsWindow(d.second)) {
            hTarget = d.second;
            nNumber = d.first;
            break;
        }
    CWnd* pWnd = hTarget != nullptr ? CWnd::FromHandlePermanent(hTarget) : nullptr;
    if (pWnd == nullptr) {
        ArmTimer();   // the dialog is not up yet
        return;
    }
    FacilScript script = g_scripts.front();
    g_scripts.pop_front();
    g_nLastRun = nNumber;
    if (!g_scripts.empty())
        ArmTimer();
    script(*pWnd);
}

void ArmTimer()
{
    if (g_nTimer == 0)
        g_nTimer = ::SetTimer(nullptr, 0, 0, TimerProc);
}

}  // namespace

void OnNextDialog(FacilScript script)
{
    if (g_scripts.empty())
        g_nLastRun = g_nCreated;
    g_scripts.push_back(script);
    ArmTimer();
}

size_t PendingScripts()
{
    return g_scripts.size();
}

void ClickButton(CWnd& dlg, int nID)
{
    HWND hCtl = ::GetDlgItem(dlg.m_hWnd, nID);
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)hCtl);
}

static void Notify(CWnd& dlg, int nID, int nCode)
{
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, nCode), (LPARAM)::GetDlgItem(dlg.m_hWnd, nID));
}

void SelectListEntries(CWnd& dlg, int nID, std::initializer_list<int> indexes)
{
    ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_SETSEL, FALSE, -1);
    for (int n : indexes)
        ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_SETSEL, TRUE, n);
    Notify(dlg, nID, LBN_SELCHANGE);
}

void SelectListEntry(CWnd& dlg, int nID, int nIndex)
{
    ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_SETCURSEL, nIndex, 0);
    Notify(dlg, nID, LBN_SELCHANGE);
}

void SelectComboValue(CWnd& dlg, int nID, int nItemData)
{
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++)
        if ((int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETITEMDATA, i, 0) == nItemData) {
            ::SendDlgItemMessage(dlg.m_hWnd, nID, CB_SETCURSEL, i, 0);
            Notify(dlg, nID, CBN_SELCHANGE);
            return;
        }
    ADD_FAILURE() << "no entry with the value " << nItemData << " in " << nID;
}

int ComboValue(CWnd& dlg, int nID)
{
    int nSel = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETCURSEL, 0, 0);
    return nSel < 0 ? -1 : (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETITEMDATA, nSel, 0);
}

std::vector<std::string> ListTexts(CWnd& dlg, int nID)
{
    std::vector<std::string> v;
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++) {
        char sz[512] = "";
        ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETTEXT, i, (LPARAM)sz);
        v.push_back(sz);
    }
    return v;
}

std::vector<std::string> ComboTexts(CWnd& dlg, int nID)
{
    std::vector<std::string> v;
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++) {
        char sz[512] = "";
        ::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETLBTEXT, i, (LPARAM)sz);
        v.push_back(sz);
    }
    return v;
}

std::vector<int> ListSelection(CWnd& dlg, int nID)
{
    std::vector<int> v;
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++)
        if (::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETSEL, i, 0) > 0)
            v.push_back(i);
    return v;
}

std::string ControlText(CWnd& dlg, int nID)
{
    char sz[1024] = "";
    ::GetDlgItemTextA(dlg.m_hWnd, nID, sz, sizeof sz);
    return sz;
}

bool IsEnabled(CWnd& dlg, int nID)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, nID)) != FALSE;
}

void SetControlText(CWnd& dlg, int nID, const char* psz)
{
    ::SetDlgItemTextA(dlg.m_hWnd, nID, psz);
}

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

void FacilUiTest::TearDown()
{
    EXPECT_EQ(0u, PendingScripts()) << "a script found no dialog";
    g_scripts.clear();
    if (m_pSheet != nullptr) {
        m_pSheet->DestroyWindow();
        delete m_pSheet;
        m_pSheet = nullptr;
    }
    FxTestHook::Enable(FALSE);
    FacilEditor::TearDown();
}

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

void QELRegistrySettings::GetArduneHome(LythString& strHome)
{
    strHome = GetArduneHome();
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    HINSTANCE hQelr = ::LoadLibraryA((ProgramDirectory() + "qelr.dll").c_str());
    if (hQelr != nullptr)
        AfxSetResourceHandle(hQelr);
    g_hCbtHook = ::SetWindowsHookEx(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
    ::testing::InitGoogleTest(&argc, argv);
    int nResult = RUN_ALL_TESTS();
    ::UnhookWindowsHookEx(g_hCbtHook);
    return nResult;
}
