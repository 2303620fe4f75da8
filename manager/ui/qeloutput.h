// QELOutput: the Output page of the collection property sheet (dialog
// 135): the results file, its maximum size and the format history, which
// the property view keeps in step with the format runs' view hints while
// the page is active.
#ifndef QELOUTPUT_H
#define QELOUTPUT_H

#include "qelcolumnlistctrl.h"
#include "qelpage.h"

class QELFormat;

class QELOutput : public QELPage
{
    DECLARE_DYNCREATE(QELOutput)
public:
    QELOutput();
    ~QELOutput() override;

    BOOL OnInitDialog() override;
    // Fills the page from the sheet's collection, then the base activation.
    BOOL OnSetActive() override;

    // The format history read again (rows of the runs read before a
    // failure stay).
    void LoadFormats();
    // Appends a row: service, user, status text, time, partial; row data
    // the format id.
    void AddFormatRow(QELFormat* pFormat);
    // Rewrites the status of the first row of the run's format id;
    // nothing without one.
    void UpdateFormatRow(QELFormat* pFormat);
    // Column 2 of nRow: the text of format status 1 to 4, else empty.
    void SetFormatStatusText(int nRow, QELFormat* pFormat);

    QELColumnListCtrl& GetFormatList() { return m_listFormats; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    QELColumnListCtrl m_listFormats;    // control 1096

    DECLARE_MESSAGE_MAP()
};

#endif
