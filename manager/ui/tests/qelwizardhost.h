// The hidden window that holds a wizard sheet of the wizard tests, and the
// sheet's creation and teardown, pumped until idle.
#ifndef QELWIZARDHOST_H
#define QELWIZARDHOST_H

#include "qelseamhook.h"

#include "fxext.h"

#include <memory>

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

#endif
