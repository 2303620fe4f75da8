// QELCommonPropSheet: the modeless property sheet "Object Properties" that
// the property view shows for a selected collection, with the pages
// General, Limit Data, Output, Schedule and Progress.  The pages only show
// data; the sheet's one button, "Create Like...", starts the collection
// wizard with the shown collection as its template.
//
// Invariants:
//   1. the five pages exist from construction to destruction, owned, in
//      the order above; only the Schedule page is read-only;
//   2. m_pCollection is null before the first SetCollection, then an owned
//      record (unloaded when the selected name had no collection);
//   3. the standard OK, Cancel, Apply and Help buttons are hidden and
//      disabled; button 104 sits in Apply's place with its font.
//
// Only the active page follows SetCollection at once (the view
// re-activates it); the others load when they are next activated.
#ifndef QELCOMMONPROPSHEET_H
#define QELCOMMONPROPSHEET_H

#include "fxext.h"

class QELCollection;
class QELGeneral;
class QELLimitDataPage;
class QELOutput;
class QELSchedule;
class QELProgressPage;

class QELCommonPropSheet : public CPropertySheet
{
    DECLARE_DYNAMIC(QELCommonPropSheet)
public:
    QELCommonPropSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~QELCommonPropSheet() override;

    // Loads the collection of the selected name (QELMainFrame::GetSelectedName)
    // as the current collection; a failed id lookup is logged and leaves it
    // unloaded.
    void SetCollection();
    QELCollection* GetCollection() const { return m_pCollection; }

    QELGeneral* GetGeneralPage() const { return m_pGeneral; }
    QELLimitDataPage* GetLimitDataPage() const { return m_pLimitData; }
    QELOutput* GetOutputPage() const { return m_pOutput; }
    QELSchedule* GetSchedulePage() const { return m_pSchedule; }
    QELProgressPage* GetProgressPage() const { return m_pProgress; }
    CButton& GetCreateLikeButton() { return m_btnCreateLike; }

    BOOL OnInitDialog() override;
    // The framework's behaviour: the object goes with its last reference.
    void OnFinalRelease() override;

protected:
    // Button 104 "Create Like..." in the Apply button's place and font; the
    // standard buttons hidden and disabled.
    void AddCreateLikeButton();

    afx_msg void OnCreateLike();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    QELGeneral* m_pGeneral;
    QELLimitDataPage* m_pLimitData;
    QELOutput* m_pOutput;
    QELSchedule* m_pSchedule;
    QELProgressPage* m_pProgress;
    CButton m_btnCreateLike;
    QELCollection* m_pCollection;   // owned; null before the first SetCollection

    DECLARE_MESSAGE_MAP()
};

// The current collection of the sheet that holds pPage, or null.
QELCollection* QELSheetCollectionOf(CPropertyPage* pPage);

#endif
