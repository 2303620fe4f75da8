// The log window's append: the time of one log line written into a log
// view that already holds n lines, for n from none to many thousands.
// Goal: the time stays flat as the log grows (proportional to the line,
// not to the log), and no line is lost past the edit control's default
// 30,000 characters.  The per-line times are printed at the end, for a
// hidden window and for a shown one, whose view writes the lines that
// came in one turn of the message loop at once and paints them.
#include "qelbenchmark.h"

#include "fxinit.h"
#include "qellogwnd.h"

#include <cstdio>
#include <string>
#include <map>

namespace {

const char kLine[] = "Job Notification received: job 1234 on node alpha, status 3\n";

QELLogFrame* g_pFrame = nullptr;
// "hidden/1000", "shown/1000, 10 lines per loop turn" -> microseconds per line
std::map<std::string, double> g_perLineUs;

QELLogView* FreshView(bool bShown = false)
{
    if (g_pFrame)
        g_pFrame->DestroyWindow();
    g_pFrame = new QELLogFrame;
    g_pFrame->Create(NULL, "Log Bench", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, CRect(0, 0, 600, 300),
                     NULL);
    if (bShown) {
        g_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        g_pFrame->UpdateWindow();
    }
    return g_pFrame->GetLogView();
}

void BM_AppendLine(benchmark::State& state)
{
    const int nBefore = (int)state.range(0);
    QELLogView* pView = FreshView();
    for (int i = 0; i < nBefore; ++i)
        pView->AppendText(kLine);
    for (auto _ : state)
        pView->AppendText(kLine);
    state.SetItemsProcessed(state.iterations());
}

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The same on a shown window, as the user sees the log: after every
// range(1) lines the program's message loop turns once (the view writes
// what waits, the window paints), as when a notification logs several
// lines or, with 1, when each line comes in a message of its own.
void BM_AppendLineShown(benchmark::State& state)
{
    const int nBefore = (int)state.range(0);
    const int nPerTurn = (int)state.range(1);
    QELLogView* pView = FreshView(true);
    for (int i = 0; i < nBefore; ++i)
        pView->AppendText(kLine);
    Pump();
    int n = 0;
    for (auto _ : state) {
        pView->AppendText(kLine);
        if (++n % nPerTurn == 0)
            Pump();
    }
    Pump();
    state.SetItemsProcessed(state.iterations());
}

// A listener that keeps each run's time per line.
class PerLine : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            g_perLineUs[Case(run.benchmark_name())] = run.GetAdjustedRealTime();
    }
    // "BM_AppendLine/1000/iterations:200": "hidden, 1000 lines before";
    // "BM_AppendLineShown/0/10/iterations:200": "shown, 0 lines before,
    // 10 lines per loop turn".
    static std::string Case(const std::string& name)
    {
        int nBefore = 0, nPerTurn = 0;
        size_t slash = name.find('/');
        if (slash != std::string::npos)
            sscanf(name.c_str() + slash + 1, "%d/%d", &nBefore, &nPerTurn);
        char sz[96];
        if (name.find("Shown") == std::string::npos)
            snprintf(sz, sizeof sz, "hidden, %5d lines before", nBefore);
        else
            snprintf(sz, sizeof sz, "shown,  %5d lines before, %2d lines per loop turn", nBefore, nPerTurn);
        return sz;
    }
};

}  // namespace

BENCHMARK(BM_AppendLine)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_AppendLineShown)
    ->Args({0, 1})
    ->Args({1000, 1})
    ->Args({0, 10})
    ->Args({1000, 10})
    ->Args({5000, 10})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    benchmark::Initialize(&argc, argv);
    PerLine reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The check that nothing was lost: a log of 2,000 lines holds them all.
    QELLogView* pView = FreshView();
    for (int i = 0; i < 2000; ++i)
        pView->AppendText(kLine);
    int nChars = pView->GetWindowTextLength();
    printf("\nlog of 2000 lines: %d characters shown of %d written\n", nChars, pView->GetEndPos());
    for (const auto& entry : g_perLineUs)
        printf("append, %s: %9.1f us per line\n", entry.first.c_str(), entry.second);
    if (g_pFrame)
        g_pFrame->DestroyWindow();
    return 0;
}
