// Message files: the numbered texts of a message facility ("QELW", "QEL",
// "ZUM", "HLX", ...), one plain-text file per facility, looked up by number.
//
// Where the files are.  The facility F is the file "F.msg" in the message
// directory: the directory named by the environment variable QEL_MSG_DIR
// when it is set and not empty (tests and tools point it elsewhere), else the
// folder "msg" beside the program (GetModuleFileName of the process's .exe),
// which is where the build installs them (bin/msg/).
//
// The file form.  A message file is ANSI text (the program's code page; the
// files we ship are plain ASCII), lines ended by LF or CR LF:
//   - a line that is empty, or holds only blanks and tabs, is ignored;
//   - a line whose first character that is not a blank or tab is '#' is a
//     comment;
//   - every other line is a message: its decimal number (0 to 4294967295, no
//     sign, leading blanks allowed), one or more blanks or tabs, then the
//     text up to the end of the line.  The text may not be empty.  In it the
//     escapes \n (line feed), \r (carriage return), \t (tab) and \\ (one
//     backslash) stand for those characters; any other backslash is an error.
//     Blanks at the end of the text are part of it.
//   - a number appears at most once.
// A file that breaks any rule is refused as a whole (every lookup in it
// fails with MsgFileInvalid and names the line), so a mistake shows at once
// instead of as one odd message.  Texts are printf formats: the caller's
// arguments fill them, so a text may use only the conversions its callers
// pass (the messages tests check every shipped text against a table).
//
// Facility names are 1 to 8 letters or digits; any other name (a path, "..")
// is refused without touching the file system.
//
// Files are read once per process and kept; a file that changed on disk
// (time or size) is read again.  Lookups may come from several threads.
#ifndef MSGFILE_H
#define MSGFILE_H

#include <windows.h>
#include <map>
#include <string>

enum MsgLookupResult {
    MsgFound = 0,           // the text was delivered
    MsgNumberMissing,       // the file holds no message of that number
    MsgFileMissing,         // no such file (or it cannot be read)
    MsgFileInvalid,         // the file breaks the file form (see above)
    MsgFacilityInvalid      // the facility name is not 1-8 letters or digits
};

// Looks up message `number` of `facility`.
// MsgFound: `text` holds the message text with escapes decoded.  Any other
// result leaves `text` unchanged; `why`, when given, receives a one-line
// description of the failure naming the file (and the line for MsgFileInvalid).
MsgLookupResult MsgFileLookup(const char* facility, unsigned long number, std::string& text,
                              std::string* why = nullptr);

// The full path of the file of `facility` (without checking that it exists);
// an empty string for an invalid facility name.
std::string MsgFilePath(const char* facility);

// The message directory as described above, without a trailing backslash.
std::string MsgFileDirectory();

// Parses the content of a message file into `messages` (number -> decoded
// text).  True on success; on failure `messages` is left empty, `errorLine`
// (when given) receives the 1-based line and `error` (when given) the reason.
bool MsgFileParse(const std::string& content, std::map<unsigned long, std::string>& messages,
                  int* errorLine = nullptr, std::string* error = nullptr);

#endif
