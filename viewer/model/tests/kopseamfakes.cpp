// Recording fakes of the viewer model's user-interface seams.
#include "kopseamfakes.h"

#include "kopstatcandidate.h"
#include "kyex.h"
#include "kyut.h"

#include <windows.h>

#include <mutex>

namespace kopfake {
namespace {

// Stands in for the message boxes, progress window and dialogs that the model calls, so tests run
// without a user. The Kop functions at the end write what they are given into one shared State and
// answer from settings stored there beforehand; the kopfake functions set those answers and read
// the record back. Pre-processing runs on a real worker thread whose progress texts arrive through
// FakeWindow, which is why State carries a mutex. A test calls Reset first, then its setters, then
// the model, and reads the results last.
struct State {
    std::mutex lock;
    std::vector<Message> messages;
    std::vector<std::string> progress;
    int steps = 0;
    bool windows = true;
    bool yes = true;
    std::function<void(KYLI_List*)> choose;
    std::vector<std::string> offered;
    int computeDialogs = 0;
    std::function<void(int, int)> onProgress;
    // Set once CreateThread has returned, and kept after the thread is deleted until the next run
    // or Reset.
    int thread = 0;
    int status = 0;
    std::string threadMessages;
    int progressDialogs = 0;
};

State& S()
{
    static State s;
    return s;
}

class FakeWindow : public KopProgressWindow {
public:
    void AddMessage(int id, int indent) override
    {
        (void)indent;
        // The hook is copied under the lock but called after its release: a hook that calls
        // CurrentThread or Progress takes the same non-recursive mutex and would otherwise
        // deadlock.
        std::function<void(int, int)> hook;
        int thread;
        {
            std::lock_guard<std::mutex> g(S().lock);
            S().progress.push_back("#" + std::to_string(id));
            hook = S().onProgress;
            thread = S().thread;
        }
        if (hook) hook(id, thread);
    }
    // Lines are logged only; the progress hook runs for AddMessage alone.
    void AddLine(const KYST_String& text, int indent) override
    {
        (void)indent;
        std::lock_guard<std::mutex> g(S().lock);
        S().progress.push_back(text.Str());
    }
    void StepProgress() override
    {
        std::lock_guard<std::mutex> g(S().lock);
        ++S().steps;
    }
    void StartProgress(int) override {}
    void StopProgress() override {}
};

int ThreadBody(void* argument)
{
    // Static, so it outlives each run; it has no fields, and what it records goes to the shared
    // State.
    static FakeWindow window;
    return KopComputeCandidates(static_cast<KYLI_List*>(argument), &window);
}

}  // namespace

const std::vector<Message>& Messages() { return S().messages; }

std::vector<unsigned> MessageIds()
{
    std::vector<unsigned> ids;
    for (const Message& m : Messages())
        if (m.id) ids.push_back(m.id);
    return ids;
}

std::vector<std::string> Progress()
{
    // The copy is made under the lock, so the worker can go on appending while the caller walks
    // the result.
    std::lock_guard<std::mutex> g(S().lock);
    return S().progress;
}

int ProgressSteps() { return S().steps; }
void SetWindowsCanOpen(bool can) { S().windows = can; }
void SetAnswerYes(bool yes) { S().yes = yes; }
void SetChoose(std::function<void(KYLI_List*)> choose) { S().choose = std::move(choose); }
std::vector<std::string> Offered() { return S().offered; }
int ComputeDialogs() { return S().computeDialogs; }
void SetOnProgress(std::function<void(int, int)> hook) { S().onProgress = std::move(hook); }
int ThreadStatus() { return S().status; }
std::string ThreadMessages() { return S().threadMessages; }
int ProgressDialogs() { return S().progressDialogs; }
int CurrentThread()
{
    std::lock_guard<std::mutex> g(S().lock);
    return S().thread;
}

void Reset()
{
    // Field by field because the mutex can't be assigned. The values repeat State's initialisers,
    // so a new field needs a line here too, or it leaks from one test into the next.
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.messages.clear();
    s.progress.clear();
    s.steps = 0;
    s.windows = true;
    s.yes = true;
    s.choose = nullptr;
    s.offered.clear();
    s.computeDialogs = 0;
    s.onProgress = nullptr;
    s.thread = 0;
    s.status = 0;
    s.threadMessages.clear();
    s.progressDialogs = 0;
}

}  // namespace kopfake

using kopfake::S;

void KopShowMessage(const KYST_String& text, KopMessageButtons buttons)
{
    std::lock_guard<std::mutex> g(S().lock);
    S().messages.push_back({text.Str(), buttons, 0});
}

int KopShowStringMessage(unsigned int id, KopMessageButtons buttons)
{
    std::lock_guard<std::mutex> g(S().lock);
    S().messages.push_back({"", buttons, id});
    // Only a Yes/No question consults SetAnswerYes; other buttons answer 1.
    return buttons == kKopMessageYesNo ? (S().yes ? 1 : 0) : 1;
}

KopProgressWindow* KopCreateWorkInProgress()
{
    if (!S().windows) return nullptr;
    return new kopfake::FakeWindow;
}

void KopRunComputeStatsDlg(KYLI_List* candidates)
{
    ++S().computeDialogs;
    // Lookup counts from 1. The names are taken before the choose hook runs, so they show what was
    // offered even if the hook changes the candidates.
    for (int i = 1; i <= candidates->Count(); ++i)
        S().offered.push_back(static_cast<KopStatCandidate*>(candidates->Lookup(i))->m_statName.Str());
    if (S().choose) S().choose(candidates);
}

void KopRunPreProcProgressDlg(KYLI_List* candidates)
{
    ++S().progressDialogs;
    int handle = KYUT_Workbench::CreateThread(kopfake::ThreadBody, candidates, "Pre-processing Thread");
    {
        // The lock ends with this block: held through the wait below, it would stop the worker in
        // AddMessage and the loop would never finish.
        std::lock_guard<std::mutex> g(S().lock);
        S().thread = handle;
    }
    // The worker's end is what the test waits for; its handle must be known
    // to the progress hook before the first text, so the hook reads it
    // under the lock above.
    int status;
    while ((status = KYUT_Workbench::ThreadStatus(handle)) == KY_STATUS_RUNNING) Sleep(1);
    KYST_String text;
    // The messages are fetched while the handle still exists, before DeleteThread gives it up.
    KYUT_Workbench::DumpThreadMessages(handle, text, 1, 80);
    KYUT_Workbench::DeleteThread(handle);
    std::lock_guard<std::mutex> g(S().lock);
    S().status = status;
    S().threadMessages = text.Str();
}
