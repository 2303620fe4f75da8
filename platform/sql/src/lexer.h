// The SQL tokenizer that the translator works on.  It splits a statement
// into tokens that keep their exact text, so joining the texts of all
// tokens gives back the statement unchanged; rules rewrite tokens, never
// characters inside string literals or comments.
#ifndef QELSQL_LEXER_H
#define QELSQL_LEXER_H

#include <string>
#include <vector>

namespace qelsql {

enum class Tok {
    Space,      // blanks, tabs, line ends
    Comment,    // -- to the end of the line, or /* ... */
    Word,       // identifier or keyword: letter or '_', then letters, digits, '_', '$', '#'
    Quoted,     // "quoted identifier"
    String,     // 'literal' ('' inside stands for one quote)
    Number,     // 12, 1.5, .5, 1e3
    Bind,       // :n (text of the back end after translation: ?n or $n)
    NamedBind,  // :name
    Punct,      // ( ) , . ; and operators (<= >= <> != || :=)
};

struct Token {
    Tok kind;
    std::string text;
    int bind = 0;   // Bind: the number n of :n

    bool Is(Tok k) const { return kind == k; }
    bool IsPunct(const char* p) const { return kind == Tok::Punct && text == p; }
    // Case-insensitive keyword test on a Word.
    bool IsWord(const char* w) const;
};

// Splits sql into tokens.  Never fails: an unterminated literal or comment
// runs to the end of the text (the server then reports it).
std::vector<Token> Lex(const std::string& sql);

// The statement text of tokens (their texts joined).
std::string Join(const std::vector<Token>& tokens);

// Lower-case copy of an ASCII text.
std::string Lower(const std::string& s);

}  // namespace qelsql

#endif
