// The hidden window that holds a wizard sheet of the wizard tests, and the
// sheet's creation and teardown, pumped until idle.
#ifndef QELWIZARDHOST_H
#define QELWIZARDHOST_H

#include "qelseamhook.h"

#include "fxext.h"
#include "qelgtest.h"
#include "qelr_res.h"

#include <memory>
#include <string>

// A popup window for a sheet; false when it could not be created.
inline bool CreateWizardParent(CWnd& parent)
{
    return parent.CreateEx(0, AfxRegisterWndClass(0), "wizard", WS_POPUP, 0, 0, 700, 500, NULL, NULL) != FALSE;
}

// Creates pSheet as a child of parent and shows both.
template <class Sheet>
bool OpenWizard(std::unique_ptr<Sheet>& pSheet, Sheet* pNew, CWnd& parent)
{
    pSheet.reset(pNew);
    if (!pSheet->Create(&parent, WS_CHILD | WS_VISIBLE))
        return false;
    parent.ShowWindow(SW_SHOWNORMAL);
    PumpUntilIdle();
    return true;
}

// Destroys the sheet (when it has a window) and deletes it, then the parent.
template <class Sheet>
void CloseWizard(std::unique_ptr<Sheet>& pSheet, CWnd& parent)
{
    if (pSheet && pSheet->GetSafeHwnd() != NULL)
        pSheet->DestroyWindow();
    pSheet.reset();
    if (parent.GetSafeHwnd() != NULL)
        parent.DestroyWindow();
    PumpUntilIdle();
}

// On a limit page (users or wait events) of a wizard: limits by the list,
// logs on to the traced database as user when the page asks for it, and
// selects entry of the list, which must hold nEntries entries.  Fails the
// running test when it cannot.
inline void LimitToEntry(CWnd& page, const char* entry, const std::string& user, const std::string& password,
                         int nEntries)
{
    auto click = [&page](int nID) {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)page.GetDlgItem(nID)->m_hWnd);
        PumpUntilIdle();
    };
    page.CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_CHECKED);
    click(IDC_QEL_LIMIT_CHECK);
    if (page.GetDlgItem(IDC_QEL_LIMIT_SHOW)->IsWindowVisible()) {
        page.SetDlgItemText(IDC_QEL_LIMIT_USER, user.c_str());
        page.SetDlgItemText(IDC_QEL_LIMIT_PASSWORD, password.c_str());
        click(IDC_QEL_LIMIT_SHOW);
    }
    CListBox* pList = static_cast<CListBox*>(page.GetDlgItem(IDC_QEL_LIMIT_LIST));
    ASSERT_EQ(nEntries, pList->GetCount()) << entry;
    ASSERT_NE(LB_ERR, pList->SetSel(pList->FindStringExact(-1, entry), TRUE)) << entry;
}

#endif
