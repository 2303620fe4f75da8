// The Event Sets page and the event-set dialog.
#include "facilclassesdlg.h"
#include "facilpropsheet.h"

#include "facilevent.h"
#include "facileventset.h"
#include "faciltext.h"
#include "faciluiselection.h"
#include "qelapp.h"
#include "qelr_app_res.h"
#include "qelregistrysettings.h"
#include "uifdfitemlist.h"

#include <string.h>

namespace {

// Bounds of the item numbers that ShowEventItems walks when it looks for recorded items. Together
// they span the two ranges IsRecorded understands, 129 to 135 and 136 to 149, so changing a bound
// here means changing the ranges there as well.
const int FIRST_STANDARD = 129;
const int LAST_STANDARD = 149;

// The item-usage entry of an event number, or null outside the block.
const FdfItemUsage* UsageOf(FacilEventSet* pSet, int nEvent)
{
    // The range test comes before the indexing, so the -1 that ShownNumber gives when no event is
    // shown yields null instead of an access in front of the array.
    return nEvent >= 0 && nEvent < FDF_EVENT_WORDS ? &pSet->GetBodyBlock().usage[nEvent] : nullptr;
}

// Maps an item number to one bit in one of two masks, counted from the first number of its range.
// Item 131 tests bit 2 of nResourceMask (131 - 129), and item 140 tests bit 4 of nCrossMask (140 -
// 136). A number outside both ranges counts as not recorded.
bool IsRecorded(const FdfItemUsage& usage, int nItem)
{
    if (nItem >= 129 && nItem <= 135)
        return (usage.nResourceMask >> (nItem - 129)) & 1;
    if (nItem >= 136 && nItem <= 149)
        return (usage.nCrossMask >> (nItem - 136)) & 1;
    return false;
}

void DeleteEntry(CListBox& list, const char* pszText)
{
    // The start index -1 makes the search cover the whole list, and the exact form keeps an entry
    // that merely begins with the text from matching. A text that is not in the list leaves it as
    // it is.
    int nIndex = list.FindStringExact(-1, pszText);
    if (nIndex != LB_ERR)
        list.DeleteString(nIndex);
}

}  // namespace

// ---- Event Sets page -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFacilClassesDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CFacilClassesDlg, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_FACIL_SETS_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_FACIL_SETS_LIST, OnEdit)
    ON_BN_CLICKED(IDC_FACIL_SETS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FACIL_SETS_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_FACIL_SETS_REMOVE, OnRemove)
END_MESSAGE_MAP()

CFacilClassesDlg::CFacilClassesDlg() : CPropertyPage(IDD_FACIL_CLASSES)
{
}

void CFacilClassesDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_SETS_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_FACIL_SETS_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_FACIL_SETS_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_FACIL_SETS_LIST, m_list);
}

BOOL CFacilClassesDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Rows must stand in the order of the event-set list, because the handlers pass the selected
    // row straight to GetFacilEventSetAt.
    FillEventSetListBox(&m_list);
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
    UpdateButtons();
    m_btnAdd.SetFocus();
    // FALSE tells the framework that the focus was set here. With TRUE it would move the focus to
    // the first control in tab order.
    return FALSE;
}

// Derives the button states from the present selection, so it has to run after each change to the
// list or its selection. Edit needs a selected row, while Remove also needs a set at that position
// that is not the current one.
void CFacilClassesDlg::UpdateButtons()
{
    m_btnAdd.EnableWindow(TRUE);
    int nSel = m_list.GetCurSel();
    m_btnEdit.EnableWindow(nSel != LB_ERR);
    // The set at the selected position, not the first set of that name:
    // two files may bring two sets of one name.
    FacilEventSet* pSet = nSel != LB_ERR ? GetFacilEventSetAt(nSel) : nullptr;
    m_btnRemove.EnableWindow(pSet != nullptr && !IsCurrentEventSet(pSet));
}

void CFacilClassesDlg::OnSelChange()
{
    UpdateButtons();
}

void CFacilClassesDlg::OnAdd()
{
    CFacilEventSetDlg dlg(this, CFacilEventSetDlg::modeAdd, nullptr);
    // The dialog's OnOK has already put the new set into the event-set list, so the page just
    // reads the list again. After Cancel nothing was added, and the rows still match.
    if (dlg.DoModal() == IDOK)
        FillEventSetListBox(&m_list);
    UpdateButtons();
}

void CFacilClassesDlg::OnEdit()
{
    // Double-clicks arrive here too, without passing through the Edit button's enabled state, so
    // the selection is tested again.
    int nSel = m_list.GetCurSel();
    FacilEventSet* pSet = nSel != LB_ERR ? GetFacilEventSetAt(nSel) : nullptr;
    if (pSet != nullptr) {
        CFacilEventSetDlg dlg(this, CFacilEventSetDlg::modeEdit, pSet);
        // OK may have changed the set's name, so the rows are refilled. Cancel has already
        // restored the old name in the set, and the rows can stay.
        if (dlg.DoModal() == IDOK)
            FillEventSetListBox(&m_list);
    }
    UpdateButtons();
}

void CFacilClassesDlg::OnRemove()
{
    int nSel = m_list.GetCurSel();
    // The test is against 0 and not LB_ERR: it drops both the -1 of no selection and row 0, where
    // the "ALL" set stands. The IsCurrentEventSet test below then covers the current set at
    // whatever position it has.
    FacilEventSet* pSet = nSel > 0 ? GetFacilEventSetAt(nSel) : nullptr;
    if (pSet == nullptr || IsCurrentEventSet(pSet))
        return;
    // The message reads the path out of the set, so it has to come before the set is taken off the
    // list.
    QELApp::DisplayMessage(1004, MB_OK, pSet->GetPath().GetString());
    // Its events stop counting it, so the Events page can remove them again.
    pSet->ReleaseEvents();
    RemoveFacilEventSet(pSet);
    // The row goes together with the set, which keeps the later rows lined up with their positions
    // in the event-set list. Deleting the selected row leaves no selection, so UpdateButtons then
    // disables Edit and Remove.
    m_list.DeleteString(nSel);
    UpdateButtons();
}

// ---- Event-set dialog ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFacilEventSetDlg, CDialog)
    ON_BN_CLICKED(IDC_FACIL_SET_ADD_EVENTS, OnAddEvents)
    ON_LBN_DBLCLK(IDC_FACIL_SET_AVAIL_EVENTS, OnAddEvents)
    ON_BN_CLICKED(IDC_FACIL_SET_REMOVE_EVENTS, OnRemoveEvents)
    ON_LBN_DBLCLK(IDC_FACIL_SET_EVENTS, OnRemoveEvents)
    ON_BN_CLICKED(IDC_FACIL_SET_ADD_ITEMS, OnAddItems)
    ON_LBN_DBLCLK(IDC_FACIL_SET_AVAIL_ITEMS, OnAddItems)
    ON_BN_CLICKED(IDC_FACIL_SET_REMOVE_ITEMS, OnRemoveItems)
    ON_LBN_DBLCLK(IDC_FACIL_SET_RECORDED, OnRemoveItems)
    ON_LBN_SELCHANGE(IDC_FACIL_SET_AVAIL_EVENTS, OnAvailEventsSel)
    ON_LBN_SELCHANGE(IDC_FACIL_SET_EVENTS, OnEventsSel)
    ON_LBN_SELCHANGE(IDC_FACIL_SET_AVAIL_ITEMS, OnAvailItemsSel)
    ON_LBN_SELCHANGE(IDC_FACIL_SET_RECORDED, OnRecordedSel)
    ON_BN_CLICKED(IDC_FACIL_SET_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CFacilEventSetDlg::CFacilEventSetDlg(CFacilClassesDlg* pPage, int nMode, FacilEventSet* pSet)
    : CDialog(IDD_FACIL_EVENT_SET, pPage), m_pPage(pPage), m_nMode(nMode), m_pSet(pSet), m_pBackup(nullptr),
      m_pShownEvent(nullptr), m_bOwnsSet(FALSE)
{
    // Edit mode changes the caller's set directly and keeps a copy for Cancel. Edit mode without a
    // set falls into the other branch and becomes add mode, so m_pSet is never null after
    // construction.
    if (m_nMode == modeEdit && pSet != nullptr) {
        m_pBackup = new FacilEventSet(*pSet);
    } else {
        m_nMode = modeAdd;
        m_pSet = new FacilEventSet;
        m_bOwnsSet = TRUE;
    }
}

CFacilEventSetDlg::~CFacilEventSetDlg()
{
    delete m_pBackup;
    // Still TRUE only when a new set was not handed over by OnOK, whichever way the dialog ended.
    // Its events must be released before the delete, or they would go on counting a set that no
    // longer exists.
    if (m_bOwnsSet) {
        m_pSet->ReleaseEvents();
        delete m_pSet;
    }
}

void CFacilEventSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_SET_AVAIL_ITEMS, m_listAvailItems);
    DDX_Control(pDX, IDC_FACIL_SET_RECORDED, m_listRecorded);
    DDX_Control(pDX, IDC_FACIL_SET_ITEMS_LABEL, m_lblItems);
    DDX_Control(pDX, IDC_FACIL_SET_RECORDED_LABEL, m_lblRecorded);
    DDX_Control(pDX, IDC_FACIL_SET_REMOVE_ITEMS, m_btnRemoveItems);
    DDX_Control(pDX, IDC_FACIL_SET_ADD_ITEMS, m_btnAddItems);
    DDX_Control(pDX, IDC_FACIL_SET_REMOVE_EVENTS, m_btnRemoveEvents);
    DDX_Control(pDX, IDC_FACIL_SET_EVENTS, m_listEvents);
    DDX_Control(pDX, IDC_FACIL_SET_ADD_EVENTS, m_btnAddEvents);
    DDX_Control(pDX, IDC_FACIL_SET_AVAIL_EVENTS, m_listAvailEvents);
    DDX_Text(pDX, IDC_FACIL_SET_PATH, m_strPath);
    // Each length check follows the exchange of its own field, because the framework reports a
    // failure against the control exchanged last. A failure makes UpdateData(TRUE) return FALSE,
    // and OnBrowse and OnOK then stop. The limits are 255 characters for the path and 19 for the
    // name.
    DDV_MaxChars(pDX, m_strPath, 255);
    DDX_Text(pDX, IDC_FACIL_SET_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 19);
}

BOOL CFacilEventSetDlg::OnInitDialog()
{
    // The base call runs DoDataExchange and so attaches the control members. Nothing below could
    // use the lists and buttons before it.
    CDialog::OnInitDialog();
    m_btnRemoveEvents.EnableWindow(FALSE);
    m_btnAddItems.EnableWindow(FALSE);
    m_btnRemoveItems.EnableWindow(FALSE);
    bool bCurrent = IsCurrentEventSet(m_pSet);
    if (m_nMode == modeAdd) {
        SetWindowText(FacilText(IDS_FACIL_SET_ADD_CAPTION).GetString());
        FillEventListBox(&m_listAvailEvents);
    } else {
        SetWindowText(FacilText(IDS_FACIL_SET_EDIT_CAPTION).GetString());
        m_strName = m_pSet->GetName().GetString();
        m_strPath = m_pSet->GetPath().GetString();
        if (bCurrent) {
            // The current set covers all events and items, so its lists show one placeholder row
            // each and are disabled. Those rows are not display texts of events or items, and the
            // handlers that look texts up must not run on them.
            for (CWnd* pWnd : {(CWnd*)&m_btnAddEvents, (CWnd*)&m_listAvailEvents, (CWnd*)&m_listEvents,
                               (CWnd*)&m_listAvailItems, (CWnd*)&m_listRecorded})
                pWnd->EnableWindow(FALSE);
            m_listEvents.AddString(FacilText(IDS_FACIL_ALL_EVENTS).GetString());
            m_listRecorded.AddString(FacilText(IDS_FACIL_ALL_ITEMS).GetString());
            // The product's "ALL" set keeps its name.
            GetDlgItem(IDC_FACIL_SET_NAME)->SendMessage(EM_SETREADONLY, TRUE);
        } else {
            FillEventListBox(&m_listAvailEvents);
            // This call works on both lists, so the available list has to be filled before it.
            m_pSet->FillEventList(&m_listEvents, &m_listAvailEvents);
        }
    }
    // The name and path were put into the members after the base class had made its first
    // exchange. This second one brings them to the edit fields.
    UpdateData(FALSE);
    GetDlgItem(IDC_FACIL_SET_BROWSE)->EnableWindow(TRUE);
    if (m_listEvents.GetCount() > 0 && !bCurrent) {
        // Selecting a row from code sends no LBN_SELCHANGE, so the item lists are filled by a
        // direct call. The current set is left out because its single row is a placeholder.
        m_listEvents.SetSel(0, TRUE);
        ShowEventItems();
    }
    return TRUE;
}

// Gives -1 while no event is shown, a number that UsageOf answers with null.
int CFacilEventSetDlg::ShownNumber() const
{
    return m_pShownEvent != nullptr ? m_pShownEvent->GetNumber() : -1;
}

// Returns the lower half of the dialog to its state without an event. Clearing m_pShownEvent
// matters as much as emptying the lists, since OnAddItems and OnRemoveItems stop when it is null.
void CFacilEventSetDlg::ResetItemLists()
{
    m_listAvailItems.ResetContent();
    m_listRecorded.ResetContent();
    m_pShownEvent = nullptr;
    m_lblItems.SetWindowText(FacilText(IDS_FACIL_EVENT_ITEMS_LABEL).GetString());
    m_lblRecorded.SetWindowText(FacilText(IDS_FACIL_SET_ITEMS_LABEL).GetString());
}

// Splits the items of the first selected event over two lists. It first offers everything the
// event has, then moves each item that the set's usage entry marks as recorded to the other list.
// An item therefore shows up on one side only. With several events selected, the later ones are
// ignored.
void CFacilEventSetDlg::ShowEventItems()
{
    std::vector<int> selected = FacilSelectedIndexes(m_listEvents);
    FacilEvent* pEvent = selected.empty() ? nullptr : FindEventByDisplayText(FacilListText(m_listEvents, selected[0]));
    if (pEvent == nullptr) {
        m_listAvailItems.ResetContent();
        m_listRecorded.ResetContent();
        return;
    }
    m_pShownEvent = pEvent;
    LythString strUser = FacilText(IDS_FACIL_USER_ITEMS);
    m_listAvailItems.ResetContent();
    if (pEvent->HasUserItems())
        m_listAvailItems.AddString(strUser.GetString());
    pEvent->FillStandardItems(&m_listAvailItems);

    m_listRecorded.ResetContent();
    // An event number outside the usage block gives null. The recorded list then stays empty and
    // all of the event's items remain available.
    if (const FdfItemUsage* pUsage = UsageOf(m_pSet, pEvent->GetNumber())) {
        if (pUsage->bUserItems) {
            m_listRecorded.AddString(strUser.GetString());
            DeleteEntry(m_listAvailItems, strUser.GetString());
        }
        for (int nItem = FIRST_STANDARD; nItem <= LAST_STANDARD; nItem++) {
            if (!IsRecorded(*pUsage, nItem))
                continue;
            // A bit can be set for a number that has no item at present. Such a number is passed
            // over, as there is no text to show for it.
            FacilItem* pItem = FindItemByNumber(nItem);
            if (pItem == nullptr)
                continue;
            m_listRecorded.AddString(pItem->GetDisplayText().GetString());
            DeleteEntry(m_listAvailItems, pItem->GetDisplayText().GetString());
        }
    }
    LythString strName = pEvent->GetName();
    m_lblItems.SetWindowText((strName + FacilText(IDS_FACIL_ITEMS_SUFFIX)).GetString());
    m_lblRecorded.SetWindowText((strName + FacilText(IDS_FACIL_SET_ITEMS_SUFFIX)).GetString());
}

void CFacilEventSetDlg::OnAddEvents()
{
    std::vector<int> selected = FacilSelectedIndexes(m_listAvailEvents);
    if (selected.empty())
        return;
    // The old selection is dropped first, so that the first event added becomes the only selected
    // one and ShowEventItems, which takes the first selected row, shows that event.
    m_listEvents.SetSel(-1, FALSE);
    bool bFirst = true;
    for (int nIndex : selected) {
        LythString strText = FacilListText(m_listAvailEvents, nIndex);
        FacilEvent* pEvent = FindEventByDisplayText(strText);
        if (pEvent == nullptr)
            continue;
        // The event joins the set before ShowEventItems runs, because that method reads the set's
        // usage entry for it.
        m_pSet->AddEvent(pEvent);
        m_listEvents.AddString(strText.GetString());
        if (bFirst) {
            bFirst = false;
            // Picking the last row relies on AddString appending, as it does in a list box that
            // does not sort.
            m_listEvents.SetSel(m_listEvents.GetCount() - 1, TRUE);
            ShowEventItems();
            m_btnRemoveEvents.EnableWindow(TRUE);
        }
    }
    // Rows are deleted from the highest index down, so the indexes still to come stay valid. With
    // rows 2 and 5 selected, deleting 2 first would shift the second one to 4.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_listAvailEvents.DeleteString(*it);
    m_btnAddEvents.EnableWindow(FALSE);
}

void CFacilEventSetDlg::OnRemoveEvents()
{
    if (m_listEvents.GetSelCount() <= 0)
        return;
    // The selection is read afresh in each pass, because deleting a row moves those after it. With
    // rows 1 and 3 selected, row 1 goes first and the old row 3 is then found as row 2. Each pass
    // deletes a selected row, so the loop ends.
    for (;;) {
        std::vector<int> selected = FacilSelectedIndexes(m_listEvents);
        if (selected.empty())
            break;
        LythString strText = FacilListText(m_listEvents, selected[0]);
        if (FacilEvent* pEvent = FindEventByDisplayText(strText))
            m_pSet->RemoveEvent(pEvent);
        m_listEvents.DeleteString(selected[0]);
        m_listAvailEvents.AddString(strText.GetString());
    }
    m_btnRemoveEvents.EnableWindow(FALSE);
    ResetItemLists();
}

void CFacilEventSetDlg::OnAddItems()
{
    LythString strUser = FacilText(IDS_FACIL_USER_ITEMS);
    int nCount = m_listAvailItems.GetSelCount();
    // The number of passes is fixed at the start, and each pass deselects the row it takes. A
    // refused item stays in the list but is not tried twice: of three items with the second
    // refused, the third is still added.
    for (int i = 0; i < nCount && m_pShownEvent != nullptr; i++) {
        std::vector<int> selected = FacilSelectedIndexes(m_listAvailItems);
        if (selected.empty())
            break;
        int nIndex = selected[0];
        m_listAvailItems.SetSel(nIndex, FALSE);
        LythString strText = FacilListText(m_listAvailItems, nIndex);
        // Stays -1 when the text is neither the user-items entry nor a known item, so that case
        // ends in the same message as a refusal by the set.
        int nResult = -1;
        if (strText == strUser) {
            nResult = m_pSet->SetUserItemsUsed(ShownNumber());
        } else if (FacilItem* pItem = FindItemByDisplayText(strText)) {
            nResult = m_pSet->AddItemUsage(ShownNumber(), pItem->GetNumber());
        }
        if (nResult == -1) {
            QELApp::DisplayMessage(1000, MB_OK, strText.GetString());
            continue;
        }
        m_listRecorded.AddString(strText.GetString());
        m_listAvailItems.DeleteString(nIndex);
    }
    m_btnAddItems.EnableWindow(FALSE);
}

void CFacilEventSetDlg::OnRemoveItems()
{
    LythString strUser = FacilText(IDS_FACIL_USER_ITEMS);
    for (;;) {
        std::vector<int> selected = FacilSelectedIndexes(m_listRecorded);
        if (selected.empty() || m_pShownEvent == nullptr)
            break;
        int nIndex = selected[0];
        // The text is the only link from the row to its item, so it is fetched before the row is
        // deleted. The usage entry is then cleared by that text.
        LythString strText = FacilListText(m_listRecorded, nIndex);
        m_listRecorded.SetSel(nIndex, FALSE);
        m_listRecorded.DeleteString(nIndex);
        m_listAvailItems.AddString(strText.GetString());
        if (strText == strUser)
            m_pSet->ClearUserItemsUsed(ShownNumber());
        else if (FacilItem* pItem = FindItemByDisplayText(strText))
            m_pSet->RemoveItemUsage(ShownNumber(), pItem->GetNumber());
    }
    m_btnRemoveItems.EnableWindow(FALSE);
}

void CFacilEventSetDlg::OnAvailEventsSel()
{
    m_btnAddEvents.EnableWindow(m_listAvailEvents.GetSelCount() > 0);
}

void CFacilEventSetDlg::OnEventsSel()
{
    // Removal works on any number of selected events, whereas the item lists follow just the first
    // of them.
    m_btnRemoveEvents.EnableWindow(m_listEvents.GetSelCount() > 0);
    ShowEventItems();
}

void CFacilEventSetDlg::OnAvailItemsSel()
{
    m_btnAddItems.EnableWindow(m_listAvailItems.GetSelCount() > 0);
}

void CFacilEventSetDlg::OnRecordedSel()
{
    m_btnRemoveItems.EnableWindow(m_listRecorded.GetSelCount() > 0);
}

void CFacilEventSetDlg::OnBrowse()
{
    // Brings the typed name into m_strName first. Without this, the UpdateData(FALSE) below would
    // replace what the user typed with the older member value.
    if (!UpdateData(TRUE))
        return;
    CString strTitle = FacilText(IDS_FACIL_SAVE_SET_AS).GetString();
    strTitle.Replace("%1", m_pSet->GetName().GetString());
    LythString strFolder = QELRegistrySettings::GetArduneHome() + FacilText(IDS_FDF_WORK_DIR);
    // FALSE as the first argument asks for a Save As dialog, in which OFN_OVERWRITEPROMPT has
    // effect.
    CFileDialog dlg(FALSE, ".fdf", "*.fdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NONETWORKBUTTON,
                    FacilText(IDS_FACIL_FDF_FILTER).GetString(), nullptr);
    // The structure stores plain pointers to the title and folder. Both strings are locals that
    // live until DoModal has returned, and a temporary would not do here.
    dlg.m_ofn.lpstrTitle = strTitle;
    dlg.m_ofn.lpstrInitialDir = strFolder.GetString();
    if (dlg.DoModal() == IDOK) {
        m_strPath = dlg.GetPathName();
        // The dialog asked before overwriting: the sheet may replace it.
        FacilAllowReplace(LythString(m_strPath));
        UpdateData(FALSE);
    }
}

// Checks the input and writes it to the set step by step, so a later check can fail after the name
// or path has been stored. The dialog stays open then, and Cancel still undoes it from the backup
// or discards the new set.
void CFacilEventSetDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName.IsEmpty()) {
        QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_NAME).GetString());
        return;
    }
    bool bCurrent = IsCurrentEventSet(m_pSet);
    // A second set named "ALL" in any letter case could be taken for the
    // product's own set when the files are read again.
    bool bAllName = !bCurrent && m_strName.CompareNoCase(FacilText(IDS_FACIL_ALL_SET).GetString()) == 0;
    // The search for an equal name is limited to add mode, since in edit mode it could find the
    // very set being edited.
    if (bAllName || (m_nMode == modeAdd && FindFacilEventSet(LythString(m_strName)) != nullptr)) {
        QELApp::DisplayMessage(1013, MB_OK);
        return;
    }
    m_pSet->SetName(LythString(m_strName));
    if (m_strPath.IsEmpty()) {
        QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_PATH).GetString());
        return;
    }
    m_pSet->SetPath(LythString(m_strPath));
    // The current set passes with an empty events list, because its list is not kept after
    // loading.
    if (m_pSet->GetEventList().IsEmpty() && !bCurrent) {
        QELApp::DisplayMessage(1015, MB_OK);
        return;
    }
    if (m_nMode == modeAdd) {
        AddFacilEventSet(m_pSet);
        // The event-set list has the set from here on. Leaving the flag on would make the
        // destructor release its events and delete it while it is still listed.
        m_bOwnsSet = FALSE;
    }
    EndDialog(IDOK);
}

void CFacilEventSetDlg::OnCancel()
{
    if (m_nMode == modeEdit && m_pBackup != nullptr) {
        if (IsCurrentEventSet(m_pSet)) {
            // Its events list is not kept after loading (and its header may
            // have been rebuilt from every event): re-listing from the
            // header would count events a second time.  The dialog changes
            // only its name and path.
            m_pSet->SetName(m_pBackup->GetName());
            m_pSet->SetPath(m_pBackup->GetPath());
        } else {
            m_pSet->RestoreFrom(*m_pBackup);
        }
        delete m_pBackup;
        // Cleared because the destructor deletes m_pBackup too, and deleting null does nothing.
        m_pBackup = nullptr;
    }
    // A new set is released and deleted by the destructor.
    EndDialog(IDCANCEL);
}
