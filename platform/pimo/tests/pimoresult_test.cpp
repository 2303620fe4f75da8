// PimoResult: a value whose outcome, cause and text travel with copies and
// are replaced, not mixed, by the next answer assigned to it.
#include "qelgtest.h"
#include "pimoresult.h"
#include "lythprint.h"

namespace {

// Checks the result class as a value: built empty it equals the success constant, a failure
// carries its cause and text into copies, and a later answer replaces all of it. Each test builds
// its own results and reads them back through the getters, so no state passes between tests.
TEST(PimoResult, BuiltEmptyIsTheSuccessConstant)
{
    PimoResult r;
    EXPECT_TRUE(r.Succeeded());
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(0, r.GetCause());
    EXPECT_TRUE(r.GetErrorText().IsEmpty());
    EXPECT_TRUE(PimoResult::SUCCESS.Succeeded());
    EXPECT_EQ(0, PimoResult::SUCCESS.GetCause());
}

TEST(PimoResult, FailureKeepsTextAndCauseThroughCopiesAndIsReplacedBySuccess)
{
    // The empty-text case shows that failure is kept apart from the text: a result can have failed
    // with nothing to say.
    const struct { const char* id; const char* text; int cause; } cases[] = {
        {"database-error", "Database error:\nADU-00942: table or view does not exist", 1},
        {"end-of-cursor", "End Of Cursor", 98},
        {"empty-text", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PimoResult r;
        r.SetFailure(c.text, c.cause, 0);
        EXPECT_TRUE(r.Failed());
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(c.cause, r.GetCause());
        EXPECT_EQ(LythString(c.text), r.GetErrorText());

        // Copy construction and assignment are separate paths, so both are taken and then checked
        // alike.
        PimoResult copy(r);
        PimoResult assigned;
        assigned = r;
        for (const PimoResult* p : {&copy, &assigned}) {
            EXPECT_TRUE(p->Failed());
            EXPECT_EQ(c.cause, p->GetCause());
            EXPECT_EQ(LythString(c.text), p->GetErrorText());
        }

        // Assigning the constant must clear cause and text as well as the outcome, while the copy
        // made earlier stays a failure.
        r = PimoResult::SUCCESS;
        EXPECT_TRUE(r.Succeeded());
        EXPECT_EQ(0, r.GetCause());
        EXPECT_TRUE(r.GetErrorText().IsEmpty());
        EXPECT_TRUE(copy.Failed()) << "a copy is its own value";
    }
}

TEST(PimoResult, SecondFailureReplacesTheFirst)
{
    PimoResult r;
    r.SetFailure("first", 1, 0);
    // No success is assigned in between: the second call alone must overwrite both the cause and
    // the text.
    r.SetFailure("End Of Cursor", 98, 0);
    EXPECT_EQ(98, r.GetCause());
    EXPECT_EQ("End Of Cursor", r.GetErrorText());
}

} // namespace
