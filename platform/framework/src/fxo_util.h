// Private helpers of the framework's automation half: narrow and wide texts
// at the OLE boundary, and the COM pointer guard.
#ifndef FXO_UTIL_H
#define FXO_UTIL_H

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include "fxole.h"
#include "fxwide.h"

// A new BSTR of the narrow text (ANSI code page); an empty BSTR for null.
// Null only when memory runs out.
BSTR FxAllocBSTR(LPCSTR lpsz);
// The narrow text of a wide one (nLen characters, -1: up to the terminator).
CString FxNarrowFromWide(LPCWSTR lpsz, int nLen = -1);
// The narrow text of a BSTR (its own length, embedded terminators kept out).
CString FxNarrowFromBSTR(BSTR bstr);
// The text of a GUID in registry form "{xxxxxxxx-...}".
CString FxGuidText(REFGUID guid);

// Releases the interface it holds when it goes.
template <class I>
class FxComPtr
{
public:
    FxComPtr() : m_p(nullptr) {}
    ~FxComPtr()
    {
        if (m_p != nullptr)
            m_p->Release();
    }
    FxComPtr(const FxComPtr&) = delete;
    FxComPtr& operator=(const FxComPtr&) = delete;
    I** operator&() { return &m_p; }
    I* operator->() const { return m_p; }
    I* Get() const { return m_p; }
    I* Detach()
    {
        I* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    I* m_p;
};

#endif
