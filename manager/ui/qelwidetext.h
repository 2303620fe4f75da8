// QELWideText: the wide (OLE) form of a narrow text, made on first request.
#ifndef QELWIDETEXT_H
#define QELWIDETEXT_H

#include <windows.h>

#include <vector>

// Invariants:
//   1. the narrow text is not copied: it must outlive the object;
//   2. m_wide is empty until the first GetWide(), then the same buffer of
//      wide characters, terminator included, until the object goes.
class QELWideText
{
public:
    explicit QELWideText(const char* pszText);
    ~QELWideText();
    QELWideText(const QELWideText&) = delete;
    QELWideText& operator=(const QELWideText&) = delete;

    // The wide form (ANSI code page); the same buffer at every call.  A null
    // narrow text reads as empty.  Null only when memory runs out.
    LPOLESTR GetWide();
    operator LPOLESTR() { return GetWide(); }

private:
    const char* m_pszText;
    std::vector<WCHAR> m_wide;
};

#endif
