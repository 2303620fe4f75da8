// The Events page of the facility property sheet (CFacilEventsDlg) and its
// event dialogs: the common base CFacilEventDlg, the point event dialog
// (CFacilPointEventDlg) and the duration event dialog
// (CFacilDurationEventDlg).
//
// A dialog edits its event in place while it is open: in mode 1 (edit) a
// backup copy undoes every change on Cancel; in mode 0 (add) the dialog
// owns a new event until OK hands it to the page, and Cancel deletes it.
// Item lists in the dialogs and the event's reference lists stay in the
// same order (an entry's index is its reference's position).
#ifndef FACILEVENTSDLG_H
#define FACILEVENTSDLG_H

#include "fxctrl.h"
#include "fxdlg.h"
#include "fxsheet.h"

class FacilEvent;

class CFacilEventsDlg : public CPropertyPage
{
    DECLARE_DYNCREATE(CFacilEventsDlg)
public:
    CFacilEventsDlg();

    // The dialogs' results: a new event joins the product and its entry is
    // appended; a changed event's entry is replaced in place.  The entry is
    // selected either way.
    void EventAdded(FacilEvent* pEvent);
    void EventChanged(FacilEvent* pEvent, int nIndex);
    void UpdateButtons();

    CButton m_btnAddPoint;
    CButton m_btnAddDuration;
    CButton m_btnRemove;
    CButton m_btnEdit;
    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    FacilEvent* SelectedEvent() const;
    afx_msg void OnSelChange();
    afx_msg void OnAddPoint();
    afx_msg void OnAddDuration();
    afx_msg void OnEdit();
    afx_msg void OnRemove();

    DECLARE_MESSAGE_MAP()
};

class CFacilEventDlg : public CDialog
{
public:
    enum { modeAdd = 0, modeEdit = 1 };

    CFacilEventDlg(UINT nIDTemplate, CFacilEventsDlg* pPage, int nMode, FacilEvent* pEvent, int nIndex);
    ~CFacilEventDlg() override;

    void OnCancel() override;

    // Adds the items of the selected source entries, from the last to the
    // first, to the event's list of that kind and their texts to the target
    // at the positions the event's list gives them; an item that list holds
    // already is skipped.
    void AddSelectedItems(CListBox& source, CListBox& target, int nKind, BOOL bClearSourceSelection);
    // Removes the selected entries and their references, last to first.
    void RemoveSelectedItems(CListBox& list, int nKind);
    // Moves the first selected entry and its reference one place (nStep -1
    // or +1), unless it would leave the list.
    void MoveSelectedItem(CListBox& list, int nStep, int nKind);
    // Checks and stores the values (messages 1001, 1009, 1012, 1014); 1
    // when saved and handed to the page.
    int SaveEvent(const CString& strName, int nNumber, const CString& strHeader, const CString& strComment,
                  int nKind);

    FacilEvent* GetEvent() const { return m_pEvent; }

protected:
    // Caption, the values from the event or the next free number, and the
    // number field's state; the derived dialog fills its lists.
    void FillCommon(UINT nAddCaption, UINT nEditCaption, CString& strName, int& nNumber, CString& strHeader,
                    CString& strComment, CEdit& editNumber);
    static void LoadFaces(CBitmapButton& button, const char* pszBase);

    CFacilEventsDlg* m_pPage;
    FacilEvent* m_pBackup;
    FacilEvent* m_pEvent;
    int m_nMode;
    int m_nIndex;
    BOOL m_bOwnsEvent;
};

class CFacilPointEventDlg : public CFacilEventDlg
{
public:
    CFacilPointEventDlg(CFacilEventsDlg* pPage, int nMode, FacilEvent* pEvent, int nIndex);

    CListBox m_listItems;
    CListBox m_listAvailable;
    CEdit m_editNumber;
    CEdit m_editName;
    CString m_strName;
    CString m_strHeader;
    int m_nNumber;
    CString m_strComment;
    CBitmapButton m_btnUp;
    CBitmapButton m_btnDown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnAvailableSel();
    afx_msg void OnItemsSel();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};

class CFacilDurationEventDlg : public CFacilEventDlg
{
public:
    CFacilDurationEventDlg(CFacilEventsDlg* pPage, int nMode, FacilEvent* pEvent, int nIndex);

    CEdit m_editNumber;
    CEdit m_editName;
    CString m_strName;
    int m_nNumber;
    CString m_strHeader;
    CString m_strComment;
    CListBox m_listAvailable;
    CListBox m_listStart;
    CListBox m_listEnd;
    CBitmapButton m_btnStartUp;
    CBitmapButton m_btnStartDown;
    CBitmapButton m_btnEndUp;
    CBitmapButton m_btnEndDown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // No selected available entry's text is in the list.
    bool SelectionMissingFrom(CListBox& list) const;
    afx_msg void OnAvailableSel();
    afx_msg void OnStartSel();
    afx_msg void OnEndSel();
    afx_msg void OnAddStart();
    afx_msg void OnAddEnd();
    afx_msg void OnAddBoth();
    afx_msg void OnRemove();
    afx_msg void OnStartUp();
    afx_msg void OnStartDown();
    afx_msg void OnEndUp();
    afx_msg void OnEndDown();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};

#endif
