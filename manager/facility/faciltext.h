// The facility definition editor's texts and fixed-width record fields.
//
// Texts come from the language resource library through QELResText, with
// the US English text of this file's table as the fallback (model tests run
// without the library).  Record fields are the library's zero-terminated
// texts of fixed width: a setter copies at most width - 1 characters and
// terminates, a getter stops at the zero byte or at the field's end, so
// neither reads or writes outside the field whatever the record holds.
#ifndef FACILTEXT_H
#define FACILTEXT_H

#include "lythstring.h"
#include "qelr_facil_res.h"

#include <stddef.h>
#include <string.h>

// One row of the editor's string table.
struct FacilTextRow {
    UINT nID;
    const char* pszText;
};

// The rows of every string the model uses.
const FacilTextRow* FacilTextTable(size_t& nRows);

// String nID (one of the table's) of the program's resource source, or the
// table's text.
LythString FacilText(UINT nID);

// "<%3i> %s" (string nFormatID) with the number and the name: how list
// boxes show and find events and items.
LythString FacilDisplayText(UINT nFormatID, int nNumber, const LythString& strName);

template <size_t N>
void FacilSetField(char (&field)[N], const char* psz)
{
    size_t n = psz ? strnlen(psz, N - 1) : 0;
    memcpy(field, psz ? psz : "", n);
    field[n] = 0;
}

template <size_t N>
LythString FacilGetField(const char (&field)[N])
{
    char sz[N + 1];
    memcpy(sz, field, N);
    sz[N] = 0;
    return LythString(sz);
}

#endif
