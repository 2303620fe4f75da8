// qelsqladmin: sets up databases for the back ends of qelsql.
//
//   qelsqladmin create FILE       makes FILE a SQLite database that takes logons
//   qelsqladmin user FILE NAME    adds user NAME (or sets its password); the
//                                 password is the first line of standard input
//   qelsqladmin dictionary        creates the dictionary stand-ins in the
//                                 database of the logon string read from the
//                                 first line of standard input
//
// Passwords come from standard input, never from the command line, where
// other users of the machine could read them.  Exit status 0 on success,
// 1 on a failure (reported on standard error), 2 on bad arguments.
#include "qelsql.h"
#include "qelsqladmin.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::string FirstLineOfInput()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int Report(bool ok, const qelsql::Error& err)
{
    if (ok) return 0;
    const char* text = qelsql::CodeText(err.code);
    std::fprintf(stderr, "qelsqladmin: ADU-%05d: %s (%s)\n", err.code, text ? text : "error", err.detail.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    qelsql::Error err;
    if (argc == 3 && std::strcmp(argv[1], "create") == 0)
        return Report(qelsql::admin::CreateSqliteDatabase(argv[2], &err), err);
    if (argc == 4 && std::strcmp(argv[1], "user") == 0)
        return Report(qelsql::admin::SetSqliteUser(argv[2], argv[3], FirstLineOfInput(), &err), err);
    if (argc == 2 && std::strcmp(argv[1], "dictionary") == 0) {
        std::unique_ptr<qelsql::Session> s = qelsql::Session::Logon(FirstLineOfInput(), &err);
        if (!s) return Report(false, err);
        return Report(qelsql::admin::InstallDictionary(*s, &err), err);
    }
    std::fprintf(stderr, "usage: qelsqladmin create FILE | user FILE NAME | dictionary\n");
    return 2;
}
