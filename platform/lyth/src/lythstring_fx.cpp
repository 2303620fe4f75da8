// LythString's framework-facing half: conversion from and to CString and
// string resources from the program's resource source.
#include "fxcore.h"
#include "lythstring.h"

#include <string.h>

namespace {

// The text of a CString up to its first zero byte (a LythString holds none).
int TextLength(const CString& str)
{
    return (int)strnlen((LPCSTR)str, (size_t)str.GetLength());
}

} // namespace

LythString::LythString(const CString& str) : LythString()
{
    Assign((LPCSTR)str, TextLength(str));
}

LythString& LythString::operator=(const CString& str)
{
    Assign((LPCSTR)str, TextLength(str));
    return *this;
}

LythString& LythString::operator+=(const CString& str)
{
    Append((LPCSTR)str, TextLength(str));
    return *this;
}

bool LythString::operator==(const CString& str) const
{
    return m_nLength == str.GetLength() && memcmp(GetString(), (LPCSTR)str, m_nLength) == 0;
}

LythString::operator CString() const
{
    return CString(GetString(), m_nLength);
}

BOOL LythString::LoadString(UINT nID)
{
    // The framework finds the module that holds the string (the language
    // resource library once the program made it the resource source).
    CString text;
    if (!text.LoadString(nID))
        return FALSE;
    *this = text;
    return TRUE;
}

bool LythString::Format(UINT nFormatID, ...)
{
    LythString format;
    if (!format.LoadString(nFormatID)) {
        Assign("", 0);
        return false;
    }
    va_list args;
    va_start(args, nFormatID);
    FormatV(format.GetString(), args);
    va_end(args);
    return true;
}

LythString operator+(const LythString& a, const CString& b)
{
    LythString r(a);
    r += b;
    return r;
}

LythString operator+(const CString& a, const LythString& b)
{
    LythString r(a);
    r += b;
    return r;
}
