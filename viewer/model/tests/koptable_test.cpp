// The collection's alias rule, the dotted-version order and the stored form
// of descriptions: pure functions of the model, no database.
#include "qelgtest.h"

#include "kopcollection.h"

#include <string>
#include <vector>

namespace {

TEST(KopTableList, AliasesAreShortestFreePrefixesAndEndWhenAllAreTaken)
{
    struct Case {
        const char* id;
        std::vector<const char*> names;     // registered in this order
        std::vector<const char*> aliases;   // what each gets
    };
    const Case cases[] = {
        {"shortest-free-prefix", {"V_A_1", "V_A_2", "PP_X", "V_B"}, {"V", "V_", "P", "V_B"}},
        {"case-ignored", {"v_a", "V_B"}, {"v", "V_"}},
        // "V" and "V_" are taken by the first two, so every prefix of the
        // third is: it gets a number after its name.
        {"every-prefix-taken", {"V_X", "V_Y", "V_"}, {"V", "V_", "V_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KopTableList list;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.aliases[i], list.FindOrAdd(c.names[i])->GetAlias().Str()) << c.names[i];
    }
}

TEST(KopTableList, ExhaustedPrefixesOfANameThatIsAnAliasAlready)
{
    KopTableList list;
    list.FindOrAdd("AB");     // alias A
    list.FindOrAdd("A2");     // alias A2
    list.FindOrAdd("A");      // all prefixes ("A") taken: A1
    EXPECT_EQ("A1", list.FindOrAdd("A")->GetAlias().Str());
    list.FindOrAdd("AC");     // AC
    // "A" taken, "A1" taken, "A2" taken: the next free number.
    KYST_String alias = list.MakeAlias("A");
    EXPECT_EQ("A3", alias.Str());
}

TEST(KopTableList, FindOrAddAnswersTheSameTableIgnoringCase)
{
    KopTableList list;
    KopTable* first = list.FindOrAdd("V_375904118_F_5_E_13_8_0");
    EXPECT_EQ(first, list.FindOrAdd("v_375904118_f_5_e_13_8_0"));
    EXPECT_EQ(1, list.Count());
    EXPECT_TRUE(first->HasName("V_375904118_F_5_E_13_8_0"));
}

TEST(KopVersions, DottedVersionsCompareByTheirParts)
{
    struct Case {
        const char* id;
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"lower-minor-major", "7.3", "8.0", -1},
        {"equal", "8.0", "8.0", 0},
        {"patch-above", "8.0.4", "8.0", 1},
        {"patch-below-min", "8.0", "8.0.4", -1},
        {"two-digit-major-above", "10.0", "8.0", 1},
        {"two-digit-major-below", "8.0", "10.0", -1},
        {"two-digit-minor", "8.10", "8.9", 1},
        {"leading-zeros", "8.01", "8.1", 0},
        {"text-part", "8.0b", "8.0a", 1},
        {"empty-below-any", "", "7.3", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, KopCompareVersions(c.a, c.b));
        EXPECT_EQ(-c.expected, KopCompareVersions(c.b, c.a));
    }
}

TEST(KopNewlines, StoredFormRoundTrips)
{
    KYST_String stored, back;
    EscapeNewlines("first\r\nsecond\r\n", stored);
    EXPECT_EQ("first\\nsecond\\n", stored.Str());
    UnescapeNewlines(stored, back);
    EXPECT_EQ("first\r\nsecond\r\n", back.Str());
}

}  // namespace
