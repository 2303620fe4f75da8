// Message file lookup: finds a facility's file, parses it once, keeps it,
// and answers texts by number.  The file form is described in msgfile.h.
#include "msgfile.h"

#include <memory>
#include <string.h>

namespace {

// A message file larger than this is refused: ours are a few kilobytes, and
// reading a huge file by mistake should not stall a message box.
const DWORD kMaxFileBytes = 4u * 1024u * 1024u;

// One parsed file.  Invariants:
//   1. `messages` is filled only when `valid` is true;
//   2. `writeTime` and `size` are those of the file when it was read, so a
//      lookup can tell that the file changed and read it again.
struct ParsedFile {
    FILETIME writeTime;
    ULONGLONG size;
    bool valid;
    std::map<unsigned long, std::string> messages;
    std::string error;      // "line N: reason" when not valid
};

// Parsed files by full path.  Guarded by g_lock; entries are replaced, never
// changed in place, so a reader holding a shared_ptr sees a complete file.
// Made on first use and never freed, so that a message looked up from a
// static destructor at process end still finds it.
SRWLOCK g_lock = SRWLOCK_INIT;
std::map<std::string, std::shared_ptr<const ParsedFile>>* g_files;

bool IsValidFacility(const char* facility)
{
    if (!facility)
        return false;
    size_t n = strlen(facility);
    if (n < 1 || n > 8)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = facility[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

// Reads the whole file; false when it cannot be opened or read or is too big.
bool ReadWholeFile(const std::string& path, std::string& content)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = false;
    LARGE_INTEGER size;
    if (GetFileSizeEx(h, &size) && size.QuadPart <= kMaxFileBytes) {
        content.assign((size_t)size.QuadPart, '\0');
        DWORD got = 0;
        ok = content.empty() ||
             (ReadFile(h, &content[0], (DWORD)content.size(), &got, nullptr) && got == content.size());
    }
    CloseHandle(h);
    return ok;
}

bool SameStamp(const ParsedFile& f, const WIN32_FILE_ATTRIBUTE_DATA& a)
{
    ULONGLONG size = ((ULONGLONG)a.nFileSizeHigh << 32) | a.nFileSizeLow;
    return f.size == size && CompareFileTime(&f.writeTime, &a.ftLastWriteTime) == 0;
}

// The parsed file at `path`, read again when it changed; null when the file
// does not exist or cannot be read.
std::shared_ptr<const ParsedFile> GetParsedFile(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attrs;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attrs) ||
        (attrs.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;

    AcquireSRWLockShared(&g_lock);
    std::shared_ptr<const ParsedFile> cached;
    if (g_files) {
        auto it = g_files->find(path);
        if (it != g_files->end())
            cached = it->second;
    }
    ReleaseSRWLockShared(&g_lock);
    if (cached && SameStamp(*cached, attrs))
        return cached;

    std::string content;
    if (!ReadWholeFile(path, content))
        return nullptr;
    auto parsed = std::make_shared<ParsedFile>();
    parsed->writeTime = attrs.ftLastWriteTime;
    parsed->size = ((ULONGLONG)attrs.nFileSizeHigh << 32) | attrs.nFileSizeLow;
    int line = 0;
    std::string error;
    parsed->valid = MsgFileParse(content, parsed->messages, &line, &error);
    if (!parsed->valid)
        parsed->error = "line " + std::to_string(line) + ": " + error;

    AcquireSRWLockExclusive(&g_lock);
    if (!g_files)
        g_files = new std::map<std::string, std::shared_ptr<const ParsedFile>>;
    (*g_files)[path] = parsed;
    ReleaseSRWLockExclusive(&g_lock);
    return parsed;
}

// Decodes the escapes of a message text; false on an unknown escape or a
// backslash at the end.
bool DecodeText(const char* p, const char* end, std::string& out, std::string& error)
{
    out.clear();
    for (; p < end; ++p) {
        if (*p != '\\') {
            out += *p;
            continue;
        }
        if (p + 1 >= end) {
            error = "backslash at the end of the text";
            return false;
        }
        ++p;
        switch (*p) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default:
            error = std::string("unknown escape \\") + *p;
            return false;
        }
    }
    return true;
}

} // namespace

bool MsgFileParse(const std::string& content, std::map<unsigned long, std::string>& messages,
                  int* errorLine, std::string* error)
{
    std::map<unsigned long, std::string> result;
    std::string reason;
    int lineNo = 0;
    const char* p = content.data();
    const char* end = p + content.size();
    bool ok = true;
    while (p < end && ok) {
        ++lineNo;
        const char* eol = (const char*)memchr(p, '\n', end - p);
        const char* lineEnd = eol ? eol : end;
        const char* next = eol ? eol + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        const char* q = p;
        while (q < lineEnd && (*q == ' ' || *q == '\t'))
            ++q;
        if (q == lineEnd || *q == '#') {
            p = next;
            continue;
        }
        if (*q < '0' || *q > '9') {
            reason = "a message line must start with its number";
            ok = false;
            break;
        }
        unsigned long long number = 0;
        while (q < lineEnd && *q >= '0' && *q <= '9') {
            number = number * 10 + (unsigned)(*q - '0');
            if (number > 0xFFFFFFFFull) {
                reason = "message number out of range";
                ok = false;
                break;
            }
            ++q;
        }
        if (!ok)
            break;
        if (q == lineEnd || (*q != ' ' && *q != '\t')) {
            reason = q == lineEnd ? "message without a text" : "no blank after the message number";
            ok = false;
            break;
        }
        while (q < lineEnd && (*q == ' ' || *q == '\t'))
            ++q;
        if (q == lineEnd) {
            reason = "message without a text";
            ok = false;
            break;
        }
        std::string text;
        if (!DecodeText(q, lineEnd, text, reason)) {
            ok = false;
            break;
        }
        if (!result.emplace((unsigned long)number, text).second) {
            reason = "message " + std::to_string(number) + " appears twice";
            ok = false;
            break;
        }
        p = next;
    }
    if (!ok) {
        messages.clear();
        if (errorLine)
            *errorLine = lineNo;
        if (error)
            *error = reason;
        return false;
    }
    messages.swap(result);
    return true;
}

std::string MsgFileDirectory()
{
    char buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA("QEL_MSG_DIR", buf, sizeof buf);
    if (n > 0 && n < sizeof buf) {
        std::string dir(buf, n);
        while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/'))
            dir.pop_back();
        return dir;
    }
    n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf)
        return "msg";
    std::string exe(buf, n);
    size_t slash = exe.find_last_of("\\/");
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "\\msg";
}

std::string MsgFilePath(const char* facility)
{
    if (!IsValidFacility(facility))
        return std::string();
    return MsgFileDirectory() + "\\" + facility + ".msg";
}

MsgLookupResult MsgFileLookup(const char* facility, unsigned long number, std::string& text,
                              std::string* why)
{
    if (!IsValidFacility(facility)) {
        if (why)
            *why = "invalid message facility name";
        return MsgFacilityInvalid;
    }
    std::string path = MsgFilePath(facility);
    std::shared_ptr<const ParsedFile> file = GetParsedFile(path);
    if (!file) {
        if (why)
            *why = "message file " + path + " cannot be read";
        return MsgFileMissing;
    }
    if (!file->valid) {
        if (why)
            *why = "message file " + path + " is not valid: " + file->error;
        return MsgFileInvalid;
    }
    auto it = file->messages.find(number);
    if (it == file->messages.end()) {
        if (why)
            *why = "message file " + path + " holds no message " + std::to_string(number);
        return MsgNumberMissing;
    }
    text = it->second;
    return MsgFound;
}
