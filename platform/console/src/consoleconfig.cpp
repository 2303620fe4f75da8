// Reading the console's configuration (consoleconfig.h; file form in
// platform/console/README.md).
#include "consoleconfig.h"

#include <stdio.h>
#include <strings.h>

namespace {

// Upper limit for the file's text, 1,048,576 bytes; LoadConsoleConfig refuses anything longer.
const size_t kMaxConfigBytes = 1024 * 1024;

// Drops blanks and line ends on both sides; a text of nothing else becomes empty. Stripping "\r"
// lets files with CR LF line ends parse too.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Node and database names: 1 to 64 letters, digits, ".", "_" and "-".
bool IsName(const std::string& s)
{
    if (s.empty() || s.size() > 64)
        return false;
    for (char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The open section decides which keys Value accepts; kNone holds until the first header.
enum Section { kNone, kRepository, kConsole, kNode, kCredentials };

// The parser's state between lines.  Invariant: `node` / `credentials`
// point at the last entry of their list while such a section is open (set
// right after the entry is appended, so no later append moves it first).
struct Parser {
    ConsoleConfig config;
    Section section = kNone;
    ConsoleNode* node = nullptr;
    ConsoleCredentials* credentials = nullptr;
    std::vector<std::string> seenKeys;  // single-valued keys of the open section

    // Opens a section from the text between the brackets. The first blank splits it, so "node
    // alpha" gives the word "node" and the name "alpha". Close must have checked the previous
    // section before this call, because its pointers are dropped here.
    bool Header(const std::string& inside, std::string* why)
    {
        seenKeys.clear();
        node = nullptr;
        credentials = nullptr;
        std::string word = inside, name;
        size_t blank = inside.find_first_of(" \t");
        if (blank != std::string::npos) {
            word = inside.substr(0, blank);
            name = Trim(inside.substr(blank));
        }
        if (word == "repository" || word == "console") {
            if (!name.empty()) {
                *why = "section [" + word + "] takes no name";
                return false;
            }
            section = word == "repository" ? kRepository : kConsole;
            // These two sections have no name to tell them apart, so each may be opened once in
            // the whole file.
            for (const std::string& seen : sectionsSeen)
                if (seen == word) {
                    *why = "section [" + word + "] appears twice";
                    return false;
                }
            sectionsSeen.push_back(word);
            // The header alone sets this, even if no key follows it.
            if (section == kRepository)
                config.hasRepository = true;
            return true;
        }
        if (word == "node" || word == "credentials") {
            if (!IsName(name)) {
                *why = "section [" + word + "] needs a name of letters, digits, '.', '_' or '-'";
                return false;
            }
            if (word == "node") {
                // The lookup ignores case, so "Alpha" and "alpha" count as the same node.
                if (config.FindNode(name)) {
                    *why = "node " + name + " appears twice";
                    return false;
                }
                config.nodes.push_back(ConsoleNode{name, "", {}});
                node = &config.nodes.back();
                section = kNode;
            } else {
                // The name is that of a database. It is not checked against the databases listed
                // under the nodes.
                if (config.FindCredentials(name)) {
                    *why = "credentials of " + name + " appear twice";
                    return false;
                }
                config.credentials.push_back(ConsoleCredentials{name, "", "", ""});
                credentials = &config.credentials.back();
                section = kCredentials;
            }
            return true;
        }
        *why = "unknown section [" + inside + "]";
        return false;
    }

    // Admits a key once per section and remembers it. Value calls it before storing, so a repeated
    // key is an error rather than a silent overwrite. Keys are compared exactly, with case.
    bool Single(const std::string& key, std::string* why)
    {
        for (const std::string& seen : seenKeys)
            if (seen == key) {
                *why = "key " + key + " appears twice in its section";
                return false;
            }
        seenKeys.push_back(key);
        return true;
    }

    // Stores one key in the open section. A key the section does not know breaks out of the switch
    // to the common "unknown key" error; all other paths return from inside it.
    bool Value(const std::string& key, const std::string& value, std::string* why)
    {
        switch (section) {
        case kNone:
            *why = "key " + key + " outside any section";
            return false;
        case kRepository: {
            // Picks the field by key; null means the key is unknown here. Values are stored as
            // they come, so an empty one is accepted.
            std::string* target = key == "user"       ? &config.repositoryUser
                                  : key == "password" ? &config.repositoryPassword
                                  : key == "service"  ? &config.repositoryService
                                  : key == "role"     ? &config.repositoryRole
                                                      : nullptr;
            if (!target)
                break;
            if (!Single(key, why))
                return false;
            *target = value;
            return true;
        }
        case kConsole:
            if (key != "job_ids" && key != "state")
                break;
            if (!Single(key, why))
                return false;
            // An empty value is refused as well; to leave one of these paths unset, omit its key.
            if (value.empty() || value[0] != '/') {
                *why = key + " must be an absolute path";
                return false;
            }
            (key == "state" ? config.stateFile : config.jobIdFile) = value;
            return true;
        case kNode:
            if (key == "root") {
                if (!Single(key, why))
                    return false;
                // Needs at least one character after the slash, so "/" alone is no root.
                if (value.size() < 2 || value[0] != '/') {
                    *why = "the root of node " + node->name + " must be an absolute path";
                    return false;
                }
                node->root = value;
                // Trailing slashes go, so "/srv/n1//" becomes "/srv/n1". The loop keeps at least
                // one character, since Close takes an empty root for a missing one.
                while (node->root.size() > 1 && node->root.back() == '/')
                    node->root.pop_back();
                return true;
            }
            // This key may repeat, one database per line, so it bypasses Single and has its own
            // duplicate check.
            if (key == "database") {
                if (!IsName(value)) {
                    *why = "a database name is letters, digits, '.', '_' or '-'";
                    return false;
                }
                // Only this node's list is searched; the same database name may appear under
                // another node.
                for (const std::string& db : node->databases)
                    if (ConsoleSameName(db, value)) {
                        *why = "database " + value + " appears twice on node " + node->name;
                        return false;
                    }
                node->databases.push_back(value);
                return true;
            }
            break;
        case kCredentials: {
            std::string* target = key == "user"       ? &credentials->user
                                  : key == "password" ? &credentials->password
                                  : key == "role"     ? &credentials->role
                                                      : nullptr;
            if (!target)
                break;
            if (!Single(key, why))
                return false;
            *target = value;
            return true;
        }
        }
        *why = "unknown key " + key;
        return false;
    }

    // Checks that the open section is complete. Only a node has a required key, its root. Testing
    // the section first matters because node is null outside a node section.
    bool Close(std::string* why)
    {
        if (section == kNode && node->root.empty()) {
            *why = "node " + node->name + " has no root";
            return false;
        }
        return true;
    }

    // Words of the sections allowed once. Unlike seenKeys, this list is kept from one section to
    // the next.
    std::vector<std::string> sectionsSeen;
};

}  // namespace

bool ConsoleSameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The pointer refers into the nodes list, so it holds only while this config lives and that list
// is not changed.
const ConsoleNode* ConsoleConfig::FindNode(const std::string& name) const
{
    for (const ConsoleNode& n : nodes)
        if (ConsoleSameName(n.name, name))
            return &n;
    return nullptr;
}

const ConsoleCredentials* ConsoleConfig::FindCredentials(const std::string& database) const
{
    for (const ConsoleCredentials& c : credentials)
        if (ConsoleSameName(c.database, database))
            return &c;
    return nullptr;
}

// Takes the text line by line: headers go through Close and Header, other lines through Value. The
// first error ends the loop with number still at the failing line.
bool ParseConsoleConfig(const std::string& text, ConsoleConfig* config, std::string* error)
{
    Parser parser;
    size_t at = 0;
    int number = 0;
    std::string why;
    bool ok = true;
    while (ok && at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(at, end - at));
        // Steps over the newline. After a last line without one this lies past the end of the
        // text, which ends the loop.
        at = end + 1;
        ++number;
        // A "#" starts a comment only as the first character of a line; later in a line it belongs
        // to the value.
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // This also refuses a lone "[", so the line has at least two characters when the
            // brackets are cut off below.
            if (line.back() != ']') {
                why = "a section header ends with ']'";
                ok = false;
                break;
            }
            // Close runs first, while the parser still points at the old section. A missing root
            // is therefore reported at the line of the next header.
            ok = parser.Close(&why) && parser.Header(Trim(line.substr(1, line.size() - 2)), &why);
            continue;
        }
        // Only the first "=" splits the line, so "password = a=b" gives the value "a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            why = "expected \"key = value\"";
            ok = false;
            break;
        }
        ok = parser.Value(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), &why);
    }
    // No header follows the last section, so it is checked here.
    if (ok && !parser.Close(&why)) {
        ok = false;
        number = number ? number : 1;
    }
    if (!ok) {
        *config = ConsoleConfig();
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    *config = parser.config;
    return true;
}

// Reads the whole file, then parses it. If it cannot be opened or read, the config keeps its
// previous content; a parse error empties it.
bool LoadConsoleConfig(const std::string& path, ConsoleConfig* config, std::string* error)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t got;
    // Reading stops soon after the limit is passed, so at most one buffer of 4096 bytes beyond it
    // is ever held.
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= kMaxConfigBytes)
        text.append(buffer, got);
    // The error flag has to be taken before fclose ends the stream.
    bool readError = ferror(f) != 0;
    fclose(f);
    if (readError || text.size() > kMaxConfigBytes) {
        *error = "cannot read " + path;
        return false;
    }
    if (!ParseConsoleConfig(text, config, error)) {
        *error = path + " " + *error;
        return false;
    }
    return true;
}
