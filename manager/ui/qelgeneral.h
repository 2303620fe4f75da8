// QELGeneral: the General page of the collection property sheet (dialog
// 136): name, node, installation home, duration in hours and minutes, the
// description and the products with their event sets.  The description
// box takes typing but nothing typed is stored.
#ifndef QELGENERAL_H
#define QELGENERAL_H

#include "qelcolumnlistctrl.h"
#include "qelpage.h"

class QELCollection;

class QELGeneral : public QELPage
{
    DECLARE_DYNCREATE(QELGeneral)
public:
    QELGeneral();
    ~QELGeneral() override;

    BOOL OnInitDialog() override;
    // Fills the page from the sheet's collection, then the base activation.
    BOOL OnSetActive() override;
    // One row per usage of the collection: product name, event-set name.
    void FillProducts(QELCollection* pCollection);

    QELColumnListCtrl& GetProductList() { return m_listProducts; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    QELColumnListCtrl m_listProducts;   // control 1095

    DECLARE_MESSAGE_MAP()
};

#endif
