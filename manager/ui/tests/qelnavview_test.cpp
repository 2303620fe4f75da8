// The navigator over a seeded repository: the items, pictures, kinds, data
// words and bold root that AddNode builds for each kind of node; the
// remembered selection and what it tells the property view; the view
// hints that patch the tree; the context menus of a right click; and a
// refresh that cannot reach the console.
#include "qelnavfixture.h"

#include "qelcollection.h"
#include "qeleventset.h"
#include "qelnavview.h"
#include "qeldetailslist.h"
#include "qelpropview.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelstatements.h"

#include <algorithm>
#include <functional>

namespace qeltest {
namespace {

using Lines = std::vector<std::string>;

// The first line of a dump of any tree that has been reset, whatever nodes follow; the expected
// trees put it in front of their own lines.
const char* const kRoot = "Collections kind=9 image=4 data=0 bold";

// Opens the main window in SetUp, so a test body starts with live views and an empty navigator. A
// test then fills the tree through StartTree and AddNode, which needs no console, or through
// Refresh, which does.
class Navigator : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenWindow();
    }
    // The root alone, as a refresh starts before it asks the console for
    // the nodes.
    void StartTree()
    {
        // The log is cleared after the reset, so that what a test finds in it comes from the steps
        // that follow.
        m_pNav->ResetTree();
        PumpUntilIdle();
        ClearLog();
    }
    // Stands in for one node of the console's answer: the services are those the console would
    // list, and AddNode compares them with the repository's. TRUE is expected even for a node that
    // gets no item, as gamma shows.
    void AddNode(const char* node, std::vector<const char*> services)
    {
        CStringList list;
        for (const char* s : services)
            list.AddTail(s);
        EXPECT_TRUE(m_pNav->AddNode(node, list)) << node;
        PumpUntilIdle();
    }
    // A node and products to show the hints on: alpha with kernel, onyx and test.
    void AlphaTree()
    {
        StartTree();
        // Both of alpha's seeded services are named, so none is set inactive or deleted and the
        // tests start from a fully active node.
        AddNode("alpha", {"onyx", "test"});
    }
};

// Compares the whole tree, including the order of the items, with the expected one for each case.
// AddNode also writes to the repository, setting services inactive or deleting them, so no case
// may build on the state another has left.
TEST_P(Navigator, AddNodeShowsEachKindOfNode)
{
    struct Case {
        const char* id;
        // Changes the seeded repository before the node is added; null leaves the seed as it is.
        std::function<void(Navigator&)> setup;
        const char* node;
        std::vector<const char*> services;
        Lines tree;                 // below the root
        Lines logged;               // lines that must be among the log
        BOOL activeNode;
    };
    // In these lines kind 1 is a node, 2 a product, 4 a service, and 7 and 8 a collection. An
    // inactive item has another picture: 10 instead of 0 for a node, 14 instead of 6 for a
    // product, 13 instead of 3 for a service. The data word is the number of the home: 1 for
    // alpha's items, 3 for beta's, and 2 for col_d, which lies in a second home of alpha. Service
    // names match without regard to case, as ONYX finds onyx.
    const Case cases[] = {
        {"active-node-with-known-services", nullptr, "alpha", {"ONYX", "test"},
         {"  alpha kind=1 image=0 data=1",
          "    kernel kind=2 image=6 data=1",
          "      col_a kind=8 image=1 data=1",
          "      col_b kind=7 image=2 data=1",
          "    onyx kind=4 image=3 data=1",
          "      col_a kind=8 image=1 data=1",
          "    test kind=4 image=3 data=1"},
         {"Navigator Refresh: No Products Discovered for alpha:/opt/ardune2\n",
          "Navigator Refresh: Product kernel Added.\n",
          "Navigator Refresh: No Collections Discovered for alpha:/opt/ardune:test\n"},
         TRUE},
        {"inactive-node-greys-its-products", nullptr, "beta", {"onyx"},
         {"  beta kind=1 image=10 data=3",
          "    kernel kind=2 image=14 data=3",
          "      col_c kind=8 image=1 data=3",
          "    onyx kind=4 image=13 data=3"},
         {}, FALSE},
        {"discovery-pending-node-is-inactive",
         [](Navigator& t) { t.Exec(QELSql::NodeSetStatus, {T("alpha"), I(0x11)}); }, "alpha", {"onyx", "test"},
         {"  alpha kind=1 image=10 data=1",
          "    kernel kind=2 image=14 data=1",
          "      col_a kind=8 image=1 data=1",
          "      col_b kind=7 image=2 data=1",
          "    onyx kind=4 image=13 data=1",
          "      col_a kind=8 image=1 data=1",
          "    test kind=4 image=13 data=1"},
         {}, FALSE},
        {"node-without-products-gets-no-item", nullptr, "gamma", {},
         {},
         {"Node gamma doesn't have any discovered products or services\n"}, FALSE},
        {"unknown-service-with-collections-turns-inactive", nullptr, "alpha", {"test"},
         {"  alpha kind=1 image=0 data=1",
          "    kernel kind=2 image=6 data=1",
          "      col_a kind=8 image=1 data=1",
          "      col_b kind=7 image=2 data=1",
          "    onyx kind=4 image=13 data=1",
          "      col_a kind=8 image=11 data=1",
          "    test kind=4 image=3 data=1"},
         {"Tavo Discovery: Service onyx Set Inactive\n"}, TRUE},
        {"unknown-service-without-collections-is-removed", nullptr, "alpha", {"onyx"},
         {"  alpha kind=1 image=0 data=1",
          "    kernel kind=2 image=6 data=1",
          "      col_a kind=8 image=1 data=1",
          "      col_b kind=7 image=2 data=1",
          "    onyx kind=4 image=3 data=1",
          "      col_a kind=8 image=1 data=1"},
         {"Tavo Discovery: Service test is not known by Tavo and has no collections.\n",
          "Tavo Discovery: Service test Deleted from Trace repository.\n"},
         TRUE},
        {"same-product-in-two-homes-is-one-item",
         [](Navigator& t) {
             // Registers kernel a second time, in home 2. The tree must still show one kernel
             // item, with data word 1 from the first home, while col_d beneath it keeps its own 2.
             t.Exec(QELSql::FdfFileRepositoryInsert, {T("kernel"), T("extra"), I(2), T("Extra"), T("extra.fdf"),
                                                      I(0), I(1), T("1.0"), T("1"), T("Ardune")});
             t.Exec(QELSql::CollectionRepositoryInsert,
                    {T("col_d"), I(2), I(2), T("fourth"), T(""), T("cold.dat"), I(10), T(""),
                     R(std::string(1, '\0')), T(""), I(0), I(0), I(0), T("alpha"), I(60)});
             // Ties collection 4, the col_d just inserted, to the product kernel; without this
             // usage row nothing would place it under the kernel item.
             t.Exec(QELSql::EventSetMgrInsertUsage, {I(4), T("kernel"), T("extra")});
         },
         "alpha", {"onyx", "test"},
         {"  alpha kind=1 image=0 data=1",
          "    kernel kind=2 image=6 data=1",
          "      col_a kind=8 image=1 data=1",
          "      col_b kind=7 image=2 data=1",
          "      col_d kind=7 image=2 data=2",
          "    onyx kind=4 image=3 data=1",
          "      col_a kind=8 image=1 data=1",
          "    test kind=4 image=3 data=1"},
         {}, TRUE},
        {"product-and-service-of-one-name-are-two-items",
         [](Navigator& t) {
             // Makes onyx a product of home 1 while it stays a service there. The two differ in
             // kind, 2 and 4, so they are separate items, and col_a appears under both.
             t.Exec(QELSql::FdfFileRepositoryInsert, {T("onyx"), T("os"), I(1), T("OS side"), T("onyxos.fdf"),
                                                      I(0), I(1), T("1.0"), T("1"), T("Ardune")});
         },
         "alpha", {"onyx", "test"},
         {"  alpha kind=1 image=0 data=1",
          "    kernel kind=2 image=6 data=1",
          "      col_a kind=8 image=1 data=1",
          "      col_b kind=7 image=2 data=1",
          "    onyx kind=2 image=6 data=1",
          "      col_a kind=8 image=1 data=1",
          "    onyx kind=4 image=3 data=1",
          "      col_a kind=8 image=1 data=1",
          "    test kind=4 image=3 data=1"},
         {}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The test framework calls SetUp and TearDown once for the whole test, so the loop does it
        // again for each case to get a fresh seed and window. The first pass throws away the
        // window opened before the body began.
        TearDown();
        SetUp();
        // Runs ahead of StartTree, so that whatever the change logs is cleared away before the
        // node is added.
        if (c.setup)
            c.setup(*this);
        StartTree();
        AddNode(c.node, c.services);
        Lines expected = {kRoot};
        expected.insert(expected.end(), c.tree.begin(), c.tree.end());
        EXPECT_EQ(expected, Dump());
        // These lines have to be among those logged; other lines may stand between or around them.
        for (const std::string& line : c.logged)
            EXPECT_TRUE(Logged(line)) << line;
        // False for beta, for a node whose discovery is pending and for gamma, which gets no item
        // at all.
        EXPECT_EQ(c.activeNode, m_pNav->HasActiveNode());
        EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    }
}

// Looks at the table instead of the tree: a service that is only hidden from the navigator would
// still have its row here.
TEST_P(Navigator, ARemovedServiceIsGoneFromTheRepositoryAndAKeptOneIsInactive)
{
    StartTree();
    // The console's list names neither seeded service, so onyx and test are both unknown to it and
    // take the two different ways out.
    AddNode("alpha", {"nothing-known"});
    // test had no collections: deleted; onyx is traced by col_a: kept, inactive.
    EXPECT_EQ(Rows({{"onyx", "0"}}),
              Query("SELECT service_name, service_active FROM qel_cli_service WHERE environment_id = 1", {}, "TI"));
}

// A service the console does not know goes only when it is certain that no
// collection traces it and its row is really gone.  When the repository
// answers the check with a failure (here the delete is refused; an
// unreadable count takes the same way) nothing was deleted: the service is
// kept and shown inactive.
TEST_P(Navigator, AnUnknownServiceThatCouldNotBeCheckedIsKeptInactive)
{
    // The trigger makes SQLite abort the delete statement, so the row of test stays although the
    // navigator tries to remove it.
    db_->Exec("CREATE TRIGGER qel_test_keep_service BEFORE DELETE ON qel_cli_service "
              "BEGIN SELECT RAISE(ABORT, 'service kept'); END");
    StartTree();
    // Leaves out test, which no collection traces; without the trigger this is the call that
    // deletes it.
    AddNode("alpha", {"onyx"});
    EXPECT_EQ(Rows({{"onyx", "1"}, {"test", "0"}}),
              Query("SELECT service_name, service_active FROM qel_cli_service WHERE environment_id = 1 "
                    "ORDER BY service_name", {}, "TI"));
    // Searches for the complete line, indent included, so the item must be at the service level
    // with picture 13.
    const std::vector<std::string> tree = Dump();
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "    test kind=4 image=13 data=1"))
        << "shown with the inactive service image";
    EXPECT_TRUE(Logged("Tavo Discovery: Service test Set Inactive\n"));
    EXPECT_FALSE(Logged("Tavo Discovery: Service test Deleted from Trace repository.\n"));
}

// Checks the answers first with nothing selected, then for one item of each kind, and after each
// selection looks at what the property view shows.
TEST_P(Navigator, SelectionAnswersAndReachesThePropertyView)
{
    AlphaTree();
    // Clears the selection, since the getters have fixed answers for that state: active, -1 for
    // kind and picture, and empty texts.
    m_pNav->GetTreeCtrl().SelectItem(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(nullptr, m_pNav->GetSelectedItemData());
    EXPECT_TRUE(m_pNav->IsSelectedActive()) << "no selection counts as active";
    EXPECT_EQ(-1, m_pNav->GetSelectedKind());
    EXPECT_EQ(-1, m_pNav->GetSelectedImage());
    EXPECT_STREQ("", m_pNav->GetSelectedText().GetString());
    EXPECT_STREQ("", m_pNav->GetSelectedHome().GetString());

    struct Case {
        const char* path;
        const char* text;
        const char* node;
        int kind;
        int image;
        const char* home;
        bool sheet;                 // the property view shows the collection sheet
    };
    // The node name is that of the node above the item, so alpha/onyx/col_a answers alpha, while
    // the root has no node and answers its own text. The sheet is expected for the two collections
    // alone.
    const Case cases[] = {
        {"", "Collections", "Collections", 9, 4, "", false},
        {"alpha", "alpha", "alpha", 1, 0, "/opt/ardune", false},
        {"alpha/kernel", "kernel", "alpha", 2, 6, "/opt/ardune", false},
        {"alpha/onyx", "onyx", "alpha", 4, 3, "/opt/ardune", false},
        {"alpha/kernel/col_b", "col_b", "alpha", 7, 2, "/opt/ardune", true},
        {"alpha/onyx/col_a", "col_a", "alpha", 8, 1, "/opt/ardune", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Select(c.path);
        EXPECT_STREQ(c.text, m_pNav->GetSelectedText().GetString());
        EXPECT_STREQ(c.node, m_pNav->GetSelectedNodeName().GetString());
        EXPECT_EQ(c.kind, m_pNav->GetSelectedKind());
        EXPECT_EQ(c.image, m_pNav->GetSelectedImage());
        EXPECT_TRUE(m_pNav->IsSelectedActive());
        // The getter hands out the very object stored in the tree item, not a copy, so the two
        // pointers must be equal.
        EXPECT_EQ(m_pNav->GetTreeCtrl().GetItemData(Find(c.path)), (DWORD_PTR)m_pNav->GetSelectedItemData());
        EXPECT_EQ(c.sheet, m_pProp->IsSheetShown() != FALSE);
        EXPECT_FALSE(m_pProp->IsBannerShown());
        if (c.kind != 9) {  // the root's data word 0 names no home
            EXPECT_STREQ(c.home, m_pNav->GetSelectedHome().GetString());
        }
        EXPECT_EQ(::GetFocus(), m_pNav->GetSafeHwnd()) << "the tree takes the focus back";
    }
}

// Activity is read from the selected item's own picture. Beta is inactive in the seed, so its
// node, product and service have pictures 10, 14 and 13, but col_c below them has picture 1 and
// counts as active.
TEST_P(Navigator, InactiveItemsAreNotActiveSelections)
{
    StartTree();
    AddNode("beta", {"onyx"});
    for (const char* path : {"beta", "beta/kernel", "beta/onyx"}) {
        SCOPED_TRACE(path);
        Select(path);
        EXPECT_FALSE(m_pNav->IsSelectedActive());
    }
    Select("beta/kernel/col_c");
    EXPECT_TRUE(m_pNav->IsSelectedActive()) << "a collection's own picture decides";
}

// A collection built as the wizard builds it, with event-set choices of
// the given products.
struct NewCollection {
    CObList choices;
    QELCollection* collection;
    // The choices are filled in before the collection is built, because its constructor is given
    // their list.
    NewCollection(const char* name, const char* node, std::vector<const char*> products)
    {
        for (const char* p : products)
            choices.AddTail(new QELEventSetChoice(p, "base", "f.fdf", "1", 1, "1.0"));
        collection = new QELCollection(name, node, "/opt/ardune", "", "", "", "", "", "", "", "No", "", "",
                                       &choices, nullptr, nullptr);
    }
    // The collection goes first, so that it does not outlive the choices it was built from. A
    // CObList frees its nodes but not the objects they point to, so the choices are deleted one by
    // one; GetNext moves pos on before the object is gone.
    ~NewCollection()
    {
        delete collection;
        for (POSITION pos = choices.GetHeadPosition(); pos != nullptr;)
            delete choices.GetNext(pos);
    }
};

// Follows one new collection through the view hints: inserted, given other pictures, deleted, and
// then asked for again when it is no longer in the tree.
TEST_P(Navigator, HintsPatchTheCollectionItems)
{
    AlphaTree();
    // ALPHA has to match the node alpha despite its case. Of the three products, missing has no
    // item in the tree and is passed over, so two items are added and not three.
    NewCollection fresh("col_new", "ALPHA", {"onyx", "kernel", "missing"});
    QELCollection* pNew = fresh.collection;

    // Hint 1 inserts the collection, once under each of its products that the tree shows.
    m_pNav->OnUpdate(nullptr, 1, pNew);
    EXPECT_EQ((Lines{kRoot,
                     "  alpha kind=1 image=0 data=1",
                     "    kernel kind=2 image=6 data=1",
                     "      col_a kind=8 image=1 data=1",
                     "      col_b kind=7 image=2 data=1",
                     "      col_new kind=8 image=1 data=1",
                     "    onyx kind=4 image=3 data=1",
                     "      col_a kind=8 image=1 data=1",
                     "      col_new kind=8 image=1 data=1",
                     "    test kind=4 image=3 data=1"}),
              Dump());

    // The answer is the first item in the order of the tree: the one under kernel, although the
    // collection names onyx first.
    QELTreeItem* pFirst = m_pNav->GetCollectionItemData(pNew);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(m_pNav->GetTreeCtrl().GetItemData(Find("alpha/kernel/col_new")), (DWORD_PTR)pFirst);

    struct Step {
        const char* id;
        int image;
        int kind;       // of both items afterwards
    };
    // The steps build on one another, so their order matters. Picture 12 turns kind 8 into 7, and
    // the last step shows that going back to picture 1 leaves the kind at 7.
    const Step steps[] = {
        {"image-9-keeps-the-kind", 9, 8},
        {"image-11-keeps-the-kind", 11, 8},
        {"image-12-finishes", 12, 7},
        {"image-1-does-not-undo-it", 1, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        // One call has to change both items of the collection, which is why the loop below looks
        // at the two paths.
        EXPECT_TRUE(m_pNav->UpdateCollectionImage(pNew, s.image));
        for (const char* path : {"alpha/kernel/col_new", "alpha/onyx/col_new"}) {
            HTREEITEM h = Find(path);
            int image = -1, selected = -1;
            m_pNav->GetTreeCtrl().GetItemImage(h, image, selected);
            EXPECT_EQ(s.image, image) << path;
            // The selected picture must follow as well, or the item would change its look when the
            // user selects it.
            EXPECT_EQ(s.image, selected) << path;
            EXPECT_EQ(s.kind, reinterpret_cast<QELTreeItem*>(m_pNav->GetTreeCtrl().GetItemData(h))->GetKind());
        }
    }

    // Hint 3 takes out all items of the collection, not just the first one found.
    m_pNav->OnUpdate(nullptr, 3, pNew);
    EXPECT_EQ(nullptr, Find("alpha/kernel/col_new"));
    EXPECT_EQ(nullptr, Find("alpha/onyx/col_new"));
    EXPECT_EQ(7, pFirst->GetKind()) << "the data object outlives its tree item";
    ClearLog();
    // The node is still there but the collection is not, so the call returns FALSE and logs
    // Collection Not Found; the next test gets Node Not Found instead.
    EXPECT_FALSE(m_pNav->DeleteCollectionItems(pNew));
    EXPECT_TRUE(Logged("Error Deleting Collection From Navigator: Collection Not Found"));
    EXPECT_EQ(nullptr, m_pNav->GetCollectionItemData(pNew));
    EXPECT_TRUE(Logged("Error Getting Collection Info From Navigator: Collection Not Found"));
    EXPECT_FALSE(m_pNav->UpdateCollectionImage(pNew, 2));
}

// Each hint must leave the tree as it was and say in the log which operation found no node.
TEST_P(Navigator, HintsForAnUnknownNodeOrObjectChangeNothing)
{
    AlphaTree();
    const Lines before = Dump();
    // The product kernel does exist under alpha, so a search by product alone would put col_x
    // there. The node delta has no item, and that has to stop it.
    NewCollection stray("col_x", "delta", {"kernel"});
    struct Case {
        const char* id;
        LPARAM hint;
        const char* logged;
    };
    // The hint numbers are 1 for insert, 2 for update and 3 for delete, each with its own message.
    const Case cases[] = {
        {"insert", 1, "Error Inserting New Collection Into Navigator: Node Not Found"},
        {"update", 2, "Error Updating Status of Collection in Navigator: Node Not Found"},
        {"delete", 3, "Error Deleting Collection From Navigator: Node Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClearLog();
        m_pNav->OnUpdate(nullptr, c.hint, stray.collection);
        EXPECT_EQ(before, Dump());
        EXPECT_TRUE(Logged(c.logged));
    }
    ClearLog();
    EXPECT_EQ(nullptr, m_pNav->GetCollectionItemData(stray.collection));
    EXPECT_TRUE(Logged("Error Getting Collection Info From Navigator: Node Not Found"));

    // Another record as hint object, and none at all, leave the tree alone.
    QELObject other("col_a", 2);
    // Its name is that of a collection in the tree, so nothing but the type of the object keeps
    // the delete hint from removing col_a.
    m_pNav->OnUpdate(nullptr, 3, &other);
    m_pNav->OnUpdate(nullptr, 3, nullptr);
    EXPECT_EQ(before, Dump());

    // Not even the root is left now, so the search has no item to start from and must answer
    // FALSE.
    m_pNav->GetTreeCtrl().DeleteAllItems();
    EXPECT_FALSE(m_pNav->UpdateCollectionImage(stray.collection, 2)) << "an empty tree";
}

// Right-clicks at a point of the navigator's client area, as the mouse
// does: the control tracks the button until it is released.
void RightClick(CWnd* pWnd, CPoint pt)
{
    LPARAM lParam = MAKELPARAM(pt.x, pt.y);
    // The release is posted before the press is sent. The tree control handles the press in a loop
    // that waits for the button's release and SendMessage does not return until that loop ends, so
    // the other order would hang the test.
    pWnd->PostMessage(WM_RBUTTONUP, 0, lParam);
    pWnd->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, lParam);
    PumpUntilIdle();
}

// The frame owns the popup menus and records the ids of each as it opens, then closes it, so the
// test compares lists of ids and needs no one to answer a menu.
TEST_P(Navigator, RightClickOpensTheMenuOfTheItemKind)
{
    AlphaTree();
    // The 0 stands for the separator, as the frame records it.
    const std::vector<UINT> collectionMenu = {ID_QEL_COLLECTION_NEW, ID_QEL_COLLECTION_LIKE,
                                              ID_QEL_COLLECTION_STOP, ID_QEL_COLLECTION_FORMAT,
                                              ID_QEL_VIEW_FORMATTED, 0, ID_QEL_COLLECTION_DELETE,
                                              ID_QEL_DELETE_FORMATTED, ID_QEL_DELETE_FILES};
    const std::vector<UINT> createMenu = {ID_QEL_COLLECTION_NEW};
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    // An item below a collapsed parent has no rectangle, and GetItemRect would fail for it; the
    // three are opened so that col_b can be clicked.
    for (const char* path : {"alpha", "alpha/kernel", "alpha/onyx"})
        tree.Expand(Find(path), TVE_EXPAND);
    PumpUntilIdle();
    struct Case {
        const char* path;
        std::vector<UINT> menu;
    };
    const Case cases[] = {
        {"", createMenu},
        {"alpha", createMenu},
        {"alpha/onyx", createMenu},
        {"alpha/kernel/col_b", collectionMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_pFrame->m_menus.clear();
        HTREEITEM h = Find(c.path);
        CRect rc;
        // TRUE asks for the rectangle of the text alone, so a point 3 to the right and 2 down from
        // its corner lies on the label.
        ASSERT_TRUE(tree.GetItemRect(h, &rc, TRUE));
        RightClick(m_pNav, CPoint(rc.left + 3, rc.top + 2));
        ASSERT_EQ(1u, m_pFrame->m_menus.size());
        EXPECT_EQ(c.menu, m_pFrame->m_menus[0]);
        EXPECT_EQ(h, tree.GetSelectedItem()) << "the item becomes the selection";
        std::string last = c.path;
        // Cuts the path down to its last part. For alpha/kernel/col_b the last slash is at 12, so
        // the text from 13 on is col_b. For alpha there is no slash: rfind gives npos, adding 1
        // wraps it to 0, and the whole name remains.
        last = last.empty() ? "Collections" : last.substr(last.rfind('/') + 1);
        EXPECT_EQ(last, m_pNav->GetSelectedText().GetString());
    }

    // Below the last item, and on an item's indent, nothing opens.
    m_pFrame->m_menus.clear();
    CRect rcClient;
    m_pNav->GetClientRect(&rcClient);
    // Three pixels above the lower edge, which is empty ground because the window is 500 high and
    // the opened tree has few items.
    RightClick(m_pNav, CPoint(5, rcClient.bottom - 3));
    CRect rcItem;
    tree.GetItemRect(Find("alpha/kernel/col_b"), &rcItem, TRUE);
    // The height of col_b's line but at x 2, to the left of its label, where a click must not
    // count as one on the item.
    RightClick(m_pNav, CPoint(2, rcItem.top + 2));
    EXPECT_TRUE(m_pFrame->m_menus.empty());
}

// Calls OnInitialUpdate again for each stored rectangle and reads back where the frame has gone.
TEST_P(Navigator, TheFirstUpdatePlacesTheMainWindowAsStored)
{
    struct Case {
        const char* id;
        RECT stored;
        RECT placed;
    };
    // Edges are left, top, right, bottom. The first rectangle is 800 by 560 and is used as it is.
    // The second is 100 by 100 and grows to 710 by 490 with its upper left corner kept: 10 + 710 =
    // 720 and 20 + 490 = 510.
    const Case cases[] = {
        {"stored-rectangle", {30, 40, 830, 600}, {30, 40, 830, 600}},
        {"raised-to-the-least-size", {10, 20, 110, 120}, {10, 20, 720, 510}},
    };
    QELRegistrySettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        settings.SaveFrameRect(c.stored.left, c.stored.top, c.stored.right, c.stored.bottom);
        m_pNav->OnInitialUpdate();
        CRect rc;
        m_pFrame->GetWindowRect(&rc);
        EXPECT_EQ(CRect(c.placed), rc);
    }
}

// No console is started here, so Refresh has nothing to ask. It starts from a filled tree to show
// that the old nodes do not stay behind after the failure.
TEST_P(Navigator, ARefreshWithoutTheConsoleShowsMessage13AndKeepsTheRoot)
{
    AlphaTree();
    // Drops the message boxes recorded so far, so that the count below belongs to the refresh.
    FxTestHook::ClearRecords();
    EXPECT_FALSE(m_pNav->Refresh());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    // Two boxes in a fixed order: first the reason, that the console was not reached, then the
    // navigator's own warning.
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(-1, boxes[0].strText.Find("management console"));
    EXPECT_STREQ("The navigator could not be filled from the trace repository.", (LPCTSTR)boxes[1].strText);
    EXPECT_EQ((UINT)MB_ICONWARNING, boxes[1].nType);
    // The tree is reset before the console is asked, so what remains is the bare root.
    EXPECT_EQ((Lines{kRoot}), Dump());
    EXPECT_FALSE(m_pNav->HasActiveNode());
    EXPECT_TRUE(Logged("Updating Navigator View...\n"));

    // The Refresh command says so in the log as well.
    ClearLog();
    // Sent as a command message, so that the handler runs and not Refresh directly; the handler
    // adds the line checked next.
    m_pNav->SendMessage(WM_COMMAND, ID_QEL_REFRESH, 0);
    EXPECT_TRUE(Logged("Error Displaying Navigator Data."));
}

// The full path with a live console: Refresh fetches the nodes, brings the repository's node table
// in line with them, fills the tree and selects the root.
TEST_P(Navigator, ARefreshMirrorsTheConsolesNodesAndSelectsTheRoot)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    // Node roots the console accepts; the jobs that would use them never run.
    NavTestConsole console;
    std::string why;
    // The configuration differs from the seed on purpose: Alpha and ONYX are in another case,
    // delta is new and without a database, and gamma is left out.
    ASSERT_TRUE(console.Start("[node Alpha]\nroot = /tmp\ndatabase = onyx\ndatabase = test\n"
                              "[node beta]\nroot = /tmp\ndatabase = ONYX\n"
                              "[node delta]\nroot = /tmp\n",
                              &why))
        << why;
    // The result is kept and checked after Stop, because a failing ASSERT leaves the test at once
    // and would skip that call.
    const bool bRefreshed = m_pNav->Refresh() != FALSE;
    PumpUntilIdle();
    console.Stop();
    ASSERT_TRUE(bRefreshed);
    // beta is listed again, so active; delta is new and has no products;
    // gamma is no longer listed and has no collections, so it is gone.
    EXPECT_EQ((Lines{kRoot,
                     "  Alpha kind=1 image=0 data=1",
                     "    kernel kind=2 image=6 data=1",
                     "      col_a kind=8 image=1 data=1",
                     "      col_b kind=7 image=2 data=1",
                     "    onyx kind=4 image=3 data=1",
                     "      col_a kind=8 image=1 data=1",
                     "    test kind=4 image=3 data=1",
                     "  beta kind=1 image=0 data=3",
                     "    kernel kind=2 image=6 data=3",
                     "      col_c kind=8 image=1 data=3",
                     "    onyx kind=4 image=3 data=3"}),
              Dump());
    EXPECT_TRUE(m_pNav->HasActiveNode());
    // The selection must be on the root after a refresh, and the checks below look at its effect
    // on the property view.
    EXPECT_EQ(m_pNav->GetRootItem(), m_pNav->GetTreeCtrl().GetSelectedItem());
    EXPECT_EQ(9, m_pNav->GetSelectedKind());
    EXPECT_FALSE(m_pProp->IsBannerShown()) << "the root's selection reached the property view";
    EXPECT_EQ(3, m_pProp->GetDetailsList()->GetItemCount());
    EXPECT_TRUE(Logged("Node delta doesn't have any discovered products or services\n"));
    EXPECT_TRUE(Logged("Navigator View Update Complete\n"));
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    // The table keeps its own spelling alpha although the tree shows the console's Alpha. It has a
    // row for delta, which got no item, and none for gamma.
    EXPECT_EQ(Rows({{"alpha"}, {"beta"}, {"delta"}}),
              Query("SELECT node_name FROM qel_cli_node ORDER BY node_name", {}, "T"));
}

// Tests written with TEST_P run only when instantiated; this runs each of them once, on the SQLite
// backend.
INSTANTIATE_TEST_SUITE_P(Sqlite, Navigator, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace
}  // namespace qeltest

namespace qeltest {
namespace {

// Writes the screen pixels of pWnd's window rectangle to a bitmap file.
bool SaveWindowPicture(CWnd* pWnd, const std::string& file)
{
    // The rectangle is in screen coordinates and the pixels come from the screen itself, so the
    // window has to be visible and not covered when this is called.
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return SaveScreenPicture(rc, file);
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the two panes over the seed.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_P(Navigator, DISABLED_PictureOfTheNavigatorAndThePropertyView)
{
    AlphaTree();
    CStringList beta;
    beta.AddTail("onyx");
    m_pNav->AddNode("beta", beta);
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    // Parents are opened before their children, so that the collections show in the picture.
    for (const char* path : {"alpha", "alpha/kernel", "alpha/onyx", "beta", "beta/kernel"})
        tree.Expand(Find(path), TVE_EXPAND);
    // Selects the root, so that the property view has something to show.
    Select("");
    m_pFrame->SetWindowText("Ardune Trace Manager, Version 1.5.5");
    // Put on top of the other windows, since the picture is taken from the screen.
    m_pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 760, 360, SWP_SHOWWINDOW);
    // RDW_UPDATENOW paints the frame and all its children before the call returns, without waiting
    // for paint messages.
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpUntilIdle();
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    // The splitter covers the two panes, so the picture leaves out the frame's caption and border.
    // Without the variable the file is navigator.bmp in the current directory.
    EXPECT_TRUE(SaveWindowPicture(&m_pFrame->m_wndSplitter, file ? file : "navigator.bmp"));
}

}  // namespace
}  // namespace qeltest
