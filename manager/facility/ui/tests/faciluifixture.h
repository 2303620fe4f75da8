// Headless runs of the editor's pages and dialogs over a model fixture.
//
// A page runs in a hidden test sheet of its own; modal dialogs are driven
// by the scripts of faciluiscript.h.  Message boxes of the framework and
// file dialogs are answered by FxTestHook, the editor's messages are
// recorded by the model's seam stand-ins (QELSeam).
#ifndef FACILUIFIXTURE_H
#define FACILUIFIXTURE_H

#include "qelgtest.h"

#include "facilfixture.h"
#include "fxctrl.h"
#include "fxdlg.h"
#include "fxsheet.h"
#include "fxtesthook.h"
#include "faciluiscript.h"

#include <functional>
#include <string>

// The installation home of the tests' QELRegistrySettings::GetArduneHome.
#define FACIL_TEST_HOME "C:\\ardunetest"

// The outcome of an OK that a table case expects: nMessage 0 closes the
// dialog with IDOK and shows nothing; otherwise exactly that message (style
// MB_OK, its text holding pszArg when given) and the dialog stayed open.
void ExpectOutcome(INT_PTR nResult, bool bOpenAfterOk, unsigned nMessage, const char* pszArg);
// After OK: whether the dialog is still open, cancelling it if so.
bool CancelIfOpen(CWnd& dlg, int nCancelID);

// The editor's state with the standard items and, with BuildProduct, the
// product: own items 1 ALPHA, 2 BETA, 3 GAMMA (integers, used by events),
// 4 FLOATY (type 4, format Float), 5 LABEL (type 5 "Ascic", usage Level),
// 6 SPARE (unused, usage MSB Code); point event 1 START_UP {1, 129},
// duration event 2 QUERY start {2, 130} end {3, 131}, point event 3
// LONELY {136}; sets "ALL" (current, every event), "SETONE" {1, 2}
// recording item 129 and the user items of event 1, "SETTWO" {2}.
class FacilUiTest : public FacilEditor {
protected:
    void SetUp() override;
    void TearDown() override;

    void BuildProduct();
    // A hidden sheet holding the page, which becomes active; the sheet is
    // destroyed by TearDown.
    void OpenPage(CPropertyPage& page);

    FacilItem* AddItem(int nNumber, const char* pszName, int nType, int nUsage, int nFlags = 1, int nLength = 4);
    FacilEventSet* AddSet(const char* pszName, const char* pszPath, std::initializer_list<FacilEvent*> events);

    CPropertySheet* m_pSheet = nullptr;
};

#endif
