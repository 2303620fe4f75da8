// QELDbBind: one positional bind variable of a statement, a copy of the
// caller's QELDbValue with the indicator the call interface reads.
//
// Invariants:
//   1. the indicator is 0 (not null) from construction on: no bind is null;
//   2. a text bind (type 5) carries its own copy of the text, taken when
//      the bind is built, and its data address and size are those of the
//      copy.  The caller's LythString may therefore change, grow or end
//      after the bind was added to a list without leaving the bind pointing
//      at memory that moved; the text bound is the one the variable held
//      when the bind was built.  A text shorter than TEXT_INLINE_BYTES is
//      copied into the bind itself, a longer one into m_strText;
//   3. binds of every other type refer to the caller's variable, whose
//      value is read when the statement runs.
#ifndef QELDBBIND_H
#define QELDBBIND_H

#include "qeldbvalue.h"

class QELDbBind : public QELDbValue
{
public:
    explicit QELDbBind(const QELDbValue& value);
    QELDbBind(const QELDbBind& other);
    QELDbBind& operator=(const QELDbBind&) = delete;
    ~QELDbBind() override;

    // Where the call interface reads the indicator; lives as long as the bind.
    short* GetIndicatorAddress() { return &m_nIndicator; }

private:
    enum { TEXT_INLINE_BYTES = 48 };   // with the terminator

    void TakeText(const char* pszText, int nLength);

    short m_nIndicator;     // 0: the value is not null
    char m_szText[TEXT_INLINE_BYTES];   // the bound text of a short text bind
    LythString m_strText;   // the bound text of a longer text bind, else empty
};

#endif
