// The Items page, the item dialog and the MSB dialog.
#include "facilitemsdlg.h"

#include "facilevent.h"
#include "faciltext.h"
#include "faciluiselection.h"
#include "qelapp.h"
#include "uifdfitemlist.h"

#include <string.h>

namespace {

// Indexed by data type minus one in FillTypes, so the order has to follow the type values: type 7
// reads entry 6.
const UINT TYPE_TEXTS[] = {IDS_FACIL_TYPE_1, IDS_FACIL_TYPE_2, IDS_FACIL_TYPE_3, IDS_FACIL_TYPE_4,
                           IDS_FACIL_TYPE_5, IDS_FACIL_TYPE_6, IDS_FACIL_TYPE_7, IDS_FACIL_TYPE_8};

// The data format values, lowest bit first.
const int FORMAT_BITS[] = {1, 2, 4, 8, 16};
// FillFormats offers this value for type 4 alone, and OnFormatChange turns it back to decimal for
// other types.
const int FORMAT_FLOAT = 16;
// Usages 5 and 6 each allow a single data type in FillTypes (3 and 7), and an item with either one
// enables the page's MSB button.
const int USAGE_MSB = 5;
const int USAGE_MSB_PARAMS = 6;

UINT FormatText(int nFormat)
{
    switch (nFormat) {
    case 1: return IDS_FACIL_FORMAT_DECIMAL;
    case 2: return IDS_FACIL_FORMAT_HEX;
    case 4: return IDS_FACIL_FORMAT_OCTAL;
    case 8: return IDS_FACIL_FORMAT_TEXT;
    default: return IDS_FACIL_FORMAT_FLOAT;
    }
}

// Types 5 to 8 take their length from the user and have one format, 8; the number types get a
// fixed length from NumberLength.
bool IsTextType(int nType)
{
    return nType >= 5 && nType <= 8;
}

// Bytes of the number types 1 to 4; 1 for any other type outside 5 to 8.
int NumberLength(int nType)
{
    static const int LENGTHS[] = {1, 2, 4, 8};
    return nType >= 1 && nType <= 4 ? LENGTHS[nType - 1] : 1;
}

// The range 129 to 149 is inclusive and reserved: the item dialog refuses it as a new number and
// the page refuses to remove an item that has one.
bool IsStandardNumber(int nNumber)
{
    return nNumber >= 129 && nNumber <= 149;
}

// Scans the whole item list; a missing list counts as having no MSB item. GetNext advances pos
// itself, so the loop header has no step.
bool AnyMsbItem()
{
    UIFDFItemList* pItems = GetFacilItemList();
    for (POSITION pos = pItems ? pItems->GetHeadPosition() : nullptr; pos != nullptr;) {
        int nUsage = static_cast<FacilItem*>(pItems->GetNext(pos))->GetUsage();
        if (nUsage == USAGE_MSB || nUsage == USAGE_MSB_PARAMS)
            return true;
    }
    return false;
}

// The value travels as item data, where SelectedValue and SelectValue look for it, so callers need
// not know entry positions. The index comes from AddString because a sorted combo box may place
// the entry anywhere.
void AddChoice(CComboBox& cb, UINT nText, int nValue)
{
    int nIndex = cb.AddString(FacilText(nText).GetString());
    cb.SetItemData(nIndex, (DWORD_PTR)nValue);
}

}  // namespace

// ---- Items page ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFacilItemsDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CFacilItemsDlg, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_FACIL_ITEMS_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_FACIL_ITEMS_LIST, OnEdit)
    ON_BN_CLICKED(IDC_FACIL_ITEMS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FACIL_ITEMS_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_FACIL_ITEMS_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_FACIL_ITEMS_MSB, OnMsb)
END_MESSAGE_MAP()

CFacilItemsDlg::CFacilItemsDlg() : CPropertyPage(IDD_FACIL_ITEMS)
{
    // Both texts start as empty strings, so the MSB dialog can read them before SetMsbTexts has
    // run.
    m_szMsbProduct[0] = 0;
    m_szMsbFacility[0] = 0;
}

void CFacilItemsDlg::SetMsbTexts(const char* pszProduct, const char* pszFacility)
{
    FacilSetField(m_szMsbProduct, pszProduct);
    FacilSetField(m_szMsbFacility, pszFacility);
}

void CFacilItemsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_ITEMS_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_FACIL_ITEMS_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_FACIL_ITEMS_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_FACIL_ITEMS_MSB, m_btnMsb);
    DDX_Control(pDX, IDC_FACIL_ITEMS_LIST, m_list);
}

BOOL CFacilItemsDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list and the buttons; they can't be used
    // before it.
    CPropertyPage::OnInitDialog();
    FillItemListBox(&m_list);
    // On an empty list this fails and leaves nothing selected, which UpdateButtons handles by
    // disabling Edit and Remove.
    m_list.SetCurSel(0);
    UpdateButtons();
    m_btnAdd.SetFocus();
    // FALSE tells the framework to keep the focus set on the Add button.
    return FALSE;
}

// Recounts the event uses on every activation, because references may have changed while another
// page was in front. The recount has to come before UpdateButtons, which reads the counts through
// IsRemovable.
BOOL CFacilItemsDlg::OnSetActive()
{
    BOOL bResult = CPropertyPage::OnSetActive();
    if (UIFDFItemList* pItems = GetFacilItemList())
        pItems->UpdateEventUseCounts();
    // The counts decide Remove.
    if (m_list.GetSafeHwnd() != nullptr)
        UpdateButtons();
    return bResult;
}

// Finds the item by the text of its list entry, not by stored pointer, so an entry must match its
// item's current display text. That is why ItemChanged replaces the entry after an edit. nIndex is
// LB_ERR when nothing is selected.
FacilItem* CFacilItemsDlg::SelectedItem(int& nIndex) const
{
    LythString strText = FacilSelectedText(m_list, nIndex);
    return nIndex == LB_ERR ? nullptr : FindItemByDisplayText(strText);
}

// Accepts null, so callers can pass SelectedItem's result directly. Item 130 stays even when no
// event uses it, because its number is a standard one.
bool CFacilItemsDlg::IsRemovable(const FacilItem* pItem)
{
    return pItem != nullptr && pItem->GetEventUseCount() == 0 && !IsStandardNumber(pItem->GetNumber());
}

// Has to run after each change of the list, the selection or the use counts. Edit depends on the
// selection alone, since items that can't be changed still open in a restricted mode.
void CFacilItemsDlg::UpdateButtons()
{
    m_btnAdd.EnableWindow(TRUE);
    m_btnMsb.EnableWindow(AnyMsbItem());
    int nSel;
    FacilItem* pItem = SelectedItem(nSel);
    m_btnEdit.EnableWindow(nSel != LB_ERR);
    m_btnRemove.EnableWindow(IsRemovable(pItem));
}

void CFacilItemsDlg::OnSelChange()
{
    UpdateButtons();
}

void CFacilItemsDlg::OnAdd()
{
    // The dialog creates the new item itself and calls ItemAdded before it closes with IDOK, so
    // only the buttons are left to refresh here.
    CFacilItemDlg dlg(this, CFacilItemDlg::modeAdd, nullptr, -1);
    if (dlg.DoModal() == IDOK)
        UpdateButtons();
}

void CFacilItemsDlg::OnEdit()
{
    int nSel;
    FacilItem* pItem = SelectedItem(nSel);
    if (pItem == nullptr)
        return;
    // The standard resource test comes first, so an item that passes both tests opens for viewing
    // and not with an editable header.
    int nMode = pItem->IsStandardResourceItem() ? CFacilItemDlg::modeView
                : pItem->IsCrossFacilityItem()  ? CFacilItemDlg::modeHeader
                                                : CFacilItemDlg::modeEdit;
    CFacilItemDlg dlg(this, nMode, pItem, nSel);
    if (dlg.DoModal() == IDOK)
        UpdateButtons();
}

void CFacilItemsDlg::OnRemove()
{
    int nSel;
    FacilItem* pItem = SelectedItem(nSel);
    // The button's rule again: an item in use or a standard item stays.
    if (!IsRemovable(pItem))
        return;
    // The item goes first and its entry second, using the index read before. pItem isn't used
    // after this call.
    RemoveFacilItem(pItem);
    // Nothing is selected after a removal, so UpdateButtons disables Edit and Remove until the
    // user picks another entry.
    m_list.SetCurSel(-1);
    m_list.DeleteString(nSel);
    UpdateButtons();
}

// The dialog starts with the page's current texts; they are replaced only on OK, so Cancel keeps
// them.
void CFacilItemsDlg::OnMsb()
{
    CFacilMsbDlg dlg(this);
    if (dlg.DoModal() == IDOK)
        SetMsbTexts(dlg.m_strProduct, dlg.m_strFacility);
}

// The dialog gives up its ownership just before this call. The display text must be built by then,
// because it becomes the list entry.
void CFacilItemsDlg::ItemAdded(FacilItem* pItem)
{
    GetFacilItemList()->InsertUserItem(pItem);
    m_list.SetCurSel(m_list.AddString(pItem->GetDisplayText().GetString()));
}

// The name or number may have changed, so the entry is deleted and added again. AddString decides
// its new place, which is then selected and may differ from nIndex. The index is still valid
// because the dialog is modal.
void CFacilItemsDlg::ItemChanged(FacilItem* pItem, int nIndex)
{
    m_list.DeleteString(nIndex);
    m_list.SetCurSel(m_list.AddString(pItem->GetDisplayText().GetString()));
}

// Drops the MSB texts once no item with usage 5 or 6 is left, so they don't outlive the items they
// belong to. The result is TRUE in either case.
BOOL CFacilItemsDlg::ApplyMsbTexts()
{
    if (!AnyMsbItem())
        SetMsbTexts("", "");
    return TRUE;
}

// ---- Item dialog ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFacilItemDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_FACIL_ITEM_USAGE, OnUsageChange)
    ON_CBN_SELCHANGE(IDC_FACIL_ITEM_TYPE, OnTypeChange)
    ON_CBN_SELCHANGE(IDC_FACIL_ITEM_FORMAT, OnFormatChange)
    ON_EN_KILLFOCUS(IDC_FACIL_ITEM_NAME, OnNameKillFocus)
    ON_BN_CLICKED(IDC_FACIL_ITEM_OK, OnOK)
    ON_BN_CLICKED(IDC_FACIL_ITEM_CANCEL, OnCancel)
END_MESSAGE_MAP()

CFacilItemDlg::CFacilItemDlg(CFacilItemsDlg* pPage, int nMode, FacilItem* pItem, int nIndex)
    : CDialog(IDD_FACIL_ITEM, pPage), m_bPrintable(1), m_bCrlf(1), m_nLength(0), m_nWidth(10), m_nNumber(0),
      m_pItem(pItem), m_nIndex(nIndex), m_pPage(pPage), m_nMode(nMode), m_bOwnsItem(FALSE)
{
}

// Deletes the item only if this dialog created it and OK never handed it over. In the other modes
// the item belongs to someone else.
CFacilItemDlg::~CFacilItemDlg()
{
    if (m_bOwnsItem)
        delete m_pItem;
}

void CFacilItemDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_ITEM_LENGTH_LABEL, m_lblLength);
    DDX_Control(pDX, IDC_FACIL_ITEM_PRINTABLE, m_chkPrintable);
    DDX_Control(pDX, IDC_FACIL_ITEM_NUMBER, m_editNumber);
    DDX_Control(pDX, IDC_FACIL_ITEM_WIDTH, m_editWidth);
    DDX_Control(pDX, IDC_FACIL_ITEM_CRLF, m_chkCrlf);
    DDX_Control(pDX, IDC_FACIL_ITEM_HEADER, m_editHeader);
    // The combo boxes are only attached here; no member receives their selection, so handlers read
    // it with SelectedValue.
    DDX_Control(pDX, IDC_FACIL_ITEM_USAGE, m_cbUsage);
    DDX_Control(pDX, IDC_FACIL_ITEM_TYPE, m_cbType);
    DDX_Control(pDX, IDC_FACIL_ITEM_FORMAT, m_cbFormat);
    DDX_Control(pDX, IDC_FACIL_ITEM_LENGTH, m_editLength);
    DDX_Control(pDX, IDC_FACIL_ITEM_NAME, m_editName);
    DDX_Control(pDX, IDC_FACIL_ITEM_COMMENT, m_editComment);
    DDX_Check(pDX, IDC_FACIL_ITEM_PRINTABLE, m_bPrintable);
    DDX_Check(pDX, IDC_FACIL_ITEM_CRLF, m_bCrlf);
    DDX_Text(pDX, IDC_FACIL_ITEM_NAME, m_strName);
    DDX_Text(pDX, IDC_FACIL_ITEM_LENGTH, m_nLength);
    DDX_Text(pDX, IDC_FACIL_ITEM_HEADER, m_strHeader);
    DDX_Text(pDX, IDC_FACIL_ITEM_WIDTH, m_nWidth);
    // The check has to follow the exchange of its own field directly, because MFC returns the
    // focus to the last field exchanged. A width of 0 makes UpdateData(TRUE) fail, and the
    // handlers then stop.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 99999999);
    DDX_Text(pDX, IDC_FACIL_ITEM_NUMBER, m_nNumber);
    DDX_Text(pDX, IDC_FACIL_ITEM_COMMENT, m_strComment);
}

// Returns 0 when nothing is selected; no usage, type or format in these lists has that value.
int CFacilItemDlg::SelectedValue(const CComboBox& cb)
{
    int nSel = cb.GetCurSel();
    return nSel == CB_ERR ? 0 : (int)cb.GetItemData(nSel);
}

// Callers rely on this to set a default first and then try the item's own value.
void CFacilItemDlg::SelectValue(CComboBox& cb, int nValue)
{
    // A value the list lacks leaves the selection as it was.
    for (int i = 0; i < cb.GetCount(); i++)
        if ((int)cb.GetItemData(i) == nValue) {
            cb.SetCurSel(i);
            return;
        }
}

void CFacilItemDlg::FillTypes(int nUsage)
{
    // Each list ends with 0, which is not a type, so the fill loop needs no count.
    static const int COUNTER[] = {1, 2, 3, 4, 0};
    static const int TEXT[] = {5, 6, 7, 8, 0};
    static const int MSB[] = {3, 0};
    static const int MSB_PARAMS[] = {7, 0};
    static const int ANY[] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    const int* pTypes = ANY;
    // The default must be in the chosen list. Type 3 is in COUNTER, MSB and ANY; the other two
    // lists set their own.
    int nDefault = 3;
    switch (nUsage) {
    case 2: case 3: pTypes = COUNTER; break;
    case 4: pTypes = TEXT; nDefault = 5; break;
    case USAGE_MSB: pTypes = MSB; break;
    case USAGE_MSB_PARAMS: pTypes = MSB_PARAMS; nDefault = 7; break;
    default: break;
    }
    m_cbType.ResetContent();
    for (const int* p = pTypes; *p != 0; ++p)
        AddChoice(m_cbType, TYPE_TEXTS[*p - 1], *p);
    SelectValue(m_cbType, nDefault);
    // The formats depend on the type just selected, so they are rebuilt with the types; an earlier
    // type or format choice is replaced by the default.
    FillFormats(SelectedValue(m_cbType));
}

// Rebuilds the formats a type allows and selects a default: type 6 gets only text (8), type 2 gets
// decimal, octal and hex, and type 4 gets float as well. Numbers start at decimal.
void CFacilItemDlg::FillFormats(int nType)
{
    m_cbFormat.ResetContent();
    if (IsTextType(nType)) {
        AddChoice(m_cbFormat, IDS_FACIL_FORMAT_TEXT, 8);
        SelectValue(m_cbFormat, 8);
        return;
    }
    if (nType == 4)
        AddChoice(m_cbFormat, IDS_FACIL_FORMAT_FLOAT, FORMAT_FLOAT);
    AddChoice(m_cbFormat, IDS_FACIL_FORMAT_DECIMAL, 1);
    AddChoice(m_cbFormat, IDS_FACIL_FORMAT_OCTAL, 4);
    AddChoice(m_cbFormat, IDS_FACIL_FORMAT_HEX, 2);
    SelectValue(m_cbFormat, 1);
}

// Number types lock the length at their byte count, so type 4 shows 8; other types start at 0 and
// can be edited. Only m_nLength is set, so the caller must follow with UpdateData(FALSE) to show
// it.
void CFacilItemDlg::ApplyTypeLength(int nType)
{
    bool bNumber = nType >= 1 && nType <= 4;
    m_lblLength.SetWindowText(FacilText(nType == 6 ? IDS_FACIL_EXACT_LENGTH : IDS_FACIL_MAX_LENGTH).GetString());
    m_nLength = bNumber ? NumberLength(nType) : 0;
    m_editLength.EnableWindow(!bNumber);
}

// Needs the type list filled and selected first, because the length field is open for text types
// only. In header mode just the column header can be edited, and in view mode none of these fields
// can.
void CFacilItemDlg::EnableControls()
{
    BOOL bEditable = m_nMode == modeAdd || m_nMode == modeEdit;
    for (CWnd* pWnd : {(CWnd*)&m_editName, (CWnd*)&m_editComment, (CWnd*)&m_cbType, (CWnd*)&m_cbUsage,
                       (CWnd*)&m_cbFormat, (CWnd*)&m_editWidth, (CWnd*)&m_chkPrintable, (CWnd*)&m_chkCrlf})
        pWnd->EnableWindow(bEditable);
    m_editHeader.EnableWindow(bEditable || m_nMode == modeHeader);
    // The number of an existing item is locked while events use it.
    m_editNumber.EnableWindow(bEditable && !(m_nMode == modeEdit && m_pItem != nullptr &&
                                             m_pItem->GetEventUseCount() > 0));
    m_editLength.EnableWindow(bEditable && IsTextType(SelectedValue(m_cbType)));
}

BOOL CFacilItemDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The usage entries are already in the combo box and only get their values here: entry 0
    // becomes usage 1, up to 7. Their order must therefore match the usage values.
    for (int i = 0; i < m_cbUsage.GetCount() && i < 7; i++)
        m_cbUsage.SetItemData(i, (DWORD_PTR)(i + 1));
    if (m_pItem != nullptr) {
        m_strName = m_pItem->GetName().GetString();
        m_nNumber = m_pItem->GetNumber();
        m_nLength = m_pItem->GetLength();
        m_strHeader = m_pItem->GetColumnHeader().GetString();
        m_nWidth = m_pItem->GetColumnWidth();
        // The order matters: the usage decides which types are listed, so the item's type can be
        // selected only after FillTypes.
        SelectValue(m_cbUsage, m_pItem->GetUsage());
        FillTypes(SelectedValue(m_cbUsage));
        SelectValue(m_cbType, m_pItem->GetDataType());
        // The format list follows the item's own type: filled only for the
        // usage's default type, a "Float" item or a text item under "Level"
        // would lose its format at the next OK.
        FillFormats(SelectedValue(m_cbType));
        int nFlags = m_pItem->GetFlags();
        // Both flags are stored inverted: a set bit clears its check box. Flags 0x24 give
        // printable off, CRLF on and format 4.
        m_bPrintable = (nFlags & 0x20) ? 0 : 1;
        m_bCrlf = (nFlags & 0x40) ? 0 : 1;
        // The lowest format bit set wins, so flags 0x0A give 2; with no format bit the item counts
        // as decimal.
        int nFormat = 1;
        for (int nBit : FORMAT_BITS)
            if (nFlags & nBit) {
                nFormat = nBit;
                break;
            }
        SelectValue(m_cbFormat, nFormat);
        m_strComment = m_pItem->GetComment().GetString();
    } else {
        SelectValue(m_cbUsage, 1);
        FillTypes(1);
        // This is the length of type 3, the default FillTypes(1) has just selected.
        m_nLength = 4;
        m_nNumber = NextFreeItemNumber();
    }
    EnableControls();
    m_editName.SetLimitText(15);
    m_editHeader.SetLimitText(15);
    m_editComment.SetLimitText(255);
    // The new item is created after the fields are filled; earlier, the branch above would take it
    // for an existing item and load its values over the defaults.
    if (m_nMode == modeAdd && m_pItem == nullptr) {
        m_pItem = new FacilItem;
        m_bOwnsItem = TRUE;
    }
    // Indexed by m_nMode, so the captions have to stay in the order of the mode values.
    static const UINT CAPTIONS[] = {IDS_FACIL_ITEM_ADD_CAPTION, IDS_FACIL_ITEM_EDIT_CAPTION,
                                    IDS_FACIL_ITEM_HDR_CAPTION, IDS_FACIL_ITEM_VIEW_CAPTION};
    if (m_nMode >= 0 && m_nMode <= 3)
        SetWindowText(FacilText(CAPTIONS[m_nMode]).GetString());
    UpdateData(FALSE);
    m_editName.SetFocus();
    return FALSE;
}

void CFacilItemDlg::OnUsageChange()
{
    FillTypes(SelectedValue(m_cbUsage));
}

void CFacilItemDlg::OnTypeChange()
{
    // Saves what the user has typed so far. The UpdateData(FALSE) at the end rewrites all
    // exchanged fields from the members and would otherwise discard it.
    if (!UpdateData(TRUE))
        return;
    int nType = SelectedValue(m_cbType);
    FillFormats(nType);
    ApplyTypeLength(nType);
    UpdateData(FALSE);
}

void CFacilItemDlg::OnFormatChange()
{
    if (!UpdateData(TRUE))
        return;
    if (SelectedValue(m_cbFormat) == FORMAT_FLOAT && SelectedValue(m_cbType) != 4) {
        SelectValue(m_cbFormat, 1);
        UpdateData(FALSE);
    }
}

// Offers the name as the column header while that is still empty; a header already entered is
// kept. Both fields are limited to 15 characters, so the name fits.
void CFacilItemDlg::OnNameKillFocus()
{
    if (m_editHeader.GetWindowTextLength() == 0) {
        CString strName;
        m_editName.GetWindowText(strName);
        m_editHeader.SetWindowText(strName);
    }
}

void CFacilItemDlg::OnOK()
{
    // In view mode OK closes the dialog like Cancel, and nothing is stored.
    if (m_nMode == modeView) {
        OnCancel();
        return;
    }
    if (!UpdateData(TRUE))
        return;
    if (m_nMode == modeHeader) {
        if (m_strHeader.IsEmpty()) {
            QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_HEADER).GetString());
            return;
        }
        // Header mode stores just this one value and skips ItemChanged, so the page's list entry
        // stays as it is.
        m_pItem->SetColumnHeader(LythString(m_strHeader));
        EndDialog(IDOK);
        return;
    }
    if (m_strName.IsEmpty()) {
        QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_NAME).GetString());
        return;
    }
    if (m_nMode == modeAdd && FindItemByName(LythString(m_strName)) != nullptr) {
        QELApp::DisplayMessage(1011, MB_OK);
        return;
    }
    // An unchanged number isn't checked again, so an item that already has number 130 can be
    // saved, while changing another item's number to 130 brings message 1010.
    if (m_nMode == modeAdd || m_nNumber != m_pItem->GetNumber()) {
        if (IsStandardNumber(m_nNumber) || m_nNumber < 1 || m_nNumber > 512) {
            QELApp::DisplayMessage(1010, MB_OK);
            return;
        }
        FacilItem* pOther = FindItemByNumber(m_nNumber);
        if (pOther != nullptr && pOther != m_pItem) {
            QELApp::DisplayMessage(1002, MB_OK);
            return;
        }
    }
    if (m_strHeader.IsEmpty()) {
        QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_HEADER).GetString());
        return;
    }
    int nType = SelectedValue(m_cbType);
    // Number types ignore the length field and use their byte count, so type 2 is stored with 2.
    int nLength = IsTextType(nType) ? m_nLength : NumberLength(nType);
    // The format value is itself the flag bit, and the cleared check boxes add theirs: hex (2)
    // with printable off gives 0x22.
    int nFlags = SelectedValue(m_cbFormat);
    if (!m_bPrintable)
        nFlags |= 0x20;
    if (!m_bCrlf)
        nFlags |= 0x40;
    // All checks are done before the first setter, so rejected input leaves the item untouched.
    m_pItem->SetName(LythString(m_strName));
    m_pItem->SetNumber(m_nNumber);
    // Comes after the name and number are set and before the page is called, because the page
    // copies the display text into its list.
    m_pItem->BuildDisplayText();
    m_pItem->SetColumnHeader(LythString(m_strHeader));
    m_pItem->SetDataType(nType);
    m_pItem->SetLength(nLength);
    m_pItem->SetUsage(SelectedValue(m_cbUsage));
    m_pItem->SetColumnWidth(m_nWidth);
    m_pItem->SetFlags(nFlags);
    m_pItem->SetComment(LythString(m_strComment));
    if (m_nMode == modeAdd) {
        // Ownership ends before the page takes the item; otherwise the destructor would delete an
        // item that is in the facility's list.
        m_bOwnsItem = FALSE;
        m_pPage->ItemAdded(m_pItem);
    } else {
        m_pPage->ItemChanged(m_pItem, m_nIndex);
    }
    EndDialog(IDOK);
}

void CFacilItemDlg::OnCancel()
{
    // A new item is discarded by the destructor.
    EndDialog(IDCANCEL);
}

// ---- MSB dialog ----------------------------------------------------------------------------------

CFacilMsbDlg::CFacilMsbDlg(CFacilItemsDlg* pPage)
    : CDialog(IDD_FACIL_MSB, pPage), m_strProduct(pPage->GetMsbProduct()), m_strFacility(pPage->GetMsbFacility())
{
}

void CFacilMsbDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FACIL_MSB_PRODUCT, m_strProduct);
    // Limits typing to 255 characters for the product and, below, 3 for the facility; each limit
    // follows the exchange of its own field.
    DDV_MaxChars(pDX, m_strProduct, 255);
    DDX_Text(pDX, IDC_FACIL_MSB_FACILITY, m_strFacility);
    DDV_MaxChars(pDX, m_strFacility, 3);
}
