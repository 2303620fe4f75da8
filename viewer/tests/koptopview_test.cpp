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

#include "faciluiscript.h"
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
#include "koprelation.h"
#include "kopshowsqlview.h"
#include "kopsqldetailsheet.h"
#include "qelkop_preproc_res.h"
#include "kopview.h"
#include "kopviewdefsheet.h"
#include "kopviewdefitempage.h"
#include "kopviewdefpage.h"
#include "kopviewdefview.h"
#include "kydb.h"
#include "kyex.h"
#include "kyut.h"
#include "qelkop_res.h"
#include "qelkop_viewdef_res.h"
#include "qelkop_wizard_res.h"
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
        SeedRepository();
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

    // Rows for the repository before the collection loads.
    virtual void SeedRepository() {}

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

    // The frame of the window opened last, other than pFrame.
    KopTopViewMainFrame* OpenedAfter(KopTopViewMainFrame* pFrame)
    {
        for (int i = m_pDoc->m_openViewTemplates.Count(); i >= 1; --i) {
            CDocTemplate* pTemplate = static_cast<KopTemplateElement*>(m_pDoc->m_openViewTemplates.Lookup(i))->m_pTemplate;
            POSITION pos = pTemplate->GetFirstDocPosition();
            CDocument* pDoc = pos != nullptr ? pTemplate->GetNextDoc(pos) : nullptr;
            if (pDoc == nullptr) continue;
            pos = pDoc->GetFirstViewPosition();
            CFrameWnd* pOther = pDoc->GetNextView(pos)->GetParentFrame();
            if (pOther != pFrame) return static_cast<KopTopViewMainFrame*>(pOther);
        }
        return nullptr;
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

// The formatted data goes away while a pane's fetch runs (a lost disk, a
// dropped database): the fetch under way and a refresh after it end, the
// user is told what failed, the pane is idle, and the window and the
// collection window still close.
TEST_P(KopTopView, TheFormattedDataGoesAwayDuringAFetch)
{
    g_gateOpen = false;
    KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1));
    KopTopViewView* p = Panes(pFrame)[0];
    IdleUntil([&] { return g_waiting.load() == 1; });
    ASSERT_TRUE(p->IsFetching());
    auto shown = [] {
        std::vector<std::string> texts;
        for (const FxMessageBoxRecord& b : FxTestHook::GetMessageBoxes()) texts.push_back((LPCTSTR)b.strText);
        return texts;
    };
    FxTestHook::ClearRecords();
    m_target->Remove();
    g_gateOpen = true;
    IdleUntil([&] { return Idle(p) && !pFrame->IsBusy(); });
    // The fetch had its rows already.  An unlinked SQLite file stays
    // readable to the session that has it open; the server ends the
    // session, so only the end of its transaction fails.
    std::vector<std::string> texts = shown();
    if (GetParam() == qelsql::Backend::Postgres) {
        ASSERT_EQ(1u, texts.size()) << ::testing::PrintToString(texts);
        EXPECT_NE(std::string::npos, texts[0].find("SQL-03113")) << texts[0];
    } else {
        EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
    }
    EXPECT_EQ(kSessions, Column(p, 0));

    // A refresh cannot reach the data any more: it says so once and shows
    // no rows.
    FxTestHook::ClearRecords();
    p->SendMessage(WM_COMMAND, ID_KOP_REFRESH);
    IdleUntil([&] { return Idle(p) && !pFrame->IsBusy(); });
    texts = shown();
    ASSERT_EQ(1u, texts.size()) << ::testing::PrintToString(texts);
    EXPECT_EQ(0u, texts[0].find("1: cannot connect to the target database")) << texts[0];
    EXPECT_EQ(0, p->m_wndList.GetItemCount());
    EXPECT_EQ(0, g_waiting.load());

    HWND hFrame = pFrame->m_hWnd;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hFrame));
    m_pDoc->ForwardIdle(0);
    EXPECT_TRUE(m_pDoc->m_openViewTemplates.IsEmpty());
    HWND hMain = m_pMain->m_hWnd;
    m_pDoc->OnCloseDocument();
    m_pMain = nullptr;
    m_pDoc = nullptr;
    EXPECT_FALSE(::IsWindow(hMain));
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

// Draws pWnd and writes its picture to QEL_SCREENSHOT_FILE (a Win32 path),
// or to name without it.
void SavePicture(CWnd* pWnd, const char* name)
{
    EXPECT_TRUE(SaveWindowPicture(pWnd->m_hWnd, name));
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
    SavePicture(pFrame, "multiview.bmp");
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

// ---- Drilldown and Properties --------------------------------------------------------------------

// Records what an update handler decided for one command.
class EnableProbe : public CCmdUI {
public:
    explicit EnableProbe(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_bAsked = TRUE;
        m_bOn = bOn;
    }
    BOOL m_bAsked = FALSE;
    BOOL m_bOn = FALSE;
};

bool CommandEnabled(CFrameWnd* pFrame, UINT nID)
{
    EnableProbe ui(nID);
    pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_TRUE(ui.m_bAsked) << nID;
    return ui.m_bOn != FALSE;
}

// The segments' statements ran once each: an Execute call per session with
// the segment's hash and address, whose SortRows and RowCount rose by the
// session number.  Two stored drilldown views of the SQL segment event show
// their statistics, beside the one the repository script ships.
class KopViewDialogs : public KopTopView {
protected:
    std::vector<std::string> Records() override
    {
        std::vector<std::string> records = KopTopView::Records();
        for (int i = 1; i <= kRows; ++i) records.push_back(kopfix::Call(9, i, 100 - i, "A1", 10, i, i));
        return records;
    }

    void SeedRepository() override
    {
        struct View {
            int id;
            const char* name;
            const char* description;
            const char* item;
        } const views[] = {
            {7101, "Statement executions", "Sorts of the statement", "SortRows"},
            {7102, "Execution rows", "Rows of the statement", "RowCount"},
        };
        for (const View& v : views) {
            std::string id = std::to_string(v.id);
            m_repo->Exec("INSERT INTO QEL_MULTI_VIEWS (MULTI_VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, "
                         "PARENT_EVENT_NUM, VIEW_NAME, VIEW_DESCRIPTION, FULL_VIEW_DESC, STATE_MASK, VIEW_TYPE) VALUES (" +
                         id + ", 375904118, 5, '7.3', 7, '" + v.name + "', '" + v.description + "', 'All about " +
                         v.name + ".', 1, 1)");
            m_repo->Exec("INSERT INTO QEL_MULTI_VIEW_MAP (MULTI_VIEW_ID, QEL_VIEW_ID) VALUES (" + id + ", " + id + ")");
            m_repo->Exec("INSERT INTO QEL_VIEW (VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, VIEW_NAME, "
                         "EVENT_NUM, SORT_ITEM_NUM, SORT_ITEM_NAME, SORT_ORDER, NUM_ROWS) VALUES (" +
                         id + ", 375904118, 5, '7.3', '" + v.name + "', 9, 0, '', 1, 0)");
            m_repo->Exec("INSERT INTO QEL_VIEW_ITEMS (VIEW_ID, ITEM_NUMBER, ITEM_NAME, ITEM_ORDER) VALUES (" + id +
                         ", 0, '" + v.item + "', 1)");
        }
    }

    // A window of one data view of the segments; with identity its rows
    // carry the statement's hash and address.
    KopTopViewMainFrame* OpenSegments(bool identity)
    {
        KopMultiView* pMultiView = identity ? new KopMultiView(&Collection(), 1) : MultiView(1);
        if (identity) {
            pMultiView->m_viewName.Copy("statements");
            KopDataView* v = new KopDataView(pMultiView);
            pMultiView->AddDataView(v);
            v->SetEvent(m_seg);
            for (const char* item : {"SESSION_ID", "SQL_TEXT_HASH", "LIB_CACHE_ADDR"})
                v->m_displayEventItems.Append(m_seg->FindItem(item));
            v->m_name.Copy("statements");
            v->m_rowLimit.Set(0);
            v->m_pSortItem = m_seg->FindItem("SESSION_ID");
            v->m_bSortDescending = 0;
        }
        KopTopViewMainFrame* pFrame = OpenWindow(pMultiView);
        KopTopViewView* p = Panes(pFrame)[0];
        pFrame->SetActiveView(p);
        IdleUntil([&] { return Idle(p) && !pFrame->IsBusy(); });
        return pFrame;
    }

    void SelectRow(KopTopViewMainFrame* pFrame, int row)
    {
        Panes(pFrame)[0]->m_wndList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // The window of the first stored drilldown (in the dialog's order),
    // drilled from pFrame's selected row, with its rows fetched; null when
    // none opened.
    KopTopViewMainFrame* DrillDown(KopTopViewMainFrame* pFrame)
    {
        FxTestHook::SetDialogCommand(IDD_KOP_DRILLDOWN, IDOK);
        pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN);
        FxTestHook::SetDialogCommand(IDD_KOP_DRILLDOWN, 0);
        KopTopViewMainFrame* pDrill = OpenedAfter(pFrame);
        if (pDrill == nullptr) return nullptr;
        KopTopViewView* q = Panes(pDrill)[0];
        pDrill->SetActiveView(q);
        PumpPending();
        IdleUntil([&] { return Idle(q) && !pDrill->IsBusy(); });
        return pDrill;
    }

    void DoubleClick(KopTopViewView* p, CPoint point)
    {
        p->m_wndList.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }

    CPoint RowPoint(KopTopViewView* p, int row)
    {
        CRect rc;
        p->m_wndList.GetItemRect(row, &rc, LVIR_BOUNDS);
        return CPoint(rc.left + 5, (rc.top + rc.bottom) / 2);
    }

    void TearDown() override
    {
        ClearDialogScripts();
        KopTopView::TearDown();
    }
};

TEST_P(KopViewDialogs, OpensTheChosenViewRestrictedToTheSelectedRow)
{
    KopTopViewMainFrame* pFrame = OpenSegments(true);
    KopTopViewView* p = Panes(pFrame)[0];
    ASSERT_EQ(kRows, p->GetRowCount());
    EXPECT_FALSE(CommandEnabled(pFrame, ID_KOP_DRILLDOWN)) << "no row selected";
    SelectRow(pFrame, 2);   // session 3
    EXPECT_TRUE(CommandEnabled(pFrame, ID_KOP_DRILLDOWN));

    std::vector<std::string> names;
    std::string description, fullDescription;
    bool framesDisabled = false;
    CRect rcClient, rcOK, rcCancel, rcList, rcFull;
    OnNextDialog([&](CWnd& dlg) {
        names = ListTexts(dlg, IDC_KOP_DRILLDOWN_LIST);
        EXPECT_EQ(0, static_cast<int>(dlg.SendDlgItemMessage(IDC_KOP_DRILLDOWN_LIST, LB_GETCURSEL)));
        description = ControlText(dlg, IDC_KOP_VIEW_DESCRIPTION);
        fullDescription = ControlText(dlg, IDC_KOP_VIEW_FULL_DESC);
        framesDisabled = !pFrame->IsWindowEnabled() && !m_pMain->IsWindowEnabled();
        auto rectOf = [&](int nID) {
            CRect rc;
            dlg.GetDlgItem(nID)->GetWindowRect(&rc);
            dlg.ScreenToClient(&rc);
            return rc;
        };
        dlg.GetClientRect(&rcClient);
        rcOK = rectOf(IDOK);
        rcCancel = rectOf(IDCANCEL);
        rcList = rectOf(IDC_KOP_DRILLDOWN_LIST);
        rcFull = rectOf(IDC_KOP_VIEW_FULL_DESC);
        // The second entry, chosen by a double-click.
        SelectListEntry(dlg, IDC_KOP_DRILLDOWN_LIST, 1);
        EXPECT_EQ("Sorts of the statement", ControlText(dlg, IDC_KOP_VIEW_DESCRIPTION));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_DRILLDOWN_LIST, LBN_DBLCLK),
                        (LPARAM)dlg.GetDlgItem(IDC_KOP_DRILLDOWN_LIST)->m_hWnd);
    });
    FxTestHook::ClearRecords();
    pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN);
    EXPECT_EQ(0u, PendingScripts());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    // Sorted, the first preselected with its descriptions; the shipped
    // drilldown of a statement is offered beside the test's own.
    EXPECT_EQ((std::vector<std::string>{"Execution rows", "Statement executions", "Statement Statistics"}), names);
    EXPECT_EQ("Rows of the statement", description);
    EXPECT_EQ("All about Execution rows.", fullDescription);
    EXPECT_TRUE(framesDisabled) << "the viewer's windows wait while the dialog runs";
    EXPECT_TRUE(pFrame->IsWindowEnabled() && m_pMain->IsWindowEnabled());
    // The layout: buttons at the right edge, the list up to them, the full
    // description to the bottom right corner, 7 pixels off.
    EXPECT_EQ(rcClient.right - 7, rcOK.right);
    EXPECT_EQ(rcClient.right - 7, rcCancel.right);
    EXPECT_EQ(rcOK.left - 14, rcList.right);
    EXPECT_EQ(rcClient.right - 7, rcFull.right);
    EXPECT_EQ(rcClient.bottom - 7, rcFull.bottom);

    KopTopViewMainFrame* pDrill = OpenedAfter(pFrame);
    ASSERT_NE(nullptr, pDrill);
    EXPECT_EQ(static_cast<UINT>(IDR_KOP_TOPVIEW_DRILLDOWN), pDrill->m_nIDResource);
    EXPECT_FALSE(pDrill->GetActiveDocument()->IsModified());
    ASSERT_TRUE(pDrill->GetMultiView()->IsDrilldownView());
    EXPECT_STREQ("Statement executions", pDrill->GetMultiView()->m_viewName.Text());
    KopTopViewView* q = Panes(pDrill)[0];
    PumpPending();
    IdleUntil([&] { return Idle(q) && !pDrill->IsBusy(); });
    // Only the selected row's statement: its sorts rose by its session.
    EXPECT_EQ((std::vector<std::string>{"3"}), Column(q, 0));
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    ::CMenu* pMenu = pDrill->GetMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(static_cast<UINT>(-1), ::GetMenuState(pMenu->m_hMenu, ID_KOP_DRILLDOWN, MF_BYCOMMAND))
        << "a drilldown window has no Drilldown";
    // The stored records are not changed by the drilldown.
    EXPECT_EQ(3, m_seg->GetDrilldownViews().Count());

    // Modify and OK in the drilldown window keep it restricted to the same
    // row, with the row's values once.
    pDrill->SetActiveView(q);
    KopDataView* d = q->GetDataView();
    const int values = d->m_pFilterRow->m_values.Count();
    ASSERT_GT(values, 0);
    OnNextDialog([](CWnd& dlg) { static_cast<CPropertySheet&>(dlg).PressButton(PSBTN_OK); });
    pDrill->SendMessage(WM_COMMAND, ID_KOP_MODIFY);
    EXPECT_EQ(0u, PendingScripts());
    IdleUntil([&] { return Idle(q) && !pDrill->IsBusy(); });
    EXPECT_EQ(values, d->m_pFilterRow->m_values.Count());
    EXPECT_EQ((std::vector<std::string>{"3"}), Column(q, 0));
    EXPECT_TRUE(pDrill->GetActiveDocument()->IsModified());
}

TEST_P(KopViewDialogs, ARowWithoutItsStatementOpensNothing)
{
    // The pane's rows carry the hash but not the address.
    KopTopViewMainFrame* pFrame = OpenSegments(false);
    SelectRow(pFrame, 0);
    ASSERT_TRUE(CommandEnabled(pFrame, ID_KOP_DRILLDOWN));
    OnNextDialog([](CWnd& dlg) { dlg.SendMessage(WM_COMMAND, IDCANCEL); });
    FxTestHook::ClearRecords();
    int before = m_pDoc->m_openViewTemplates.Count();
    pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN);
    PumpPending();
    EXPECT_EQ(1u, PendingScripts()) << "no dialog opened";
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ("The selected row does not name an SQL statement (its SQL text hash and library cache address are "
                 "not known), so there is no data view to drill down to.",
                 boxes[0].strText);
    EXPECT_EQ(before, m_pDoc->m_openViewTemplates.Count());
    EXPECT_TRUE(pFrame->IsWindowEnabled());
}

// What a double-click in a pane's list does; a dialog that opens is
// cancelled.
TEST_P(KopViewDialogs, DoubleClicks)
{
    KopTopViewMainFrame* pFrame = OpenSegments(true);
    KopTopViewView* p = Panes(pFrame)[0];
    SelectRow(pFrame, 0);
    KopTopViewMainFrame* pDrill = DrillDown(pFrame);
    ASSERT_NE(nullptr, pDrill);
    KopTopViewView* q = Panes(pDrill)[0];
    ASSERT_EQ(1, q->GetRowCount());
    q->m_wndList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(CommandEnabled(pDrill, ID_KOP_DRILLDOWN));

    // A window of the Execute calls, whose event has no drilldown views.
    KopMultiView* pCalls = new KopMultiView(&Collection(), 1);
    pCalls->m_viewName.Copy("calls");
    KopDataView* v = new KopDataView(pCalls);
    pCalls->AddDataView(v);
    KopEvent* exec = Collection().FindEventByName("Execute");
    ASSERT_NE(nullptr, exec);
    v->SetEvent(exec);
    v->m_displayEventItems.Append(static_cast<KopItem*>(exec->GetItems().Lookup(1)));
    v->m_rowLimit.Set(0);
    KopTopViewMainFrame* pCallsFrame = OpenWindow(pCalls);
    KopTopViewView* c = Panes(pCallsFrame)[0];
    pCallsFrame->SetActiveView(c);
    IdleUntil([&] { return Idle(c) && !pCallsFrame->IsBusy(); });
    ASSERT_EQ(kRows, c->GetRowCount());
    c->m_wndList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(CommandEnabled(pCallsFrame, ID_KOP_DRILLDOWN));

    CRect rcLast;
    p->m_wndList.GetItemRect(kRows - 1, &rcLast, LVIR_BOUNDS);
    struct Case {
        const char* id;
        KopTopViewView* pane;
        CPoint point;
        bool opens;
    } const cases[] = {
        {"on-a-row", p, RowPoint(p, 1), true},
        {"below-the-last-row", p, CPoint(rcLast.left + 5, rcLast.bottom + 10), false},
        {"in-a-drilldown-window", q, RowPoint(q, 0), false},
        {"event-without-drilldown-views", c, RowPoint(c, 0), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        k.pane->GetParentFrame()->SetActiveView(k.pane);
        ClearDialogScripts();
        bool opened = false;
        OnNextDialog([&](CWnd& dlg) {
            opened = true;
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        FxTestHook::ClearRecords();
        int before = m_pDoc->m_openViewTemplates.Count();
        DoubleClick(k.pane, k.point);
        PumpPending();
        EXPECT_EQ(k.opens, opened);
        EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
        EXPECT_EQ(before, m_pDoc->m_openViewTemplates.Count());
    }
}

TEST_P(KopViewDialogs, SaveAsNamesTheEventOfTheView)
{
    KopTopViewMainFrame* pFrame = OpenSegments(true);
    SelectRow(pFrame, 0);
    KopTopViewMainFrame* pDrill = DrillDown(pFrame);
    ASSERT_NE(nullptr, pDrill);
    pDrill->GetActiveDocument()->SetModifiedFlag(TRUE);
    std::string caption;
    OnNextDialog([&](CWnd& dlg) {
        caption = ControlText(dlg, IDC_KOP_SAVE_EVENT_GROUP);
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    pDrill->SendMessage(WM_COMMAND, ID_KOP_SAVE_AS);
    EXPECT_EQ(0u, PendingScripts());
    // A drilldown names the event of its first data view.
    EXPECT_EQ("Data View for Event 'Execute'", caption);
}

TEST_P(KopViewDialogs, EnableRulesWhileAFetchRuns)
{
    KopTopViewMainFrame* pFrame = OpenSegments(true);
    SelectRow(pFrame, 0);
    EXPECT_TRUE(CommandEnabled(pFrame, ID_KOP_DRILLDOWN));
    EXPECT_TRUE(CommandEnabled(pFrame, ID_KOP_PROPERTIES));
    // A second window over the gated column, held in its fetch.
    g_gateOpen = false;
    KopTopViewMainFrame* pBusy = OpenWindow(MultiView(1));
    KopTopViewView* b = Panes(pBusy)[0];
    pBusy->SetActiveView(b);
    IdleUntil([&] { return g_waiting.load() == 1; });
    ASSERT_TRUE(pBusy->IsBusy());
    EXPECT_FALSE(CommandEnabled(pBusy, ID_KOP_DRILLDOWN));
    EXPECT_TRUE(CommandEnabled(pBusy, ID_KOP_PROPERTIES));
    g_gateOpen = true;
    IdleUntil([&] { return Idle(b) && !pBusy->IsBusy(); });
}

TEST_P(KopViewDialogs, PropertiesShowTheSummaryText)
{
    KopTopViewMainFrame* pFrame = OpenSegments(true);
    KopDataView* v = Panes(pFrame)[0]->GetDataView();
    KYST_String summary;
    v->GetSummaryText(summary);
    ASSERT_FALSE(summary.IsEmpty());
    const std::string sql = v->m_sql.Str();
    std::string shown;
    bool framesDisabled = false;
    CRect rcText, rcClient;
    OnNextDialog([&](CWnd& dlg) {
        shown = ControlText(dlg, IDC_KOP_PROPERTIES_TEXT);
        framesDisabled = !pFrame->IsWindowEnabled() && !m_pMain->IsWindowEnabled();
        dlg.GetDlgItem(IDC_KOP_PROPERTIES_TEXT)->GetWindowRect(&rcText);
        dlg.ScreenToClient(&rcText);
        dlg.GetClientRect(&rcClient);
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    pFrame->SendMessage(WM_COMMAND, ID_KOP_PROPERTIES);
    EXPECT_EQ(0u, PendingScripts());
    EXPECT_EQ(summary.Str(), shown);
    EXPECT_TRUE(framesDisabled);
    EXPECT_TRUE(pFrame->IsWindowEnabled());
    EXPECT_EQ(7, rcText.left);
    EXPECT_EQ(7, rcText.top);
    EXPECT_EQ(rcClient.right - 7, rcText.right);
    EXPECT_EQ(rcClient.bottom - 7, rcText.bottom);
    EXPECT_EQ(sql, v->m_sql.Str()) << "nothing changed";
    EXPECT_FALSE(pFrame->GetActiveDocument()->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Backends, KopViewDialogs, qeltest::AllBackends(), qeltest::BackendName);

// ---- The definition pane and Modify --------------------------------------------------------------

bool IsReadOnly(HWND hPage, int nID)
{
    return (::GetWindowLong(::GetDlgItem(hPage, nID), GWL_STYLE) & ES_READONLY) != 0;
}

bool IsEnabledIn(HWND hPage, int nID)
{
    return ::IsWindowEnabled(::GetDlgItem(hPage, nID)) != FALSE;
}

std::string TextIn(HWND hPage, int nID)
{
    char buf[512] = "";
    ::GetDlgItemText(hPage, nID, buf, sizeof(buf));
    return buf;
}

std::vector<std::string> EntriesIn(HWND hPage, int nID)
{
    std::vector<std::string> out;
    int n = static_cast<int>(::SendDlgItemMessage(hPage, nID, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[256] = "";
        ::SendDlgItemMessage(hPage, nID, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

std::vector<std::string> TabTexts(KopViewDefSheet* pSheet)
{
    std::vector<std::string> out;
    HWND hTab = (HWND)pSheet->SendMessage(PSM_GETTABCONTROL);
    int n = TabCtrl_GetItemCount(hTab);
    for (int i = 0; i < n; ++i) {
        char buf[128] = "";
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof(buf);
        TabCtrl_GetItem(hTab, i, &item);
        out.push_back(buf);
    }
    return out;
}

// A click on tab n as the tab control reports it.
void ClickTab(KopViewDefSheet* pSheet, int n)
{
    HWND hTab = (HWND)pSheet->SendMessage(PSM_GETTABCONTROL);
    TabCtrl_SetCurSel(hTab, n);
    NMHDR hdr = {hTab, static_cast<UINT_PTR>(::GetDlgCtrlID(hTab)), static_cast<UINT>(TCN_SELCHANGE)};
    pSheet->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    PumpPending();
}

CRect RectIn(CWnd* pParent, HWND hChild)
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    pParent->ScreenToClient(&rc);
    return rc;
}

class KopDefinitionPane : public KopViewDialogs {
protected:
    // A standard multi-view of the segments stored under "Saved Data Views"
    // and shown in the collection window's tree.
    void StoreSessionSorts()
    {
        KopMultiView mv(&Collection(), 1);
        KopDataView* v = new KopDataView(&mv);
        mv.AddDataView(v);
        v->SetEvent(m_seg);
        v->m_name.Copy("session sorts");
        v->m_displayEventItems.Append(m_seg->FindItem("SESSION_ID"));
        v->m_displayEventItems.Append(m_seg->FindItem("SQL_TEXT_HASH"));
        v->m_pSortItem = m_seg->FindItem("SQL_TEXT_HASH");
        v->m_bSortDescending = 1;
        v->m_rowLimit.Set(25);
        mv.CopyIdentity(v);
        mv.m_parentEventNum.Set(m_seg->GetEventNumber().Get());
        mv.m_viewDescription.Copy("Sessions by statement");
        mv.m_fullViewDesc.Copy("Every session\r\nwith its statement.");
        ASSERT_TRUE(mv.Save());
        m_pDoc->UpdateAllViews(nullptr);
    }

    KopView* Tree() { return m_pMain->GetTreePane(); }
    KopViewDefView* Pane() { return m_pMain->GetDefinitionPane(); }
    KopViewDefSheet* Sheet() { return Pane()->m_pSheet; }

    HTREEITEM FindItem(const char* label, HTREEITEM hItem = TVI_ROOT)
    {
        CTreeCtrl& tree = Tree()->GetTreeCtrl();
        for (HTREEITEM h = hItem == TVI_ROOT ? tree.GetRootItem() : hItem; h != nullptr; h = tree.GetNextSiblingItem(h)) {
            if (tree.GetItemText(h) == label) return h;
            if (HTREEITEM hChild = tree.GetChildItem(h))
                if (HTREEITEM hFound = FindItem(label, hChild)) return hFound;
        }
        return nullptr;
    }

    void Select(HTREEITEM hItem)
    {
        Tree()->GetTreeCtrl().SelectItem(hItem);
        PumpPending();
    }
    // What the tree hands the collection window for its data view item.
    KopMultiView* MultiViewOf(HTREEITEM hItem)
    {
        CObject* pData = reinterpret_cast<CObject*>(Tree()->GetTreeCtrl().GetItemData(hItem));
        return static_cast<KopTreeMultiViewItem*>(pData)->GetLoadedMultiView();
    }
};

TEST_P(KopDefinitionPane, ShowsTheSelectedDataViewReadOnly)
{
    StoreSessionSorts();
    m_pMain->SetWindowPos(nullptr, 0, 0, 700, 520, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    HTREEITEM hView = FindItem("session sorts");
    ASSERT_NE(nullptr, hView);
    ASSERT_TRUE(Pane()->IsShowingBanner());
    EXPECT_FALSE(Sheet()->IsWindowVisible());
    Select(hView);
    EXPECT_FALSE(Pane()->IsShowingBanner());
    ASSERT_TRUE(Sheet()->GetStyle() & WS_VISIBLE);
    EXPECT_EQ((std::vector<std::string>{"General", "Options", "Items"}), TabTexts(Sheet()))
        << "no related items for a standard view";

    // The layout: the sheet fills the pane, the tab control and the page end
    // 7 and 10.5 pixels before its right and bottom edges.
    CRect rcPane, rcSheet;
    Pane()->GetClientRect(&rcPane);
    Sheet()->GetWindowRect(&rcSheet);
    EXPECT_EQ(rcPane.Width(), rcSheet.Width());
    EXPECT_EQ(rcPane.Height(), rcSheet.Height());
    CRect rcTab = RectIn(Sheet(), (HWND)Sheet()->SendMessage(PSM_GETTABCONTROL));
    EXPECT_EQ(rcSheet.Width() - 7, rcTab.right);
    EXPECT_EQ(rcSheet.Height() - 7, rcTab.bottom);
    CRect rcPage = RectIn(Sheet(), Sheet()->m_pGeneralPage->m_hWnd);
    EXPECT_EQ(static_cast<int>(rcSheet.Width() - 10.5), rcPage.right);
    EXPECT_EQ(static_cast<int>(rcSheet.Height() - 10.5), rcPage.bottom);

    HWND hGeneral = Sheet()->m_pGeneralPage->m_hWnd;
    EXPECT_EQ("session sorts", TextIn(hGeneral, IDC_KOP_VIEW_NAME));
    EXPECT_EQ("Sessions by statement", TextIn(hGeneral, IDC_KOP_VIEW_DESCRIPTION));
    EXPECT_EQ("Every session\r\nwith its statement.", TextIn(hGeneral, IDC_KOP_VIEW_FULL_DESC));
    EXPECT_EQ("Data View for Event 'SQLSegment'", TextIn(hGeneral, IDC_KOP_VIEW_EVENT_GROUP));
    for (int nID : {IDC_KOP_VIEW_NAME, IDC_KOP_VIEW_DESCRIPTION, IDC_KOP_VIEW_FULL_DESC}) {
        SCOPED_TRACE(nID);
        EXPECT_TRUE(IsReadOnly(hGeneral, nID));
    }
    // The page's own layout inside its margin of 7.
    CRect rcGeneral;
    ::GetClientRect(hGeneral, &rcGeneral);
    CRect rcGroup = RectIn(Sheet()->m_pGeneralPage, ::GetDlgItem(hGeneral, IDC_KOP_VIEW_EVENT_GROUP));
    EXPECT_EQ(CRect(7, 7, rcGeneral.right - 7, rcGeneral.bottom - 7).BottomRight(), rcGroup.BottomRight());
    CRect rcFull = RectIn(Sheet()->m_pGeneralPage, ::GetDlgItem(hGeneral, IDC_KOP_VIEW_FULL_DESC));
    EXPECT_EQ(rcGeneral.right - 14, rcFull.right);
    EXPECT_EQ(rcGeneral.bottom - 14, rcFull.bottom);

    // A tab change moves the page it shows into the layout's place.
    ClickTab(Sheet(), 1);
    ASSERT_EQ(1, Sheet()->GetActiveIndex());
    HWND hOptions = Sheet()->m_pOptionsPage->m_hWnd;
    ASSERT_NE(nullptr, hOptions);
    EXPECT_EQ(Sheet()->m_rectPage, RectIn(Sheet(), hOptions));
    EXPECT_TRUE(::IsDlgButtonChecked(hOptions, IDC_KOP_SORT_CHECK));
    EXPECT_TRUE(::IsDlgButtonChecked(hOptions, IDC_KOP_SORT_DESCENDING));
    EXPECT_TRUE(::IsDlgButtonChecked(hOptions, IDC_KOP_ROW_LIMIT_CHECK));
    EXPECT_EQ("25", TextIn(hOptions, IDC_KOP_ROW_LIMIT_EDIT));
    for (int nID : {IDC_KOP_SORT_CHECK, IDC_KOP_SORT_GROUP, IDC_KOP_SORT_LABEL, IDC_KOP_SORT_ASCENDING,
                    IDC_KOP_SORT_DESCENDING, IDC_KOP_SORT_COMBO, IDC_KOP_ROW_LIMIT_GROUP, IDC_KOP_ROW_LIMIT_LABEL,
                    IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_EDIT}) {
        SCOPED_TRACE(nID);
        EXPECT_FALSE(IsEnabledIn(hOptions, nID));
    }

    ClickTab(Sheet(), 2);
    HWND hItems = Sheet()->m_pItemsPage->m_hWnd;
    ASSERT_NE(nullptr, hItems);
    const std::vector<std::string> shown = {"Session Id", "Sql Text Hash"};
    EXPECT_EQ(shown, EntriesIn(hItems, IDC_KOP_DISPLAY_ITEMS));
    std::vector<std::string> offered = EntriesIn(hItems, IDC_KOP_AVAILABLE_ITEMS);
    EXPECT_FALSE(offered.empty());
    for (int nID : {IDC_KOP_ADD_ITEMS, IDC_KOP_REMOVE_ITEMS, IDC_KOP_ITEM_UP, IDC_KOP_ITEM_DOWN}) {
        SCOPED_TRACE(nID);
        EXPECT_FALSE(IsEnabledIn(hItems, nID));
    }
    // Selecting still shows descriptions; a double-click moves nothing.
    CWnd* pItems = Sheet()->m_pItemsPage;
    ::SendDlgItemMessage(hItems, IDC_KOP_DISPLAY_ITEMS, LB_SETSEL, TRUE, 1);
    pItems->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_DISPLAY_ITEMS, LBN_SELCHANGE),
                        (LPARAM)::GetDlgItem(hItems, IDC_KOP_DISPLAY_ITEMS));
    EXPECT_EQ(m_seg->FindItem("SQL_TEXT_HASH")->GetDescription().Str(), TextIn(hItems, IDC_KOP_ITEM_DESCRIPTION));
    pItems->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_DISPLAY_ITEMS, LBN_DBLCLK),
                        (LPARAM)::GetDlgItem(hItems, IDC_KOP_DISPLAY_ITEMS));
    EXPECT_EQ(shown, EntriesIn(hItems, IDC_KOP_DISPLAY_ITEMS));
    EXPECT_EQ(offered, EntriesIn(hItems, IDC_KOP_AVAILABLE_ITEMS));

    // F1 in the sheet is the active page's help.
    FxTestHook::ClearRecords();
    HELPINFO info = {sizeof(HELPINFO)};
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = Sheet()->m_hWnd;
    EXPECT_TRUE(Sheet()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
    std::vector<FxWinHelpRecord> help = FxTestHook::GetWinHelpCalls();
    ASSERT_EQ(1u, help.size());
    EXPECT_EQ(static_cast<DWORD_PTR>(0x20000 + IDD_KOP_VIEWDEF_ITEMS), help[0].dwData);

    // The same view selected again is not loaded into the pages again; a
    // category hides the sheet and brings the banner back.
    ::SetDlgItemText(hGeneral, IDC_KOP_VIEW_NAME, "scribbled");
    m_pMain->OnMultiViewSelected(MultiViewOf(hView));
    EXPECT_EQ("scribbled", TextIn(hGeneral, IDC_KOP_VIEW_NAME));
    Select(FindItem("Saved Data Views"));
    EXPECT_TRUE(Pane()->IsShowingBanner());
    EXPECT_FALSE(Sheet()->GetStyle() & WS_VISIBLE);
    Select(hView);
    EXPECT_EQ("session sorts", TextIn(hGeneral, IDC_KOP_VIEW_NAME));
    // Bound anew, the item lists are what the data view holds then.
    Select(FindItem("Saved Data Views"));
    KopDataView* pShown = static_cast<KopDataView*>(MultiViewOf(hView)->m_dataViews.Lookup(1));
    pShown->m_displayEventItems.Purge();
    pShown->m_displayEventItems.Append(m_seg->FindItem("SQL_TEXT_HASH"));
    Select(hView);
    EXPECT_EQ((std::vector<std::string>{"Sql Text Hash"}), EntriesIn(hItems, IDC_KOP_DISPLAY_ITEMS));

    // A rebuilt tree frees its items' multi-views: the pane lets go first.
    m_pDoc->UpdateAllViews(nullptr);
    EXPECT_EQ(nullptr, Sheet()->m_pMultiView);
    EXPECT_TRUE(Pane()->IsShowingBanner());
    EXPECT_FALSE(Sheet()->GetStyle() & WS_VISIBLE);
}

TEST_P(KopDefinitionPane, ADrilldownViewShowsItsDataViewsName)
{
    // A stored drilldown: its statistics view has no relations.
    KopMultiViewRecord* pRecord = nullptr;
    for (int i = 1; i <= m_seg->GetDrilldownViews().Count(); ++i) {
        auto* r = static_cast<KopMultiViewRecord*>(m_seg->GetDrilldownViews().Lookup(i));
        if (r->m_viewName == KYST_String("Statement executions")) pRecord = r;
    }
    ASSERT_NE(nullptr, pRecord);
    std::unique_ptr<KopMultiView> stored(new KopMultiView(*pRecord, 0));
    // One made in memory over the segments, whose event has relations.
    std::unique_ptr<KopMultiView> related(new KopMultiView(&Collection(), 1));
    related->m_viewType.Set(1);
    related->m_viewName.Copy("segments/Execute");
    related->m_viewDescription.Copy("made by hand");
    KopDataView* v = new KopDataView(related.get());
    related->AddDataView(v);
    v->SetEvent(m_seg);
    v->m_name.Copy("segments by call");
    v->m_displayEventItems.Append(m_seg->FindItem("SESSION_ID"));
    ASSERT_TRUE(v->HasRelations());
    v->AddRelation(static_cast<KopRelation*>(m_seg->GetRelations().Lookup(1)));

    struct Case {
        const char* id;
        KopMultiView* multiView;
        const char* name;
        const char* description;
        std::vector<std::string> tabs;
    } const cases[] = {
        {"stored-statistics-drilldown", stored.get(), "Statement executions", "Sorts of the statement",
         {"General", "Options", "Items"}},
        {"drilldown-with-relations", related.get(), "segments by call", "made by hand",
         {"General", "Options", "Items", "Related Items"}},
        {"back-to-the-stored-one", stored.get(), "Statement executions", "Sorts of the statement",
         {"General", "Options", "Items"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_pMain->OnMultiViewSelected(c.multiView);
        PumpPending();
        EXPECT_EQ(c.tabs, TabTexts(Sheet()));
        HWND hGeneral = Sheet()->m_pGeneralPage->m_hWnd;
        EXPECT_EQ(c.name, TextIn(hGeneral, IDC_KOP_VIEW_NAME));
        EXPECT_EQ(c.description, TextIn(hGeneral, IDC_KOP_VIEW_DESCRIPTION));
        EXPECT_TRUE(IsReadOnly(hGeneral, IDC_KOP_VIEW_DESCRIPTION));
        EXPECT_TRUE(IsReadOnly(hGeneral, IDC_KOP_VIEW_FULL_DESC));
    }
    m_pMain->OnMultiViewSelected(nullptr);
}

// Modify over the window of the segments: what the sheet's script does and
// what the pane then shows.
TEST_P(KopDefinitionPane, ModifyEditsACopyThatOkHandsBack)
{
    enum End { kCancel, kOk };
    struct Case {
        const char* id;
        bool fetching;                 // a fetch held open when Modify starts
        End end;
        int threads;                   // fetch threads started after Modify
        std::vector<std::string> headers;
        bool modified;
    } const cases[] = {
        {"cancel-leaves-the-pane", false, kCancel, 0, {"Session Id", "Sql Text Hash", "Sql Text"}, false},
        {"ok-copies-back-and-refetches", false, kOk, 1, {"Session Id", "Sql Text Hash"}, true},
        {"ok-during-a-fetch-cancels-it-first", true, kOk, 1, {"Session Id", "Sql Text Hash"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g_gateOpen = !c.fetching;
        KopTopViewMainFrame* pFrame = OpenWindow(MultiView(1));
        KopTopViewView* p = Panes(pFrame)[0];
        pFrame->SetActiveView(p);
        if (c.fetching)
            IdleUntil([&] { return g_waiting.load() == 1; });
        else
            IdleUntil([&] { return Idle(p) && !pFrame->IsBusy(); });
        KopDataView* v = p->GetDataView();
        KopMultiView* pOwner = v->m_pOwner;
        EXPECT_TRUE(CommandEnabled(pFrame, ID_KOP_MODIFY));

        std::string caption, name;
        bool editable = false, applyHidden = false, helpMoved = false, framesDisabled = false;
        OnNextDialog([&](CWnd& dlg) {
            CString str;
            dlg.GetWindowText(str);
            caption = (LPCTSTR)str;
            framesDisabled = !pFrame->IsWindowEnabled() && !m_pMain->IsWindowEnabled();
            KopViewDefSheet* pSheet = static_cast<KopViewDefSheet*>(&dlg);
            HWND hGeneral = pSheet->m_pGeneralPage->m_hWnd;
            name = TextIn(hGeneral, IDC_KOP_VIEW_NAME);
            editable = !IsReadOnly(hGeneral, IDC_KOP_VIEW_NAME);
            HWND hApply = ::GetDlgItem(dlg.m_hWnd, ID_APPLY_NOW);
            applyHidden = hApply == nullptr || !(::GetWindowLong(hApply, GWL_STYLE) & WS_VISIBLE);
            HWND hHelp = ::GetDlgItem(dlg.m_hWnd, IDHELP);
            helpMoved = hApply != nullptr && hHelp != nullptr &&
                        RectIn(&dlg, hHelp).TopLeft() == RectIn(&dlg, hApply).TopLeft();
            // Editable options: only what the unticked check boxes govern
            // is off.
            pSheet->SetActivePage(1);
            HWND hOptions = pSheet->m_pOptionsPage->m_hWnd;
            for (int nID : {IDC_KOP_SORT_CHECK, IDC_KOP_ROW_LIMIT_CHECK}) EXPECT_TRUE(IsEnabledIn(hOptions, nID)) << nID;
            for (int nID : {IDC_KOP_SORT_COMBO, IDC_KOP_SORT_ASCENDING, IDC_KOP_ROW_LIMIT_EDIT})
                EXPECT_FALSE(IsEnabledIn(hOptions, nID)) << nID;
            // The SQL text leaves the displayed items.
            pSheet->SetActivePage(2);
            HWND hItems = pSheet->m_pItemsPage->m_hWnd;
            EXPECT_TRUE(IsEnabledIn(hItems, IDC_KOP_REMOVE_ITEMS));
            ::SendDlgItemMessage(hItems, IDC_KOP_DISPLAY_ITEMS, LB_SETSEL, TRUE, 2);
            pSheet->m_pItemsPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KOP_REMOVE_ITEMS, BN_CLICKED),
                                              (LPARAM)::GetDlgItem(hItems, IDC_KOP_REMOVE_ITEMS));
            EXPECT_EQ((std::vector<std::string>{"*Session Id", "Sql Text Hash"}),
                      EntriesIn(hItems, IDC_KOP_DISPLAY_ITEMS));
            pSheet->PressButton(c.end == kOk ? PSBTN_OK : PSBTN_CANCEL);
        });
        int started = 0;
        pFrame->SendMessage(WM_COMMAND, ID_KOP_MODIFY);
        EXPECT_EQ(0u, PendingScripts());
        EXPECT_EQ("Ardune Trace Data Viewer:  Edit Data View", caption);
        EXPECT_EQ("segments", name);
        EXPECT_TRUE(editable);
        EXPECT_TRUE(applyHidden);
        EXPECT_TRUE(helpMoved);
        EXPECT_TRUE(framesDisabled);
        EXPECT_TRUE(pFrame->IsWindowEnabled());
        EXPECT_EQ(pOwner, v->m_pOwner) << "the view stays its window's";
        if (c.fetching) {
            // The running fetch was asked to stop (its read leaves the closed
            // gate without an idle pass); nothing of it shows.
            EXPECT_TRUE(PumpUntil([] { return g_waiting.load() == 0; }));
            EXPECT_EQ(0, p->m_wndList.GetItemCount());
            g_gateOpen = true;
        }
        started += IdleUntil([&] { return Idle(p) && !pFrame->IsBusy(); });
        EXPECT_EQ(c.threads, started);
        std::vector<std::string> headers;
        CString strHeader;
        for (int n = 1; p->GetColumnHeader(n, strHeader); ++n) headers.push_back((LPCTSTR)strHeader);
        EXPECT_EQ(c.headers, headers);
        EXPECT_EQ(kSessions, Column(p, 0));
        EXPECT_EQ(c.modified, pFrame->GetActiveDocument()->IsModified() != FALSE);
        EXPECT_EQ(0, g_waiting.load());
        pFrame->GetActiveDocument()->SetModifiedFlag(FALSE);
        pFrame->SendMessage(WM_CLOSE);
        m_pDoc->ForwardIdle(0);
    }
}

// Not checks: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the collection window with
// the definition pane showing a data view, and the Drilldown dialog.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_P(KopDefinitionPane, DISABLED_PictureOfTheDefinitionPane)
{
    StoreSessionSorts();
    m_pMain->SetWindowPos(&CWnd::wndTop, 20, 20, 700, 460, SWP_SHOWWINDOW);
    PumpPending();
    Select(FindItem("session sorts"));
    ClickTab(Sheet(), 2);
    SavePicture(m_pMain, "definitionpane.bmp");
}

TEST_P(KopViewDialogs, DISABLED_PictureOfTheDrilldownDialog)
{
    KopTopViewMainFrame* pFrame = OpenSegments(true);
    SelectRow(pFrame, 2);
    OnNextDialog([&](CWnd& dlg) {
        // The modal loop shows the dialog only once it is idle.
        dlg.ShowWindow(SW_SHOWNORMAL);
        SavePicture(&dlg, "drilldown.bmp");
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN);
    EXPECT_EQ(0u, PendingScripts());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, KopDefinitionPane, qeltest::AllBackends(), qeltest::BackendName);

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

// The drilldown the repository script ships for a statement: offered for a
// row of a shipped statement view, it opens the statistics of that
// statement's own parse, execute and fetch calls, one call a row, and its
// SQL pane shows the statement it was drilled from with its report.
TEST_P(KopSqlPane, TheShippedDrilldownShowsTheCallsOfTheSelectedStatement)
{
    KopTopViewMainFrame* pFrame = OpenWindow(SqlMultiView(0));
    KopTopViewView* p = Panes(pFrame)[0];
    pFrame->SetActiveView(p);
    IdleUntil([&] { return !pFrame->IsBusy() && Idle(p); });
    ASSERT_EQ(kStatementCount, p->GetRowCount());
    Select(pFrame, p, 1);
    const std::string statement = StatementOf(p, 1);
    const int i = static_cast<int>(std::find(kStatements, kStatements + kStatementCount, statement) - kStatements);
    ASSERT_LT(i, kStatementCount) << statement;
    ASSERT_TRUE(CommandEnabled(pFrame, ID_KOP_DRILLDOWN));

    std::vector<std::string> names;
    std::string description;
    OnNextDialog([&](CWnd& dlg) {
        names = ListTexts(dlg, IDC_KOP_DRILLDOWN_LIST);
        auto at = std::find(names.begin(), names.end(), std::string("Statement Statistics"));
        if (at == names.end()) {
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        SelectListEntry(dlg, IDC_KOP_DRILLDOWN_LIST, static_cast<int>(at - names.begin()));
        description = ControlText(dlg, IDC_KOP_VIEW_DESCRIPTION);
        ClickButton(dlg, IDOK);
    });
    FxTestHook::ClearRecords();
    pFrame->SendMessage(WM_COMMAND, ID_KOP_DRILLDOWN);
    ClearDialogScripts();
    EXPECT_EQ(std::vector<std::string>{"Statement Statistics"}, names);
    EXPECT_EQ("The parse, execute and fetch calls of the statement with their statistics", description);
    KopTopViewMainFrame* pDrill = OpenedAfter(pFrame);
    ASSERT_NE(nullptr, pDrill);
    EXPECT_EQ(static_cast<UINT>(IDR_KOP_TOPVIEW_DRILLDOWN), pDrill->m_nIDResource);
    EXPECT_FALSE(pDrill->GetActiveDocument()->IsModified());
    EXPECT_STREQ("Statement Statistics", pDrill->GetMultiView()->m_viewName.Text());
    std::vector<KopTopViewView*> calls = Panes(pDrill);
    ASSERT_EQ(3u, calls.size());
    PumpPending();   // the panes' first refresh
    IdleUntil([&] {
        return !pDrill->IsBusy() && std::all_of(calls.begin(), calls.end(), [](KopTopViewView* q) { return Idle(q); });
    });

    // Every statistic of statement i's calls rose by 10 * (i + 1); logical
    // I/O is two of them, and each call counted two rows.  Each statement
    // made one call of each kind, so one row a pane is the selected
    // statement's alone.
    const std::string rise = std::to_string(10 * (i + 1)), twice = std::to_string(20 * (i + 1));
    struct Case {
        const char* event;
        std::vector<std::string> headers;
        std::vector<std::string> values;   // of every column but the elapsed time
    } const cases[] = {
        {"Parse", {"Elapsed", "CPU", "Log I/O", "Disk I/O", "Missed"}, {twice, twice, rise, std::to_string(10 + 10 * (i + 1))}},
        {"Execute", {"Elapsed", "CPU", "Log I/O", "Disk I/O", "Rows"}, {twice, twice, rise, "2"}},
        {"Fetch", {"Elapsed", "CPU", "Log I/O", "Disk I/O", "Rows"}, {twice, twice, rise, "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        auto at = std::find_if(calls.begin(), calls.end(), [&](KopTopViewView* q) {
            return q->GetDataView()->m_pEvent->GetName() == KYST_String(c.event);
        });
        ASSERT_NE(calls.end(), at);
        KopTopViewView* q = *at;
        EXPECT_FALSE(q->m_bSqlTextColumn);
        std::vector<std::string> headers;
        for (int n = 1; n <= q->m_nColumns; ++n) {
            CString strHeader;
            EXPECT_TRUE(q->GetColumnHeader(n, strHeader));
            headers.push_back((LPCTSTR)strHeader);
        }
        EXPECT_EQ(c.headers, headers);
        EXPECT_EQ(1, q->GetRowCount()) << q->GetDataView()->m_sql.Str();
        if (q->GetRowCount() != 1) continue;
        std::vector<std::string> values;
        for (int n = 1; n < q->m_nColumns; ++n) values.push_back(Column(q, n)[0]);
        EXPECT_EQ(c.values, values);
        EXPECT_FALSE(Column(q, 0)[0].empty()) << "the elapsed time";
    }

    // A call selected: the pane shows the statement drilled from.
    KopShowSQLView* pPane = pDrill->m_pSqlPane;
    ASSERT_NE(nullptr, pPane);
    EXPECT_FALSE(SheetShown(pPane));
    Select(pDrill, calls[0], 0);
    EXPECT_TRUE(SheetShown(pPane));
    EXPECT_EQ(statement, Joined(PageText(pPane, 0)));
    pPane->m_pSheet->SetActivePage(1);
    const std::string report = PageText(pPane, 1);
    EXPECT_EQ(twice, ReportValue(report, "Logical I/O for Parses:")) << report;
    EXPECT_EQ("1", ReportValue(report, "Number of Fetches:")) << report;
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes()) ADD_FAILURE() << box.strText;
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
    SavePicture(pFrame, "multiview-sql.bmp");
}

INSTANTIATE_TEST_SUITE_P(Backends, KopSqlPane, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
