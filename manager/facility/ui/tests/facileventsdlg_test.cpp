// The Events page and the point and duration event dialogs, run hidden
// over the model fixture.
#include "faciluifixture.h"

#include "facileventsdlg.h"

namespace {

// Flattens a reference list into item numbers in list order, so one comparison checks both content
// and sequence. An empty list gives an empty vector.
std::vector<int> RefNumbers(const FacilItemRefList& refs)
{
    std::vector<int> v;
    // GetNext hands back the current entry and moves pos on, which is why the loop has no step
    // expression.
    for (POSITION pos = refs.GetHeadPosition(); pos != nullptr;)
        v.push_back(static_cast<FacilItemRef*>(refs.GetNext(pos))->GetItemNumber());
    return v;
}

// Fixture for the page and both dialogs. Each test gets a fresh object, so changes one test makes
// to m_page do not reach the next.
class EventDialogs : public FacilUiTest {
protected:
    void SetUp() override
    {
        // The product is built before the page opens, so the page's list can show the fixture's
        // events. IndexOf depends on those entries being there.
        FacilUiTest::SetUp();
        BuildProduct();
        OpenPage(m_page);
    }

    // Searches the whole list for the event's display text and gives LB_ERR when no entry matches.
    // It works only while the page's entry and the event's current text agree.
    int IndexOf(FacilEvent* pEvent) { return m_page.m_list.FindStringExact(-1, pEvent->GetDisplayText().GetString()); }

    // Runs the point dialog to its end and returns the DoModal result. Mode 0 with a null event
    // adds, mode 1 edits. The script has to be registered before DoModal, which blocks, and it
    // must itself close the dialog or the call does not return. With no event the index passed is
    // 0.
    INT_PTR RunPoint(int nMode, FacilEvent* pEvent, FacilScript script)
    {
        CFacilPointEventDlg dlg(&m_page, nMode, pEvent, pEvent ? IndexOf(pEvent) : 0);
        OnNextDialog(script);
        return dlg.DoModal();
    }

    // Same contract as RunPoint, for the duration dialog: script first, then the blocking DoModal,
    // and the script has to end the dialog.
    INT_PTR RunDuration(int nMode, FacilEvent* pEvent, FacilScript script)
    {
        CFacilDurationEventDlg dlg(&m_page, nMode, pEvent, pEvent ? IndexOf(pEvent) : 0);
        OnNextDialog(script);
        return dlg.DoModal();
    }

    // An entry of the available items list by its text.
    static int Available(CWnd& dlg, int nID, const char* pszText)
    {
        // The text must include the padding of the number, as in "<  2> BETA". A miss gives
        // LB_ERR, which is -1, and LB_SETSEL reads an index of -1 as the whole list, so a misspelt
        // text would select far more than one entry.
        return (int)dlg.SendDlgItemMessage(nID, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)pszText);
    }

    // Parent of the dialogs the tests run, and the place where the tests look for the entries that
    // OK adds or changes.
    CFacilEventsDlg m_page;
};

TEST_F(EventDialogs, SaveEventChecksInOrderAndANewEventCountsOnce)
{
    // In a row, nMode 0 adds and 1 edits, nEvent 0 means no event, and nMessage 0 means that OK is
    // accepted. pszArg is text expected with the message, or null where none is checked.
    struct Case {
        const char* id;
        int nMode;
        int nEvent;
        const char* pszName;
        const char* pszNumber;
        const char* pszHeader;
        bool bAddItem;
        unsigned nMessage;
        const char* pszArg;
    } cases[] = {
        {"number-taken", 0, 0, "NEWEV", "2", "HDR", true, 1001, nullptr},
        {"empty-name", 0, 0, "", "9", "HDR", true, 1009, "Name"},
        {"name-taken", 0, 0, "QUERY", "9", "HDR", true, 1012, nullptr},
        {"empty-report-header", 0, 0, "NEWEV", "9", "", true, 1009, "Report Header"},
        {"no-items", 0, 0, "NEWEV", "9", "HDR", false, 1014, nullptr},
        {"edit-renumber-taken", 1, 3, "LONELY", "1", "HDR", false, 1001, nullptr},
        {"edit-rename-to-another-events-name", 1, 3, "QUERY", "3", "HDR", false, 0, nullptr},
        {"add", 0, 0, "NEWEV", "9", "HDR", true, 0, nullptr},
    };
    // The rows share one model, so their order counts. Several refused rows use number 9, and the
    // final "add" succeeds with it only if none of them left an event behind. "name-taken" also
    // runs before event 3 is renamed to QUERY.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Messages recorded by an earlier row would otherwise be judged as part of this one.
        QELSeam::Reset();
        bool bOpen = false;
        INT_PTR nResult = RunPoint(c.nMode, c.nEvent ? FindEventByNumber(c.nEvent) : nullptr, [&](CWnd& dlg) {
            SetControlText(dlg, IDC_FACIL_PT_NAME, c.pszName);
            SetControlText(dlg, IDC_FACIL_PT_NUMBER, c.pszNumber);
            SetControlText(dlg, IDC_FACIL_PT_REPORT_HEADER, c.pszHeader);
            // A new event opens without items, so "no-items" skips this step to reach message
            // 1014. The edit rows skip it too, because event 3 already holds an item.
            if (c.bAddItem) {
                SelectListEntries(dlg, IDC_FACIL_PT_AVAILABLE, {0});
                ClickButton(dlg, IDC_FACIL_PT_ADD);
            }
            ClickButton(dlg, IDC_FACIL_PT_OK);
            // A refused OK leaves the modal loop running. Cancelling here lets DoModal return, and
            // the result records whether the dialog was still open after OK.
            bOpen = CancelIfOpen(dlg, IDC_FACIL_PT_CANCEL);
        });
        ExpectOutcome(nResult, bOpen, c.nMessage, c.pszArg);
    }
    FacilEvent* pNew = FindEventByNumber(9);
    ASSERT_NE(nullptr, pNew);
    // One use is expected although the test puts the event into no set itself. A second count
    // would make the event look as if another set listed it.
    EXPECT_EQ(1, pNew->GetUseCount());
    EXPECT_EQ(FDF_KIND_POINT_EVENT, pNew->GetKind());
    // Event 2 is called QUERY as well. The name check that refuses a new event does not stop an
    // edit, so two events now share the name.
    EXPECT_EQ("QUERY", std::string(FindEventByNumber(3)->GetName().GetString()));
    std::vector<std::string> texts = ListTexts(m_page, IDC_FACIL_EVENTS_LIST);
    // The edited event keeps its third place, while the new one is appended at the end and becomes
    // the selection.
    EXPECT_EQ("<  3> QUERY", texts[2]);
    EXPECT_EQ("<  9> NEWEV", texts.back());
    EXPECT_EQ((int)texts.size() - 1, m_page.m_list.GetCurSel());
}

TEST_F(EventDialogs, ANewEventWithEveryNumberTakenFailsTheRangeCheck)
{
    // Events 1 to 3 come from the fixture, so filling 4 to 128 leaves no number free.
    for (int n = 4; n <= 128; n++)
        AddEvent(FDF_KIND_POINT_EVENT, n, ("E" + std::to_string(n)).c_str(), {1});
    RunPoint(0, nullptr, [&](CWnd& dlg) {
        // With nothing free the field opens at 0 and stays editable. Name and header are filled in
        // below, so the number is what OK stumbles over.
        EXPECT_EQ("0", ControlText(dlg, IDC_FACIL_PT_NUMBER));
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_PT_NUMBER));
        SetControlText(dlg, IDC_FACIL_PT_NAME, "LATE");
        SetControlText(dlg, IDC_FACIL_PT_REPORT_HEADER, "LATE");
        ClickButton(dlg, IDC_FACIL_PT_OK);
        // MFC keeps this flag set while the modal loop is to go on and clears it in EndModalLoop,
        // so a set flag shows that OK did not close the dialog.
        EXPECT_TRUE(dlg.m_nFlags & WF_CONTINUEMODAL);
        ClickButton(dlg, IDC_FACIL_PT_CANCEL);
    });
    // The range failure arrives as a message box that mentions 128, not as a numbered message, so
    // the numbered list has to stay empty.
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_NE(-1, FxTestHook::GetMessageBoxes()[0].strText.Find("128"));
    EXPECT_TRUE(QELSeam::MessageNumbers().empty());
    EXPECT_EQ(nullptr, FindEventByName("LATE"));
}

TEST_F(EventDialogs, TheNumberFieldIsOpenOnlyForAnEventNoSetLists)
{
    // AddEvent creates the event without listing it in a set, which is the state that keeps its
    // number open to change.
    FacilEvent* pFree = AddEvent(FDF_KIND_POINT_EVENT, 20, "FREE", {1});
    struct Case {
        const char* id;
        FacilEvent* pEvent;
        bool bEnabled;
    } cases[] = {{"new", nullptr, true}, {"listed", FindEventByNumber(1), false}, {"unlisted", pFree, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RunPoint(c.pEvent ? 1 : 0, c.pEvent, [&](CWnd& dlg) {
            EXPECT_EQ(c.bEnabled, IsEnabled(dlg, IDC_FACIL_PT_NUMBER));
            // Nothing is selected in either list when the dialog opens, so adding, removing and
            // moving have nothing to act on.
            for (int nID : {IDC_FACIL_PT_ADD, IDC_FACIL_PT_REMOVE, IDC_FACIL_PT_UP, IDC_FACIL_PT_DOWN})
                EXPECT_FALSE(IsEnabled(dlg, nID)) << nID;
            ClickButton(dlg, IDC_FACIL_PT_CANCEL);
        });
    }
}

TEST_F(EventDialogs, ItemsAddedAtOnceGoLastFirstAheadOfTheStandardItems)
{
    FacilEvent* pEvent = FindEventByNumber(3);
    RunPoint(1, pEvent, [&](CWnd& dlg) {
        SelectListEntries(dlg, IDC_FACIL_PT_AVAILABLE,
                          {Available(dlg, IDC_FACIL_PT_AVAILABLE, "<  2> BETA"),
                           Available(dlg, IDC_FACIL_PT_AVAILABLE, "<  3> GAMMA"),
                           Available(dlg, IDC_FACIL_PT_AVAILABLE, "<  4> FLOATY")});
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_PT_ADD));
        ClickButton(dlg, IDC_FACIL_PT_ADD);
        // Event 3 starts with item 136 alone. Each added item goes directly behind the own items
        // present at the start and ahead of the standard ones, so selecting 2, 3, 4 yields 4, 3, 2
        // and then 136.
        EXPECT_EQ(std::vector<std::string>({"<  4> FLOATY", "<  3> GAMMA", "<  2> BETA", "<136> CROSS_FAC_1"}),
                  ListTexts(dlg, IDC_FACIL_PT_ITEMS));
        // Adding clears the selection in the available list, and that in turn disables Add until
        // something is selected again.
        EXPECT_TRUE(ListSelection(dlg, IDC_FACIL_PT_AVAILABLE).empty());
        EXPECT_FALSE(IsEnabled(dlg, IDC_FACIL_PT_ADD));
        ClickButton(dlg, IDC_FACIL_PT_OK);
    });
    EXPECT_EQ(std::vector<int>({4, 3, 2, 136}), RefNumbers(pEvent->GetStartItems()));
}

// An item the point event's list holds is not added again: an event set
// would show and record the copy twice.
TEST_F(EventDialogs, ThePointDialogAddsAHeldItemOnlyOnce)
{
    // The event holds {1, 129}. Of the three entries selected only 2 is new, and it lands after
    // own item 1 and before standard item 129.
    FacilEvent* pEvent = FindEventByNumber(1);
    RunPoint(1, pEvent, [&](CWnd& dlg) {
        SelectListEntries(dlg, IDC_FACIL_PT_AVAILABLE,
                          {Available(dlg, IDC_FACIL_PT_AVAILABLE, "<  1> ALPHA"),
                           Available(dlg, IDC_FACIL_PT_AVAILABLE, "<  2> BETA"),
                           Available(dlg, IDC_FACIL_PT_AVAILABLE, "<129> UCPU")});
        ClickButton(dlg, IDC_FACIL_PT_ADD);
        EXPECT_EQ(std::vector<std::string>({"<  1> ALPHA", "<  2> BETA", "<129> UCPU"}),
                  ListTexts(dlg, IDC_FACIL_PT_ITEMS));
        ClickButton(dlg, IDC_FACIL_PT_OK);
    });
    EXPECT_EQ(std::vector<int>({1, 2, 129}), RefNumbers(pEvent->GetStartItems()));
}

// An Add button is enabled only when there is a selection and none of it is in the target list.
// "Add Both" needs that to be true of both lists.
TEST_F(EventDialogs, DurationAddButtonsOnlyForItemsTheTargetLacks)
{
    FacilEvent* pEvent = FindEventByNumber(2);   // start {2, 130}, end {3, 131}
    RunDuration(1, pEvent, [&](CWnd& dlg) {
        struct Case {
            const char* id;
            std::vector<const char*> texts;
            // One digit for each button. In "one-held-by-each" BETA blocks the start list and
            // GAMMA blocks the end list, so "Add Both" is blocked too and the row reads "000".
            const char* pszEnabled;   // start, end, both
        } cases[] = {
            {"in-start-only", {"<  2> BETA"}, "010"},
            {"in-end-only", {"<131> INPUT_IO"}, "100"},
            {"in-neither", {"<  1> ALPHA"}, "111"},
            {"one-held-by-each", {"<  2> BETA", "<  3> GAMMA"}, "000"},
            {"none", {}, "000"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            ::SendDlgItemMessage(dlg.m_hWnd, IDC_FACIL_DUR_AVAILABLE, LB_SETSEL, FALSE, -1);
            for (const char* psz : c.texts)
                ::SendDlgItemMessage(dlg.m_hWnd, IDC_FACIL_DUR_AVAILABLE, LB_SETSEL, TRUE,
                                     Available(dlg, IDC_FACIL_DUR_AVAILABLE, psz));
            // LB_SETSEL does not notify the parent, so the selection change is sent by hand;
            // without it the dialog would not recompute its buttons.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FACIL_DUR_AVAILABLE, LBN_SELCHANGE),
                            (LPARAM)::GetDlgItem(dlg.m_hWnd, IDC_FACIL_DUR_AVAILABLE));
            std::string s;
            // The order of the IDs must match the digits of pszEnabled: start, end, both.
            for (int nID : {IDC_FACIL_DUR_ADD_START, IDC_FACIL_DUR_ADD_END, IDC_FACIL_DUR_ADD_BOTH})
                s += IsEnabled(dlg, nID) ? '1' : '0';
            EXPECT_EQ(c.pszEnabled, s);
            EXPECT_FALSE(IsEnabled(dlg, IDC_FACIL_DUR_REMOVE));
        }
        // ">> Add Both" puts the selection into both lists.
        SelectListEntries(dlg, IDC_FACIL_DUR_AVAILABLE, {Available(dlg, IDC_FACIL_DUR_AVAILABLE, "<  1> ALPHA")});
        ClickButton(dlg, IDC_FACIL_DUR_ADD_BOTH);
        // In both lists ALPHA goes after the own item and before the standard one: {2, 130}
        // becomes {2, 1, 130}, and {3, 131} becomes {3, 1, 131}.
        EXPECT_EQ(std::vector<std::string>({"<  2> BETA", "<  1> ALPHA", "<130> SCPU"}),
                  ListTexts(dlg, IDC_FACIL_DUR_START));
        EXPECT_EQ(std::vector<std::string>({"<  3> GAMMA", "<  1> ALPHA", "<131> INPUT_IO"}),
                  ListTexts(dlg, IDC_FACIL_DUR_END));
        EXPECT_TRUE(ListSelection(dlg, IDC_FACIL_DUR_AVAILABLE).empty());

        // "<< Remove" takes the start list's selection when both have one.
        ::SendDlgItemMessage(dlg.m_hWnd, IDC_FACIL_DUR_START, LB_SETSEL, TRUE, 0);
        ::SendDlgItemMessage(dlg.m_hWnd, IDC_FACIL_DUR_END, LB_SETSEL, TRUE, 0);
        // Both selections were set without a notification. Had the dialog been told of the second
        // one, it would have cleared the first, and the choice between the lists could not be
        // tested.
        ClickButton(dlg, IDC_FACIL_DUR_REMOVE);
        EXPECT_EQ(std::vector<std::string>({"<  1> ALPHA", "<130> SCPU"}), ListTexts(dlg, IDC_FACIL_DUR_START));
        EXPECT_EQ(3u, ListTexts(dlg, IDC_FACIL_DUR_END).size());
        // A selection in the end list clears the start list's and decides
        // the move buttons.
        SelectListEntries(dlg, IDC_FACIL_DUR_START, {0});
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_DUR_START_UP));
        SelectListEntries(dlg, IDC_FACIL_DUR_END, {0});
        EXPECT_TRUE(ListSelection(dlg, IDC_FACIL_DUR_START).empty());
        EXPECT_FALSE(IsEnabled(dlg, IDC_FACIL_DUR_START_UP));
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_DUR_END_DOWN));
        ClickButton(dlg, IDC_FACIL_DUR_OK);
    });
    // BETA was removed from the start list only after ALPHA had joined it, leaving {1, 130}; the
    // end list keeps its three items.
    EXPECT_EQ(std::vector<int>({1, 130}), RefNumbers(pEvent->GetStartItems()));
    EXPECT_EQ(std::vector<int>({3, 1, 131}), RefNumbers(pEvent->GetEndItems()));
}

TEST_F(EventDialogs, MovesStopAtBothEnds)
{
    FacilEvent* pEvent = FindEventByNumber(1);   // {1, 129}
    RunPoint(1, pEvent, [&](CWnd& dlg) {
        SelectListEntries(dlg, IDC_FACIL_PT_ITEMS, {0});
        EXPECT_TRUE(IsEnabled(dlg, IDC_FACIL_PT_UP));
        // Up is enabled even for the first entry, but the click changes nothing.
        ClickButton(dlg, IDC_FACIL_PT_UP);
        // The event is read while the dialog is still open: the buttons edit the event itself, not
        // a copy that OK would write back.
        EXPECT_EQ(std::vector<int>({1, 129}), RefNumbers(pEvent->GetStartItems()));
        ClickButton(dlg, IDC_FACIL_PT_DOWN);
        // A move may carry an own item behind a standard one. The grouping seen after Add is a
        // matter of where items are inserted, not a rule the list keeps.
        EXPECT_EQ(std::vector<int>({129, 1}), RefNumbers(pEvent->GetStartItems()));
        EXPECT_EQ(std::vector<std::string>({"<129> UCPU", "<  1> ALPHA"}), ListTexts(dlg, IDC_FACIL_PT_ITEMS));
        // The selection follows the moved item to index 1, so the next Down acts on the same item
        // and finds it already last.
        EXPECT_EQ(std::vector<int>({1}), ListSelection(dlg, IDC_FACIL_PT_ITEMS));
        ClickButton(dlg, IDC_FACIL_PT_DOWN);
        EXPECT_EQ(std::vector<int>({129, 1}), RefNumbers(pEvent->GetStartItems()));
        // Moving works on a single entry, so two selected entries disable the button.
        SelectListEntries(dlg, IDC_FACIL_PT_ITEMS, {0, 1});
        EXPECT_FALSE(IsEnabled(dlg, IDC_FACIL_PT_UP));
        ClickButton(dlg, IDC_FACIL_PT_OK);
    });
}

TEST_F(EventDialogs, CancelRestoresAnEditedEventAndDropsANewOne)
{
    FacilEvent* pEvent = FindEventByNumber(1);
    RunPoint(1, pEvent, [&](CWnd& dlg) {
        SelectListEntries(dlg, IDC_FACIL_PT_AVAILABLE, {Available(dlg, IDC_FACIL_PT_AVAILABLE, "<  3> GAMMA")});
        ClickButton(dlg, IDC_FACIL_PT_ADD);
        // After the add the list is {1, 3, 129}, so index 0 is ALPHA and removing it leaves {3,
        // 129}.
        SelectListEntries(dlg, IDC_FACIL_PT_ITEMS, {0});
        ClickButton(dlg, IDC_FACIL_PT_REMOVE);
        EXPECT_EQ(std::vector<int>({3, 129}), RefNumbers(pEvent->GetStartItems()));
        ClickButton(dlg, IDC_FACIL_PT_CANCEL);
    });
    // Since the edits reached the event at once, Cancel has to put back the earlier items, and the
    // use count of 2 must come out unchanged.
    EXPECT_EQ(std::vector<int>({1, 129}), RefNumbers(pEvent->GetStartItems()));
    EXPECT_EQ("<  1> START_UP", std::string(pEvent->GetDisplayText().GetString()));
    EXPECT_EQ(2, pEvent->GetUseCount());

    int nEvents = GetFacilEventList()->GetCount();
    EXPECT_EQ(IDCANCEL, RunDuration(0, nullptr, [&](CWnd& dlg) {
                  SelectListEntries(dlg, IDC_FACIL_DUR_AVAILABLE, {0});
                  ClickButton(dlg, IDC_FACIL_DUR_ADD_START);
                  ClickButton(dlg, IDC_FACIL_DUR_CANCEL);
              }));
    // The cancelled event had already received an item, yet the event list must be as long as
    // before.
    EXPECT_EQ(nEvents, GetFacilEventList()->GetCount());
}

TEST_F(EventDialogs, ThePageRemovesAnEventOnlyTheAllSetHolds)
{
    struct Case {
        int nEvent;
        bool bRemove;
    } cases[] = {{1, false}, {2, false}, {3, true}};
    // Edit is open for each of the three events; Remove is open only for event 3. The loop's order
    // matters, because the Remove click below uses the selection its last pass leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEvent);
        SelectListEntry(m_page, IDC_FACIL_EVENTS_LIST, IndexOf(FindEventByNumber(c.nEvent)));
        EXPECT_TRUE(IsEnabled(m_page, IDC_FACIL_EVENTS_EDIT));
        EXPECT_EQ(c.bRemove, IsEnabled(m_page, IDC_FACIL_EVENTS_REMOVE));
    }
    ClickButton(m_page, IDC_FACIL_EVENTS_REMOVE);
    EXPECT_EQ(nullptr, FindEventByNumber(3));
    // Removal has to reach the current set as well as the event list, or the set would still refer
    // to the removed event.
    EXPECT_EQ(std::vector<int>({1, 2}), Numbers(GetCurrentEventSet()->GetEventList()));
    EXPECT_EQ(std::vector<std::string>({"<  1> START_UP", "<  2> QUERY"}), ListTexts(m_page, IDC_FACIL_EVENTS_LIST));
    // No entry is selected after a removal, so both buttons go dark until the user picks another.
    EXPECT_FALSE(IsEnabled(m_page, IDC_FACIL_EVENTS_EDIT));
    EXPECT_FALSE(IsEnabled(m_page, IDC_FACIL_EVENTS_REMOVE));

    // Edit/View opens the dialog of the event's kind; OK replaces the entry in place.
    SelectListEntry(m_page, IDC_FACIL_EVENTS_LIST, 1);
    OnNextDialog([&](CWnd& dlg) {
        // A control that belongs to the duration dialog shows which of the two dialogs Edit opened
        // for event 2.
        EXPECT_NE(nullptr, ::GetDlgItem(dlg.m_hWnd, IDC_FACIL_DUR_START));
        SetControlText(dlg, IDC_FACIL_DUR_NAME, "QUERY2");
        ClickButton(dlg, IDC_FACIL_DUR_OK);
    });
    ClickButton(m_page, IDC_FACIL_EVENTS_EDIT);
    EXPECT_EQ(std::vector<std::string>({"<  1> START_UP", "<  2> QUERY2"}), ListTexts(m_page, IDC_FACIL_EVENTS_LIST));
    // The renamed entry stays at index 1 and stays selected.
    EXPECT_EQ(1, m_page.m_list.GetCurSel());
}

}  // namespace
