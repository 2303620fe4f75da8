// QELWideText (qelwidetext.h).  The conversion is Win32's
// MultiByteToWideChar: the C library's wide functions assume a wide
// character of another size than OLE's here.
#include "qelwidetext.h"

#include <string.h>

#include <new>

QELWideText::QELWideText(const char* pszText) : m_pszText(pszText), m_pWide(nullptr)
{
}

QELWideText::~QELWideText()
{
    delete[] m_pWide;
}

LPOLESTR QELWideText::GetWide()
{
    if (m_pWide != nullptr)
        return m_pWide;
    const char* psz = m_pszText != nullptr ? m_pszText : "";
    int nLength = (int)strlen(psz);
    m_pWide = new (std::nothrow) WCHAR[nLength + 1];
    if (m_pWide == nullptr)
        return nullptr;
    // The terminator is converted with the text.  Multibyte texts never
    // need more wide characters than they have bytes.
    if (::MultiByteToWideChar(CP_ACP, 0, psz, nLength + 1, m_pWide, nLength + 1) == 0)
        m_pWide[0] = 0;
    return m_pWide;
}
