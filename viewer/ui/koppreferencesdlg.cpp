// KopPreferencesDlg: the preferences of one viewer run.
#include "koppreferencesdlg.h"

#include "kopcollection.h"
#include "kopddx.h"
#include "qelkop_wizard_res.h"

// Edits copies of three collection preferences and writes them back only on OK. The constructor
// takes the copies, DoDataExchange moves them to and from the controls, and OnOK stores them, so
// Cancel leaves the collection as it was.
BEGIN_MESSAGE_MAP(KopPreferencesDlg, KopHelpDialog)
    ON_BN_CLICKED(IDC_KOP_ROW_LIMIT_CHECK, OnRowLimitCheck)
END_MESSAGE_MAP()

KopPreferencesDlg::KopPreferencesDlg(KopCollection* collection, CWnd* pParentWnd)
    : KopHelpDialog(IDD_KOP_PREFERENCES, pParentWnd),
      m_nSortOrder(collection->m_nSortOrder),
      m_maxRows(collection->m_maxRowsRetrieved.Get()),
      m_bDiscardChanges(collection->m_bDiscardChanges),
      m_pCollection(collection)
{
}

BOOL KopPreferencesDlg::OnInitDialog()
{
    KopHelpDialog::OnInitDialog();
    // The base call has already set the check box from m_maxRows, so its state can now enable or
    // disable the edit field.
    OnRowLimitCheck();
    return TRUE;
}

void KopPreferencesDlg::DoDataExchange(CDataExchange* pDX)
{
    KopHelpDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_KOP_SORT_ASCENDING, m_nSortOrder);
    DDX_Check(pDX, IDC_KOP_PREF_DISCARD, m_bDiscardChanges);
    DDX_KopRowLimit(pDX, IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_EDIT, m_maxRows);
}

void KopPreferencesDlg::OnRowLimitCheck()
{
    EnableRowLimitControls(this, IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_LABEL, IDC_KOP_ROW_LIMIT_EDIT);
}

void KopPreferencesDlg::OnOK()
{
    // A failed read-back leaves the dialog open and the collection untouched.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
    m_pCollection->m_nSortOrder = m_nSortOrder;
    m_pCollection->m_maxRowsRetrieved.Set(m_maxRows.Get());
    m_pCollection->m_bDiscardChanges = m_bDiscardChanges;
}
