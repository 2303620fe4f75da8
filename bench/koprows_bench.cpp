// A pane showing a million fetched rows (KopTopViewView::ShowFetchedRows)
// against the same inserts made directly on a plain list-view control in
// the same run: every row an item whose text and sub-item texts are asked
// back when drawn.  Goal: at most 1.2x the plain control's time.  Neither
// side copies a cell's text while inserting: the pane hands the list only
// the callback marker, and its rows' values are never read here.
#include "qelbenchmark.h"

#include "fxinit.h"
#include "framework.h"
#include "kopapp.h"
#include "koptopviewview.h"

#include <cstdio>
#include <cstdlib>

// The program's application object, which the viewer's windows expect.
CWinApp theApp("Rows Bench");

namespace {

// QEL_BENCH_ROWS sets another count.
int kRows = 1000000;
const int kColumns = 6;

CFrameWnd* g_pFrame = nullptr;
KopTopViewView* g_pPane = nullptr;
CListCtrl* g_pPlain = nullptr;
double g_paneMs = 0, g_plainMs = 0;

void AddColumns(CListCtrl& list)
{
    for (int n = 0; n < kColumns; ++n)
        list.InsertColumn(n, "column", LVCFMT_LEFT, 80);
}

void Setup()
{
    g_pFrame = new CFrameWnd;
    g_pFrame->Create(nullptr, "Rows Bench", WS_POPUP, CRect(0, 0, 600, 400), nullptr);
    g_pPane = new KopTopViewView;
    g_pPane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), g_pFrame, AFX_IDW_PANE_FIRST,
                    nullptr);
    AddColumns(g_pPane->m_wndList);
    g_pPane->m_nColumns = kColumns;
    g_pPlain = new CListCtrl;
    g_pPlain->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS | LVS_EDITLABELS,
                     CRect(0, 0, 600, 400), g_pFrame, 2001);
    AddColumns(*g_pPlain);
}

void BM_PaneShowsFetchedRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_pPane->m_wndList.DeleteAllItems();
        // Only the count is read while inserting: the rows stay in the result set.
        g_pPane->m_resultSet.m_nRowCount = kRows;
        state.ResumeTiming();
        g_pPane->ShowFetchedRows();
    }
    if (g_pPane->m_wndList.GetItemCount() != kRows)
        state.SkipWithError("not every row was inserted");
    g_pPane->m_resultSet.m_nRowCount = 0;
}

void BM_PlainListInserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_pPlain->DeleteAllItems();
        state.ResumeTiming();
        LVITEM item = {};
        for (int n = 0; n < kRows; ++n) {
            item.mask = LVIF_TEXT;
            item.iItem = n;
            item.iSubItem = 0;
            item.pszText = LPSTR_TEXTCALLBACK;
            if (g_pPlain->InsertItem(&item) < 0)
                break;
            for (int col = 1; col <= kColumns; ++col) {
                item.iSubItem = col;
                g_pPlain->SetItem(&item);
            }
        }
    }
    if (g_pPlain->GetItemCount() != kRows)
        state.SkipWithError("not every row was inserted");
}

class Keep : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.benchmark_name().find("Pane") != std::string::npos)
                g_paneMs = run.GetAdjustedRealTime();
            else
                g_plainMs = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

BENCHMARK(BM_PaneShowsFetchedRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainListInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (const char* rows = getenv("QEL_BENCH_ROWS"))
        kRows = atoi(rows);
    AfxFrameworkInit();
    KopLibraryInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    Setup();
    benchmark::Initialize(&argc, argv);
    Keep reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_plainMs > 0)
        printf("\n%d rows: pane %.1f ms, plain list %.1f ms, ratio %.2fx (goal <= 1.2x)\n", kRows, g_paneMs,
               g_plainMs, g_paneMs / g_plainMs);
    g_pFrame->DestroyWindow();
    return 0;
}
