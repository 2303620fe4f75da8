// QELWizardPage: the base of the collection wizard's pages, and
// QELWizardContext, what the pages ask of the wizard sheet that holds them.
// A page draws its title string into its hidden title placeholder (1124)
// and its side picture into its black frame (1042) when painted, and
// reaches the sheet as its parent window.
#ifndef QELWIZARDPAGE_H
#define QELWIZARDPAGE_H

#include "qelpage.h"
#include "lythstring.h"

class QELWizardFac;

// The sheet's side of the pages.  A sheet that holds wizard pages
// implements it; a page whose parent does not gets null from GetContext.
class QELWizardContext
{
public:
    virtual ~QELWizardContext() {}
    // The node chosen on the node page (or the caller's when not shown).
    virtual LythString GetNodeName() = 0;
    // The installation home chosen on the installation page for that node.
    virtual LythString GetInstallationHome() = 0;
    // Enables the extra button exactly when an event set is chosen.
    virtual void UpdateFinishButton() = 0;
    // Whether the users page takes part (the recorded database product).
    virtual BOOL UsersApply() = 0;
    // Whether the wait-events page takes part (that product's event set).
    virtual BOOL WaitsApply() = 0;
    // The database product recorded by the event-set page's Next.
    virtual LythString GetDatabaseProduct() = 0;
    // The event-set page, whose choices the node and home pages reset.
    virtual QELWizardFac* GetEventSetPage() = 0;
    // What the extra button does once a step page passed its check: the
    // summary, with the active page to return to.
    virtual void ShowSummaryFromActivePage() {}
};

class QELWizardPage : public QELPage
{
    DECLARE_DYNAMIC(QELWizardPage)
public:
    // nIDTitle: the title string; nIDBitmap: the 157 x 204 side picture;
    // nIDTitleBox: the hidden control the title is drawn into.
    QELWizardPage(UINT nIDTemplate, UINT nIDTitle, UINT nIDBitmap, UINT nIDTitleBox = 1124);

    // The sheet, or null when the page's parent is no wizard.
    QELWizardContext* GetContext() const;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    UINT m_nIDTitle;
    UINT m_nIDBitmap;
    UINT m_nIDTitleBox;
};

#endif
