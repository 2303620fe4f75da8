// QELDbColumn: describe, buffer, define and convert one select-list item.
#include "qeldbcolumn.h"

#include "qelbytebuffer.h"
#include "qeldbcursor.h"

#include "fxdebug.h"

#include <float.h>
#include <string.h>

namespace {

const int NUMBER_BUFFER_BYTES = 8;   // every number is fetched as a double
const int INT_OUT_OF_RANGE = -999;
const float FLOAT_OUT_OF_RANGE = -999.0f;

// The double truncated toward zero, or -999 when it lies outside
// [dMin, dMax] (a NaN included): a value the target cannot hold is shown as
// -999 rather than as some other number.
int ToInteger(double d, double dMin, double dMax)
{
    // The test is a negation so that a NaN, for which both comparisons are false, takes this
    // branch as well. It must come before the cast, which is undefined for a double that int
    // cannot hold. With the short range, 40000.0 gives -999 and -7.9 gives -7.
    if (!(d >= dMin && d <= dMax))
        return INT_OUT_OF_RANGE;
    return (int)d;
}

}  // namespace

QELDbColumn::QELDbColumn()
    : m_nReturnCode(0), m_nNameLength(NAME_CAPACITY), m_nReturnedLength(0), m_nDbSize(0),
      m_nDisplaySize(0), m_nDbType(0), m_nIndicator(0), m_pBuffer(nullptr), m_pBufferMemory(nullptr),
      m_nBufferBytes(0), m_dNumber(0.0)
{
    m_szName[0] = '\0';
}

QELDbColumn::QELDbColumn(const QELDbValue& value)
    : QELDbValue(value), m_nReturnCode(0), m_nNameLength(NAME_CAPACITY), m_nReturnedLength(0),
      m_nDbSize(0), m_nDisplaySize(0), m_nDbType(0), m_nIndicator(0), m_pBuffer(nullptr),
      m_pBufferMemory(nullptr), m_nBufferBytes(0), m_dNumber(0.0)
{
    m_szName[0] = '\0';
}

QELDbColumn::~QELDbColumn()
{
    FreeBuffer();
}

short QELDbColumn::GetType() const
{
    return m_pBuffer ? m_pBuffer->GetType() : QELDbValue::GetType();
}

int QELDbColumn::GetSize() const
{
    return m_pBuffer ? m_pBuffer->GetSize() : QELDbValue::GetSize();
}

void* QELDbColumn::GetValueAddress() const
{
    return m_pBuffer ? m_pBuffer->GetValueAddress() : QELDbValue::GetValueAddress();
}

void* QELDbColumn::GetDataAddress() const
{
    return m_pBuffer ? m_pBuffer->GetDataAddress() : QELDbValue::GetDataAddress();
}

int QELDbColumn::Describe(QELDbCursor& cursor, int nPosition)
{
    // Set again on each call, because the describe call replaces the capacity with the length of
    // the name it found.
    m_nNameLength = NAME_CAPACITY;
    int nCode = adu_describe(cursor.GetArea(), nPosition, &m_nDbSize, &m_nDbType, m_szName, &m_nNameLength,
                             &m_nDisplaySize, nullptr, nullptr, nullptr);
    if (nCode != ADU_SUCCESS)
        return nCode;
    // Keeps the terminator's index at 39 or below, the last byte of m_szName.
    if (m_nNameLength < 0 || m_nNameLength > NAME_CAPACITY)
        m_nNameLength = NAME_CAPACITY;
    m_szName[m_nNameLength] = '\0';
    return ADU_SUCCESS;
}

void QELDbColumn::AllocateBuffer()
{
    FreeBuffer();
    // Integers get a double buffer too, so ConvertFetched sees the value before it is narrowed and
    // can range-check it. A raw column matches neither branch and keeps m_pBuffer null, which is
    // what sends Define to the caller's buffer.
    if (IsInteger() || IsFloat()) {
        static_assert(sizeof(m_dNumber) == NUMBER_BUFFER_BYTES, "numbers are fetched as doubles");
        m_dNumber = 0.0;
        m_nBufferBytes = NUMBER_BUFFER_BYTES;
        m_pBufferMemory = reinterpret_cast<BYTE*>(&m_dNumber);
        m_bufferValue = QELDbValue(QELDB_TYPE_FLOAT, m_pBufferMemory, m_pBufferMemory, m_nBufferBytes);
        m_pBuffer = &m_bufferValue;
    } else if (IsString()) {
        int nChars = m_nDisplaySize > 0 ? m_nDisplaySize : m_nSize;
        if (nChars < 0)
            nChars = 0;
        // One byte more for the terminator: a display size of 255 needs 256 bytes and still fits
        // m_abText, while 256 needs 257 and is allocated.
        m_nBufferBytes = nChars + 1;
        if (m_nBufferBytes <= TEXT_INLINE_BYTES) {
            memset(m_abText, 0, m_nBufferBytes);
            m_pBufferMemory = m_abText;
        } else {
            m_pBufferMemory = new BYTE[m_nBufferBytes]();
        }
        m_bufferValue = QELDbValue(QELDB_TYPE_STRING, m_pBufferMemory, m_pBufferMemory, m_nBufferBytes);
        m_pBuffer = &m_bufferValue;
    }
}

void QELDbColumn::FreeBuffer()
{
    // The address alone tells who owns the memory: only a block that is neither m_dNumber nor
    // m_abText came from new[]. A null pointer gets here too, and delete[] ignores it.
    if (m_pBufferMemory != reinterpret_cast<BYTE*>(&m_dNumber) && m_pBufferMemory != m_abText)
        delete[] m_pBufferMemory;
    m_pBuffer = nullptr;   // m_bufferValue is not read without it
    m_pBufferMemory = nullptr;
    m_nBufferBytes = 0;
}

int QELDbColumn::Define(QELDbCursor& cursor, int nPosition)
{
    void* pData = GetDataAddress();
    int nSize = GetSize();
    if (!m_pBuffer && IsRaw() && m_pValueAddress) {
        // The caller's buffer as it stands now (it sets length = capacity
        // before the fetch).
        QELByteBuffer& buffer = GetRaw();
        pData = buffer.GetData();
        nSize = buffer.GetLength();
    }
    // The call interface keeps these addresses and writes through them at each fetch, so the
    // column, its buffer and a raw column's caller buffer must stay in place until the last fetch.
    return adu_define(cursor.GetArea(), nPosition, pData, nSize, GetType(), -1, &m_nIndicator, nullptr, -1, -1,
                      &m_nReturnedLength, &m_nReturnCode);
}

void QELDbColumn::ConvertFetched()
{
    const bool bNull = m_nIndicator == -1;
    if (IsInteger() || IsFloat()) {
        if (!m_pBufferMemory)
            return;
        // A NULL leaves 0.0 here, which passes each range check below and so arrives as 0 or 0.0.
        double d = 0.0;
        if (!bNull)
            memcpy(&d, m_pBufferMemory, sizeof(d));
        // The narrower range is tried first: 40000 becomes -999 in a short but stays 40000 in an
        // int.
        if (IsShort()) {
            SetShort((short)ToInteger(d, -32768.0, 32767.0));
        } else if (IsInteger()) {
            SetInt(ToInteger(d, -2147483648.0, 2147483647.0));
        } else {
            // Infinities and NaN fail this test as well, so the cast to float only sees values
            // within the finite range; 1e39 is stored as -999.0.
            if (!(d >= -FLT_MAX && d <= FLT_MAX))
                SetFloat(FLOAT_OUT_OF_RANGE);
            else
                SetFloat((float)d);
        }
    } else if (IsString()) {
        if (!m_pBufferMemory)
            return;
        // Never read past the buffer, whatever the interface wrote.
        m_pBufferMemory[m_nBufferBytes - 1] = '\0';
        SetString(bNull ? "" : reinterpret_cast<const char*>(m_pBufferMemory));
    } else if (IsRaw()) {
        if (!m_pValueAddress)
            return;
        QELByteBuffer& buffer = GetRaw();
        // The length fetched replaces the one the caller set before the fetch, cut to the capacity
        // so that the buffer never claims bytes it does not have.
        int nLength = bNull ? 0 : (int)m_nReturnedLength;
        if (nLength > buffer.GetCapacity())
            nLength = buffer.GetCapacity();
        buffer.SetLength(nLength);
    }
}
