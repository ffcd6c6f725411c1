/*
 * Checks FittedToScreens, which takes a stored window rectangle in twips and moves or shrinks it
 * to fit a set of screen rectangles. The table covers windows that are kept, an oversized one cut
 * to one screen's size, and windows brought back from beyond the screens.
 */
#include "app/FormGeometry.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(FormGeometryTest, AWindowIsFittedToTheScreens) {
    // Two screens side by side, 1000 x 600 pixels each, in twips.
    const QList<QRect> screens = {QRect(0, 0, 15000, 9000), QRect(15000, 0, 15000, 9000)};
    // Worked cases: a window at top 9500 on the second screen comes back at top 9000 - 4500 =
    // 4500. One at left 90000 ends at 30000 - 6000 = 24000, flush with the right edge. One at left
    // -4000 still has 2000 twips on the first screen and is kept.
    const struct {
        const char* name;
        FormGeometry stored, fitted;
    } cases[] = {
        {"on a screen: kept", {1500, 1500, 6000, 4500}, {1500, 1500, 6000, 4500}},
        {"across both screens: kept", {12000, 1500, 6000, 4500}, {12000, 1500, 6000, 4500}},
        {"too large: the screen's size", {0, 0, 2000000000, 2000000000}, {0, 0, 15000, 9000}},
        {"far up and left: onto the nearest screen", {-100000, -100000, 6000, 4500}, {0, 0, 6000, 4500}},
        {"title bar below the screens", {20000, 9500, 6000, 4500}, {20000, 4500, 6000, 4500}},
        {"far right", {90000, 300, 6000, 4500}, {24000, 300, 6000, 4500}},
        {"title bar just reachable: kept", {-4000, 100, 6000, 4500}, {-4000, 100, 6000, 4500}},
    };
    for (const auto& c : cases) {
        // The trace names the failing case.
        SCOPED_TRACE(c.name);
        const FormGeometry g = FittedToScreens(c.stored, screens);
        EXPECT_EQ(g.left, c.fitted.left);
        EXPECT_EQ(g.top, c.fitted.top);
        EXPECT_EQ(g.width, c.fitted.width);
        EXPECT_EQ(g.height, c.fitted.height);
    }
}

}  // namespace
}  // namespace mirel::test
