// Translation of the statements the system sends into each back end's SQL.
//
// The system writes its statements in one dialect and sends them exactly as
// written.  Translate turns a text into the back end's form by a fixed list
// of rules that each rewrite tokens (lexer.h), in this order:
//
//   named binds    `:name` is refused (kBadBindPosition) until a rule for it exists
//   SELECT UNIQUE  becomes SELECT DISTINCT
//   FROM DUAL      as the only FROM item is dropped (both back ends select
//                  without FROM)
//   dictionary     the dictionary views that the system reads map to the
//                  back end's stand-ins (dictionary.h)
//   sequences      seq.NEXTVAL / seq.CURRVAL: PostgreSQL nextval('seq') /
//                  currval('seq'); SQLite a hidden bind that the statement
//                  fills at execute from the session (sequence draws)
//   $ and #        names holding them are quoted, in lower case
//   (+)            the outer-join mark becomes LEFT JOIN ... ON; a column
//                  without its table is found through the catalogue
//   binds          `:n` becomes ?n (SQLite) or $n (PostgreSQL); the n-th bind
//                  is `:n` wherever and however often it stands in the text
//
// The data viewer's dialect adds, in this order among them:
//
//   INTO list      SELECT ... INTO :a, :b FROM is a plain query: the INTO
//                  names are its columns (dropped), not binds
//   block          BEGIN name(literals); END; calls a stored routine: SQLite
//                  the routine registered with RegisterSqliteRoutine (run by
//                  the session, see routine below), PostgreSQL SELECT name(...)
//                  of the function the routine script made
//   catalogue      USER_TABLES, USER_INDEXES, USER_IND_COLUMNS become queries
//                  over the back end's catalogue (dictionary.h)
//   ROWNUM         AND ROWNUM = 1 / < n / <= n ending the WHERE of the query
//                  takes the first rows before DISTINCT or COUNT(*): LIMIT, or
//                  DISTINCT / COUNT(*) over a limited subquery
//   NVL            becomes COALESCE
//   TO_CHAR        SQLite's registered to_char; PostgreSQL's own, a third
//                  argument (the month language) dropped
//   TO_DATE        SQLite's registered to_date; PostgreSQL to_timestamp cast to
//                  timestamp (to_date drops the time)
//   elapsed        gets a seventh argument, the collection's MS_GRANULARITY as
//                  an uncorrelated subquery, so it is read once per statement
//
// Anything else of that dialect fails here, named.  No rule ever puts a value into the text: binds stay
// binds, and names are only copied from the statement itself.
//
// TranslateCached keeps each successful translation for the lifetime of the
// process, keyed by the database it was made for and the text, so a text is
// translated once.  Thread-safe.
#ifndef QELSQL_TRANSLATE_H
#define QELSQL_TRANSLATE_H

#include "qelsql.h"

#include <memory>
#include <string>
#include <vector>

namespace qelsql {

// The catalogue the (+) rule asks which table a column belongs to.
class Catalog {
public:
    virtual ~Catalog() = default;
    virtual bool RelationColumns(const std::string& relation, std::vector<std::string>* columns,
                                 bool* exists, Error* err) = 0;
};

// One sequence reference.  SQLite: filled from the session at execute into
// the hidden bind `param`, once per sequence.  PostgreSQL: the server draws
// itself; the names only tell a missing sequence from a missing table.
struct SequenceUse {
    std::string name;   // lower case
    bool next = false;  // NEXTVAL (draw) or CURRVAL (the session's last draw)
    int param = 0;      // the ?n that receives it
};

enum class StatementKind { Query, Change, Other };

struct Translation {
    std::string sql;                    // the back end's text
    StatementKind kind = StatementKind::Other;
    std::vector<bool> bindUsed;         // [n-1]: the text holds :n
    std::vector<SequenceUse> sequences;
    // A block that calls a stored routine: its name (lower case) and its
    // literal arguments; on SQLite the session runs the registered routine
    // instead of sql.
    std::string routine;
    std::vector<RoutineArg> routineArgs;
    bool usesElapsed = false;           // PostgreSQL: the session makes sure elapsed exists
};

// Translates text for backend.  catalog may be null when the text has no
// (+).  On failure answers false with err set (kOuterJoinForm,
// kColumnAmbiguous, kInvalidIdentifier, kTableMissing, kBadBindPosition).
bool Translate(const std::string& text, Backend backend, Catalog* catalog, Translation* out, Error* err);

// Translate through the process-wide cache; database names the database the
// catalogue belongs to (file path, or host/port/database).
std::shared_ptr<const Translation> TranslateCached(const std::string& database, const std::string& text,
                                                   Backend backend, Catalog* catalog, Error* err);

}  // namespace qelsql

#endif
