// Dialogs: modal runs from templates, data exchange in both directions,
// validation failures, the modal loop's filtering and idle work, and
// modeless dialogs.
#include "win_testutil.h"

#include <algorithm>
#include <string.h>

namespace
{

// One member of each kind the data exchange routines handle, with checks.
class FxDataDialog : public FxScriptDialog
{
public:
    explicit FxDataDialog(CWnd* pParent = NULL) : FxScriptDialog(IDD_DATA, pParent) {}

    // The starting values are picked to show a lossy exchange: 4000000000 is above the range of a
    // signed 32-bit int, -70000 does not fit in 16 bits, and 0.25 and -1.25 are exact in binary,
    // so their text can be compared literally.
    CString m_strName = "Ann";
    int m_nCount = 42;
    UINT m_nAmount = 4000000000u;
    long m_lOffset = -70000;
    float m_fRatio = 0.25f;
    double m_dScale = -1.25;
    // 2 is the check box's third state, BST_INDETERMINATE; 0 and 1 are unchecked and checked.
    int m_nEnabled = 2;
    // Zero-based position in the radio group that starts at IDC_MODE_A, so 1 means IDC_MODE_B.
    int m_nMode = 1;
    CString m_strKind = "beta";
    int m_nLevel = 2;
    CString m_strItem = "two";

protected:
    BOOL OnInitDialog() override
    {
        // Lists first: the base's initialisation then selects in them.
        static const char* const kinds[] = { "alpha", "beta" };
        for (const char* kind : kinds)
            SendDlgItemMessage(IDC_KIND, CB_ADDSTRING, 0, (LPARAM)kind);
        static const char* const items[] = { "one", "two", "three" };
        for (const char* item : items)
            SendDlgItemMessage(IDC_ITEMS, LB_ADDSTRING, 0, (LPARAM)item);
        return CDialog::OnInitDialog();
    }

    // Runs in both directions: from members to controls when the dialog opens, and from controls
    // to members on OK. Each DDV call has to follow the DDX call of its own control, because a
    // failed check puts the focus on the control exchanged last. A failure also abandons the rest
    // of the exchange, so members listed further down keep their old values while those above have
    // already been overwritten.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 8);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 0, 100);
        DDX_Text(pDX, IDC_AMOUNT, m_nAmount);
        DDX_Text(pDX, IDC_OFFSET, m_lOffset);
        DDX_Text(pDX, IDC_RATIO, m_fRatio);
        DDX_Text(pDX, IDC_SCALE, m_dScale);
        // Both limits are themselves accepted: the tests close the dialog with 1.5 and with -1.5.
        DDV_MinMaxDouble(pDX, m_dScale, -1.5, 1.5);
        DDX_Check(pDX, IDC_ENABLED, m_nEnabled);
        // Names just the first button of the group; the others are found by walking the group from
        // there, so m_nMode depends on their order in the template.
        DDX_Radio(pDX, IDC_MODE_A, m_nMode);
        DDX_CBString(pDX, IDC_KIND, m_strKind);
        DDX_CBIndex(pDX, IDC_LEVEL, m_nLevel);
        DDX_LBString(pDX, IDC_ITEMS, m_strItem);
    }
};

// Returns the text by value, so the temporary lives until the end of the comparison it is used in.
CString ControlText(CWnd* pDlg, int nID)
{
    CString str;
    pDlg->GetDlgItemText(nID, str);
    return str;
}

} // namespace

// The checks sit in the script because the controls exist only while DoModal runs.
TEST(DialogData, MembersGoIntoTheControlsWhenTheDialogOpens)
{
    FxDataDialog dlg;
    dlg.m_script = [](FxScriptDialog& d) {
        EXPECT_STREQ("Ann", ControlText(&d, IDC_NAME));
        EXPECT_STREQ("42", ControlText(&d, IDC_COUNT));
        EXPECT_STREQ("4000000000", ControlText(&d, IDC_AMOUNT));
        EXPECT_STREQ("-70000", ControlText(&d, IDC_OFFSET));
        EXPECT_STREQ("0.25", ControlText(&d, IDC_RATIO));
        EXPECT_STREQ("-1.25", ControlText(&d, IDC_SCALE));
        EXPECT_EQ(BST_INDETERMINATE, (int)d.IsDlgButtonChecked(IDC_ENABLED));
        EXPECT_EQ(IDC_MODE_B, d.GetCheckedRadioButton(IDC_MODE_A, IDC_MODE_C));
        EXPECT_STREQ("beta", ControlText(&d, IDC_KIND));
        // The level list comes from the template's dialog-init data.
        EXPECT_EQ(3, (int)d.SendDlgItemMessage(IDC_LEVEL, CB_GETCOUNT));
        // Index 2 selects the last of the three entries.
        EXPECT_STREQ("Top", ControlText(&d, IDC_LEVEL));
        // m_strItem is "two", which sits at index 1 of "one", "two", "three".
        EXPECT_EQ(1, (int)d.SendDlgItemMessage(IDC_ITEMS, LB_GETCURSEL));
        // DDV_MaxChars limits the edit itself too.
        EXPECT_EQ(8, (int)d.SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT));
        // Closes without going through OK, so the controls are not read back into the members.
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// Each control gets a value different from its member's starting value, so a member that was not
// read back shows up as a mismatch.
TEST(DialogData, OkReadsTheControlsBackIntoTheMembers)
{
    FxDataDialog dlg;
    dlg.m_script = [](FxScriptDialog& d) {
        d.SetDlgItemText(IDC_NAME, "Bob");
        // Blanks around a number are accepted, here giving 17.
        d.SetDlgItemText(IDC_COUNT, " 17 ");
        d.SetDlgItemText(IDC_AMOUNT, "12");
        d.SetDlgItemText(IDC_OFFSET, "-3");
        // Exponent notation is read as well: 1e-2 becomes 0.01.
        d.SetDlgItemText(IDC_RATIO, "1e-2");
        d.SetDlgItemText(IDC_SCALE, "1.5");
        d.CheckDlgButton(IDC_ENABLED, BST_UNCHECKED);
        d.CheckRadioButton(IDC_MODE_A, IDC_MODE_C, IDC_MODE_C);
        // "typed" is not one of the entries added in OnInitDialog; the string comes from the combo
        // box's edit part, not from its list.
        d.SetDlgItemText(IDC_KIND, "typed");
        d.SendDlgItemMessage(IDC_LEVEL, CB_SETCURSEL, 0);
        d.SendDlgItemMessage(IDC_ITEMS, LB_SETCURSEL, 2);
        ClickButton(&d, IDOK);
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("Bob", dlg.m_strName);
    EXPECT_EQ(17, dlg.m_nCount);
    EXPECT_EQ(12u, dlg.m_nAmount);
    EXPECT_EQ(-3, dlg.m_lOffset);
    EXPECT_FLOAT_EQ(0.01f, dlg.m_fRatio);
    EXPECT_DOUBLE_EQ(1.5, dlg.m_dScale);
    EXPECT_EQ(0, dlg.m_nEnabled);
    EXPECT_EQ(2, dlg.m_nMode);
    EXPECT_STREQ("typed", dlg.m_strKind);
    EXPECT_EQ(0, dlg.m_nLevel);
    EXPECT_STREQ("three", dlg.m_strItem);
}

// One bad entry, the exact prompt it must raise, and a replacement that lets OK succeed. The other
// fields of FxDataDialog keep their valid starting values, so just the named control can fail.
struct ValidationCase
{
    const char* id;
    int nControl;
    const char* badText;
    const char* prompt;
    const char* goodText;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ValidationCase; without it a failure would print the struct as raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << c.id;
}

class DialogValidation : public ::testing::TestWithParam<ValidationCase>
{
};

// Clicks OK twice in one modal run, first with the bad text and then with the good one. What the
// first click did is copied into locals inside the script, since the focus and the selection
// change once the text is replaced and the window is gone when DoModal returns.
TEST_P(DialogValidation, RefusesOkTellsTheUserAndFocusesTheControl)
{
    const ValidationCase& c = GetParam();
    // With the hook on, the validation prompt is recorded and answered at once instead of waiting
    // for a user.
    FxTestHook::Enable(TRUE);
    FxDataDialog dlg;
    bool bStayedOpen = false;
    int nFocusID = 0;
    DWORD dwSel = 0;
    std::vector<FxMessageBoxRecord> boxes;
    dlg.m_script = [&](FxScriptDialog& d) {
        d.SetDlgItemText(c.nControl, c.badText);
        ClickButton(&d, IDOK);
        // Still true after the first click, because a failed exchange keeps OK from ending the
        // modal loop.
        bStayedOpen = d.ContinueModal() != FALSE;
        boxes = FxTestHook::GetMessageBoxes();
        nFocusID = ::GetDlgCtrlID(::GetFocus());
        // EM_GETSEL packs the start of the selection in the low word and its end in the high word.
        // For "12abc" that is 0 and 5.
        dwSel = (DWORD)d.SendDlgItemMessage(c.nControl, EM_GETSEL);
        // With the text mended, OK closes the dialog.
        d.SetDlgItemText(c.nControl, c.goodText);
        ClickButton(&d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bStayedOpen);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ(c.prompt, boxes[0].strText);
    EXPECT_TRUE(boxes[0].nType & MB_ICONEXCLAMATION);
    EXPECT_EQ(c.nControl, nFocusID);
    // The whole bad text is selected, ready to be typed over.
    EXPECT_EQ(0u, (DWORD)LOWORD(dwSel));
    EXPECT_EQ((DWORD)strlen(c.badText), (DWORD)HIWORD(dwSel));
    FxTestHook::Enable(FALSE);
}

// The range rows step just past a limit and are mended with the limit itself: 101 then 100, and -1
// then 0. 99999999999 does not fit in an int, so it gets the plain integer prompt rather than the
// range one. The nine-letter name gets past the edit's own limit of 8 because setting text from
// code is not held to that limit, which leaves DDV_MaxChars to refuse it.
INSTANTIATE_TEST_SUITE_P(
    BadEntries, DialogValidation,
    ::testing::Values(
        ValidationCase{ "int-with-trailing-junk", IDC_COUNT, "12abc", "Please enter an integer.", "12" },
        ValidationCase{ "int-above-range", IDC_COUNT, "101", "Please enter an integer between 0 and 100.", "100" },
        ValidationCase{ "int-below-range", IDC_COUNT, "-1", "Please enter an integer between 0 and 100.", "0" },
        ValidationCase{ "int-overflow", IDC_COUNT, "99999999999", "Please enter an integer.", "1" },
        ValidationCase{ "uint-negative", IDC_AMOUNT, "-3", "Please enter a positive integer.", "3" },
        ValidationCase{ "text-too-long", IDC_NAME, "abcdefghi", "Please enter no more than 8 characters.", "abcdefgh" },
        ValidationCase{ "real-with-junk", IDC_RATIO, "1.5x", "Please enter a number.", "1.5" },
        ValidationCase{ "real-empty", IDC_RATIO, "  ", "Please enter a number.", "0" },
        ValidationCase{ "double-out-of-range", IDC_SCALE, "2", "Please enter a number between -1.5 and 1.5.", "-1.5" }),
    [](const ::testing::TestParamInfo<ValidationCase>& info) {
        // googletest allows only letters, digits and underscores in these names, so
        // "int-above-range" becomes "int_above_range". The ids must stay unique after the
        // replacement.
        std::string name = info.param.id;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

namespace
{
// Records the keys its controls get on their way through the modal loop,
// and ends itself from inside OnInitDialog when asked to.
class FxFilterDialog : public FxScriptDialog
{
public:
    FxFilterDialog() : FxScriptDialog(IDD_ROUTE) {}

    std::vector<std::pair<int, WPARAM>> m_keys;   // (control id, key)
    // Result code for ending the dialog during initialisation; 0 leaves it open.
    int m_nEndInInit = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_nEndInInit != 0)
            EndDialog(m_nEndInInit);
        return TRUE;
    }
    // Records the key and then passes the message on. The base call is what hands it to the dialog
    // manager, so returning early here would stop Escape from cancelling the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_keys.push_back({ ::GetDlgCtrlID(pMsg->hwnd), pMsg->wParam });
        return CDialog::PreTranslateMessage(pMsg);
    }
};
} // namespace

TEST(ModalLoop, FiltersKeysThroughTheDialogAndItsDialogManager)
{
    // The owner is disabled while the dialog runs and enabled afterwards.
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                               200, NULL, NULL));
    // Starts as TRUE so that the later FALSE can only have come from the script.
    BOOL bOwnerEnabledDuringRun = TRUE;
    FxFilterDialog dlg;
    dlg.m_pParentWnd = &owner;
    dlg.m_script = [&](FxScriptDialog& d) {
        bOwnerEnabledDuringRun = owner.IsWindowEnabled();
        // Escape typed into the edit cancels the dialog through the dialog
        // manager, after the dialog's own filter saw it.
        HWND hEdit = ::GetDlgItem(d.m_hWnd, IDC_EDIT);
        ::PostMessage(hEdit, WM_KEYDOWN, VK_ESCAPE, 1);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(bOwnerEnabledDuringRun);
    EXPECT_TRUE(owner.IsWindowEnabled());
    ASSERT_FALSE(dlg.m_keys.empty());
    EXPECT_EQ(IDC_EDIT, dlg.m_keys[0].first);
    EXPECT_EQ((WPARAM)VK_ESCAPE, dlg.m_keys[0].second);
    EXPECT_GE(dlg.m_nKickIdle, 1);
    EXPECT_EQ((HWND)NULL, dlg.m_hWnd);
    owner.DestroyWindow();
}

// Ending the dialog inside OnInitDialog must keep the modal loop from starting: DoModal returns
// the given 1234 and no idle round is counted. A dialog whose template cannot be found returns -1
// instead.
TEST(ModalLoop, EndsAtOnceWhenInitialisationEndsTheDialogAndFailsWithoutATemplate)
{
    FxFilterDialog dlg;
    dlg.m_nEndInInit = 1234;
    EXPECT_EQ(1234, dlg.DoModal());
    EXPECT_EQ(0, dlg.m_nKickIdle);

    CDialog missing(9999);
    EXPECT_EQ(-1, missing.DoModal());
}

namespace
{
// Owns itself: closing destroys the window, and the last window message deletes the object. It
// must therefore be created with new, and its pointer must not be used once the window is gone.
class FxModelessDialog : public CDialog
{
public:
    explicit FxModelessDialog(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~FxModelessDialog() override { *m_pDeleted = true; }

protected:
    // Replaces the base handler, which calls EndDialog; that suits a modal run but would leave a
    // modeless window hidden, not destroyed.
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }
    bool* m_pDeleted;
};
} // namespace

TEST(ModelessDialog, LivesInTheThreadsOwnLoopUntilItDestroysItself)
{
    bool bDeleted = false;
    FxModelessDialog* pDlg = new FxModelessDialog(&bDeleted);
    ASSERT_TRUE(pDlg->Create(IDD_THREAD));
    // Kept apart from the object because pDlg is dangling after the pump, while the handle can
    // still be tested with IsWindow.
    HWND hDlg = pDlg->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(hDlg));
    EXPECT_EQ(IDD_THREAD, (int)pDlg->m_nIDHelp);
    // The close box goes through the dialog manager to OnCancel.
    ::PostMessage(hDlg, WM_CLOSE, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_TRUE(bDeleted);
}
