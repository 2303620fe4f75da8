// Stored password forms: salted, never the password, and checked exactly.
#include "qelgtest.h"

#include "password.h"

namespace {

TEST(PasswordHash, MatchesOnlyItsOwnPassword)
{
    const std::string stored = qelsql::HashPassword("tapir");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(std::string::npos, stored.find("tapir"));
    EXPECT_TRUE(qelsql::VerifyPassword("tapir", stored));
    for (const char* wrong : {"Tapir", "tapir ", "", "tapi"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(qelsql::VerifyPassword(wrong, stored));
    }
}

TEST(PasswordHash, EveryHashHasItsOwnSalt)
{
    const std::string a = qelsql::HashPassword("same");
    const std::string b = qelsql::HashPassword("same");
    EXPECT_NE(a, b);
    EXPECT_TRUE(qelsql::VerifyPassword("same", a));
    EXPECT_TRUE(qelsql::VerifyPassword("same", b));
    // The empty password is a password like any other.
    EXPECT_TRUE(qelsql::VerifyPassword("", qelsql::HashPassword("")));
}

TEST(PasswordHash, MalformedStoredFormsMatchNothing)
{
    const std::string good = qelsql::HashPassword("x");
    const std::string cases[] = {
        "",
        "x",
        "md5$1$00$00",
        "pbkdf2-sha256$0$" + good.substr(good.find('$', 14) + 1),
        good.substr(0, good.size() - 2),
        good + "00",
        good.substr(0, good.size() - 1) + "g",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(qelsql::VerifyPassword("x", c));
    }
}

// Every connection checks its password again, so a success is remembered;
// what is remembered must never let through a pair that does not match.
TEST(PasswordHash, ARememberedMatchLetsNoOtherPairThrough)
{
    const std::string stored = qelsql::HashPassword("tapir");
    ASSERT_TRUE(qelsql::VerifyPassword("tapir", stored));
    ASSERT_TRUE(qelsql::VerifyPassword("tapir", stored));
    // The stored form with one digit of its hash changed, and with the
    // rounds changed: the form the user's row now holds is checked again.
    std::string flipped = stored;
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    const std::string rounds = "pbkdf2-sha256$19999" + stored.substr(stored.find('$', 14));
    const struct {
        const char* id;
        std::string password, stored;
    } cases[] = {
        {"wrong password", "okapi", stored},
        {"password with a trailing blank", "tapir ", stored},
        {"password changed to another", "tapir", qelsql::HashPassword("okapi")},
        {"hash digit changed", "tapir", flipped},
        {"rounds changed", "tapir", rounds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(qelsql::VerifyPassword(c.password, c.stored));
    }
    // The new stored form of a changed password matches its own password.
    const std::string changed = qelsql::HashPassword("okapi");
    EXPECT_TRUE(qelsql::VerifyPassword("okapi", changed));
    EXPECT_FALSE(qelsql::VerifyPassword("tapir", changed));
    EXPECT_TRUE(qelsql::VerifyPassword("tapir", stored));
}

}  // namespace
