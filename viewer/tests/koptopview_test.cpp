// Multi-view windows on the test's own thread, over a collection of SQL
// segments the node's formatter wrote: rows and the splitter, the busy
// state while fetches run, the row status, sorting by a column, the close
// question and Save As, and what a refresh, a column click or a close does
// to a fetch that is still running.
//
// A fetch is held at will: the pane's first column reads its values through
// a gate that lets the worker thread on only once the test opens it (or the
// thread is cancelled), so "during a fetch" needs no timing.
#include "kophosttest.h"
#include "kopmodaltest.h"

#include "fxtesthook.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopdoc.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmainframe.h"
#include "kopmultiview.h"
#include "koprefinewizard.h"
#include "koprelation.h"
#include "koptopview.h"
#include "koptopviewview.h"
#include "kopview.h"
#include "kydb.h"
#include "kyex.h"
#include "kyut.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"
#include "qeltestsupport.h"

#include <atomic>

namespace {

const int kRows = 6;

// While closed, a read on a worker thread waits until the gate opens or its
// thread is cancelled.
std::atomic<bool> g_gateOpen{true};
std::atomic<int> g_waiting{0};   // reads waiting at the gate now

class GatedValue : public KYVA_Int {
public:
    KYEL_Element* Clone() const override { return new KYVA_Int(Get()); }
    bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) override
    {
        ++g_waiting;
        DWORD deadline = ::GetTickCount() + 20000;
        try {
            while (!g_gateOpen.load() && (LONG)(::GetTickCount() - deadline) < 0) {
                KYUT_Workbench::CheckCancelled();
                ::Sleep(1);
            }
        } catch (KYEX_Exception&) {
            // Cancelled: the next database call ends the fetch.
        }
        --g_waiting;
        return KYVA_Int::ReadFrom(st, col, err);
    }
};

class GatedItem : public KopAggregateItem {
public:
    GatedItem(KopEvent* owner, KopItem* column) : KopAggregateItem(owner)
    {
        SetName(column->GetName());
        SetHeader(column->GetHeader());
        SetDataType(kKopItemInteger);
        SetTable(column->GetTable());
    }
    KYEL_Element* Clone() const override { return new GatedItem(*this); }
    KYVA_Value* CreateValue() const override { return new GatedValue; }
};

// An SQL segment record of session, text and hash.
std::string SegmentOf(int session, const std::string& text, int hash)
{
    return "e\t1\t7\t2026-03-01 10:00:00\t0\t" + std::to_string(session) + "\t" + text + "\t" +
           std::to_string(hash) + "\tA1";
}

class KopTopView : public KopDatabaseTest {
protected:
    void SetUp() override
    {
        KopDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g_gateOpen = true;
        std::vector<std::string> records;
        // Sessions 1..kRows; hashes fall as sessions rise.
        for (int i = 1; i <= kRows; ++i)
            records.push_back(SegmentOf(i, i == 2 ? std::string(300, 'x') : "select " + std::to_string(i), 100 - i));
        m_number = Format("panes", records);
        KYDB_Connection::ConnectToTarget(KYST_String(m_target->Connect()));
        KYDB_Connection::ConnectToRepository(KYST_String(m_repo->Connect()));
        KopCollection none(KYVA_Int(0), "", "");
        none.m_preProc.EnsureViewTables();
        KopCollection* pCollection =
            new KopCollection(KYVA_Int(static_cast<int>(m_number)), "panes", KYST_String(m_target->Connect()));
        pCollection->Load();
        m_collectionTemplate.reset(new CSingleDocTemplate(IDR_KOP_COLLECTION, RUNTIME_CLASS(KopDoc),
                                                          RUNTIME_CLASS(KopMainFrame), RUNTIME_CLASS(KopView)));
        m_pDoc = static_cast<KopDoc*>(m_collectionTemplate->CreateNewDocument());
        m_pDoc->m_pCollection = pCollection;
        m_pMain = static_cast<KopMainFrame*>(m_collectionTemplate->CreateNewFrame(m_pDoc, nullptr));
        ASSERT_NE(nullptr, m_pMain);
        m_collectionTemplate->InitialUpdateFrame(m_pMain, m_pDoc, FALSE);
        PumpPending();
        m_seg = pCollection->FindEventByName("SQLSegment");
        ASSERT_NE(nullptr, m_seg);
    }

    void TearDown() override
    {
        g_gateOpen = true;
        if (m_pMain != nullptr && ::IsWindow(m_pMain->m_hWnd)) {
            m_pDoc->OnCloseDocument();
        }
        m_pMain = nullptr;
        m_collectionTemplate.reset();
        KYDB_Connection::DisconnectTarget();
        KYDB_Connection::DisconnectRepository();
        KopDatabaseTest::TearDown();
    }

    KopCollection& Collection() { return *m_pDoc->m_pCollection; }

    // A multi-view of nViews data views over the segments; each shows the
    // gated session column, the hash and the text.
    KopMultiView* MultiView(int nViews)
    {
        KopMultiView* pMultiView = new KopMultiView(&Collection(), 1);
        pMultiView->m_viewName.Copy("segments");
        for (int i = 0; i < nViews; ++i) {
            KopDataView* v = new KopDataView(pMultiView);
            pMultiView->AddDataView(v);
            v->SetEvent(m_seg);
            GatedItem* gated = new GatedItem(m_seg, m_seg->FindItem("SESSION_ID"));
            m_seg->AdoptItem(gated, true);
            v->m_displayAggregateItems.Append(gated);
            v->m_displayEventItems.Append(m_seg->FindItem("SQL_TEXT_HASH"));
            v->m_displayEventItems.Append(m_seg->FindItem("SQL_TEXT"));
            v->m_name.Copy(("view " + std::to_string(i + 1)).c_str());
            v->m_rowLimit.Set(0);
            v->m_pSortItem = nullptr;
        }
        return pMultiView;
    }

    // Opens a hidden window as the collection window opens one.
    KopTopViewMainFrame* OpenWindow(KopMultiView* pMultiView, BOOL bModified = FALSE)
    {
        m_pTemplate = new KopTopViewDocTemplate(IDR_KOP_TOPVIEW, RUNTIME_CLASS(KopTopViewDoc),
                                                RUNTIME_CLASS(KopTopViewMainFrame), RUNTIME_CLASS(KopTopViewView),
                                                m_pDoc, m_pMain, pMultiView);
        m_pDoc->AddViewTemplate(m_pTemplate);
        m_pTemplate->m_bOpenModified = bModified;
        CDocument* pDoc = m_pTemplate->OpenDocumentFile(nullptr, FALSE);
        EXPECT_NE(nullptr, pDoc);
        POSITION pos = pDoc->GetFirstViewPosition();
        KopTopViewMainFrame* pFrame = static_cast<KopTopViewMainFrame*>(pDoc->GetNextView(pos)->GetParentFrame());
        // Hidden: the panes' first update is sent here, as showing would.
        pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        PumpPending();   // the panes' first refresh
        return pFrame;
    }

    std::vector<KopTopViewView*> Panes(KopTopViewMainFrame* pFrame)
    {
        std::vector<KopTopViewView*> panes;
        POSITION pos = pFrame->GetActiveDocument()->GetFirstViewPosition();
        while (pos != nullptr) panes.push_back(static_cast<KopTopViewView*>(pFrame->GetActiveDocument()->GetNextView(pos)));
        return panes;
    }

    // Idle passes of the viewer thread until done(); answers how many fetch
    // threads they started.
    int IdleUntil(const std::function<bool()>& done)
    {
        int started = 0;
        EXPECT_TRUE(PumpUntil([&] {
            if (m_pDoc->ForwardIdle(0)) ++started;
            return done();
        }));
        return started;
    }
    static bool Idle(KopTopViewView* p) { return !p->m_bFetchDue && !p->IsFetching(); }

    std::vector<std::string> Column(KopTopViewView* p, int col)
    {
        std::vector<std::string> out;
        for (int i = 0; i < p->m_wndList.GetItemCount(); ++i) out.push_back((LPCTSTR)p->m_wndList.GetItemText(i, col));
        return out;
    }

    void ClickColumn(KopTopViewView* p, int subItem)
    {
        NMLISTVIEW nm = {};
        nm.hdr.hwndFrom = p->m_wndList.m_hWnd;
        nm.hdr.idFrom = kKopRowListId;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = subItem;
        p->SendMessage(WM_NOTIFY, kKopRowListId, reinterpret_cast<LPARAM>(&nm));
    }

    std::string RowStatus(KopTopViewMainFrame* pFrame)
    {
        return (LPCTSTR)pFrame->m_wndStatusBar.GetPaneText(1);
    }

    long m_number = 0;
    std::unique_ptr<CSingleDocTemplate> m_collectionTemplate;
    KopDoc* m_pDoc = nullptr;
    KopMainFrame* m_pMain = nullptr;
    KopEvent* m_seg = nullptr;
    KopTopViewDocTemplate* m_pTemplate = nullptr;
};

const std::vector<std::string> kSessions = {"1", "2", "3", "4", "5", "6"};
const std::vector<std::string> kSessionsDown = {"6", "5", "4", "3", "2", "1"};

TEST_P(KopTopView, OneDataViewHasNoSplitterAndThreeGetARowEach)
{
    KopTopViewMainFrame* pOne = OpenWindow(MultiView(1));
    EXPECT_FALSE(pOne->m_bSplitterUsed);
    EXPECT_EQ(1u, Panes(pOne).size());
    CString strTitle;
    pOne->GetWindowText(strTitle);
    EXPECT_STREQ("segments - Ardune Trace Data Viewer [Data View]", strTitle);

    KopTopViewMainFrame* pThree = OpenWindow(MultiView(3));
    ASSERT_TRUE(pThree->m_bSplitterUsed);
    EXPECT_EQ(3, pThree->m_wndSplitter.GetRowCount());
    std::vector<KopTopViewView*> panes = Panes(pThree);
    ASSERT_EQ(3u, panes.size());
    // Each row shows its own data view, in order.
    for (int i = 0; i < 3; ++i) {
        CString strName;
        static_cast<KopTopViewView*>(pThree->m_wndSplitter.GetPane(i, 0))->m_wndTitle.GetWindowText(strName);
        EXPECT_STREQ(("view " + std::to_string(i + 1)).c_str(), strName);
    }
    IdleUntil([&] { return !pThree->IsBusy() && !pOne->IsBusy() && Idle(panes[0]) && Idle(panes[1]) && Idle(panes[2]); });
    for (KopTopViewView* p : panes) EXPECT_EQ(kSessions, Column(p, 0));
}

TEST_P(KopTopView, BusyStateAcrossTwoFetchingPanesAndTheirCancel)
{
    g_gateOpen = false;
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(2));
    std::vector<KopTopViewView*> panes = Panes(pFrame);
    ASSERT_EQ(2u, panes.size());
    // The first idle pass starts both threads; the timer starts once.
    m_pDoc->ForwardIdle(0);
    ASSERT_TRUE(panes[0]->IsFetching() && panes[1]->IsFetching());
    EXPECT_EQ(2, pFrame->m_busyPanes.GetCount());
    UINT_PTR timer = pFrame->m_nProgressTimer;
    EXPECT_NE(0u, timer);
    EXPECT_TRUE(pFrame->m_wndProgress.IsWindowVisible() || (pFrame->m_wndProgress.GetStyle() & WS_VISIBLE));
    EXPECT_TRUE(pFrame->m_wndCancel.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(pFrame->m_wndCancel.IsWindowEnabled());
    // During the fetch the cells stay empty.
    EXPECT_EQ(0, panes[0]->m_wndList.GetItemCount());

    pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), reinterpret_cast<LPARAM>(pFrame->m_wndCancel.m_hWnd));
    EXPECT_FALSE(pFrame->m_wndCancel.IsWindowEnabled());
    // Still busy: the panes leave only when the poll sees their threads end.
    EXPECT_EQ(2, pFrame->m_busyPanes.GetCount());
    EXPECT_EQ(timer, pFrame->m_nProgressTimer);

    IdleUntil([&] { return !pFrame->IsBusy(); });
    EXPECT_EQ(0u, pFrame->m_nProgressTimer);
    EXPECT_FALSE(pFrame->m_wndProgress.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pFrame->m_wndCancel.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(Idle(panes[0]) && Idle(panes[1]));
    EXPECT_EQ(0, g_waiting.load());
}

TEST_P(KopTopView, RowStatusCellsAndSaveAsEnabling)
{
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1));
    KopTopViewView* p = Panes(pFrame)[0];
    pFrame->SetActiveView(p);
    IdleUntil([&] { return Idle(p); });
    EXPECT_EQ("6 Rows Retrieved", RowStatus(pFrame));
    p->m_wndList.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ("2 of 6", RowStatus(pFrame));
    // Headers, and the 300-character text cut to 254.
    EXPECT_EQ(std::string(254, 'x'), std::string((LPCTSTR)p->m_wndList.GetItemText(1, 2)));
    EXPECT_EQ("select 3", std::string((LPCTSTR)p->m_wndList.GetItemText(2, 2)));

    auto saveAsEnabled = [&] {
        pFrame->m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        return ::SendMessage(pFrame->m_wndToolBar.m_hWnd, TB_ISBUTTONENABLED, ID_KOP_SAVE_AS, 0) != 0;
    };
    EXPECT_FALSE(saveAsEnabled());
    pFrame->GetActiveDocument()->SetModifiedFlag(TRUE);
    EXPECT_TRUE(saveAsEnabled());
}

TEST_P(KopTopView, SortingByAColumnClick)
{
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1));
    KopTopViewView* p = Panes(pFrame)[0];
    KopDataView* v = p->GetDataView();
    IdleUntil([&] { return Idle(p); });
    CDocument* pDoc = pFrame->GetActiveDocument();
    EXPECT_FALSE(pDoc->IsModified());

    struct Case {
        const char* id;
        int subItem;
        const char* sortHeader;   // the header starting with "*", or null for none
        int descending;
        std::vector<std::string> sessions;
        bool modified;
    } const cases[] = {
        {"session-becomes-the-sort-column", 0, "*Session Id", 1, kSessionsDown, true},
        {"same-column-flips", 0, "*Session Id", 0, kSessions, true},
        {"another-column-keeps-the-order", 1, "*Sql Text Hash", 0, kSessionsDown, true},
        {"long-text-is-not-comparable", 2, "*Sql Text Hash", 0, kSessionsDown, false},
        {"beyond-the-columns", 7, "*Sql Text Hash", 0, kSessionsDown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        pDoc->SetModifiedFlag(FALSE);
        ClickColumn(p, c.subItem);
        IdleUntil([&] { return Idle(p); });
        EXPECT_EQ(c.modified, pDoc->IsModified() != FALSE);
        EXPECT_EQ(c.descending, v->m_bSortDescending);
        EXPECT_EQ(c.sessions, Column(p, 0));
        int starred = 0;
        for (int n = 1; n <= 3; ++n) {
            CString strHeader;
            ASSERT_TRUE(p->GetColumnHeader(n, strHeader));
            if (strHeader[0] == '*') {
                ++starred;
                EXPECT_STREQ(c.sortHeader, strHeader);
            }
        }
        EXPECT_EQ(1, starred);
    }
}

TEST_P(KopTopView, ColumnWidthsAreKeptByPositionAcrossARefresh)
{
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1));
    KopTopViewView* p = Panes(pFrame)[0];
    IdleUntil([&] { return Idle(p); });
    CRect rc;
    p->GetClientRect(&rc);
    p->m_wndList.SetColumnWidth(0, 40);
    p->m_wndList.SetColumnWidth(1, 140);
    p->m_wndList.SetColumnWidth(2, 90);
    p->SendMessage(WM_COMMAND, ID_KOP_REFRESH);
    IdleUntil([&] { return Idle(p); });
    int w0 = p->m_wndList.GetColumnWidth(0), w1 = p->m_wndList.GetColumnWidth(1), w2 = p->m_wndList.GetColumnWidth(2);
    // Spread again over the pane: the differences between the remembered
    // widths stay, the sum is the pane's width.
    EXPECT_EQ(100, w1 - w0);
    EXPECT_EQ(rc.Width(), w0 + w1 + w2);
}

// The races: each case starts a fetch held at the gate, does its action
// during the fetch, then lets the fetch go on.
TEST_P(KopTopView, WhatAFetchThatStillRunsGoesThrough)
{
    enum Action { kRefresh, kColumnClick, kWindowClose, kCollectionClose };
    struct Case {
        const char* id;
        Action action;
        int views;                             // data views of the window
        int threads;                           // idle passes that started a fetch thread
        std::vector<std::string> sessions;     // the rows shown at the end
    } const cases[] = {
        {"refresh", kRefresh, 1, 2, kSessions},
        {"column-click", kColumnClick, 1, 2, kSessionsDown},
        {"window-close", kWindowClose, 1, 1, {}},
        {"window-close-two-panes", kWindowClose, 2, 2, {}},
        {"collection-window-close", kCollectionClose, 2, 2, {}},
    };
    // The collection window's close comes last: it ends the fixture's document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g_gateOpen = false;
        KopTopViewMainFrame* pFrame = OpenWindow(MultiView(c.views));
        KopTopViewView* p = Panes(pFrame)[0];
        // One idle pass starts every pane's thread.
        int started = IdleUntil([&] { return g_waiting.load() == c.views; });
        ASSERT_EQ(1, started);
        for (KopTopViewView* pPane : Panes(pFrame)) ASSERT_TRUE(pPane->IsFetching());
        switch (c.action) {
        case kRefresh:
            p->SendMessage(WM_COMMAND, ID_KOP_REFRESH);
            break;
        case kColumnClick:
            ClickColumn(p, 0);
            break;
        case kWindowClose:
            pFrame->SendMessage(WM_CLOSE);
            // The pane waited for its thread before its rows went.
            EXPECT_EQ(0, g_waiting.load());
            EXPECT_TRUE(m_pDoc->m_openViewTemplates.IsEmpty());
            break;
        case kCollectionClose:
            m_pDoc->OnCloseDocument();
            EXPECT_EQ(0, g_waiting.load());
            m_pMain = nullptr;
            m_pDoc = nullptr;
            break;
        }
        if (c.action == kWindowClose || c.action == kCollectionClose) {
            g_gateOpen = true;
            if (m_pDoc != nullptr) {
                m_pDoc->ForwardIdle(0);
                EXPECT_TRUE(m_pDoc->m_closedViewTemplates.IsEmpty());
            }
            continue;
        }
        // The old statement's rows never show, even for a moment.
        EXPECT_EQ(0, p->m_wndList.GetItemCount());
        g_gateOpen = true;
        started += IdleUntil([&] { return Idle(p); });
        EXPECT_EQ(c.threads, started);
        EXPECT_EQ(c.sessions, Column(p, 0));
        EXPECT_FALSE(pFrame->IsBusy());
        pFrame->GetActiveDocument()->SetModifiedFlag(FALSE);   // sorted: closes without a question
        pFrame->SendMessage(WM_CLOSE);
        m_pDoc->ForwardIdle(0);
    }
}

TEST_P(KopTopView, TheCloseQuestion)
{
    struct Case {
        const char* id;
        bool modified;
        int discard;
        int answer;        // to the question; 0 when none is expected
        int dialog;        // the Save View As dialog's button; 0 when it does not open
        bool closes;
        int stored;        // multi-views stored
    } const cases[] = {
        {"not-modified", false, 0, 0, 0, true, 0},
        {"discard-preference", true, 1, 0, 0, true, 0},
        {"no", true, 0, IDNO, 0, true, 0},
        {"yes-then-ok", true, 0, IDYES, IDOK, true, 1},
        {"yes-then-cancel", true, 0, IDYES, IDCANCEL, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Collection().m_bDiscardChanges = c.discard;
        size_t before = RepoRows("SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEWS").size();
        KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1), c.modified);
        IdleUntil([&] { return !pFrame->IsBusy() && Idle(Panes(pFrame)[0]); });
        FxTestHook::ClearRecords();
        if (c.answer) FxTestHook::PushMessageBoxAnswer(c.answer);
        FxTestHook::SetDialogCommand(IDD_KOP_SAVE_VIEW_AS, c.dialog ? c.dialog : IDCANCEL);
        HWND hFrame = pFrame->m_hWnd;
        pFrame->SendMessage(WM_CLOSE);
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        ASSERT_EQ(c.answer ? 1u : 0u, boxes.size());
        if (c.answer) {
            EXPECT_STREQ("You have created a new data view or made changes to the 'segments' Data View.\n\n Do you "
                         "want to save this new or modified Data View?",
                         boxes[0].strText);
            EXPECT_TRUE(boxes[0].bScripted);
        }
        EXPECT_EQ(c.closes, !::IsWindow(hFrame));
        EXPECT_EQ(before + c.stored, RepoRows("SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEWS").size());
        m_pDoc->ForwardIdle(0);
        if (!c.closes) {
            // Still open, still modified, still polled.
            EXPECT_TRUE(pFrame->GetActiveDocument()->IsModified());
            EXPECT_EQ(1, m_pDoc->m_openViewTemplates.Count());
            FxTestHook::PushMessageBoxAnswer(IDNO);
            pFrame->SendMessage(WM_CLOSE);
            EXPECT_FALSE(::IsWindow(hFrame));
        }
        m_pDoc->ForwardIdle(0);
        EXPECT_TRUE(m_pDoc->m_openViewTemplates.IsEmpty());
    }
    FxTestHook::SetDialogCommand(IDD_KOP_SAVE_VIEW_AS, 0);
}

TEST_P(KopTopView, OpenFromTheCollectionWindowShowsTheStoredView)
{
    // Stored through Save As of a first window, then opened from the tree.
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1), TRUE);
    IdleUntil([&] { return Idle(Panes(pFrame)[0]); });
    // The collection lists the shipped shortcuts before anything is saved;
    // a saved view is appended after them.
    const int nShipped = Collection().m_multiViews.Count();
    FxTestHook::SetDialogCommand(IDD_KOP_SAVE_VIEW_AS, IDOK);
    pFrame->SendMessage(WM_COMMAND, ID_KOP_SAVE_AS);
    FxTestHook::SetDialogCommand(IDD_KOP_SAVE_VIEW_AS, 0);
    EXPECT_FALSE(pFrame->GetActiveDocument()->IsModified());
    ASSERT_EQ(nShipped + 1, Collection().m_multiViews.Count());
    pFrame->SendMessage(WM_CLOSE);
    m_pDoc->ForwardIdle(0);

    m_pMain->OpenMultiView(static_cast<KopMultiViewRecord*>(Collection().m_multiViews.Lookup(nShipped + 1)), FALSE);
    ASSERT_EQ(1, m_pDoc->m_openViewTemplates.Count());
    CDocTemplate* pTemplate = static_cast<KopTemplateElement*>(m_pDoc->m_openViewTemplates.Lookup(1))->m_pTemplate;
    POSITION pos = pTemplate->GetFirstDocPosition();
    CDocument* pDoc = pTemplate->GetNextDoc(pos);
    EXPECT_FALSE(pDoc->IsModified());
    pos = pDoc->GetFirstViewPosition();
    KopTopViewView* p = static_cast<KopTopViewView*>(pDoc->GetNextView(pos));
    PumpPending();
    IdleUntil([&] { return Idle(p); });
    EXPECT_EQ(kRows, p->m_wndList.GetItemCount());
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture a window of two data views
// showing their rows.  QEL_SCREENSHOT_FILE names the bitmap written (Win32
// path).
TEST_P(KopTopView, DISABLED_PictureOfAMultiViewWindow)
{
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(2));
    std::vector<KopTopViewView*> panes = Panes(pFrame);
    IdleUntil([&] { return !pFrame->IsBusy() && Idle(panes[0]) && Idle(panes[1]); });
    pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 535, 550, SWP_SHOWWINDOW);
    pFrame->SetActiveView(panes[0]);
    panes[0]->m_wndList.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpPending();
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    CRect rc;
    pFrame->GetWindowRect(&rc);
    EXPECT_TRUE(SaveScreenPicture(rc, file ? file : "multiview.bmp"));
}

// The Drilldown Wizard over a relation of the segments to themselves on the
// statement hash, made in memory: enabled only with a selected row, a
// cancelled wizard opens nothing, a finished one opens the drilldown
// multi-view under the composed name, restricted to the row and modified.
TEST_P(KopTopView, DrilldownWizardOpensTheComposedDrilldownViewModified)
{
    KopItem* hash = m_seg->FindItem("SQL_TEXT_HASH");
    ASSERT_NE(nullptr, hash);
    m_seg->GetRelations();   // what the database holds, first
    KopRelation* self = new KopRelation(m_seg, KYVA_Int(77), "SQLSegment", "Statements with the same text");
    self->AdoptItemPair(hash, hash);
    m_seg->AdoptRelation(self);
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1));
    std::vector<KopTopViewView*> panes = Panes(pFrame);
    IdleUntil([&] { return Idle(panes[0]); });
    pFrame->SetActiveView(panes[0]);
    CCmdUI state;
    state.m_nID = ID_KOP_DRILLDOWN_WIZARD;
    state.DoUpdate(pFrame, TRUE);
    EXPECT_FALSE(state.m_bEnabled) << "no selected row";
    panes[0]->m_wndList.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PumpPending();
    state.DoUpdate(pFrame, TRUE);
    EXPECT_TRUE(state.m_bEnabled);
    // Not while a fetch runs.
    g_gateOpen = false;
    panes[0]->SendMessage(WM_COMMAND, ID_KOP_REFRESH);
    IdleUntil([&] { return g_waiting.load() == 1; });
    ASSERT_TRUE(pFrame->IsBusy());
    state.DoUpdate(pFrame, TRUE);
    EXPECT_FALSE(state.m_bEnabled) << "busy";
    g_gateOpen = true;
    IdleUntil([&] { return Idle(panes[0]); });
    panes[0]->m_wndList.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PumpPending();
    state.DoUpdate(pFrame, TRUE);
    EXPECT_TRUE(state.m_bEnabled);

    auto wizard = [](CWnd* w) {
        KopRefineViewWizard* p = dynamic_cast<KopRefineViewWizard*>(w);
        EXPECT_NE(nullptr, p);
        return p;
    };
    {
        KopModalScript script({[](CWnd* w) { KopModalScript::Click(w, IDCANCEL); }});
        pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN_WIZARD);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ((std::deque<std::string>{"Data View Wizard - Step 1 of 5:  Related Events"}), script.m_seen);
    }
    EXPECT_EQ(1, m_pDoc->m_openViewTemplates.Count()) << "a cancelled wizard opens nothing";

    auto displayFirst = [](KopItemListPage* page) {
        page->m_available.SetSel(0);
        KopModalScript::Click(page, IDC_KOP_ADD_ITEMS);
    };
    KopModalScript script({
        [&](CWnd* w) {
            KopRelationListCtrl& list = wizard(w)->m_pRelationship->m_list;
            for (int i = 0; i < list.GetItemCount(); ++i)
                if (list.GetItemText(i, 1) == "SQLSegment") list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            wizard(w)->PressButton(PSBTN_NEXT);
        },
        [&](CWnd* w) {
            displayFirst(wizard(w)->m_pRelatedItems);
            wizard(w)->PressButton(PSBTN_NEXT);
        },
        [&](CWnd* w) {
            displayFirst(wizard(w)->m_pItems);
            wizard(w)->PressButton(PSBTN_NEXT);
        },
        [&](CWnd* w) { wizard(w)->PressButton(PSBTN_NEXT); },
        [&](CWnd* w) { wizard(w)->PressButton(PSBTN_NEXT); },
        [&](CWnd* w) {
            EXPECT_EQ(5, wizard(w)->GetActiveIndex());
            wizard(w)->PressButton(PSBTN_FINISH);
        },
    });
    pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN_WIZARD);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(pFrame->IsWindowEnabled()) << "the windows are enabled again";
    ASSERT_EQ(2, m_pDoc->m_openViewTemplates.Count());
    KopTopViewDocTemplate* pTemplate = static_cast<KopTopViewDocTemplate*>(
        static_cast<KopTemplateElement*>(m_pDoc->m_openViewTemplates.Lookup(2))->m_pTemplate);
    EXPECT_EQ(UINT(IDR_KOP_TOPVIEW_DRILLDOWN), pTemplate->GetResourceId());
    KopMultiView* pDrill = pTemplate->m_pMultiView;
    EXPECT_EQ(1, pDrill->m_viewType.Get());
    EXPECT_EQ(0, pDrill->m_parentEventNum.Get());
    EXPECT_STREQ("view 1/SQLSegment", pDrill->m_viewName.Text());
    ASSERT_EQ(1, pDrill->m_dataViews.Count());
    KopDataView* pCopy = static_cast<KopDataView*>(pDrill->m_dataViews.Lookup(1));
    EXPECT_NE(panes[0]->GetDataView(), pCopy);
    EXPECT_EQ(1, pCopy->m_relatedDisplayItems.Count());
    EXPECT_EQ(panes[0]->GetDataView()->m_selectList.Count(), pCopy->m_filterItems.Count());
    ASSERT_NE(nullptr, pCopy->m_pFilterRow);
    EXPECT_EQ(pCopy->m_filterItems.Count(), pCopy->m_pFilterRow->m_values.Count()) << "the selected row's values";
    POSITION pos = pTemplate->GetFirstDocPosition();
    CDocument* pDoc = pTemplate->GetNextDoc(pos);
    EXPECT_TRUE(pDoc->IsModified()) << "it asks to be saved";
    EXPECT_STREQ("view 1/SQLSegment", pDoc->GetTitle());
}

INSTANTIATE_TEST_SUITE_P(Backends, KopTopView, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
