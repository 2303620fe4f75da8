// The Product commands' sheet scripts (see qelproductscripts.h).
#include "qelproductscripts.h"

#include "facilpropsheet.h"
#include "qelgtest.h"
#include "qelr_facil_res.h"

namespace qeltest {
namespace {

// Selects the entry of list nID whose text is pszText, as a click would.
void SelectByText(CWnd& dlg, int nID, const char* pszText)
{
    // Starting at -1 searches the whole list for an entry with the full text, such as "<100>
    // DEPTH". With no match the assertion returns before anything is selected.
    int nIndex = (int)dlg.SendDlgItemMessage(nID, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)pszText);
    ASSERT_NE(LB_ERR, nIndex) << pszText;
    SelectListEntries(dlg, nID, {nIndex});
}

}  // namespace

FdfRead::FdfRead(const std::string& strPath) : m_strPath(strPath)
{
    // The request points into m_strPath, not the argument, so the path remains valid for as long
    // as this object lives.
    request.pszPath = m_strPath.c_str();
    bRead = ReadFdfFile(&request) == FDF_READ_OK;
}

FdfRead::~FdfRead()
{
    // Only a successful read is freed. Pointers taken from request end with this object, so a
    // caller that needs a record longer must copy it.
    if (bRead)
        FreeFdfRecord(&request);
}

std::vector<std::string> FdfRead::EventNames() const
{
    std::vector<std::string> names;
    // The array ends with a null pointer; a missing array gives an empty list. Names keep the
    // order of the array.
    for (FdfEventEntry** pp = request.ppEvents; pp != nullptr && *pp != nullptr; ++pp)
        names.push_back((*pp)->pEvent->szName);
    return names;
}

bool FdfRead::HasItem(int nNumber, const char* pszName) const
{
    // Number and name must match in the same item: 100 and "DEPTH" found in two different items do
    // not count.
    for (FdfItemRecord** pp = request.ppItems; pp != nullptr && *pp != nullptr; ++pp)
        if ((*pp)->nNumber == nNumber && strcmp((*pp)->szName, pszName) == 0)
            return true;
    return false;
}

// The script runs later, when the sheet opens, so pRan must still be valid then. The pages are
// filled in dependency order: the events pick the item, and the set picks an event.
FacilScript CreateHeronStoreScript(bool* pRan)
{
    return [pRan](CWnd& wnd) {
            CFacilPropSheet* pSheet = dynamic_cast<CFacilPropSheet*>(&wnd);
            // For any other dialog the script ends here with *pRan still false, which tells the
            // caller that the sheet was never driven.
            ASSERT_NE(nullptr, pSheet);
            *pRan = true;
            CFacilPropSheet& sheet = *pSheet;
            SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_PRODUCT, "Heron Store");
            SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_VERSION, "2.1");
            SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_FACILITY, "4242");
            SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_VENDOR, "77");
            SetControlText(sheet.m_pageGeneral, IDC_FACIL_GEN_COMMENT, "made by the program test");

            // A page's window is created when the page is first activated, so this has to come
            // before its controls are used.
            sheet.SetActivePage(1);   // Items
            // The script for the inner dialog is queued before the click that opens it; afterwards
            // would be too late.
            OnNextDialog([](CWnd& dlg) {
                SetControlText(dlg, IDC_FACIL_ITEM_NAME, "DEPTH");
                SetControlText(dlg, IDC_FACIL_ITEM_NUMBER, "100");
                SetControlText(dlg, IDC_FACIL_ITEM_HEADER, "DEPTH");
                ClickButton(dlg, IDC_FACIL_ITEM_OK);
            });
            ClickButton(sheet.m_pageItems, IDC_FACIL_ITEMS_ADD);

            sheet.SetActivePage(2);   // Events
            OnNextDialog([](CWnd& dlg) {
                SetControlText(dlg, IDC_FACIL_PT_NAME, "PING");
                SetControlText(dlg, IDC_FACIL_PT_NUMBER, "1");
                SetControlText(dlg, IDC_FACIL_PT_REPORT_HEADER, "PING");
                SelectByText(dlg, IDC_FACIL_PT_AVAILABLE, "<100> DEPTH");
                ClickButton(dlg, IDC_FACIL_PT_ADD);
                ClickButton(dlg, IDC_FACIL_PT_OK);
            });
            ClickButton(sheet.m_pageEvents, IDC_FACIL_EVENTS_ADD_POINT);
            OnNextDialog([](CWnd& dlg) {
                SetControlText(dlg, IDC_FACIL_DUR_NAME, "WAIT");
                SetControlText(dlg, IDC_FACIL_DUR_NUMBER, "2");
                SetControlText(dlg, IDC_FACIL_DUR_REPORT_HEADER, "WAIT");
                SelectByText(dlg, IDC_FACIL_DUR_AVAILABLE, "<100> DEPTH");
                ClickButton(dlg, IDC_FACIL_DUR_ADD_BOTH);
                ClickButton(dlg, IDC_FACIL_DUR_OK);
            });
            ClickButton(sheet.m_pageEvents, IDC_FACIL_EVENTS_ADD_DURATION);
            // The list pads numbers to three places, so event 1 reads "<  1>" while item 100 reads
            // "<100>".
            EXPECT_EQ(std::vector<std::string>({"<  1> PING", "<  2> WAIT"}),
                      ListTexts(sheet.m_pageEvents, IDC_FACIL_EVENTS_LIST));

            sheet.SetActivePage(3);   // Event Sets
            OnNextDialog([](CWnd& dlg) {
                SetControlText(dlg, IDC_FACIL_SET_NAME, "PINGS");
                SetControlText(dlg, IDC_FACIL_SET_PATH, "pings.fdf");
                // Entry 0 is PING, the first of the two events, so WAIT stays out of the set.
                SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_EVENTS, {0});
                ClickButton(dlg, IDC_FACIL_SET_ADD_EVENTS);
                ClickButton(dlg, IDOK);
            });
            ClickButton(sheet.m_pageClasses, IDC_FACIL_SETS_ADD);
            EXPECT_EQ(std::vector<std::string>({"ALL", "PINGS"}), ListTexts(sheet.m_pageClasses, IDC_FACIL_SETS_LIST));
            ClickButton(sheet, IDOK);
            // Still modal after OK means the sheet did not close. Cancel ends it, so the test
            // fails on its checks instead of hanging.
            if (sheet.ContinueModal())
                sheet.PressButton(PSBTN_CANCEL);
    };
}

// Only the pointer pszVersion is captured, so the text must live until the script has run; a
// literal does.
FacilScript EditProductVersionScript(const char* pszVersion, bool* pRan)
{
    return [pszVersion, pRan](CWnd& wnd) {
            CFacilPropSheet* pSheet = dynamic_cast<CFacilPropSheet*>(&wnd);
            ASSERT_NE(nullptr, pSheet);
            *pRan = true;
            // Shows that the sheet was filled from the opened file before the version is changed.
            EXPECT_EQ("Heron Store", ControlText(pSheet->m_pageGeneral, IDC_FACIL_GEN_PRODUCT));
            SetControlText(pSheet->m_pageGeneral, IDC_FACIL_GEN_VERSION, pszVersion);
            ClickButton(*pSheet, IDOK);
            if (pSheet->ContinueModal())
                pSheet->PressButton(PSBTN_CANCEL);
    };
}

}  // namespace qeltest
