// The tokenizer keeps every character of a statement and never takes the
// contents of literals, quoted names or comments for binds or marks.
#include "qelgtest.h"

#include "lexer.h"

namespace {

using qelsql::Lex;
using qelsql::Tok;

// Lexing and joining must be inverse, so a blank, quote mark or newline that lands in no token
// shows up here as a difference.
TEST(Lexer, JoiningTheTokensGivesTheTextBack)
{
    const char* texts[] = {
        " SELECT  last_discovered, node_status_text FROM qel_cli_node WHERE node_name = :1 ",
        "INSERT INTO t (a)VALUES (:1, 'it''s :2', \"odd \"\"name\"\"\")",
        "SELECT x -- a (+) comment :3\nFROM y /* :4 */ WHERE z(+) = 1.5e3",
        "SELECT 'unterminated",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, qelsql::Join(Lex(text)));
    }
}

TEST(Lexer, BindsAndNamesAreFoundOnlyOutsideLiteralsAndComments)
{
    // Counts are of tokens, not of distinct numbers: the first case has three binds although :2
    // comes twice, and its five words are a, AND, b, AND and c. A quoted name counts as no word at
    // all.
    const struct {
        const char* id;
        const char* text;
        int binds;        // Bind tokens
        int namedBinds;
        int words;        // Word tokens
    } cases[] = {
        {"binds-in-any-order", "a=:2 AND b=:1 AND c=:2", 3, 0, 5},
        {"bind-in-literal", "x = ':1'", 0, 0, 1},
        {"bind-in-comment", "x /* :1 */ -- :2", 0, 0, 1},
        {"bind-in-quoted-name", "\"a:1\"", 0, 0, 0},
        {"named-bind", "INTO :total", 0, 1, 1},
        {"dollar-and-hash-in-names", "SELECT name, event# FROM v$event_name", 0, 0, 5},
        {"assignment-is-not-a-bind", "x := 1", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        int binds = 0, named = 0, words = 0;
        for (const auto& t : Lex(c.text)) {
            // Each comparison adds 0 or 1, so a token of another kind leaves all three counts
            // alone.
            binds += t.kind == Tok::Bind;
            named += t.kind == Tok::NamedBind;
            words += t.kind == Tok::Word;
        }
        EXPECT_EQ(c.binds, binds);
        EXPECT_EQ(c.namedBinds, named);
        EXPECT_EQ(c.words, words);
    }
}

TEST(Lexer, BindNumbersAreRead)
{
    auto t = Lex(":12 :3");
    // The blank between the binds is a token too, which puts the second bind at index 2.
    ASSERT_EQ(3u, t.size());
    EXPECT_EQ(12, t[0].bind);
    EXPECT_EQ(3, t[2].bind);
}

}  // namespace
