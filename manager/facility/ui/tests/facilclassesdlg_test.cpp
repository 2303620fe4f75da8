// The Event Sets page and the event-set dialog, run hidden over the model
// fixture.
#include "faciluifixture.h"

#include "facilclassesdlg.h"

namespace {

// The tests rely on this product: the sets "ALL", "SETONE" with events 1 and 2, and "SETTWO" with
// event 2. The use counts at the start are therefore 2 for event 1, 3 for event 2 and 1 for event
// 3, which only "ALL" holds.
class EventSets : public FacilUiTest {
protected:
    void SetUp() override
    {
        FacilUiTest::SetUp();
        // The model has to exist before the page opens, because the page's list shows its sets.
        BuildProduct();
        OpenPage(m_page);
    }

    static FacilEventSet* Set(const char* pszName) { return FindFacilEventSet(pszName); }

    // Mode 0 creates a set and takes null, mode 1 edits the given one. The script is queued before
    // DoModal, which does not return until the dialog closes, so every script must end by closing
    // it.
    INT_PTR Run(int nMode, FacilEventSet* pSet, FacilScript script)
    {
        CFacilEventSetDlg dlg(&m_page, nMode, pSet);
        OnNextDialog(script);
        return dlg.DoModal();
    }

    // Searches the whole box for the exact text and returns LB_ERR when it is absent, so a test
    // need not know where an entry stands.
    static int Entry(CWnd& dlg, int nID, const char* pszText)
    {
        return (int)dlg.SendDlgItemMessage(nID, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)pszText);
    }

    CFacilClassesDlg m_page;
};

TEST_F(EventSets, TheAllSetShowsOnlyItsNameAndPathAndOtherSetsTheirMembers)
{
    Run(1, GetCurrentEventSet(), [&](CWnd& dlg) {
        EXPECT_EQ(std::vector<std::string>({"ALL EVENTS"}), ListTexts(dlg, IDC_FACIL_SET_EVENTS));
        EXPECT_EQ(std::vector<std::string>({"ALL ITEMS"}), ListTexts(dlg, IDC_FACIL_SET_RECORDED));
        for (int nID : {IDC_FACIL_SET_ADD_EVENTS, IDC_FACIL_SET_AVAIL_EVENTS, IDC_FACIL_SET_EVENTS,
                        IDC_FACIL_SET_AVAIL_ITEMS, IDC_FACIL_SET_RECORDED, IDC_FACIL_SET_REMOVE_EVENTS})
            EXPECT_FALSE(IsEnabled(dlg, nID)) << nID;
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_SET_BROWSE));
        EXPECT_EQ("ALL", ControlText(dlg, IDC_FACIL_SET_NAME));
        EXPECT_EQ("all.fdf", ControlText(dlg, IDC_FACIL_SET_PATH));
        // The product's "ALL" set keeps its name; its path may change.
        EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(dlg.m_hWnd, IDC_FACIL_SET_NAME), GWL_STYLE) & ES_READONLY);
        EXPECT_FALSE(::GetWindowLongA(::GetDlgItem(dlg.m_hWnd, IDC_FACIL_SET_PATH), GWL_STYLE) & ES_READONLY);
        SetControlText(dlg, IDC_FACIL_SET_PATH, "product.fdf");
        ClickButton(dlg, IDOK);
    });
    // The new path reaches the set through OK; the next dialog is opened on another set of the
    // same product.
    EXPECT_EQ("product.fdf", std::string(GetCurrentEventSet()->GetPath().GetString()));

    Run(1, Set("SETONE"), [&](CWnd& dlg) {
        char sz[128];
        dlg.GetWindowText(sz, sizeof sz);
        EXPECT_STREQ("Product Definition: Edit Event Set", sz);
        // Members and available events complement each other: the set has events 1 and 2, so only
        // event 3 is offered.
        EXPECT_EQ(std::vector<std::string>({"<  1> START_UP", "<  2> QUERY"}), ListTexts(dlg, IDC_FACIL_SET_EVENTS));
        EXPECT_EQ(std::vector<std::string>({"<  3> LONELY"}), ListTexts(dlg, IDC_FACIL_SET_AVAIL_EVENTS));
        // The first member is selected at the start, which is why the item lists and both labels
        // below speak of START_UP.
        EXPECT_EQ(std::vector<int>({0}), ListSelection(dlg, IDC_FACIL_SET_EVENTS));
        // Event 1 records its user items and item 129: nothing is left to offer.
        EXPECT_EQ(std::vector<std::string>({"USER SPECIFIC ITEM(S)", "<129> UCPU"}),
                  ListTexts(dlg, IDC_FACIL_SET_RECORDED));
        EXPECT_TRUE(ListTexts(dlg, IDC_FACIL_SET_AVAIL_ITEMS).empty());
        EXPECT_EQ("START_UP Specific Items:", ControlText(dlg, IDC_FACIL_SET_ITEMS_LABEL));
        EXPECT_EQ("START_UP Event Set Specific Items:", ControlText(dlg, IDC_FACIL_SET_RECORDED_LABEL));
        // An event of standard items only offers no user items entry.
        SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_EVENTS, {0});
        ClickButton(dlg, IDC_FACIL_SET_ADD_EVENTS);
        EXPECT_EQ(std::vector<std::string>({"<136> CROSS_FAC_1"}), ListTexts(dlg, IDC_FACIL_SET_AVAIL_ITEMS));
        // The added event lands behind the two members, at index 2, and takes over the selection,
        // so the offered items above are those of event 3.
        EXPECT_EQ(std::vector<int>({2}), ListSelection(dlg, IDC_FACIL_SET_EVENTS));
        ClickButton(dlg, IDCANCEL);
    });
}

TEST_F(EventSets, ItemsAreRecordedForgottenAndRefusedTwice)
{
    FacilEventSet* pSet = Set("SETTWO");
    Run(1, pSet, [&](CWnd& dlg) {
        // Event 2: start {2, 130}, end {3, 131}.
        EXPECT_EQ(std::vector<std::string>({"USER SPECIFIC ITEM(S)", "<130> SCPU", "<131> INPUT_IO"}),
                  ListTexts(dlg, IDC_FACIL_SET_AVAIL_ITEMS));
        // Indexes 0 and 2 pick the user entry and item 131, leaving 130 behind.
        SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_ITEMS, {0, 2});
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_SET_ADD_ITEMS));
        ClickButton(dlg, IDC_FACIL_SET_ADD_ITEMS);
        EXPECT_EQ(std::vector<std::string>({"USER SPECIFIC ITEM(S)", "<131> INPUT_IO"}),
                  ListTexts(dlg, IDC_FACIL_SET_RECORDED));
        EXPECT_EQ(std::vector<std::string>({"<130> SCPU"}), ListTexts(dlg, IDC_FACIL_SET_AVAIL_ITEMS));
        EXPECT_FALSE(IsEnabled(dlg, IDC_FACIL_SET_ADD_ITEMS));
        // The usage is indexed by event number, and the mask holds one bit per resource item
        // counted from 129: item 131 is bit 131 - 129 = 2, so the mask is 1 << 2 = 4.
        EXPECT_EQ(1u << 2, pSet->GetBodyBlock().usage[2].nResourceMask);
        EXPECT_EQ(1, pSet->GetBodyBlock().usage[2].bUserItems);

        SelectListEntries(dlg, IDC_FACIL_SET_RECORDED, {0});
        ClickButton(dlg, IDC_FACIL_SET_REMOVE_ITEMS);
        // The user entry has its own flag, so forgetting it leaves item 131 recorded.
        EXPECT_EQ(0, pSet->GetBodyBlock().usage[2].bUserItems);
        EXPECT_EQ(std::vector<std::string>({"<131> INPUT_IO"}), ListTexts(dlg, IDC_FACIL_SET_RECORDED));

        // An item recorded already stays offered and is refused with 1000.
        pSet->AddItemUsage(2, 130);
        // The set was changed without the dialog's knowledge, so its list still offers 130 and the
        // refusal can be reached.
        SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_ITEMS, {Entry(dlg, IDC_FACIL_SET_AVAIL_ITEMS, "<130> SCPU")});
        ClickButton(dlg, IDC_FACIL_SET_ADD_ITEMS);
        EXPECT_EQ(std::vector<unsigned>({1000}), QELSeam::MessageNumbers());
        EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find("<130> SCPU"));
        EXPECT_NE(LB_ERR, Entry(dlg, IDC_FACIL_SET_AVAIL_ITEMS, "<130> SCPU"));
        // OK is accepted after the refusal, since the set still has its member.
        ClickButton(dlg, IDOK);
    });
}

// Removing a member discards the items recorded for it, and adding it again does not bring them
// back. Cancel must restore both the members and the recorded items as they were when the dialog
// opened.
TEST_F(EventSets, AMemberRemovedAndAddedAgainStartsWithNoItemsAndCancelRestoresAscending)
{
    FacilEventSet* pSet = Set("SETONE");
    Run(1, pSet, [&](CWnd& dlg) {
        SelectListEntries(dlg, IDC_FACIL_SET_EVENTS, {0});
        ClickButton(dlg, IDC_FACIL_SET_REMOVE_EVENTS);
        // No member is selected after the removal, so the labels fall back to texts without an
        // event name.
        EXPECT_EQ("Event Specific Items:", ControlText(dlg, IDC_FACIL_SET_ITEMS_LABEL));
        EXPECT_EQ("Event Set Specific Event Items:", ControlText(dlg, IDC_FACIL_SET_RECORDED_LABEL));
        EXPECT_TRUE(ListTexts(dlg, IDC_FACIL_SET_RECORDED).empty());
        SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_EVENTS, {Entry(dlg, IDC_FACIL_SET_AVAIL_EVENTS, "<  1> START_UP")});
        ClickButton(dlg, IDC_FACIL_SET_ADD_EVENTS);
        EXPECT_EQ(std::vector<std::string>({"<  2> QUERY", "<  1> START_UP"}), ListTexts(dlg, IDC_FACIL_SET_EVENTS));
        EXPECT_TRUE(ListTexts(dlg, IDC_FACIL_SET_RECORDED).empty());
        EXPECT_EQ(std::vector<std::string>({"USER SPECIFIC ITEM(S)", "<129> UCPU"}),
                  ListTexts(dlg, IDC_FACIL_SET_AVAIL_ITEMS));
        // A member added again goes to the end, so the set's own list now reads 2, 1 even before
        // OK.
        EXPECT_EQ(std::vector<int>({2, 1}), Numbers(pSet->GetEventList()));
        ClickButton(dlg, IDCANCEL);
    });
    // Cancel brings the members back in ascending order, not in the order of the edits.
    EXPECT_EQ(std::vector<int>({1, 2}), Numbers(pSet->GetEventList()));
    // Item 129 is bit 0 of the mask, so the restored value is 1.
    EXPECT_EQ(1u, pSet->GetBodyBlock().usage[1].nResourceMask);
    EXPECT_EQ(1, pSet->GetBodyBlock().usage[1].bUserItems);
    // One use each for "ALL" and "SETONE": the removal, the second adding and the restoring must
    // cancel out.
    EXPECT_EQ(2, FindEventByNumber(1)->GetUseCount());
}

TEST_F(EventSets, OkChecksNamePathAndMembersInOrder)
{
    // The cases run in this order on one model, and the accepted ones change it for those after
    // them. The rename to "SETONE" must follow the other "SETTWO" case, which finds its set by the
    // old name. A message number of 0 stands for an accepted OK.
    struct Case {
        const char* id;
        int nMode;
        const char* pszSet;
        const char* pszName;
        const char* pszPath;
        bool bAddMember;
        unsigned nMessage;
        const char* pszArg;
    } cases[] = {
        {"empty-name", 0, nullptr, "", "new.fdf", true, 1009, "Name"},
        {"name-taken", 0, nullptr, "SETONE", "new.fdf", true, 1013, nullptr},
        {"all-any-case", 0, nullptr, "all", "new.fdf", true, 1013, nullptr},
        {"empty-path", 0, nullptr, "NEWSET", "", true, 1009, "Path"},
        {"no-members", 0, nullptr, "NEWSET", "new.fdf", false, 1015, nullptr},
        {"rename-to-all", 1, "SETTWO", "All", "settwo.fdf", false, 1013, nullptr},
        {"rename-to-another-sets-name", 1, "SETTWO", "SETONE", "settwo.fdf", false, 0, nullptr},
        {"add", 0, nullptr, "NEWSET", "new.fdf", true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case is judged by its own messages, so those of the case before are dropped.
        QELSeam::Reset();
        bool bOpen = false;
        INT_PTR nResult = Run(c.nMode, c.pszSet ? Set(c.pszSet) : nullptr, [&](CWnd& dlg) {
            SetControlText(dlg, IDC_FACIL_SET_NAME, c.pszName);
            SetControlText(dlg, IDC_FACIL_SET_PATH, c.pszPath);
            if (c.bAddMember) {
                // A new set has no members, so all three events are offered and index 2 is event
                // 3.
                SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_EVENTS, {2});
                ClickButton(dlg, IDC_FACIL_SET_ADD_EVENTS);
            }
            ClickButton(dlg, IDOK);
            // A refused OK leaves the dialog open; it has to be cancelled here, or DoModal would
            // not return.
            bOpen = CancelIfOpen(dlg, IDCANCEL);
        });
        ExpectOutcome(nResult, bOpen, c.nMessage, c.pszArg);
    }
    // The refusals left nothing behind: the cancelled new sets released
    // event 3 again, the renamed set kept its name until it was accepted.
    EXPECT_EQ(2, FindEventByNumber(3)->GetUseCount());
    ASSERT_EQ(4, GetFacilEventSetList()->GetCount());
    // Index 2 was "SETTWO". Editing a set to another set's name is accepted, although a new set of
    // that name was refused with 1013.
    EXPECT_STREQ("SETONE", GetFacilEventSetAt(2)->GetName().GetString());
    EXPECT_STREQ("NEWSET", GetFacilEventSetAt(3)->GetName().GetString());
    EXPECT_EQ(std::vector<int>({3}), Numbers(GetFacilEventSetAt(3)->GetEventList()));

    // "ALL" passes without members.
    GetCurrentEventSet()->ReleaseEvents();
    // Its events were released just before, so any other set would now be refused with 1015.
    EXPECT_EQ(IDOK, Run(1, GetCurrentEventSet(), [&](CWnd& dlg) { ClickButton(dlg, IDOK); }));
}

// Removing a set, and cancelling a new one, lower the counts the set
// raised: otherwise its events could never be removed from the product.
TEST_F(EventSets, UseCountsFallWhenASetGoesAway)
{
    // Events 2 is held by "ALL", "SETONE" and "SETTWO", one use each.
    EXPECT_EQ(3, FindEventByNumber(2)->GetUseCount());
    SelectListEntry(m_page, IDC_FACIL_SETS_LIST, 2);
    ClickButton(m_page, IDC_FACIL_SETS_REMOVE);
    EXPECT_EQ(std::vector<unsigned>({1004}), QELSeam::MessageNumbers());
    EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find("settwo.fdf"));
    // Removing "SETTWO" takes away exactly its own use, from 3 to 2.
    EXPECT_EQ(2, FindEventByNumber(2)->GetUseCount());
    EXPECT_EQ(std::vector<std::string>({"ALL", "SETONE"}), ListTexts(m_page, IDC_FACIL_SETS_LIST));

    // Queued before the Add button is clicked, since that click runs the dialog and returns only
    // after it has closed.
    OnNextDialog([&](CWnd& dlg) {
        SelectListEntries(dlg, IDC_FACIL_SET_AVAIL_EVENTS, {0, 1, 2});
        ClickButton(dlg, IDC_FACIL_SET_ADD_EVENTS);
        // The new set raises the count as soon as the event is added, not at OK, so Cancel has to
        // lower it again.
        EXPECT_EQ(2, FindEventByNumber(3)->GetUseCount());
        ClickButton(dlg, IDCANCEL);
    });
    ClickButton(m_page, IDC_FACIL_SETS_ADD);
    // Back to the single use by "ALL". Event 1 returns to 2, because "SETONE" still holds it.
    EXPECT_EQ(1, FindEventByNumber(3)->GetUseCount());
    EXPECT_EQ(2, FindEventByNumber(1)->GetUseCount());
}

TEST_F(EventSets, ThePageNeverRemovesTheAllSet)
{
    SelectListEntry(m_page, IDC_FACIL_SETS_LIST, 0);
    EXPECT_TRUE(IsEnabled(m_page, IDC_FACIL_SETS_EDIT));
    EXPECT_FALSE(IsEnabled(m_page, IDC_FACIL_SETS_REMOVE));
    ClickButton(m_page, IDC_FACIL_SETS_REMOVE);
    // The click on the disabled button must leave all three sets in the list.
    EXPECT_EQ(3, GetFacilEventSetList()->GetCount());
    SelectListEntry(m_page, IDC_FACIL_SETS_LIST, 1);
    EXPECT_TRUE(IsEnabled(m_page, IDC_FACIL_SETS_REMOVE));
    // A second set of the name "ALL" (two files of that set) is not the
    // current set: the rule compares sets, not names.
    Set("SETTWO")->SetName("ALL");
    // The name was changed directly in the model, so the box is filled again to match it.
    FillEventSetListBox(&m_page.m_list);
    SelectListEntry(m_page, IDC_FACIL_SETS_LIST, 2);
    EXPECT_TRUE(IsEnabled(m_page, IDC_FACIL_SETS_REMOVE));
}

TEST_F(EventSets, ARefusedOkKeepsTheNewNameUntilCancel)
{
    FacilEventSet* pSet = Set("SETTWO");
    Run(1, pSet, [&](CWnd& dlg) {
        // Event 2 is the only member of "SETTWO"; without it the set is empty and OK must refuse
        // with 1015.
        SelectListEntries(dlg, IDC_FACIL_SET_EVENTS, {0});
        ClickButton(dlg, IDC_FACIL_SET_REMOVE_EVENTS);
        SetControlText(dlg, IDC_FACIL_SET_NAME, "RENAMED");
        SetControlText(dlg, IDC_FACIL_SET_PATH, "renamed.fdf");
        ClickButton(dlg, IDOK);
        EXPECT_EQ(std::vector<unsigned>({1015}), QELSeam::MessageNumbers());
        // The name and path pass their own checks and are stored in the set before the members are
        // checked, so the refusal comes after they have changed.
        EXPECT_STREQ("RENAMED", pSet->GetName().GetString());
        EXPECT_STREQ("renamed.fdf", pSet->GetPath().GetString());
        ClickButton(dlg, IDCANCEL);
    });
    // Cancel must return to the values from the opening of the dialog, not to those stored by the
    // refused OK.
    EXPECT_STREQ("SETTWO", pSet->GetName().GetString());
    EXPECT_STREQ("settwo.fdf", pSet->GetPath().GetString());
    EXPECT_EQ(std::vector<int>({2}), Numbers(pSet->GetEventList()));
    // The removed member is taken back, which raises its count from 2 to 3 again.
    EXPECT_EQ(3, FindEventByNumber(2)->GetUseCount());
}

// Two files may bring two sets of one name: the page acts on the set at
// the selected position.
TEST_F(EventSets, EditAndRemoveReachTheSelectedSetOfTwoOfOneName)
{
    Set("SETONE")->SetName("TWIN");
    Set("SETTWO")->SetName("TWIN");
    // Fetched by position, since a search by name can no longer tell the two sets apart.
    FacilEventSet* pFirst = GetFacilEventSetAt(1);
    FillEventSetListBox(&m_page.m_list);
    SelectListEntry(m_page, IDC_FACIL_SETS_LIST, 2);
    OnNextDialog([&](CWnd& dlg) {
        // The path shows which twin was opened: entry 2 is the former "SETTWO".
        EXPECT_EQ("settwo.fdf", ControlText(dlg, IDC_FACIL_SET_PATH));
        SetControlText(dlg, IDC_FACIL_SET_PATH, "twin2.fdf");
        ClickButton(dlg, IDOK);
    });
    ClickButton(m_page, IDC_FACIL_SETS_EDIT);
    // The first twin keeps its path, so the edit did not reach the first set of that name.
    EXPECT_STREQ("setone.fdf", pFirst->GetPath().GetString());
    EXPECT_STREQ("twin2.fdf", GetFacilEventSetAt(2)->GetPath().GetString());

    SelectListEntry(m_page, IDC_FACIL_SETS_LIST, 2);
    ClickButton(m_page, IDC_FACIL_SETS_REMOVE);
    ASSERT_EQ(2, GetFacilEventSetList()->GetCount());
    // Comparing pointers proves that the remaining twin is the first one; the names are equal.
    EXPECT_EQ(pFirst, GetFacilEventSetAt(1));
    EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find("twin2.fdf"));
}

// The "ALL" set's events list is not kept after loading and its header is
// rebuilt from every event before it is written: Cancel restores only its
// name and path, so an event added on the Events page keeps the count 1.
TEST_F(EventSets, CancellingTheAllSetsDialogLeavesTheUseCounts)
{
    FacilEvent* pAdded = AddEvent(FDF_KIND_POINT_EVENT, 7, "ADDED", {1});
    // Raised by hand to stand for the use by the "ALL" set, which is the 1 expected again after
    // Cancel.
    pAdded->IncrementUseCount();
    GetCurrentEventSet()->RebuildBlocks(GetFacilEventList());
    // The path is changed first so that Cancel has something to restore.
    Run(1, GetCurrentEventSet(), [&](CWnd& dlg) {
        SetControlText(dlg, IDC_FACIL_SET_PATH, "changed.fdf");
        ClickButton(dlg, IDCANCEL);
    });
    // If Cancel released and took back members here as it does for other sets, these counts could
    // shift. Event 7 has to stay at 1 and event 1 at 2.
    EXPECT_EQ(1, pAdded->GetUseCount());
    EXPECT_EQ(2, FindEventByNumber(1)->GetUseCount());
    EXPECT_STREQ("all.fdf", GetCurrentEventSet()->GetPath().GetString());
}

TEST_F(EventSets, TheBrowseButtonAsksForAnFdfPathInTheWorkFolder)
{
    // The two answers are used in the order they are queued: the first Browse gets the path, the
    // second is cancelled.
    FxTestHook::PushFileDialogPath("C:\\sets\\chosen.fdf");
    FxTestHook::PushFileDialogCancel();
    Run(1, Set("SETONE"), [&](CWnd& dlg) {
        SetControlText(dlg, IDC_FACIL_SET_NAME, "RENAMED");
        ClickButton(dlg, IDC_FACIL_SET_BROWSE);
        EXPECT_EQ("C:\\sets\\chosen.fdf", ControlText(dlg, IDC_FACIL_SET_PATH));
        // Browse changes only the path field, so a name typed but not yet accepted must survive
        // it.
        EXPECT_EQ("RENAMED", ControlText(dlg, IDC_FACIL_SET_NAME));
        ClickButton(dlg, IDC_FACIL_SET_BROWSE);   // Cancel keeps the path
        EXPECT_EQ("C:\\sets\\chosen.fdf", ControlText(dlg, IDC_FACIL_SET_PATH));
        ClickButton(dlg, IDCANCEL);
    });
    std::vector<FxFileDialogRecord> records = FxTestHook::GetFileDialogs();
    // The cancelled dialog is recorded too, hence two records.
    ASSERT_EQ(2u, records.size());
    EXPECT_FALSE(records[0].bOpenFileDialog);
    // The value is OFN_NONETWORKBUTTON (0x20000) plus OFN_HIDEREADONLY (4) and OFN_OVERWRITEPROMPT
    // (2). OFN_EXPLORER is masked out, so the test does not depend on whether the dialog class
    // adds it.
    EXPECT_EQ(0x20006u, records[0].dwFlags & ~(DWORD)OFN_EXPLORER);
    EXPECT_STREQ("Product Def Files (*.fdf) |*.fdf|All Files (*.*) |*.*|", records[0].strFilter);
    // The title names the set's stored name, not the field's.
    EXPECT_STREQ("Save Event Set 'SETONE' As", records[0].strTitle);
    EXPECT_STREQ("fdf", records[0].strDefExt);
    EXPECT_STREQ("*.fdf", records[0].strFileName);
    EXPECT_STREQ(FACIL_TEST_HOME "\\asonde80\\admin\\fdfwork", records[0].strInitialDir);
    // The chosen path stood only in the dialog's field, and Cancel leaves the set with its old
    // one.
    EXPECT_STREQ("setone.fdf", Set("SETONE")->GetPath().GetString());
}

}  // namespace
