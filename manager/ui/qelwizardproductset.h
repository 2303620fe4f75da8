// QELWizardProductSet: step 2 of the collection wizard, the installation
// home on the chosen node, with the products of the home shown.
//
// Invariants:
//   1. the home box holds the homes of the node shown (empty at first) and
//      is refilled only when the sheet's node differs from it in more than
//      case;
//   2. the home preset is applied at the first fill and then emptied.
#ifndef QELWIZARDPRODUCTSET_H
#define QELWIZARDPRODUCTSET_H

#include "qelwizardpage.h"

class QELWizardProductSet : public QELWizardPage
{
    DECLARE_DYNAMIC(QELWizardProductSet)
public:
    explicit QELWizardProductSet(const LythString& strHomePreset);

    // The home chosen for strNodeName.  With a window: the homes and
    // products are refreshed first, then the selected entry (empty for
    // none).  Never shown: the preset, else the node's first home as read
    // (empty when the read fails or finds none).
    LythString GetHome(const LythString& strNodeName);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    afx_msg void OnHomeChanged();
    DECLARE_MESSAGE_MAP()

private:
    void RefreshHomes(const LythString& strNodeName);
    void RefreshProducts(const LythString& strNodeName);

    CComboBox m_homes;              // sorted drop-down list (1110)
    CListBox m_products;            // display only (1060)
    LythString m_strNodeShown;      // empty at first
    LythString m_strHomePreset;     // used once
    LythString m_strCaptionTemplate;  // the text of 1152 in the template, with "%s" for the node
};

#endif
