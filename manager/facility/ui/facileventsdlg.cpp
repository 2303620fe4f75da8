// The Events page and the point and duration event dialogs.
#include "facileventsdlg.h"

#include "facilevent.h"
#include "facileventset.h"
#include "faciltext.h"
#include "faciluiselection.h"
#include "qelapp.h"
#include "uifdfitemlist.h"

#include <string>

// ---- Events page ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFacilEventsDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CFacilEventsDlg, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_FACIL_EVENTS_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_FACIL_EVENTS_LIST, OnEdit)
    ON_BN_CLICKED(IDC_FACIL_EVENTS_ADD_POINT, OnAddPoint)
    ON_BN_CLICKED(IDC_FACIL_EVENTS_ADD_DURATION, OnAddDuration)
    ON_BN_CLICKED(IDC_FACIL_EVENTS_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_FACIL_EVENTS_REMOVE, OnRemove)
END_MESSAGE_MAP()

CFacilEventsDlg::CFacilEventsDlg() : CPropertyPage(IDD_FACIL_EVENTS)
{
}

void CFacilEventsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_EVENTS_ADD_POINT, m_btnAddPoint);
    DDX_Control(pDX, IDC_FACIL_EVENTS_ADD_DURATION, m_btnAddDuration);
    DDX_Control(pDX, IDC_FACIL_EVENTS_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_FACIL_EVENTS_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_FACIL_EVENTS_LIST, m_list);
}

// Fills the list and selects the first row. On an empty list SetCurSel fails and no row is
// selected, so UpdateButtons leaves Edit and Remove disabled.
BOOL CFacilEventsDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FillEventListBox(&m_list);
    m_list.SetCurSel(0);
    m_btnAddPoint.EnableWindow(TRUE);
    m_btnAddDuration.EnableWindow(TRUE);
    UpdateButtons();
    m_btnEdit.SetFocus();
    return FALSE;
}

BOOL CFacilEventsDlg::OnSetActive()
{
    // Use counts can change on the Event Sets page while this page is hidden, for instance when a
    // set is removed. The Remove button is therefore judged again each time the page comes to the
    // front. The window test skips this while the list control is not attached yet.
    BOOL bResult = CPropertyPage::OnSetActive();
    if (m_list.GetSafeHwnd() != nullptr)
        UpdateButtons();
    return bResult;
}

// Finds the event through the row's display text and not its position, so the text in the list
// must always be the event's current one. EventChanged takes care of that after an edit. The
// result is null when no row is selected or no event has that text.
FacilEvent* CFacilEventsDlg::SelectedEvent() const
{
    int nSel;
    LythString strText = FacilSelectedText(m_list, nSel);
    return nSel == LB_ERR ? nullptr : FindEventByDisplayText(strText);
}

void CFacilEventsDlg::UpdateButtons()
{
    m_btnAddPoint.EnableWindow(TRUE);
    m_btnAddDuration.EnableWindow(TRUE);
    FacilEvent* pEvent = SelectedEvent();
    m_btnEdit.EnableWindow(m_list.GetCurSel() != LB_ERR);
    // An event that a set besides "ALL" holds stays.
    m_btnRemove.EnableWindow(pEvent != nullptr && pEvent->GetUseCount() <= 1);
}

void CFacilEventsDlg::OnSelChange()
{
    UpdateButtons();
}

void CFacilEventsDlg::OnAddPoint()
{
    CFacilPointEventDlg dlg(this, CFacilEventDlg::modeAdd, nullptr, 0);
    // The result is not needed, because on OK the dialog's SaveEvent has already called EventAdded
    // on this page.
    dlg.DoModal();
    UpdateButtons();
}

void CFacilEventsDlg::OnAddDuration()
{
    CFacilDurationEventDlg dlg(this, CFacilEventDlg::modeAdd, nullptr, 0);
    dlg.DoModal();
    UpdateButtons();
}

void CFacilEventsDlg::OnEdit()
{
    // The row goes along to the dialog, which hands it back to EventChanged so that the right
    // entry is replaced.
    int nSel = m_list.GetCurSel();
    FacilEvent* pEvent = SelectedEvent();
    if (pEvent == nullptr)
        return;
    // Any kind other than a point event opens the duration dialog.
    if (pEvent->GetKind() == FDF_KIND_POINT_EVENT) {
        CFacilPointEventDlg dlg(this, CFacilEventDlg::modeEdit, pEvent, nSel);
        dlg.DoModal();
    } else {
        CFacilDurationEventDlg dlg(this, CFacilEventDlg::modeEdit, pEvent, nSel);
        dlg.DoModal();
    }
}

void CFacilEventsDlg::OnRemove()
{
    int nSel = m_list.GetCurSel();
    FacilEvent* pEvent = SelectedEvent();
    // The same condition that enables the button is checked again here, before anything is
    // changed.
    if (pEvent == nullptr || pEvent->GetUseCount() > 1)
        return;
    CObList* pSets = GetFacilEventSetList();
    for (POSITION pos = pSets ? pSets->GetHeadPosition() : nullptr; pos != nullptr;) {
        // GetNext moves pos on before the set is changed. A missing set list gives a null
        // position, and the loop does not run.
        FacilEventSet* pSet = static_cast<FacilEventSet*>(pSets->GetNext(pos));
        if (pSet->GetEventList().Find(pEvent) != nullptr)
            pSet->RemoveEvent(pEvent);
    }
    // Comes after the loop, so that no set's events list still refers to the event when it leaves
    // the event list.
    RemoveFacilEvent(pEvent);
    m_list.DeleteString(nSel);
    // Deleting the selected row leaves nothing selected, so both buttons go off until the user
    // picks another event.
    m_btnEdit.EnableWindow(FALSE);
    m_btnRemove.EnableWindow(FALSE);
}

// Called by SaveEvent for a new event, which passes to the event list here. The display text has
// to be built by then, as it becomes the row. Selecting the last row relies on AddString
// appending, as in a list that does not sort.
void CFacilEventsDlg::EventAdded(FacilEvent* pEvent)
{
    AddFacilEvent(pEvent);
    m_list.AddString(pEvent->GetDisplayText().GetString());
    m_list.SetCurSel(m_list.GetCount() - 1);
    UpdateButtons();
}

void CFacilEventsDlg::EventChanged(FacilEvent* pEvent, int nIndex)
{
    // A list box cannot change the text of a row, so the row is deleted and put back at the same
    // index. That drops the selection, which is why it is set again before the buttons are
    // updated.
    m_list.DeleteString(nIndex);
    m_list.InsertString(nIndex, pEvent->GetDisplayText().GetString());
    m_list.SetCurSel(nIndex);
    UpdateButtons();
}

// ---- Event dialogs' base -------------------------------------------------------------------------

CFacilEventDlg::CFacilEventDlg(UINT nIDTemplate, CFacilEventsDlg* pPage, int nMode, FacilEvent* pEvent, int nIndex)
    : CDialog(nIDTemplate, pPage), m_pPage(pPage), m_pBackup(nullptr), m_pEvent(pEvent), m_nMode(nMode),
      m_nIndex(nIndex), m_bOwnsEvent(FALSE)
{
    // Edit mode changes the caller's event directly and keeps a copy for Cancel. Without an event
    // the mode becomes add, so edit mode always means that both m_pEvent and m_pBackup are set,
    // and OnCancel depends on that.
    if (m_nMode == modeEdit && pEvent != nullptr) {
        m_pBackup = new FacilEvent(*pEvent);
    } else {
        m_nMode = modeAdd;
        m_nIndex = 0;
        m_pEvent = new FacilEvent;
        m_bOwnsEvent = TRUE;
    }
}

CFacilEventDlg::~CFacilEventDlg()
{
    delete m_pBackup;
    // Holds for a new event that was neither saved nor cancelled. SaveEvent and OnCancel both
    // clear the flag.
    if (m_bOwnsEvent)
        delete m_pEvent;
}

// Undoes everything done in the dialog, including item changes, which go straight into the event
// as the user makes them. Edit mode copies the backup back, and add mode deletes the new event.
// The pointers are cleared so that the destructor does not delete them again.
void CFacilEventDlg::OnCancel()
{
    if (m_nMode == modeEdit) {
        m_pEvent->RestoreFrom(*m_pBackup);
        delete m_pBackup;
        m_pBackup = nullptr;
    } else if (m_bOwnsEvent) {
        delete m_pEvent;
        m_pEvent = nullptr;
        m_bOwnsEvent = FALSE;
    }
    EndDialog(IDCANCEL);
}

// Builds four bitmap resource names from one base, in the order LoadBitmaps expects: normal,
// pressed, focused and disabled. The base "CF_EVEPT_UPPB" gives "CF_EVEPT_UPPBU", then the same
// with D, F and X.
void CFacilEventDlg::LoadFaces(CBitmapButton& button, const char* pszBase)
{
    std::string strBase(pszBase);
    button.LoadBitmaps((strBase + "U").c_str(), (strBase + "D").c_str(), (strBase + "F").c_str(),
                       (strBase + "X").c_str());
}

// Fills the caller's variables and not the controls, so the caller has to follow with
// UpdateData(FALSE). In add mode just the number is set, and the other fields keep the values they
// had.
void CFacilEventDlg::FillCommon(UINT nAddCaption, UINT nEditCaption, CString& strName, int& nNumber,
                                CString& strHeader, CString& strComment, CEdit& editNumber)
{
    SetWindowText(FacilText(m_nMode == modeAdd ? nAddCaption : nEditCaption).GetString());
    if (m_nMode == modeEdit) {
        strName = m_pEvent->GetName().GetString();
        nNumber = m_pEvent->GetNumber();
        strHeader = m_pEvent->GetReportHeader().GetString();
        strComment = m_pEvent->GetComment().GetString();
    } else {
        nNumber = NextFreeEventNumber();
    }
    // The number can be typed only while nothing counts the event. That is so for a new one,
    // because SaveEvent adds the first count when it is saved.
    editNumber.EnableWindow(m_pEvent->GetUseCount() == 0);
}

// Adds the selected items to the event and to the list box together. Row n of the target must stay
// reference n of the event, because RemoveSelectedItems and MoveSelectedItem find a reference by
// its row.
void CFacilEventDlg::AddSelectedItems(CListBox& source, CListBox& target, int nKind, BOOL bClearSourceSelection)
{
    std::vector<int> selected = FacilSelectedIndexes(source);
    if (selected.empty())
        return;
    // The selected indexes are already copied, so clearing the selection here does not affect the
    // loop.
    if (bClearSourceSelection)
        source.SetSel(-1, FALSE);
    // The start list serves every kind except the end kind, so the items of a point event are kept
    // there too.
    const FacilItemRefList& refs = nKind == FDF_KIND_END_REF ? m_pEvent->GetEndItems() : m_pEvent->GetStartItems();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        FacilItem* pItem = FindItemByDisplayText(FacilListText(source, *it));
        // A list holds an item once: a second reference would be recorded
        // twice by an event set.
        if (pItem == nullptr || refs.FindByItemNumber(pItem->GetNumber()) != nullptr)
            continue;
        // The event decides where the reference goes and returns that position. Inserting the text
        // at the same index keeps rows and references in step.
        int nPos = m_pEvent->AddItemRef(pItem->GetNumber(), nKind);
        target.InsertString(nPos, pItem->GetDisplayText().GetString());
    }
}

void CFacilEventDlg::RemoveSelectedItems(CListBox& list, int nKind)
{
    std::vector<int> selected = FacilSelectedIndexes(list);
    // Goes from the last selected row to the first, so each remaining index still fits both the
    // list box and the reference list after a removal.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (FacilItemRef* pRef = m_pEvent->GetItemRefAt(*it, nKind))
            m_pEvent->RemoveItemRef(pRef);
        list.SetSel(*it, FALSE);
        list.DeleteString(*it);
    }
}

// Moves the first selected row by nStep and does the same to the event's reference list. Moving
// row 2 of A, B, C up gives nFrom 2 and nTo 1, and both lists become A, C, B. A move past either
// end does nothing.
void CFacilEventDlg::MoveSelectedItem(CListBox& list, int nStep, int nKind)
{
    std::vector<int> selected = FacilSelectedIndexes(list);
    if (selected.empty())
        return;
    int nFrom = selected[0];
    int nTo = nFrom + nStep;
    if (nTo < 0 || nTo >= list.GetCount())
        return;
    LythString strText = FacilListText(list, nFrom);
    list.DeleteString(nFrom);
    list.InsertString(nTo, strText.GetString());
    // Leaves the moved row as the only selected one, so a further click on the same arrow carries
    // it on.
    list.SetSel(-1, FALSE);
    list.SetSel(nTo, TRUE);

    FacilItemRefList& refs = nKind == FDF_KIND_END_REF ? m_pEvent->GetEndItems() : m_pEvent->GetStartItems();
    POSITION pos = refs.FindIndex(nFrom);
    if (pos == nullptr)
        return;
    CObject* pRef = refs.GetAt(pos);
    refs.RemoveAt(pos);
    // Looked up after the removal, when the indexes have closed up. Moving B down in A, B, C
    // leaves A, C; index 2 then has no entry, and B goes to the tail, giving A, C, B.
    POSITION posBefore = refs.FindIndex(nTo);
    if (posBefore != nullptr)
        refs.InsertBefore(posBefore, pRef);
    else
        refs.AddTail(pRef);
}

// Checks all input before it touches the event's fields, so a refusal leaves them as they were. It
// returns 0 after showing a message and 1 once the event is stored and the page updated, and the
// caller closes the dialog on 1 only.
int CFacilEventDlg::SaveEvent(const CString& strName, int nNumber, const CString& strHeader,
                              const CString& strComment, int nKind)
{
    // In edit mode an unchanged number would find the event itself, so the search is made only
    // when the number differs.
    if ((m_nMode == modeAdd || nNumber != m_pEvent->GetNumber()) && FindEventByNumber(nNumber) != nullptr) {
        QELApp::DisplayMessage(1001, MB_OK);
        return 0;
    }
    if (strName.IsEmpty()) {
        QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_NAME).GetString());
        return 0;
    }
    if (m_nMode == modeAdd && FindEventByName(LythString(strName)) != nullptr) {
        QELApp::DisplayMessage(1012, MB_OK);
        return 0;
    }
    if (strHeader.IsEmpty()) {
        QELApp::DisplayMessage(1009, MB_OK, FacilText(IDS_FACIL_FIELD_REPORT_HEADER).GetString());
        return 0;
    }
    // One item in either list is enough, so a duration event may have start items alone or end
    // items alone.
    if (m_pEvent->GetStartItems().IsEmpty() && m_pEvent->GetEndItems().IsEmpty()) {
        QELApp::DisplayMessage(1014, MB_OK);
        return 0;
    }
    m_pEvent->SetName(LythString(strName));
    m_pEvent->SetNumber(nNumber);
    // Built after the name and number are set and before the page is told, because EventAdded and
    // EventChanged put this text into the list.
    m_pEvent->BuildDisplayText();
    m_pEvent->SetReportHeader(LythString(strHeader));
    m_pEvent->SetKind(nKind);
    m_pEvent->SetComment(LythString(strComment));
    if (m_nMode == modeAdd) {
        // It belongs to the "ALL" set from now on.
        m_pEvent->IncrementUseCount();
        // From here on the event belongs to the page's event list, and the destructor must leave
        // it alone.
        m_bOwnsEvent = FALSE;
        m_pPage->EventAdded(m_pEvent);
    } else {
        m_pPage->EventChanged(m_pEvent, m_nIndex);
    }
    return 1;
}

// ---- Point event dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFacilPointEventDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_FACIL_PT_AVAILABLE, OnAvailableSel)
    ON_LBN_SELCHANGE(IDC_FACIL_PT_ITEMS, OnItemsSel)
    ON_BN_CLICKED(IDC_FACIL_PT_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FACIL_PT_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_FACIL_PT_UP, OnUp)
    ON_BN_CLICKED(IDC_FACIL_PT_DOWN, OnDown)
    ON_BN_CLICKED(IDC_FACIL_PT_OK, OnOK)
    ON_BN_CLICKED(IDC_FACIL_PT_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CFacilPointEventDlg::CFacilPointEventDlg(CFacilEventsDlg* pPage, int nMode, FacilEvent* pEvent, int nIndex)
    : CFacilEventDlg(IDD_FACIL_POINT_EVENT, pPage, nMode, pEvent, nIndex), m_nNumber(0)
{
}

void CFacilPointEventDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_PT_ITEMS, m_listItems);
    DDX_Control(pDX, IDC_FACIL_PT_AVAILABLE, m_listAvailable);
    DDX_Control(pDX, IDC_FACIL_PT_NUMBER, m_editNumber);
    DDX_Control(pDX, IDC_FACIL_PT_NAME, m_editName);
    DDX_Text(pDX, IDC_FACIL_PT_NAME, m_strName);
    DDX_Text(pDX, IDC_FACIL_PT_REPORT_HEADER, m_strHeader);
    DDX_Text(pDX, IDC_FACIL_PT_NUMBER, m_nNumber);
    // A number outside 1 to 128 makes UpdateData(TRUE) return FALSE, and OnOK then keeps the
    // dialog open.
    DDV_MinMaxInt(pDX, m_nNumber, 1, 128);
    DDX_Text(pDX, IDC_FACIL_PT_COMMENT, m_strComment);
}

BOOL CFacilPointEventDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editName.SetLimitText(15);
    ((CEdit*)GetDlgItem(IDC_FACIL_PT_REPORT_HEADER))->SetLimitText(15);
    ((CEdit*)GetDlgItem(IDC_FACIL_PT_COMMENT))->SetLimitText(255);
    FillCommon(IDS_FACIL_POINT_ADD_CAPTION, IDS_FACIL_POINT_EDIT_CAPTION, m_strName, m_nNumber, m_strHeader,
               m_strComment, m_editNumber);
    FillItemListBox(&m_listAvailable);
    // The rows come from the event's own references, since later removals and moves take a row
    // index as the index of a reference.
    m_pEvent->FillItemListBox(&m_listItems, FDF_KIND_POINT_REF);
    for (int nID : {IDC_FACIL_PT_ADD, IDC_FACIL_PT_REMOVE, IDC_FACIL_PT_UP, IDC_FACIL_PT_DOWN})
        GetDlgItem(nID)->EnableWindow(FALSE);
    // The base class made its first exchange with the initial number 0. This one shows the values
    // that FillCommon has put into the members since.
    UpdateData(FALSE);
    m_editName.SetFocus();
    // The arrow buttons are not part of DoDataExchange, so they are attached here. OnItemsSel
    // calls EnableWindow through these members and needs them to have a window.
    m_btnUp.SubclassDlgItem(IDC_FACIL_PT_UP, this);
    m_btnDown.SubclassDlgItem(IDC_FACIL_PT_DOWN, this);
    LoadFaces(m_btnUp, "CF_EVEPT_UPPB");
    LoadFaces(m_btnDown, "CF_EVEPT_DOWNPB");
    return FALSE;
}

void CFacilPointEventDlg::OnAvailableSel()
{
    GetDlgItem(IDC_FACIL_PT_ADD)->EnableWindow(m_listAvailable.GetSelCount() > 0);
}

void CFacilPointEventDlg::OnItemsSel()
{
    int nCount = m_listItems.GetSelCount();
    GetDlgItem(IDC_FACIL_PT_REMOVE)->EnableWindow(nCount > 0);
    // Any number of items can be removed at once, but moving is limited to a single row, as
    // MoveSelectedItem handles just the first one.
    m_btnUp.EnableWindow(nCount == 1);
    m_btnDown.EnableWindow(nCount == 1);
}

void CFacilPointEventDlg::OnAdd()
{
    AddSelectedItems(m_listAvailable, m_listItems, FDF_KIND_POINT_REF, TRUE);
    // Clearing or deleting rows from code sends no selection message, so the handler is called
    // directly to turn the button off again. OnRemove does the same with OnItemsSel.
    OnAvailableSel();
}

void CFacilPointEventDlg::OnRemove()
{
    RemoveSelectedItems(m_listItems, FDF_KIND_POINT_REF);
    OnItemsSel();
}

void CFacilPointEventDlg::OnUp()
{
    MoveSelectedItem(m_listItems, -1, FDF_KIND_POINT_REF);
}

void CFacilPointEventDlg::OnDown()
{
    MoveSelectedItem(m_listItems, +1, FDF_KIND_POINT_REF);
}

void CFacilPointEventDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // When SaveEvent refuses, the dialog stays open with the user's input, and a backup or a new
    // event is still there for Cancel.
    if (SaveEvent(m_strName, m_nNumber, m_strHeader, m_strComment, FDF_KIND_POINT_EVENT))
        EndDialog(IDOK);
}

void CFacilPointEventDlg::OnCancelButton()
{
    // The Cancel button has its own control ID, so it is led to the base method that restores or
    // discards the event.
    OnCancel();
}

// ---- Duration event dialog -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFacilDurationEventDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_FACIL_DUR_AVAILABLE, OnAvailableSel)
    ON_LBN_SELCHANGE(IDC_FACIL_DUR_START, OnStartSel)
    ON_LBN_SELCHANGE(IDC_FACIL_DUR_END, OnEndSel)
    ON_BN_CLICKED(IDC_FACIL_DUR_ADD_START, OnAddStart)
    ON_BN_CLICKED(IDC_FACIL_DUR_ADD_END, OnAddEnd)
    ON_BN_CLICKED(IDC_FACIL_DUR_ADD_BOTH, OnAddBoth)
    ON_BN_CLICKED(IDC_FACIL_DUR_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_FACIL_DUR_START_UP, OnStartUp)
    ON_BN_CLICKED(IDC_FACIL_DUR_START_DOWN, OnStartDown)
    ON_BN_CLICKED(IDC_FACIL_DUR_END_UP, OnEndUp)
    ON_BN_CLICKED(IDC_FACIL_DUR_END_DOWN, OnEndDown)
    ON_BN_CLICKED(IDC_FACIL_DUR_OK, OnOK)
    ON_BN_CLICKED(IDC_FACIL_DUR_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CFacilDurationEventDlg::CFacilDurationEventDlg(CFacilEventsDlg* pPage, int nMode, FacilEvent* pEvent, int nIndex)
    : CFacilEventDlg(IDD_FACIL_DURATION_EVENT, pPage, nMode, pEvent, nIndex), m_nNumber(0)
{
}

void CFacilDurationEventDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACIL_DUR_NUMBER, m_editNumber);
    DDX_Control(pDX, IDC_FACIL_DUR_NAME, m_editName);
    DDX_Control(pDX, IDC_FACIL_DUR_AVAILABLE, m_listAvailable);
    DDX_Control(pDX, IDC_FACIL_DUR_START, m_listStart);
    DDX_Control(pDX, IDC_FACIL_DUR_END, m_listEnd);
    DDX_Text(pDX, IDC_FACIL_DUR_NAME, m_strName);
    DDX_Text(pDX, IDC_FACIL_DUR_NUMBER, m_nNumber);
    // The same range as for point events: 0 or 129 is refused, and OnOK does not go on to
    // SaveEvent.
    DDV_MinMaxInt(pDX, m_nNumber, 1, 128);
    DDX_Text(pDX, IDC_FACIL_DUR_REPORT_HEADER, m_strHeader);
    DDX_Text(pDX, IDC_FACIL_DUR_COMMENT, m_strComment);
}

BOOL CFacilDurationEventDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editName.SetLimitText(15);
    ((CEdit*)GetDlgItem(IDC_FACIL_DUR_REPORT_HEADER))->SetLimitText(15);
    ((CEdit*)GetDlgItem(IDC_FACIL_DUR_COMMENT))->SetLimitText(255);
    FillCommon(IDS_FACIL_DUR_ADD_CAPTION, IDS_FACIL_DUR_EDIT_CAPTION, m_strName, m_nNumber, m_strHeader,
               m_strComment, m_editNumber);
    FillItemListBox(&m_listAvailable);
    // Start and end items are two separate reference lists, each with its own list box. The kind
    // passed along picks the list, so box and kind have to be paired in the same way in all
    // handlers below.
    m_pEvent->FillItemListBox(&m_listStart, FDF_KIND_START_REF);
    m_pEvent->FillItemListBox(&m_listEnd, FDF_KIND_END_REF);
    for (int nID : {IDC_FACIL_DUR_ADD_START, IDC_FACIL_DUR_ADD_END, IDC_FACIL_DUR_ADD_BOTH, IDC_FACIL_DUR_REMOVE,
                    IDC_FACIL_DUR_START_UP, IDC_FACIL_DUR_START_DOWN, IDC_FACIL_DUR_END_UP, IDC_FACIL_DUR_END_DOWN})
        GetDlgItem(nID)->EnableWindow(FALSE);
    UpdateData(FALSE);
    m_editName.SetFocus();
    // The four arrows are attached here and not in DoDataExchange. OnStartSel and OnEndSel use
    // these members and need them to have windows.
    m_btnStartUp.SubclassDlgItem(IDC_FACIL_DUR_START_UP, this);
    m_btnStartDown.SubclassDlgItem(IDC_FACIL_DUR_START_DOWN, this);
    m_btnEndUp.SubclassDlgItem(IDC_FACIL_DUR_END_UP, this);
    m_btnEndDown.SubclassDlgItem(IDC_FACIL_DUR_END_DOWN, this);
    LoadFaces(m_btnStartUp, "CF_EVEDUR_START_UPPB");
    LoadFaces(m_btnStartDown, "CF_EVEDUR_START_DOWNPB");
    LoadFaces(m_btnEndUp, "CF_EVEDUR_END_UPPB");
    LoadFaces(m_btnEndDown, "CF_EVEDUR_END_DOWNPB");
    return FALSE;
}

// True when none of the items selected in the available list is in the given list; a single match
// is enough for false. An empty selection also gives true, which is why OnAvailableSel checks for
// a selection first.
bool CFacilDurationEventDlg::SelectionMissingFrom(CListBox& list) const
{
    for (int nIndex : FacilSelectedIndexes(m_listAvailable))
        if (list.FindStringExact(-1, FacilListText(m_listAvailable, nIndex).GetString()) != LB_ERR)
            return false;
    return true;
}

// Offers just the additions that hold no duplicate. If the selected item is already a start item
// but not an end item, Add End is enabled while Add Start and Add Both are not.
void CFacilDurationEventDlg::OnAvailableSel()
{
    bool bAny = m_listAvailable.GetSelCount() > 0;
    bool bStart = bAny && SelectionMissingFrom(m_listStart);
    bool bEnd = bAny && SelectionMissingFrom(m_listEnd);
    GetDlgItem(IDC_FACIL_DUR_ADD_START)->EnableWindow(bStart);
    GetDlgItem(IDC_FACIL_DUR_ADD_END)->EnableWindow(bEnd);
    GetDlgItem(IDC_FACIL_DUR_ADD_BOTH)->EnableWindow(bStart && bEnd);
    GetDlgItem(IDC_FACIL_DUR_REMOVE)->EnableWindow(FALSE);
}

void CFacilDurationEventDlg::OnStartSel()
{
    int nCount = m_listStart.GetSelCount();
    GetDlgItem(IDC_FACIL_DUR_REMOVE)->EnableWindow(nCount > 0);
    // Start and end lists never keep a selection at the same time, so the one Remove button has a
    // clear target. OnEndSel does the reverse. Clearing from code sends no message, so the two
    // handlers do not call each other.
    m_listEnd.SetSel(-1, FALSE);
    m_btnStartUp.EnableWindow(nCount == 1);
    m_btnStartDown.EnableWindow(nCount == 1);
    m_btnEndUp.EnableWindow(FALSE);
    m_btnEndDown.EnableWindow(FALSE);
}

void CFacilDurationEventDlg::OnEndSel()
{
    int nCount = m_listEnd.GetSelCount();
    GetDlgItem(IDC_FACIL_DUR_REMOVE)->EnableWindow(nCount > 0);
    m_listStart.SetSel(-1, FALSE);
    m_btnEndUp.EnableWindow(nCount == 1);
    m_btnEndDown.EnableWindow(nCount == 1);
    m_btnStartUp.EnableWindow(FALSE);
    m_btnStartDown.EnableWindow(FALSE);
}

void CFacilDurationEventDlg::OnAddStart()
{
    AddSelectedItems(m_listAvailable, m_listStart, FDF_KIND_START_REF, TRUE);
    OnAvailableSel();
}

void CFacilDurationEventDlg::OnAddEnd()
{
    AddSelectedItems(m_listAvailable, m_listEnd, FDF_KIND_END_REF, TRUE);
    OnAvailableSel();
}

void CFacilDurationEventDlg::OnAddBoth()
{
    // FALSE keeps the selection in the available list, because the second call has to read the
    // same items again. That second call then clears it.
    AddSelectedItems(m_listAvailable, m_listStart, FDF_KIND_START_REF, FALSE);
    AddSelectedItems(m_listAvailable, m_listEnd, FDF_KIND_END_REF, TRUE);
    OnAvailableSel();
}

void CFacilDurationEventDlg::OnRemove()
{
    // A selection in the start list decides the target; otherwise the end list is used. This works
    // because selecting in one list clears the other.
    if (m_listStart.GetSelCount() > 0) {
        RemoveSelectedItems(m_listStart, FDF_KIND_START_REF);
        // The removed rows took the selection with them, so the handler now counts 0 and disables
        // Remove and the arrows.
        OnStartSel();
    } else {
        RemoveSelectedItems(m_listEnd, FDF_KIND_END_REF);
        OnEndSel();
    }
}

void CFacilDurationEventDlg::OnStartUp()
{
    // A step of -1 is towards the top of the list. The list box and the reference kind must belong
    // together, or the rows and the event's order would drift apart.
    MoveSelectedItem(m_listStart, -1, FDF_KIND_START_REF);
}

void CFacilDurationEventDlg::OnStartDown()
{
    MoveSelectedItem(m_listStart, +1, FDF_KIND_START_REF);
}

void CFacilDurationEventDlg::OnEndUp()
{
    MoveSelectedItem(m_listEnd, -1, FDF_KIND_END_REF);
}

void CFacilDurationEventDlg::OnEndDown()
{
    MoveSelectedItem(m_listEnd, +1, FDF_KIND_END_REF);
}

void CFacilDurationEventDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The kind is stored on each save, and CFacilEventsDlg::OnEdit later chooses the dialog by it.
    if (SaveEvent(m_strName, m_nNumber, m_strHeader, m_strComment, FDF_KIND_DURATION_EVENT))
        EndDialog(IDOK);
}

void CFacilDurationEventDlg::OnCancelButton()
{
    // Leads the dialog's own Cancel button to the base method, which restores the edited event or
    // deletes the new one.
    OnCancel();
}
