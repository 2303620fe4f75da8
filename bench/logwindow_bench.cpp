// The log window's append: the time of one log line written into a log
// view that already holds n lines, for n from none to many thousands.
// Goal: the time stays flat as the log grows (proportional to the line,
// not to the log), and no line is lost past the edit control's default
// 30,000 characters.  The per-line times are printed at the end.  The
// window is hidden: shown, every change is also drawn at once, a cost per
// line that does not depend on the log's length.
#include "qelbenchmark.h"

#include "fxinit.h"
#include "qellogwnd.h"

#include <cstdio>
#include <map>

namespace {

const char kLine[] = "Job Notification received: job 1234 on node alpha, status 3\n";

QELLogFrame* g_pFrame = nullptr;
std::map<int, double> g_perLineUs;   // lines already there -> microseconds per line

QELLogView* FreshView()
{
    if (g_pFrame)
        g_pFrame->DestroyWindow();
    g_pFrame = new QELLogFrame;
    g_pFrame->Create(NULL, "Log Bench", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, CRect(0, 0, 600, 300),
                     NULL);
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

// A listener that keeps each run's time per line.
class PerLine : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            g_perLineUs[LinesBefore(run.benchmark_name())] = run.GetAdjustedRealTime();
    }
    // "BM_AppendLine/1000/iterations:200": 1000.
    static int LinesBefore(const std::string& name)
    {
        size_t slash = name.find('/');
        return slash == std::string::npos ? 0 : atoi(name.c_str() + slash + 1);
    }
};

}  // namespace

BENCHMARK(BM_AppendLine)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Iterations(200);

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
        printf("append with %6d lines before: %9.1f us per line\n", entry.first, entry.second);
    if (g_pFrame)
        g_pFrame->DestroyWindow();
    return 0;
}
