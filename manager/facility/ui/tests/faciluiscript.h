// Scripts for the editor's modal dialogs, for any test program that opens
// them (the editor's own UI tests and the trace manager's program tests).
//
// OnNextDialog queues a function that runs, from the dialog's own modal
// loop (a thread timer, once the queue is empty), on the first dialog
// window created after the script was queued, or after the dialog the
// previous script ran on; a script that opens a further dialog thus reaches
// it with the next queued script.  InstallDialogScripts (once, from the
// program's main) lets the thread see its dialogs being created.
#ifndef FACILUISCRIPT_H
#define FACILUISCRIPT_H

#include "fxwnd.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

void InstallDialogScripts();
void RemoveDialogScripts();
// Drops the scripts not yet run.
void ClearDialogScripts();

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

#endif
