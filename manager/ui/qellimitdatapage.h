// QELLimitDataPage: the Limit Data page of the collection property sheet
// (dialog 192): the headline, and the database users and wait events the
// collection is limited to, each list with its group enabled only when it
// has entries.  The page has no help of its own.
#ifndef QELLIMITDATAPAGE_H
#define QELLIMITDATAPAGE_H

#include "qelpage.h"

class QELLimitList;

class QELLimitDataPage : public QELPage
{
public:
    QELLimitDataPage();
    ~QELLimitDataPage() override;

    // Fills the page from the sheet's collection, then the base activation.
    BOOL OnSetActive() override;

protected:
    // Empties list box nList; with pLimits fills it and enables it and its
    // group nGroup, else disables both.
    void ShowLimits(QELLimitList* pLimits, int nGroup, int nList);
};

#endif
