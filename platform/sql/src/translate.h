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
// Further rules (ROWNUM, NVL, DECODE, more dictionary views, blocks) are new
// entries in that list.  No rule ever puts a value into the text: binds stay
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
