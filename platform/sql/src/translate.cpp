// Statement translation (translate.h): the rules, in the order they run,
// and the process-wide cache.
#include "translate.h"

#include "dictionary.h"
#include "lexer.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace qelsql {

namespace {

using Tokens = std::vector<Token>;

// The highest bind number a text may use.
const int kMaxBind = 1000;

// Blanks and comments stay in the token list, so each rule has to step over them. An index next to
// a token need not be its neighbour in the grammar, which is why the rules move with NextSig and
// PrevSig.
bool Insignificant(const Token& t) { return t.kind == Tok::Space || t.kind == Tok::Comment; }

// Returns t.size() when nothing significant follows, so a result must be compared with the size
// before it is used as an index. Passing size_t(-1) makes i + 1 wrap to 0 and so finds the first
// significant token of the text.
size_t NextSig(const Tokens& t, size_t i)
{
    for (size_t k = i + 1; k < t.size(); ++k)
        if (!Insignificant(t[k])) return k;
    return t.size();
}

// Index of the previous significant token, or npos.
size_t PrevSig(const Tokens& t, size_t i)
{
    // The test comes before the decrement, so i = 0 ends the loop at once and the unsigned index
    // never wraps.
    while (i > 0) {
        --i;
        if (!Insignificant(t[i])) return i;
    }
    return std::string::npos;
}

// The third field of a Token is its bind number, 0 for a token that is no bind.
Token Space() { return Token{Tok::Space, " ", 0}; }
// The text may hold several words, as with "CROSS JOIN". It stays one token, because nothing lexes
// it again.
Token Word(const std::string& w) { return Token{Tok::Word, w, 0}; }

// The name a Word or Quoted token stands for, lower case for a Word.
std::string NameOf(const Token& t)
{
    // Only the outer quotes go. The case inside is kept, since a quoted name is case-sensitive
    // while a bare one is not.
    if (t.kind == Tok::Quoted && t.text.size() >= 2) return t.text.substr(1, t.text.size() - 2);
    return Lower(t.text);
}

bool IsOneOf(const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (t.IsWord(w)) return true;
    return false;
}

// Words that end a FROM or WHERE clause of one query block.
bool EndsClause(const Token& t)
{
    // A closing parenthesis is not among these ends. Callers test for it themselves or stop at the
    // block's depth.
    return t.IsPunct(";") ||
           IsOneOf(t, {"GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT",
                       "START", "FOR"});
}

// Always returns false, so that a rule can record the error and leave in one return statement.
bool FailWith(Error* err, int code, const std::string& detail)
{
    err->Set(code, detail);
    return false;
}

// ---- rule: named binds --------------------------------------------------
bool RefuseNamedBinds(Tokens& t, Error* err)
{
    // Runs after IntoList, which has already taken out the markers of an INTO list. A named bind
    // still present here has no number to bind by, so the whole text is refused.
    for (const Token& tok : t)
        if (tok.kind == Tok::NamedBind)
            return FailWith(err, kBadBindPosition, "bind variable " + tok.text + " is not bound by number");
    return true;
}

// ---- rule: SELECT UNIQUE --------------------------------------------------
void SelectUnique(Tokens& t)
{
    // Only a UNIQUE directly after SELECT is changed, so the word elsewhere, as in a constraint,
    // stays. This must run before Rownum, which looks for DISTINCT alone when it picks the shape
    // of its rewrite.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("SELECT")) continue;
        size_t j = NextSig(t, i);
        if (j < t.size() && t[j].IsWord("UNIQUE")) t[j].text = "DISTINCT";
    }
}

// ---- rule: FROM DUAL ------------------------------------------------------
void FromDual(Tokens& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsWord("FROM")) continue;
        size_t j = NextSig(t, i);
        if (j >= t.size() || !t[j].IsWord("DUAL")) continue;
        size_t k = NextSig(t, j);
        // The clause goes only when DUAL stands alone in it: the text, the subquery or the clause
        // must end right after. With an alias or a comma after it, as in FROM DUAL d, it is left
        // as written.
        if (k < t.size() && !t[k].IsPunct(")") && !t[k].IsWord("WHERE") && !EndsClause(t[k])) continue;
        t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(j) + 1);
        // Keep the words around it apart by one blank.
        const bool before = i > 0 && t[i - 1].kind == Tok::Space;
        const bool after = i < t.size() && t[i].kind == Tok::Space;
        // In "SELECT 1 FROM DUAL WHERE ..." the erase leaves a blank on both sides, so one is
        // dropped. With a blank on neither side one is added, or two words could run together.
        if (before && after) t.erase(t.begin() + static_cast<long>(i));
        else if (!before && !after && i > 0 && i < t.size()) t.insert(t.begin() + static_cast<long>(i), Space());
    }
}

// ---- rule: dictionary views -----------------------------------------------
void Dictionary(Tokens& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Word) continue;
        size_t before = PrevSig(t, i);
        // A word after a dot is a column or the second part of a name that was already looked up
        // from its first part.
        if (before != std::string::npos && t[before].IsPunct(".")) continue;
        size_t dot = NextSig(t, i);
        // A two-part name is looked up whole, in lower case and joined by a bare dot, whatever
        // blanks stood around the dot. Its first part is never looked up alone, since before a dot
        // it may be a table or an alias.
        if (dot < t.size() && t[dot].IsPunct(".")) {
            size_t second = NextSig(t, dot);
            if (second < t.size() && t[second].kind == Tok::Word) {
                if (const char* s = DictionaryStandIn(Lower(t[i].text) + "." + Lower(t[second].text))) {
                    // Only tokens behind i are erased, so i stays valid and the single token
                    // written there stands for the whole name.
                    t.erase(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(second) + 1);
                    t[i] = Word(s);
                }
            }
            continue;
        }
        if (const char* s = DictionaryStandIn(Lower(t[i].text))) t[i] = Word(s);
    }
}

// ---- rule: sequences ------------------------------------------------------
bool Sequences(Tokens& t, Backend backend, Translation* out, Error* err)
{
    // Looks for the shape name . NEXTVAL or name . CURRVAL and puts one token in its place.
    // PostgreSQL gets a function call inside the text, while the other backend gets a hidden bind
    // that Binds numbers later.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Word) continue;
        size_t dot = NextSig(t, i);
        if (dot >= t.size() || !t[dot].IsPunct(".")) continue;
        size_t op = NextSig(t, dot);
        if (op >= t.size() || !(t[op].IsWord("NEXTVAL") || t[op].IsWord("CURRVAL"))) continue;
        size_t before = PrevSig(t, i);
        // In s.seq.NEXTVAL the word s does not match, because seq follows its dot. The match comes
        // at seq, and the dot before it shows that a schema was given.
        if (before != std::string::npos && t[before].IsPunct("."))
            return FailWith(err, kInvalidSql, "a sequence is named without its schema: " + t[i].text);
        const std::string name = Lower(t[i].text);
        // The name is about to be placed inside a quoted literal or recorded for the caller, so
        // anything that is not an identifier stops here.
        if (!IsIdentifier(name)) return FailWith(err, kInvalidIdentifier, "not a sequence name: " + t[i].text);
        const bool next = t[op].IsWord("NEXTVAL");
        Token repl;
        if (backend == Backend::Postgres) {
            // Quoted inside the literal when the name needs it ($ and #).
            bool plain = name.find_first_of("$#") == std::string::npos;
            std::string rel = plain ? name : "\"" + name + "\"";
            // Order_Seq.NEXTVAL becomes nextval('order_seq'), and a$b.CURRVAL becomes
            // currval('"a$b"'). The token is a Punct because QuoteSpecialNames would wrap a Word
            // holding $ or # in quotes, call and all.
            repl = Token{Tok::Punct, std::string(next ? "nextval" : "currval") + "('" + rel + "')", 0};
            // Here each occurrence adds its own entry and param stays 0, since the server works
            // out the value and nothing is bound.
            out->sequences.push_back(SequenceUse{name, next, 0});
        } else {
            // One hidden bind per sequence: NEXTVAL and CURRVAL of the same
            // sequence in one statement both give the new value.
            int slot = -1;
            for (size_t s = 0; s < out->sequences.size(); ++s)
                if (out->sequences[s].name == name) slot = static_cast<int>(s);
            if (slot < 0) {
                out->sequences.push_back(SequenceUse{name, next, 0});
                slot = static_cast<int>(out->sequences.size()) - 1;
            } else if (next) {
                // A CURRVAL may have made the entry first. One NEXTVAL anywhere in the statement
                // is enough to make the shared value a new one.
                out->sequences[slot].next = true;
            }
            // The negative number marks the bind as hidden: slot 0 becomes -1, slot 1 becomes -2.
            // Binds turns it back into the index in out->sequences, so entries there must not be
            // reordered in between.
            repl = Token{Tok::Bind, "?", -(slot + 1)};
        }
        t.erase(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(op) + 1);
        t[i] = repl;
    }
    return true;
}

// ---- rule: names with $ and # ---------------------------------------------
void QuoteSpecialNames(Tokens& t)
{
    // Must run after Dictionary, CatalogueViews and Sequences, which look at Word tokens only and
    // would miss a name once it is Quoted. Lower case keeps the name equal to its folded form:
    // Emp# becomes "emp#", and NameOf still gives emp# for alias matching.
    for (Token& tok : t)
        if (tok.kind == Tok::Word && tok.text.find_first_of("$#") != std::string::npos)
            tok = Token{Tok::Quoted, "\"" + Lower(tok.text) + "\"", 0};
}

// ---- rule: (+) outer joins ------------------------------------------------

std::vector<int> Depths(const Tokens& t)
{
    // A parenthesis carries the depth outside it, so "a ( b )" gives 0 0 1 0. The outer-join rule
    // relies on this: the first token with a smaller depth is the parenthesis that encloses the
    // block.
    std::vector<int> d(t.size());
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].IsPunct("(")) {
            d[i] = depth++;
        } else if (t[i].IsPunct(")")) {
            // A stray ')' leaves the depth at 0 instead of taking it below.
            if (depth > 0) --depth;
            d[i] = depth;
        } else {
            d[i] = depth;
        }
    }
    return d;
}

// The first (+) mark at or after from: index of its '(' and of its ')'.
bool FindMark(const Tokens& t, size_t from, size_t to, size_t* open, size_t* close)
{
    // The whole mark must lie before to, and blanks or comments may stand inside it, as in "( +
    // )". On false, *open and *close keep their old values.
    for (size_t i = from; i < to; ++i) {
        if (!t[i].IsPunct("(")) continue;
        size_t p = NextSig(t, i);
        if (p >= to || !t[p].IsPunct("+")) continue;
        size_t c = NextSig(t, p);
        if (c >= to || !t[c].IsPunct(")")) continue;
        *open = i;
        *close = c;
        return true;
    }
    return false;
}

// The positions are token indexes into one particular list, so a Range is void as soon as that
// list gains or loses a token. The outer-join rewrite therefore builds new lists and swaps them in
// at the end.
struct Range {
    size_t begin, end;   // [begin, end)
};

// r without the insignificant tokens at both ends.
Range Trim(const Tokens& t, Range r)
{
    while (r.begin < r.end && Insignificant(t[r.begin])) ++r.begin;
    while (r.end > r.begin && Insignificant(t[r.end - 1])) --r.end;
    return r;
}

// One table of the FROM list being rewritten. It starts as a preserved table and becomes optional
// when a (+) mark is found on one of its columns.
struct FromItem {
    Range range;
    std::string relation;   // the name as it stands, for the catalogue
    std::string alias;      // lower case; the relation's last name part when none
    std::vector<size_t> conditions;   // indexes of the conjuncts that join it
    bool optional = false;
};

// Accepts name or schema.name, then an optional AS and an optional alias. "hr.emp e" gives
// relation hr.emp and alias e, while "hr.emp" alone gives alias emp. The item is filled only on
// success.
bool ParseFromItem(const Tokens& t, Range r, FromItem* item, Error* err)
{
    std::vector<size_t> sig;
    for (size_t i = r.begin; i < r.end; ++i)
        if (!Insignificant(t[i])) sig.push_back(i);
    auto bad = [&]() {
        return FailWith(err, kOuterJoinForm, "the (+) outer join needs FROM items that are plain table names");
    };
    size_t k = 0;
    // A subquery starts with '(' and so fails here. So does a view put in by CatalogueViews,
    // because that token is a Punct.
    if (sig.empty() || !(t[sig[0]].kind == Tok::Word || t[sig[0]].kind == Tok::Quoted)) return bad();
    std::string relation = t[sig[0]].text;
    std::string last = NameOf(t[sig[0]]);
    k = 1;
    if (k + 1 < sig.size() && t[sig[k]].IsPunct(".") &&
        (t[sig[k + 1]].kind == Tok::Word || t[sig[k + 1]].kind == Tok::Quoted)) {
        relation += "." + t[sig[k + 1]].text;
        last = NameOf(t[sig[k + 1]]);
        k += 2;
    }
    if (k < sig.size() && t[sig[k]].IsWord("AS")) ++k;
    std::string alias = last;
    if (k < sig.size()) {
        // Without the word list, "emp LEFT" would be read as emp with the alias LEFT and the
        // explicit join behind it misjudged.
        if (!(t[sig[k]].kind == Tok::Word || t[sig[k]].kind == Tok::Quoted) ||
            IsOneOf(t[sig[k]], {"JOIN", "ON", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL"}))
            return bad();
        alias = NameOf(t[sig[k]]);
        ++k;
    }
    // Every significant token must be used up. A third name part, as in a.b.c, or a join after the
    // alias is left over and refused.
    if (k != sig.size()) return bad();
    item->range = r;
    item->relation = relation;
    item->alias = alias;
    return true;
}

void Append(Tokens& out, const Tokens& t, Range r)
{
    out.insert(out.end(), t.begin() + static_cast<long>(r.begin), t.begin() + static_cast<long>(r.end));
}

// Rewrites the query block that holds the (+) mark at [open, close].
bool RewriteOuterJoinBlock(Tokens& t, size_t open, Backend backend, Catalog* catalog, Error* err)
{
    // Turns "SELECT a.n, b.m FROM a, b WHERE a.id = b.id(+) AND a.n > 3" into "SELECT a.n, b.m
    // FROM a LEFT JOIN b ON (a.id = b.id) WHERE a.n > 3". All indexes and depths refer to the old
    // t, which stays untouched until the swap at the end.
    const std::vector<int> depth = Depths(t);
    const int d = depth[open];
    const std::string formError = "the (+) outer join stands only in AND-joined WHERE conditions of a query";

    // The block: from its SELECT to the end of its parenthesis level.
    size_t s = std::string::npos;
    // Walks back to the nearest SELECT at the mark's own depth. A smaller depth on the way means
    // the mark stands in parentheses without a SELECT, as in WHERE (a.x = b.x(+)), and that form
    // is refused.
    for (size_t k = open; k-- > 0;) {
        if (depth[k] < d) return FailWith(err, kOuterJoinForm, formError);
        if (depth[k] == d && t[k].IsWord("SELECT")) { s = k; break; }
    }
    if (s == std::string::npos) return FailWith(err, kOuterJoinForm, formError);
    size_t e = t.size();
    for (size_t k = s + 1; k < t.size(); ++k)
        if (depth[k] < d) { e = k; break; }

    // wend is where the WHERE conditions stop. Without a GROUP, ORDER, UNION or similar after them
    // it stays at e, the end of the block.
    size_t from = std::string::npos, where = std::string::npos, wend = e;
    // Only tokens at the block's own depth count, so the FROM and WHERE of a nested subquery are
    // not mistaken for this block's.
    for (size_t k = s + 1; k < e; ++k) {
        if (depth[k] != d) continue;
        if (from == std::string::npos) {
            if (t[k].IsWord("FROM")) from = k;
        } else if (where == std::string::npos) {
            if (t[k].IsWord("WHERE")) where = k;
            else if (EndsClause(t[k])) break;
        } else if (EndsClause(t[k])) {
            wend = k;
            break;
        }
    }
    // The last two tests turn away a mark outside the WHERE conditions, for example one in the
    // select list or in an ORDER BY.
    if (from == std::string::npos || where == std::string::npos || open < where || open >= wend)
        return FailWith(err, kOuterJoinForm, formError);

    // FROM items, split at the commas of this level.
    std::vector<FromItem> items;
    size_t itemStart = from + 1;
    // The loop runs up to and including where, because reaching WHERE is what closes the last
    // item.
    for (size_t k = from + 1; k <= where; ++k) {
        if (k == where || (depth[k] == d && t[k].IsPunct(","))) {
            FromItem item;
            if (!ParseFromItem(t, Trim(t, Range{itemStart, k}), &item, err)) return false;
            items.push_back(item);
            itemStart = k + 1;
        }
    }

    // WHERE conditions, split at the ANDs of this level (not BETWEEN's).
    std::vector<Range> conjuncts;
    size_t cStart = where + 1;
    bool inBetween = false;
    // For "x BETWEEN 1 AND 5 AND y = z(+)" the first AND only clears inBetween, and the second one
    // splits. That gives the conditions "x BETWEEN 1 AND 5" and "y = z(+)". As above, k reaches
    // wend to close the last condition.
    for (size_t k = where + 1; k <= wend; ++k) {
        if (k < wend && depth[k] == d && t[k].IsWord("BETWEEN")) inBetween = true;
        if (k == wend || (depth[k] == d && t[k].IsWord("AND"))) {
            if (k < wend && inBetween) { inBetween = false; continue; }
            conjuncts.push_back(Trim(t, Range{cStart, k}));
            cStart = k + 1;
        }
    }

    // Each condition with marks joins the table its marked columns belong to.
    std::vector<Tokens> condTokens(conjuncts.size());
    std::vector<bool> moved(conjuncts.size(), false);
    for (size_t c = 0; c < conjuncts.size(); ++c) {
        const Range r = conjuncts[c];
        int target = -1;
        size_t cursor = r.begin;
        size_t mo = 0, mc = 0;
        std::vector<std::pair<size_t, size_t>> marks;
        while (FindMark(t, cursor, r.end, &mo, &mc)) {
            // A mark inside a function call or other parentheses within the condition is deeper
            // than the block and is refused.
            if (depth[mo] != d) return FailWith(err, kOuterJoinForm, formError);
            marks.push_back({mo, mc});
            cursor = mc + 1;
        }
        if (marks.empty()) continue;
        // The conditions were split at AND only, so an OR is still inside one of them. Moving such
        // a condition into an ON would change which rows it ties together.
        for (size_t k = r.begin; k < r.end; ++k)
            if (depth[k] == d && t[k].IsWord("OR")) return FailWith(err, kOuterJoinForm, formError);
        for (const auto& m : marks) {
            size_t col = PrevSig(t, m.first);
            if (col == std::string::npos || col < r.begin ||
                !(t[col].kind == Tok::Word || t[col].kind == Tok::Quoted))
                return FailWith(err, kOuterJoinForm, "the (+) mark follows a column name");
            const std::string column = NameOf(t[col]);
            size_t dot = PrevSig(t, col);
            int owner = -1;
            // A qualified column is settled from the text alone, by comparing the part before its
            // dot with the aliases. For hr.emp.id(+) that part is emp, which is the alias of an
            // item hr.emp without one of its own.
            if (dot != std::string::npos && dot >= r.begin && t[dot].IsPunct(".")) {
                size_t q = PrevSig(t, dot);
                if (q == std::string::npos || q < r.begin) return FailWith(err, kOuterJoinForm, formError);
                const std::string qualifier = NameOf(t[q]);
                for (size_t i = 0; i < items.size(); ++i)
                    if (items[i].alias == qualifier) owner = static_cast<int>(i);
                if (owner < 0) return FailWith(err, kInvalidIdentifier, "no table " + t[q].text + " in FROM");
            } else {
                // A bare column name does not tell its table, so the catalogue is asked for the
                // columns of the FROM items. This is the one place that needs it: a null catalog
                // does no harm to texts without such a mark.
                if (!catalog) return FailWith(err, kOuterJoinForm, "no catalogue to find the table of " + column);
                for (size_t i = 0; i < items.size(); ++i) {
                    std::vector<std::string> columns;
                    bool exists = false;
                    if (!catalog->RelationColumns(items[i].relation, &columns, &exists, err)) return false;
                    if (!exists) return FailWith(err, kTableMissing, items[i].relation);
                    for (const std::string& name : columns) {
                        if (Lower(name) != column) continue;
                        // The search goes on after the first hit so that a second table with the
                        // same column is reported, not silently passed over.
                        if (owner >= 0) return FailWith(err, kColumnAmbiguous, column);
                        owner = static_cast<int>(i);
                    }
                }
                if (owner < 0) return FailWith(err, kInvalidIdentifier, column);
            }
            // A condition can go into one ON only. Two marks on the same table are fine, as both
            // lead to the same target.
            if (target >= 0 && target != owner)
                return FailWith(err, kOuterJoinForm, "one condition marks columns of two tables with (+)");
            target = owner;
        }
        // The condition without its marks.
        size_t k = r.begin;
        // Copies what lies between the marks and skips the marks themselves: "b.id (+) = a.id"
        // becomes "b.id = a.id". The blank before a mark is trimmed away, the one after it is
        // kept.
        for (const auto& m : marks) {
            Range before = Trim(t, Range{k, m.first});
            Append(condTokens[c], t, before);
            k = m.second + 1;
        }
        Append(condTokens[c], t, Range{k, r.end});
        // From here on the condition belongs to the join. moved keeps it out of the new WHERE,
        // where it would throw away the rows the outer join fills with nulls.
        items[target].optional = true;
        items[target].conditions.push_back(c);
        moved[c] = true;
    }

    // The block anew: the preserved tables, then each optional one joined.
    Tokens block(t.begin() + static_cast<long>(s), t.begin() + static_cast<long>(from) + 1);
    bool first = true;
    // The preserved tables come first, so that each LEFT JOIN after them can refer to them in its
    // ON.
    for (const FromItem& item : items) {
        if (item.optional) continue;
        if (!first) {
            if (backend == Backend::Postgres) {
                // PostgreSQL lets an ON see only its own join's tables.
                block.push_back(Space());
                block.push_back(Word("CROSS JOIN"));
                block.push_back(Space());
            } else {
                block.push_back(Token{Tok::Punct, ",", 0});
                block.push_back(Space());
            }
        } else {
            block.push_back(Space());
        }
        Append(block, t, item.range);
        first = false;
    }
    // first is still true when no item was preserved, which leaves nothing for a LEFT JOIN to
    // start from.
    if (first) return FailWith(err, kOuterJoinForm, "every table of the query is marked with (+)");
    for (const FromItem& item : items) {
        if (!item.optional) continue;
        block.push_back(Space());
        block.push_back(Word("LEFT JOIN"));
        block.push_back(Space());
        Append(block, t, item.range);
        block.push_back(Space());
        block.push_back(Word("ON"));
        // Several conditions may name the same table. Each goes in its own parentheses, joined by
        // AND: ON (a.x = b.x) AND (a.y = b.y).
        for (size_t n = 0; n < item.conditions.size(); ++n) {
            block.push_back(Space());
            if (n > 0) {
                block.push_back(Word("AND"));
                block.push_back(Space());
            }
            block.push_back(Token{Tok::Punct, "(", 0});
            const Tokens& ct = condTokens[item.conditions[n]];
            block.insert(block.end(), ct.begin(), ct.end());
            block.push_back(Token{Tok::Punct, ")", 0});
        }
    }
    bool whereWritten = false;
    // Unmarked conditions keep their order, and the first one written brings the word WHERE. If
    // every condition moved into an ON, no WHERE is written at all.
    for (size_t c = 0; c < conjuncts.size(); ++c) {
        if (moved[c]) continue;
        block.push_back(Space());
        block.push_back(Word(whereWritten ? "AND" : "WHERE"));
        block.push_back(Space());
        Append(block, t, conjuncts[c]);
        whereWritten = true;
    }
    // The tail runs from wend to the end of the block, such as an ORDER BY or the other half of a
    // UNION. The conditions were trimmed, so a blank has to be put back before it.
    if (wend < e) block.push_back(Space());
    Append(block, t, Trim(t, Range{wend, e}));

    Tokens rebuilt(t.begin(), t.begin() + static_cast<long>(s));
    rebuilt.insert(rebuilt.end(), block.begin(), block.end());
    rebuilt.insert(rebuilt.end(), t.begin() + static_cast<long>(e), t.end());
    t.swap(rebuilt);
    return true;
}

// The search starts again at the first token after each pass, because a rewrite replaces the token
// list and the old indexes no longer hold.
bool OuterJoins(Tokens& t, Backend backend, Catalog* catalog, Error* err)
{
    size_t open = 0, close = 0;
    // Each pass removes the marks of one query block.
    while (FindMark(t, 0, t.size(), &open, &close))
        if (!RewriteOuterJoinBlock(t, open, backend, catalog, err)) return false;
    return true;
}

// ---- the data viewer's dialect --------------------------------------------

// Index of the ')' that closes the '(' at open, or t.size().
size_t Closing(const Tokens& t, size_t open)
{
    // The token at open must itself be the '('. A result of t.size() means the parenthesis is
    // never closed, which callers report as an error.
    int depth = 0;
    for (size_t k = open; k < t.size(); ++k) {
        if (t[k].IsPunct("(")) ++depth;
        else if (t[k].IsPunct(")") && --depth == 0) return k;
    }
    return t.size();
}

// The commas that separate the arguments of the call whose '(' is at open.
std::vector<size_t> ArgumentCommas(const Tokens& t, size_t open, size_t close)
{
    // Commas inside nested parentheses do not count: in f(a, g(b, c)) only the one after a is
    // returned. A call with n arguments thus gives n - 1 commas.
    std::vector<size_t> commas;
    int depth = 0;
    for (size_t k = open + 1; k < close; ++k) {
        if (t[k].IsPunct("(")) ++depth;
        else if (t[k].IsPunct(")")) --depth;
        else if (depth == 0 && t[k].IsPunct(",")) commas.push_back(k);
    }
    return commas;
}

// The '(' of a call of function word at i, or npos when i is no call.
size_t CallOpen(const Tokens& t, size_t i, const char* word)
{
    // A word after a dot is a column or a schema's own function, and a word without '(' is a plain
    // name. Neither counts as a call.
    if (!t[i].IsWord(word)) return std::string::npos;
    size_t before = PrevSig(t, i);
    if (before != std::string::npos && t[before].IsPunct(".")) return std::string::npos;
    size_t open = NextSig(t, i);
    return open < t.size() && t[open].IsPunct("(") ? open : std::string::npos;
}

// ---- rule: SELECT ... INTO :a, :b FROM -------------------------------------
void IntoList(Tokens& t)
{
    // Only a text that starts with SELECT is looked at, so the INTO of an INSERT is never touched.
    size_t first = NextSig(t, static_cast<size_t>(-1));
    if (first >= t.size() || !t[first].IsWord("SELECT")) return;
    const std::vector<int> depth = Depths(t);
    for (size_t i = first + 1; i < t.size(); ++i) {
        if (depth[i] != 0) continue;
        // A FROM at the outer level before any INTO means there is no such list.
        if (t[i].IsWord("FROM")) return;
        if (!t[i].IsWord("INTO")) continue;
        // INTO, then named markers separated by commas, up to FROM.
        size_t k = NextSig(t, i);
        while (k < t.size() && t[k].kind == Tok::NamedBind) {
            size_t next = NextSig(t, k);
            if (next < t.size() && t[next].IsPunct(",")) k = NextSig(t, next);
            else { k = next; break; }
        }
        // The list is removed only when FROM follows it directly. Any other form stays whole.
        if (k >= t.size() || !t[k].IsWord("FROM")) return;   // refused as named binds
        // FROM itself stays: "SELECT a INTO :x FROM t" becomes "SELECT a FROM t".
        t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(k));
        if (i == 0 || t[i - 1].kind != Tok::Space) t.insert(t.begin() + static_cast<long>(i), Space());
        return;
    }
}

// ---- rule: BEGIN name(literals); END; --------------------------------------
bool Block(Tokens& t, Translation* out, Error* err)
{
    size_t begin = NextSig(t, static_cast<size_t>(-1));
    // Any other text passes unchanged with out->routine left empty, and that is how Translate
    // tells a block from the rest.
    if (begin >= t.size() || !t[begin].IsWord("BEGIN")) return true;
    const std::string form = "a block holds one call of a stored routine with literal arguments: "
                             "BEGIN name(...); END;";
    size_t name = NextSig(t, begin);
    if (name >= t.size() || t[name].kind != Tok::Word) return FailWith(err, kInvalidSql, form);
    size_t open = NextSig(t, name);
    if (open >= t.size()) return FailWith(err, kInvalidSql, form);
    // A routine without arguments may stand without parentheses.
    size_t close = t[open].IsPunct("(") ? Closing(t, open) : name;
    if (close >= t.size()) return FailWith(err, kInvalidSql, form);
    size_t semi = NextSig(t, close);
    size_t end = semi < t.size() && t[semi].IsPunct(";") ? NextSig(t, semi) : t.size();
    if (end >= t.size() || !t[end].IsWord("END")) return FailWith(err, kInvalidSql, form);
    // After END only semicolons may follow, so a second statement behind the block is refused.
    for (size_t k = NextSig(t, end); k < t.size(); k = NextSig(t, k))
        if (!t[k].IsPunct(";")) return FailWith(err, kInvalidSql, form);
    const std::string routine = Lower(t[name].text);
    if (!IsIdentifier(routine)) return FailWith(err, kInvalidIdentifier, "not a routine name: " + t[name].text);

    // The arguments: numbers and text literals, a sign allowed before a number.
    std::vector<RoutineArg> args;
    // Two flags drive the loop: expectArg says whether a value or a comma comes next, negative
    // that a minus was just read. Without parentheses k starts at close and the loop does not run.
    bool expectArg = true, negative = false;
    for (size_t k = close == name ? close : NextSig(t, open); k < close; k = NextSig(t, k)) {
        const Token& a = t[k];
        if (expectArg && a.IsPunct("-") && !negative) { negative = true; continue; }
        if (expectArg && a.kind == Tok::Number) {
            RoutineArg arg;
            arg.number = std::strtod(a.text.c_str(), nullptr) * (negative ? -1 : 1);
            args.push_back(arg);
        } else if (expectArg && a.kind == Tok::String && !negative) {
            RoutineArg arg;
            arg.isText = true;
            // Starts and stops one character inside the quotes. At a quote within the text the
            // second of the pair is skipped, so 'it''s' gives it's.
            for (size_t c = 1; c + 1 < a.text.size(); ++c) {
                arg.text += a.text[c];
                if (a.text[c] == '\'') ++c;
            }
            args.push_back(arg);
        } else if (!expectArg && a.IsPunct(",")) {
            expectArg = true;
            continue;
        } else {
            return FailWith(err, kInvalidSql, form + " (" + a.text + ")");
        }
        expectArg = false;
        negative = false;
    }
    // After a comma a value is still due, so "(1,)" is refused, while "()" passes because no
    // argument was read.
    if (expectArg && !args.empty()) return FailWith(err, kInvalidSql, form);
    out->routine = routine;
    out->routineArgs = args;
    // PostgreSQL calls the function the routine script made; SQLite's
    // session runs the registered routine and never prepares this text.
    Tokens call{Word("SELECT"), Space()};
    // Copies the name and its arguments up to the ')'. "BEGIN Refresh(1); END;" becomes "SELECT
    // Refresh(1)", and the rules after this one work on that text.
    call.insert(call.end(), t.begin() + static_cast<long>(name), t.begin() + static_cast<long>(close) + 1);
    if (close == name) call.push_back(Token{Tok::Punct, "()", 0});
    t.swap(call);
    return true;
}

// ---- rule: the catalogue views of the user's own objects --------------------
void CatalogueViews(Tokens& t, Backend backend)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Word) continue;
        size_t before = PrevSig(t, i);
        if (before != std::string::npos && t[before].IsPunct(".")) continue;
        // The backend decides the text, since the two databases describe their own objects in
        // different ways.
        const char* view = CatalogueView(Lower(t[i].text), backend);
        if (!view) continue;
        // The query keeps the view's name as its alias unless it has one.
        size_t next = NextSig(t, i);
        // A word after the view is taken for an alias unless it begins a clause or a join. AS
        // counts as well, since the alias follows it.
        const bool aliased = next < t.size() && (t[next].kind == Tok::Word || t[next].kind == Tok::Quoted) &&
                             !t[next].IsWord("WHERE") && !EndsClause(t[next]) &&
                             !IsOneOf(t[next], {"JOIN", "LEFT", "RIGHT", "INNER", "CROSS", "FULL", "ON"});
        const std::string alias = Lower(t[i].text);
        // A Punct token hides the inserted text from the later rules that look at Word tokens.
        // "FROM V WHERE" becomes the view's text followed by the alias v, so columns written as
        // V.name still resolve.
        t[i] = Token{Tok::Punct, aliased ? std::string(view) : std::string(view) + " " + alias, 0};
    }
}

// ---- rule: ROWNUM ----------------------------------------------------------
bool Rownum(Tokens& t, Error* err)
{
    // Oracle numbers rows as they are found, while PostgreSQL and SQLite cut the result with
    // LIMIT. The condition is taken out and a LIMIT added at a place that gives the same count.
    // Must run after OuterJoins, which would otherwise carry the added LIMIT into an ON with the
    // last condition.
    size_t r = 0;
    while (r < t.size() && !t[r].IsWord("ROWNUM")) ++r;
    if (r == t.size()) return true;
    const std::string form = "ROWNUM stands only as AND ROWNUM = 1, < n or <= n ending the WHERE of a query";
    const std::vector<int> depth = Depths(t);
    size_t op = NextSig(t, r);
    size_t num = op < t.size() ? NextSig(t, op) : t.size();
    // The bound must be a plain whole number at the outer level. A bind, a fraction or a ROWNUM
    // inside a subquery is refused.
    if (depth[r] != 0 || num >= t.size() || t[num].kind != Tok::Number ||
        t[num].text.find_first_not_of("0123456789") != std::string::npos)
        return FailWith(err, kInvalidSql, form);
    // Nothing but semicolons may follow. An ORDER BY there would sort before a LIMIT cuts, whereas
    // Oracle numbers the rows before sorting.
    for (size_t k = NextSig(t, num); k < t.size(); k = NextSig(t, k))
        if (!t[k].IsPunct(";")) return FailWith(err, kInvalidSql, form);
    const long n = std::atol(t[num].text.c_str());
    // "= 1" gives 1, "< 5" gives 4, "<= 5" gives 5, and "< 0" gives 0 instead of a negative limit.
    // "= 2" is refused, because in Oracle it matches no row.
    long limit = 0;
    if (t[op].IsPunct("=") && n == 1) limit = 1;
    else if (t[op].IsPunct("<")) limit = n > 0 ? n - 1 : 0;
    else if (t[op].IsPunct("<=")) limit = n;
    else return FailWith(err, kInvalidSql, form);
    // The cut falls on the AND or WHERE before ROWNUM. "WHERE x = 1 AND ROWNUM < 5" keeps "WHERE x
    // = 1", and "WHERE ROWNUM < 5" loses its WHERE altogether. OuterJoins can leave the second
    // form when it moves the other conditions.
    size_t cut = PrevSig(t, r);
    if (cut == std::string::npos || !(t[cut].IsWord("AND") || t[cut].IsWord("WHERE")))
        return FailWith(err, kInvalidSql, form);
    // The query: SELECT [DISTINCT] list FROM rest, all at the outer level.
    size_t select = NextSig(t, static_cast<size_t>(-1));
    if (select >= t.size() || !t[select].IsWord("SELECT")) return FailWith(err, kInvalidSql, form);
    size_t listStart = NextSig(t, select);
    const bool distinct = listStart < t.size() && t[listStart].IsWord("DISTINCT");
    if (distinct) listStart = NextSig(t, listStart);
    size_t from = listStart;
    while (from < cut && !(depth[from] == 0 && t[from].IsWord("FROM"))) ++from;
    // A UNION or GROUP BY between FROM and the cut is refused, as a LIMIT at the end would then
    // apply to the combined or grouped result.
    for (size_t k = from; k < cut; ++k)
        if (depth[k] == 0 && EndsClause(t[k])) return FailWith(err, kInvalidSql, form);
    if (from >= cut) return FailWith(err, kInvalidSql, form);
    Tokens list(t.begin() + static_cast<long>(listStart), t.begin() + static_cast<long>(from));
    Tokens rest(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(cut));
    while (!rest.empty() && Insignificant(rest.back())) rest.pop_back();
    const std::string limitText = " LIMIT " + std::to_string(limit);

    // COUNT(*) alone counts the limited rows; other aggregates are not this dialect's.
    std::string sigList;
    bool aggregate = false;
    for (size_t k = 0; k < list.size(); ++k) {
        if (Insignificant(list[k])) continue;
        // Joined without blanks, so that "COUNT ( * )" compares equal to count(*).
        sigList += Lower(list[k].text);
        size_t next = NextSig(list, k);
        // The parenthesis must follow, or a column that is merely called count would pass for an
        // aggregate.
        if (IsOneOf(list[k], {"COUNT", "SUM", "MIN", "MAX", "AVG"}) && next < list.size() && list[next].IsPunct("("))
            aggregate = true;
    }
    Tokens outTokens;
    // COUNT(*) returns a single row, so a LIMIT beside it would limit nothing. With ROWNUM <= 5 it
    // becomes "SELECT COUNT(*) FROM (SELECT 1 FROM t LIMIT 5) qel_rownum", which counts five rows
    // at most.
    if (aggregate) {
        if (sigList != "count(*)" || distinct)
            return FailWith(err, kInvalidSql, "ROWNUM beside an aggregate other than COUNT(*)");
        outTokens = Lex("SELECT ");
        outTokens.insert(outTokens.end(), list.begin(), list.end());
        Tokens inner = Lex("FROM (SELECT 1 ");
        outTokens.insert(outTokens.end(), inner.begin(), inner.end());
        outTokens.insert(outTokens.end(), rest.begin(), rest.end());
        outTokens.push_back(Token{Tok::Punct, limitText + ") qel_rownum", 0});
    } else if (distinct) {
        // The first rows are taken before DISTINCT removes duplicates.
        outTokens = Lex("SELECT DISTINCT * FROM (SELECT ");
        outTokens.insert(outTokens.end(), list.begin(), list.end());
        outTokens.insert(outTokens.end(), rest.begin(), rest.end());
        outTokens.push_back(Token{Tok::Punct, limitText + ") qel_rownum", 0});
    } else {
        // A plain query keeps its own beginning, comments before SELECT included, and just gets
        // the LIMIT at its end.
        outTokens.assign(t.begin(), t.begin() + static_cast<long>(listStart));
        outTokens.insert(outTokens.end(), list.begin(), list.end());
        outTokens.insert(outTokens.end(), rest.begin(), rest.end());
        outTokens.push_back(Token{Tok::Punct, limitText, 0});
    }
    t.swap(outTokens);
    return true;
}

// ---- rule: NVL -------------------------------------------------------------
void Nvl(Tokens& t)
{
    // Only the word changes: NVL(a, 0) becomes COALESCE(a, 0). The arguments stay as they are, and
    // a nested NVL is reached as the loop goes on.
    for (size_t i = 0; i < t.size(); ++i)
        if (CallOpen(t, i, "NVL") != std::string::npos) t[i].text = "COALESCE";
}

// ---- rule: TO_CHAR and TO_DATE ---------------------------------------------
bool Dates(Tokens& t, Backend backend, Error* err)
{
    for (size_t i = 0; i < t.size(); ++i) {
        size_t open = CallOpen(t, i, "TO_CHAR");
        const bool toChar = open != std::string::npos;
        if (!toChar) open = CallOpen(t, i, "TO_DATE");
        if (open == std::string::npos) continue;
        const std::string name = toChar ? "TO_CHAR" : "TO_DATE";
        size_t close = Closing(t, open);
        std::vector<size_t> commas = ArgumentCommas(t, open, close);
        // TO_CHAR takes two or three arguments and TO_DATE exactly two. An unclosed call fails
        // here too, before any index is used.
        if (close >= t.size() || commas.empty() || commas.size() > (toChar ? 2u : 1u))
            return FailWith(err, kInvalidSql, name + " takes a date, a format" + (toChar ? " and a language" : ""));
        size_t format = NextSig(t, commas[0]);
        // Checked for both backends, so a text with a computed format fails alike on either.
        if (t[format].kind != Tok::String) return FailWith(err, kInvalidSql, name + "'s format is a literal");
        if (backend != Backend::Postgres) continue;   // registered functions of the session
        if (toChar) {
            // PostgreSQL's to_char has no language argument, so the third one is dropped together
            // with its comma.
            if (commas.size() == 2)
                t.erase(t.begin() + static_cast<long>(commas[1]), t.begin() + static_cast<long>(close));
            t[i].text = "to_char";
        } else {
            // The tail is inserted behind the call first, which leaves i valid for the new head.
            // TO_DATE(x, 'f') becomes CAST(to_timestamp(x, 'f') AS timestamp). The cast is needed
            // because to_timestamp returns a value with a time zone.
            t.insert(t.begin() + static_cast<long>(close) + 1, Word(" AS timestamp)"));
            t[i] = Word("CAST(to_timestamp");
        }
    }
    return true;
}

// ---- rule: elapsed ---------------------------------------------------------
bool Elapsed(Tokens& t, Translation* out, Error* err)
{
    for (size_t i = 0; i < t.size(); ++i) {
        size_t open = CallOpen(t, i, "ELAPSED");
        if (open == std::string::npos) continue;
        size_t close = Closing(t, open);
        std::vector<size_t> commas = ArgumentCommas(t, open, close);
        if (close >= t.size() || commas.size() != 5)
            return FailWith(err, kInvalidSql, "elapsed takes the collection's name and number, then the start "
                                              "time and its nano part, then the end time and its nano part");
        // Adds a seventh argument: a subquery that fetches the granularity for the collection
        // number. The tokens of the second argument are copied into it, so a bind there occurs
        // twice. Binds runs later and gives both copies the same number.
        Tokens granularity = Lex(", (SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = ");
        granularity.insert(granularity.end(), t.begin() + static_cast<long>(NextSig(t, commas[0])),
                           t.begin() + static_cast<long>(commas[1]));
        granularity.push_back(Token{Tok::Punct, ")", 0});
        t.insert(t.begin() + static_cast<long>(close), granularity.begin(), granularity.end());
        t[i].text = "elapsed";
        out->usesElapsed = true;
        // Lands on the ')' in its new place, so the loop continues behind the call.
        i = close + granularity.size();
    }
    return true;
}

// ---- rule: binds ----------------------------------------------------------
bool Binds(Tokens& t, Backend backend, Translation* out, Error* err)
{
    // Needs two passes: hidden sequence binds are numbered after the highest bind of the text,
    // which is known only once all have been seen.
    int highest = 0;
    for (const Token& tok : t) {
        if (tok.kind != Tok::Bind || tok.bind < 0) continue;
        if (tok.bind < 1 || tok.bind > kMaxBind)
            return FailWith(err, kBadBindPosition, "bind variable " + tok.text + " is out of range");
        if (tok.bind > highest) highest = tok.bind;
    }
    // Sized by the highest number, not by how many binds there are. With binds 1 and 3 it holds
    // true, false, true, so the caller can see that 2 does not occur.
    out->bindUsed.assign(static_cast<size_t>(highest), false);
    const char* mark = backend == Backend::Postgres ? "$" : "?";
    for (Token& tok : t) {
        if (tok.kind != Tok::Bind) continue;
        if (tok.bind > 0) {
            out->bindUsed[static_cast<size_t>(tok.bind) - 1] = true;
            tok.text = mark + std::to_string(tok.bind);
        } else {
            // A hidden sequence bind: numbered after the statement's own.
            SequenceUse& use = out->sequences[static_cast<size_t>(-tok.bind - 1)];
            // With 3 as the highest bind, hidden bind -1 gets number 4 and -2 gets 5. Repeated
            // uses of one sequence share the same number. Only the SQLite branch of Sequences
            // makes these, hence the fixed "?".
            use.param = highest + (-tok.bind);
            tok.text = "?" + std::to_string(use.param);
        }
    }
    return true;
}

// The first word after any blanks, comments and opening parentheses decides, so "(SELECT ...)
// UNION ..." is still a query.
StatementKind KindOf(const Tokens& t)
{
    for (const Token& tok : t) {
        if (Insignificant(tok) || tok.IsPunct("(")) continue;
        if (IsOneOf(tok, {"SELECT", "WITH"})) return StatementKind::Query;
        if (IsOneOf(tok, {"INSERT", "UPDATE", "DELETE", "MERGE", "CREATE", "ALTER", "DROP", "TRUNCATE", "GRANT",
                          "REVOKE", "RENAME", "COMMENT"}))
            return StatementKind::Change;
        return StatementKind::Other;
    }
    return StatementKind::Other;
}

}  // namespace

// Runs the rules on one token list and stops at the first that fails. In that case *out may be
// partly filled and must not be used. The order matters: several rules depend on token kinds or
// words that an earlier one leaves behind.
bool Translate(const std::string& text, Backend backend, Catalog* catalog, Translation* out, Error* err)
{
    *out = Translation();
    Tokens t = Lex(text);
    out->kind = KindOf(t);
    IntoList(t);
    if (!RefuseNamedBinds(t, err)) return false;
    if (!Block(t, out, err)) return false;
    // KindOf saw BEGIN and answered Other. A routine call now reads as a SELECT but may change
    // data, so it is marked as a change.
    if (!out->routine.empty()) out->kind = StatementKind::Change;
    SelectUnique(t);
    FromDual(t);
    Dictionary(t);
    CatalogueViews(t, backend);
    if (!Sequences(t, backend, out, err)) return false;
    QuoteSpecialNames(t);
    if (!OuterJoins(t, backend, catalog, err)) return false;
    if (!Rownum(t, err)) return false;
    Nvl(t);
    if (!Dates(t, backend, err)) return false;
    if (!Elapsed(t, out, err)) return false;
    // Comes last because Sequences adds binds and Elapsed copies them; a bind added after this
    // would keep its unnumbered text.
    if (!Binds(t, backend, out, err)) return false;
    out->sql = Join(t);
    return true;
}

// Returns null on failure, with the reason in err. Callers with the same key share the result,
// which is const for that reason. Failures are not stored, so a text that failed is translated
// again on the next call.
std::shared_ptr<const Translation> TranslateCached(const std::string& database, const std::string& text,
                                                   Backend backend, Catalog* catalog, Error* err)
{
    // Texts are the system's constants plus the data viewer's generated
    // queries; past this many the cache starts afresh.
    static const size_t kLimit = 4096;
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const Translation>> cache;

    std::string key;
    key.reserve(database.size() + text.size() + 3);
    // The key holds all that the result depends on. The database is part of it because a bare
    // column with (+) is resolved from that database's own tables. The line break keeps its name
    // apart from the text.
    key += backend == Backend::Postgres ? 'P' : 'S';
    key += database;
    key += '\n';
    key += text;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
    }
    // Translated outside the lock: the (+) rule may ask the server.
    auto made = std::make_shared<Translation>();
    if (!Translate(text, backend, catalog, made.get(), err)) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // Clearing drops only the cache's own references. Translations already handed out live on
    // through their shared pointers.
    if (cache.size() >= kLimit) cache.clear();
    // Another thread may have stored the same key in the meantime. emplace then keeps the earlier
    // entry, and this caller still gets the one it made itself.
    cache.emplace(key, made);
    return made;
}

}  // namespace qelsql
