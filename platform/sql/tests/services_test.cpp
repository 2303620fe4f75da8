// Logon strings and the services file: which parts a logon string gives,
// and which service lines lead where (or fail with which code).
#include "qelgtest.h"

#include "services.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using qelsql::Backend;
using qelsql::Error;
using qelsql::ServiceEntry;

TEST(Logon, StringSplitsIntoUserPasswordAndService)
{
    // The user ends at the first slash and the service starts after the last at sign; what lies
    // between is the password. So u/p@q@s gives u, p@q and s.
    const struct {
        const char* id;
        const char* text;
        const char* user;
        const char* password;
        const char* service;
    } cases[] = {
        {"all-three", "u/p@s", "u", "p", "s"},
        {"no-password", "u@s", "u", "", "s"},
        {"no-service-means-default", "u/p", "u", "p", "default"},
        {"slash-in-password", "u/p/q@s", "u", "p/q", "s"},
        {"at-sign-in-password", "u/p@q@s", "u", "p@q", "s"},
        {"user-only", "u", "u", "", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        qelsql::LogonParts p = qelsql::ParseLogon(c.text);
        EXPECT_EQ(c.user, p.user);
        EXPECT_EQ(c.password, p.password);
        EXPECT_EQ(c.service, p.service);
    }
}

// Points QEL_SQL_SERVICES at a file of its own for one test.
class ServicesFile : public ::testing::Test {
protected:
    // Saves the variable before replacing it, so that TearDown can put the process's environment
    // back for the tests that follow.
    void SetUp() override
    {
        // The text is copied at once, because the setenv below may invalidate the pointer getenv
        // gave.
        const char* old = std::getenv("QEL_SQL_SERVICES");
        if (old) saved_ = old;
        // Tells an unset variable from one set to nothing; TearDown unsets the first and restores
        // the second.
        hadOld_ = old != nullptr;
        // mkdtemp writes the folder's final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/qelsql-services-XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(nullptr, made);
        dir_ = made;
        path_ = dir_ + "/services";
        setenv("QEL_SQL_SERVICES", path_.c_str(), 1);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion, and dir_ is then still empty.
        // The file goes first because rmdir takes only an empty folder.
        if (!dir_.empty()) {
            unlink(path_.c_str());
            rmdir(dir_.c_str());
        }
        if (hadOld_) setenv("QEL_SQL_SERVICES", saved_.c_str(), 1);
        else unsetenv("QEL_SQL_SERVICES");
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // lookup reads it. A second call replaces the text.
    void Write(const std::string& text) { std::ofstream(path_) << text; }

    std::string dir_, path_, saved_;
    bool hadOld_ = false;
};

TEST_F(ServicesFile, LinesNameSqliteFilesAndPostgresDatabases)
{
    Write("# repositories\n"
          "\n"
          "REPO   sqlite   /data/repo file.db\n"
          "local  sqlite   relative.db\n"
          "Shared postgres host=db.example port=5433 dbname=qel\n"
          "sock   postgres host=/run/pg dbname=traced\n");
    ServiceEntry e;
    Error err;
    ASSERT_TRUE(qelsql::FindService("repo", &e, &err)) << err.detail;   // names ignore case
    EXPECT_EQ(Backend::Sqlite, e.backend);
    EXPECT_EQ("/data/repo file.db", e.file);

    ASSERT_TRUE(qelsql::FindService("LOCAL", &e, &err)) << err.detail;
    // A relative file is taken from the folder of the services file, not from the working
    // directory.
    EXPECT_EQ(dir_ + "/relative.db", e.file);

    ASSERT_TRUE(qelsql::FindService("shared", &e, &err)) << err.detail;
    EXPECT_EQ(Backend::Postgres, e.backend);
    EXPECT_EQ("db.example", e.host);
    EXPECT_EQ("5433", e.port);
    EXPECT_EQ("qel", e.dbname);

    ASSERT_TRUE(qelsql::FindService("sock", &e, &err)) << err.detail;
    EXPECT_EQ("/run/pg", e.host);
    // The sock line gives no port and e was last filled from shared, so a port left over from that
    // lookup would show here.
    EXPECT_EQ("", e.port);
}

TEST_F(ServicesFile, UnknownOrMalformedServicesFailAsUnresolvedNames)
{
    Write("nokind\n"
          "badkind  flatfile x\n"
          "nofile   sqlite\n"
          "secret   postgres host=h dbname=d password=p\n"
          "nohost   postgres dbname=d\n");
    // The first name has no line at all; each other one has a line that is refused. The secret
    // line has its host and dbname and fails for carrying a password.
    const char* services[] = {"missing", "nokind", "badkind", "nofile", "secret", "nohost"};
    for (const char* s : services) {
        SCOPED_TRACE(s);
        ServiceEntry e;
        Error err;
        EXPECT_FALSE(qelsql::FindService(s, &e, &err));
        EXPECT_EQ(qelsql::kServiceUnknown, err.code);
        EXPECT_FALSE(err.detail.empty());
    }
}

// Nothing is written here, so path_ names a file that does not exist, and the detail has to say
// which file was looked for.
TEST_F(ServicesFile, NoFileMeansNoService)
{
    ServiceEntry e;
    Error err;
    EXPECT_FALSE(qelsql::FindService("repo", &e, &err));
    EXPECT_EQ(qelsql::kServiceUnknown, err.code);
    EXPECT_NE(std::string::npos, err.detail.find(path_));
}

}  // namespace
