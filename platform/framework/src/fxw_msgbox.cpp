// Message boxes, the wait cursor and the UI test hook.
#include "fxw_state.h"

#include <deque>
#include <mutex>

// ---- the test hook ----------------------------------------------------------------

namespace
{
struct FxHookState
{
    std::mutex lock;
    bool bEnabled = false;
    std::deque<int> answers;
    std::vector<FxMessageBoxRecord> boxes;
    std::vector<FxWinHelpRecord> helpCalls;
};

FxHookState& HookState()
{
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
    int nDefault = (int)((nType & MB_DEFMASK) >> 8);
    if (nDefault >= nButtons)
        nDefault = 0;
    return buttons[nDefault];
}
} // namespace

void FxTestHook::Enable(BOOL bEnable)
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.bEnabled = bEnable != FALSE;
    s.answers.clear();
    s.boxes.clear();
    s.helpCalls.clear();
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

void FxTestHook::ClearRecords()
{
    FxHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.boxes.clear();
    s.helpCalls.clear();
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
    record.dwData = dwData;
    s.helpCalls.push_back(record);
    return TRUE;
}

// ---- message boxes ------------------------------------------------------------------

int AFXAPI FxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    int nAnswer = 0;
    if (FxTestHook::HandleMessageBox(hWndOwner, lpszText, lpszCaption, nType, &nAnswer))
        return nAnswer;
    return ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    CWnd* pOwner = CWnd::GetSafeOwner(NULL, NULL);
    return FxShowMessageBox(pOwner->GetSafeHwnd(), lpszText, AfxGetAppName(), nType);
}

// The framework's own prompts, for programs whose resources lack them.
LPCTSTR FxBuiltInPrompt(UINT nIDPrompt)
{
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
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(strPrompt, nType, nIDHelp);
}

// ---- wait cursor -------------------------------------------------------------------

CWaitCursor::CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}

void CWaitCursor::Restore()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
}
