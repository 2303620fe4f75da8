// The Items page of the facility property sheet (CFacilItemsDlg), the item
// dialog it runs (CFacilItemDlg) and the MSB dialog (CFacilMsbDlg).
//
// The page lists the product's items (list box 5020, sorted style: the
// fill at open keeps the item list's order, later entries are placed by
// their text) and holds the product's two MSB texts.  The item dialog
// edits one item; its modes:
//   0 add (a new item, handed to the page on OK, discarded on Cancel),
//   1 edit a product's own item, 2 edit only the column header of a
//   cross-facility item (136 to 149), 3 view a standard resource item
//   (129 to 135; OK acts as Cancel).
#ifndef FACILITEMSDLG_H
#define FACILITEMSDLG_H

#include "fxctrl.h"
#include "fxdlg.h"
#include "fxsheet.h"

class FacilItem;

class CFacilItemsDlg : public CPropertyPage
{
    DECLARE_DYNCREATE(CFacilItemsDlg)
public:
    CFacilItemsDlg();

    // The dialog's results: the new item joins the item list and gets an
    // entry placed by its text; a changed item's entry is replaced.  Either
    // entry is then selected.
    void ItemAdded(FacilItem* pItem);
    void ItemChanged(FacilItem* pItem, int nIndex);
    // The sheet's OK: both MSB texts are emptied when no item has the usage
    // 5 or 6; never refuses.
    BOOL ApplyMsbTexts();
    void UpdateButtons();

    const char* GetMsbProduct() const { return m_szMsbProduct; }
    const char* GetMsbFacility() const { return m_szMsbFacility; }
    void SetMsbTexts(const char* pszProduct, const char* pszFacility);

    CButton m_btnAdd;
    CButton m_btnEdit;
    CButton m_btnRemove;
    CButton m_btnMsb;
    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The selected entry's item (null, nIndex -1, when none is selected).
    FacilItem* SelectedItem(int& nIndex) const;
    // Used by no event and not a standard item.
    static bool IsRemovable(const FacilItem* pItem);
    afx_msg void OnSelChange();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnMsb();

    char m_szMsbProduct[256];
    char m_szMsbFacility[4];

    DECLARE_MESSAGE_MAP()
};

class CFacilItemDlg : public CDialog
{
public:
    enum { modeAdd = 0, modeEdit = 1, modeHeader = 2, modeView = 3 };

    CFacilItemDlg(CFacilItemsDlg* pPage, int nMode, FacilItem* pItem, int nIndex);
    ~CFacilItemDlg() override;

    CStatic m_lblLength;
    CButton m_chkPrintable;
    CEdit m_editNumber;
    CEdit m_editWidth;
    CButton m_chkCrlf;
    CEdit m_editHeader;
    CComboBox m_cbUsage;
    CComboBox m_cbType;
    CComboBox m_cbFormat;
    CEdit m_editLength;
    CEdit m_editName;
    CEdit m_editComment;

    int m_bPrintable;
    int m_bCrlf;
    CString m_strName;
    int m_nLength;
    CString m_strHeader;
    int m_nWidth;
    int m_nNumber;
    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnUsageChange();
    afx_msg void OnTypeChange();
    afx_msg void OnFormatChange();
    afx_msg void OnNameKillFocus();

    // The data type list for a usage, then the format list for a type,
    // each with its default selected.
    void FillTypes(int nUsage);
    void FillFormats(int nType);
    // The length label and length for a type (the values are members).
    void ApplyTypeLength(int nType);
    void EnableControls();
    static int SelectedValue(const CComboBox& cb);
    static void SelectValue(CComboBox& cb, int nValue);

    FacilItem* m_pItem;
    int m_nIndex;
    CFacilItemsDlg* m_pPage;
    int m_nMode;
    BOOL m_bOwnsItem;

    DECLARE_MESSAGE_MAP()
};

class CFacilMsbDlg : public CDialog
{
public:
    explicit CFacilMsbDlg(CFacilItemsDlg* pPage);

    CString m_strProduct;
    CString m_strFacility;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
