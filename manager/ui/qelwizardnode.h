// The wizard's first two pages: the introduction (QELCollectionWizardIntro)
// and step 1, the node the collection runs on (QELWizardNode).
//
// QELWizardNode, invariants:
//   1. the list holds, once filled at the dialog's creation, the active
//      nodes with no discovery pending, in the reverse of the order read;
//   2. the selected row is the last row selected (-1 before any);
//   3. the first selection change after creation (the preselection's) is
//      ignored; every later one clears the event-set page's choices.
#ifndef QELWIZARDNODE_H
#define QELWIZARDNODE_H

#include "qelselectlistctrl.h"
#include "qelwizardpage.h"

class QELCollectionWizardIntro : public QELWizardPage
{
    DECLARE_DYNAMIC(QELCollectionWizardIntro)
public:
    QELCollectionWizardIntro();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
};

class QELWizardNode : public QELWizardPage, public QELSelectedRowOwner
{
    DECLARE_DYNAMIC(QELWizardNode)
public:
    // strNodePreset: the node to select first (any case); empty selects row 0.
    explicit QELWizardNode(const LythString& strNodePreset);

    // The text of the selected row; empty without a window or a selection.
    LythString GetSelectedNode() const;
    void SetSelectedRow(int nRow) override { m_nSelectedRow = nRow; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // 144 (the event-set page) for a node with exactly one installation,
    // otherwise 152 (the installation page).
    LRESULT OnWizardNext() override;

    QELSelectListCtrl& GetList() { return m_list; }

protected:
    afx_msg void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    QELSelectListCtrl m_list;
    CImageList m_images;            // bitmap 180, 13 pixels wide
    LythString m_strNodePreset;
    int m_nSelectedRow;             // -1: none yet
    BOOL m_bFirstChange;            // set by the first selection change
};

#endif
