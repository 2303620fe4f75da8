// The SQL session library on both back ends: logons and their refusals,
// queries into data sets, column information, failures with their text,
// and repository blobs (none stored, stored and replaced, damaged).
#include "testdb.h"

#include "brevbuffer.h"
#include "cofimbses.h"
#include "cofimbstmt.h"

#include <stdlib.h>

#include <memory>
#include <string>

namespace {

using qelsql::Backend;

// Gives each test an open session and a statement bound to it, on the database that the base
// fixture provides.
class Gorva : public qeltest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!db_) return;
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open session.
        ASSERT_EQ(0, ses_.OpenSession(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str(), 0))
            << ses_.GetLastError().GetString();
        stmt_.SetSession(&ses_);
    }

    // Loads (10, "NOSUBID"): the result, the bytes (or the restored error
    // text when the read failed) and whether data came back.
    int Load(std::string* out, bool* hadData)
    {
        // Both outputs start with junk, so a LoadBlob that did not clear them would show up as
        // data where none is stored.
        DWORD n = 99;
        BYTE* p = reinterpret_cast<BYTE*>(1);
        int rc = CoFimbStmt::LoadBlob(CoFimbStmt::ChartDocumentBlob, &n, &p, &ses_, "NOSUBID");
        *hadData = p != nullptr;
        out->clear();
        if (rc && p) out->assign(reinterpret_cast<char*>(p), n);
        if (!rc) {
            BrevBuffer b(0);
            b.SetBuf(p, int(n));
            LythString text;
            EXPECT_EQ(1, b.Restore(&text));
            *out = text.GetString();
        }
        // Releases the blob or the error block alike; with no blob stored p is null, and free does
        // nothing.
        free(p);
        return rc;
    }

    // Declared before stmt_ so that it is destroyed after it: the statement still points to this
    // session.
    CoFimbSes ses_;
    CoFimbStmt stmt_;
};

TEST_P(Gorva, LogonsAreCheckedAndRefusedByReason)
{
    // OpenSession refuses the last two cases itself. A user "u/x" would otherwise be read as user
    // u with a password beginning "x/".
    const struct {
        const char* id;
        std::string user, password, service;
        int code;
    } cases[] = {
        {"bad-password", db_->User(), "not-the-password", db_->Service(), qelsql::kLogonDenied},
        {"unknown-service", db_->User(), db_->Password(), "no-such-service", qelsql::kServiceUnknown},
        {"user-with-slash", db_->User() + "/x", db_->Password(), db_->Service(), qelsql::kLogonDenied},
        {"service-with-at", db_->User(), db_->Password(), db_->Service() + "@x", qelsql::kLogonDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CoFimbSes s;
        EXPECT_EQ(c.code, s.OpenSession(c.user.c_str(), c.password.c_str(), c.service.c_str(), 0));
        EXPECT_FALSE(s.IsOpen());
        // Starts as "x" to prove that GetUser writes the empty text for a session that is not
        // open, rather than leaving its argument alone.
        LythString user("x");
        s.GetUser(&user);
        EXPECT_STREQ("", user.GetString());
    }
    // The refused logons were made on sessions of their own, so the fixture's session must still
    // name its user.
    LythString user;
    ses_.GetUser(&user);
    EXPECT_STREQ(db_->User().c_str(), user.GetString());
}

TEST_P(Gorva, QueriesFillADataSetTheCallerTakes)
{
    db_->Exec("CREATE TABLE gv_items (name VARCHAR(20), qty INTEGER)");
    db_->Exec("INSERT INTO gv_items VALUES ('alpha', 1); INSERT INTO gv_items VALUES ('beta', 2);"
              "INSERT INTO gv_items VALUES ('alpha', 3)");
    // Ordering by qty fixes the rows as alpha, beta, alpha at 0, 1 and 2, which the row numbers
    // below depend on.
    ASSERT_EQ(0, stmt_.SetSQLText("SELECT name, qty FROM gv_items ORDER BY qty"));
    ASSERT_EQ(0, stmt_.DoSQL());
    std::unique_ptr<GorvDataSet> data(stmt_.GetData());
    ASSERT_TRUE(data);
    EXPECT_EQ(nullptr, stmt_.GetData());   // taken
    ASSERT_EQ(3, data->NumRows());
    EXPECT_EQ(2, data->NumItems());
    // The search starts after row 0, so it passes over the first alpha and finds the one in row 2.
    EXPECT_EQ(2, data->FindItem("alpha", 0, 0));
    EXPECT_EQ(-1, data->FindItem("gamma", 0, -1));
    // Item 5 lies beyond the two items of each row, so no row can match.
    EXPECT_EQ(-1, data->FindItem("alpha", 5, -1));
    EXPECT_STREQ("", data->GetItem(7, 0).GetString());
    EXPECT_STREQ("", data->GetItem(0, -1).GetString());

    LythString name;
    short type = 0;
    LONG size = 0;
    // Asked after the data set was taken: column information comes from the statement, not from
    // the rows.
    EXPECT_EQ(0, stmt_.GetColumnInfo(1, &name, &type, &size));
    EXPECT_STREQ("name", name.GetString());
    EXPECT_EQ(1, type);
    EXPECT_EQ(0, stmt_.GetColumnInfo(2, &name, &type, &size));
    EXPECT_EQ(2, type);
    // Positions 3 and 0 lie just outside the valid range of 1 to 2.
    EXPECT_NE(0, stmt_.GetColumnInfo(3, &name, &type, &size));
    EXPECT_NE(0, stmt_.GetColumnInfo(0, &name, &type, &size));
}

TEST_P(Gorva, FailuresReportTheirCodeAndText)
{
    ASSERT_EQ(0, stmt_.SetSQLText("SELECT x FROM gv_missing"));
    EXPECT_EQ(qelsql::kTableMissing, stmt_.DoSQL());
    EXPECT_EQ(nullptr, stmt_.GetData());
    // The offset starts at 9 to show that GetError really writes its 0.
    short code = 0, offset = 9;
    LythString text;
    stmt_.GetError(&code, &offset, &text);
    EXPECT_EQ(qelsql::kTableMissing, code);
    EXPECT_EQ(0, offset);
    EXPECT_NE(-1, text.Find("942")) << text.GetString();
    EXPECT_NE(0, stmt_.SetSQLText("  "));

    // Setting a text needs no session; only DoSQL refuses to work without one.
    CoFimbStmt unbound;
    ASSERT_EQ(0, unbound.SetSQLText("SELECT 1 FROM DUAL"));
    EXPECT_EQ(qelsql::kNotLoggedOn, unbound.DoSQL());
}

TEST_P(Gorva, BlobsNoneStoredThenStoredReplacedAndEmpty)
{
    std::string got;
    bool hadData = true;
    EXPECT_NE(0, Load(&got, &hadData));   // no blob table yet
    EXPECT_FALSE(hadData);

    // The length 9 is four bytes plus the five letters of "chart"; without it the leading zero
    // byte would end the string at once. The literal is split because the c of "chart" would
    // otherwise be read as another hex digit of \x7F.
    const std::string first("\x00\x01\xFF\x7F" "chart", 9);
    ASSERT_NE(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, DWORD(first.size()),
                                       reinterpret_cast<const BYTE*>(first.data()), &ses_, "NOSUBID"));
    EXPECT_NE(0, Load(&got, &hadData));
    EXPECT_TRUE(hadData);
    EXPECT_EQ(first, got);

    // Another key or type is another blob.
    DWORD n = 0;
    BYTE* p = nullptr;
    // Not 0 together with a null block means that nothing is stored under this type, not that the
    // read failed.
    EXPECT_NE(0, CoFimbStmt::LoadBlob(CoFimbStmt::RepositoryBlobType(11), &n, &p, &ses_, "NOSUBID"));
    EXPECT_EQ(nullptr, p);

    // 70000 bytes is more than a 16-bit length can hold (65535), and storing under the same key
    // must replace the first blob.
    const std::string second(70000, 'z');
    ASSERT_NE(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, DWORD(second.size()),
                                       reinterpret_cast<const BYTE*>(second.data()), &ses_, "NOSUBID"));
    EXPECT_NE(0, Load(&got, &hadData));
    EXPECT_EQ(second, got);

    ASSERT_NE(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, 0, nullptr, &ses_, "NOSUBID"));
    EXPECT_NE(0, Load(&got, &hadData));
    EXPECT_TRUE(hadData);   // an empty blob is stored, not absent
    EXPECT_EQ("", got);
}

TEST_P(Gorva, DamagedOrUnreadableBlobsFailWithTheirText)
{
    const std::string bytes = "twelve bytes";
    ASSERT_NE(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, DWORD(bytes.size()),
                                       reinterpret_cast<const BYTE*>(bytes.data()), &ses_, "NOSUBID"));
    // Changes only the recorded size, so 12 bytes are held where 1000 are expected.
    db_->Exec("UPDATE qel_gorva_blobs SET blob_size = 1000");
    std::string got;
    bool hadData = false;
    EXPECT_EQ(0, Load(&got, &hadData));
    EXPECT_NE(std::string::npos, got.find("damaged")) << got;

    // A store over a damaged blob still works: the write does not read it.
    ASSERT_NE(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, DWORD(bytes.size()),
                                       reinterpret_cast<const BYTE*>(bytes.data()), &ses_, "NOSUBID"));
    EXPECT_NE(0, Load(&got, &hadData));
    EXPECT_EQ(bytes, got);

    // Never logged on, so LoadBlob fails before any SQL runs, yet it still hands back a block with
    // the error text that must be freed.
    CoFimbSes closed;
    DWORD n = 0;
    BYTE* p = nullptr;
    EXPECT_EQ(0, CoFimbStmt::LoadBlob(CoFimbStmt::ChartDocumentBlob, &n, &p, &closed, "NOSUBID"));
    EXPECT_NE(nullptr, p);
    free(p);
    // One byte is announced but no data given, which StoreBlob refuses before touching the
    // database.
    EXPECT_EQ(0, CoFimbStmt::StoreBlob(CoFimbStmt::ChartDocumentBlob, 1, nullptr, &ses_, "NOSUBID"));
}

// Runs every test above once for each back end, so their SQL has to work on all of them.
INSTANTIATE_TEST_SUITE_P(Backends, Gorva, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace

int main(int argc, char** argv)
{
    GorvaInit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
