// QELWideText: the wide (OLE) form of a narrow text, made on first request.
#ifndef QELWIDETEXT_H
#define QELWIDETEXT_H

#include <windows.h>

// Invariants:
//   1. the narrow text is not copied: it must outlive the object;
//   2. m_pWide is null until the first GetWide(), then the same buffer of
//      (length + 1) wide characters, terminator included, until the
//      destructor frees it.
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
    WCHAR* m_pWide;
};

#endif
