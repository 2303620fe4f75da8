// The collection window's tree on the test's own thread, over a collection
// the node's formatter wrote and a repository of categories and data views:
// what is shown for which collection, the expanded state stored by Close
// and by WM_CLOSE and read back, the double-click, Delete, and Recompute
// Statistics, and Create, Create Like and Preferences with the wizard and
// the dialog they run.
#include "kophosttest.h"
#include "kopmodaltest.h"

#include "fxtesthook.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopdoc.h"
#include "kopevent.h"
#include "kopmainframe.h"
#include "kopmultiview.h"
#include "koptopview.h"
#include "kopview.h"
#include "kopviewdefview.h"
#include "kopwizard.h"
#include "kydb.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"

namespace {

// Builds the row as plain text, so a name must not hold a single quote. The description is derived
// from the name: "shipped" gets "about shipped", which the Delete test looks for in the status
// bar. A state mask of 1 marks the views that Delete must leave alone, 0 a user's own.
std::string InsertView(int id, int facility, const char* minVersion, const char* name, int stateMask)
{
    return "INSERT INTO QEL_MULTI_VIEWS (MULTI_VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, "
           "PARENT_EVENT_NUM, VIEW_NAME, VIEW_DESCRIPTION, FULL_VIEW_DESC, STATE_MASK, VIEW_TYPE) VALUES (" +
           std::to_string(id) + ", 375904118, " + std::to_string(facility) + ", '" + minVersion + "', 0, '" + name +
           "', 'about " + name + "', '', " + std::to_string(stateMask) + ", 0)";
}

// Files one view under one category. The same view may be filed more than once: view 5 goes under
// 100 and 200, so the tree shows "saved" twice.
std::string MapView(int category, int view)
{
    return "INSERT INTO QEL_MVIEW_CATEGORY_MAP (VIEW_CAT_ID, MULTI_VIEW_ID) VALUES (" + std::to_string(category) +
           ", " + std::to_string(view) + ")";
}

// CAT_EXPANDED is written as 0, so a category added here starts collapsed, and a 1 found there
// later must have been stored by the window.
std::string InsertCategory(int id, int parent, const char* name)
{
    return "INSERT INTO QEL_VIEW_CATEGORY (VIEW_CAT_ID, PARENT_CAT_ID, CAT_NAME, CAT_DESC, CAT_EXPANDED) VALUES (" +
           std::to_string(id) + ", " + std::to_string(parent) + ", '" + name + "', '', 0)";
}

// Holds at most one collection window at a time. SetUp prepares the databases but opens nothing; a
// test calls Open before it uses Tree, Walk or Find, and may call Open again to look at the same
// repository through a fresh window.
class KopTree : public KopDatabaseTest {
protected:
    void SetUp() override
    {
        KopDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the lines below would run on a fixture that was never set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // The number given back identifies the formatted collection from here on: Open loads it
        // and the recompute test filters the target's tables by it.
        m_number = Format("tree", {kopfix::Segment(1)});
        // Both connections are made through the class, not through an object of this fixture, so
        // they last until TearDown disconnects them. They have to be up before EnsureViewTables
        // runs below.
        KYDB_Connection::ConnectToTarget(KYST_String(m_target->Connect()));
        KYDB_Connection::ConnectToRepository(KYST_String(m_repo->Connect()));
        // The view tables as a first load makes them, then our rows.
        KopCollection none(KYVA_Int(0), "", "");
        none.m_preProc.EnsureViewTables();
        // Categories 1, 15 and 100, named here as parents, are not inserted because
        // EnsureViewTables already made them. Views 5, 8 and 9 suit the collection. View 6 differs
        // only in its facility, 9 instead of 5, and view 7 only in asking for version 9.0, so each
        // checks one reason for being left out.
        const std::string rows[] = {
            InsertCategory(2, 1, "Top Statements"),
            InsertCategory(16, 15, "Top Waits"),
            InsertCategory(200, 100, "Mine"),
            InsertView(5, 5, "8.0", "saved", 0),
            InsertView(6, 9, "8.0", "other facility", 0),
            InsertView(7, 5, "9.0", "too new", 0),
            InsertView(8, 5, "7.3", "shipped", 1),
            InsertView(9, 5, "8.0", "statement totals", 1),
            MapView(100, 5), MapView(200, 5), MapView(100, 6), MapView(100, 7), MapView(100, 8), MapView(2, 9),
        };
        // The rows run in array order, so a category and a view exist before the map row that
        // refers to both.
        for (const std::string& sql : rows) m_repo->Exec(sql);
    }

    void TearDown() override
    {
        // The window goes while the connections its collection was loaded through are still up.
        // TearDown also runs after a SetUp that stopped early; Close then finds no frame and does
        // nothing.
        Close();
        KYDB_Connection::DisconnectTarget();
        KYDB_Connection::DisconnectRepository();
        KopDatabaseTest::TearDown();
    }

    // Loads the collection on this thread and opens its window hidden.
    void Open(int sqlDetail = 0, int waitDetail = 0)
    {
        // Lets a test loop over cases, each with its own window, without closing the last one
        // itself.
        Close();
        // Allocated here but not deleted by the fixture, which hands it to the document below.
        KopCollection* pCollection =
            new KopCollection(KYVA_Int(static_cast<int>(m_number)), "tree", KYST_String(m_target->Connect()));
        pCollection->Load();
        // Set after Load, so that the arguments win over what loading found, and before the frame
        // exists, so that the tree is first filled with these values. With both 0 only the saved
        // data views are listed.
        pCollection->m_bHasSqlDetail = sqlDetail;
        pCollection->m_bHasWaitDetail = waitDetail;
        m_template.reset(new CSingleDocTemplate(IDR_KOP_COLLECTION, RUNTIME_CLASS(KopDoc),
                                                RUNTIME_CLASS(KopMainFrame), RUNTIME_CLASS(KopView)));
        KopDoc* pDoc = static_cast<KopDoc*>(m_template->CreateNewDocument());
        // The document needs its collection before CreateNewFrame, because creating the frame also
        // creates the views that read it.
        pDoc->m_pCollection = pCollection;
        m_pFrame = static_cast<KopMainFrame*>(m_template->CreateNewFrame(pDoc, nullptr));
        ASSERT_NE(nullptr, m_pFrame);
        // Hidden: the views' first update is sent here, as showing would.
        m_template->InitialUpdateFrame(m_pFrame, pDoc, FALSE);
        // The first TRUE sends the message down through nested children, so panes inside splitters
        // get it too; the second limits it to windows that have a permanent CWnd object.
        m_pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        PumpPending();
    }

    // The frame is destroyed before its template, since an MFC document keeps a pointer to the
    // template that created it and uses it on its way out.
    void Close()
    {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        m_template.reset();
    }

    // Valid only between Open and the end of the window, as it goes through the frame pointer
    // without a check.
    KopView& Tree() { return *m_pFrame->GetTreePane(); }

    // The tree as text: one entry per item in display order, its depth in
    // blanks, its label, "/" and its image, "+" when expanded.
    std::vector<std::string> Walk()
    {
        std::vector<std::string> out;
        WalkFrom(Tree().GetTreeCtrl().GetRootItem(), 0, out);
        return out;
    }
    // Writes an item, then its children, then its next sibling; a null handle ends each level.
    // Children are listed even when their parent is collapsed, which is why "    saved/2" follows
    // a "  Mine/1" without a plus. At depth 1 with image 1, an expanded "Mine" reads "  Mine/1+".
    void WalkFrom(HTREEITEM hItem, int depth, std::vector<std::string>& out)
    {
        CTreeCtrl& tree = Tree().GetTreeCtrl();
        for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
            int image = -1, selected = -1;
            // Both images have to be fetched together, but only the normal one goes into the text.
            tree.GetItemImage(hItem, image, selected);
            bool expanded = (tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
            out.push_back(std::string(depth * 2, ' ') + (LPCTSTR)tree.GetItemText(hItem) + "/" +
                          std::to_string(image) + (expanded ? "+" : ""));
            WalkFrom(tree.GetChildItem(hItem), depth + 1, out);
        }
    }
    // The first item labelled label, in display order.
    HTREEITEM Find(const char* label) { return FindFrom(Tree().GetTreeCtrl().GetRootItem(), label); }
    // Searches an item's children before its next sibling and returns null when nothing matches.
    // For "saved" it therefore gives the entry directly under "Saved Data Views", not the one
    // inside "Mine".
    HTREEITEM FindFrom(HTREEITEM hItem, const char* label)
    {
        CTreeCtrl& tree = Tree().GetTreeCtrl();
        for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
            if (tree.GetItemText(hItem) == label) return hItem;
            if (HTREEITEM hFound = FindFrom(tree.GetChildItem(hItem), label)) return hFound;
        }
        return nullptr;
    }
    // One string per category, its number and its flag joined by a bar: "200|1" says that category
    // 200 was stored as expanded.
    std::vector<std::string> Expanded()
    {
        return RepoRows("SELECT VIEW_CAT_ID, CAT_EXPANDED FROM QEL_VIEW_CATEGORY ORDER BY VIEW_CAT_ID");
    }
    // Takes the WM_QUIT that ending the viewer posted to this thread.
    static bool QuitPosted()
    {
        MSG msg;
        // Removing the message matters: a WM_QUIT left in the queue would meet the message pump of
        // the next Open.
        return ::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }

    long m_number = -1;
    std::unique_ptr<CSingleDocTemplate> m_template;
    // Not owned: an MFC frame deletes itself once its window is destroyed. A test that ends the
    // window by another way than Close sets this to null, so that TearDown does not touch the old
    // object.
    KopMainFrame* m_pFrame = nullptr;
};

TEST_P(KopTree, ShowsTheCategoriesAndDataViewsOfTheCollection)
{
    struct Case {
        const char* id;
        int sql, wait;
        std::vector<std::string> tree;
    };
    // Views of another facility or above the collection's version are left
    // out; a view filed twice shows twice; statistics categories and their
    // children take image 0.
    const std::vector<std::string> saved = {
        "Saved Data Views/1+", "  saved/2", "  shipped/2", "  Mine/1", "    saved/2"};
    // The shipped shortcuts come first in their categories.
    std::vector<std::string> withSql = {"SQL Statement Statistics/0", "  Top SQL by Elapsed Time/2",
                                        "  Top SQL by Logical I/O/2",  "  Top SQL by Disk I/O/2",
                                        "  Top SQL by CPU/2",          "  Top Statements/0",
                                        "    statement totals/2"};
    std::vector<std::string> withWait = {"Wait Statistics/0", "  Longest Waits/2", "  Top Waits/0"};
    // Takes the first list by value, so withSql and withWait stay unchanged and can be used again
    // for the "both" case.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The SQL and wait branches are expected without a plus and "Saved Data Views" with one,
    // because category 100 is stored as expanded and 1 and 15 are not. "statement totals" is filed
    // only under category 2, so it appears only with SQL detail.
    const Case cases[] = {
        {"no-statistics", 0, 0, saved},
        {"sql-detail", 1, 0, join(withSql, saved)},
        {"wait-detail", 0, 1, join(withWait, saved)},
        {"both", 1, 1, join(join(withSql, withWait), saved)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open(c.sql, c.wait);
        EXPECT_EQ(c.tree, Walk());
        // The records are not cleared between cases, so a message box raised while opening any
        // window so far fails here.
        EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    }
}

TEST_P(KopTree, CloseAndWmCloseStoreTheExpandedStateThatTheNextTreeShows)
{
    Open();
    // Category 200 was inserted as collapsed, so the 1 expected below can only come from closing.
    Tree().GetTreeCtrl().Expand(Find("Mine"), TVE_EXPAND);
    m_pFrame->SendMessage(WM_COMMAND, ID_KOP_FILE_CLOSE);
    EXPECT_TRUE(QuitPosted()) << "Close ends the viewer";
    // Categories 1, 2, 15 and 16 have no place in a tree without statistics; their rows must come
    // through the close unchanged.
    EXPECT_EQ((std::vector<std::string>{"1|0", "2|0", "15|0", "16|0", "100|1", "200|1"}), Expanded());

    Open();
    EXPECT_EQ((std::vector<std::string>{"Saved Data Views/1+", "  saved/2", "  shipped/2", "  Mine/1+",
                                        "    saved/2"}),
              Walk());
    // Changes the state the other way, so that WM_CLOSE has something of its own to store: 200
    // goes from 1 back to 0.
    Tree().GetTreeCtrl().Expand(Find("Mine"), TVE_COLLAPSE);
    // The handle is copied first, because the frame object cannot be asked for it once WM_CLOSE
    // has ended the window.
    HWND hFrame = m_pFrame->m_hWnd;
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(QuitPosted());
    EXPECT_FALSE(::IsWindow(hFrame)) << "closing the window closes the document";
    m_pFrame = nullptr;
    EXPECT_EQ((std::vector<std::string>{"1|0", "2|0", "15|0", "16|0", "100|1", "200|0"}), Expanded());
}

TEST_P(KopTree, DoubleClickOnACategoryNeitherExpandsNorOpens)
{
    Open();
    CTreeCtrl& tree = Tree().GetTreeCtrl();
    // One category and one data view. For both, the check is that the tree reads the same after
    // the double-click as before.
    for (const char* label : {"Mine", "shipped"}) {
        SCOPED_TRACE(label);
        RECT rc;
        // TRUE asks for the rectangle of the label alone, so its centre lies on the text and not
        // on the button or the indent. The call fails for an item that is not visible, hence the
        // assertion.
        ASSERT_TRUE(tree.GetItemRect(Find(label), &rc, TRUE));
        tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        EXPECT_EQ((std::vector<std::string>{"Saved Data Views/1+", "  saved/2", "  shipped/2", "  Mine/1",
                                            "    saved/2"}),
                  Walk());
    }
}

TEST_P(KopTree, DeleteRemovesAUsersDataViewButNotAShippedOne)
{
    Open();
    CTreeCtrl& tree = Tree().GetTreeCtrl();
    KopViewDefView* pPane = m_pFrame->GetDefinitionPane();
    ASSERT_NE(nullptr, pPane);

    tree.SelectItem(Find("shipped"));
    EXPECT_FALSE(pPane->IsShowingBanner()) << "a data view takes the banner's place";
    // The text is the VIEW_DESCRIPTION that InsertView built from the name.
    EXPECT_STREQ("about shipped", m_pFrame->m_wndStatusBar.GetPaneText(0));
    ASSERT_NE(nullptr, m_pFrame->GetSelectedMultiView());
    // Something must be selected for this to prove anything, which the assertion above makes sure
    // of: the row stays because the view is a shipped one, not because there was nothing to
    // delete.
    m_pFrame->SendMessage(WM_COMMAND, ID_KOP_DATAVIEW_DELETE);
    EXPECT_EQ((std::vector<std::string>{"8"}), RepoRows("SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEWS WHERE "
                                                         "MULTI_VIEW_ID = 8"))
        << "Delete is disabled for a shipped view";

    tree.SelectItem(Find("Mine"));
    EXPECT_TRUE(pPane->IsShowingBanner()) << "a category gives the pane no data view";
    EXPECT_STREQ("about shipped", m_pFrame->m_wndStatusBar.GetPaneText(0)) << "and leaves the status text";
    EXPECT_EQ(nullptr, m_pFrame->GetSelectedMultiView());

    // Only the entry directly under "Saved Data Views" is selected, yet the copy in "Mine" must go
    // as well, since the view row and both its map rows are deleted. "Mine" itself stays, now
    // empty.
    tree.SelectItem(Find("saved"));
    m_pFrame->SendMessage(WM_COMMAND, ID_KOP_DATAVIEW_DELETE);
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << "no question";
    EXPECT_TRUE(RepoRows("SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEWS WHERE MULTI_VIEW_ID = 5").empty());
    EXPECT_TRUE(RepoRows("SELECT VIEW_CAT_ID FROM QEL_MVIEW_CATEGORY_MAP WHERE MULTI_VIEW_ID = 5").empty());
    EXPECT_EQ((std::vector<std::string>{"Saved Data Views/1+", "  shipped/2", "  Mine/1"}), Walk());
}

// A row that no computation would write: gone once the statistic is
// recomputed, kept while it is not.
const char kStaleRow[] = "SELECT COUNT(*) FROM KOP_SQL_DETAIL WHERE LIB_CACHE_ADDR = 'STALE'";

TEST_P(KopTree, RecomputeStatisticsAsksAndRecomputesWhatWasComputedBefore)
{
    // The first load computes the SQL statistic, so only a recompute offers
    // it again.
    FxTestHook::SetDialogCommand(2370, IDOK);   // Compute Statistics: OK
    Open();
    // Each read on a session of its own, which holds no lock after it.
    auto target = [this](const std::string& sql) {
        std::unique_ptr<qelsql::Session> s = m_target->Logon();
        return qeltest::RunSql(*s, sql);
    };
    const std::string records =
        "SELECT COUNT(*) FROM QEL_PREPROC_COLLECTIONS WHERE COLLECTION_ID = " + std::to_string(m_number);
    // The starting point: one record for this collection, left by the first load. Both cases below
    // must end with the same count.
    ASSERT_EQ((std::vector<std::string>{"1"}), target(records));
    // Added after the first computation, so only a later one can remove it.
    m_target->Exec("INSERT INTO KOP_SQL_DETAIL (COLLECTION_NUMBER, SQL_TEXT_HASH, LIB_CACHE_ADDR) VALUES (" +
                   std::to_string(m_number) + ", 999, 'STALE')");

    CCmdUI state;
    state.m_nID = ID_KOP_RECOMPUTE_STATS;
    // TRUE disables a command for which no handler is found, so being enabled also shows that the
    // frame handles it.
    state.DoUpdate(m_pFrame, TRUE);
    EXPECT_TRUE(state.m_bEnabled) << "always available";

    struct Case {
        const char* id;
        int answer;
        const char* stale;
    };
    // Cancel has to come first: it must find the stale row still there, and OK removes it.
    const Case cases[] = {{"cancel-starts-nothing", IDCANCEL, "1"}, {"ok-recomputes", IDOK, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        // Queued before the command is sent, because the question is asked and answered inside
        // SendMessage.
        FxTestHook::PushMessageBoxAnswer(c.answer);
        m_pFrame->SendMessage(WM_COMMAND, ID_KOP_RECOMPUTE_STATS);
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_STREQ("Re-compute Statistics Now?", boxes[0].strText);
        // The mask keeps only the bits that choose the buttons, so an icon in the type does not
        // matter.
        EXPECT_EQ(UINT(MB_OKCANCEL), boxes[0].nType & MB_TYPEMASK);
        EXPECT_EQ((std::vector<std::string>{c.stale}), target(kStaleRow));
        EXPECT_EQ((std::vector<std::string>{"1"}), target(records)) << "one record of the statistic, never two";
    }
}

// The collection window's commands that run the wizard or the
// Preferences dialog modally, driven step by step (kopmodaltest.h).
class KopTreeCommands : public KopTree {
protected:
    // Goes through the frame, so this, Collection and Windows cannot be used after CloseAll has
    // cleared it.
    KopDoc* Doc() { return static_cast<KopDoc*>(m_pFrame->GetActiveDocument()); }
    KopCollection& Collection() { return *Doc()->m_pCollection; }
    // The window templates the document keeps open, oldest first.
    std::vector<KopTopViewDocTemplate*> Windows()
    {
        std::vector<KopTopViewDocTemplate*> out;
        KYLI_List& open = Doc()->m_openViewTemplates;
        // KYLI_List counts from 1, so the last valid index is Count itself. The vector returned is
        // a snapshot and does not follow windows opened or closed later.
        for (int i = 1; i <= open.Count(); ++i)
            out.push_back(static_cast<KopTopViewDocTemplate*>(static_cast<KopTemplateElement*>(open.Lookup(i))->m_pTemplate));
        return out;
    }
    // Gives the template's first document, or null when it has none.
    static CDocument* DocOf(KopTopViewDocTemplate* pTemplate)
    {
        POSITION pos = pTemplate->GetFirstDocPosition();
        return pos ? pTemplate->GetNextDoc(pos) : nullptr;
    }
    static KopViewerWizard* Wizard(CWnd* pModal)
    {
        KopViewerWizard* wizard = dynamic_cast<KopViewerWizard*>(pModal);
        EXPECT_NE(nullptr, wizard);
        return wizard;
    }
    // Runs the command with the steps; every step must have run.
    void Run(UINT nID, std::deque<KopModalScript::Step> steps)
    {
        // The script must exist before the command is sent: SendMessage does not return until the
        // modal window has closed, and the steps run during that time.
        KopModalScript script(std::move(steps));
        m_pFrame->SendMessage(WM_COMMAND, nID);
        EXPECT_TRUE(script.Done()) << "steps left over";
        // Copied out because the script ends with this function, while the tests compare the
        // captions afterwards.
        m_seen = script.m_seen;
        PumpPending();
    }
    // Next, then on the Items page the first available item displayed.
    static KopModalScript::Step Next()
    {
        return [](CWnd* w) { Wizard(w)->PressButton(PSBTN_NEXT); };
    }
    static KopModalScript::Step DisplayFirstItem()
    {
        return [](CWnd* w) {
            KopItemsPage* items = Wizard(w)->m_pItems;
            // Needs two Next steps before it, from Welcome to Event and from Event to Items. On
            // another page the step fails here instead of clicking a control that is not there.
            ASSERT_EQ(items, Wizard(w)->GetActivePage());
            items->m_available.SetSel(0);
            KopModalScript::Click(items, IDC_KOP_ADD_ITEMS);
        };
    }
    static KopModalScript::Step OwnFinish()
    {
        // Clicks the wizard's own button by its control id, where Next goes through the property
        // sheet's PressButton. A completed run in these tests needs this step twice in a row.
        return [](CWnd* w) { KopModalScript::Click(w, IDC_KOP_WIZ_FINISH); };
    }
    // Closes the windows without their questions.
    void CloseAll()
    {
        // Without this each modified window would ask whether to save before it closed.
        Collection().m_bDiscardChanges = 1;
        Doc()->OnCloseDocument();
        // The frame goes with its document, so the pointer is cleared for the Close in TearDown.
        m_pFrame = nullptr;
    }
    std::vector<std::string> Preferences()
    {
        return RepoRows("SELECT MAX_ROWS_RETRIEVED, SORT_ORDER, SHOW_WELCOME, DISCARD_CHANGES_WITHOUTPROMPT FROM "
                        "QEL_VIEW_PREFERENCES");
    }
    std::deque<std::string> m_seen;
};

TEST_P(KopTreeCommands, CreateOpensTheNewDataViewModifiedAndCancelOpensNothing)
{
    Open();
    // Kept for comparison, so the test does not depend on which preferences a new repository
    // starts with.
    const std::vector<std::string> before = Preferences();
    Run(ID_KOP_DATAVIEW_CREATE, {[](CWnd* w) { KopModalScript::Click(w, IDCANCEL); }});
    EXPECT_EQ((std::deque<std::string>{"Data View Wizard:   Welcome"}), m_seen) << "Create runs the wizard";
    EXPECT_TRUE(Windows().empty()) << "a cancelled wizard opens nothing";
    EXPECT_TRUE(m_pFrame->IsWindowEnabled()) << "the frames are enabled again";

    // From Welcome to Event, on to Items, one item added, then past Items and through the two
    // finishing clicks.
    Run(ID_KOP_DATAVIEW_CREATE, {Next(), Next(), DisplayFirstItem(), Next(), OwnFinish(), OwnFinish()});
    ASSERT_EQ(1u, Windows().size());
    KopTopViewDocTemplate* pWindow = Windows()[0];
    EXPECT_EQ(UINT(IDR_KOP_TOPVIEW), pWindow->GetResourceId());
    EXPECT_TRUE(pWindow->m_bOpenModified);
    ASSERT_NE(nullptr, DocOf(pWindow));
    EXPECT_TRUE(DocOf(pWindow)->IsModified()) << "closing it asks to save";
    KopMultiView* pMultiView = pWindow->m_pMultiView;
    ASSERT_EQ(1, pMultiView->m_dataViews.Count());
    KopDataView* pView = static_cast<KopDataView*>(pMultiView->m_dataViews.Lookup(1));
    ASSERT_NE(nullptr, pView->m_pEvent);
    EXPECT_STREQ(pView->m_pEvent->GetName().Text(), pMultiView->m_viewName.Text()) << "the identity of its view";
    EXPECT_EQ(5, pMultiView->m_facilityNumber.Get());
    // The two lists are added up because the first available item may be of either kind; only one
    // of them receives it.
    EXPECT_EQ(1, pView->m_displayEventItems.Count() + pView->m_displayAggregateItems.Count());
    EXPECT_STREQ(pMultiView->m_viewName.Text(), DocOf(pWindow)->GetTitle());
    EXPECT_EQ(before, Preferences()) << "nothing is stored";
    // The new data view lives in its window alone until it is saved, so no row may carry its name
    // yet.
    EXPECT_TRUE(RepoRows("SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEWS WHERE VIEW_NAME = '" +
                         std::string(pMultiView->m_viewName.Text()) + "'")
                    .empty());
    CloseAll();
}

TEST_P(KopTreeCommands, CreateLikeStartsFromTheStoredViewOrFromANewOne)
{
    Open();
    // A stored multi-view of one data view, listed with the others.
    KopEvent* pEvent = static_cast<KopEvent*>(Collection().m_events.Lookup(1));
    KopMultiView* pStored = new KopMultiView(&Collection(), 1);
    KopDataView* pView = new KopDataView(pStored);
    pStored->AddDataView(pView);
    pView->SetEvent(pEvent);
    pView->m_name.Copy("two items");
    KopItem* pFirst = static_cast<KopItem*>(pEvent->GetItems().Lookup(1));
    KopItem* pSecond = static_cast<KopItem*>(pEvent->GetItems().Lookup(2));
    pView->m_displayEventItems.Append(pFirst);
    pView->m_displayEventItems.Append(pSecond);
    // Takes over the data view's identity, so the name has to be set before this. It is the label
    // "two items" that the tree is searched for below.
    pStored->CopyIdentity(pView);
    ASSERT_TRUE(pStored->Save());
    // From here on the wizard can get the view only from the repository, which is what the case is
    // meant to show.
    delete pStored;
    // The tree was filled before the view was saved; without a rebuild Find would return null for
    // it.
    Tree().Rebuild();

    struct Case {
        const char* id;
        const char* label;
        int items;
    };
    // "saved" has no data views: the wizard gets a new one to fill.
    const Case cases[] = {{"stored-view", "two items", 2}, {"no-data-views", "saved", 1}};
    // Windows stay open from one case to the next, so the expected count grows by one with each.
    size_t windows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HTREEITEM hItem = Find(c.label);
        ASSERT_NE(nullptr, hItem);
        Tree().GetTreeCtrl().SelectItem(hItem);
        std::deque<KopModalScript::Step> steps = {Next(), Next()};
        // The stored view already displays its two items, and one more would make three. The new
        // view for "saved" displays none, so one is added to give it something to show.
        if (c.items == 1) steps.push_back(DisplayFirstItem());
        steps.push_back(Next());
        steps.push_back(OwnFinish());
        steps.push_back(OwnFinish());
        Run(ID_KOP_DATAVIEW_LIKE, steps);
        ASSERT_EQ(++windows, Windows().size());
        KopTopViewDocTemplate* pWindow = Windows().back();
        EXPECT_TRUE(DocOf(pWindow)->IsModified());
        ASSERT_EQ(1, pWindow->m_pMultiView->m_dataViews.Count());
        KopDataView* pCopy = static_cast<KopDataView*>(pWindow->m_pMultiView->m_dataViews.Lookup(1));
        EXPECT_EQ(c.items, pCopy->m_displayEventItems.Count() + pCopy->m_displayAggregateItems.Count());
        EXPECT_STREQ(c.label, pWindow->m_pMultiView->m_viewName.Text()) << "a copy of the stored multi-view";
    }
    CloseAll();
}

TEST_P(KopTreeCommands, PreferencesOkReachesTheNextWizardAndWindowCancelChangesNothing)
{
    Open();
    const std::vector<std::string> before = Preferences();
    KopCollection& c = Collection();
    const int sortOrder = c.m_nSortOrder, maxRows = c.m_maxRowsRetrieved.Get(), discard = c.m_bDiscardChanges;
    // Cancel runs first, while the collection still holds the values read above; after OK they
    // would no longer be what an unchanged collection shows.
    for (int ok : {0, 1}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        Run(ID_KOP_PREFERENCES, {[ok, sortOrder](CWnd* w) {
                // Picks the order that is not set now, so OK makes a visible change whatever the
                // start: from 1, descending, it checks ascending and the collection ends with 1 -
                // 1 = 0.
                w->CheckRadioButton(IDC_KOP_SORT_ASCENDING, IDC_KOP_SORT_DESCENDING,
                                    sortOrder ? IDC_KOP_SORT_ASCENDING : IDC_KOP_SORT_DESCENDING);
                w->CheckDlgButton(IDC_KOP_ROW_LIMIT_CHECK, BST_CHECKED);
                w->SetDlgItemText(IDC_KOP_ROW_LIMIT_EDIT, "40");
                w->CheckDlgButton(IDC_KOP_PREF_DISCARD, BST_CHECKED);
                KopModalScript::Click(w, ok ? IDOK : IDCANCEL);
            }});
        EXPECT_EQ((std::deque<std::string>{"Ardune Trace Data Viewer:  Preferences"}), m_seen);
        EXPECT_EQ(ok ? 1 - sortOrder : sortOrder, c.m_nSortOrder);
        EXPECT_EQ(ok ? 40 : maxRows, c.m_maxRowsRetrieved.Get());
        EXPECT_EQ(ok ? 1 : discard, c.m_bDiscardChanges);
        EXPECT_EQ(before, Preferences()) << "nothing is stored";
    }

    // The next wizard's new data view starts from them, and so its window.
    Run(ID_KOP_DATAVIEW_CREATE, {Next(), Next(), DisplayFirstItem(), Next(), OwnFinish(), OwnFinish()});
    ASSERT_EQ(1u, Windows().size());
    KopDataView* pView = static_cast<KopDataView*>(Windows()[0]->m_pMultiView->m_dataViews.Lookup(1));
    EXPECT_EQ(1 - sortOrder, pView->m_bSortDescending);
    EXPECT_EQ(40, pView->m_rowLimit.Get());
    // Discard on close: the modified window closes without its question.
    CDocument* pDoc = DocOf(Windows()[0]);
    POSITION pos = pDoc->GetFirstViewPosition();
    CFrameWnd* pWindowFrame = pDoc->GetNextView(pos)->GetParentFrame();
    // Cleared so that the check below counts only what this close asks.
    FxTestHook::ClearRecords();
    pWindowFrame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    // The closed window's template has also left the document's list, once the pending messages
    // were handled.
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(before, Preferences());
    CloseAll();
}

TEST_P(KopTreeCommands, UntickingTheWelcomeStoresItAtNextEvenWhenTheWizardIsCancelled)
{
    Open();
    // The test needs the welcome page to be shown, as its first step works on that page.
    ASSERT_EQ(1, Collection().m_bShowWelcome);
    Run(ID_KOP_DATAVIEW_CREATE, {[](CWnd* w) {
                                     CWnd* welcome = Wizard(w)->m_pWelcome;
                                     welcome->CheckDlgButton(IDC_KOP_WIZ_SHOW_WELCOME, BST_UNCHECKED);
                                     // Leaving the page is what stores the choice. The next step
                                     // cancels the wizard, so the 0 read below cannot come from
                                     // finishing it.
                                     Wizard(w)->PressButton(PSBTN_NEXT);
                                 },
                                 [](CWnd* w) { KopModalScript::Click(w, IDCANCEL); }});
    EXPECT_TRUE(Windows().empty());
    std::vector<std::string> stored = RepoRows("SELECT SHOW_WELCOME FROM QEL_VIEW_PREFERENCES");
    EXPECT_EQ((std::vector<std::string>{"0"}), stored);

    // The next wizard opens on the Event page.
    int active = -1;
    Run(ID_KOP_DATAVIEW_CREATE, {[&active](CWnd* w) {
            active = Wizard(w)->GetActiveIndex();
            KopModalScript::Click(w, IDCANCEL);
        }});
    // Pages count from 0 and Event is still 1: the welcome page keeps its place in the wizard and
    // is only passed over.
    EXPECT_EQ(1, active);
    EXPECT_EQ((std::deque<std::string>{"Data View Wizard - Step 1 of 4:  Event"}), m_seen);
}

// Deriving from KopTree does not bring its instantiation along; each fixture needs its own, or its
// tests would not run on any backend.
INSTANTIATE_TEST_SUITE_P(Backends, KopTreeCommands, qeltest::AllBackends(), qeltest::BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, KopTree, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
