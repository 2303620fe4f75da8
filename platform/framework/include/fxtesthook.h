// The UI test hook: scripted message-box answers and recorded help calls.
//
// UI tests run headless, with nobody to press a message box's buttons.
// While the hook is on (FxTestHook::Enable(TRUE)):
//
//   - every message box shown through the framework (AfxMessageBox,
//     CWnd::MessageBox, FxShowMessageBox, the core's exception reports)
//     shows nothing.  Its owner, text, caption and style are recorded, and
//     it answers the next answer queued with PushMessageBoxAnswer.  When no
//     answer is queued it answers the box's default button (IDOK for an
//     OK box, the MB_DEFBUTTONn button otherwise) and marks the record
//     unscripted, so a test can tell that a box came unexpectedly.
//   - CWinApp::WinHelp records its help file, command and data instead of
//     starting the help program.
//   - every CFileDialog shows nothing.  Its kind (open or save), flags,
//     title, filter, default extension, initial file name and initial
//     folder are recorded, and it answers the next answer queued with
//     PushFileDialogPath (IDOK, the path chosen) or PushFileDialogCancel.
//     With nothing queued it answers IDCANCEL and marks the record
//     unscripted.
//
// Typical use in a test:
//
//   FxTestHook::Enable(TRUE);
//   FxTestHook::PushMessageBoxAnswer(IDYES);
//   ... drive the window ...
//   ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
//   EXPECT_STREQ("Delete Collection x?", FxTestHook::GetMessageBoxes()[0].strText);
//   FxTestHook::Enable(FALSE);   // also clears the queue and the records
//
// The hook is off by default and process-wide; the recording is guarded,
// so boxes of other user-interface threads are recorded too (in the order
// they were shown).
#ifndef FXTESTHOOK_H
#define FXTESTHOOK_H

#include <windows.h>
#include <commdlg.h>
#include <vector>
#include "fxcore.h"
#include "fxwinbase.h"

struct FxMessageBoxRecord
{
    HWND hWndOwner;
    CString strText;
    CString strCaption;
    UINT nType;
    int nAnswer;        // what the box answered
    BOOL bScripted;     // FALSE when no answer was queued
};

struct FxFileDialogRecord
{
    BOOL bOpenFileDialog;
    DWORD dwFlags;          // as the dialog would get them (the framework adds OFN_EXPLORER)
    CString strTitle;
    CString strFilter;      // the filter's parts joined by '|', as the dialog would get them
    CString strDefExt;      // without its dot
    CString strFileName;    // the initial file name
    CString strInitialDir;
    int nAnswer;            // IDOK or IDCANCEL
    CString strPath;        // the path chosen (IDOK)
    BOOL bScripted;         // FALSE when no answer was queued
};

struct FxWinHelpRecord
{
    HWND hWnd;
    CString strHelpFile;
    UINT nCmd;
    DWORD_PTR dwData;
};

class FxTestHook
{
public:
    // Turns the hook on or off; either way the queue and the records are
    // emptied.
    static void Enable(BOOL bEnable);
    static BOOL IsEnabled();

    // Queues the answer of the next message box (IDOK, IDCANCEL, IDYES...).
    static void PushMessageBoxAnswer(int nAnswer);
    // Answers not yet used.
    static size_t GetPendingAnswerCount();

    // Queues the answer of the next file dialog: IDOK with the full path,
    // or IDCANCEL.
    static void PushFileDialogPath(LPCTSTR lpszPath);
    static void PushFileDialogCancel();

    // While the hook is on, every modal dialog made from this template gets
    // the command (IDOK, IDCANCEL, a button id) as soon as its modal loop
    // runs, through its own handlers; 0 removes it.  It stays set across
    // Enable, for dialogs that other threads open (a viewer's first load).
    static void SetDialogCommand(UINT nIDTemplate, int nCommand);
    // Used by the framework: the command set for this template, or 0.
    static int GetDialogCommand(LPCTSTR lpszTemplateName);

    // Copies of the records so far, in order.
    static std::vector<FxMessageBoxRecord> GetMessageBoxes();
    static std::vector<FxFileDialogRecord> GetFileDialogs();
    static std::vector<FxWinHelpRecord> GetWinHelpCalls();
    static void ClearRecords();

    // Used by the framework: TRUE when the hook took the box (then
    // *pnAnswer is its answer).
    static BOOL HandleMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType,
                                 int* pnAnswer);
    // Used by the framework: TRUE when the hook took the file dialog (then
    // *pnAnswer is its answer and, for IDOK, the path is in pofn's file
    // buffer and its title buffer).
    static BOOL HandleFileDialog(OPENFILENAME* pofn, BOOL bOpenFileDialog, int* pnAnswer);
    // Used by the framework: TRUE when the hook recorded the help call.
    static BOOL HandleWinHelp(HWND hWnd, LPCTSTR lpszHelpFile, UINT nCmd, DWORD_PTR dwData);
};

#endif
