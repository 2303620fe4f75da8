// PimoResult: the maker's result class, the answer of every repository and
// record operation.  A value: copying copies the outcome, the cause and the
// error text.
//
// Invariants:
//   1. a success has cause 0 and an empty error text;
//   2. a failure keeps the cause and text given to SetFailure until the
//      result is assigned another answer.
// A result is built as a success (equal to PimoResult::SUCCESS) and then
// assigned the answer of an operation.
//
// Causes the system uses: 1 a database error (the text is message 1 of
// "QELW" built from the database's texts), 98 the end of a fetch ("End Of
// Cursor").
#ifndef PIMORESULT_H
#define PIMORESULT_H

#include "lythstring.h"

class PimoResult {
public:
    static const PimoResult SUCCESS;

    PimoResult() = default;

    // Turns the result into a failure with that error text and cause.
    // nReserved is kept for the callers' form of the call; they pass 0.
    void SetFailure(const LythString& strErrorText, int nCause, int nReserved);

    bool Failed() const { return m_bFailed; }
    bool Succeeded() const { return !m_bFailed; }
    int GetCause() const { return m_nCause; }           // 0 for a success
    LythString GetErrorText() const { return m_strErrorText; }

private:
    bool m_bFailed = false;
    int m_nCause = 0;
    LythString m_strErrorText;
};

#endif
