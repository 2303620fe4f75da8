// The Java command line's texts: how each argument is written, the whole
// line with its empty parts, and the password's mask in the DEBUG dialog.
#include "qelgtest.h"

#include "shiftdeskcmdline.h"

#include <shellapi.h>

#include <string>
#include <vector>

namespace
{

// The arguments a program started with the line reads (the system's own
// splitting, as the C runtime does it).
std::vector<std::string> SplitAsStarted(const CString& strLine)
{
    std::vector<std::string> args;
    // The length -1 makes the count include the terminating null, so the converted line ends where
    // CommandLineToArgvW expects it to.
    int nWide = ::MultiByteToWideChar(CP_ACP, 0, strLine, -1, nullptr, 0);
    std::vector<WCHAR> wide(nWide);
    ::MultiByteToWideChar(CP_ACP, 0, strLine, -1, wide.data(), nWide);
    int nArgs = 0;
    // Returns the pointers and the texts in a single block, which one LocalFree releases. On
    // failure it returns null, the loop is skipped, and the empty result fails the callers'
    // comparisons.
    LPWSTR* ppArgs = ::CommandLineToArgvW(wide.data(), &nArgs);
    for (int i = 0; ppArgs != nullptr && i < nArgs; i++)
    {
        // An argument has to fit into 4096 bytes with its null, so tests with longer values need a
        // larger buffer here.
        char narrow[4096];
        ::WideCharToMultiByte(CP_ACP, 0, ppArgs[i], -1, narrow, sizeof(narrow), nullptr, nullptr);
        args.push_back(narrow);
    }
    ::LocalFree(ppArgs);
    return args;
}

struct QuoteCase
{
    const char* id;
    const char* arg;
    const char* written;
};

// Backslashes change only where a quote follows. In a\"b the one backslash is doubled and the
// quote gets its own, giving three before the quote. A trailing backslash in a quoted argument is
// doubled because it would otherwise escape the closing quote, while those inside C:\a b\c stay
// single.
const QuoteCase kQuoteCases[] = {
    { "plain-unchanged", "-DTIMEOUT=30", "-DTIMEOUT=30" },
    { "backslashes-unchanged", "C:\\ardune\\bin\\jrew.exe", "C:\\ardune\\bin\\jrew.exe" },
    { "blank-quoted", "C:\\bin dir\\jrew.exe", "\"C:\\bin dir\\jrew.exe\"" },
    { "tab-quoted", "a\tb", "\"a\tb\"" },
    { "empty-quoted", "", "\"\"" },
    { "quote-escaped", "pa\"ss", "\"pa\\\"ss\"" },
    { "backslash-before-quote-doubled", "a\\\"b", "\"a\\\\\\\"b\"" },
    { "trailing-backslash-doubled", "C:\\home dir\\", "\"C:\\home dir\\\\\"" },
    { "inner-backslashes-kept", "C:\\a b\\c", "\"C:\\a b\\c\"" },
};

} // namespace

TEST(ShiftDeskQuote, WritesEachArgumentSoThatItIsReadBackWhole)
{
    for (const QuoteCase& c : kQuoteCases)
    {
        SCOPED_TRACE(c.id);
        CString strWritten = ShiftDeskQuoteArgument(c.arg);
        EXPECT_STREQ(c.written, strWritten);
        // After a first argument, as in the launcher's line.
        std::vector<std::string> args = SplitAsStarted("prog " + strWritten);
        // Exactly the program name and the argument: a third entry would mean that a blank had
        // split it. The argument is not tested in first place because the system reads the program
        // name by other rules, in which a backslash doesn't escape a quote.
        ASSERT_EQ(2u, args.size());
        EXPECT_EQ(c.arg, args[1]);
    }
}

TEST(ShiftDeskCommandLine, EmptyPartsLeaveTheirBlanks)
{
    ShiftDeskCommandParts parts;
    parts.strExecutable = "C:\\jre\\bin\\jrew.exe";
    parts.strClassPath = "C:\\jre\\lib\\rt.jar;C:\\zub\\zub.jar";
    parts.strTimeout = "30";
    parts.strHome = "C:\\ardune";
    // Starting values that are neither -1 nor 0 show that the builder sets both outputs even
    // without a logon part.
    int nPos = 7;
    int nLen = 7;
    EXPECT_STREQ("C:\\jre\\bin\\jrew.exe -classpath C:\\jre\\lib\\rt.jar;C:\\zub\\zub.jar -noclassgc -DTIMEOUT=30 "
                 "-DCONTEXT_SERVICE= -DCONTEXT_TYPE= -DWELKJBRIDGE=false -DJDBC_PROTOCOL=thin  -DREPOSITORY "
                 "-DARDUNE_HOME=C:\\ardune  ardune.ovlo.zub.ZubVis ardune.ovlo.zub.ZubVis",
                 ShiftDeskBuildCommandLine(parts, &nPos, &nLen));
    EXPECT_EQ(-1, nPos);
    EXPECT_EQ(0, nLen);
}

TEST(ShiftDeskCommandLine, HoldsContextDebugAndLogonParts)
{
    ShiftDeskCommandParts parts;
    parts.strExecutable = "C:\\jre\\bin\\java.exe";
    parts.strClassPath = "rt.jar;zub.jar";
    parts.strTimeout = "45";
    parts.strContextService = "LEDGER";
    parts.strContextType = "DATABASE";
    parts.bDebug = TRUE;
    parts.bTrace = TRUE;
    parts.strHome = "C:\\ardune";
    parts.strUser = "shift_admin";
    parts.strPassword = "k3y";
    parts.strService = "vault";
    // Once there is a user, an empty role still yields "-DCONNECTAS=" with nothing after it; only
    // an empty user removes the logon properties.
    parts.strConnectAs = "";
    int nPos = 0;
    int nLen = 0;
    CString strLine = ShiftDeskBuildCommandLine(parts, &nPos, &nLen);
    EXPECT_STREQ("C:\\jre\\bin\\java.exe -classpath rt.jar;zub.jar -noclassgc -DTIMEOUT=45 "
                 "-DCONTEXT_SERVICE=LEDGER -DCONTEXT_TYPE=DATABASE -DWELKJBRIDGE=false -DJDBC_PROTOCOL=thin "
                 "-DDEBUG_FLAGS=MSG,TRC -DFILETRACE=TRUE -DREPOSITORY -DARDUNE_HOME=C:\\ardune "
                 "-DUSERNAME=shift_admin -DPASSWORD=k3y -DSERVICE=vault -DCONNECTAS= "
                 "ardune.ovlo.zub.ZubVis ardune.ovlo.zub.ZubVis",
                 strLine);
    // Cutting the line at the returned offset and length must give the password and nothing else,
    // since masking relies on these two numbers.
    EXPECT_STREQ("k3y", strLine.Mid(nPos, nLen));
}

TEST(ShiftDeskCommandLine, BlanksInValuesStayInsideTheirArguments)
{
    ShiftDeskCommandParts parts;
    parts.strExecutable = "C:\\Program Files\\jre\\bin dir\\jrew.exe";
    parts.strClassPath = "C:\\jre lib\\rt.jar;C:\\zub\\zub.jar";
    parts.strTimeout = "30";
    // Unquoted, this value would add an option and another main class to the Java command line.
    // Quoted as a whole, it stays one property.
    parts.strContextService = "x -Devil=1 other.Main";
    parts.strContextType = "NODE";
    // A blank and a trailing backslash together: the argument is quoted, its last backslash is
    // written twice, and the program reads it back once.
    parts.strHome = "C:\\ardune home\\";
    parts.strUser = "shift user";
    parts.strPassword = "p4ss \"word";
    parts.strService = "vault";
    parts.strConnectAs = "SYSOPER";
    int nPos = 0;
    int nLen = 0;
    CString strLine = ShiftDeskBuildCommandLine(parts, &nPos, &nLen);
    std::vector<std::string> args = SplitAsStarted(strLine);
    const std::vector<std::string> expected = {
        "C:\\Program Files\\jre\\bin dir\\jrew.exe", "-classpath", "C:\\jre lib\\rt.jar;C:\\zub\\zub.jar",
        "-noclassgc", "-DTIMEOUT=30", "-DCONTEXT_SERVICE=x -Devil=1 other.Main", "-DCONTEXT_TYPE=NODE",
        "-DWELKJBRIDGE=false", "-DJDBC_PROTOCOL=thin", "-DREPOSITORY", "-DARDUNE_HOME=C:\\ardune home\\",
        "-DUSERNAME=shift user", "-DPASSWORD=p4ss \"word", "-DSERVICE=vault", "-DCONNECTAS=SYSOPER",
        SHIFTDESK_MAIN_CLASS, SHIFTDESK_MAIN_CLASS
    };
    EXPECT_EQ(expected, args);
    // The written password sits between "-DPASSWORD=" and the closing quote.
    EXPECT_STREQ("p4ss \\\"word", strLine.Mid(nPos, nLen));
}

TEST(ShiftDeskPasswordMask, ShowsAsterisksAndPutsThePasswordBack)
{
    ShiftDeskCommandParts parts;
    parts.strExecutable = "jrew.exe";
    parts.strHome = "C:\\h";
    parts.strUser = "u";
    parts.strService = "s";
    struct Case
    {
        const char* id;
        const char* password;
        const char* mask;
    };
    // The character after the asterisks is part of each expected text: a blank ends a plain
    // argument, the closing quote a quoted one. For an empty password the mask has no asterisks,
    // and unmasking must still return the same line.
    const Case cases[] = {
        { "plain", "k3y", "-DPASSWORD=*** " },
        { "quoted", "a b", "\"-DPASSWORD=***\"" },
        { "empty", "", "-DPASSWORD= " },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        parts.strPassword = c.password;
        int nPos = 0;
        int nLen = 0;
        CString strLine = ShiftDeskBuildCommandLine(parts, &nPos, &nLen);
        // Taken from the line and not from c.password, because unmasking puts back the written
        // form, with any escapes it has.
        CString strWritten = strLine.Mid(nPos, nLen);
        CString strShown = ShiftDeskMaskPassword(strLine, nPos, nLen);
        EXPECT_GE(strShown.Find(c.mask), 0) << (LPCTSTR)strShown;
        // One asterisk stands for each written character, so the rest of the line keeps its
        // position.
        EXPECT_EQ(strLine.GetLength(), strShown.GetLength());
        // Confirmed untouched: the real password again.
        EXPECT_STREQ(strLine, ShiftDeskUnmaskPassword(strShown, nLen, strWritten));
    }
}

TEST(ShiftDeskPasswordMask, APasswordTypedInTheDialogIsUsedAsTyped)
{
    struct Case
    {
        const char* id;
        const char* edited;
    };
    // The mask of a 3-character password is "***".
    const Case cases[] = {
        { "replaced", "jrew.exe -DPASSWORD=new1 Main" },
        { "longer-run-of-asterisks", "jrew.exe -DPASSWORD=**** Main" },
        { "mask-removed", "jrew.exe -DUSERNAME=u Main" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Nothing is put back in these cases. In the longer run, the first three asterisks match
        // the mask, but a fourth follows where the argument would have to end, so the text counts
        // as typed.
        EXPECT_STREQ(c.edited, ShiftDeskUnmaskPassword(c.edited, 3, "k3y"));
    }
    // The counterpart to the cases above: exactly three asterisks followed by a blank are the
    // untouched mask, and the password returns.
    EXPECT_STREQ("jrew.exe -DPASSWORD=k3y Main", ShiftDeskUnmaskPassword("jrew.exe -DPASSWORD=*** Main", 3, "k3y"));
}
