// The Java command line of the console tool launcher (shiftdeskcmdline.h).
#include "shiftdeskcmdline.h"

CString ShiftDeskQuoteArgument(const CString& strArg)
{
    if (!strArg.IsEmpty() && strArg.FindOneOf(" \t\"") < 0)
        return strArg;
    CString strOut = "\"";
    int nBackslashes = 0;
    for (int i = 0; i < strArg.GetLength(); i++)
    {
        char c = strArg[i];
        if (c == '\\')
        {
            ++nBackslashes;
            continue;
        }
        if (c == '"')
        {
            // Backslashes before a quote escape each other; one more
            // escapes the quote.
            strOut += CString('\\', nBackslashes * 2 + 1);
            strOut += '"';
        }
        else
        {
            strOut += CString('\\', nBackslashes);
            strOut += c;
        }
        nBackslashes = 0;
    }
    // Backslashes before the closing quote are doubled so they stay text.
    strOut += CString('\\', nBackslashes * 2);
    strOut += '"';
    return strOut;
}

namespace
{

// Appends " " (unless the line is empty) and the argument in written form.
void AppendArgument(CString& strLine, const CString& strArg)
{
    if (!strLine.IsEmpty())
        strLine += ' ';
    strLine += ShiftDeskQuoteArgument(strArg);
}

} // namespace

CString ShiftDeskBuildCommandLine(const ShiftDeskCommandParts& parts, int* pnPasswordPos, int* pnPasswordLen)
{
    // The debug properties: fixed texts.
    CString strDebug;
    if (parts.bDebug)
    {
        strDebug = "-DDEBUG_FLAGS=MSG,TRC";
        if (parts.bTrace)
            strDebug += " -DFILETRACE=TRUE";
    }

    CString strLine;
    AppendArgument(strLine, parts.strExecutable);
    strLine += " -classpath";
    AppendArgument(strLine, parts.strClassPath);
    strLine += " -noclassgc";
    AppendArgument(strLine, "-DTIMEOUT=" + parts.strTimeout);
    AppendArgument(strLine, "-DCONTEXT_SERVICE=" + parts.strContextService);
    AppendArgument(strLine, "-DCONTEXT_TYPE=" + parts.strContextType);
    strLine += " -DWELKJBRIDGE=false -DJDBC_PROTOCOL=thin ";
    // An empty part keeps its blanks: two blanks in a row.
    strLine += strDebug;
    strLine += " -DREPOSITORY";
    AppendArgument(strLine, "-DARDUNE_HOME=" + parts.strHome);
    strLine += ' ';

    int nPasswordPos = -1;
    int nPasswordLen = 0;
    if (!parts.strUser.IsEmpty())
    {
        strLine += ShiftDeskQuoteArgument("-DUSERNAME=" + parts.strUser);
        strLine += ' ';
        CString strPasswordArg = ShiftDeskQuoteArgument("-DPASSWORD=" + parts.strPassword);
        // The written password: what follows "-DPASSWORD=" inside the
        // argument, less the closing quote of a quoted one.
        BOOL bQuoted = strPasswordArg[0] == '"';
        int nPrefix = (bQuoted ? 1 : 0) + (int)strlen("-DPASSWORD=");
        nPasswordPos = strLine.GetLength() + nPrefix;
        nPasswordLen = strPasswordArg.GetLength() - nPrefix - (bQuoted ? 1 : 0);
        strLine += strPasswordArg;
        AppendArgument(strLine, "-DSERVICE=" + parts.strService);
        AppendArgument(strLine, "-DCONNECTAS=" + parts.strConnectAs);
    }
    strLine += ' ';
    strLine += SHIFTDESK_MAIN_CLASS;
    strLine += ' ';
    strLine += SHIFTDESK_MAIN_CLASS;

    if (pnPasswordPos != NULL)
        *pnPasswordPos = nPasswordPos;
    if (pnPasswordLen != NULL)
        *pnPasswordLen = nPasswordLen;
    return strLine;
}

CString ShiftDeskMaskPassword(const CString& strCommandLine, int nPos, int nLen)
{
    if (nPos < 0 || nPos + nLen > strCommandLine.GetLength())
        return strCommandLine;
    return strCommandLine.Left(nPos) + CString('*', nLen) + strCommandLine.Mid(nPos + nLen);
}

CString ShiftDeskUnmaskPassword(const CString& strEdited, int nLen, const CString& strWrittenPassword)
{
    const CString strMarked = "-DPASSWORD=" + CString('*', nLen);
    int nFrom = 0;
    for (;;)
    {
        int nAt = strEdited.Find(strMarked, nFrom);
        if (nAt < 0)
            return strEdited;
        // The mask must be the whole value: a longer run of asterisks was
        // typed by the user.
        int nEnd = nAt + strMarked.GetLength();
        char cNext = nEnd < strEdited.GetLength() ? strEdited[nEnd] : ' ';
        if (cNext == ' ' || cNext == '\t' || cNext == '"')
        {
            int nMask = nEnd - nLen;
            return strEdited.Left(nMask) + strWrittenPassword + strEdited.Mid(nEnd);
        }
        nFrom = nAt + 1;
    }
}
