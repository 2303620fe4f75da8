// The Items page, the item dialog and the MSB dialog, run hidden over the
// model fixture.
#include "faciluifixture.h"

#include "facilitemsdlg.h"

#include <string.h>

namespace {

// The order here fixes what each digit in the pszEnabled strings means: the first is the name, the
// tenth the number, the eleventh the length. Reordering or inserting an ID means rewriting those
// strings.
const int IDS[] = {IDC_FACIL_ITEM_NAME,   IDC_FACIL_ITEM_COMMENT, IDC_FACIL_ITEM_TYPE,      IDC_FACIL_ITEM_USAGE,
                   IDC_FACIL_ITEM_FORMAT, IDC_FACIL_ITEM_WIDTH,   IDC_FACIL_ITEM_PRINTABLE, IDC_FACIL_ITEM_CRLF,
                   IDC_FACIL_ITEM_HEADER, IDC_FACIL_ITEM_NUMBER,  IDC_FACIL_ITEM_LENGTH};

// The enabled state of IDS, as a string of 0 and 1.
std::string Enabled(CWnd& dlg)
{
    std::string s;
    for (int nID : IDS)
        s += IsEnabled(dlg, nID) ? '1' : '0';
    return s;
}

// Fixture for the item dialog tests, and through ItemsPage for the page tests too. The product is
// built before the page opens so that the list has its entries when Run looks one up.
class ItemDialog : public FacilUiTest {
protected:
    void SetUp() override
    {
        FacilUiTest::SetUp();
        BuildProduct();
        OpenPage(m_page);
    }

    // Runs the item dialog over an item (null: add) with the script.
    INT_PTR Run(int nMode, FacilItem* pItem, FacilScript script)
    {
        // An add passes -1 as the index. For an existing item the index comes from its display
        // text, so the page's entry must still match the item.
        int nIndex = -1;
        if (pItem != nullptr)
            nIndex = m_page.m_list.FindStringExact(-1, pItem->GetDisplayText().GetString());
        CFacilItemDlg dlg(&m_page, nMode, pItem, nIndex);
        // Registered before DoModal because that call blocks. The script must close the dialog, or
        // the test hangs there.
        OnNextDialog(script);
        return dlg.DoModal();
    }

    CFacilItemsDlg m_page;
};

TEST_F(ItemDialog, EnablesTheFieldsOfEachMode)
{
    struct Case {
        const char* id;
        int nMode;
        int nItem;        // 0: none (add)
        // Items 1 and 6 differ in the tenth digit only: 1 is in use and keeps its number, 6 is
        // not. Item 5 has a text type, which opens the length as well.
        const char* pszEnabled;
        UINT nCaption;
    } cases[] = {
        {"add", 0, 0, "11111111110", IDS_FACIL_ITEM_ADD_CAPTION},
        {"edit-unused-number", 1, 6, "11111111110", IDS_FACIL_ITEM_EDIT_CAPTION},
        {"edit-used-keeps-number", 1, 1, "11111111100", IDS_FACIL_ITEM_EDIT_CAPTION},
        {"edit-text-type-length", 1, 5, "11111111111", IDS_FACIL_ITEM_EDIT_CAPTION},
        {"report-header-only", 2, 140, "00000000100", IDS_FACIL_ITEM_HDR_CAPTION},
        {"view-nothing", 3, 131, "00000000000", IDS_FACIL_ITEM_VIEW_CAPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The script copies the state out because the dialog's window no longer exists once Run
        // returns.
        std::string strEnabled, strCaption;
        Run(c.nMode, c.nItem ? FindItemByNumber(c.nItem) : nullptr, [&](CWnd& dlg) {
            strEnabled = Enabled(dlg);
            char sz[128];
            dlg.GetWindowText(sz, sizeof sz);
            strCaption = sz;
            // A command with only the ID in its low word reads as a button click, so this presses
            // Cancel and ends the modal loop.
            dlg.SendMessage(WM_COMMAND, IDC_FACIL_ITEM_CANCEL);
        });
        EXPECT_EQ(c.pszEnabled, strEnabled);
        EXPECT_EQ(FacilText(c.nCaption).GetString(), strCaption);
    }
}

TEST_F(ItemDialog, AddOpensWithTheNextNumberAndTheLevelDefaults)
{
    Run(0, nullptr, [&](CWnd& dlg) {
        // The fixture's own items run from 1 to 6, which makes 7 the next number; the standard
        // items from 129 up do not push it higher.
        EXPECT_EQ("7", ControlText(dlg, IDC_FACIL_ITEM_NUMBER));
        // Length 4 belongs to data type 3, the default under usage 1.
        EXPECT_EQ("4", ControlText(dlg, IDC_FACIL_ITEM_LENGTH));
        EXPECT_EQ("10", ControlText(dlg, IDC_FACIL_ITEM_WIDTH));
        EXPECT_EQ(1, ComboValue(dlg, IDC_FACIL_ITEM_USAGE));
        EXPECT_EQ(3, ComboValue(dlg, IDC_FACIL_ITEM_TYPE));
        EXPECT_EQ(1, ComboValue(dlg, IDC_FACIL_ITEM_FORMAT));
        EXPECT_EQ(std::vector<std::string>({"Level", "Counter", "Percent", "Text", "MSB Code", "MSB Code & Params",
                                            "Private"}),
                  ComboTexts(dlg, IDC_FACIL_ITEM_USAGE));
        EXPECT_EQ(BST_CHECKED, (int)dlg.SendDlgItemMessage(IDC_FACIL_ITEM_PRINTABLE, BM_GETCHECK));
        dlg.SendMessage(WM_COMMAND, IDC_FACIL_ITEM_CANCEL);
    });
    // A cancelled add must leave no item under the number it had proposed.
    EXPECT_EQ(nullptr, FindItemByNumber(7));
}

// The fields form a chain: choosing a usage refills the data types and selects one, and the
// selected type refills the formats.
TEST_F(ItemDialog, DataTypesFollowTheUsageAndFormatsTheType)
{
    struct Case {
        const char* id;
        int nUsage;
        std::vector<int> types;
        int nType;
        std::vector<std::string> formats;
    } cases[] = {
        {"counter", 2, {1, 2, 3, 4}, 3, {"Decimal", "Octal", "Hexidecimal"}},
        {"percent", 3, {1, 2, 3, 4}, 3, {"Decimal", "Octal", "Hexidecimal"}},
        {"text", 4, {5, 6, 7, 8}, 5, {"Text"}},
        {"msb", 5, {3}, 3, {"Decimal", "Octal", "Hexidecimal"}},
        {"msb-params", 6, {7}, 7, {"Text"}},
        {"private", 7, {1, 2, 3, 4, 5, 6, 7, 8}, 3, {"Decimal", "Octal", "Hexidecimal"}},
        {"level", 1, {1, 2, 3, 4, 5, 6, 7, 8}, 3, {"Decimal", "Octal", "Hexidecimal"}},
    };
    // One dialog serves all rows, so each starts from the selection the previous one left.
    // "private" offers type 7, which "msb-params" had just selected, and still expects type 3: a
    // change of usage goes to the default and does not keep the old type.
    Run(0, nullptr, [&](CWnd& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            SelectComboValue(dlg, IDC_FACIL_ITEM_USAGE, c.nUsage);
            std::vector<int> types;
            // Reads the value stored with each entry instead of its text, so the check covers both
            // the set of types and their order.
            for (int i = 0; i < (int)dlg.SendDlgItemMessage(IDC_FACIL_ITEM_TYPE, CB_GETCOUNT); i++)
                types.push_back((int)dlg.SendDlgItemMessage(IDC_FACIL_ITEM_TYPE, CB_GETITEMDATA, i));
            EXPECT_EQ(c.types, types);
            EXPECT_EQ(c.nType, ComboValue(dlg, IDC_FACIL_ITEM_TYPE));
            EXPECT_EQ(c.formats, ComboTexts(dlg, IDC_FACIL_ITEM_FORMAT));
        }
        SelectComboValue(dlg, IDC_FACIL_ITEM_USAGE, 6);
        EXPECT_EQ(std::vector<std::string>({"Asciw"}), ComboTexts(dlg, IDC_FACIL_ITEM_TYPE));
        // Type 4 offers "Float" first; "Float" under another type falls back.
        SelectComboValue(dlg, IDC_FACIL_ITEM_USAGE, 2);
        SelectComboValue(dlg, IDC_FACIL_ITEM_TYPE, 4);
        EXPECT_EQ(std::vector<std::string>({"Float", "Decimal", "Octal", "Hexidecimal"}),
                  ComboTexts(dlg, IDC_FACIL_ITEM_FORMAT));
        // The list now starts with "Float", but the selection is still value 1. A new type does
        // not simply take the first format on offer.
        EXPECT_EQ(1, ComboValue(dlg, IDC_FACIL_ITEM_FORMAT));
        SelectComboValue(dlg, IDC_FACIL_ITEM_FORMAT, 16);
        EXPECT_EQ(16, ComboValue(dlg, IDC_FACIL_ITEM_FORMAT));
        dlg.SendMessage(WM_COMMAND, IDC_FACIL_ITEM_CANCEL);
    });
}

TEST_F(ItemDialog, LengthLabelAndFieldFollowTheDataType)
{
    // Types 1 to 4 have a fixed length and lock the field. Types 5 to 8 open it and start from 0,
    // so the 8 left by type 4 does not carry over to type 5. Only type 6 changes the label to an
    // exact length.
    struct Case {
        int nType;
        const char* pszLabel;
        const char* pszLength;
        bool bEnabled;
    } cases[] = {
        {1, "Maximum Length:", "1", false}, {2, "Maximum Length:", "2", false}, {3, "Maximum Length:", "4", false},
        {4, "Maximum Length:", "8", false}, {5, "Maximum Length:", "0", true},  {6, "Exact Length:", "0", true},
        {7, "Maximum Length:", "0", true},  {8, "Maximum Length:", "0", true},
    };
    // A new item opens under usage 1, which offers all eight types, so the loop can go through
    // them without touching the usage.
    Run(0, nullptr, [&](CWnd& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nType);
            SelectComboValue(dlg, IDC_FACIL_ITEM_TYPE, c.nType);
            EXPECT_EQ(c.pszLabel, ControlText(dlg, IDC_FACIL_ITEM_LENGTH_LABEL));
            EXPECT_EQ(c.pszLength, ControlText(dlg, IDC_FACIL_ITEM_LENGTH));
            EXPECT_EQ(c.bEnabled, IsEnabled(dlg, IDC_FACIL_ITEM_LENGTH));
        }
        dlg.SendMessage(WM_COMMAND, IDC_FACIL_ITEM_CANCEL);
    });
}

TEST_F(ItemDialog, OkChecksTheFieldsInOrder)
{
    // Each refused row has a single bad field, so the message it expects can be traced to that
    // field. For numbers, 0, 130 and 513 fall outside the accepted values, while 200, above the
    // standard items, is accepted.
    struct Case {
        const char* id;
        int nMode;
        int nItem;
        const char* pszName;
        const char* pszNumber;
        const char* pszHeader;
        unsigned nMessage;     // 0: accepted
        const char* pszArg;    // the text of message 1009 holds it
    } cases[] = {
        {"empty-name", 0, 0, "", "7", "H", 1009, "Name"},
        {"name-taken", 0, 0, "BETA", "7", "H", 1011, nullptr},
        {"number-0", 0, 0, "NEWONE", "0", "H", 1010, nullptr},
        {"number-standard", 0, 0, "NEWONE", "130", "H", 1010, nullptr},
        {"number-513", 0, 0, "NEWONE", "513", "H", 1010, nullptr},
        {"number-taken", 0, 0, "NEWONE", "2", "H", 1002, nullptr},
        {"empty-header", 0, 0, "NEWONE", "7", "", 1009, "Column Header"},
        {"edit-renumber-taken", 1, 6, "SPARE", "3", "H", 1002, nullptr},
        {"edit-rename-to-other-name", 1, 6, "BETA", "6", "H", 0, nullptr},
        {"header-empty", 2, 140, "CROSS_FAC_5", "140", "", 1009, "Column Header"},
        {"header-set", 2, 140, "CROSS_FAC_5", "140", "XF5", 0, nullptr},
        {"add-ok", 0, 0, "NEWONE", "200", "NEWHDR", 0, nullptr},
    };
    // The rows share one model. NEWONE is refused several times before "add-ok" uses it, so a
    // refused row that stored its item would make the last row fail as a taken name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Clears the messages of the previous row, so that the outcome is judged on this row
        // alone.
        QELSeam::Reset();
        bool bOpenAfterOk = false;
        INT_PTR nResult = Run(c.nMode, c.nItem ? FindItemByNumber(c.nItem) : nullptr, [&](CWnd& dlg) {
            SetControlText(dlg, IDC_FACIL_ITEM_NAME, c.pszName);
            // Text can be set in a disabled field too. For item 140, where only the header is
            // open, the rows therefore repeat the item's own name and number.
            SetControlText(dlg, IDC_FACIL_ITEM_NUMBER, c.pszNumber);
            SetControlText(dlg, IDC_FACIL_ITEM_HEADER, c.pszHeader);
            ClickButton(dlg, IDC_FACIL_ITEM_OK);
            // After a refusal the dialog is still open and has to be cancelled for DoModal to
            // return; the result tells whether that was the case.
            bOpenAfterOk = CancelIfOpen(dlg, IDC_FACIL_ITEM_CANCEL);
        });
        ExpectOutcome(nResult, bOpenAfterOk, c.nMessage, c.pszArg);
    }
    // What the accepted cases stored.
    EXPECT_EQ("BETA", std::string(FindItemByNumber(6)->GetName().GetString()));
    // Item 140 is a standard item, yet its column header can be changed in mode 2.
    EXPECT_EQ("XF5", std::string(FindItemByNumber(140)->GetColumnHeader().GetString()));
    FacilItem* pNew = FindItemByNumber(200);
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ("NEWHDR", std::string(pNew->GetColumnHeader().GetString()));
    // The accepted add must also show up in the page's list, not only in the model.
    EXPECT_EQ(LB_ERR != m_page.m_list.FindStringExact(-1, "<200> NEWONE"), true);
}

TEST_F(ItemDialog, ViewOkActsAsCancel)
{
    FacilItem* pItem = FindItemByNumber(131);
    // In view mode the OK button ends the dialog with IDCANCEL, so a caller that tests for IDOK
    // sees no change.
    EXPECT_EQ(IDCANCEL, Run(3, pItem, [&](CWnd& dlg) { ClickButton(dlg, IDC_FACIL_ITEM_OK); }));
}

TEST_F(ItemDialog, FlagsComeFromTheFormatAndTheTwoBoxes)
{
    // The two bits are the reverse of the boxes: clearing the printable box sets 0x20 and clearing
    // the other sets 0x40. With format 2 and both boxes cleared the flags are 2 | 0x60, or 0x62.
    struct Case {
        const char* id;
        bool bPrintable;
        bool bCrlf;
        int nFlags;
    } cases[] = {
        {"both", true, true, 2},
        {"not-printable", false, true, 2 | 0x20},
        {"crlf-not-interpreted", true, false, 2 | 0x40},
        {"neither", false, false, 2 | 0x60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The same item goes through all the rows, so an old bit has to be cleared as well as a
        // new one set: after "not-printable" the next row must lose 0x20 while it gains 0x40.
        FacilItem* pItem = FindItemByNumber(3);
        Run(1, pItem, [&](CWnd& dlg) {
            SelectComboValue(dlg, IDC_FACIL_ITEM_FORMAT, 2);
            dlg.CheckDlgButton(IDC_FACIL_ITEM_PRINTABLE, c.bPrintable ? BST_CHECKED : BST_UNCHECKED);
            dlg.CheckDlgButton(IDC_FACIL_ITEM_CRLF, c.bCrlf ? BST_CHECKED : BST_UNCHECKED);
            ClickButton(dlg, IDC_FACIL_ITEM_OK);
        });
        EXPECT_EQ(c.nFlags, pItem->GetFlags());
        // And they come back into the boxes.
        Run(1, pItem, [&](CWnd& dlg) {
            EXPECT_EQ(c.bPrintable, dlg.IsDlgButtonChecked(IDC_FACIL_ITEM_PRINTABLE) == BST_CHECKED);
            EXPECT_EQ(c.bCrlf, dlg.IsDlgButtonChecked(IDC_FACIL_ITEM_CRLF) == BST_CHECKED);
            // The format is read without the two bits; 0x62 must still select value 2 in the list.
            EXPECT_EQ(2, ComboValue(dlg, IDC_FACIL_ITEM_FORMAT));
            dlg.SendMessage(WM_COMMAND, IDC_FACIL_ITEM_CANCEL);
        });
    }
}

// The format list at open is the item's own type's: a "Float" item and a
// text item under "Level" keep their formats through a comment edit.
TEST_F(ItemDialog, AnEditKeepsTheItemsOwnFormat)
{
    // Item 4 pairs format 16 with length 8, and item 5 pairs format 8 with length 40.
    struct Case {
        int nItem;
        int nFlags;
        int nLength;
    } cases[] = {{4, 16, 8}, {5, 8, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nItem);
        FacilItem* pItem = FindItemByNumber(c.nItem);
        Run(1, pItem, [&](CWnd& dlg) {
            // Checked before the edit, because OK stores what the format list has selected; a
            // wrong selection at open would be written into the item.
            EXPECT_EQ(c.nFlags, ComboValue(dlg, IDC_FACIL_ITEM_FORMAT));
            SetControlText(dlg, IDC_FACIL_ITEM_COMMENT, "edited");
            ClickButton(dlg, IDC_FACIL_ITEM_OK);
        });
        EXPECT_EQ(c.nFlags, pItem->GetFlags());
        // Picking a text type by hand sets the length to 0. Opening the dialog must not do that to
        // item 5, whose 40 has to survive.
        EXPECT_EQ(c.nLength, pItem->GetLength());
        EXPECT_EQ("edited", std::string(pItem->GetComment().GetString()));
    }
}

TEST_F(ItemDialog, AnEmptyHeaderTakesTheNameWhenTheNameLosesFocus)
{
    Run(0, nullptr, [&](CWnd& dlg) {
        SetControlText(dlg, IDC_FACIL_ITEM_NAME, "FRESH");
        // Setting the text moves no focus, so the notification that the name field lost it is sent
        // by hand.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FACIL_ITEM_NAME, EN_KILLFOCUS),
                        (LPARAM)::GetDlgItem(dlg.m_hWnd, IDC_FACIL_ITEM_NAME));
        EXPECT_EQ("FRESH", ControlText(dlg, IDC_FACIL_ITEM_HEADER));
        SetControlText(dlg, IDC_FACIL_ITEM_NAME, "OTHER");
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FACIL_ITEM_NAME, EN_KILLFOCUS),
                        (LPARAM)::GetDlgItem(dlg.m_hWnd, IDC_FACIL_ITEM_NAME));
        // The header is no longer empty, so the second name leaves it alone. A header the user has
        // typed is kept in the same way.
        EXPECT_EQ("FRESH", ControlText(dlg, IDC_FACIL_ITEM_HEADER));
        dlg.SendMessage(WM_COMMAND, IDC_FACIL_ITEM_CANCEL);
    });
}

// Adds nothing to ItemDialog; it only gives the page's tests a suite name of their own on the same
// setup.
class ItemsPage : public ItemDialog {};

TEST_F(ItemsPage, ListsInItemOrderAndPlacesLaterEntriesByText)
{
    // Read through the sheet's active page, which also shows that the opened Items page is the
    // active one.
    std::vector<std::string> texts = ListTexts(*m_pSheet->GetActivePage(), IDC_FACIL_ITEMS_LIST);
    ASSERT_EQ(27u, texts.size());
    EXPECT_EQ("<  1> ALPHA", texts[0]);
    // Index 6 follows the six own items, so the standard items begin right behind them.
    EXPECT_EQ("<129> UCPU", texts[6]);
    EXPECT_EQ(0, m_page.m_list.GetCurSel());
    // The Add click below runs the dialog modally, so its script must be in place first.
    OnNextDialog([&](CWnd& dlg) {
        SetControlText(dlg, IDC_FACIL_ITEM_NAME, "NEWER");
        SetControlText(dlg, IDC_FACIL_ITEM_NUMBER, "100");
        SetControlText(dlg, IDC_FACIL_ITEM_HEADER, "NEWER");
        ClickButton(dlg, IDC_FACIL_ITEM_OK);
    });
    ClickButton(m_page, IDC_FACIL_ITEMS_ADD);
    texts = ListTexts(m_page, IDC_FACIL_ITEMS_LIST);
    // Placed by its text: "<100>" sorts before "<129>" but after "<  6>".
    int nSel = m_page.m_list.GetCurSel();
    ASSERT_GE(nSel, 0);
    // The order is that of text, not of numbers: a space sorts before '1', so "<  6>" precedes
    // "<100>", and '0' before '2' puts "<100>" ahead of "<129>".
    EXPECT_EQ("<100> NEWER", texts[nSel]);
    EXPECT_EQ("<  6> SPARE", texts[nSel - 1]);
    // The new item is an own item, ahead of the standard items.
    EXPECT_EQ(FindItemByNumber(100), GetFacilItemList()->GetAt(GetFacilItemList()->FindIndex(6)));
}

TEST_F(ItemsPage, RemoveOnlyForAnUnusedOwnItem)
{
    // ALPHA is an own item but in use, SPARE is own and unused, and the other two are standard
    // items. Only SPARE meets both conditions, while Edit is open for all four.
    struct Case {
        const char* pszText;
        bool bRemove;
    } cases[] = {{"<  1> ALPHA", false}, {"<  6> SPARE", true}, {"<129> UCPU", false}, {"<140> CROSS_FAC_5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        int nIndex = m_page.m_list.FindStringExact(-1, c.pszText);
        // Stops the test if the entry is missing, so that LB_ERR is not passed on as an index.
        ASSERT_NE(LB_ERR, nIndex);
        SelectListEntry(m_page, IDC_FACIL_ITEMS_LIST, nIndex);
        EXPECT_TRUE(IsEnabled(m_page, IDC_FACIL_ITEMS_EDIT));
        EXPECT_EQ(c.bRemove, IsEnabled(m_page, IDC_FACIL_ITEMS_REMOVE));
    }
    // The loop ended on item 140, so SPARE has to be selected again before Remove.
    SelectListEntry(m_page, IDC_FACIL_ITEMS_LIST, m_page.m_list.FindStringExact(-1, "<  6> SPARE"));
    ClickButton(m_page, IDC_FACIL_ITEMS_REMOVE);
    EXPECT_EQ(nullptr, FindItemByNumber(6));
    EXPECT_EQ(LB_ERR, m_page.m_list.FindStringExact(-1, "<  6> SPARE"));
    // The removal leaves nothing selected, which disables both buttons.
    EXPECT_FALSE(IsEnabled(m_page, IDC_FACIL_ITEMS_EDIT));
    EXPECT_FALSE(IsEnabled(m_page, IDC_FACIL_ITEMS_REMOVE));
}

TEST_F(ItemsPage, MsbPathOnlyWhileAnItemHasAnMsbUsageAndApplyClearsTheTexts)
{
    // The texts set on the page are what the MSB dialog shows when it opens, as the check of the
    // product field confirms.
    m_page.SetMsbTexts("PRODMSG", "PRD");
    EXPECT_TRUE(IsEnabled(m_page, IDC_FACIL_ITEMS_MSB));   // item 6 is "MSB Code"
    OnNextDialog([&](CWnd& dlg) {
        EXPECT_EQ("PRODMSG", ControlText(dlg, IDC_FACIL_MSB_PRODUCT));
        SetControlText(dlg, IDC_FACIL_MSB_FACILITY, "ABCD");
        ClickButton(dlg, IDOK);   // four characters are refused
        // The refusal shows one message box and leaves the dialog open, so the script can enter a
        // valid text of three characters and press OK again.
        EXPECT_EQ(1u, FxTestHook::GetMessageBoxes().size());
        SetControlText(dlg, IDC_FACIL_MSB_FACILITY, "XYZ");
        ClickButton(dlg, IDOK);
    });
    ClickButton(m_page, IDC_FACIL_ITEMS_MSB);
    EXPECT_STREQ("XYZ", m_page.GetMsbFacility());
    // Item 6 still has an MSB usage here, so applying keeps both texts.
    EXPECT_TRUE(m_page.ApplyMsbTexts());
    EXPECT_STREQ("PRODMSG", m_page.GetMsbProduct());

    // Without an item of usage 5 or 6 the button goes and OK clears the texts.
    FindItemByNumber(6)->SetUsage(2);
    // The usage was changed in the model directly, of which the page gets no word, so the buttons
    // have to be refreshed by hand.
    m_page.UpdateButtons();
    EXPECT_FALSE(IsEnabled(m_page, IDC_FACIL_ITEMS_MSB));
    // Applying succeeds in this case too; what differs is that both texts come back empty.
    EXPECT_TRUE(m_page.ApplyMsbTexts());
    EXPECT_STREQ("", m_page.GetMsbProduct());
    EXPECT_STREQ("", m_page.GetMsbFacility());
}

}  // namespace
