// CString: editing and searching at the edges, buffers, formatting, the
// resource forms and the helpers around them.
#include "qelgtest.h"
#include "fxcore.h"

#include <string>

namespace {

// The tests need the first three ids as string resources of the test executable. The last one must
// stay without a string, because LoadString is expected to fail on it.
const UINT IDS_TEST_FORMAT = 40000;
const UINT IDS_TEST_PLACEHOLDERS = 40001;
const UINT IDS_TEST_LONG = 40002;
const UINT IDS_TEST_MISSING = 40010;

}  // namespace

// The null arguments are cast because a bare nullptr would fit both the LPCSTR and the LPCWSTR
// constructor and would not compile. Either null gives an empty string.
TEST(CString, ConstructionForms)
{
    EXPECT_STREQ("", (LPCSTR)CString());
    EXPECT_STREQ("", (LPCSTR)CString((LPCSTR) nullptr));
    // The count wins over the terminator: three of the six characters are taken, and a count of 0
    // gives an empty string.
    EXPECT_STREQ("abc", (LPCSTR)CString("abcdef", 3));
    EXPECT_STREQ("", (LPCSTR)CString("abc", 0));
    EXPECT_STREQ("xxx", (LPCSTR)CString('x', 3));
    EXPECT_STREQ("", (LPCSTR)CString('x', 0));
    // Spelled out character by character so that the array fits whatever type WCHAR is; an L""
    // literal would need it to be wchar_t.
    const WCHAR wide[] = {'W', 'i', 'd', 'e', 0};
    EXPECT_STREQ("Wide", (LPCSTR)CString(wide));
    EXPECT_STREQ("", (LPCSTR)CString((LPCWSTR) nullptr));
    // A resource id in place of a text loads that string.
    EXPECT_STREQ("Collection %d of %s", (LPCSTR)CString(MAKEINTRESOURCEA(IDS_TEST_FORMAT)));
}

TEST(CString, SubstringsClampToTheText)
{
    CString s("abcdef");
    struct Case
    {
        const char* id;
        CString actual;
        const char* expected;
    };
    // The results are computed while the table is built, and the loop only compares them.
    // Out-of-range arguments are clamped: Mid(4, 10) has two characters left and gives "ef". A
    // negative start counts as 0 without shortening the count, so Mid(-2, 2) gives "ab".
    const Case cases[] = {
        {"mid-from", s.Mid(2), "cdef"},
        {"mid-count", s.Mid(1, 3), "bcd"},
        {"mid-past-end", s.Mid(10), ""},
        {"mid-count-past-end", s.Mid(4, 10), "ef"},
        {"mid-negative-first", s.Mid(-2, 2), "ab"},
        {"left-too-many", s.Left(10), "abcdef"},
        {"left-negative", s.Left(-1), ""},
        {"right", s.Right(2), "ef"},
        {"right-too-many", s.Right(10), "abcdef"},
        {"span-including", CString("123abc").SpanIncluding("0123456789"), "123"},
        {"span-excluding", CString("key=value").SpanExcluding("=;"), "key"},
        {"span-excluding-none", CString("key").SpanExcluding("="), "key"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(c.expected, (LPCSTR)c.actual);
    }
}

TEST(CString, SearchesAnswerPositionsOrMinusOne)
{
    // The dots stand at 1 and 3 and the last character at 4, so a search from 2 finds 3 and a
    // search from 4 finds nothing.
    CString s("a.b.c");
    EXPECT_EQ(1, s.Find('.'));
    EXPECT_EQ(3, s.Find('.', 2));
    EXPECT_EQ(-1, s.Find('.', 4));
    // A start beyond the end answers -1, just like a character that is not there.
    EXPECT_EQ(-1, s.Find('.', 99));
    EXPECT_EQ(2, s.Find("b.c"));
    EXPECT_EQ(-1, s.Find("b.c", 3));
    EXPECT_EQ(-1, s.Find("x"));
    EXPECT_EQ(3, s.ReverseFind('.'));
    EXPECT_EQ(-1, s.ReverseFind('x'));
    // The answer is the earliest position in the text that holds a character of the set, whatever
    // the order of the set: the dot at 1 comes before the 'c' at 4.
    EXPECT_EQ(1, s.FindOneOf("x.c"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    EXPECT_EQ(-1, s.FindOneOf(""));
    EXPECT_EQ(-1, CString().Find('a'));
}

TEST(CString, EditingCountsAndLengths)
{
    // Each edit of s works on the result of the one before, so these steps cannot be reordered.
    CString s("a-b-c");
    EXPECT_EQ(2, s.Replace('-', '+'));
    EXPECT_STREQ("a+b+c", (LPCSTR)s);
    // The text grows here: two single characters become three each, so 5 characters become 9.
    // Replacing with an empty text then removes the matches again.
    EXPECT_EQ(2, s.Replace("+", "<->"));
    EXPECT_STREQ("a<->b<->c", (LPCSTR)s);
    EXPECT_EQ(2, s.Replace("<->", ""));
    EXPECT_STREQ("abc", (LPCSTR)s);
    // An empty search text matches nothing, rather than matching at every position.
    EXPECT_EQ(0, s.Replace("", "x"));
    EXPECT_EQ(0, s.Replace("zz", "x"));

    CString overlap("aaaa");
    EXPECT_EQ(2, overlap.Replace("aa", "a"));  // matches do not overlap
    // Replaced text is not searched again: the pairs at 0 and 2 give "aa", which would otherwise
    // shrink to "a".
    EXPECT_STREQ("aa", (LPCSTR)overlap);

    CString r("banana");
    // Remove answers how many characters went, while Insert and Delete below answer the new
    // length.
    EXPECT_EQ(3, r.Remove('a'));
    EXPECT_STREQ("bnn", (LPCSTR)r);
    EXPECT_EQ(4, r.Insert(0, '<'));
    // An index past the end appends: "<bnn" becomes "<bnn>" with length 5.
    EXPECT_EQ(5, r.Insert(99, '>'));
    EXPECT_EQ(7, r.Insert(2, "--"));
    EXPECT_STREQ("<b--nn>", (LPCSTR)r);
    EXPECT_EQ(5, r.Delete(2, 2));
    // The text is "<bnn>" again. Only the character at 4 is left to delete, so the count of 10 is
    // cut to 1 and the length becomes 4. A start past the end, as in the next call, changes
    // nothing.
    EXPECT_EQ(4, r.Delete(4, 10));
    EXPECT_EQ(4, r.Delete(10));
    EXPECT_STREQ("<bnn", (LPCSTR)r);

    CString c("MiXeD 1");
    c.MakeUpper();
    EXPECT_STREQ("MIXED 1", (LPCSTR)c);
    c.MakeLower();
    EXPECT_STREQ("mixed 1", (LPCSTR)c);
    c.MakeReverse();
    EXPECT_STREQ("1 dexim", (LPCSTR)c);

    CString e;
    e.SetAt(0, 'x');  // out of range: asserted, nothing written
    EXPECT_TRUE(e.IsEmpty());
}

TEST(CString, TrimForms)
{
    // expectLeft is the text after trimming the left side alone, and expectRight after trimming
    // the right side alone, so each case also shows that the other end is left as it was.
    struct Case
    {
        const char* id;
        const char* input;
        int form;  // 0 no argument, 1 character, 2 set
        const char* expectLeft;
        const char* expectRight;
    };
    const Case cases[] = {
        {"white-space", " \t\r\n text \n", 0, "text \n", " \t\r\n text"},
        {"all-white", "  \t ", 0, "", ""},
        {"char", "xxaxx", 1, "axx", "xxa"},
        {"set", ";,a,;", 2, "a,;", ";,a"},
        {"empty", "", 0, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Trimming changes the string in place, so each side gets its own copy of the input.
        CString left(c.input), right(c.input);
        if (c.form == 0)
        {
            left.TrimLeft();
            right.TrimRight();
        }
        else if (c.form == 1)
        {
            left.TrimLeft('x');
            right.TrimRight('x');
        }
        else
        {
            left.TrimLeft(";,");
            right.TrimRight(";,");
        }
        EXPECT_STREQ(c.expectLeft, (LPCSTR)left);
        EXPECT_STREQ(c.expectRight, (LPCSTR)right);
    }
}

TEST(CString, ComparisonsAndOperators)
{
    CString a("abc"), b("abd");
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_EQ(0, a.Compare("abc"));
    EXPECT_EQ(0, a.CompareNoCase("ABC"));
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    // A null text compares equal to an empty string.
    EXPECT_EQ(0, CString().Compare(nullptr));
    EXPECT_EQ(0, a.Collate("abc"));
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b && b > a && a <= a && b >= a);
    EXPECT_TRUE("abb" < a);

    CString s = a + "-" + b + '!';
    EXPECT_STREQ("abc-abd!", (LPCSTR)s);
    // This needs an operator that takes the character on the left; through the conversion to
    // LPCSTR the same expression would be pointer arithmetic.
    EXPECT_STREQ("<abc", (LPCSTR)('<' + a));
    s += s;  // appending the string to itself
    EXPECT_STREQ("abc-abd!abc-abd!", (LPCSTR)s);
    // The string is 16 characters long here, and the source is its second half, inside the
    // string's own buffer. The assignment must copy the text before it overwrites or frees that
    // buffer.
    s = (LPCSTR)s + 8;  // assigning a part of itself
    EXPECT_STREQ("abc-abd!", (LPCSTR)s);
    EXPECT_EQ('c', s[2]);
    EXPECT_EQ('a', s.GetAt(0));
}

TEST(CString, GrowingByAppendKeepsEveryCharacter)
{
    CString s;
    std::string expected;
    // The many single appends outgrow the buffer again and again. The alphabet pattern makes a
    // lost or shifted character visible, and std::string serves as the reference.
    for (int i = 0; i < 5000; ++i)
    {
        char ch = (char)('a' + i % 26);
        s += ch;
        expected += ch;
    }
    EXPECT_EQ(5000, s.GetLength());
    EXPECT_EQ(expected, std::string((LPCSTR)s));
}

TEST(CString, BuffersSettleTheLengthOnRelease)
{
    CString s("abc");
    // The argument counts characters without the terminator, so the strcpy of 10 characters plus
    // its zero fits exactly.
    LPSTR p = s.GetBuffer(10);
    EXPECT_STREQ("abc", p);  // the text is kept
    strcpy(p, "abcdefghij");
    // Without an argument the length is found by looking for the terminator, so the buffer must be
    // terminated before this call.
    s.ReleaseBuffer();
    EXPECT_EQ(10, s.GetLength());
    // Asking for 0 must not shorten the buffer: the 10 characters stay, and writing the zero at
    // index 4 cuts the text to "abcd".
    p = s.GetBuffer(0);
    p[4] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ("abcd", (LPCSTR)s);

    // Unlike GetBuffer, this sets the length at once, before any release.
    p = s.GetBufferSetLength(2);
    EXPECT_EQ(2, s.GetLength());
    EXPECT_STREQ("ab", p);
    // An explicit length cuts the text without a terminator having been written.
    s.ReleaseBuffer(1);
    EXPECT_STREQ("a", (LPCSTR)s);

    CString empty;
    empty.GetBuffer(0);  // an empty string's buffer is writable too
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());

    p = s.LockBuffer();
    EXPECT_STREQ("a", p);
    s.UnlockBuffer();
    // FreeExtra may move the text to a smaller block, so the check reads s again instead of p.
    s.FreeExtra();
    EXPECT_STREQ("a", (LPCSTR)s);
}

TEST(CString, FormatHasNoLengthLimitAndMayUseItsOwnText)
{
    CString s;
    s.Format("%d,%d,%d,%d", 0, 0, 710, 490);
    EXPECT_STREQ("0,0,710,490", (LPCSTR)s);

    CString big('x', 3000);
    // 3000 characters plus the two brackets give 3002.
    s.Format("[%s]", (LPCSTR)big);
    EXPECT_EQ(3002, s.GetLength());

    s = "self";
    // Both arguments point into the text that is being replaced, so the result must be complete
    // before the old buffer is released.
    s.Format("%s and %s", (LPCSTR)s, (LPCSTR)s);
    EXPECT_STREQ("self and self", (LPCSTR)s);

    // This overload takes a string id and loads the format from the resources.
    s.Format(IDS_TEST_FORMAT, 7, "GVR");
    EXPECT_STREQ("Collection 7 of GVR", (LPCSTR)s);
}

TEST(CString, LoadStringReadsTheResourceModule)
{
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_TEST_FORMAT));
    EXPECT_STREQ("Collection %d of %s", (LPCSTR)s);
    EXPECT_TRUE(s.LoadString(IDS_TEST_LONG));
    EXPECT_EQ(280, s.GetLength());  // longer than any fixed first buffer
    // The resource holds the digits 0 to 9 over and over, so position 137 must be '7'. A piece
    // lost or repeated while the buffer grows shows up at its index.
    for (int i = 0; i < s.GetLength(); ++i)
        ASSERT_EQ('0' + i % 10, s[i]) << i;
    // A failed load also empties the string, which still held 280 characters.
    EXPECT_FALSE(s.LoadString(IDS_TEST_MISSING));
    EXPECT_TRUE(s.IsEmpty());

    // From another module once the resource handle names it.
    AfxSetResourceHandle(GetModuleHandleA("framework.dll"));
    EXPECT_FALSE(s.LoadString(IDS_TEST_FORMAT));
    // The resource handle outlives the test, so it goes back to the executable; otherwise later
    // loads by id would search framework.dll.
    AfxSetResourceHandle(GetModuleHandleA(nullptr));
}

TEST(CString, SubstringAndPlaceholderHelpers)
{
    CString s;
    // Six fields separated by line feeds: 0 and 2 are "KopApp", 1, 3 and 4 are empty, and 5 is
    // "KopApp.Document".
    const char* full = "KopApp\n\nKopApp\n\n\nKopApp.Document";
    EXPECT_TRUE(AfxExtractSubString(s, full, 0));
    EXPECT_STREQ("KopApp", (LPCSTR)s);
    // An empty field still counts as found. Only an index past the last field, such as 6, answers
    // FALSE, and it empties the string too.
    EXPECT_TRUE(AfxExtractSubString(s, full, 1));
    EXPECT_STREQ("", (LPCSTR)s);
    EXPECT_TRUE(AfxExtractSubString(s, full, 5));
    EXPECT_STREQ("KopApp.Document", (LPCSTR)s);
    EXPECT_FALSE(AfxExtractSubString(s, full, 6));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(AfxExtractSubString(s, "a;b", 1, ';'));
    EXPECT_STREQ("b", (LPCSTR)s);

    // The first text goes in at two places. Inserted text is not read as a format, so its "%s"
    // comes out unchanged.
    AfxFormatString2(s, IDS_TEST_PLACEHOLDERS, "demo", "the %s parameter");
    EXPECT_STREQ("No data found in formatted collection 'demo'.  Check the %s parameter, then demo again.",
                 (LPCSTR)s);
    // With a single argument the second placeholder becomes empty, which leaves "Check , then".
    AfxFormatString1(s, IDS_TEST_PLACEHOLDERS, "demo");
    EXPECT_STREQ("No data found in formatted collection 'demo'.  Check , then demo again.",
                 (LPCSTR)s);
}
