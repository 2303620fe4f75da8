// The console's configuration: the repository logon it hands out, its
// managed nodes (name, node tree, database services), the preferred
// credentials of databases and where it keeps its job ids.  The file form
// is described in platform/console/README.md.
#ifndef CONSOLECONFIG_H
#define CONSOLECONFIG_H

#include <string>
#include <vector>

struct ConsoleNode {
    std::string name;                    // as the console spells it
    std::string root;                    // absolute path of the node tree
    std::vector<std::string> databases;  // database services, in file order
};

struct ConsoleCredentials {
    std::string database;
    std::string user;
    std::string password;
    std::string role;
};

// A parsed configuration.  Invariants: node names and credential database
// names are unique without regard to case; every node has a root.
struct ConsoleConfig {
    bool hasRepository = false;
    std::string repositoryUser;
    std::string repositoryPassword;
    std::string repositoryService;
    std::string repositoryRole;
    std::string jobIdFile;               // empty: job ids start at 1 each run
    std::string stateFile;               // empty: jobs and owed notifications end with the console
    std::vector<ConsoleNode> nodes;
    std::vector<ConsoleCredentials> credentials;

    // The node of that name (compared without regard to case), or null.
    const ConsoleNode* FindNode(const std::string& name) const;
    // The preferred credentials of that database (without regard to case), or null.
    const ConsoleCredentials* FindCredentials(const std::string& database) const;
};

// Parses a configuration text.  True with `config` filled; false with
// `error` = "line N: reason" (the config is then left empty).
bool ParseConsoleConfig(const std::string& text, ConsoleConfig* config, std::string* error);

// Reads and parses the file at `path` (a Unix path).  False with `error`
// when it cannot be read or does not parse.
bool LoadConsoleConfig(const std::string& path, ConsoleConfig* config, std::string* error);

// Equality of two narrow texts without regard to ASCII case.
bool ConsoleSameName(const std::string& a, const std::string& b);

#endif
