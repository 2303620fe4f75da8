// BrevBuffer: texts written read back in order, and damaged blocks (cut
// inside a count or a text, a count past the end) end the reading without
// touching bytes outside the block.
#include "qelgtest.h"
#include "brevbuffer.h"
#include "lythstring.h"

#include <stdlib.h>

#include <string>
#include <vector>

// Checks BrevBuffer as a round trip and then with damaged input. A writer's Save calls build one
// block, Detach hands it over, and a reader given it through SetBuf restores the texts in the
// order they were saved. Each text is a four-byte count, low byte first, followed by its
// characters. Restore answers 1 for each text and 0 at the end or on damage.
TEST(BrevBuffer, SavedTextsRestoreInOrderThenTheBlockEnds)
{
    BrevBuffer writer(0);
    ASSERT_EQ(1, writer.Save("first text"));
    ASSERT_EQ(1, writer.Save(""));
    ASSERT_EQ(1, writer.Save(LythString('x', 300)));
    int n = 0;
    BYTE* block = writer.Detach(&n);
    ASSERT_NE(nullptr, block);
    // 322 bytes in all; the empty text still costs its four count bytes.
    EXPECT_EQ(4 + 10 + 4 + 4 + 300, n);
    EXPECT_EQ(0, writer.GetLength());

    BrevBuffer reader(0);
    reader.SetBuf(block, n);
    LythString t;
    ASSERT_EQ(1, reader.Restore(&t));
    EXPECT_STREQ("first text", t.GetString());
    ASSERT_EQ(1, reader.Restore(&t));
    EXPECT_STREQ("", t.GetString());
    ASSERT_EQ(1, reader.Restore(&t));
    EXPECT_EQ(300, t.GetLength());
    // A preset value shows whether a failing Restore writes to its target.
    t = "unchanged";
    EXPECT_EQ(0, reader.Restore(&t));
    EXPECT_STREQ("unchanged", t.GetString());
    // Detach passed the block to the test, and SetBuf left it there, so it is freed once, here.
    free(block);
}

TEST(BrevBuffer, DamagedBlocksRestoreNothing)
{
    const struct {
        const char* id;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut-in-count", {5, 0}},
        {"count-past-end", {5, 0, 0, 0, 'a', 'b'}},
        {"huge-count", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        BrevBuffer reader(0);
        reader.SetBuf(c.bytes.empty() ? nullptr : c.bytes.data(), int(c.bytes.size()));
        LythString t("unchanged");
        EXPECT_EQ(0, reader.Restore(&t));
        EXPECT_STREQ("unchanged", t.GetString());
        EXPECT_EQ(0, reader.Restore(nullptr));
    }
}

TEST(BrevBuffer, NothingWrittenDetachesNull)
{
    BrevBuffer writer(16);
    // Starts at 7 so that the 0 below must come from Detach.
    int n = 7;
    EXPECT_EQ(nullptr, writer.Detach(&n));
    EXPECT_EQ(0, n);
}
