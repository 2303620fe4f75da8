// Headless runs of the editor's pages and dialogs over a model fixture.
//
// A page runs in a hidden test sheet of its own.  A modal dialog is driven
// by a script: OnNextDialog queues a function that runs, from the dialog's
// own modal loop (a thread timer, once the queue is empty), on the first
// dialog window created after the script was queued, or after the dialog
// the previous script ran on; a script that opens a further dialog thus
// reaches it with the next queued script.  Message boxes of the framework
// and file dialogs are answered by FxTestHook, the editor's messages are
// recorded by the model's seam stand-ins (QELSeam).
#ifndef FACILUIFIXTURE_H
#define FACILUIFIXTURE_H

#include "qelgtest.h"

#include "facilfixture.h"
#include "fxctrl.h"
#include "fxdlg.h"
#include "fxsheet.h"
#include "fxtesthook.h"

#include <functional>
#include <string>

// The installation home of the tests' QELRegistrySettings::GetArduneHome.
#define FACIL_TEST_HOME "C:\\ardunetest"

// The dialogs the scripts ran on, as the framework's objects.
using FacilScript = std::function<void(CWnd& dlg)>;
void OnNextDialog(FacilScript script);
// Scripts not yet run.
size_t PendingScripts();

// Control helpers: the notifications a user's action sends.
void ClickButton(CWnd& dlg, int nID);
void SelectListEntries(CWnd& dlg, int nID, std::initializer_list<int> indexes);  // multiple selection
void SelectListEntry(CWnd& dlg, int nID, int nIndex);                              // single selection
void SelectComboValue(CWnd& dlg, int nID, int nItemData);
int ComboValue(CWnd& dlg, int nID);
std::vector<std::string> ListTexts(CWnd& dlg, int nID);
std::vector<std::string> ComboTexts(CWnd& dlg, int nID);
std::vector<int> ListSelection(CWnd& dlg, int nID);
std::string ControlText(CWnd& dlg, int nID);
bool IsEnabled(CWnd& dlg, int nID);
void SetControlText(CWnd& dlg, int nID, const char* psz);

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
