// The console's state file: its jobs and the notifications it still owes,
// kept so that a console that ended (or was ended) picks them up again
// when it starts.  The job table and the notifier each give their part as
// text whenever it changes; the store writes both parts to the file at
// once (a new file renamed over the old one, mode 0600: job input files
// and so the file may hold passwords, as the configuration does).
//
// The file:
//
//     QELCONSOLE 1
//     jobs
//     LINE...            the job table's part
//     notes
//     LINE...            the notifier's part
//
// Each part is lines of blank-separated fields, texts written as hex
// digits (ConsoleStateText), so that any byte of a text survives.
//
// Invariants:
//   1. the file on disk is always a whole file of one moment: a reader
//      never sees a half-written one;
//   2. the store's lock is taken last (inside the table's and the
//      notifier's) and nothing is called out under it.
#ifndef CONSOLESTATE_H
#define CONSOLESTATE_H

#include <windows.h>
#include <string>
#include <vector>

class ConsoleStateStore {
public:
    // An empty path keeps nothing (Set... do nothing, Load finds nothing).
    explicit ConsoleStateStore(const std::string& path);
    ~ConsoleStateStore();

    // Reads the file's two parts.  A missing file gives empty parts; a file
    // that does not read answers false with `error`.
    bool Load(std::string* jobs, std::string* notes, std::string* error);
    // `write` false: the text is kept for the next write (the notifier's,
    // which follows at once), so that both parts change in one write.
    void SetJobs(const std::string& text, bool write = true);
    void SetNotes(const std::string& text);
    bool Enabled() const { return !m_path.empty(); }

private:
    void Write();

    const std::string m_path;
    CRITICAL_SECTION m_lock;
    std::string m_jobs, m_notes;
};

// The fields of one line of a part: texts as hex digits, numbers in decimal.
namespace ConsoleStateText {
std::string Hex(const std::string& text);
// False for a field that is not an even run of hex digits.
bool Unhex(const std::string& field, std::string* text);
std::vector<std::string> Fields(const std::string& line);
std::vector<std::string> Lines(const std::string& part);
}  // namespace ConsoleStateText

#endif
