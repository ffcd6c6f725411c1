/*
 * Computes pane rectangles in twips from the window's inner size, the split positions and which
 * panes are shown, and limits where split bars may be dragged. The text area fills the width right
 * of the browser column, or all of it when the column is hidden. Panes that are not shown keep
 * empty rectangles.
 */
#include "ui/LayoutGeometry.h"

#include <algorithm>

namespace mirel {

int ClampVerticalDrag(int p, int width) {
    // The checks run in order, so the left bound wins in a window under 1000 twips wide: p = 200
    // with width = 800 gives 500.
    if (p < 500)
        return 500;
    if (p > width - 500)
        return width - 500;
    return p;
}

int ClampUpperDrag(int p, int height, int y2) {
    if (p < 500)
        return 500;
    if (p > height - 500)
        return height - 500;
    if (p > y2 - 1000)
        return y2 - 1000;
    return p;
}

int ClampLowerDrag(int p, int height, int y1) {
    // The first failing check decides: y1 = 3000 with p = 4000 gives 5000, even when height - 2500
    // is smaller.
    if (p < y1 + 2000)
        return y1 + 2000;
    if (p < 2500)
        return 2500;
    if (p > height - 2500)
        return height - 2500;
    return p;
}

int ClampSplitX(int x, int width) { return x > width - 1500 ? width - 1500 : x; }

int ClampSplitY1(int y1, int height) {
    if (y1 < 1500)
        return 1500;
    if (y1 > height - 1500)
        return height - 1500;
    return y1;
}

namespace {

// A rectangle from top to bottom, never of negative height.
QRect Span(int left, int top, int width, int bottom) {
    return QRect(left, top, std::max(0, width), std::max(0, bottom - top));
}

}  // namespace

LayoutRects ComputeLayout(const LayoutInput& in) {
    LayoutRects r;
    const int textLeft = in.browserShown ? in.x + SplitGap : 0;
    r.frameToolbar = QRect(textLeft, 0, std::max(0, in.width - textLeft), in.toolbarHeight);
    r.txtNotes = Span(textLeft, in.toolbarHeight, in.width - textLeft, in.height);
    if (!in.browserShown)
        return r;

    const int column = in.x;
    r.imgSplitter = QRect(in.x, 0, SplitGap, in.height);
    r.cmbBrowse = QRect(0, 0, column, in.comboHeight);
    const int upperBottom = in.y1 - SplitGap;
    if (in.pathListShown) {
        r.lstPath = Span(0, in.comboHeight, column, upperBottom);
    } else {
        r.drvAllDrives = QRect(0, in.comboHeight, column, in.comboHeight);
        r.dirAllPath = Span(0, 2 * in.comboHeight, column, upperBottom);
    }
    // A height of SplitGap + 60 covers the bar from Y1 - 40 down to Y1 + 60, where the lists
    // start.
    r.imgVert = QRect(0, upperBottom, column, SplitGap + 60);

    int listsTop = in.y1 + 60;
    if (in.patternShown) {
        const int labelWidth = std::min(in.labelWidth, column);
        r.Label2 = QRect(0, listsTop, labelWidth, in.comboHeight);
        r.cmbFilePattern = QRect(labelWidth, listsTop, column - labelWidth, in.comboHeight);
        // QRect::bottom() is top + height - 1, hence the + 1: the lists start one gap below the
        // pattern row.
        listsTop = r.Label2.bottom() + 1 + SplitGap;
    }
    int listsBottom = in.height;
    if (in.contentsShown) {
        listsBottom = in.y2 - 100;
        r.imgVert2 = QRect(0, listsBottom, column, 100);
        r.lvContents = Span(0, in.y2, column, in.height);
    }
    int fileLeft = 0;
    if (in.extensionsShown) {
        // The file list is what the column is for: in a narrow column the extension list
        // gives up its width first, down to nothing.
        const int extensionWidth = std::clamp(column - MinimumFileListWidth, 0, in.extensionListWidth);
        r.lstXTN = Span(0, listsTop, extensionWidth, listsBottom);
        fileLeft = extensionWidth;
    }
    r.File1 = Span(fileLeft, listsTop, column - fileLeft, listsBottom);
    return r;
}

}  // namespace mirel
