// The SQL object (kysm.h): statement layout and SQL scripts.
#include "kysm.h"

#include "kydb.h"
#include "kyex.h"
#include "kyut.h"
#include "qelsql.h"

#include <windows.h>

#include <atomic>
#include <cctype>
#include <string>
#include <vector>

namespace {

// One token of a statement. Only runs of word characters set word, so a literal such as 'AND' is
// not taken for a keyword.
struct Piece {
    std::string text;
    bool spaceBefore = false;   // the statement had blanks before it
    bool word = false;
};

bool IsWordChar(char c)
{
    // ':' counts as a word character, so the bind :1 is one piece. '.' does not: t.name becomes
    // three pieces, which Format joins again because the later two have no spaceBefore.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || c == ':';
}

// Splits a statement into tokens, literals and comments kept whole.  False
// for an unterminated literal or comment.
bool Split(const std::string& s, std::vector<Piece>* out)
{
    out->clear();
    bool space = false;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool word = false;
        if (c == '\'' || c == '"') {
            for (;; ++j) {
                if (j >= s.size()) return false;
                if (s[j] == c) {
                    // A doubled quote is part of the literal: 'it''s' stays one piece.
                    if (j + 1 < s.size() && s[j + 1] == c) { ++j; continue; }
                    ++j;
                    break;
                }
            }
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            // The line feed stays outside the comment and is read next as a blank.
            j = s.find('\n', i);
            if (j == std::string::npos) j = s.size();
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            j = s.find("*/", i + 2);
            if (j == std::string::npos) return false;
            j += 2;
        } else if (IsWordChar(c)) {
            while (j < s.size() && IsWordChar(s[j])) ++j;
            word = true;
        } else {
            static const char* const two[] = {"<=", ">=", "<>", "!=", "||"};
            for (const char* t : two)
                if (s.compare(i, 2, t) == 0) j = i + 2;
        }
        Piece p;
        p.text = s.substr(i, j - i);
        p.spaceBefore = space;
        p.word = word;
        out->push_back(p);
        space = false;
        i = j;
    }
    return true;
}

// w must be in upper case, and the whole piece has to match: ORDERS fails against ORDER because n
// stops at 5 while the piece has 6 characters.
bool Is(const Piece& p, const char* w)
{
    if (!p.word) return false;
    size_t n = 0;
    for (; w[n]; ++n)
        if (n >= p.text.size() || std::toupper(static_cast<unsigned char>(p.text[n])) != w[n]) return false;
    return n == p.text.size();
}

bool StartsClause(const Piece& p)
{
    static const char* const words[] = {"SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION",
                                        "INTERSECT", "MINUS", "INTO", "VALUES", "SET", "AND", "OR"};
    for (const char* w : words)
        if (Is(p, w)) return true;
    return false;
}

}  // namespace

namespace {

std::atomic<int> g_entityFlags{0};

}  // namespace

void KYSM_Sql::SetEntityFlags(int flags) { g_entityFlags.store(flags); }
int KYSM_Sql::EntityFlags() { return g_entityFlags.load(); }

void KYSM_Sql::ParseSql(const KYST_String& text)
{
    if (!HasTopEntity()) m_topEntity.Copy("TopEntity");
    std::vector<Piece> pieces;
    if (!Split(text.Str(), &pieces))
        throw KYEX_Exception(KY_STATUS_FAILED, "the statement holds an unterminated literal or comment");
    if (pieces.empty()) throw KYEX_Exception(KY_STATUS_FAILED, "the statement is empty");
    // The statement is replaced only after both checks, so a refused text leaves the earlier
    // statement and its layout in place. An old layout is cleared, so FormattedText stays empty
    // until Format runs.
    m_text = text;
    m_parsed = true;
    m_formatted.Copy("");
}

void KYSM_Sql::Format(int indent, int width)
{
    if (!m_parsed) throw KYEX_Exception(KY_STATUS_FAILED, "no statement was parsed");
    std::vector<Piece> pieces;
    // The answer of Split needs no test: ParseSql keeps only text that splits.
    Split(m_text.Str(), &pieces);
    const std::string margin(static_cast<size_t>(indent > 0 ? indent : 0), ' ');
    const std::string continuation = margin + "    ";
    std::vector<std::string> lines;
    std::string line;
    size_t lastComma = std::string::npos;   // where the current line may break
    // Clauses break only at depth 0, so a subquery in parentheses runs on within its line.
    int depth = 0;
    bool between = false;
    auto flush = [&]() {
        if (!line.empty()) lines.push_back(line);
        line.clear();
        lastComma = std::string::npos;
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const bool comment = p.text.compare(0, 2, "--") == 0;
        // Uses between as the earlier pieces left it: in x BETWEEN 1 AND 5 AND y = 2 the first AND
        // stays in the line and clears the flag, the second starts a new line.
        bool breakBefore = i > 0 && depth == 0 && StartsClause(p) && !(between && Is(p, "AND"));
        if (Is(p, "BETWEEN")) between = true;
        else if (Is(p, "AND")) between = false;
        if (breakBefore) {
            flush();
            line = margin;
        } else if (line.empty()) {
            line = margin;
        } else if (p.spaceBefore) {
            line += ' ';
        }
        line += p.text;
        if (p.text == "(") ++depth;
        else if (p.text == ")" && depth > 0) --depth;
        else if (p.text == ",") lastComma = line.size();
        // A line past the width breaks after its last comma.
        if (static_cast<int>(line.size()) > width && lastComma != std::string::npos) {
            // lastComma is the offset just past the comma. With indent 0 and width 12, "SELECT aa,
            // bb" has 13 characters and lastComma is 10: "SELECT aa," is stored and "bb" goes on
            // after four blanks. A line without a comma stays long.
            std::string rest = line.substr(lastComma);
            line.erase(lastComma);
            size_t b = 0;
            while (b < rest.size() && rest[b] == ' ') ++b;
            lines.push_back(line);
            line = continuation + rest.substr(b);
            lastComma = std::string::npos;
        }
        // A line comment runs to the line's end: what follows starts anew.
        if (comment) flush();
    }
    flush();
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k) out += (k ? "\n" : "") + lines[k];
    m_formatted.Copy(out.c_str());
}

// ---- scripts ---------------------------------------------------------------

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// True when text (one statement so far) starts a procedural block, which
// ends at a line holding only "/".
bool IsBlock(const std::string& text)
{
    // Split's answer is ignored because the first line of a block may leave a literal open; the
    // pieces before it are enough.
    std::vector<Piece> pieces;
    Split(text, &pieces);
    std::vector<std::string> words;
    for (const Piece& p : pieces) {
        if (p.text.compare(0, 2, "--") == 0 || p.text.compare(0, 2, "/*") == 0) continue;
        words.push_back(Upper(p.text));
        // Four words cover the longest opening, such as CREATE OR REPLACE TRIGGER.
        if (words.size() == 4) break;
    }
    if (words.empty()) return false;
    if (words[0] == "BEGIN" || words[0] == "DECLARE") return true;
    if (words[0] != "CREATE") return false;
    size_t k = 1;
    if (k + 1 < words.size() && words[k] == "OR" && words[k + 1] == "REPLACE") k += 2;
    return k < words.size() &&
           (words[k] == "FUNCTION" || words[k] == "PROCEDURE" || words[k] == "TRIGGER" || words[k] == "PACKAGE");
}

// True when the statement text holds only blanks and comments.
bool IsEmptyStatement(const std::string& text)
{
    std::vector<Piece> pieces;
    // An open literal or comment counts as content, so ExecuteFile goes on collecting the
    // statement.
    if (!Split(text, &pieces)) return false;
    for (const Piece& p : pieces)
        if (p.text.compare(0, 2, "--") != 0 && p.text.compare(0, 2, "/*") != 0) return false;
    return true;
}

// Where a ';' outside literals and comments ends a statement in line, given
// the state carried from earlier lines; npos when none.
size_t StatementEnd(const std::string& line, char* quote, bool* inComment)
{
    // quote and inComment live in the caller, so a literal or comment that spans lines still hides
    // its semicolons on the later ones.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (*inComment) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                *inComment = false;
                ++i;
            }
        } else if (*quote) {
            if (c == *quote) *quote = 0;   // a doubled quote reopens at once
        } else if (c == '\'' || c == '"') {
            *quote = c;
        } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
            return std::string::npos;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            *inComment = true;
            ++i;
        } else if (c == ';') {
            return i;
        }
    }
    return std::string::npos;
}

bool ReadWholeFile(const std::string& path, std::string* text)
{
    // Other programs may read the script meanwhile, but cannot open it for writing.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    text->clear();
    char buf[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with got at 0, so ok stays true; a read error ends
    // the loop with ok false.
    bool ok = true;
    while ((ok = ReadFile(f, buf, sizeof buf, &got, nullptr) != FALSE) && got > 0) text->append(buf, got);
    CloseHandle(f);
    return ok;
}

}  // namespace

void KYSM_Sql::ExecuteFile(KYDB_ReadWriteTxn& txn, const KYST_String& path)
{
    std::string script;
    if (!ReadWholeFile(path.Str(), &script))
        throw KYEX_Exception(KY_STATUS_FAILED, KYST_String("cannot read the script \"" + path.Str() + "\""));
    qelsql::Session& session = txn.Connection().Session();
    const bool sqlite = session.GetBackend() == qelsql::Backend::Sqlite;
    enum class Section { All, Sqlite, Postgres } section = Section::All;
    std::string statement;
    bool block = false;
    char quote = 0;
    bool inComment = false;
    int lineNumber = 0, firstLine = 0;

    auto run = [&](const std::string& text) {
        if (IsEmptyStatement(text)) return;
        const bool own = section != Section::All;
        // Statements in the other back end's section are split like the rest and dropped only
        // here, so their literals and blocks must be well formed too.
        if (own && (section == Section::Sqlite) != sqlite) return;
        if (!own) {
            txn.ExecuteSql(KYST_String(text), nullptr);
            return;
        }
        // ExecuteSql checks for a cancel through Prepare; this path calls the session directly and
        // has to check for itself.
        KYUT_Workbench::CheckCancelled();
        qelsql::Error err;
        if (!session.ExecuteNative(text, &err))
            throw KYEX_DatabaseException(KYST_String(path.Str() + ", line " + std::to_string(firstLine) +
                                                     ": statement failed"),
                                         err.code, KYST_String(err.detail));
    };

    size_t pos = 0;
    // The comparison admits pos equal to the size, so the text after the last line feed counts as
    // a line even when empty; pos is then set past the size, which ends the loop.
    while (pos <= script.size()) {
        size_t eol = script.find('\n', pos);
        std::string line = script.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        pos = eol == std::string::npos ? script.size() + 1 : eol + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        // A marker counts only between statements; inside one, the same text is an ordinary
        // comment. Leading comments gathered so far are discarded with it.
        if (statement.empty() || IsEmptyStatement(statement)) {
            const std::string marker = Upper(trimmed);
            if (marker.compare(0, 3, "--@") == 0) {
                const std::string which = Trim(marker.substr(3));
                if (which == "SQLITE") section = Section::Sqlite;
                else if (which == "POSTGRES") section = Section::Postgres;
                else if (which == "ALL") section = Section::All;
                else
                    throw KYEX_Exception(KY_STATUS_FAILED,
                                         KYST_String(path.Str() + ", line " + std::to_string(lineNumber) +
                                                     ": unknown section \"" + trimmed + "\""));
                statement.clear();
                continue;
            }
        }
        if (statement.empty()) firstLine = lineNumber;
        if (block) {
            // Semicolons inside a block are kept, and the closing "/" is not part of what runs.
            if (trimmed == "/") {
                run(statement);
                statement.clear();
                block = false;
            } else {
                statement += line + "\n";
            }
            continue;
        }
        // Statements end at ';' (several may share a line).
        std::string rest = line;
        for (;;) {
            // The test is made only while nothing but blanks and comments has been collected, so
            // the words that mark a block must stand together on the statement's first line of
            // code: CREATE alone on a line begins a plain statement.
            if (IsEmptyStatement(statement) && IsBlock(statement + rest)) {
                block = true;
                statement += rest + "\n";
                break;
            }
            const size_t end = StatementEnd(rest, &quote, &inComment);
            if (end == std::string::npos) {
                // The line feed is put back because splitting removed it; without it a line
                // comment would swallow the next line.
                statement += rest + "\n";
                break;
            }
            // For the line "a; b;" the loop runs a, then b, without their semicolons, and the
            // empty rest is stored as a line feed.
            statement += rest.substr(0, end);
            run(statement);
            statement.clear();
            firstLine = lineNumber;
            rest = rest.substr(end + 1);
        }
    }
    // A last statement without its ';' still runs; an open block throws instead, as its end was
    // not seen.
    if (block || !IsEmptyStatement(statement)) {
        if (block)
            throw KYEX_Exception(KY_STATUS_FAILED, KYST_String(path.Str() + ", line " + std::to_string(firstLine) +
                                                               ": a block does not end with a line \"/\""));
        run(statement);
    }
}
