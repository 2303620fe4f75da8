// The control container's hooks into dialog and property page creation
// (fxocc.h describes what they do for the program).
#ifndef FXOCC_INT_H
#define FXOCC_INT_H

#include <windows.h>
#include "fxwin.h"

struct FxOccDialogInfo;

// TRUE once AfxEnableControlContainer ran.
BOOL FxOccEnabled();

// When hosting is enabled and lpTemplate names ActiveX controls: frees
// *ppInfo, stores a new info holding a copy of the template without those
// items and the items themselves, and answers the copy (valid while the
// info lives).  Otherwise leaves *ppInfo and answers lpTemplate.
LPCDLGTEMPLATE FxOccPreCreateDialog(LPCDLGTEMPLATE lpTemplate, FxOccDialogInfo** ppInfo);

// Creates the controls of pInfo in the dialog pDlg (at its WM_INITDIALOG),
// with the state its dialog-init resource lpszTemplateName carries.  TRUE
// when every control was made (or pInfo is null).
BOOL FxOccCreateDlgControls(CWnd* pDlg, LPCTSTR lpszTemplateName, FxOccDialogInfo* pInfo);

void FxOccFreeDialogInfo(FxOccDialogInfo* pInfo);

#endif
