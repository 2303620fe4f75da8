// Narrow and wide texts at the OLE boundary, for every program and library:
// the program's texts are narrow (ANSI code page), OLE's are wide.  Header
// only, so that libraries which do not link the framework use it too.
//
// The conversion is Win32's MultiByteToWideChar and WideCharToMultiByte:
// WCHAR is 16 bits here (-fshort-wchar) while the C library's wide
// functions, std::wstring among them, assume 32.
#ifndef FXWIDE_H
#define FXWIDE_H

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

// The wide form of nLen bytes of psz (-1: up to its terminator), with a
// terminator after it.  A null psz reads as empty.
inline std::vector<WCHAR> FxToWide(const char* psz, int nLen = -1)
{
    if (psz == nullptr)
        psz = "";
    if (nLen < 0)
        nLen = lstrlenA(psz);
    int nWide = nLen > 0 ? ::MultiByteToWideChar(CP_ACP, 0, psz, nLen, nullptr, 0) : 0;
    std::vector<WCHAR> wide((size_t)(nWide > 0 ? nWide : 0) + 1, 0);
    if (nWide > 0)
        ::MultiByteToWideChar(CP_ACP, 0, psz, nLen, wide.data(), nWide);
    return wide;
}

// A new BSTR of nLen bytes of psz (-1: up to its terminator); an empty BSTR
// for a null or empty text.  Null only when memory runs out.
inline BSTR FxToBstr(const char* psz, int nLen = -1)
{
    if (psz == nullptr)
        psz = "";
    if (nLen < 0)
        nLen = lstrlenA(psz);
    int nWide = nLen > 0 ? ::MultiByteToWideChar(CP_ACP, 0, psz, nLen, nullptr, 0) : 0;
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)(nWide > 0 ? nWide : 0));
    if (bstr != nullptr && nWide > 0)
        ::MultiByteToWideChar(CP_ACP, 0, psz, nLen, bstr, nWide);
    return bstr;
}

inline BSTR FxToBstr(const std::string& text)
{
    return FxToBstr(text.data(), (int)text.size());
}

// The narrow form of nLen wide characters of psz (-1: up to its
// terminator, which is left out).  A null psz reads as empty.
inline std::string FxToNarrow(const WCHAR* psz, int nLen = -1)
{
    if (psz == nullptr || nLen == 0)
        return std::string();
    if (nLen < 0)
        nLen = lstrlenW(psz);
    int nBytes = nLen > 0 ? ::WideCharToMultiByte(CP_ACP, 0, psz, nLen, nullptr, 0, nullptr, nullptr) : 0;
    std::string text((size_t)(nBytes > 0 ? nBytes : 0), '\0');
    if (nBytes > 0)
        ::WideCharToMultiByte(CP_ACP, 0, psz, nLen, &text[0], nBytes, nullptr, nullptr);
    return text;
}

// The narrow form of a BSTR, all of its own length (a null BSTR is empty).
inline std::string FxBstrToNarrow(BSTR bstr)
{
    return bstr != nullptr ? FxToNarrow(bstr, (int)::SysStringLen(bstr)) : std::string();
}

#endif
