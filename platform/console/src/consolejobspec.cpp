// Reading a job's parameter text and script name (consolejobspec.h).
#include "consolejobspec.h"

namespace {

// Only the space character counts as a blank; a tab or line break makes the text malformed.
size_t SkipBlanks(const std::string& s, size_t at)
{
    while (at < s.size() && s[at] == ' ')
        ++at;
    return at;
}

}  // namespace

bool SplitJobParameters(const std::string& text, std::vector<std::string>* params)
{
    params->clear();
    size_t at = SkipBlanks(text, 0);
    while (at < text.size()) {
        if (text.compare(at, 3, "{{{") != 0) {
            params->clear();
            return false;
        }
        size_t begin = at + 3;
        size_t close = text.find("}}}", begin);
        bool found = false;
        while (close != std::string::npos) {
            size_t next = SkipBlanks(text, close + 3);
            // For "{{{a}}}}" the first "}}}" is followed by "}", so it does not close the
            // parameter. The search moves on by one character, finds "}}}" at the end of the text,
            // and the parameter is "a}".
            if (next == text.size() || (next > close + 3 && text.compare(next, 3, "{{{") == 0)) {
                params->push_back(text.substr(begin, close - begin));
                at = next;
                found = true;
                break;
            }
            close = text.find("}}}", close + 1);
        }
        // Parameters read so far are dropped, so the caller does not see half a list.
        if (!found) {
            params->clear();
            return false;
        }
    }
    return true;
}

std::string ScriptFileName(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
