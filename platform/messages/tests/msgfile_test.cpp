// The message file form and the lookup: what a file may hold, how a text is
// decoded, and the failures a caller must be able to tell apart.
#include "qelgtest.h"
#include "msgfile.h"
#include "msgtestdir.h"

namespace {

// One input of the parser and its outcome. Which fields count depends on ok: expected is compared
// only for an accepted file, errorLine only for a refused one, so the unused one just holds {} or
// 0.
struct ParseCase {
    const char* id;
    std::string content;
    bool ok;
    std::map<unsigned long, std::string> expected;  // when ok
    int errorLine;                                   // when not ok
};

TEST(MsgFileParse, AcceptsTheDocumentedFormAndRefusesAnythingElse)
{
    // The contents are C++ literals, so "\\n" puts a backslash and an n into the file while "\n"
    // ends the line. Ignored lines still count for errorLine: in "1 one\n\nabc\n" the bad line is
    // 3, not 2. A duplicate is reported where the number comes again, and 4294967296 is one above
    // the largest number accepted.
    const ParseCase cases[] = {
        {"comments-blank-lines-and-indent", "# head\n\n   \t\n  # indented comment\n 7 seven\n", true,
         {{7, "seven"}}, 0},
        {"crlf-and-lf-line-ends", "1 one\r\n2 two\n3 three\r\n", true,
         {{1, "one"}, {2, "two"}, {3, "three"}}, 0},
        {"no-final-line-end", "5 last", true, {{5, "last"}}, 0},
        {"tab-separator-and-inner-blanks", "9\t\tA  B\tC\n", true, {{9, "A  B\tC"}}, 0},
        {"trailing-blanks-belong-to-the-text", "4 AM \n", true, {{4, "AM "}}, 0},
        {"escapes-decoded", "1 a\\nb\\rc\\td\\\\e\n", true, {{1, "a\nb\rc\td\\e"}}, 0},
        {"percent-kept-for-printf", "18 %s: %d%%\n", true, {{18, "%s: %d%%"}}, 0},
        {"largest-number", "4294967295 max\n", true, {{4294967295ul, "max"}}, 0},
        {"empty-file", "", true, {}, 0},
        {"hash-inside-text-is-text", "2 a # b\n", true, {{2, "a # b"}}, 0},
        {"number-without-text", "1 one\n12\n", false, {}, 2},
        {"number-with-only-blanks", "12   \n", false, {}, 1},
        {"no-blank-after-number", "12abc\n", false, {}, 1},
        {"line-not-starting-with-number", "1 one\n\nabc\n", false, {}, 3},
        {"negative-number", "-1 minus\n", false, {}, 1},
        {"number-too-big", "4294967296 over\n", false, {}, 1},
        {"unknown-escape", "1 a\\qb\n", false, {}, 1},
        {"backslash-at-end", "1 a\\\n", false, {}, 1},
        {"duplicate-number", "1 one\n2 two\n1 again\n", false, {}, 3},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.id);
        // The map starts with an entry no case contains, so the checks below show that success
        // replaces the old content and failure clears it.
        std::map<unsigned long, std::string> got{{99, "stale"}};
        int line = -1;
        std::string error;
        bool ok = MsgFileParse(c.content, got, &line, &error);
        // Stops the test at the first wrong verdict, because the branch below would then compare
        // the wrong fields.
        ASSERT_EQ(c.ok, ok) << error;
        if (ok) {
            EXPECT_EQ(c.expected, got);
        } else {
            EXPECT_EQ(c.errorLine, line);
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(got.empty()) << "a refused file delivers no message";
        }
    }
}

// Fixture for lookups in files the tests write themselves; each test gets a fresh m_dir.
class MsgFileLookupTest : public ::testing::Test {
protected:
    MsgTestDir m_dir;
};

TEST_F(MsgFileLookupTest, FindsPresentNumberAndTellsMissingNumberFromMissingFile)
{
    m_dir.Write("TST", "# test\n10 ten %s\n20 twenty\n");
    std::string text = "unchanged";
    std::string why;
    EXPECT_EQ(MsgFound, MsgFileLookup("TST", 10, text, &why));
    EXPECT_EQ("ten %s", text);

    // Reset, since the successful lookup above stored "ten %s"; only a known value shows that a
    // failed lookup leaves text alone.
    text = "unchanged";
    EXPECT_EQ(MsgNumberMissing, MsgFileLookup("TST", 11, text, &why));
    EXPECT_EQ("unchanged", text);
    EXPECT_NE(std::string::npos, why.find("11")) << why;

    // NOPE passes the name check, so the failure comes from the missing file and not from the
    // name.
    EXPECT_EQ(MsgFileMissing, MsgFileLookup("NOPE", 10, text, &why));
    EXPECT_EQ("unchanged", text);
    EXPECT_NE(std::string::npos, why.find("NOPE.msg")) << why;
}

TEST_F(MsgFileLookupTest, InvalidFileFailsEveryLookupAndNamesTheLine)
{
    // Messages 1 and 2 are well formed and stand before the broken line, yet looking up 1 must
    // fail as well.
    m_dir.Write("BAD", "1 fine\n2 also fine\n3 broken \\x escape\n");
    std::string text = "unchanged";
    std::string why;
    EXPECT_EQ(MsgFileInvalid, MsgFileLookup("BAD", 1, text, &why));
    EXPECT_EQ("unchanged", text);
    EXPECT_NE(std::string::npos, why.find("line 3")) << why;
}

TEST_F(MsgFileLookupTest, RefusesFacilityNamesThatAreNotPlainNames)
{
    m_dir.Write("OK1", "1 x\n");
    // Both rules are covered: "" and NINECHARS (nine letters) break the length, the others have an
    // acceptable length but hold a character that is neither letter nor digit.
    const char* bad[] = {"", "..", "..\\OK1", "a/b", "OK1.msg", "NINECHARS", "C:", "A B"};
    for (const char* facility : bad) {
        SCOPED_TRACE(facility);
        std::string text;
        EXPECT_EQ(MsgFacilityInvalid, MsgFileLookup(facility, 1, text));
        EXPECT_EQ("", MsgFilePath(facility));
    }
    std::string text;
    EXPECT_EQ(MsgFacilityInvalid, MsgFileLookup(nullptr, 1, text));
    // The control: OK1 is found under its plain name, so "..\\OK1" and "OK1.msg" were refused for
    // their form.
    EXPECT_EQ(MsgFound, MsgFileLookup("OK1", 1, text));
}

TEST_F(MsgFileLookupTest, FileChangedOnDiskIsReadAgain)
{
    m_dir.Write("CHG", "1 first\n");
    std::string text;
    ASSERT_EQ(MsgFound, MsgFileLookup("CHG", 1, text));
    EXPECT_EQ("first", text);
    // The new content is longer (23 characters against 8), so the size alone gives the change away
    // even if both writes get the same file time.
    m_dir.Write("CHG", "1 second version\n2 new\n");
    ASSERT_EQ(MsgFound, MsgFileLookup("CHG", 1, text));
    EXPECT_EQ("second version", text);
    EXPECT_EQ(MsgFound, MsgFileLookup("CHG", 2, text));
}

TEST_F(MsgFileLookupTest, DirectoryOverrideAndPathForm)
{
    EXPECT_EQ(m_dir.Path(), MsgFileDirectory());
    EXPECT_EQ(m_dir.Path() + "\\QELW.msg", MsgFilePath("QELW"));
}

TEST(MsgFileDirectory, DefaultIsTheMsgFolderBesideTheProgram)
{
    char old[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA("QEL_MSG_DIR", old, sizeof old);
    // A null value removes the variable, which sends MsgFileDirectory to the program's folder. Up
    // to the restore below use only EXPECT checks: a failing ASSERT would return early and leave
    // the variable removed for later tests.
    SetEnvironmentVariableA("QEL_MSG_DIR", nullptr);

    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string expected(exe);
    expected = expected.substr(0, expected.find_last_of('\\')) + "\\msg";
    EXPECT_EQ(expected, MsgFileDirectory());
    std::string text;
    EXPECT_EQ(MsgFound, MsgFileLookup("QELW", 22, text)) << "the build installs QELW.msg there";

    if (n > 0 && n < sizeof old)
        SetEnvironmentVariableA("QEL_MSG_DIR", old);
}

} // namespace
