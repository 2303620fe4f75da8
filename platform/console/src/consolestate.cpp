// The console's state file (consolestate.h).
#include "consolestate.h"

#include "consolelog.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Keeps the last text of both parts in memory and rewrites the whole file when a part changes.
// Load seeds those copies and takes no lock, so it belongs before the setters and before other
// threads use the store: a setter called first would write the other part out empty. The setters
// compare and write under the lock, and Write relies on them holding it. The text helpers let any
// byte of a field pass through the blank- and newline-separated format.
const char kHeader[] = "QELCONSOLE 1";

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from what was accepted; an
        // interrupted call is simply repeated.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}

}  // namespace

namespace ConsoleStateText {

std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2 + 1);
    // Unsigned, so that bytes above 127 give an index of 0 to 15 and not a negative one.
    for (unsigned char ch : text) {
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    // An empty text is one dash, so that every field has characters.
    return out.empty() ? "-" : out;
}

bool Unhex(const std::string& field, std::string* text)
{
    text->clear();
    if (field == "-")
        return true;
    if (field.empty() || field.size() % 2)
        return false;
    for (size_t i = 0; i < field.size(); i += 2) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = field[k];
            // Only the lower-case digits that Hex produces are accepted. "4a" gives 4 * 16 + 10 =
            // 74. After a failure `text` may hold the bytes decoded so far.
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                return false;
            value = value * 16 + d;
        }
        *text += char(value);
    }
    return true;
}

// The non-empty runs of `text` between `separator`s.
static std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(separator, at);
        if (end == std::string::npos)
            end = text.size();
        // Empty runs vanish, so an empty field would shift the ones after it; the dash written by
        // Hex prevents that.
        if (end > at)
            pieces.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return pieces;
}

std::vector<std::string> Fields(const std::string& line)
{
    return Split(line, ' ');
}

std::vector<std::string> Lines(const std::string& part)
{
    return Split(part, '\n');
}

}  // namespace ConsoleStateText

ConsoleStateStore::ConsoleStateStore(const std::string& path) : m_path(path)
{
    InitializeCriticalSection(&m_lock);
}

ConsoleStateStore::~ConsoleStateStore()
{
    DeleteCriticalSection(&m_lock);
}

bool ConsoleStateStore::Load(std::string* jobs, std::string* notes, std::string* error)
{
    jobs->clear();
    notes->clear();
    if (m_path.empty())
        return true;
    FILE* f = fopen(m_path.c_str(), "rb");
    if (!f) {
        // No file yet is the normal first start and leaves both parts empty.
        if (errno == ENOENT)
            return true;
        *error = "cannot read the state file " + m_path;
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    fclose(f);
    std::vector<std::string> lines = ConsoleStateText::Lines(text);
    std::string* part = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            if (lines[0] != kHeader)
                break;
            continue;
        }
        // These two words switch the part being filled, so no line within a part may consist of
        // just one of them. The newline that Lines removed is put back, so the text compares equal
        // to what the setters receive.
        if (lines[i] == "jobs")
            part = jobs;
        else if (lines[i] == "notes")
            part = notes;
        else if (part)
            *part += lines[i] + "\n";
        else
            break;
    }
    // A header alone is accepted, as are empty parts; an empty file, a wrong header or text before
    // the first part name is refused, and the kept copies stay unchanged.
    if (lines.empty() || lines[0] != kHeader || (lines.size() > 1 && !part)) {
        *error = "the state file " + m_path + " is not a console state file";
        return false;
    }
    m_jobs = *jobs;
    m_notes = *notes;
    return true;
}

void ConsoleStateStore::SetJobs(const std::string& text, bool write)
{
    if (m_path.empty())
        return;
    EnterCriticalSection(&m_lock);
    // Unchanged text costs no disk write.
    if (text != m_jobs) {
        m_jobs = text;
        if (write)
            Write();
    }
    LeaveCriticalSection(&m_lock);
}

void ConsoleStateStore::SetNotes(const std::string& text)
{
    if (m_path.empty())
        return;
    EnterCriticalSection(&m_lock);
    if (text != m_notes) {
        m_notes = text;
        Write();
    }
    LeaveCriticalSection(&m_lock);
}

// Under the lock.
void ConsoleStateStore::Write()
{
    const std::string temp = m_path + ".new";
    // A leftover from an interrupted write would make O_EXCL fail. Creating the file anew also
    // ensures that mode 0600 applies from the start.
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The part names must begin a line, so m_jobs has to be empty or end in a newline.
    bool ok = fd >= 0 && WriteAll(fd, std::string(kHeader) + "\njobs\n" + m_jobs + "notes\n" + m_notes);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; its own result counts because a write error may surface only there.
    if (fd >= 0)
        ok = close(fd) == 0 && ok;
    // The rename replaces the old file in one step. On any earlier failure the old file stays in
    // place, while memory keeps the new text for the next write.
    ok = ok && rename(temp.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        ConsoleLog("cannot keep the console's state in %s: %s", m_path.c_str(), strerror(errno));
    }
}
