// The facility property sheet run modally over files of the work folder:
// loading (the two passes and the messages of refused files), OK and the
// writing of every set, and a new product's default file name.
#include "faciluifixture.h"

#include "facilevent.h"
#include "facileventset.h"
#include "facilpropsheet.h"
#include "fdfsample.h"
#include "qelr_facil_res.h"
#include "qeltestsupport.h"

#include <algorithm>
#include <sstream>

namespace {

// The fixture's GetArduneHome returns FACIL_TEST_HOME, so this folder lies below the home the
// sheet sees. The tests expect a new product's file to arrive here.
const char WORK[] = FACIL_TEST_HOME "\\asonde80\\admin\\fdfwork";

std::string WorkPath(const char* pszName)
{
    return std::string(WORK) + "\\" + pszName;
}

// Creates each folder along the path in turn, because CreateDirectory makes one level at a time.
// The search starts at index 3 to step over a drive root: for "C:\a\b" it creates "C:\a", then
// finds no further backslash, creates the whole path and stops. A folder that exists already makes
// the call fail, which does no harm, so the result is ignored.
void MakeFolders(const std::string& strPath)
{
    for (size_t n = strPath.find('\\', 3); ; n = strPath.find('\\', n + 1)) {
        ::CreateDirectoryA(strPath.substr(0, n).c_str(), nullptr);
        if (n == std::string::npos)
            break;
    }
}

// True for a folder as well as for a file; the tests ask it about .fdf paths.
bool Exists(const std::string& strPath)
{
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file of the sample product (set name, product name) in the work folder.
std::string WriteSample(const char* pszFile, const char* pszSet, const char* pszProduct = "ZEPHYR",
                        bool bUnknownEvent = false)
{
    // The changes to the sample come before Build, and the request is what gets written. Callers
    // rely on the returned path to open, compare or delete the file.
    FdfSample sample;
    if (bUnknownEvent)   // the point event gets a number the product lacks
        sample.events[0].record.nNumber = 9;
    FacilSetField(sample.facility.szEventSetName, pszSet);
    FacilSetField(sample.facility.szProductName, pszProduct);
    // Own items only: the sample's standard item differs from the
    // built-in one, which every read would report.
    sample.items[2].nNumber = 8;
    // The event's reference has to change together with the item's number, or the event would name
    // an item the file no longer defines.
    sample.events[1].start[1].nItemNumber = 8;
    sample.path = WorkPath(pszFile);
    sample.Build();
    // A null result means the file was written. EXPECT is used because ASSERT cannot return from a
    // function that has a result, so after a failure the path is still returned.
    EXPECT_EQ(nullptr, WriteFdfFile(&sample.request)) << pszFile;
    return sample.path;
}

class FacilSheetTest : public ::testing::Test {
protected:
    // Clearing comes before creating, since the folder may hold files of an earlier test or be
    // absent altogether, as after MissingWorkFolderFailsTheWrite. ClearFolder copes with an absent
    // folder and MakeFolders brings it back.
    void SetUp() override
    {
        QELSeam::Reset();
        FxTestHook::Enable(TRUE);
        ClearFolder();
        MakeFolders(WORK);
    }
    // The expectations inside a script count only if the script ran. One that is still pending
    // means that its dialog never opened, so it fails the test here.
    void TearDown() override
    {
        EXPECT_EQ(0u, PendingScripts()) << "a script found no dialog";
        FxTestHook::Enable(FALSE);
    }
    static void ClearFolder()
    {
        // The wildcard also returns "." and "..", and DeleteFile simply fails on those, as on any
        // subfolder. The folder itself stays. If it does not exist, the search handle is invalid
        // and nothing is done.
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA((std::string(WORK) + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                ::DeleteFileA(WorkPath(fd.cFileName).c_str());
            while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
    }
    // Runs the sheet over the paths (none: a new product); pScript runs in
    // its loop, with the sheet, and must end it.  The set names and paths
    // the sheet held at the end of its run come back in m_sets.
    INT_PTR Run(std::vector<std::string> paths, std::function<void(CFacilPropSheet&)> script, bool bNew = false)
    {
        // The list must outlive the sheet's run: the sheet gets a pointer to it and may reorder
        // it, and m_order is read from it afterwards.
        CStringList list;
        for (auto& s : paths)
            list.AddTail(CString(s.c_str()));
        // A null list, not an empty one, is what asks the sheet for a new product; the paths are
        // then ignored.
        CFacilPropSheet* pSheet = new CFacilPropSheet("Edit Product", bNew ? nullptr : &list, nullptr, 0);
        m_sets.clear();
        // The script has to be queued before DoModal, which does not return until the sheet has
        // ended. With no script nothing is queued, otherwise a sheet that refuses to load would
        // leave it pending for TearDown to report.
        if (script)
            OnNextDialog([this, pSheet, script](CWnd&) {
                // The sets are recorded before the script acts, because the global list is gone
                // once the sheet has been deleted. Changes the script makes to names or paths
                // therefore do not show in m_sets.
                for (POSITION pos = GetFacilEventSetList()->GetHeadPosition(); pos != nullptr;) {
                    FacilEventSet* p = (FacilEventSet*)GetFacilEventSetList()->GetNext(pos);
                    m_sets.push_back(std::string(p->GetName().GetString()) + "=" + p->GetPath().GetString());
                }
                script(*pSheet);
            });
        INT_PTR nResult = pSheet->DoModal();
        m_order.clear();
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            m_order.push_back((const char*)list.GetNext(pos));
        delete pSheet;
        // Both globals must be null after the sheet is deleted. Several tests run more than one
        // sheet, and the next one must not find the sets of the last.
        EXPECT_EQ(nullptr, GetFacilEventSetList());
        EXPECT_EQ(nullptr, GetCurrentEventSet());
        return nResult;
    }
    static void PressOk(CFacilPropSheet& sheet)
    {
        ClickButton(sheet, IDOK);
    }
    static void CancelIfStillOpen(CFacilPropSheet& sheet)
    {
        if (::IsWindow(sheet.m_hWnd) && ::IsWindowVisible(sheet.m_hWnd))
            sheet.PressButton(PSBTN_CANCEL);
    }
    std::vector<std::string> m_sets;    // "name=path" in list order
    std::vector<std::string> m_order;   // the caller's list after the run
};

// Each row writes its files, runs the sheet over them and compares the set names and messages. The
// expected order puts the ALL set first and keeps the rest as given. A refused file brings its own
// message and leaves the other sets loaded; if no file is usable, a closing 1019 follows, so two
// unreadable files give 1005, 1005, 1019.
TEST_F(FacilSheetTest, LoadTable)
{
    struct Case {
        const char* id;
        std::vector<std::pair<const char*, const char*>> files;   // file, set ("" unreadable)
        const char* pszOtherProduct;     // file of another product, or "?" and the file: unknown event
        INT_PTR nResult;
        std::vector<std::string> sets;   // names in list order
        std::vector<unsigned> messages;
    } cases[] = {
        {"one-all", {{"a.fdf", "ALL"}}, nullptr, IDCANCEL, {"ALL"}, {}},
        {"a-all-b", {{"a.fdf", "SETA"}, {"all.fdf", "ALL"}, {"b.fdf", "SETB"}}, nullptr, IDCANCEL,
         {"ALL", "SETA", "SETB"}, {}},
        {"other-product", {{"all.fdf", "ALL"}, {"x.fdf", "SETX"}}, "x.fdf", IDCANCEL, {"ALL"}, {1006}},
        {"unknown-event", {{"all.fdf", "ALL"}, {"u.fdf", "SETU"}}, "?u.fdf", IDCANCEL, {"ALL"}, {1020}},
        // The demo nodes' product files are empty.
        {"empty-file", {{"empty.fdf", "-"}}, nullptr, IDCANCEL, {}, {1005, 1019}},
        {"none-readable", {{"u1.fdf", ""}, {"u2.fdf", ""}}, nullptr, IDCANCEL, {}, {1005, 1005, 1019}},
        {"same-set-name", {{"all.fdf", "ALL"}, {"s1.fdf", "SAME"}, {"s2.fdf", "SAME"}}, nullptr, IDCANCEL,
         {"ALL", "SAME", "SAME"}, {}},
        // A set "all" is the product's own set: no default "ALL" beside it.
        {"lower-all", {{"low.fdf", "all"}}, nullptr, IDCANCEL, {"all"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Rows reuse names such as all.fdf, and messages add up, so both are cleared for each row.
        ClearFolder();
        QELSeam::Reset();
        std::vector<std::string> paths;
        for (auto& f : c.files) {
            // Two kinds of unreadable file: "-" leaves a file of zero bytes, "" puts 16 bytes of
            // plain text into it. Any other set name yields a proper sample file.
            if (*f.second == 0 || strcmp(f.second, "-") == 0) {
                HANDLE h = ::CreateFileA(WorkPath(f.first).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                DWORD dw;
                if (*f.second == 0)
                    ::WriteFile(h, "not a definition", 16, &dw, nullptr);
                ::CloseHandle(h);
                paths.push_back(WorkPath(f.first));
            } else {
                // At most one of the two flags can be set for a file: "x.fdf" matches as it
                // stands, while "?u.fdf" matches nothing until its question mark is skipped.
                bool bOther = c.pszOtherProduct != nullptr && strcmp(c.pszOtherProduct, f.first) == 0;
                bool bUnknown = c.pszOtherProduct != nullptr && *c.pszOtherProduct == '?' &&
                                strcmp(c.pszOtherProduct + 1, f.first) == 0;
                paths.push_back(WriteSample(f.first, f.second, bOther ? "OTHERPROD" : "ZEPHYR", bUnknown));
            }
        }
        bool bCurrentIsHead = false;
        std::function<void(CFacilPropSheet&)> script;
        // A script queued for such a row would stay pending and fail TearDown, or run in the sheet
        // of a later row.
        if (!c.sets.empty())   // a failed load never runs the sheet's loop
            script = [&](CFacilPropSheet& sheet) {
                bCurrentIsHead = GetCurrentEventSet() == GetFacilEventSetAt(0);
                sheet.PressButton(PSBTN_CANCEL);
            };
        INT_PTR nResult = Run(paths, script);
        EXPECT_EQ(c.nResult, nResult);
        std::vector<std::string> names;
        // Keeps the part before the equals sign, so "SETA=<path>" becomes "SETA".
        for (auto& s : m_sets)
            names.push_back(s.substr(0, s.find('=')));
        EXPECT_EQ(c.sets, names);
        if (!c.sets.empty())
            EXPECT_TRUE(bCurrentIsHead);
        EXPECT_EQ(c.messages, QELSeam::MessageNumbers());
        if (c.sets.empty())   // 1019 names no product when none was read
            EXPECT_EQ(std::string::npos, QELSeam::Messages().back().text.find("ZEPHYR"));
        // The files went in as a, all, b. The caller's own list must come back as all, a, b, the
        // same order as the sets.
        if (std::string(c.id) == "a-all-b")
            EXPECT_EQ((std::vector<std::string>{paths[1], paths[0], paths[2]}), m_order);
    }
}

// A new product's General page gets a name and is left by a tab change;
// one point event makes it writable.
void AddPingEvent()
{
    // The event goes straight into the global event list without a dialog, so nothing else in this
    // helper counts a use of it; the count is raised by hand before it is added.
    FacilEvent* pEvent = new FacilEvent;
    pEvent->SetKind(FDF_KIND_POINT_EVENT);
    pEvent->SetNumber(1);
    pEvent->SetName("PING");
    pEvent->IncrementUseCount();
    AddFacilEvent(pEvent);
}

void NameNewProduct(CFacilPropSheet& sheet, const char* pszName, bool bEvent = true)
{
    SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_PRODUCT, pszName);
    // Leaving the General page is what turns the name into the set's default path. Without this
    // step the path stays all.fdf, as OkOnTheGeneralPageKeepsTheDefaultPath shows.
    sheet.SetActivePage(1);
    if (bEvent)
        AddPingEvent();
}

// OK; whether the sheet stayed open (then it is cancelled).
bool OkStaysOpen(CFacilPropSheet& sheet)
{
    ClickButton(sheet, IDOK);
    // ContinueModal turns false once the modal loop has been told to end, so right after the click
    // it tells whether OK was accepted.
    bool bOpen = sheet.ContinueModal() != FALSE;
    // A refused OK leaves the loop running, and Run would never return without this cancel. It
    // also means that a result of IDOK from Run proves OK itself closed the sheet.
    if (bOpen)
        sheet.PressButton(PSBTN_CANCEL);
    return bOpen;
}

// Blanks, separators and characters Windows refuses are dropped, then the name is cut to eight
// characters. "Big Product Rel 10" becomes "BigProductRel10" and then "BigProdu", while "My
// Prod.V2" gives "MyProdV2", which just fits. If nothing was entered, the name is all.fdf.
TEST_F(FacilSheetTest, NewProductDefaultFileName)
{
    struct Case {
        const char* id;
        const char* pszName;
        const char* pszPath;
    } cases[] = {
        {"separators", "My Prod.V2", "MyProdV2.fdf"},
        {"eight", "Big Product Rel 10", "BigProdu.fdf"},
        {"leading-blank", "  +a,b;c=[d]/e\\f", "abcdef.fdf"},
        // No drive, no wildcard, nothing Windows refuses in a name.
        {"drive", "D:x*y?\"<z>|", "Dxyz.fdf"},
        {"empty", "", "all.fdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::string strPath;
        Run({}, [&](CFacilPropSheet& sheet) {
            NameNewProduct(sheet, c.pszName, false);
            // The path must be read inside the script, while the set still exists. It is a bare
            // file name with no folder. No event is needed, as the sheet is cancelled and nothing
            // is written.
            strPath = GetCurrentEventSet()->GetPath().GetString();
            sheet.PressButton(PSBTN_CANCEL);
        }, true);
        EXPECT_EQ(c.pszPath, strPath);
    }
}

TEST_F(FacilSheetTest, NewProductIsWrittenToTheWorkFolder)
{
    // The default path is a bare name, yet the file must land in the work folder. Comparing the
    // current directory before and after makes sure that the write leaves it as it was.
    char szBefore[MAX_PATH] = "", szAfter[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, szBefore);
    // Starts as true, so that a script that never ran would fail the check below.
    bool bOpen = true;
    INT_PTR nResult = Run({}, [&](CFacilPropSheet& sheet) {
        NameNewProduct(sheet, "My Prod.V2");
        bOpen = OkStaysOpen(sheet);
    }, true);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_FALSE(bOpen);
    ::GetCurrentDirectoryA(MAX_PATH, szAfter);
    EXPECT_STREQ(szBefore, szAfter);
    EXPECT_TRUE(Exists(WorkPath("MyProdV2.fdf")));
    EXPECT_EQ(std::vector<unsigned>{}, QELSeam::MessageNumbers());
    EXPECT_NE(QELSeam::LogLines().end(), std::find(QELSeam::LogLines().begin(), QELSeam::LogLines().end(),
                                                  "User Hit OK button in CFacilPropSheet::OnOK() \n"));
}

TEST_F(FacilSheetTest, OkOnTheGeneralPageKeepsTheDefaultPath)
{
    INT_PTR nResult = Run({}, [&](CFacilPropSheet& sheet) {
        // The name is entered and OK pressed without leaving the page.
        SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_PRODUCT, "Stay Here");
        // With the event present the product can be written, so the file name is the one thing in
        // question: OK succeeds, but the name typed on the open page comes too late to change the
        // path.
        AddPingEvent();
        OkStaysOpen(sheet);
    }, true);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_TRUE(Exists(WorkPath("all.fdf")));
    EXPECT_FALSE(Exists(WorkPath("StayHere.fdf")));
}

// These refusals appear as message boxes of the page and are read from FxTestHook, not from
// QELSeam. The box must name the upper bound even when the value is too low: a facility of 0 and
// one of 10000000 both have to show 9999999.
TEST_F(FacilSheetTest, GeneralPageRangesRefuseOk)
{
    struct Case {
        const char* id;
        int nID;
        const char* pszValue;
        const char* pszBound;
    } cases[] = {
        {"vendor-negative", IDC_FACIL_GEN_VENDOR, "-1", "2147483647"},
        {"facility-zero", IDC_FACIL_GEN_FACILITY, "0", "9999999"},
        {"facility-high", IDC_FACIL_GEN_FACILITY, "10000000", "9999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Boxes add up over the rows, and each row expects exactly one.
        FxTestHook::ClearRecords();
        bool bOpen = false;
        Run({}, [&](CFacilPropSheet& sheet) {
            // The product gets a name and an event first, so that the range is the one reason left
            // for OK to fail. The name helper ends on page 1, hence the return to page 0 before
            // the bad value is entered.
            NameNewProduct(sheet, "Ranged");
            sheet.SetActivePage(0);
            SetControlText(sheet.m_pageGeneral, c.nID, c.pszValue);
            bOpen = OkStaysOpen(sheet);
        }, true);
        EXPECT_TRUE(bOpen);
        auto boxes = FxTestHook::GetMessageBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_NE(-1, boxes[0].strText.Find(c.pszBound));
        EXPECT_FALSE(Exists(WorkPath("Ranged.fdf")));
    }
}

TEST_F(FacilSheetTest, OkWithoutEventsShows1016)
{
    bool bOpen = false;
    Run({}, [&](CFacilPropSheet& sheet) {
        // The false leaves out the point event, so the product has a name and a path but nothing
        // to write.
        NameNewProduct(sheet, "Nothing", false);
        bOpen = OkStaysOpen(sheet);
    }, true);
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(std::vector<unsigned>{1016}, QELSeam::MessageNumbers());
    EXPECT_FALSE(Exists(WorkPath("Nothing.fdf")));
}

TEST_F(FacilSheetTest, AnotherProductsFileIsNotReplacedSilently)
{
    // "Big Product Rel 11" shortens to BigProdu.fdf, so this file of another product sits exactly
    // where the new one would be written. Its bytes are kept to prove later that it was not
    // touched.
    std::string strOther = WriteSample("BigProdu.fdf", "ALL", "OTHERPROD");
    std::string strBytes = ReadWinFile(strOther);
    // First the Save dialog is cancelled, then a path is chosen.
    FxTestHook::PushFileDialogCancel();
    bool bOpen = false;
    Run({}, [&](CFacilPropSheet& sheet) {
        NameNewProduct(sheet, "Big Product Rel 11");
        bOpen = OkStaysOpen(sheet);
    }, true);
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(std::vector<unsigned>{1017}, QELSeam::MessageNumbers());
    EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find("exists")) << QELSeam::Messages()[0].text;
    EXPECT_TRUE(strBytes == ReadWinFile(strOther));

    // Clears the messages of the first run. The file dialog records are left alone, which is why
    // two are expected below and index 1 is the dialog of this second run.
    QELSeam::Reset();
    FxTestHook::PushFileDialogPath(WorkPath("big11.fdf").c_str());
    INT_PTR nResult = Run({}, [&](CFacilPropSheet& sheet) {
        NameNewProduct(sheet, "Big Product Rel 11");
        bOpen = OkStaysOpen(sheet);
    }, true);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_TRUE(strBytes == ReadWinFile(strOther));
    EXPECT_TRUE(Exists(WorkPath("big11.fdf")));
    auto dialogs = FxTestHook::GetFileDialogs();
    ASSERT_EQ(2u, dialogs.size());
    EXPECT_FALSE(dialogs[1].bOpenFileDialog);
    // The mask checks that these bits are all set and ignores whatever other flags the dialog has.
    EXPECT_EQ((DWORD)0x20006, dialogs[1].dwFlags & 0x20006);
    EXPECT_STREQ("Save Product 'Big Product Rel 11' Event Set 'ALL' As", dialogs[1].strTitle);
    EXPECT_STREQ(WORK, dialogs[1].strInitialDir);

    // The Save dialog asked before it let the user choose that file: the
    // set replaces it.
    QELSeam::Reset();
    FxTestHook::PushFileDialogPath(strOther.c_str());
    // The name again shortens to BigProdu, so 1017 still appears once for the default path. The
    // path then chosen is the same file, and this time it is overwritten.
    nResult = Run({}, [&](CFacilPropSheet& sheet) {
        NameNewProduct(sheet, "Big Product Rel 12");
        bOpen = OkStaysOpen(sheet);
    }, true);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(std::vector<unsigned>{1017}, QELSeam::MessageNumbers());
    FdfFileRequest request{};
    request.pszPath = strOther.c_str();
    // ASSERT ends the test here on a failed read, before pFacility is used. After a good read the
    // record must be released with FreeFdfRecord.
    ASSERT_EQ(FDF_READ_OK, ReadFdfFile(&request));
    EXPECT_STREQ("Big Product Rel 12", request.pFacility->szProductName);
    FreeFdfRecord(&request);
}

// The counterpart of the test before: the path of another product's file was picked by the user in
// the set's own dialog, so OK replaces the file without showing 1017.
TEST_F(FacilSheetTest, PathChosenInTheEventSetDialogMayBeReplaced)
{
    std::string strOther = WriteSample("taken.fdf", "ALL", "OTHERPROD");
    FxTestHook::PushFileDialogPath(strOther.c_str());
    INT_PTR nResult = Run({}, [&](CFacilPropSheet& sheet) {
        NameNewProduct(sheet, "Chooser");
        sheet.SetActivePage(3);
        // Queued before the Edit click, because that click opens a modal dialog and does not
        // return until this inner script has ended it. Browse takes the path pushed above, and OK
        // hands it to the set.
        OnNextDialog([](CWnd& dlg) {
            ClickButton(dlg, IDC_FACIL_SET_BROWSE);
            ClickButton(dlg, IDOK);
        });
        SelectListEntry(sheet.m_pageClasses, IDC_FACIL_SETS_LIST, 0);
        ClickButton(sheet.m_pageClasses, IDC_FACIL_SETS_EDIT);
        EXPECT_EQ(strOther, GetCurrentEventSet()->GetPath().GetString());
        OkStaysOpen(sheet);
    }, true);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(std::vector<unsigned>{}, QELSeam::MessageNumbers());
    FdfFileRequest request{};
    request.pszPath = strOther.c_str();
    ASSERT_EQ(FDF_READ_OK, ReadFdfFile(&request));
    EXPECT_STREQ("Chooser", request.pFacility->szProductName);
    FreeFdfRecord(&request);
}

TEST_F(FacilSheetTest, MissingWorkFolderFailsTheWrite)
{
    // RemoveDirectory fails on a folder that still holds files, so it is emptied first.
    ClearFolder();
    ::RemoveDirectoryA(WORK);
    // Lies outside the work folder, where ClearFolder does not reach, so the test deletes it by
    // hand before and after.
    std::string strSaved = std::string(FACIL_TEST_HOME) + "\\saved.fdf";
    ::DeleteFileA(strSaved.c_str());
    // With the work folder gone, a bare file name could end up in the current directory. Any old
    // Lost.fdf there is removed first, so that the last check speaks for this run alone.
    char szCwd[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, szCwd);
    ::DeleteFileA((std::string(szCwd) + "\\Lost.fdf").c_str());
    FxTestHook::PushFileDialogPath(strSaved.c_str());
    INT_PTR nResult = Run({}, [&](CFacilPropSheet& sheet) {
        NameNewProduct(sheet, "Lost");
        OkStaysOpen(sheet);
    }, true);
    EXPECT_EQ(IDOK, nResult);
    // The failed write is reported once and leads to the Save dialog, whose pushed path then
    // succeeds, so OK still closes the sheet.
    EXPECT_EQ(std::vector<unsigned>{1017}, QELSeam::MessageNumbers());
    std::string strLine = std::string("Unable to locate the directory: ") + WORK + "\n";
    EXPECT_NE(QELSeam::LogLines().end(), std::find(QELSeam::LogLines().begin(), QELSeam::LogLines().end(), strLine));
    EXPECT_TRUE(Exists(strSaved));
    EXPECT_FALSE(Exists(std::string(szCwd) + "\\Lost.fdf"));
    ::DeleteFileA(strSaved.c_str());
}

TEST_F(FacilSheetTest, OpenedProductIsWrittenBack)
{
    std::string strAll = WriteSample("all.fdf", "ALL");
    std::string strSetA = WriteSample("seta.fdf", "SETA");
    FdfSample original;
    // The set's file cannot be created: its Save dialog is cancelled, the
    // sheet stays open with the other set written; a later OK writes all.
    std::string strBad = std::string(FACIL_TEST_HOME) + "\\nofolder\\seta.fdf";
    bool bFirstOpen = false, bSecondOpen = true;
    FxTestHook::PushFileDialogCancel();
    // SETA is passed first, but the load moves ALL to the head, so index 1 in the script is SETA.
    // The file of ALL is deleted at once, so that finding it after the first OK proves that OK
    // wrote it.
    INT_PTR nResult = Run({strSetA, strAll}, [&](CFacilPropSheet& sheet) {
        ::DeleteFileA(strAll.c_str());
        GetFacilEventSetAt(1)->SetPath(LythString(strBad.c_str()));
        // Clicked directly and not through OkStaysOpen, which would cancel the sheet that the
        // second OK still needs.
        ClickButton(sheet, IDOK);
        bFirstOpen = sheet.ContinueModal() != FALSE;
        EXPECT_TRUE(Exists(strAll));
        // The good path returns and the old file goes, so the blocks compared below can come from
        // the second OK alone.
        GetFacilEventSetAt(1)->SetPath(LythString(strSetA.c_str()));
        ::DeleteFileA(strSetA.c_str());
        bSecondOpen = OkStaysOpen(sheet);
    });
    EXPECT_TRUE(bFirstOpen);
    EXPECT_FALSE(bSecondOpen);
    EXPECT_EQ(IDOK, nResult);
    // One message from the first OK; the second must add none.
    EXPECT_EQ(std::vector<unsigned>{1017}, QELSeam::MessageNumbers());
    // An unchanged set's blocks byte for byte.
    FdfFileRequest request{};
    request.pszPath = strSetA.c_str();
    ASSERT_EQ(FDF_READ_OK, ReadFdfFile(&request));
    EXPECT_EQ(0, memcmp(&original.header, request.pHeader, sizeof original.header));
    EXPECT_EQ(0, memcmp(&original.body, request.pBody, sizeof original.body));
    FreeFdfRecord(&request);
    // Starts from an empty request again, as the old one still carries the path and results of the
    // record just freed.
    request = FdfFileRequest{};
    request.pszPath = strAll.c_str();
    ASSERT_EQ(FDF_READ_OK, ReadFdfFile(&request));
    EXPECT_STREQ("ALL", request.pFacility->szEventSetName);
    EXPECT_STREQ("ZEPHYR", request.pFacility->szProductName);
    // No item has the usage 5 or 6: OK emptied the MSB texts.
    EXPECT_STREQ("", request.pFacility->szMsgProductName);
    EXPECT_EQ(1, request.pHeader->nMember[3]);
    EXPECT_EQ(1, request.pHeader->nMember[7]);
    EXPECT_EQ(0, request.pHeader->nMember[200]);   // rebuilt from the events
    FreeFdfRecord(&request);
}

// Pictures of the four pages of an opened product: one bitmap per page,
// facility-page-<n>.bmp (or QEL_SCREENSHOT_FILE with the page number
// before its extension).  The pages are drawn on screen: run by hand under
// xvfb-run.
void DrainMessages()
{
    // Handles what is queued and returns as soon as the queue is empty; unlike GetMessage,
    // PeekMessage does not wait.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Google Test skips names that begin with DISABLED_ unless it is told to run them as well.
TEST_F(FacilSheetTest, DISABLED_PictureOfTheFourPages)
{
    std::string strAll = WriteSample("all.fdf", "ALL");
    std::string strSetA = WriteSample("seta.fdf", "SETA");
    const char* pszFile = getenv("QEL_SCREENSHOT_FILE");
    std::string strBase = pszFile != nullptr ? pszFile : "facility-page.bmp";
    // Cuts the extension so the page number can go before it: "facility-page.bmp" gives
    // "facility-page-1.bmp" for page 0. A name without a dot is kept whole, since substr then runs
    // to the end.
    std::string strStem = strBase.substr(0, strBase.rfind('.'));
    Run({strAll, strSetA}, [&](CFacilPropSheet& sheet) {
        sheet.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        for (int nPage = 0; nPage < 4; nPage++) {
            SCOPED_TRACE(nPage);
            sheet.SetActivePage(nPage);
            // RDW_UPDATENOW makes the sheet and its children paint before the call returns, so the
            // picture does not show the page before.
            sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            DrainMessages();
            ::Sleep(500);   // the X server draws after the window's own painting
            DrainMessages();
            CRect rc;
            sheet.GetWindowRect(&rc);
            EXPECT_TRUE(SaveScreenPicture(rc, strStem + "-" + std::to_string(nPage + 1) + ".bmp"));
        }
        sheet.PressButton(PSBTN_CANCEL);
    });
}

}  // namespace
