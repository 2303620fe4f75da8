// Logon strings and the services file (services.h).
#include "services.h"

#include "lexer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qelsql {

// Takes a logon string apart and looks up a service's back end and location in a text file of one
// service per line. FindService asks ServicesFilePath for the path on each call and keeps nothing
// between calls, so an edit to the file counts from the next lookup. It cuts the matching line
// into name, kind and rest, and ParseEntry turns the last two into an entry or a problem text,
// which FindService reports with path and line number.
LogonParts ParseLogon(const std::string& connect)
{
    LogonParts p;
    std::string rest = connect;
    // The service is cut off first, so a password may hold both marks: "ann/p@x/y@db" gives
    // service "db", user "ann" and password "p@x/y".
    size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        p.service = rest.substr(at + 1);
        rest.erase(at);
    }
    size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        p.password = rest.substr(slash + 1);
        rest.erase(slash);
    }
    p.user = rest;
    if (p.service.empty()) p.service = "default";
    return p;
}

std::string ServicesFilePath()
{
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("QEL_SQL_SERVICES"); env && *env) return env;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.ardune/sqlservices";
}

namespace {

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// On failure the entry may already be partly filled, so it means something only after true.
bool ParseEntry(const std::string& kind, const std::string& rest, const std::string& folder,
                ServiceEntry* entry, std::string* problem)
{
    if (Lower(kind) == "sqlite") {
        if (rest.empty()) { *problem = "no database file"; return false; }
        entry->backend = Backend::Sqlite;
        // The rest of the line is taken whole, so a file name may hold blanks. A relative one
        // starts at the services file's folder, not at the working directory.
        entry->file = rest[0] == '/' ? rest : folder + "/" + rest;
        return true;
    }
    if (Lower(kind) == "postgres") {
        entry->backend = Backend::Postgres;
        std::istringstream words(rest);
        std::string word;
        // Values cannot hold blanks, since words end there. A key given twice keeps its last
        // value, and a word without '=' is a key with an empty value.
        while (words >> word) {
            size_t eq = word.find('=');
            std::string key = eq == std::string::npos ? word : word.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            if (key == "host") entry->host = value;
            else if (key == "port") entry->port = value;
            else if (key == "dbname") entry->dbname = value;
            else { *problem = "unknown key \"" + key + "\""; return false; }
        }
        if (entry->host.empty() || entry->dbname.empty()) { *problem = "host and dbname are required"; return false; }
        return true;
    }
    *problem = "unknown back end \"" + kind + "\"";
    return false;
}

}  // namespace

bool FindService(const std::string& service, ServiceEntry* entry, Error* err)
{
    const std::string path = ServicesFilePath();
    std::ifstream in(path);
    if (!in) {
        err->Set(kServiceUnknown, "no services file " + path);
        return false;
    }
    std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (folder.empty()) folder = ".";
    const std::string wanted = Lower(service);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        size_t nameEnd = text.find_first_of(" \t");
        // The first line with the name decides, even when it is malformed. A line holding a name
        // alone is passed over.
        if (nameEnd == std::string::npos || Lower(text.substr(0, nameEnd)) != wanted) continue;
        std::string after = Trim(text.substr(nameEnd));
        size_t kindEnd = after.find_first_of(" \t");
        std::string kind = after.substr(0, kindEnd);
        std::string rest = kindEnd == std::string::npos ? std::string() : Trim(after.substr(kindEnd));
        std::string problem;
        *entry = ServiceEntry();
        if (!ParseEntry(kind, rest, folder, entry, &problem)) {
            err->Set(kServiceUnknown, path + " line " + std::to_string(number) + ": " + problem);
            return false;
        }
        return true;
    }
    err->Set(kServiceUnknown, "service \"" + service + "\" is not in " + path);
    return false;
}

}  // namespace qelsql
