// QELDbValue: a typed reference to a caller's variable, the unit from which
// the repository access layer builds its bind variables (QELDbBind) and its
// select-list columns (QELDbColumn).
//
// A value records a type code, the address of the caller's variable (the
// value address), the address where the call interface reads or writes the
// bytes (the data address) and a size:
//
//   variable        type                 data address            size
//   int             3 integer            the variable            4
//   short           3 integer            the variable            2
//   float           4 floating point     the variable            4 (general constructor)
//   LythString      5 text               its characters          byte length of the text
//   QELByteBuffer   23 raw bytes         the buffer's data       the buffer's length
//   (empty value)   0                    none                    0
//
// The value never owns the variable: the caller keeps it alive as long as a
// bind or column built from the value is used.
#ifndef QELDBVALUE_H
#define QELDBVALUE_H

#include "fxobject.h"
#include "lythstring.h"

class QELByteBuffer;

// Type codes of the call interface.
enum {
    QELDB_TYPE_NONE = 0,
    QELDB_TYPE_INTEGER = 3,
    QELDB_TYPE_FLOAT = 4,
    QELDB_TYPE_STRING = 5,
    QELDB_TYPE_RAW = 23
};

class QELDbValue : public CObject
{
public:
    // The empty value: type 0, no addresses, size 0.
    QELDbValue();
    QELDbValue(short nType, void* pValueAddress, void* pDataAddress, int nSize);
    explicit QELDbValue(LythString& str);       // type 5, the text's characters as they are now
    explicit QELDbValue(int& nValue);           // type 3, size 4
    explicit QELDbValue(short& nValue);         // type 3, size 2
    explicit QELDbValue(QELByteBuffer& buffer); // type 23, the buffer's data and length
    QELDbValue(const QELDbValue& other);
    QELDbValue& operator=(const QELDbValue& other);
    ~QELDbValue() override;

    virtual short GetType() const;
    virtual int GetSize() const;
    virtual void* GetValueAddress() const;
    virtual void* GetDataAddress() const;

    // Setters store into the caller's variable; each asserts the kind.
    virtual void SetString(const LythString& str);
    // The same for the text at psz, without a LythString between.
    void SetString(const char* psz);
    virtual void SetFloat(float fValue);
    virtual void SetInt(int nValue);
    virtual void SetShort(short nValue);

    virtual BOOL IsString() const;      // type 5
    virtual BOOL IsInteger() const;     // type 3, int or short
    virtual BOOL IsShort() const;       // type 3 and size 2
    virtual BOOL IsFloat() const;       // type 4
    virtual BOOL IsRaw() const;         // type 23

    // Copies type, value address, data address and size from other.
    virtual void Assign(const QELDbValue& other);

    // The caller's variable, read in place; each asserts the kind.
    virtual short GetShort() const;
    virtual int GetInt() const;
    virtual float GetFloat() const;
    virtual LythString& GetString() const;
    virtual QELByteBuffer& GetRaw() const;

protected:
    short m_nType;          // type code, see the table above
    void* m_pValueAddress;  // the caller's variable
    void* m_pDataAddress;   // where the call interface reads or writes
    int m_nSize;            // bytes at the data address
};

#endif
