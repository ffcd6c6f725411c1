/*
 * Checks the pure layout arithmetic: the Clamp functions that bound a dragged bar by the window
 * size and by the other bar, and ComputeLayout, which turns a LayoutInput of size, split positions
 * and shown panes into one rectangle per control. Edges are compared through right()+1 and
 * bottom()+1, the first position just outside a rectangle.
 */
#include "ui/LayoutGeometry.h"

#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(LayoutGeometryTest, DraggedBarsStayWithinTheirLimits) {
    const int width = 12000, height = 9000;
    const struct {
        const char* name;
        int got;
        int expected;
    } cases[] = {
        {"vertical, far left", ClampVerticalDrag(100, width), 500},
        {"vertical, far right", ClampVerticalDrag(11800, width), 11500},
        {"vertical, inside", ClampVerticalDrag(4000, width), 4000},
        {"upper, top", ClampUpperDrag(200, height, 7000), 500},
        {"upper, bottom", ClampUpperDrag(8800, height, 9000), 8500},
        {"upper, below the lower", ClampUpperDrag(6800, height, 7000), 6000},
        {"upper, inside", ClampUpperDrag(3000, height, 7000), 3000},
        {"lower, above the upper", ClampLowerDrag(2000, height, 3000), 5000},
        {"lower, near the top", ClampLowerDrag(2300, height, 100), 2500},
        {"lower, just under the upper", ClampLowerDrag(1000, height, 200), 2200},
        {"lower, bottom", ClampLowerDrag(8000, height, 3000), 6500},
        {"lower, inside", ClampLowerDrag(5500, height, 3000), 5500},
        {"split x keeps text width", ClampSplitX(11000, width), 10500},
        {"split x inside", ClampSplitX(3420, width), 3420},
        {"split y1 top", ClampSplitY1(900, height), 1500},
        {"split y1 bottom", ClampSplitY1(8000, height), 7500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(LayoutGeometryTest, PanesFollowTheSplitPositions) {
    LayoutInput in;
    in.width = 15000;
    in.height = 9000;
    in.x = 3420;
    in.y1 = 2970;
    // The notes start SplitGap right of x and fill to the right and bottom edges, and the toolbar
    // spans the same columns. The file list ends at x, the directory tree ends SplitGap above y1,
    // and the pattern box sits 60 below y1.
    LayoutRects r = ComputeLayout(in);
    EXPECT_EQ(r.txtNotes.left(), 3420 + SplitGap);
    EXPECT_EQ(r.txtNotes.right() + 1, 15000);
    EXPECT_EQ(r.txtNotes.bottom() + 1, 9000);
    EXPECT_EQ(r.frameToolbar.left(), r.txtNotes.left());
    EXPECT_EQ(r.frameToolbar.width(), r.txtNotes.width());
    EXPECT_EQ(r.File1.right() + 1, 3420);
    EXPECT_EQ(r.dirAllPath.bottom() + 1, 2970 - SplitGap);
    EXPECT_EQ(r.cmbFilePattern.top(), 2970 + 60);
    EXPECT_EQ(r.File1.top(), r.Label2.bottom() + 1 + SplitGap);
    EXPECT_EQ(r.File1.bottom() + 1, 9000);
    EXPECT_EQ(r.lstXTN.height(), r.File1.height());

    in.patternShown = false;
    in.extensionsShown = false;
    // With the pattern box and the extension list hidden, the file list moves up to y1+60 and left
    // to 0.
    r = ComputeLayout(in);
    EXPECT_EQ(r.File1.top(), 2970 + 60);
    EXPECT_EQ(r.File1.left(), 0);

    in.contentsShown = true;
    in.y2 = 6000;
    r = ComputeLayout(in);
    // A contents pane ends the file list 100 above y2 and starts at y2 itself.
    EXPECT_EQ(r.File1.bottom() + 1, 6000 - 100);
    EXPECT_EQ(r.lvContents.top(), 6000);

    in.browserShown = false;
    r = ComputeLayout(in);
    // Without the browser the notes and the toolbar take the whole width from 0.
    EXPECT_EQ(r.txtNotes.left(), 0);
    EXPECT_EQ(r.frameToolbar.left(), 0);
}

TEST(LayoutGeometryTest, ANarrowColumnKeepsTheFileListWide) {
    const struct {
        int column;
        int extensionWidth;
        int fileWidth;
    } cases[] = {
        {500, 0, 500},     // the narrowest column the splitter allows
        {1200, 0, 1200},
        {1500, 300, 1200},
        {3420, 900, 2520},  // the default column: the extension list at its own width
    };
    for (const auto& c : cases) {
        LayoutInput in;
        in.width = 15000;
        in.height = 9000;
        in.x = c.column;
        const LayoutRects r = ComputeLayout(in);
        SCOPED_TRACE(c.column);
        EXPECT_EQ(r.lstXTN.width(), c.extensionWidth);
        EXPECT_EQ(r.File1.left(), c.extensionWidth);
        EXPECT_EQ(r.File1.width(), c.fileWidth);
        EXPECT_GE(r.cmbFilePattern.width(), 0);
        // The pattern box never has a negative width and never runs past the column.
        EXPECT_LE(r.cmbFilePattern.right() + 1, c.column);
    }
}

}  // namespace
}  // namespace mirel::test
