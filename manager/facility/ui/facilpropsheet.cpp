// The facility property sheet, its General page, loading and saving.
#include "facilpropsheet.h"

#include "asonde.h"
#include "facileditorstate.h"
#include "facilevent.h"
#include "facileventset.h"
#include "faciltext.h"
#include "fxmsgbox.h"
#include "msgfile.h"
#include "qelapp.h"
#include "qelr_app_res.h"
#include "qelregistrysettings.h"
#include "uifdfitemlist.h"

#include <set>
#include <string>

namespace {

// True while the sheet edits a product that was opened without files.
bool g_bNewProduct = false;
// Upper-case full paths that a set may replace (see the header).
std::set<std::string> g_replaceable;

// The path is resolved before it is upper-cased, so a relative name and the full path of the same
// file give one key whatever their case. A set path "abc.fdf" and that file's full path in the
// work folder therefore match in g_replaceable.
std::string ReplaceKey(const LythString& strPath)
{
    LythString str = FacilResolvePath(strPath);
    str.MakeUpper();
    return str.GetString();
}

// Only the first two characters decide: a drive colon in second place or a leading slash of either
// kind. The test for an empty string comes first so that psz[1] is not read past its end.
bool IsAbsolutePath(const LythString& strPath)
{
    const char* psz = strPath.GetString();
    return (psz[0] != 0 && psz[1] == ':') || psz[0] == '\\' || psz[0] == '/';
}

bool FolderExists(const LythString& strFolder)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out before the bit is tested; otherwise a missing folder would count as found.
    DWORD dw = ::GetFileAttributesA(strFolder.GetString());
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const LythString& strPath)
{
    // A folder of that name counts as existing too.
    return ::GetFileAttributesA(strPath.GetString()) != INVALID_FILE_ATTRIBUTES;
}

// Each failure number's text of facility "QEL" when it can be found, and
// in any case "\n".
LythString FailureText(const int32_t* pFailures)
{
    LythString strText;
    // The numbers end at the first 0 or after five entries, whichever comes first, so a shorter
    // array needs a closing 0, as s_noFolder has in WriteDefinitionFiles.
    for (int i = 0; i < 5 && pFailures[i] != 0; ++i) {
        std::string strMsg;
        if (MsgFileLookup("QEL", (unsigned long)pFailures[i], strMsg) == MsgFound)
            strText += strMsg.c_str();
        strText += "\n";
    }
    return strText;
}

// Reads one chosen file; a file that cannot be read is reported (1005).
bool ReadChosenFile(FdfFileRequest& request, const CString& strPath)
{
    // The request only points into the caller's string, so strPath must outlive it; both loops of
    // LoadDefinitionFiles declare the string before the request. After a true result the caller
    // has to release the record with FreeFdfRecord, after false it just goes on to the next file.
    request.pszPath = strPath;
    if (ReadFdfFile(&request) == FDF_READ_OK)
        return true;
    QELApp::DisplayMessage(1005, MB_ICONWARNING, (const char*)strPath);
    return false;
}

}  // namespace

// The result has no closing backslash; FacilResolvePath puts one in when it appends a file name.
LythString FacilWorkFolder()
{
    return QELRegistrySettings::GetArduneHome() + FacilText(IDS_FDF_WORK_DIR);
}

LythString FacilResolvePath(const LythString& strPath)
{
    if (IsAbsolutePath(strPath))
        return strPath;
    return FacilWorkFolder() + "\\" + strPath;
}

void FacilAllowReplace(const LythString& strPath)
{
    // The permission lasts until the sheet is destroyed or another one is constructed, as both
    // clear the set. Allowing the same path twice changes nothing.
    g_replaceable.insert(ReplaceKey(strPath));
}

void MakeDefaultFdfName(const CString& strProduct)
{
    if (!g_bNewProduct || strProduct.IsEmpty() || GetCurrentEventSet() == nullptr)
        return;
    LythString str((const char*)strProduct);
    str.TrimLeft();
    // Separators of a file name, its extension and its folder, and what
    // Windows refuses in a name (a drive colon included).
    static const char s_szDropped[] = " .+,;=[]/\\:*?\"<>|";
    std::string strName;
    // The limit counts the characters kept, not those read: "Trace Tool 2" loses its first space,
    // reaches eight characters at "TraceToo" and becomes "TraceToo.fdf".
    for (const char* p = str.GetString(); *p != 0 && strName.size() < 8; ++p)
        if (strchr(s_szDropped, *p) == nullptr)
            strName += *p;
    strName += ".fdf";
    // The name carries no folder, so FacilResolvePath places it in the work folder when the set is
    // written.
    GetCurrentEventSet()->SetPath(LythString(strName.c_str()));
}

// ---------------------------------------------------------------------------
// General page

IMPLEMENT_DYNCREATE(CFacilGenDlg, CPropertyPage)

CFacilGenDlg::CFacilGenDlg() : CPropertyPage(IDD_FACIL_GENERAL), m_nVendor(0), m_nFacility(1)
{
}

// Only the members change here. When the page's window exists already, UpdateData(FALSE) must
// follow to show them, as the sheet's OnInitDialog does after loading.
void CFacilGenDlg::SetValues(const FdfFacilityRecord& record)
{
    m_strProduct = FacilGetField(record.szProductName).GetString();
    m_strVersion = FacilGetField(record.szVersion).GetString();
    m_nFacility = record.nFacilityNumber;
    m_nVendor = record.nVendor;
    m_strComment = FacilGetField(record.szComment).GetString();
}

// The values come from the members, not from the controls, so UpdateData(TRUE) has to succeed
// first, as in OnOK. The set name and the two MSB texts are left for WriteDefinitionFiles to fill
// in.
void CFacilGenDlg::GetValues(FdfFacilityRecord& record) const
{
    record.nKind = FDF_KIND_FACILITY;
    FacilSetField(record.szProductName, m_strProduct);
    FacilSetField(record.szVersion, m_strVersion);
    record.nFacilityNumber = m_nFacility;
    record.nVendor = m_nVendor;
    FacilSetField(record.szComment, m_strComment);
}

void CFacilGenDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FACIL_GEN_PRODUCT, m_strProduct);
    DDX_Text(pDX, IDC_FACIL_GEN_VERSION, m_strVersion);
    DDX_Text(pDX, IDC_FACIL_GEN_VENDOR, m_nVendor);
    // Each range check must directly follow the exchange of its own field, because a failed check
    // puts the focus on the control exchanged last. This one refuses negative vendors only, since
    // the upper bound is the largest int.
    DDV_MinMaxInt(pDX, m_nVendor, 0, 2147483647);
    DDX_Text(pDX, IDC_FACIL_GEN_FACILITY, m_nFacility);
    DDV_MinMaxInt(pDX, m_nFacility, 1, 9999999);
    DDX_Text(pDX, IDC_FACIL_GEN_COMMENT, m_strComment);
}

BOOL CFacilGenDlg::OnInitDialog()
{
    // EM_LIMITTEXT restricts what the user types, not text the program sets, so a longer value
    // from a file would still be shown in full.
    SendDlgItemMessage(IDC_FACIL_GEN_VERSION, EM_LIMITTEXT, 10, 0);
    SendDlgItemMessage(IDC_FACIL_GEN_PRODUCT, EM_LIMITTEXT, 19, 0);
    SendDlgItemMessage(IDC_FACIL_GEN_COMMENT, EM_LIMITTEXT, 255, 0);
    return CPropertyPage::OnInitDialog();
}

BOOL CFacilGenDlg::OnKillActive()
{
    // The base call transfers the controls into the members, so it has to come first: the default
    // file name is made from the product name just typed.
    BOOL bResult = CPropertyPage::OnKillActive();
    MakeDefaultFdfName(m_strProduct);
    return bResult;
}

// ---------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CFacilPropSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CFacilPropSheet, CPropertySheet)
    ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

CFacilPropSheet::CFacilPropSheet(LPCTSTR pszCaption, CStringList* pPaths, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pPaths(pPaths)
{
    // The pages are members and were constructed before this body runs, so their constructors
    // cannot count on the state created here. Paths allowed by an earlier sheet are dropped at the
    // same time.
    CreateFacilEditorState();
    g_replaceable.clear();
    AddPage(&m_pageGeneral);
    AddPage(&m_pageItems);
    AddPage(&m_pageEvents);
    AddPage(&m_pageClasses);
}

CFacilPropSheet::~CFacilPropSheet()
{
    // The member pages are destroyed after this body, when the editor state is already gone, so
    // their destructors must not use it.
    DeleteFacilEditorState();
    g_replaceable.clear();
    g_bNewProduct = false;
}

BOOL CFacilPropSheet::OnInitDialog()
{
    // The standard items are created for new and opened products alike, and before
    // LoadDefinitionFiles adds the items of the defining file.
    GetFacilItemList()->CreateStandardItems();
    if (m_pPaths != nullptr) {
        g_bNewProduct = false;
        if (!LoadDefinitionFiles(m_pPaths)) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
    } else {
        CreateDefaultEventSet(GetFacilEventSetList());
        // From here on, leaving the General page derives the current set's file name from the
        // product name; for opened files the flag stays false and their paths are kept.
        g_bNewProduct = true;
    }
    CPropertySheet::OnInitDialog();
    // The control made the first page before the files were read.
    if (m_pageGeneral.m_hWnd != NULL)
        m_pageGeneral.UpdateData(FALSE);
    // General is shown first whatever start page the constructor was given.
    SetActivePage(&m_pageGeneral);
    return TRUE;
}

// Pass one reads files only to learn their set names and frees each record at once. A result of 0
// is returned before any set, event or item is taken from a file, so there is nothing to undo.
int CFacilPropSheet::LoadDefinitionFiles(CStringList* pPaths)
{
    LythString strAll = FacilText(IDS_FACIL_ALL_SET);
    // Pass one: the file of the set "ALL" goes to the head of the list.
    LythString strFirstProduct;
    bool bAnyRead = false, bFound = false;
    for (POSITION pos = pPaths->GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on to the following entry, so the position of this one is kept for
        // RemoveAt.
        POSITION posThis = pos;
        CString strPath = pPaths->GetNext(pos);
        FdfFileRequest request{};
        if (!ReadChosenFile(request, strPath))
            continue;
        // The first readable file supplies the product name for message 1019; if no file can be
        // read, the name stays empty.
        if (!bAnyRead)
            strFirstProduct = FacilGetField(request.pFacility->szProductName);
        bAnyRead = true;
        bFound = FacilGetField(request.pFacility->szEventSetName).CompareNoCase(strAll.GetString()) == 0;
        FreeFdfRecord(&request);
        if (bFound) {
            // The list a, all, b becomes all, a, b, so pass two meets the defining file first. The
            // loop ends right after the list is changed.
            pPaths->RemoveAt(posThis);
            pPaths->AddHead(strPath);
            break;
        }
    }
    if (!bFound) {
        QELApp::DisplayMessage(1019, MB_ICONWARNING, strFirstProduct.GetString());
        return 0;
    }

    // Pass two: the defining file, then every further file of the product.
    bool bDefined = false;
    LythString strProduct;
    CString strDefiningPath;
    for (POSITION pos = pPaths->GetHeadPosition(); pos != nullptr;) {
        CString strPath = pPaths->GetNext(pos);
        FdfFileRequest request{};
        if (!ReadChosenFile(request, strPath))
            continue;
        const FdfFacilityRecord& facility = *request.pFacility;
        LythString strFileProduct = FacilGetField(facility.szProductName);
        // Saved before bDefined is set further down, because the later steps for this same file
        // still depend on it.
        bool bDefining = !bDefined;
        if (!bDefining) {
            if (!(strFileProduct == strProduct)) {
                QELApp::DisplayMessage(1006, MB_OK, strFileProduct.GetString(), (const char*)strPath,
                                       strProduct.GetString(), (const char*)strDefiningPath);
                FreeFdfRecord(&request);
                continue;
            }
            // A further file may use only events the defining file created, which is why
            // CreateEventsFromFile must already have run for that file. Otherwise the whole file
            // is skipped and no set is made for it.
            if (!AllEventsKnown(request.ppEvents)) {
                QELApp::DisplayMessage(1020, MB_OK, strFileProduct.GetString(), (const char*)strPath,
                                       (const char*)strDefiningPath);
                FreeFdfRecord(&request);
                continue;
            }
        }
        FacilEventSet* pSet = new FacilEventSet(FacilGetField(facility.szEventSetName), LythString(strPath));
        AddFacilEventSet(pSet);
        FacilAllowReplace(pSet->GetPath());
        // Only the defining file's set is the product's own: a later file
        // of a set named "ALL" must not take its place.
        if (bDefining && pSet->GetName().CompareNoCase(strAll.GetString()) == 0)
            SetCurrentEventSet(pSet);
        if (bDefining) {
            bDefined = true;
            strProduct = strFileProduct;
            strDefiningPath = strPath;
            // The reference facility points into the request's record, so everything needed from
            // it is taken before FreeFdfRecord at the end of the loop.
            m_pageGeneral.SetValues(facility);
            CreateEventsFromFile(request.ppEvents);
            GetFacilItemList()->AddItemsFromFile(request.ppItems, &pSet->GetPath());
            m_pageItems.SetMsbTexts(FacilGetField(facility.szMsgProductName).GetString(),
                                    FacilGetField(facility.szMsgFacilityName).GetString());
        } else {
            // Items of a further file are only compared with the list; the defining file alone
            // adds items.
            GetFacilItemList()->CompareItemsFromFile(request.ppItems, &pSet->GetPath());
        }
        if (request.pBody != nullptr)
            pSet->SetBodyBlock(*request.pBody);
        if (request.pHeader != nullptr)
            pSet->SetHeaderBlock(*request.pHeader);
        FreeFdfRecord(&request);
    }
    // This happens, for instance, when the "ALL" file could be read in pass one but not in pass
    // two: the next readable file then defines the product under its own set name, and no current
    // set was chosen.
    if (GetCurrentEventSet() == nullptr)
        CreateDefaultEventSet(GetFacilEventSetList());
    return 1;
}

void CFacilPropSheet::OnOK()
{
    QELApp::LogText("User Hit OK button in CFacilPropSheet::OnOK() \n");
    // Fetches and checks the General page's fields; an invalid number leaves the sheet open with
    // nothing written.
    if (!m_pageGeneral.UpdateData(TRUE))
        return;
    m_pageItems.ApplyMsbTexts();
    if (GetFacilEventList()->IsEmpty()) {
        QELApp::DisplayMessage(1016, MB_OK);
        return;
    }
    FdfFacilityRecord record;
    // Cleared first, since GetValues and WriteDefinitionFiles fill in only some of the fields.
    memset(&record, 0, sizeof record);
    m_pageGeneral.GetValues(record);
    // After a cancelled Save dialog the sheet stays open, and the next OK writes every set again.
    // The sets already written may replace their own files, because each success allowed its path.
    if (WriteDefinitionFiles(record) == 1)
        EndDialog(IDOK);
}

int CFacilPropSheet::WriteDefinitionFiles(FdfFacilityRecord& record)
{
    CWaitCursor wait;
    // The item and event arrays are built once and shared by the requests of all sets; only the
    // set name, the blocks, the event count and the path differ from file to file.
    FdfItemRecord** ppItems = GetFacilItemList()->BuildRecordArray();
    FacilSetField(record.szMsgProductName, m_pageItems.GetMsbProduct());
    FacilSetField(record.szMsgFacilityName, m_pageItems.GetMsbFacility());
    FdfEventEntry** ppEvents = BuildEventEntries();
    int nItems = GetFacilItemList()->GetCount();

    LythString strFolder = FacilWorkFolder();
    // A missing work folder does not end the run, as sets with an absolute path can still be
    // written.
    bool bFolder = FolderExists(strFolder);
    if (!bFolder) {
        LythString strLine;
        strLine.Format("Unable to locate the directory: %s\n", strFolder.GetString());
        QELApp::LogText(strLine);
        ::OutputDebugStringA(strLine.GetString());
    }

    int nResult = 1;
    CObList* pSets = GetFacilEventSetList();
    for (POSITION pos = pSets->GetHeadPosition(); pos != nullptr;) {
        FacilEventSet* pSet = (FacilEventSet*)pSets->GetNext(pos);
        // One set is tried again until it is written or its Save dialog is cancelled. The request
        // is built anew each time, so it picks up the path chosen after the last failure.
        for (;;) {
            FdfFileRequest request{};
            request.pFacility = &record;
            FacilSetField(record.szEventSetName, pSet->GetName().GetString());
            if (IsCurrentEventSet(pSet)) {
                // The current set covers every event of the product, so its blocks are rebuilt
                // from the full event list and the count is that list's. Other sets keep their
                // blocks and count only their own members.
                pSet->RebuildBlocks(GetFacilEventList());
                request.nFlags = 1;
                request.nEventCount = GetFacilEventList()->GetCount();
            } else {
                request.nEventCount = pSet->GetEventList().GetCount();
            }
            request.pHeader = &pSet->GetHeaderBlock();
            request.pBody = &pSet->GetBodyBlock();
            request.nItemCount = nItems;
            request.ppItems = ppItems;
            request.ppEvents = ppEvents;
            LythString strTarget = FacilResolvePath(pSet->GetPath());
            // The request points into strTarget, which therefore has to live until WriteFdfFile
            // has returned.
            request.pszPath = strTarget.GetString();

            LythString strFailure;
            if (!bFolder && !IsAbsolutePath(pSet->GetPath())) {
                // Without the work folder a relative path is not even tried; the set reports the
                // text of the create failure instead.
                static const int32_t s_noFolder[] = {FDF_FAIL_CREATE, 0};
                strFailure = FailureText(s_noFolder);
            } else if (FileExists(strTarget) && g_replaceable.count(ReplaceKey(strTarget)) == 0) {
                strFailure.Format(FacilText(IDS_FACIL_FILE_EXISTS).GetString(), strTarget.GetString());
                strFailure += "\n";
            } else {
                const int32_t* pFailures = WriteFdfFile(&request);
                // A null result means success. The path is then allowed, so that a later OK in
                // this sheet can write the file again.
                if (pFailures == nullptr) {
                    FacilAllowReplace(strTarget);
                    break;
                }
                strFailure = FailureText(pFailures);
            }
            QELApp::DisplayMessage(1017, MB_OK, pSet->GetPath().GetString(), pSet->GetName().GetString(),
                                   strFailure.GetString());
            CString strTitle = FacilText(IDS_FACIL_SAVE_PRODUCT_AS).GetString();
            strTitle.Replace("%1", m_pageGeneral.m_strProduct);
            strTitle.Replace("%2", pSet->GetName().GetString());
            // The overwrite prompt is what justifies the FacilAllowReplace below: the user has
            // agreed to replace the file by the time the path comes back.
            CFileDialog dlg(FALSE, ".fdf", "*.fdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NONETWORKBUTTON,
                            FacilText(IDS_FACIL_FDF_FILTER).GetString(), nullptr);
            dlg.m_ofn.lpstrTitle = strTitle;
            dlg.m_ofn.lpstrInitialDir = strFolder.GetString();
            if (dlg.DoModal() != IDOK) {
                nResult = 0;
                // Leaves only the retry loop; the remaining sets still get their turn.
                break;
            }
            pSet->SetPath(LythString(dlg.GetPathName()));
            FacilAllowReplace(pSet->GetPath());
        }
    }
    // Freed only after the last set, because every request used both arrays. This releases the
    // item pointer array, not the records in it.
    delete[] ppItems;
    FreeEventEntries(ppEvents);
    return nResult;
}
