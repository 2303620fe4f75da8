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

}  // namespace
