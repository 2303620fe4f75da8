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

#include "fxtesthook.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopdoc.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmainframe.h"
#include "kopmultiview.h"
#include "koptopview.h"
#include "koptopviewview.h"
#include "kopshowsqlview.h"
#include "kopsqldetailsheet.h"
#include "qelkop_preproc_res.h"
#include "kopview.h"
#include "kydb.h"
#include "kyex.h"
#include "kyut.h"
#include "qelkop_res.h"
#include "qeltestsupport.h"

#include <algorithm>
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
        m_number = Format("panes", Records());
        KYDB_Connection::ConnectToTarget(KYST_String(m_target->Connect()));
        KYDB_Connection::ConnectToRepository(KYST_String(m_repo->Connect()));
        KopCollection none(KYVA_Int(0), "", "");
        none.m_preProc.EnsureViewTables();
        KopCollection* pCollection =
            new KopCollection(KYVA_Int(static_cast<int>(m_number)), "panes", KYST_String(m_target->Connect()));
        FxTestHook::SetDialogCommand(2370, StatisticsAnswer());
        pCollection->Load();
        FxTestHook::SetDialogCommand(2370, IDCANCEL);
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

    // The collection's event records: SQL segments of sessions 1..kRows,
    // whose hashes fall as the sessions rise.
    virtual std::vector<std::string> Records()
    {
        std::vector<std::string> records;
        for (int i = 1; i <= kRows; ++i)
            records.push_back(SegmentOf(i, i == 2 ? std::string(300, 'x') : "select " + std::to_string(i), 100 - i));
        return records;
    }
    // The answer to the statistics that the first load offers.
    virtual int StatisticsAnswer() const { return IDCANCEL; }

    // Appends nViews data views over the segments; each shows the gated
    // session column, the hash and the text (no statement key: the
    // address is not fetched).
    void AddSegmentViews(KopMultiView* pMultiView, int nViews)
    {
        int nBefore = pMultiView->m_dataViews.Count();
        for (int i = 0; i < nViews; ++i) {
            KopDataView* v = new KopDataView(pMultiView);
            pMultiView->AddDataView(v);
            v->SetEvent(m_seg);
            GatedItem* gated = new GatedItem(m_seg, m_seg->FindItem("SESSION_ID"));
            m_seg->AdoptItem(gated, true);
            v->m_displayAggregateItems.Append(gated);
            v->m_displayEventItems.Append(m_seg->FindItem("SQL_TEXT_HASH"));
            v->m_displayEventItems.Append(m_seg->FindItem("SQL_TEXT"));
            v->m_name.Copy(("view " + std::to_string(nBefore + i + 1)).c_str());
            v->m_rowLimit.Set(0);
            v->m_pSortItem = nullptr;
        }
    }

    // A multi-view of nViews data views over the segments; each shows the
    // gated session column, the hash and the text.
    KopMultiView* MultiView(int nViews)
    {
        KopMultiView* pMultiView = new KopMultiView(&Collection(), 1);
        pMultiView->m_viewName.Copy("segments");
        AddSegmentViews(pMultiView, nViews);
        return pMultiView;
    }

    // Opens a hidden window as the collection window opens one.
    KopTopViewMainFrame* OpenWindow(KopMultiView* pMultiView, BOOL bModified = FALSE, UINT nID = IDR_KOP_TOPVIEW)
    {
        m_pTemplate = new KopTopViewDocTemplate(nID, RUNTIME_CLASS(KopTopViewDoc),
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
        while (pos != nullptr) {
            CView* pView = pFrame->GetActiveDocument()->GetNextView(pos);
            if (pView->IsKindOf(RUNTIME_CLASS(KopTopViewView))) panes.push_back(static_cast<KopTopViewView*>(pView));
        }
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

    // The shown window as a bitmap: QEL_SCREENSHOT_FILE, else file.
    void TakePicture(KopTopViewMainFrame* pFrame, const char* file)
    {
        pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
        ::Sleep(500);   // the X server draws after the window's own painting
        PumpPending();
        const char* named = getenv("QEL_SCREENSHOT_FILE");
        CRect rc;
        pFrame->GetWindowRect(&rc);
        EXPECT_TRUE(SaveScreenPicture(rc, named ? named : file));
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

// Each window's tool bar holds one button per command and a picture of its
// own for each: the bitmap of its id is as wide as its buttons and is not
// the collection window's.
TEST_P(KopTopView, EachToolBarHasItsOwnPictures)
{
    struct Case {
        const char* id;
        UINT nID;
        std::vector<int> commands;   // 0 for a gap
    } const cases[] = {
        {"standard", IDR_KOP_TOPVIEW, {ID_KOP_SAVE_AS, 0, ID_KOP_MODIFY, ID_KOP_DRILLDOWN, 0, 57669}},
        {"drilldown", IDR_KOP_TOPVIEW_DRILLDOWN, {ID_KOP_SAVE_AS, 0, ID_KOP_MODIFY, 0, 57669}},
    };
    auto bits = [](UINT nID, BITMAP& bm) {
        HBITMAP hbm = ::LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP), MAKEINTRESOURCE(nID));
        std::vector<BYTE> out;
        if (hbm == nullptr) return out;
        ::GetObject(hbm, sizeof(bm), &bm);
        out.resize(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
        ::GetBitmapBits(hbm, static_cast<LONG>(out.size()), out.data());
        ::DeleteObject(hbm);
        return out;
    };
    BITMAP collection = {};
    std::vector<BYTE> collectionBits = bits(IDR_KOP_COLLECTION, collection);
    ASSERT_FALSE(collectionBits.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1), FALSE, c.nID);
        HWND bar = pFrame->m_wndToolBar.m_hWnd;
        std::vector<int> commands;
        int nButtons = 0;
        for (int i = 0; i < ::SendMessageA(bar, TB_BUTTONCOUNT, 0, 0); ++i) {
            TBBUTTON button = {};
            ::SendMessageA(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            bool gap = (button.fsStyle & TBSTYLE_SEP) != 0;
            commands.push_back(gap ? 0 : button.idCommand);
            if (!gap) ++nButtons;
        }
        EXPECT_EQ(c.commands, commands);
        BITMAP bm = {};
        std::vector<BYTE> own = bits(c.nID, bm);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(18 * nButtons, bm.bmWidth);
        EXPECT_EQ(18, bm.bmHeight);
        EXPECT_NE(collectionBits, own);
        IdleUntil([&] { return Idle(Panes(pFrame)[0]); });
        pFrame->SendMessage(WM_CLOSE);
        m_pDoc->ForwardIdle(0);
    }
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
    TakePicture(pFrame, "multiview.bmp");
}

INSTANTIATE_TEST_SUITE_P(Backends, KopTopView, qeltest::AllBackends(), qeltest::BackendName);

// Statements whose parse, execute and fetch calls were traced, so that the
// first load computes the SQL-detail statistic: the shipped "Top SQL by
// Elapsed Time" data view then lists them, with the SQL pane below it.
const char* const kStatements[] = {"select a, b from t1 where c = 1", "select d from t2 where e = 2 and f = 3",
                                   "select g from t3"};
const int kStatementCount = 3;

class KopSqlPane : public KopTopView {
protected:
    std::vector<std::string> Records() override
    {
        std::vector<std::string> records;
        for (int i = 0; i < kStatementCount; ++i) {
            int hash = 500 + i;
            std::string address = "B" + std::to_string(i);
            records.push_back(kopfix::Segment(i + 1, kStatements[i], hash, address));
            for (int event : {8, 9, 10}) records.push_back(kopfix::Call(event, i + 1, hash, address, 10, 10 * (i + 1), 2));
        }
        // Two kinds of wait, for the wait statistic: (session, time, kind).
        for (const char* wait : {"1\t25\tdisk read", "2\t35\tdisk read", "1\t50\tlatch"})
            records.push_back(std::string("e\t1\t13\t2026-03-01 10:00:01\t0\t") + wait);
        return records;
    }
    int StatisticsAnswer() const override { return IDOK; }

    // The shipped data view over the SQL-detail statistic, followed by
    // nSegmentViews data views over the segments (rows without a statement
    // key).
    KopMultiView* SqlMultiView(int nSegmentViews, const char* name = "Top SQL by Elapsed Time")
    {
        KopMultiViewRecord* pRecord = nullptr;
        for (int i = 1; i <= Collection().m_multiViews.Count(); ++i) {
            auto* r = static_cast<KopMultiViewRecord*>(Collection().m_multiViews.Lookup(i));
            if (r->m_viewName == KYST_String(name)) pRecord = r;
        }
        EXPECT_NE(nullptr, pRecord) << "the shipped view is not listed: " << name;
        if (pRecord == nullptr) return MultiView(nSegmentViews);
        KopMultiView* pMultiView = new KopMultiView(*pRecord, 0);
        pMultiView->LoadDataViews();
        EXPECT_EQ(1, pMultiView->m_dataViews.Count());
        AddSegmentViews(pMultiView, nSegmentViews);
        return pMultiView;
    }

    static bool SheetShown(KopShowSQLView* pPane)
    {
        return (::GetWindowLongA(pPane->m_pSheet->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    static std::string PageText(KopShowSQLView* pPane, int page)
    {
        CPropertyPage* p = pPane->m_pSheet->GetPage(page);
        if (p->m_hWnd == nullptr) return "(no page)";
        char buf[16384];
        int n = ::GetDlgItemTextA(p->m_hWnd, IDC_KOP_LOG, buf, sizeof(buf));
        return std::string(buf, n > 0 ? n : 0);
    }
    // The statement of list row n as its SQL_TEXT column shows it (the
    // "SQL Text" column would look it up).
    static std::string StatementOf(KopTopViewView* p, int row)
    {
        KopDataView* v = p->GetDataView();
        for (int n = 1; n <= v->GetDisplayedItemCount(); ++n) {
            KYST_String text;
            if (v->GetDisplayedItem(n)->GetName() == KYST_String("SQL_TEXT") && p->GetCellText(row, n, text))
                return text.Str();
        }
        return "(no SQL_TEXT column)";
    }
    // The value after label on its line of a report.
    static std::string ReportValue(const std::string& report, const std::string& label)
    {
        size_t at = report.find(label);
        if (at == std::string::npos) return "(no " + label + ")";
        at = report.find_first_not_of(' ', at + label.size());
        return report.substr(at, report.find("\r\n", at) - at);
    }
    static std::string Joined(std::string text)
    {
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
        return text;
    }
    void Select(KopTopViewMainFrame* pFrame, KopTopViewView* p, int row)
    {
        pFrame->SetActiveView(p);
        p->m_wndList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
};

TEST_P(KopSqlPane, TheSqlPaneRowAndTheHeightsOfTheRows)
{
    struct Case {
        const char* id;
        bool sql;          // the first data view is the SQL-detail one
        int segmentViews;  // data views over the segments after it
        int rows;          // splitter rows
    } const cases[] = {
        {"one-view-and-the-sql-pane", true, 0, 2},
        {"three-views-and-the-sql-pane", true, 2, 4},
        {"three-views-without-sql-detail", false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KopTopViewMainFrame* pFrame = OpenWindow(c.sql ? SqlMultiView(c.segmentViews) : MultiView(c.segmentViews));
        ASSERT_TRUE(pFrame->m_bSplitterUsed);
        ASSERT_EQ(c.rows, pFrame->m_wndSplitter.GetRowCount());
        ASSERT_EQ(c.sql, pFrame->m_pSqlPane != nullptr);
        if (c.sql) {
            EXPECT_EQ(pFrame->m_pSqlPane, pFrame->m_wndSplitter.GetPane(c.rows - 1, 0));
            EXPECT_TRUE(Panes(pFrame)[0]->m_bSqlTextColumn);
        }
        int k = c.sql ? c.rows - 1 : c.rows;
        for (CSize size : {CSize(600, 720), CSize(520, 640)}) {
            SCOPED_TRACE(size.cy);
            pFrame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            CRect rcFrame, rcSplitter;
            pFrame->GetClientRect(&rcFrame);
            pFrame->m_wndSplitter.GetClientRect(&rcSplitter);
            int total = 0;
            for (int i = 0; i < c.rows; ++i) {
                int cur = 0, min = 0;
                pFrame->m_wndSplitter.GetRowInfo(i, cur, min);
                total += cur;
                if (i == c.rows - 1) {
                    EXPECT_GT(cur, 0) << "the last row takes the remainder";
                } else if (c.sql && k == 1) {
                    EXPECT_EQ(192, cur) << "one data view keeps its creation height";
                } else {
                    int share = c.sql ? static_cast<int>(rcFrame.Height() * 0.7) : rcFrame.Height();
                    EXPECT_EQ(std::min(share / k, rcSplitter.Height()), cur) << "row " << i;
                }
            }
            EXPECT_EQ(rcSplitter.Height(), total + (c.rows - 1) * pFrame->m_wndSplitter.m_cySplitter);
            if (!c.sql) continue;
            // The sheet fills the pane; the tab control keeps 7 pixels inside
            // the sheet's right and bottom edges, the page 10.5 (truncated).
            KopShowSQLView* pPane = pFrame->m_pSqlPane;
            CRect rcPane, rcSheet;
            pPane->GetClientRect(&rcPane);
            pPane->m_pSheet->GetWindowRect(&rcSheet);
            pPane->ScreenToClient(&rcSheet);
            EXPECT_EQ(rcPane, rcSheet);
            HWND tab = reinterpret_cast<HWND>(::SendMessageA(pPane->m_pSheet->m_hWnd, PSM_GETTABCONTROL, 0, 0));
            RECT t;
            ::GetWindowRect(tab, &t);
            POINT br = {t.right, t.bottom};
            ::ScreenToClient(pPane->m_pSheet->m_hWnd, &br);
            EXPECT_EQ(rcPane.Width() - 7, br.x);
            EXPECT_EQ(rcPane.Height() - 7, br.y);
            EXPECT_EQ(static_cast<int>(rcPane.Width() - 10.5), pPane->m_pSheet->m_pageRect.right);
            EXPECT_EQ(static_cast<int>(rcPane.Height() - 10.5), pPane->m_pSheet->m_pageRect.bottom);
        }
        IdleUntil([&] { return !pFrame->IsBusy(); });
        pFrame->GetActiveDocument()->SetModifiedFlag(FALSE);
        pFrame->SendMessage(WM_CLOSE);
        m_pDoc->ForwardIdle(0);
    }
}

TEST_P(KopSqlPane, ThePaneFollowsTheSelectedRow)
{
    KopTopViewMainFrame* pFrame = OpenWindow(SqlMultiView(1));
    std::vector<KopTopViewView*> panes = Panes(pFrame);
    ASSERT_EQ(2u, panes.size());
    KopTopViewView* pSql = panes[0];
    KopTopViewView* pPlain = panes[1];
    pFrame->SetActiveView(pSql);
    IdleUntil([&] { return !pFrame->IsBusy() && Idle(pSql) && Idle(pPlain); });
    ASSERT_EQ(kStatementCount, pSql->GetRowCount());
    KopShowSQLView* pPane = pFrame->m_pSqlPane;
    ASSERT_NE(nullptr, pPane);
    // Exactly two tabs.
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(pPane->m_pSheet->m_hWnd, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(2, ::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    // The fetch ended without a selection: nothing to show.
    EXPECT_FALSE(SheetShown(pPane));

    // Nothing here asks for the "SQL Text" cells, so a row's statement key
    // is not known before it is selected (a hidden list draws nothing); the
    // fetch looked up the first row's alone.
    enum Action { kSelect, kSelectAgain, kRefresh };
    struct Step {
        const char* id;
        Action action;
        bool sqlPane;      // in the SQL-detail pane, else in the pane without keys
        int row;           // the list row selected (kSelect)
        bool shown;
        int formats;       // statements formatted so far
        int shownRow;      // the row whose statement the SQL Statement page shows, -1 unchecked
    } const steps[] = {
        {"row-never-drawn", kSelect, true, 1, true, 1, 1},
        {"same-row-again", kSelectAgain, true, 1, true, 1, 1},
        {"row-without-a-key-hides", kSelect, false, 0, false, 1, -1},
        {"same-row-after-hiding-rebuilds", kSelectAgain, true, 1, true, 2, 1},
        {"another-statement", kSelect, true, 2, true, 3, 2},
        {"refresh-ends-without-a-selection", kRefresh, true, 0, false, 3, -1},
    };
    std::vector<std::string> statements;
    for (int row = 0; row < kStatementCount; ++row) statements.push_back(StatementOf(pSql, row));
    FxTestHook::ClearRecords();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        KopTopViewView* p = s.sqlPane ? pSql : pPlain;
        switch (s.action) {
        case kSelect:
            Select(pFrame, p, s.row);
            break;
        case kSelectAgain:
            pFrame->SetActiveView(p);
            pFrame->OnRowSelected();
            break;
        case kRefresh:
            pFrame->SetActiveView(p);
            p->SendMessage(WM_COMMAND, ID_KOP_REFRESH);
            // The rows are gone while the sheet still shows the statement:
            // a page made now reads the statement the sheet was given.
            pPane->m_pSheet->SetActivePage(1);
            EXPECT_NE(std::string::npos, PageText(pPane, 1).find("Number of Parses:")) << PageText(pPane, 1);
            pPane->m_pSheet->SetActivePage(0);
            IdleUntil([&] { return Idle(p); });
            break;
        }
        EXPECT_EQ(s.shown, SheetShown(pPane));
        EXPECT_EQ(s.formats, pPane->m_pSheet->m_nFormats);
        if (s.shownRow >= 0) {
            std::string text = PageText(pPane, 0);
            EXPECT_EQ(statements[s.shownRow], Joined(text));
            EXPECT_NE(std::string::npos, text.find("\r\n")) << "formatted over several lines: " << text;
        }
    }
    // The Details page, once shown, follows the next statement.
    pPane->m_pSheet->SetActivePage(1);
    Select(pFrame, pSql, 0);
    EXPECT_TRUE(SheetShown(pPane));
    std::string report = PageText(pPane, 1);
    // Each statistic of statement i's calls rises by 10 * (i + 1); logical
    // I/O is two of them (consistent and current reads).
    // (The rows tie on the sort column, so a new fetch may order them anew.)
    std::string first = StatementOf(pSql, 0);
    int i = static_cast<int>(std::find(kStatements, kStatements + kStatementCount, first) - kStatements);
    ASSERT_LT(i, kStatementCount);
    EXPECT_EQ(std::to_string(20 * (i + 1)), ReportValue(report, "Logical I/O for Parses:")) << report;
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes()) ADD_FAILURE() << box.strText;
}

TEST_P(KopSqlPane, TheSqlTextColumnShowsTheStatementAndSortsNothing)
{
    KopMultiView* pMultiView = SqlMultiView(0);
    KopDataView* v = static_cast<KopDataView*>(pMultiView->m_dataViews.Lookup(1));
    // A date column beside the statistic's own.
    KopItem* pDate = nullptr;
    for (int i = 1; i <= m_seg->GetItems().Count(); ++i) {
        KopItem* pItem = static_cast<KopItem*>(m_seg->GetItems().Lookup(i));
        if (pItem->GetDataType() == kKopItemDate) pDate = pItem;
    }
    ASSERT_NE(nullptr, pDate);
    v->m_displayEventItems.Append(pDate);
    ASSERT_TRUE(v->HasSqlDetail());
    KopTopViewMainFrame* pFrame = OpenWindow(pMultiView);
    KopTopViewView* p = Panes(pFrame)[0];
    IdleUntil([&] { return Idle(p); });
    ASSERT_TRUE(p->m_bSqlTextColumn);
    ASSERT_EQ(kStatementCount, p->GetRowCount()) << v->m_sql.Str();
    int nColumns = p->m_nColumns;
    CString strHeader;
    ASSERT_TRUE(p->GetColumnHeader(nColumns, strHeader));
    EXPECT_STREQ("SQL Text", strHeader);
    int nDate = -1;
    for (int n = 1; n < nColumns; ++n)
        if (v->GetDisplayedItem(n) == pDate) nDate = n;
    ASSERT_NE(-1, nDate);
    std::vector<std::string> texts = Column(p, nColumns - 1);
    std::vector<std::string> expected(kStatements, kStatements + kStatementCount);
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, texts);

    CDocument* pDoc = pFrame->GetActiveDocument();
    KopItem* pSortBefore = v->m_pSortItem;
    int descendingBefore = v->m_bSortDescending;
    std::vector<std::string> order = Column(p, nColumns - 1);
    struct Case {
        const char* id;
        int subItem;
    } const cases[] = {{"sql-text-column", nColumns - 1}, {"date-column", nDate - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClickColumn(p, c.subItem);
        EXPECT_FALSE(p->m_bFetchDue) << "no new fetch";
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(pSortBefore, v->m_pSortItem);
        EXPECT_EQ(descendingBefore, v->m_bSortDescending);
        EXPECT_EQ(order, Column(p, nColumns - 1));
    }
}

// Each shipped statistics view pairs a row of its statistic with the
// events of that row's key alone.
TEST_P(KopSqlPane, TheShippedStatisticsViewsJoinOnTheirKeys)
{
    struct Case {
        const char* id;
        const char* view;
        std::vector<int> columns;                    // 0-based list columns compared
        std::vector<std::vector<std::string>> rows;  // in any order
        bool sqlPane;
    } const cases[] = {
        {"statements", "Top SQL by Elapsed Time", {1, 2},
         {{"1", kStatements[0]}, {"1", kStatements[1]}, {"1", kStatements[2]}}, true},
        {"waits", "Longest Waits", {0, 1, 3}, {{"60", "2", "disk read"}, {"50", "1", "latch"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KopTopViewMainFrame* pFrame = OpenWindow(SqlMultiView(0, c.view));
        EXPECT_EQ(c.sqlPane, pFrame->m_pSqlPane != nullptr);
        KopTopViewView* p = Panes(pFrame)[0];
        IdleUntil([&] { return Idle(p); });
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < p->m_wndList.GetItemCount(); ++row) {
            std::vector<std::string> cells;
            for (int col : c.columns) cells.push_back((LPCTSTR)p->m_wndList.GetItemText(row, col));
            rows.push_back(cells);
        }
        std::vector<std::vector<std::string>> expected = c.rows;
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, rows) << p->GetDataView()->m_sql.Str();
        pFrame->SendMessage(WM_CLOSE);
        m_pDoc->ForwardIdle(0);
    }
}

TEST_P(KopSqlPane, TheStatusBarKeepsItsTwoPanesAfterAResize)
{
    KopTopViewMainFrame* pFrame = OpenWindow(SqlMultiView(0));
    KopTopViewView* p = Panes(pFrame)[0];
    pFrame->SetActiveView(p);
    IdleUntil([&] { return Idle(p); });
    pFrame->SetWindowPos(nullptr, 0, 0, 535, 550, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    struct Case {
        const char* id;
        CSize size;
    } const cases[] = {{"wider-and-higher", CSize(700, 640)}, {"higher-only", CSize(700, 700)},
                       {"narrower", CSize(400, 700)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        pFrame->SetWindowPos(nullptr, 0, 0, c.size.cx, c.size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        HWND bar = pFrame->m_wndStatusBar.m_hWnd;
        int rights[8] = {};
        ASSERT_EQ(2, ::SendMessageA(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(rights)));
        CRect rcBar;
        ::GetClientRect(bar, &rcBar);
        EXPECT_GE(rights[1], rcBar.Width() - ::GetSystemMetrics(SM_CXVSCROLL)) << "the row status reaches the right";
        EXPECT_GT(rights[0], rcBar.Width() / 2) << "the message pane keeps all but the row status";
        char text[64] = "";
        ::SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ("3 Rows Retrieved", text);
    }
}

// Not a check: run by hand like the picture above, of a window over the
// SQL-detail view with a statement selected and its report shown.
TEST_P(KopSqlPane, DISABLED_PictureOfASqlPaneWindow)
{
    KopTopViewMainFrame* pFrame = OpenWindow(SqlMultiView(0));
    KopTopViewView* p = Panes(pFrame)[0];
    IdleUntil([&] { return !pFrame->IsBusy() && Idle(p); });
    pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 535, 550, SWP_SHOWWINDOW);
    Select(pFrame, p, 1);
    TakePicture(pFrame, "multiview-sql.bmp");
}

INSTANTIATE_TEST_SUITE_P(Backends, KopSqlPane, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
