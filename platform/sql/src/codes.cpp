// The standard text of every server-style code (qelsql.h), and the
// identifier check.  The back ends map their native errors to these codes
// in their own error.cpp.
#include "qelsql.h"

#include <cctype>

namespace qelsql {

// Holds the fixed wording for the error codes and the rules for names that may be placed in SQL
// text. CodeText is a plain lookup that returns string literals, so its result stays valid for the
// whole run and is never freed. The two name checks build on each other: the qualified form splits
// at a dot and hands each part to IsIdentifier. None of them keeps state, and a refused name is
// answered with false alone, without an Error.
const char* CodeText(int code)
{
    switch (code) {
    case kOk: return "success";
    case kUniqueViolated: return "a row with this key exists already";
    case kResourceBusy: return "the database is locked by another session";
    case kDeadlock: return "two sessions waited for each other; this statement was stopped";
    case kServerError: return "the database server reported an error";
    case kInvalidSql: return "the statement is not valid SQL";
    case kInvalidIdentifier: return "unknown column or function name";
    case kColumnAmbiguous: return "a column name belongs to more than one table";
    case kInconsistentTypes: return "the value is of the wrong kind for this use";
    case kNameInUse: return "an object of this name exists already";
    case kTableMissing: return "no such table or view";
    case kInvalidCursor: return "the cursor is not open";
    case kFetchOutOfSequence: return "fetch without a running query";
    case kNoSuchSelectItem: return "no such item in the select list";
    case kNotAllBound: return "a bind variable has no value";
    case kNotLoggedOn: return "no session: not logged on";
    case kLogonDenied: return "logon refused: wrong user name or password";
    case kPrivilegesMissing: return "the user may not do this";
    case kNotAvailable: return "the database is not available";
    case kBadBindPosition: return "the statement has no such bind variable";
    case kCannotInsertNull: return "a column that needs a value was given none";
    case kNoData: return "no more rows";
    case kColumnNull: return "the fetched value is NULL";
    case kColumnTruncated: return "the fetched value was cut to fit its buffer";
    case kSubqueryRows: return "a subquery that must give one row gave several";
    case kNumberTooLarge: return "the number is too large for the column";
    case kOuterJoinForm: return "the (+) outer join is not allowed in this form";
    case kInvalidNumber: return "the text is not a number";
    case kSequenceMissing: return "no such sequence";
    case kCheckViolated: return "a check constraint is violated";
    case kParentKeyMissing: return "the parent row does not exist";
    case kLostContact: return "the connection to the database server was lost";
    case kCurrvalUndefined: return "CURRVAL before the first NEXTVAL of this session";
    case kValueTooLarge: return "the value is too long for the column";
    case kServiceUnknown: return "unknown service name";
    case kNoListener: return "the database server cannot be reached";
    // A number outside the enum, such as 5, ends here, so callers have to test for null before
    // they make a std::string of the result.
    default: return nullptr;
    }
}

// Letters, digits, '_', '$' and '#' pass, but the first character must be a letter: "v$version"
// and "t1" are accepted, "1t" and "_t" are not. Quotes, blanks and dots are refused, which keeps a
// name from ending early or carrying further SQL.
bool IsIdentifier(const std::string& text)
{
    // The empty test has to come before text[0] is looked at. 63 is also the longest name, in
    // bytes, that PostgreSQL keeps by default.
    if (text.empty() || text.size() > 63) return false;
    // The cast matters because isalpha is undefined for negative values, which a plain char above
    // 127 can have.
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

bool IsQualifiedIdentifier(const std::string& text)
{
    // Only the first dot splits. "a.b.c" becomes "a" and "b.c", and the second part fails on its
    // own dot; "a." and ".b" fail on their empty part. The length limit holds for each part, not
    // for the whole.
    size_t dot = text.find('.');
    if (dot == std::string::npos) return IsIdentifier(text);
    return IsIdentifier(text.substr(0, dot)) && IsIdentifier(text.substr(dot + 1));
}

}  // namespace qelsql
