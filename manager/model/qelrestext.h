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

#endif
