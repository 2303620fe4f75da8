// Narrow and wide texts at the OLE boundary.  The program's texts are
// narrow (ANSI code page); OLE's are wide BSTRs.
#include "fxo_util.h"

BSTR FxAllocBSTR(LPCSTR lpsz)
{
    if (lpsz == nullptr)
        lpsz = "";
    int nLen = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, nullptr, 0);
    if (nLen <= 0)
        return ::SysAllocString(L"");
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)(nLen - 1));
    if (bstr != nullptr)
        ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, bstr, nLen);
    return bstr;
}

CString FxNarrowFromWide(LPCWSTR lpsz, int nLen)
{
    CString str;
    if (lpsz == nullptr || nLen == 0)
        return str;
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, lpsz, nLen, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return str;
    LPSTR pBuf = str.GetBuffer(nBytes);
    ::WideCharToMultiByte(CP_ACP, 0, lpsz, nLen, pBuf, nBytes, nullptr, nullptr);
    // With nLen -1 the count includes the terminator.
    str.ReleaseBuffer(nLen < 0 ? nBytes - 1 : nBytes);
    return str;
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
