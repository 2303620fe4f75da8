// QELWideText (qelwidetext.h), over the shared conversion of fxwide.h.
#include "qelwidetext.h"

#include <new>

#include "fxwide.h"

QELWideText::QELWideText(const char* pszText) : m_pszText(pszText)
{
}

QELWideText::~QELWideText() = default;

LPOLESTR QELWideText::GetWide()
{
    // The buffer includes the terminator, so even an empty text is converted only once.
    if (m_wide.empty()) {
        try {
            m_wide = FxToWide(m_pszText);
        } catch (const std::bad_alloc&) {
            // m_wide is still empty after a failure, so the next call tries again.
            return nullptr;
        }
    }
    return m_wide.data();
}
