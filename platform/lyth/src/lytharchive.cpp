// LythString's archive operators: a LythString is stored exactly as the
// framework stores a CString, so either class reads what the other wrote.
// (Its own object file, so that a module that never archives texts does not
// need the framework's archives.)
#include "fxcore.h"
#include "lythstring.h"

CArchive& operator<<(CArchive& ar, const LythString& str)
{
    return ar << CString(str);
}

CArchive& operator>>(CArchive& ar, LythString& str)
{
    CString text;
    ar >> text;
    str = text;
    return ar;
}
