// PostgreSQL's errors as server-style codes: the one place where the
// PostgreSQL back end decides what a native error means.
#include "pgbackend.h"

#include <cstring>

namespace qelsql {

namespace {

// Turns a failed result or a failed connection attempt into one of the program's own codes. A
// result is judged by its SQLSTATE: first the cases that also need the message or the constraint's
// name, then an exact match in the table, then the state's two-character class, and last a general
// server error. A connection attempt leaves only libpq's message, so that text is searched for
// known phrases.
struct StateCode {
    const char* sqlstate;
    int code;
};

const StateCode kStates[] = {
    {"23505", kUniqueViolated},     {"23502", kCannotInsertNull}, {"23503", kParentKeyMissing},
    {"23514", kCheckViolated},      {"22P02", kInvalidNumber},    {"22003", kNumberTooLarge},
    {"22001", kValueTooLarge},      {"42P01", kTableMissing},     {"42703", kInvalidIdentifier},
    {"42883", kInvalidIdentifier},  {"42702", kColumnAmbiguous},  {"42601", kInvalidSql},
    {"42804", kInconsistentTypes},  {"42P07", kNameInUse},        {"42710", kNameInUse},
    {"42501", kPrivilegesMissing},  {"21000", kSubqueryRows},     {"40P01", kDeadlock},
    {"55P03", kResourceBusy},       {"28P01", kLogonDenied},      {"28000", kLogonDenied},
    {"3D000", kNotAvailable},       {"42P02", kBadBindPosition},  {"08000", kLostContact},
    {"08003", kLostContact},        {"08006", kLostContact},      {"57P01", kLostContact},
};

}  // namespace

int MapPgResultError(const PGresult* result, std::string* detail)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = primary ? primary : (result ? PQresultErrorMessage(result) : "no result from the server");
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    *detail = std::string("PostgreSQL ") + (state ? state : "-----") + ": " + message;
    // The server sends a SQLSTATE with its errors, so without one the failure arose in libpq or
    // there was no result at all.
    if (!state) return kLostContact;
    // Several conditions share state 55000, so only the message can tell this one apart.
    if (std::strcmp(state, "55000") == 0 && message.find("currval") != std::string::npos) return kCurrvalUndefined;
    // The repository's width checks on raw columns are named so that they
    // fail as a too-long text does.
    const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
    const std::string name = constraint ? constraint : "";
    // This must come before the table, where 23514 means kCheckViolated. The size test keeps the
    // subtraction from wrapping on a short name and asks for something before the suffix.
    if (std::strcmp(state, "23514") == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, "_fits") == 0)
        return kValueTooLarge;
    for (const StateCode& s : kStates)
        if (std::strcmp(state, s.sqlstate) == 0) return s.code;
    // Whole classes the table does not name.
    if (std::strncmp(state, "08", 2) == 0) return kLostContact;
    // For example 22007 is not in the table and ends here, while 22001 has already matched as
    // kValueTooLarge.
    if (std::strncmp(state, "22", 2) == 0) return kInvalidNumber;
    if (std::strncmp(state, "42", 2) == 0) return kInvalidSql;
    return kServerError;
}

int MapPgConnectError(const std::string& message)
{
    auto has = [&](const char* s) { return message.find(s) != std::string::npos; };
    // The order decides when a message fits several tests: one that names both a role and a
    // database as it says "does not exist" counts as a denied logon.
    if (has("password authentication failed") || has("no password supplied") || has("pg_hba.conf") ||
        (has("role") && has("does not exist")))
        return kLogonDenied;
    if (has("database") && has("does not exist")) return kNotAvailable;
    if (has("Connection refused") || has("could not connect") || has("No such file or directory") ||
        has("timeout expired") || has("could not translate host name") || has("Network is unreachable"))
        return kNoListener;
    return kServerError;
}

}  // namespace qelsql
