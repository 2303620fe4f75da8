// The SQL tokenizer (lexer.h).
#include "lexer.h"

#include <cctype>
#include <cstdlib>

namespace qelsql {

namespace {

// Scans a statement once from left to right, choosing each token's kind from its first character
// or two and reading on until that kind ends. Each pass of Lex's loop starts where the last token
// stopped and takes at least one character, so the tokens cover the text without gap or overlap
// and Join restores it. The character tests cast to unsigned char first, because the cctype
// functions are undefined for the negative values a plain char may hold.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Walks both texts together: the test in the loop rejects a text shorter than w, the one at the
// end a longer one, so SELECTED does not match "select". A Quoted token never matches, whatever it
// holds.
bool Token::IsWord(const char* w) const
{
    if (kind != Tok::Word) return false;
    size_t i = 0;
    for (; w[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(w[i])))
            return false;
    }
    return i == text.size();
}

std::string Lower(const std::string& s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::vector<Token> Lex(const std::string& sql)
{
    std::vector<Token> out;
    const size_t n = sql.size();
    size_t i = 0;
    auto add = [&](Tok k, size_t from, size_t to) { out.push_back(Token{k, sql.substr(from, to - from), 0}); };
    while (i < n) {
        const char c = sql[i];
        const size_t start = i;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
            add(Tok::Space, start, i);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            add(Tok::Comment, start, i);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            add(Tok::Comment, start, i);
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    // A doubled quote stays inside the token: 'it''s' is one String.
                    if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            add(c == '\'' ? Tok::String : Tok::Quoted, start, i);
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(sql[i])) ++i;
            add(Tok::Word, start, i);
        } else if (IsDigit(c)) {
            while (i < n && IsDigit(sql[i])) ++i;
            // The point belongs to the number only when a digit follows, so "1." gives a Number
            // and a Punct.
            if (i + 1 < n && sql[i] == '.' && IsDigit(sql[i + 1])) {
                ++i;
                while (i < n && IsDigit(sql[i])) ++i;
            }
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
                // j looks ahead while i stays put, so without a digit "1e+x" leaves the Number 1
                // and then the Word e.
                if (j < n && IsDigit(sql[j])) {
                    i = j;
                    while (i < n && IsDigit(sql[i])) ++i;
                }
            }
            add(Tok::Number, start, i);
        } else if (c == ':' && i + 1 < n && IsDigit(sql[i + 1])) {
            ++i;
            while (i < n && IsDigit(sql[i])) ++i;
            add(Tok::Bind, start, i);
            out.back().bind = std::atoi(out.back().text.c_str() + 1);
        } else if (c == ':' && i + 1 < n && IsWordStart(sql[i + 1])) {
            ++i;
            while (i < n && IsWordChar(sql[i])) ++i;
            add(Tok::NamedBind, start, i);
        } else {
            // "::" must be taken whole: split, the second colon of "::text" would start a
            // NamedBind.
            static const char* const two[] = {"<=", ">=", "<>", "!=", "||", ":=", "::"};
            size_t len = 1;
            for (const char* t : two)
                if (i + 1 < n && sql[i] == t[0] && sql[i + 1] == t[1]) len = 2;
            i += len;
            add(Tok::Punct, start, i);
        }
    }
    return out;
}

std::string Join(const std::vector<Token>& tokens)
{
    std::string s;
    for (const Token& t : tokens) s += t.text;
    return s;
}

}  // namespace qelsql
