// The standard text of every server-style code (qelsql.h), and the
// identifier check.  The back ends map their native errors to these codes
// in their own error.cpp.
#include "qelsql.h"

#include <cctype>

namespace qelsql {

const char* CodeText(int code)
{
    switch (code) {
    case kOk: return "normal, successful completion";
    case kUniqueViolated: return "unique constraint violated";
    case kResourceBusy: return "resource busy: the database is locked by another session";
    case kDeadlock: return "deadlock detected while waiting for a resource";
    case kServerError: return "internal server error";
    case kInvalidSql: return "invalid SQL statement";
    case kInvalidIdentifier: return "invalid identifier";
    case kColumnAmbiguous: return "column ambiguously defined";
    case kInconsistentTypes: return "inconsistent data types";
    case kNameInUse: return "name is already used by an existing object";
    case kTableMissing: return "table or view does not exist";
    case kInvalidCursor: return "invalid cursor";
    case kFetchOutOfSequence: return "fetch out of sequence";
    case kNoSuchSelectItem: return "variable not in select list";
    case kNotAllBound: return "not all variables bound";
    case kNotLoggedOn: return "not logged on";
    case kLogonDenied: return "invalid username/password; logon denied";
    case kPrivilegesMissing: return "insufficient privileges";
    case kNotAvailable: return "database not available";
    case kBadBindPosition: return "illegal variable name/number";
    case kCannotInsertNull: return "cannot insert NULL";
    case kNoData: return "no data found";
    case kColumnNull: return "fetched column value is NULL";
    case kColumnTruncated: return "fetched column value was truncated";
    case kSubqueryRows: return "single-row subquery returns more than one row";
    case kNumberTooLarge: return "value larger than the column allows";
    case kOuterJoinForm: return "outer join operator (+) not allowed here";
    case kInvalidNumber: return "invalid number";
    case kSequenceMissing: return "sequence does not exist";
    case kCheckViolated: return "check constraint violated";
    case kParentKeyMissing: return "integrity constraint violated: parent key not found";
    case kLostContact: return "end-of-file on communication channel";
    case kCurrvalUndefined: return "CURRVAL is not yet defined in this session";
    case kValueTooLarge: return "value too large for column";
    case kServiceUnknown: return "could not resolve the service name";
    case kNoListener: return "no listener: the database server cannot be reached";
    default: return nullptr;
    }
}

bool IsIdentifier(const std::string& text)
{
    if (text.empty() || text.size() > 63) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

bool IsQualifiedIdentifier(const std::string& text)
{
    size_t dot = text.find('.');
    if (dot == std::string::npos) return IsIdentifier(text);
    return IsIdentifier(text.substr(0, dot)) && IsIdentifier(text.substr(dot + 1));
}

}  // namespace qelsql
