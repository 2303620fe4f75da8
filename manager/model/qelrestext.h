// QELResText: the display text of a string resource of the language
// resource library, with the US English text it holds as the fallback for
// code that runs before (or without) the library, such as the model tests.
#ifndef QELRESTEXT_H
#define QELRESTEXT_H

#include "lythstring.h"

// String nID of the program's resource source when it holds one, else
// pszDefault.
inline LythString QELResText(UINT nID, const char* pszDefault)
{
    LythString str;
    if (!str.LoadString(nID))
        str = pszDefault;
    return str;
}

// One row of a code table: a code, the string resource of its display text
// and that text in US English.
struct QELCodeText {
    int nCode;
    UINT nStringID;
    const char* pszText;
};

// The display text of nCode in table, or pszNone when the table has no row
// for it (nNoneID names its string resource; 0 for a literal fallback).
template <size_t N>
LythString QELCodeTextOf(const QELCodeText (&table)[N], int nCode, UINT nNoneID, const char* pszNone)
{
    for (const QELCodeText& row : table)
        if (row.nCode == nCode)
            return QELResText(row.nStringID, row.pszText);
    if (nNoneID == 0)
        return LythString(pszNone);
    return QELResText(nNoneID, pszNone);
}

#endif
