// Small pieces: rectangle and point arithmetic, and the counted wait cursor.
#include "win_testutil.h"

TEST(Geometry, RectanglesAndPointsKeepTheirEdgesStraight)
{
    // Edges swapped into order, the sizes of the result.
    CRect reversed(10, 20, 0, 5);
    reversed.NormalizeRect();
    EXPECT_EQ(CRect(0, 5, 10, 20), reversed);
    EXPECT_EQ(CSize(10, 15), reversed.Size());

    // Growing by a rectangle moves each edge outwards by its own amount.
    CRect grown(10, 10, 20, 20);
    grown.InflateRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(9, 8, 23, 24), grown);
    grown.DeflateRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(10, 10, 20, 20), grown);

    CRect a(0, 0, 10, 10), b(5, 5, 15, 15), apart(20, 20, 30, 30);
    EXPECT_EQ(CRect(5, 5, 10, 10), a & b);
    EXPECT_EQ(CRect(0, 0, 15, 15), a | b);
    EXPECT_TRUE((a & apart).IsRectEmpty());
    EXPECT_EQ(CRect(3, 4, 13, 14), a + CPoint(3, 4));
    EXPECT_EQ(CPoint(5, 5), a.CenterPoint());
    EXPECT_TRUE(a.PtInRect(CPoint(0, 0)));
    EXPECT_FALSE(a.PtInRect(CPoint(10, 10)));   // right and bottom lie outside

    // The corners are views into the rectangle.
    a.BottomRight() = CPoint(4, 6);
    EXPECT_EQ(CRect(0, 0, 4, 6), a);

    // A packed message point keeps its sign.
    CPoint packed((DWORD)MAKELONG((WORD)-3, (WORD)-4));
    EXPECT_EQ(CPoint(-3, -4), packed);
    EXPECT_EQ(CSize(7, 8), CPoint(10, 12) - CPoint(3, 4));
}

TEST(WaitCursor, StaysUntilTheLastNestedWaitEnds)
{
    HCURSOR hArrow = ::LoadCursor(NULL, IDC_ARROW);
    HCURSOR hWait = ::LoadCursor(NULL, IDC_WAIT);
    ::SetCursor(hArrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(hWait, ::GetCursor());
        {
            CWaitCursor inner;
            EXPECT_EQ(hWait, ::GetCursor());
        }
        // The inner end must not take the outer wait away.
        EXPECT_EQ(hWait, ::GetCursor());
        ::SetCursor(hArrow);
        outer.Restore();
        EXPECT_EQ(hWait, ::GetCursor());
    }
    EXPECT_EQ(hArrow, ::GetCursor());
}
