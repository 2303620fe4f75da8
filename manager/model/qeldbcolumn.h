// QELDbColumn: one select-list item of a cursor, a copy of the caller's
// QELDbValue with what the call interface describes and fetches.
//
// Numbers are fetched through a double-precision buffer and texts through a
// buffer of the described display size plus the terminator; after each
// fetch ConvertFetched stores the row's value in the caller's variable.  Raw
// columns need no buffer: they are fetched straight into the caller's
// QELByteBuffer.
//
// Invariants:
//   1. while a fetch buffer exists, GetType, GetSize, GetValueAddress and
//      GetDataAddress answer the buffer's (so Define hands the call
//      interface the buffer); every other operation (the Is... tests, the
//      setters) works on the column's own type and the caller's variable;
//   2. the fetch buffer of a number column is a zeroed 8-byte double, that
//      of a text column a zeroed block of display size + 1 bytes (display
//      size 0 takes the column's own size); both are owned by the column,
//      and a text buffer of up to TEXT_INLINE_BYTES lies in the column
//      itself (no allocation per column and statement for the usual
//      widths);
//   3. the described name is terminated within its 40 bytes.
//
// Converting a fetched number: a value outside the range of the target
// (int, short, the finite float range), above it or below it, becomes -999
// (or -999.0), as the variable cannot hold it truthfully;
// otherwise an integer is the value truncated toward zero and a float the
// value rounded to single precision.  A NULL delivers 0, 0.0, the empty
// text or no bytes.
#ifndef QELDBCOLUMN_H
#define QELDBCOLUMN_H

#include "qeldbvalue.h"

class QELDbCursor;

class QELDbColumn : public QELDbValue
{
public:
    enum { NAME_CAPACITY = 39 };    // characters of the described name
    enum { TEXT_INLINE_BYTES = 256 };   // a text buffer up to this size needs no allocation

    QELDbColumn();                                  // the list's placeholder
    explicit QELDbColumn(const QELDbValue& value);
    QELDbColumn(const QELDbColumn&) = delete;
    QELDbColumn& operator=(const QELDbColumn&) = delete;
    ~QELDbColumn() override;

    short GetType() const override;
    int GetSize() const override;
    void* GetValueAddress() const override;
    void* GetDataAddress() const override;

    // The describe call for select-list position nPosition (1-based).
    // Answers 0 on success (the name is then terminated at its described
    // length), else the cursor's return code (1007: no such item).
    int Describe(QELDbCursor& cursor, int nPosition);
    // Frees a previous buffer and makes the one the column's kind needs.
    void AllocateBuffer();
    void FreeBuffer();
    // The define call for nPosition with the buffer's address, size and
    // type when there is a buffer.  0 on success, else the return code.
    int Define(QELDbCursor& cursor, int nPosition);
    // Stores the fetched value in the caller's variable (see the top).
    void ConvertFetched();

    unsigned short GetReturnCode() const { return m_nReturnCode; }
    const char* GetName() const { return m_szName; }
    int GetDbSize() const { return m_nDbSize; }
    int GetDisplaySize() const { return m_nDisplaySize; }

private:
    unsigned short m_nReturnCode;   // column return code, written at each fetch
    char m_szName[NAME_CAPACITY + 1];
    int m_nNameLength;              // NAME_CAPACITY before the describe, then the length
    unsigned short m_nReturnedLength;   // bytes delivered, written at each fetch
    int m_nDbSize;                  // from the describe call
    int m_nDisplaySize;             // characters that show any value, from the describe call
    short m_nDbType;                // from the describe call; not used further
    short m_nIndicator;             // -1 after a fetch of NULL
    // The fetch buffer: m_pBuffer is null (no buffer) or &m_bufferValue,
    // which describes m_pBufferMemory: &m_dNumber for a number column (no
    // allocation per column and fetch), an owned block for a text column.
    QELDbValue* m_pBuffer;
    QELDbValue m_bufferValue;
    BYTE* m_pBufferMemory;
    int m_nBufferBytes;             // bytes at m_pBufferMemory
    double m_dNumber;               // a number column's fetch buffer
    BYTE m_abText[TEXT_INLINE_BYTES];   // a text column's fetch buffer when it fits
};

#endif
