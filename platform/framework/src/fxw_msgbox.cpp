// Message boxes, the wait cursor and the UI test hook.
#include "fxw_state.h"

#include <deque>
#include <map>
#include <string.h>
#include <mutex>

// ---- the test hook ----------------------------------------------------------------

namespace
{
// Shows message boxes and, when the test hook is enabled, answers them without any window. One
// shared state, guarded by its lock, holds the queued answers and the records of what was asked.
// Tests enable the hook, push answers and later read the records. The Handle methods return FALSE
// while the hook is off, which sends FxShowMessageBox on to the real box. AfxMessageBox passes
// through the application object if there is one, and the wait cursor relies on that object too.
struct FxHookState
{
    std::mutex lock;
    bool bEnabled = false;
    std::deque<int> answers;
    std::vector<FxMessageBoxRecord> boxes;
    std::vector<FxWinHelpRecord> helpCalls;
    std::deque<std::pair<int, CString>> fileAnswers;
    std::vector<FxFileDialogRecord> fileDialogs;
    std::map<UINT, int> dialogCommands;
};

FxHookState& HookState()
{
    // Built on first use, so the hook also works from code that runs during static initialization.
    static FxHookState s_state;
    return s_state;
}

// The button a box answers when nobody scripted it: its default button.
int DefaultAnswer(UINT nType)
{
    static const int okOnly[] = { IDOK };
    static const int okCancel[] = { IDOK, IDCANCEL };
    static const int abortRetryIgnore[] = { IDABORT, IDRETRY, IDIGNORE };
    static const int yesNoCancel[] = { IDYES, IDNO, IDCANCEL };
    static const int yesNo[] = { IDYES, IDNO };
    static const int retryCancel[] = { IDRETRY, IDCANCEL };
    static const int cancelTryContinue[] = { IDCANCEL, IDTRYAGAIN, IDCONTINUE };
    const int* buttons = okOnly;
    int nButtons = 1;
    // MB_OK and unknown types keep the single OK button set above.
    switch (nType & MB_TYPEMASK)
    {
    case MB_OKCANCEL: buttons = okCancel; nButtons = 2; break;
    case MB_ABORTRETRYIGNORE: buttons = abortRetryIgnore; nButtons = 3; break;
    case MB_YESNOCANCEL: buttons = yesNoCancel; nButtons = 3; break;
    case MB_YESNO: buttons = yesNo; nButtons = 2; break;
    case MB_RETRYCANCEL: buttons = retryCancel; nButtons = 2; break;
    case MB_CANCELTRYCONTINUE: buttons = cancelTryContinue; nButtons = 3; break;
    default: break;
    }
    // The default button is stored in the bits from 0x100 up. MB_YESNO with MB_DEFBUTTON2 (0x100)
    // gives index 1 and so IDNO.
    int nDefault = (int)((nType & MB_DEFMASK) >> 8);
    // A default beyond the last button falls back to the first: MB_OK with MB_DEFBUTTON2 gives
    // index 1 of 1 button and ends as IDOK.
    if (nDefault >= nButtons)
        nDefault = 0;
    return buttons[nDefault];
}
} // namespace

// Turning the hook on or off drops queued answers and records, so push answers after this call.
// Dialog commands stay until SetDialogCommand removes them.
void FxTestHook::Enable(BOOL bEnable)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.bEnabled = bEnable != FALSE;
    s.answers.clear();
    s.boxes.clear();
    s.helpCalls.clear();
    s.fileAnswers.clear();
    s.fileDialogs.clear();
}

BOOL FxTestHook::IsEnabled()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.bEnabled;
}

void FxTestHook::PushMessageBoxAnswer(int nAnswer)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.answers.push_back(nAnswer);
}

size_t FxTestHook::GetPendingAnswerCount()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.answers.size();
}

// Returns a copy made under the lock, so the caller can walk through it while further boxes are
// recorded.
std::vector<FxMessageBoxRecord> FxTestHook::GetMessageBoxes()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.boxes;
}

std::vector<FxWinHelpRecord> FxTestHook::GetWinHelpCalls()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.helpCalls;
}

// Forgets only what was recorded. Answers still waiting in the queues stay.
void FxTestHook::ClearRecords()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.boxes.clear();
    s.helpCalls.clear();
    s.fileDialogs.clear();
}

void FxTestHook::PushFileDialogPath(LPCTSTR lpszPath)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.fileAnswers.push_back({ IDOK, CString(lpszPath != NULL ? lpszPath : "") });
}

void FxTestHook::SetDialogCommand(UINT nIDTemplate, int nCommand)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    // Zero removes the entry, matching GetDialogCommand, where zero means no command is set.
    if (nCommand == 0)
        s.dialogCommands.erase(nIDTemplate);
    else
        s.dialogCommands[nIDTemplate] = nCommand;
}

int FxTestHook::GetDialogCommand(LPCTSTR lpszTemplateName)
{
    // Commands are keyed by numeric ID, so a template named by a string has none. NULL would pass
    // IS_INTRESOURCE as ID 0 and is tested separately.
    if (lpszTemplateName == NULL || !IS_INTRESOURCE(lpszTemplateName))
        return 0;
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.bEnabled)
        return 0;
    auto it = s.dialogCommands.find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)));
    return it == s.dialogCommands.end() ? 0 : it->second;
}

void FxTestHook::PushFileDialogCancel()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.fileAnswers.push_back({ IDCANCEL, CString() });
}

std::vector<FxFileDialogRecord> FxTestHook::GetFileDialogs()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.fileDialogs;
}

// Plays the part of the file dialog while the hook is on. FALSE means the hook is off and
// *pnAnswer was not touched. With no answer queued the dialog counts as cancelled.
BOOL FxTestHook::HandleFileDialog(OPENFILENAME* pofn, BOOL bOpenFileDialog, int* pnAnswer)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.bEnabled)
        return FALSE;
    FxFileDialogRecord record;
    record.bOpenFileDialog = bOpenFileDialog;
    record.dwFlags = pofn->Flags;
    record.strTitle = pofn->lpstrTitle != NULL ? pofn->lpstrTitle : "";
    // The filter is a run of NUL-ended strings closed by an empty one. "Text\0*.txt\0\0" is
    // recorded as "Text|*.txt|".
    for (LPCTSTR p = pofn->lpstrFilter; p != NULL && *p != '\0'; p += strlen(p) + 1)
    {
        record.strFilter += p;
        record.strFilter += '|';
    }
    record.strDefExt = pofn->lpstrDefExt != NULL ? pofn->lpstrDefExt : "";
    record.strFileName = pofn->lpstrFile != NULL ? pofn->lpstrFile : "";
    record.strInitialDir = pofn->lpstrInitialDir != NULL ? pofn->lpstrInitialDir : "";
    record.bScripted = !s.fileAnswers.empty();
    record.nAnswer = IDCANCEL;
    if (record.bScripted)
    {
        record.nAnswer = s.fileAnswers.front().first;
        record.strPath = s.fileAnswers.front().second;
        s.fileAnswers.pop_front();
    }
    if (record.nAnswer == IDOK)
    {
        // The chosen path goes where the dialog would put it: the file
        // buffer (a second NUL ends the list), the title buffer and the
        // offsets of the name and extension.
        DWORD nLength = (DWORD)record.strPath.GetLength();
        // Both closing NULs need room, so a path of 10 characters takes a buffer of at least 12.
        // If it does not fit, the answer turns into a cancel and the buffer is left alone.
        if (pofn->lpstrFile == NULL || nLength + 2 > pofn->nMaxFile)
        {
            record.nAnswer = IDCANCEL;
        }
        else
        {
            memcpy(pofn->lpstrFile, (LPCTSTR)record.strPath, nLength);
            pofn->lpstrFile[nLength] = '\0';
            pofn->lpstrFile[nLength + 1] = '\0';
            // ReverseFind gives -1 when there is no backslash, which makes the name start at 0.
            // For "C:\dir\a.txt" the name starts at 7 and the extension at 9.
            int nName = record.strPath.ReverseFind('\\') + 1;
            pofn->nFileOffset = (WORD)nName;
            int nDot = record.strPath.ReverseFind('.');
            // A dot before the name belongs to a folder. In "C:\a.b\file" the dot at 4 lies before
            // the name at 7, so the offset is 11, the closing NUL.
            pofn->nFileExtension = (WORD)(nDot >= nName ? nDot + 1 : nLength);
            if (pofn->lpstrFileTitle != NULL && pofn->nMaxFileTitle > 0)
                lstrcpyn(pofn->lpstrFileTitle, (LPCTSTR)record.strPath + nName, (int)pofn->nMaxFileTitle);
        }
    }
    *pnAnswer = record.nAnswer;
    // Recorded last, so the record shows the final answer, including a path turned into a cancel.
    s.fileDialogs.push_back(record);
    return TRUE;
}

BOOL FxTestHook::HandleMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, int* pnAnswer)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.bEnabled)
        return FALSE;
    FxMessageBoxRecord record;
    record.hWndOwner = hWndOwner;
    record.strText = lpszText != NULL ? lpszText : "";
    record.strCaption = lpszCaption != NULL ? lpszCaption : "";
    record.nType = nType;
    record.bScripted = !s.answers.empty();
    if (record.bScripted)
    {
        // A scripted answer is returned as it stands, even if the box has no such button.
        record.nAnswer = s.answers.front();
        s.answers.pop_front();
    }
    else
    {
        record.nAnswer = DefaultAnswer(nType);
    }
    *pnAnswer = record.nAnswer;
    s.boxes.push_back(record);
    return TRUE;
}

BOOL FxTestHook::HandleWinHelp(HWND hWnd, LPCTSTR lpszHelpFile, UINT nCmd, DWORD_PTR dwData)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.bEnabled)
        return FALSE;
    FxWinHelpRecord record;
    record.hWnd = hWnd;
    record.strHelpFile = lpszHelpFile != NULL ? lpszHelpFile : "";
    record.nCmd = nCmd;
    // Only the number is kept. If it is a pointer, the data behind it is not copied.
    record.dwData = dwData;
    s.helpCalls.push_back(record);
    return TRUE;
}

// ---- message boxes ------------------------------------------------------------------

int AFXAPI FxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    int nAnswer = 0;
    // The hook's lock is released again before a real box opens, so other threads can use the hook
    // while the box is up.
    if (FxTestHook::HandleMessageBox(hWndOwner, lpszText, lpszCaption, nType, &nAnswer))
        return nAnswer;
    return ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    // The help ID is used only on this path, as the direct call below has no place for it.
    if (pApp != NULL)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    CWnd* pOwner = CWnd::GetSafeOwner(NULL, NULL);
    return FxShowMessageBox(pOwner->GetSafeHwnd(), lpszText, AfxGetAppName(), nType);
}

// The framework's own prompts, for programs whose resources lack them.
LPCTSTR FxBuiltInPrompt(UINT nIDPrompt)
{
    // The %1 and %2 marks are returned unfilled. An unknown ID gives an empty string, not NULL.
    switch (nIDPrompt)
    {
    case AFX_IDP_FAILED_TO_LAUNCH_HELP: return "Failed to launch help.";
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    default: return "";
    }
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt = FxLoadStringOr(nIDPrompt, FxBuiltInPrompt(nIDPrompt));
    // With no help ID given, the prompt's own ID serves as the help context.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    // The CString converts to LPCTSTR, so this calls the text overload and not this one again.
    return AfxMessageBox(strPrompt, nType, nIDHelp);
}

// ---- wait cursor -------------------------------------------------------------------

CWaitCursor::CWaitCursor()
{
    // The 1 here is matched by the -1 in the destructor, so the object's scope bounds the wait
    // cursor. Without an application object nothing happens.
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}

// Passes 0, which leaves the balance of 1 and -1 as it is, for use when something else has changed
// the cursor during the wait.
void CWaitCursor::Restore()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
}
