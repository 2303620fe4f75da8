// ovlofmt: the node's formatter program, started by the job script.
//
//     ovlofmt format < SERVICES-FILE SERVICE USER PASSWORD DATA-FILE FULL COMMIT-AFTER
//     ovlofmt delete < SERVICES-FILE SERVICE USER PASSWORD NUMBER...
//
// Every value comes on standard input, each followed by a NUL byte, so that
// no password stands on a command line.  Prints the collection number (format)
// or the rows removed (delete) and exits 0, or prints why it failed and
// exits 1.
#include "formatter.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadValues(std::vector<std::string>* values)
{
    std::string data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (!data.empty() && data.back() != '\0') return false;
    size_t start = 0;
    while (start < data.size()) {
        size_t nul = data.find('\0', start);
        values->push_back(data.substr(start, nul - start));
        start = nul + 1;
    }
    return true;
}

bool Number(const std::string& text, int64_t* v)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *v = std::stoll(text);
    return true;
}

int Failed(const std::string& why)
{
    std::cout << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> v;
    std::string mode = argc == 2 ? argv[1] : "";
    if ((mode != "format" && mode != "delete") || !ReadValues(&v) || v.size() < 4)
        return Failed("usage: ovlofmt format|delete, with the values on standard input");
    setenv("QEL_SQL_SERVICES", v[0].c_str(), 1);
    qelsql::Error err;
    std::unique_ptr<qelsql::Session> session = qelsql::Session::Logon(v[2] + "/" + v[3] + "@" + v[1], &err);
    if (!session)
        return Failed("The format destination " + v[1] + " refused the logon: " + nodeformat::ErrorText(err));
    std::string why;
    if (mode == "format") {
        nodeformat::FormatRequest request;
        int64_t commitAfter = 0;
        if (v.size() != 7 || (v[5] != "0" && v[5] != "1") || !Number(v[6], &commitAfter))
            return Failed("The format request is not valid.");
        request.dataFile = v[4];
        request.fullFormat = v[5] == "1";
        request.commitAfter = commitAfter > 0 ? commitAfter : 1000;
        int64_t number = 0;
        if (!nodeformat::FormatCollection(*session, request, &number, &why)) return Failed(why);
        std::cout << number << "\n";
        return 0;
    }
    int64_t rows = 0;
    for (size_t i = 4; i < v.size(); ++i) {
        int64_t number = 0, removed = 0;
        if (!Number(v[i], &number)) return Failed("The collection number is not a number.");
        if (!nodeformat::DeleteCollection(*session, number, &removed, &why)) return Failed(why);
        rows += removed;
    }
    std::cout << rows << "\n";
    return 0;
}
