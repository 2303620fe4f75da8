// Narrow and wide texts at the OLE boundary.  The program's texts are
// narrow (ANSI code page); OLE's are wide BSTRs.
#include "fxo_util.h"

BSTR FxAllocBSTR(LPCSTR lpsz)
{
    return FxToBstr(lpsz);
}

CString FxNarrowFromWide(LPCWSTR lpsz, int nLen)
{
    std::string text = FxToNarrow(lpsz, nLen);
    return CString(text.data(), (int)text.size());
}

CString FxNarrowFromBSTR(BSTR bstr)
{
    if (bstr == nullptr)
        return CString();
    UINT nLen = ::SysStringLen(bstr);
    // A BSTR may hold a terminator before its length ends; the text is
    // what comes before it, as the program's narrow texts end there too.
    UINT nText = (UINT)::lstrlenW(bstr);
    return FxNarrowFromWide(bstr, (int)(nText < nLen ? nText : nLen));
}

CString FxGuidText(REFGUID guid)
{
    WCHAR szGuid[64];
    if (::StringFromGUID2(guid, szGuid, 64) == 0)
        return CString();
    return FxNarrowFromWide(szGuid);
}
