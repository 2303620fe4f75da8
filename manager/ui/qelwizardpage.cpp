// QELWizardPage: title and side picture of the wizard's pages (qelwizardpage.h).
#include "qelwizardpage.h"

#include "qelr_res.h"

// Each page passes its title, picture and title box ids to this constructor, and OnPaint loads
// both resources afresh at every paint. GetContext is the way from a page to its sheet, and it can
// answer null.
IMPLEMENT_DYNAMIC(QELWizardPage, QELPage)

BEGIN_MESSAGE_MAP(QELWizardPage, QELPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

QELWizardPage::QELWizardPage(UINT nIDTemplate, UINT nIDTitle, UINT nIDBitmap, UINT nIDTitleBox)
    : QELPage(nIDTemplate, FALSE), m_nIDTitle(nIDTitle), m_nIDBitmap(nIDBitmap), m_nIDTitleBox(nIDTitleBox)
{
}

QELWizardContext* QELWizardPage::GetContext() const
{
    if (m_hWnd == NULL)
        return nullptr;
    // The cast crosses from CWnd to an unrelated interface, so it works only on the real sheet
    // object; FromHandlePermanent gives that object or null, never a temporary wrapper.
    return dynamic_cast<QELWizardContext*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void QELWizardPage::OnPaint()
{
    // Constructed even when nothing gets drawn: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CWnd* pTitle = GetDlgItem(m_nIDTitleBox);
    if (pTitle != nullptr) {
        LythString strTitle;
        strTitle.LoadString(m_nIDTitle);
        DrawTitle(&dc, pTitle, strTitle.GetString());
    }
    CWnd* pFrame = GetDlgItem(IDC_QEL_WIZARD_PICTURE);
    CBitmap bitmap;
    if (pFrame != nullptr && bitmap.LoadBitmap(m_nIDBitmap))
        DrawSideBitmap(&dc, pFrame, &bitmap);
}
