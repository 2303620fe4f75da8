// Exceptions and the per-thread message stack (kyex.h), and the state each
// thread keeps (kystate.h).
#include "kyex.h"

#include "kystate.h"
#include "kyut.h"

#include <windows.h>

// Each thread gets an object of its own, made at its first call and destroyed when the thread
// ends.
KyThreadState& KyThisThread()
{
    static thread_local KyThreadState state;
    return state;
}

void KyThreadState::CloseConnections()
{
    target.reset();
    repository.reset();
}

extern "C" int KyfcInit(void)
{
    // The interlocked count gives simultaneous callers different numbers; the first caller gets 1.
    static LONG calls = 0;
    return static_cast<int>(InterlockedIncrement(&calls));
}

KYEX_Exception::KYEX_Exception(int status, const KYST_String& text) : m_status(status), m_text(text)
{
    // The message goes onto the stack at construction, so it stays there even when the exception
    // is caught, until Purge.
    KYMM_Message::Push(text);
}

KYEX_DatabaseException::KYEX_DatabaseException(const KYST_String& what, int serverCode, const KYST_String& serverText)
    : KYEX_Exception(KY_STATUS_FAILED, what, NoPush()), m_serverCode(serverCode), m_serverText(serverText)
{
    // NoPush kept the base from pushing, so the two texts land here in order. The code is padded
    // to five digits: 942 gives "SQL-00942".
    KYMM_Message::Push(what);
    std::string code = std::to_string(serverCode);
    while (code.size() < 5) code.insert(code.begin(), '0');
    KYMM_Message::Push(KYST_String("SQL-" + code + ": " + serverText.Str()));
}

void KYMM_Message::Push(const KYST_String& text) { KyThisThread().messages.push_back(text.Str()); }

void KyDumpStack(const std::vector<std::string>& stack, std::string* out, int first, int width)
{
    out->clear();
    if (width < 10) width = 10;
    int number = first;
    for (const std::string& message : stack) {
        const std::string prefix = std::to_string(number++) + ": ";
        const std::string indent(prefix.size(), ' ');
        std::string rest = message;
        bool firstLine = true;
        // The body runs at least once, so an empty message still gets its numbered line.
        do {
            // With width 20 and the prefix "1: " the room is 17. The search for a blank includes
            // index 17, since a blank there is dropped and the 17 characters before it still fit.
            const size_t room = static_cast<size_t>(width) - prefix.size();
            size_t take = rest.size();
            if (take > room) {
                // Break at the last blank that fits, else hard at the width.
                size_t blank = rest.rfind(' ', room);
                take = blank != std::string::npos && blank > 0 ? blank : room;
            }
            *out += (firstLine ? prefix : indent) + rest.substr(0, take) + "\n";
            rest.erase(0, take);
            while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            firstLine = false;
        } while (!rest.empty());
    }
}

void KYMM_Message::DumpMessages(KYST_String& text, int first, int width)
{
    std::string out;
    KyDumpStack(KyThisThread().messages, &out, first, width);
    text.Copy(out.c_str());
}

void KYMM_Message::Purge() { KyThisThread().messages.clear(); }

int KYMM_Message::Count() { return static_cast<int>(KyThisThread().messages.size()); }
