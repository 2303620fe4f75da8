// QELDbValue: a typed reference to a caller's variable.
#include "qeldbvalue.h"

#include "qelbytebuffer.h"

// Describes a caller's variable by type, address and size, so that values of different kinds can
// be handled through one class. The constructors record where the variable lives and own nothing,
// so the variable must outlive the value. Setters and getters first compare the recorded type, and
// for integers the size, with the kind they handle, then work directly on the caller's variable.
// Copying a value copies the reference, not the data behind it.
QELDbValue::QELDbValue()
    : m_nType(QELDB_TYPE_NONE), m_pValueAddress(nullptr), m_pDataAddress(nullptr), m_nSize(0)
{
}

QELDbValue::QELDbValue(short nType, void* pValueAddress, void* pDataAddress, int nSize)
    : m_nType(nType), m_pValueAddress(pValueAddress), m_pDataAddress(pDataAddress), m_nSize(nSize)
{
}

// The value address is the string object, used by SetString and GetString; the data address is its
// character buffer. Buffer address and length are taken once, here, and are not refreshed when the
// string changes later.
QELDbValue::QELDbValue(LythString& str)
    : m_nType(QELDB_TYPE_STRING), m_pValueAddress(&str),
      m_pDataAddress(const_cast<char*>(str.GetString())), m_nSize(str.GetByteLength())
{
}

QELDbValue::QELDbValue(int& nValue)
    : m_nType(QELDB_TYPE_INTEGER), m_pValueAddress(&nValue), m_pDataAddress(&nValue),
      m_nSize(sizeof(int))
{
}

// Shares the integer type with int; only the size recorded here tells the two apart.
QELDbValue::QELDbValue(short& nValue)
    : m_nType(QELDB_TYPE_INTEGER), m_pValueAddress(&nValue), m_pDataAddress(&nValue),
      m_nSize(sizeof(short))
{
}

// As with strings, the data address and length are those of the buffer at this moment.
QELDbValue::QELDbValue(QELByteBuffer& buffer)
    : m_nType(QELDB_TYPE_RAW), m_pValueAddress(&buffer), m_pDataAddress(buffer.GetData()),
      m_nSize(buffer.GetLength())
{
}

// Both values then refer to the same variable, so a set through one is seen through the other.
QELDbValue::QELDbValue(const QELDbValue& other)
    : CObject(), m_nType(other.m_nType), m_pValueAddress(other.m_pValueAddress),
      m_pDataAddress(other.m_pDataAddress), m_nSize(other.m_nSize)
{
}

// Redirects this value to the other's variable; the variable it referred to before is not written.
QELDbValue& QELDbValue::operator=(const QELDbValue& other)
{
    Assign(other);
    return *this;
}

QELDbValue::~QELDbValue()
{
}

short QELDbValue::GetType() const
{
    return m_nType;
}

int QELDbValue::GetSize() const
{
    return m_nSize;
}

void* QELDbValue::GetValueAddress() const
{
    return m_pValueAddress;
}

void* QELDbValue::GetDataAddress() const
{
    return m_pDataAddress;
}

// Assigns to the caller's string object itself, not to the recorded data address.
void QELDbValue::SetString(const LythString& str)
{
    if (!(QELDbValue::IsString() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: writing would overrun the variable
        return;
    }
    *static_cast<LythString*>(m_pValueAddress) = str;
}

void QELDbValue::SetString(const char* psz)
{
    if (!(QELDbValue::IsString() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: writing would overrun the variable
        return;
    }
    *static_cast<LythString*>(m_pValueAddress) = psz;
}

void QELDbValue::SetFloat(float fValue)
{
    if (!(QELDbValue::IsFloat() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: writing would overrun the variable
        return;
    }
    *static_cast<float*>(m_pValueAddress) = fValue;
}

void QELDbValue::SetInt(int nValue)
{
    // IsInteger is also true for a short, so the size test is needed: storing a 4-byte int into a
    // 2-byte short would overwrite its neighbour.
    if (!(QELDbValue::IsInteger() && !QELDbValue::IsShort() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: writing would overrun the variable
        return;
    }
    *static_cast<int*>(m_pValueAddress) = nValue;
}

void QELDbValue::SetShort(short nValue)
{
    if (!(QELDbValue::IsShort() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: writing would overrun the variable
        return;
    }
    *static_cast<short*>(m_pValueAddress) = nValue;
}

BOOL QELDbValue::IsString() const
{
    return m_nType == QELDB_TYPE_STRING;
}

// True for int and short alike; callers that need the width must also ask IsShort.
BOOL QELDbValue::IsInteger() const
{
    return m_nType == QELDB_TYPE_INTEGER;
}

BOOL QELDbValue::IsShort() const
{
    return m_nType == QELDB_TYPE_INTEGER && m_nSize == (int)sizeof(short);
}

BOOL QELDbValue::IsFloat() const
{
    return m_nType == QELDB_TYPE_FLOAT;
}

BOOL QELDbValue::IsRaw() const
{
    return m_nType == QELDB_TYPE_RAW;
}

// Copies the four fields as one set, since type and size must match the addresses for the checks
// in the setters and getters to hold. Assigning a value to itself changes nothing.
void QELDbValue::Assign(const QELDbValue& other)
{
    m_nType = other.m_nType;
    m_pValueAddress = other.m_pValueAddress;
    m_pDataAddress = other.m_pDataAddress;
    m_nSize = other.m_nSize;
}

// A value of another kind answers 0, which a caller cannot tell from a stored 0; test IsShort
// first where that matters.
short QELDbValue::GetShort() const
{
    if (!(QELDbValue::IsShort() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: reading would overrun the variable
        return 0;
    }
    return *static_cast<const short*>(m_pValueAddress);
}

// Refuses a short as SetInt does, because reading it as an int would take in bytes beyond the
// variable.
int QELDbValue::GetInt() const
{
    if (!(QELDbValue::IsInteger() && !QELDbValue::IsShort() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: reading would overrun the variable
        return 0;
    }
    return *static_cast<const int*>(m_pValueAddress);
}

float QELDbValue::GetFloat() const
{
    if (!(QELDbValue::IsFloat() && m_pValueAddress)) {
        ASSERT(FALSE);   // wrong kind: reading would overrun the variable
        return 0;
    }
    return *static_cast<const float*>(m_pValueAddress);
}

// Hands out the caller's own string, so changes through the reference reach the variable. There is
// no substitute to return for a wrong kind, so the caller must know the type beforehand.
LythString& QELDbValue::GetString() const
{
    ASSERT(QELDbValue::IsString() && m_pValueAddress);
    return *static_cast<LythString*>(m_pValueAddress);
}

// Same precondition as GetString, for the caller's byte buffer.
QELByteBuffer& QELDbValue::GetRaw() const
{
    ASSERT(QELDbValue::IsRaw() && m_pValueAddress);
    return *static_cast<QELByteBuffer*>(m_pValueAddress);
}
