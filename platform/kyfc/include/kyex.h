// kyfc's statuses, exceptions and message stack.
//
// Statuses: 7083 a call succeeded (a stream read a row, a select read one),
// 7146 a call found nothing more (a stream's end, a select without a row),
// 7011 an operation failed or was cancelled, 7147 a worker thread still runs.
// Database failures throw KYEX_DatabaseException with status 7011; the
// server's code and text are on the message stack.
//
// Message stacks are per thread: each thread sees only the messages its own
// calls pushed, so two viewer threads never show each other's failures.  An
// exception pushes its messages when it is made; KYMM_Message::Purge empties
// the calling thread's stack, DumpMessages writes it.
#ifndef KYEX_H
#define KYEX_H

#include "kyst.h"

enum : int {
    KY_STATUS_FAILED = 7011,      // failed, or cancelled
    KY_STATUS_OK = 7083,          // done: a row read, a statement run
    KY_STATUS_NO_MORE = 7146,     // done: no (more) rows
    KY_STATUS_RUNNING = 7147,     // a worker thread still runs
};

// A foundation-library failure.  The status is the first field.
class KYEX_Exception {
public:
    // Pushes text onto the calling thread's message stack.
    KYEX_Exception(int status, const KYST_String& text);
    virtual ~KYEX_Exception() = default;

    int m_status;
    KYST_String m_text;

    int Status() const { return m_status; }
    const KYST_String& Text() const { return m_text; }

protected:
    struct NoPush {};
    KYEX_Exception(int status, const KYST_String& text, NoPush) : m_status(status), m_text(text) {}
};

// A failure of the database: the server-style code and the server's text
// (both also on the message stack).
class KYEX_DatabaseException : public KYEX_Exception {
public:
    // Pushes "what" and the server's code and text.
    KYEX_DatabaseException(const KYST_String& what, int serverCode, const KYST_String& serverText);

    int m_serverCode;
    KYST_String m_serverText;
};

// The calling thread's message stack.
class KYMM_Message {
public:
    // Pushes one message.
    static void Push(const KYST_String& text);
    // Writes the stack, oldest message first, into text: one message per
    // line, each prefixed by its number from first on ("1: ..."), lines
    // broken at blanks (or hard at width) so none is wider than width.  Lines
    // end with a line feed (KYST_String::InsertCR makes CR LF).  Empty text
    // when the stack is empty.
    static void DumpMessages(KYST_String& text, int first, int width);
    // Empties the calling thread's stack.
    static void Purge();
    // Messages on the calling thread's stack.
    static int Count();
};

// Modules that use kyfc call this once (the Wine loader then loads kyfc.dll
// as a Win32 module and fixes its imports).  Answers the number of calls.
extern "C" int KyfcInit(void);

#endif
