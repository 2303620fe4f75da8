// QELPage: the base of every property page of the trace manager (the
// collection property sheet's pages and the collection wizard's).  It adds
// a read-only mode, which drops the user's mouse and keyboard input before
// it reaches the page or its controls, and the drawing of a wizard page's
// title and side picture.
//
// The read-only filter (PreTranslateMessage, which the framework calls for
// messages addressed to the page and to every control on it):
//   dropped   0x00A0-0x00A9 (non-client mouse), 0x0200-0x0209 (client
//             mouse), WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN but Ctrl+Tab
//   passed    everything else (WM_KEYUP, WM_CHAR, painting, timers, the
//             wheel 0x020A and later mouse messages), and every message
//             while the flag is clear
// Ctrl+Tab goes on to the sheet, so it still moves between its pages.
#ifndef QELPAGE_H
#define QELPAGE_H

#include "fxext.h"

class QELPage : public CPropertyPage
{
    DECLARE_DYNCREATE(QELPage)
public:
    // For creation through the run-time class record: no template, not
    // read-only.
    QELPage();
    // A page on dialog template nIDTemplate (the caption is the
    // template's), read-only when bReadOnly.
    QELPage(UINT nIDTemplate, BOOL bReadOnly);
    ~QELPage() override;

    BOOL IsReadOnly() const { return m_bReadOnly; }

    // Draws text as a page title into the rectangle of the placeholder
    // control: bold 22 x 12 in the face of message 12500 of "ZUM" ("MS Sans
    // Serif" when that cannot be loaded), dark blue, centred horizontally
    // at the top of the rectangle.  The background mode stays as it is.
    void DrawTitle(CDC* pDC, CWnd* pPlaceholder, LPCTSTR lpszText);
    // Copies 157 x 204 pixels of pBitmap to the placeholder control's
    // top-left corner.
    void DrawSideBitmap(CDC* pDC, CWnd* pPlaceholder, CBitmap* pBitmap);
    // The face name DrawTitle uses.
    static CString GetTitleFaceName();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Help on the page's own window: the application's help file,
    // HELP_CONTEXT, 0x20000 plus nIDTemplate.  For the pages' WM_HELP.
    void WinHelpOnPage(UINT nIDTemplate);

    BOOL m_bReadOnly;   // TRUE: mouse and keyboard input is dropped (see the top)
};

#endif
