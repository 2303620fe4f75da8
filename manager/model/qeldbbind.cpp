// QELDbBind: a positional bind variable.
#include "qeldbbind.h"

QELDbBind::QELDbBind(const QELDbValue& value) : QELDbValue(value), m_nIndicator(0)
{
    if (IsString() && m_pValueAddress)
        TakeText(*static_cast<const LythString*>(m_pValueAddress));
}

// A copy binds the text the original bound, not what the variable holds now.
QELDbBind::QELDbBind(const QELDbBind& other) : QELDbValue(other), m_nIndicator(0)
{
    if (IsString() && m_pValueAddress)
        TakeText(other.m_strText);
}

QELDbBind::~QELDbBind()
{
}

void QELDbBind::TakeText(const LythString& strText)
{
    m_strText = strText;
    m_pDataAddress = const_cast<char*>(m_strText.GetString());
    m_nSize = m_strText.GetByteLength();
}
