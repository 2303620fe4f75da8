// The bases through which every viewer dialog and frame routes help to the
// host (WM_KOP_HELP), and the About box.
//
// Contexts: 0x20000 plus a dialog's template number or a frame's resource
// id, 0x10000 plus a command id, or a message box's prompt context; the
// host's help file serves them.  Nothing here calls WinHelp itself.
#ifndef KOPHELP_H
#define KOPHELP_H

#include "framework.h"

// The prompt context of the framework's "help could not be started"
// message, which is never sent on to the host.
constexpr DWORD kKopHelpFailedPrompt = 0x3F107;

class KopHelpDialog : public CDialog {
public:
    KopHelpDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

protected:
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

class KopFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(KopFrameWnd)
public:
    // Leaves help mode, cancels every mode of this window, its top-level
    // parent and their descendants and of the mouse capture, then posts the
    // help to the host.
    BOOL PostHelpToHost(DWORD_PTR dwData, UINT nCmd);

    // In help mode a menu, accelerator or bar command asks for its help
    // (0x10000 plus its id) instead of running.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKopHelp();
    afx_msg void OnKopHelpFinder();
    // Shift+F1: help mode, entered on the second pass so that the command
    // that started it has left the queue.
    afx_msg void OnKopContextHelp();
    afx_msg void OnKopAbout();
    DECLARE_MESSAGE_MAP()
};

class KopAboutDlg : public KopHelpDialog {
public:
    explicit KopAboutDlg(CWnd* pParentWnd);
};

#endif
