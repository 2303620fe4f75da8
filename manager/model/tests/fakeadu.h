// A recording stand-in for the database call interface (adu.h), linked into
// the access layer's unit tests instead of the real one.  It answers every
// call from a script and records each call as one line, so a test can
// assert exactly which calls an operation made:
//
//   "logon <connect text>"  "logoff"  "commit"  "rollback"
//   "open"  "close"  "parse <sql>"  "execute"  "execute_fetch"  "fetch"
//   "bind <position> type=<t> size=<s>"  "describe <position>"
//   "define <position> type=<t> size=<s>"
//
// Queries (texts that begin with SELECT after blanks) deliver the result set
// with SetResult; binds are read at execute, as the real interface does, and
// kept as texts ("abc", "42", "x'0102'").  Error texts are
// "ADU-nnnnn: fake error".
#ifndef FAKEADU_H
#define FAKEADU_H

#include <string>
#include <vector>

struct FakeAduCell {
    enum Kind { Null, Number, Text, Raw } kind = Null;
    double number = 0;
    std::string text;   // Text and Raw

    static FakeAduCell Num(double d) { FakeAduCell c; c.kind = Number; c.number = d; return c; }
    static FakeAduCell Str(const std::string& s) { FakeAduCell c; c.kind = Text; c.text = s; return c; }
    static FakeAduCell Bytes(const std::string& s) { FakeAduCell c; c.kind = Raw; c.text = s; return c; }
    static FakeAduCell NullCell() { return FakeAduCell(); }
};

struct FakeAduColumn {
    std::string name;
    short dbType;       // 1 text, 2 number, 23 raw
    int dbSize;
    int displaySize;
};

class FakeAdu {
public:
    // Forgets the calls, the script and the result.
    static void Reset();
    static const std::vector<std::string>& Calls();
    // The calls whose line begins with prefix ("commit", "bind"...).
    static std::vector<std::string> CallsOf(const std::string& prefix);
    // The bound values of the last execute, by position from 1.
    static const std::vector<std::string>& LastBinds();

    // The select list and rows every query delivers from now on.
    static void SetResult(const std::vector<FakeAduColumn>& columns,
                          const std::vector<std::vector<FakeAduCell>>& rows);
    // The n-th next call (from 1) whose line begins with prefix answers
    // code instead of doing its work.
    static void FailCall(const std::string& prefix, int code, int nth = 1);
    // Rows processed that an execute reports.
    static void SetRowsProcessed(unsigned n);
    // Cursors opened and not yet closed.
    static int OpenCursors();
};

#endif
