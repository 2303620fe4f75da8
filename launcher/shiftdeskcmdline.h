// The Java command line of the console tool launcher: its parts, how each
// argument is written so that the started program reads it back as one
// argument, how the password is masked in the DEBUG dialog and put back
// afterwards, and the longest command line the system starts.
//
// Needs no window: the launcher's tests check these texts directly.
#ifndef SHIFTDESKCMDLINE_H
#define SHIFTDESKCMDLINE_H

#include "fxcore.h"

// The main class of the Java tool, run and handed to itself as its first
// argument.
#define SHIFTDESK_MAIN_CLASS "ardune.ovlo.zub.ZubVis"

// The longest command line CreateProcess takes, in characters, without
// its terminating null.
const int kShiftDeskMaxCommandLine = 32766;

// One argument as the C runtime of the started program splits it: an
// argument holding a blank, a tab or a double quote (or an empty one) is
// enclosed in double quotes, with each quote escaped by a backslash and
// the backslashes before an escaped quote or the closing quote doubled;
// every other argument comes back byte for byte.
CString ShiftDeskQuoteArgument(const CString& strArg);

// What the command line is built from.  Texts are as read (registry,
// console, command line); the builder quotes each argument.
struct ShiftDeskCommandParts
{
    CString strExecutable;        // full path of the Java runtime's program
    CString strClassPath;         // runtime class path ";" tool class path
    CString strTimeout;
    CString strContextService;    // empty unless the context type is set
    CString strContextType;       // "DATABASE", "NODE" or empty
    BOOL bDebug = FALSE;          // the debug properties
    BOOL bTrace = FALSE;          // with bDebug: the file trace property too
    CString strHome;              // installation home
    CString strUser;              // empty: no logon part
    CString strPassword;
    CString strService;
    CString strConnectAs;
};

// The command line:
//   exe -classpath CP -noclassgc -DTIMEOUT=T -DCONTEXT_SERVICE=S
//   -DCONTEXT_TYPE=Y -DWELKJBRIDGE=false -DJDBC_PROTOCOL=thin DEBUG
//   -DREPOSITORY -DARDUNE_HOME=H LOGON MAIN MAIN
// where an empty DEBUG or LOGON part leaves its blanks in place (two
// blanks in a row).  *pnPasswordPos (when given) gets the offset of the
// password's written form after "-DPASSWORD=" and *pnPasswordLen its
// length; -1 and 0 without a logon part.
CString ShiftDeskBuildCommandLine(const ShiftDeskCommandParts& parts, int* pnPasswordPos = NULL,
                                  int* pnPasswordLen = NULL);

// The command line as the DEBUG dialog shows it: the nLen characters at
// nPos (the password's written form) replaced by as many asterisks.
// Unchanged when nPos is -1.
CString ShiftDeskMaskPassword(const CString& strCommandLine, int nPos, int nLen);

// The command line the user confirmed in the DEBUG dialog: where it still
// holds "-DPASSWORD=" followed by the mask (nLen asterisks) and then the
// end of that argument, the mask becomes strWrittenPassword again; a
// password typed in its place stays as typed.
CString ShiftDeskUnmaskPassword(const CString& strEdited, int nLen, const CString& strWrittenPassword);

#endif
