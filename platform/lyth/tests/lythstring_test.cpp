// LythString: the operations the system relies on, with the bounds and odd
// inputs where a string class usually goes wrong (positions past the end,
// negative counts, aliasing, long formats), its string resources and
// message files, and its archive byte form against the framework's CString.
#include "qelgtest.h"
#include "fxcore.h"
#include "lythstring.h"
#include "lythprint.h"
#include "debugcapture.h"

#include <limits.h>
#include <string>
#include <vector>

namespace {

// Covers null, zero and negative counts too, all of which must give an empty text rather than
// fail.
TEST(LythStringBuild, EveryConstructionAndAssignmentFormHoldsItsText)
{
    const CString framework("from framework");
    LythString fromText("abc"), fromNull((const char*)nullptr), fromFramework(framework);
    LythString copy(fromText), repeated('x', 3), repeatedNone('x', 0), repeatedNegative('x', -2);
    LythString moved(LythString("moved"));
    EXPECT_EQ("abc", fromText);
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_EQ("from framework", fromFramework);
    EXPECT_EQ("abc", copy);
    EXPECT_EQ("xxx", repeated);
    EXPECT_TRUE(repeatedNone.IsEmpty());
    EXPECT_TRUE(repeatedNegative.IsEmpty());
    EXPECT_EQ("moved", moved);

    LythString s;
    s = "text";
    EXPECT_EQ("text", s);
    s = framework;
    EXPECT_EQ("from framework", s);
    s = 'q';
    EXPECT_EQ("q", s);
    s = copy;
    EXPECT_EQ("abc", s);
    // Returns at the address test in operator=, before Assign is reached.
    s = s;  // self-assignment keeps the text
    EXPECT_EQ("abc", s);
    s = (const char*)nullptr;
    EXPECT_TRUE(s.IsEmpty());
    copy = "changed";
    EXPECT_EQ("abc", fromText) << "copies are independent";
}

// Equality is exact to the byte, so case and length both count. The reversed forms, with the
// LythString on the right, are tried as well.
TEST(LythStringCompare, EqualityWithEveryKindOfText)
{
    LythString a("Node1");
    EXPECT_TRUE(a == LythString("Node1"));
    EXPECT_TRUE(a == "Node1");
    EXPECT_TRUE("Node1" == a);
    EXPECT_TRUE(a == CString("Node1"));
    EXPECT_TRUE(CString("Node1") == a);
    EXPECT_TRUE(a != "node1");
    EXPECT_TRUE(a != LythString("Node"));
    EXPECT_TRUE(a != CString("Node12"));
    EXPECT_TRUE(LythString("x") == 'x');
    EXPECT_TRUE(LythString("xy") != 'x');
    // An empty text has no first character to read, so the length must decide.
    EXPECT_TRUE(LythString() != 'x');
    EXPECT_TRUE(LythString() == "");
    EXPECT_TRUE(LythString() == (const char*)nullptr);
}

// Covers equal texts, a difference inside the text, and one text being the start of the other, in
// both directions.
TEST(LythStringCompare, CompareNoCase)
{
    const struct { const char* a; const char* b; int sign; } cases[] = {
        {"ALL", "all", 0},  {"Partial", "pARTIAL", 0}, {"", "", 0},       {"abc", "abd", -1},
        {"abd", "ABC", 1},  {"ab", "abc", -1},         {"abc", "AB", 1},  {"", "a", -1},
        {"a_1", "A_1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int r = LythString(c.a).CompareNoCase(c.b);
        // Reduces the result to its sign, so the table relies on no particular magnitude.
        EXPECT_EQ(c.sign, r < 0 ? -1 : r > 0 ? 1 : 0);
    }
    // The bytes 0xC9 and 0xE9 are the upper and lower case of one letter in code page 1252; under
    // another code page they may be unrelated.
    if (GetACP() == 1252) {
        EXPECT_EQ(0, LythString("\xC9T\xC9").CompareNoCase("\xE9t\xE9")) << "accented letters of the code page";
    }
}

// The binary operators must leave their operands alone, while += changes the left side in place.
TEST(LythStringBuild, ConcatenationAndAppending)
{
    LythString a("ab");
    EXPECT_EQ("abcd", a + LythString("cd"));
    EXPECT_EQ("abcd", a + "cd");
    EXPECT_EQ("cdab", "cd" + a);
    EXPECT_EQ("abc", a + 'c');
    EXPECT_EQ("cab", 'c' + a);
    EXPECT_EQ("abCS", a + CString("CS"));
    EXPECT_EQ("CSab", CString("CS") + a);
    EXPECT_EQ("ab", a) << "concatenation makes a new text";

    LythString s;
    s += "x";
    s += LythString("y");
    s += 'z';
    s += CString("!");
    // Appending null must leave the text as it is.
    s += (const char*)nullptr;
    EXPECT_EQ("xyz!", s);
    // The source is the very buffer being extended; when that has to grow, Append works from a
    // copy.
    s += s;  // appending itself
    EXPECT_EQ("xyz!xyz!", s);
    LythString grown;
    // Each pass appends the last character again, so one 'a' becomes a thousand. The temporary
    // from Right lives to the end of the statement, long enough for += to copy its text. The loop
    // also takes the buffer through many reallocations.
    for (int i = 0; i < 1000; ++i)
        grown += grown.IsEmpty() ? "a" : grown.Right(1).GetString();
    EXPECT_EQ(1000, grown.GetLength());
    EXPECT_EQ(LythString('a', 1000), grown);
}

// The empty text counts as white space and " " does not count as empty, so the two questions need
// separate columns.
TEST(LythStringShape, LengthsEmptinessAndWhiteSpace)
{
    const struct { const char* text; int length; bool empty; bool white; } cases[] = {
        {"", 0, true, true},       {" ", 1, false, true},       {" \t\r\n\v\f", 6, false, true},
        {"a", 1, false, false},    {"  a  ", 5, false, false},  {"QEL-00158: done", 15, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LythString s(c.text);
        EXPECT_EQ(c.length, s.GetLength());
        // One character is one byte here, so both lengths must agree.
        EXPECT_EQ(c.length, s.GetByteLength());
        EXPECT_EQ(c.empty, s.IsEmpty());
        EXPECT_EQ(c.white, s.IsWhiteSpace());
        s.Empty();
        EXPECT_TRUE(s.IsEmpty());
        // Empty has freed the buffer, yet GetString must still return a readable empty text.
        EXPECT_STREQ("", s.GetString());
    }
}

// Index 3 is the first one past "abc", and it must give zero just like a negative index.
TEST(LythStringShape, CharacterAtIndexInsideAndOutside)
{
    LythString s("abc");
    EXPECT_EQ('a', s[0]);
    EXPECT_EQ('c', s[2]);
    EXPECT_EQ('b', s.GetAt(1));
    EXPECT_EQ('\0', s[3]);
    EXPECT_EQ('\0', s[-1]);
    EXPECT_EQ('\0', LythString()[0]);
}

TEST(LythStringSearch, FindAndFindOneOf)
{
    // "QEL-" occurs at 0 and again at 16, so a result of 0 shows that the first match wins. The
    // colon is at 9 and the second number starts at 20.
    const LythString s("QEL-00158: text QEL-00148");
    // The searches run while the table is built; the loop only compares, with the id naming the
    // row that fails.
    const struct { const char* id; int got; int expected; } cases[] = {
        {"text-first-occurrence", s.Find("QEL-"), 0},
        {"text-inside", s.Find("00148"), 20},
        {"text-missing", s.Find("QEL-00177"), -1},
        {"text-empty-found-at-0", s.Find(""), 0},
        {"text-longer-than-string", LythString("ab").Find("abc"), -1},
        {"text-in-empty-string", LythString().Find("a"), -1},
        {"char-first", s.Find(':'), 9},
        {"char-missing", s.Find('#'), -1},
        {"char-zero-never-found", s.Find('\0'), -1},
        {"one-of-first-match", s.FindOneOf(" :"), 9},
        {"one-of-none", s.FindOneOf("#!"), -1},
        {"one-of-empty-set", s.FindOneOf(""), -1},
        {"one-of-in-empty-string", LythString().FindOneOf("a"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, c.got);
    }
}

// No position or count is an error: each is cut to what the text holds, or the result is empty.
// INT_MAX is included because adding it to a start position would overflow.
TEST(LythStringSearch, LeftMidRightClampToTheText)
{
    const LythString s("abcdef");
    const struct { const char* id; LythString got; const char* expected; } cases[] = {
        {"left-part", s.Left(2), "ab"},
        {"left-all", s.Left(6), "abcdef"},
        {"left-past-end", s.Left(100), "abcdef"},
        {"left-zero", s.Left(0), ""},
        {"left-negative", s.Left(-1), ""},
        {"left-int-max", s.Left(INT_MAX), "abcdef"},
        {"right-part", s.Right(2), "ef"},
        {"right-past-end", s.Right(100), "abcdef"},
        {"right-negative", s.Right(-3), ""},
        {"mid-from", s.Mid(4), "ef"},
        {"mid-from-end", s.Mid(6), ""},
        {"mid-from-past-end", s.Mid(7), ""},
        {"mid-from-negative", s.Mid(-2), "abcdef"},
        {"mid-count", s.Mid(1, 3), "bcd"},
        {"mid-count-past-end", s.Mid(4, 10), "ef"},
        {"mid-count-int-max", s.Mid(1, INT_MAX), "bcdef"},
        {"mid-count-zero", s.Mid(1, 0), ""},
        {"mid-count-negative", s.Mid(1, -1), ""},
        {"mid-negative-start-with-count", s.Mid(-2, 3), "abc"},
        {"on-empty", LythString().Mid(0, 3), ""},
    };
    // The rows own their results as LythStrings, so no pointer into a temporary is left over from
    // building the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, c.got);
    }
}

TEST(LythStringEdit, TrimAndCase)
{
    // The columns are the input, the text after TrimLeft and the text after TrimRight. Blanks
    // inside the text and on the other side must survive.
    const struct { const char* text; const char* left; const char* right; } cases[] = {
        {"  a b  ", "a b  ", "  a b"},
        {"\t\r\nx\n", "x\n", "\t\r\nx"},
        {"   ", "", ""},
        {"", "", ""},
        {"abc", "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Two objects, because trimming edits in place and would spoil the input for the other
        // side.
        LythString l(c.text), r(c.text);
        l.TrimLeft();
        r.TrimRight();
        EXPECT_EQ(c.left, l);
        EXPECT_EQ(c.right, r);
    }
    // Digits, '_' and '-' have no case and must come through unchanged.
    LythString node("NODE_One-2");
    node.MakeLower();
    EXPECT_EQ("node_one-2", node);
    LythString user("scowl_o'Hara1");
    user.MakeUpper();
    EXPECT_EQ("SCOWL_O'HARA1", user);
    // Case conversion on a text without characters must do nothing, as there may be no buffer.
    LythString empty;
    empty.MakeLower();
    empty.MakeUpper();
    EXPECT_TRUE(empty.IsEmpty());
}

// The rows sit on both sides of the int range: 2147483647 passes and 2147483648 fails, while
// -2147483648 still passes. The twenty-digit row would overflow a 64-bit sum if the limit were
// tested only after the last digit.
TEST(LythStringConvert, ConvertToIntegerTakesOnlyAWholeDecimalInteger)
{
    const struct { const char* text; bool ok; int value; } cases[] = {
        {"2500", true, 2500},         {"0", true, 0},
        {"-42", true, -42},           {"+7", true, 7},
        {"  12  ", true, 12},         {"\t-3\n", true, -3},
        {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},     {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},               {"   ", false, 0},
        {"12abc", false, 0},          {"abc", false, 0},
        {"1 2", false, 0},            {"-", false, 0},
        {"0x10", false, 0},           {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that no row expects shows that a failed conversion really writes 0 and
        // does not just leave the variable alone.
        int value = 777;
        EXPECT_EQ(c.ok, LythString(c.text).ConvertToInteger(value));
        EXPECT_EQ(c.value, value);
    }
}

// FormatV has two paths, one for results below 256 characters and one for longer ones; both are
// tried with ordinary arguments and with the object's own text.
TEST(LythStringFormat, FormatsShortLongAndOwnTexts)
{
    LythString s;
    s.Format("%s has %d items", "ALL", 3);
    EXPECT_EQ("ALL has 3 items", s);
    // With the brackets the result has 5002 characters, far more than the local buffer holds.
    const std::string big(5000, 'k');
    s.Format("[%s]", big.c_str());
    EXPECT_EQ("[" + big + "]", std::string(s.GetString()));
    s = "self";
    // Both arguments point into the buffer that receives the result. It works because the nine
    // characters are finished in the local buffer before Assign overwrites the old text.
    s.Format("%s-%s", s.GetString(), s.GetString());
    EXPECT_EQ("self-self", s);
    // The same on the long path: 301 characters are built in a second object while the arguments
    // still point into s, and only then is the buffer of s replaced.
    s = std::string(300, 'L').c_str();
    s.Format("%s!", s.GetString());
    EXPECT_EQ(std::string(300, 'L') + "!", std::string(s.GetString()));
    s.Format("%d%%", 50);
    EXPECT_EQ("50%", s);
}

// The language resource library is the resource source, as the program
// makes it at start.
class LythStringResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything can fail, because TearDown runs even when the assertion below ends
        // SetUp early.
        m_previous = AfxGetResourceHandle();
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, sizeof exe);
        std::string path(exe);
        // Cuts the program's file name off at the last backslash, so the library is looked for
        // beside the test program whatever the current directory is.
        path = path.substr(0, path.find_last_of('\\')) + "\\qelr.dll";
        m_library = LoadLibraryA(path.c_str());
        ASSERT_NE(nullptr, m_library) << path;
        AfxSetResourceHandle(m_library);
    }
    void TearDown() override
    {
        // The handle is put back before the library is freed, so the framework never refers to an
        // unloaded module.
        AfxSetResourceHandle(m_previous);
        if (m_library)
            FreeLibrary(m_library);
    }
    HINSTANCE m_previous = nullptr;
    HINSTANCE m_library = nullptr;
};

TEST_F(LythStringResources, LoadStringFromTheResourceSource)
{
    LythString s("unchanged");
    EXPECT_TRUE(s.LoadString(165));
    EXPECT_EQ("Ardune Trace Manager Version 1.5.5", s);
    EXPECT_TRUE(s.LoadString(215));
    EXPECT_EQ(" PM", s) << "leading blanks are part of the string";
    s = "unchanged";
    // A missing number returns FALSE and keeps the old text, unlike Format with a missing number,
    // which empties it.
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_EQ("unchanged", s);
}

TEST_F(LythStringResources, FormatWithAStringResourceAsFormat)
{
    LythString s;
    EXPECT_TRUE(s.Format(153, 42));
    EXPECT_EQ("Error Loading Message 42", s);
    EXPECT_TRUE(s.Format(223, "node1", "ADU-12514: no listener"));
    EXPECT_EQ("Discovery Error (node1): ADU-12514: no listener", s);
    // Old text makes the difference visible: when the format cannot be loaded, the object must end
    // up empty and not keep "stale".
    s = "stale";
    EXPECT_FALSE(s.Format(9999, 1));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(LythStringMessages, LoadMessageFromTheFacilityFiles)
{
    // Null deletes the variable from the process environment instead of setting it to an empty
    // value.
    SetEnvironmentVariableA("QEL_MSG_DIR", nullptr);
    LythString s("unchanged");
    EXPECT_TRUE(s.LoadMessage(18, "QELW", 1));
    // The message arrives unformatted, with its placeholders and its line break intact.
    EXPECT_EQ("The start job of collection %s failed:\n%s", s);
    EXPECT_TRUE(s.LoadMessage(12500, "ZUM", 1));
    EXPECT_FALSE(s.IsEmpty());

    s = "unchanged";
    {
        // Lives in its own block because only one capture may exist at a time: it must be gone
        // before the next one starts.
        DebugCapture capture;
        EXPECT_FALSE(s.LoadMessage(9999, "QELW", 1));
        EXPECT_NE(std::string::npos, capture.Text().find("9999")) << capture.Text();
    }
    EXPECT_EQ("unchanged", s);
    {
        DebugCapture capture;
        EXPECT_FALSE(s.LoadMessage(1, "NOFILE", 1));
        EXPECT_NE(std::string::npos, capture.Text().find("NOFILE.msg")) << capture.Text();
        EXPECT_FALSE(s.LoadMessage(1, "NOFILE", 0));
        // Searches again from one past the first hit. Finding nothing there proves that the call
        // with flag 0 added no second report.
        EXPECT_EQ(std::string::npos, capture.Text().find("NOFILE.msg", capture.Text().find("NOFILE.msg") + 1))
            << "flag 0 reports nothing";
    }
    EXPECT_EQ("unchanged", s);
}

// Both ways of making a CString are tried: initialising with = and direct construction.
TEST(LythStringConvert, ToTheFrameworkTextAndPlainText)
{
    LythString s("plain");
    CString c = s;
    EXPECT_STREQ("plain", (LPCSTR)c);
    EXPECT_EQ(5, c.GetLength());
    EXPECT_STREQ("plain", s.GetString());
    EXPECT_STREQ("", LythString().GetString()) << "never null";
    CString direct(s);
    EXPECT_STREQ("plain", (LPCSTR)direct);
}

// Archive bytes of one text written alone.
std::vector<BYTE> ArchiveBytes(const LythString& s)
{
    // The memory file receives just this one text, so its whole content is the stored form.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << s;
        // Close flushes the archive's buffer into the file; before that the length read below
        // could be too small.
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    // Writing left the position at the end, so reading has to start over from the beginning.
    file.Seek(0, CFile::begin);
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Checks the bytes against a fixed table, then loads what a CString stored into a LythString.
TEST(LythStringArchive, ByteFormIsTheFrameworkStringFormAndRoundTrips)
{
    // The lengths lie on both sides of each change of form: 254 and 255, then 0xFFFD and 0xFFFE.
    // Numbers are stored low byte first, so 1000 (0x03E8) appears as E8 03 after the leading FF.
    const struct { const char* id; int length; std::vector<BYTE> prefix; } cases[] = {
        {"empty", 0, {0x00}},
        {"short", 5, {0x05}},
        {"longest-one-byte-length", 254, {0xFE}},
        {"word-length-from-255", 255, {0xFF, 0xFF, 0x00}},
        {"word-length", 1000, {0xFF, 0xE8, 0x03}},
        {"longest-word-length", 0xFFFD, {0xFF, 0xFD, 0xFF}},
        {"dword-length", 0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"dword-length-large", 70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::string text;
        // The letters repeat only every 26 places, so text shifted by a few bytes would not
        // compare equal.
        for (int i = 0; i < c.length; ++i)
            text += (char)('a' + i % 26);
        LythString s(text.c_str());
        std::vector<BYTE> bytes = ArchiveBytes(s);
        // Must stop the test on a mismatch: with fewer bytes than the prefix, the iterators below
        // would run past the end.
        ASSERT_EQ(c.prefix.size() + c.length, bytes.size());
        EXPECT_EQ(c.prefix, std::vector<BYTE>(bytes.begin(), bytes.begin() + c.prefix.size()));
        EXPECT_EQ(text, std::string(bytes.begin() + c.prefix.size(), bytes.end()));

        // The framework's CString writes the same bytes and reads ours.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << CString(text.c_str());
            ar.Close();
        }
        // Only the sizes are compared here; the content is checked by reading the CString's bytes
        // back below.
        EXPECT_EQ((ULONGLONG)bytes.size(), file.GetLength());
        file.Seek(0, CFile::begin);
        // Starts with text so that the empty row shows loading replaces the old content.
        LythString back("stale");
        {
            CArchive ar(&file, CArchive::load);
            ar >> back;
            ar.Close();
        }
        EXPECT_EQ(s, back);
    }
}

// Nothing separates the texts in the archive; each stored length tells the reader where the next
// one begins. An empty text still takes up a byte, so it keeps its place between its neighbours.
TEST(LythStringArchive, SeveralTextsInOneArchiveKeepTheirOrder)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << LythString("Sessions") << LythString("") << LythString("select * from v$session");
        ar.Close();
    }
    file.Seek(0, CFile::begin);
    // Only b starts with text, because it is the one that must become empty.
    LythString a, b("stale"), c;
    {
        CArchive ar(&file, CArchive::load);
        ar >> a >> b >> c;
        ar.Close();
    }
    EXPECT_EQ("Sessions", a);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ("select * from v$session", c);
}

} // namespace
