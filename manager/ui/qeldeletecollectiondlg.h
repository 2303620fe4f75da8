// QELDeleteCollectionDlg: what the Delete and Delete Formatted Data
// commands are to remove, before any job runs.  Collection mode offers the
// collection's format runs (all checked while the selection is active),
// "Delete Formatted Data" (a three-state box the dialog drives from the
// rows) and "Delete Collection Files"; formatted-data mode offers the runs
// only.
//
// Invariants:
//   1. m_chosen holds each chosen run once, and a run is chosen exactly
//      when its rows show picture 7: rows of the same run (QELFormat::IsSame)
//      always show the same picture, and unchecking drops every chosen run
//      that is the same, so what shows checked is exactly what is deleted;
//   2. while the selection is not active no row has a check picture and no
//      click chooses a run: only the repository row can be removed;
//   3. m_chosen's records belong to m_formats; callers read them through
//      GetChosenFormats while the dialog lives.
#ifndef QELDELETECOLLECTIONDLG_H
#define QELDELETECOLLECTIONDLG_H

#include "fxext.h"
#include "lythstring.h"
#include "qelcolumnlistctrl.h"
#include "qelformat.h"

class QELDeleteCollectionDlg : public CDialog
{
public:
    QELDeleteCollectionDlg(const LythString& strName, BOOL bFormattedMode, CWnd* pParent = nullptr);
    ~QELDeleteCollectionDlg() override;

    const CObList& GetChosenFormats() const { return m_chosen; }
    BOOL GetDeleteFiles() const { return m_bDeleteFiles; }
    // The three states of 1117 (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
    int GetFormattedBoxState() const { return m_nFormattedState; }
    BOOL IsCollapsed() const { return m_bCollapsed; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Whether the selection is active; the main frame's answer (active
    // without a main window).
    virtual BOOL IsSelectionActive();

    afx_msg void OnPaint();
    afx_msg void OnAdvanced();
    afx_msg void OnFormattedBox();
    afx_msg void OnClickList(NMHDR* pNotify, LRESULT* pResult);

    void ToggleAdvanced();
    void FillList();
    // Gives row nRow picture nImage and chooses or drops its run (invariant 1).
    void SetRowState(int nRow, int nImage);
    void SetAllRows(int nImage);
    void UpdateFormattedBox();

    LythString m_strName;
    BOOL m_bCollapsed;
    CRect m_rcFull;
    CFont m_fontBold;
    BOOL m_bFormattedMode;
    CImageList m_images;
    CObList m_chosen;           // QELFormat records of m_formats
    QELFormatMgr m_formats;
    int m_nFormattedState;
    int m_nTotal;
    BOOL m_bActive;
    CButton m_btnOK;
    QELColumnListCtrl m_list;
    BOOL m_bDeleteFiles;

    DECLARE_MESSAGE_MAP()
};

#endif
