// QELProgressPage: the Progress page of the collection property sheet
// (dialog 142): the collection's progress records (action, text, time),
// which the property view extends with the progress view hints while the
// page is active.
#ifndef QELPROGRESSPAGE_H
#define QELPROGRESSPAGE_H

#include "qelcolumnlistctrl.h"
#include "qelpage.h"

class QELProgress;

class QELProgressPage : public QELPage
{
    DECLARE_DYNCREATE(QELProgressPage)
public:
    QELProgressPage();
    ~QELProgressPage() override;

    BOOL OnInitDialog() override;
    // Loads the progress, then the base activation.
    BOOL OnSetActive() override;

    // The rows read again in the repository's order of the time text;
    // without a collection the list is only emptied.
    void LoadProgress();
    // Appends a row: type text, text, time.
    void AddProgressRow(QELProgress* pProgress);
    // The text of a progress type (with its leading blank).
    static LythString GetTypeText(int nType);

    QELColumnListCtrl& GetProgressList() { return m_listProgress; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    QELColumnListCtrl m_listProgress;   // control 1043

    DECLARE_MESSAGE_MAP()
};

#endif
