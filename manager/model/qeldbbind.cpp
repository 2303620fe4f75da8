// QELDbBind: a positional bind variable.
#include "qeldbbind.h"

#include <string.h>

QELDbBind::QELDbBind(const QELDbValue& value) : QELDbValue(value), m_nIndicator(0)
{
    if (IsString() && m_pValueAddress) {
        const LythString& str = *static_cast<const LythString*>(m_pValueAddress);
        TakeText(str.GetString(), str.GetByteLength());
    }
}

// A copy binds the text the original bound, not what the variable holds now.
QELDbBind::QELDbBind(const QELDbBind& other) : QELDbValue(other), m_nIndicator(0)
{
    if (IsString() && m_pValueAddress)
        TakeText(static_cast<const char*>(other.m_pDataAddress), other.m_nSize);
}

QELDbBind::~QELDbBind()
{
}

void QELDbBind::TakeText(const char* pszText, int nLength)
{
    if (nLength < TEXT_INLINE_BYTES) {
        memcpy(m_szText, pszText, (size_t)nLength);
        m_szText[nLength] = '\0';
        m_pDataAddress = m_szText;
        m_nSize = nLength;
    } else {
        m_strText = pszText;   // up to a zero byte, as the text is bound
        m_pDataAddress = const_cast<char*>(m_strText.GetString());
        m_nSize = m_strText.GetByteLength();
    }
}
