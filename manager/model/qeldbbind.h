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
//      when the bind was built;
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
    void TakeText(const LythString& strText);

    short m_nIndicator;     // 0: the value is not null
    LythString m_strText;   // the bound text of a text bind, else empty
};

#endif
