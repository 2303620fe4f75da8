// QELViewFormattedDlg: the format runs of a collection, at most one of them
// chosen (rows of the same run show the mark together); OK starts a data
// viewer session for the chosen run and adds it to the document's list.
//
// Invariants:
//   1. m_chosen holds at most one run, a record of m_formats;
//   2. while the selection is not active no row has a check picture and
//      nothing is chosen.
#ifndef QELVIEWFORMATTEDDLG_H
#define QELVIEWFORMATTEDDLG_H

#include "fxext.h"
#include "lythstring.h"
#include "qelcolumnlistctrl.h"
#include "qelformat.h"

class QELDoc;
class QELViewerSession;

// The logon of a run's formatted data: user "/" clear password "@" service,
// every part always there.
LythString QELFormattedDataLogon(const QELFormat& run);
// The repository logon: user "/" password, then "@" and the service when
// the service is not empty.
LythString QELRepositoryLogon(const LythString& strUser, const LythString& strPassword,
                              const LythString& strService);

class QELViewFormattedDlg : public CDialog
{
public:
    QELViewFormattedDlg(QELDoc* pDoc, const LythString& strName, CWnd* pParent = nullptr);
    ~QELViewFormattedDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    const CObList& GetChosenFormats() const { return m_chosen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Whether the selection is active; the main frame's answer (active
    // without a main window).
    virtual BOOL IsSelectionActive();
    afx_msg void OnClickList(NMHDR* pNotify, LRESULT* pResult);
    void SetRowState(int nRow, int nImage);

    LythString m_strName;
    CImageList m_images;
    CObList m_chosen;
    QELFormatMgr m_formats;
    CButton m_btnOK;
    QELColumnListCtrl m_list;
    QELDoc* m_pDoc;

    DECLARE_MESSAGE_MAP()
};

#endif
