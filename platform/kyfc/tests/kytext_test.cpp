// Texts, lists and values: editing, string resources of the calling module,
// "%1" formatting, list cursors, and how values compare and display.
#include "qelgtest.h"

#include "kyfc.h"

namespace {

// Checks the text, list and value classes in memory, without a database. Each test builds small
// objects, calls the methods and compares the exact result, including the answers at the edges:
// counts past the end, positions outside a list, and missing string resources.
TEST(KyText, EditingAndSearching)
{
    KYST_String s("Select data thread");
    EXPECT_STREQ("Select", s.Left(6).Text());
    EXPECT_STREQ("thread", s.Right(6).Text());
    EXPECT_STREQ("Select data thread", s.Left(99).Text());
    EXPECT_STREQ("", s.Right(0).Text());
    EXPECT_EQ(7, s.Find("data"));
    // The match starts at 7, so a search from 8 finds nothing.
    EXPECT_EQ(-1, s.Find("data", 8));
    EXPECT_EQ(-1, s.Find("DATA"));

    const struct {
        const char* id;
        const char* in;
        const char* out;
    } crCases[] = {
        {"lone-feeds", "a\nb\n", "a\r\nb\r\n"},
        {"already-cr-lf", "a\r\nb", "a\r\nb"},
        {"leading-feed", "\n", "\r\n"},
    };
    // An existing CR LF pair must stay as it is: "a\r\nb" does not become "a\r\r\nb".
    for (const auto& c : crCases) {
        SCOPED_TRACE(c.id);
        KYST_String t(c.in);
        t.InsertCR();
        EXPECT_STREQ(c.out, t.Text());
    }

    KYST_String name("wait_Events");
    EXPECT_EQ(0, name.CompareNoCase(KYST_String("WAIT_EVENTS")));
    // The result is exactly 1 or -1, not a difference, and a longer text sorts after its own
    // prefix.
    EXPECT_EQ(1, name.CompareNoCase(KYST_String("WAIT")));
    EXPECT_EQ(-1, name.CompareNoCase(KYST_String("X")));
    name.Upper();
    EXPECT_STREQ("WAIT_EVENTS", name.Text());
}

TEST(KyText, MessagesComeFromTheCallersStringsAndFormatFillsArguments)
{
    KYST_String s;
    ASSERT_TRUE(s.LoadMessage(311));
    EXPECT_STREQ("MM/DD/YY HH:MI:SS", s.Text());
    // A failed load also clears the text that 311 left there.
    EXPECT_FALSE(s.LoadMessage(9999));
    EXPECT_STREQ("", s.Text());

    s.Format(376, {"night's run", 12});
    EXPECT_STREQ("Collection night's run could not be opened: 12 of night's run.", s.Text());
    // Arguments are picked by number, not by order of use, and "%%" gives one percent sign.
    s.Format("%2 / %1 = %3, 100%% and %4", {KYST_String("b"), 2.5, 0.1});
    EXPECT_STREQ("2.5 / b = 0.1, 100% and %4", s.Text()) << "a number beyond the arguments stays as written";
    s.Format("%1", {2.0});
    EXPECT_STREQ("2", s.Text());
}

struct Named : KYEL_Element {
    explicit Named(int n) : n(n) {}
    KYEL_Element* Clone() const override { return new Named(n); }
    int n;
};

// The elements are local variables, so a list that deleted its elements would free stack memory.
TEST(KyList, CursorPositionsAndDeleteOwnNothing)
{
    Named a(1), b(2), c(3);
    KYLI_List list;
    EXPECT_EQ(nullptr, list.First());
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    std::vector<int> walked;
    for (KYEL_Element* e = list.First(); e; e = list.Next()) walked.push_back(static_cast<Named*>(e)->n);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), walked);
    EXPECT_EQ(nullptr, list.Next()) << "past the end stays past the end";

    EXPECT_EQ(&b, list.Select(2));
    EXPECT_EQ(&c, list.Next());
    EXPECT_EQ(&a, list.Lookup(1));
    EXPECT_EQ(nullptr, list.Lookup(0));
    EXPECT_EQ(nullptr, list.Lookup(4));

    // Deleting the element under the cursor leaves the cursor before its successor.
    list.Select(2);
    EXPECT_TRUE(list.Delete(&b));
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_EQ(&c, list.Next());
    EXPECT_FALSE(list.Delete(&b));
    list.Purge();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(2, b.n) << "the list deletes no element";

    KYAR_Array array;
    array.Insert(&a);
    array.Insert(&c);
    EXPECT_EQ(&c, array.Lookup(2));
    array.Purge();
    EXPECT_EQ(0, array.Count());
}

TEST(KyValue, CompareAnswersZeroOneOrMinusOneAndDisplayIsDecimal)
{
    // The members are references to temporaries; brace initialization of the aggregate extends
    // their lives to that of the array, so they are still valid in the loop.
    const struct {
        const char* id;
        const KYVA_Value& a;
        const KYVA_Value& b;
        int expected;
    } cases[] = {
        {"int-equal", KYVA_Int(5), KYVA_Int(5), 0},
        {"int-greater", KYVA_Int(6), KYVA_Int(5), 1},
        {"int-smaller", KYVA_Int(-6), KYVA_Int(5), -1},
        {"int-and-float-by-number", KYVA_Int(2), KYVA_Float(1.5), 1},
        {"float-equal-to-int", KYVA_Float(2.0), KYVA_Int(2), 0},
        {"texts-exactly", KYST_String("abc"), KYST_String("abd"), -1},
        {"texts-case-matters", KYST_String("b"), KYST_String("B"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, c.a.Compare(c.b));
    }
    EXPECT_STREQ("-42", KYVA_Int(-42).Display().Text());
    EXPECT_STREQ("2.5", KYVA_Float(2.5).Display().Text());
    EXPECT_STREQ("3", KYVA_Float(3).Display().Text());
    // Fifteen significant digits are shown, and whole floats carry no decimal point.
    EXPECT_STREQ("0.333333333333333", KYVA_Float(1.0 / 3).Display().Text());

    KYVA_Int named("RowCount", 7);
    EXPECT_EQ("RowCount", named.VariableName());
    // Clone returns a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<KYEL_Element> copy(named.Clone());
    EXPECT_EQ(7, static_cast<KYVA_Int*>(copy.get())->Get());
}

}  // namespace
