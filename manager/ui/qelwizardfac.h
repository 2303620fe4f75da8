// QELWizardFac: step 3 of the collection wizard, an event set for each
// product of the chosen installation, in the chooser QELEventSetListCtrl.
//
// Invariants:
//   1. the chooser's rows are the products of the node and home shown; they
//      are refilled only when the sheet's home differs from the home shown
//      or its node differs in more than case, so choices survive Back and
//      Next otherwise;
//   2. the presets (template collection, product) are applied once;
//   3. the database product and its event set are those recorded by the
//      last Next (empty before one).
#ifndef QELWIZARDFAC_H
#define QELWIZARDFAC_H

#include "qeleventsetlistctrl.h"
#include "qelwizardpage.h"

class QELWizardFac : public QELWizardPage, public QELEventSetChooserHost
{
    DECLARE_DYNAMIC(QELWizardFac)
public:
    // strTemplateName: Create Like's collection, whose usage presets the
    // rows; strProductPreset: the row edited first.
    QELWizardFac(const LythString& strTemplateName, const LythString& strProductPreset);

    QELEventSetListCtrl& GetChooser() { return m_list; }
    LythString GetDatabaseProduct() const { return m_strDatabaseProduct; }
    LythString GetDatabaseEventSet() const { return m_strDatabaseEventSet; }

    // Refills the chooser when the node or home changed (see the top).
    void ShowProductData();
    // The page's check (Next and the sheet's extra button): at least one
    // chosen event set, else message 24 and FALSE.
    BOOL CheckEventSets();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Message 24 without a choice (stays); records the database product;
    // the users page when it applies, else 147 (the output page).
    LRESULT OnWizardNext() override;

    // QELEventSetChooserHost
    LythString GetChooserNodeName() override;
    LythString GetChooserInstallationHome() override;
    void ShowEventSetDescription(const LythString& strDescription) override;
    void ChooserSelectionChanged() override;

private:
    QELEventSetListCtrl m_list;
    LythString m_strTemplateName, m_strProductPreset;   // used once
    LythString m_strNodeShown, m_strHomeShown;          // empty at first
    LythString m_strDatabaseProduct, m_strDatabaseEventSet;
};

#endif
