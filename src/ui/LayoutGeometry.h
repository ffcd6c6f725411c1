#pragma once

#include <QRect>

namespace mirel {

// Positions and sizes are kept in twips, as the settings store them; 15 twips make a pixel
// at the widget boundary.
inline constexpr int TwipsPerPixel = 15;

// The main window's panes, computed in twips from the three split positions: X between
// the browser column and the text, Y1 and Y2 inside the column. Everything is relative to
// the window's inner area (between the menu bar and the status bar).

// Where a dragged splitter bar may go, for the wanted position p.
int ClampVerticalDrag(int p, int width);
int ClampUpperDrag(int p, int height, int y2);
int ClampLowerDrag(int p, int height, int y1);

// The corrections the layout makes to a split position.
int ClampSplitX(int x, int width);   // the text keeps at least 1500 twips
int ClampSplitY1(int y1, int height);

inline constexpr int MinimumWindowWidthTwips = 3000;
inline constexpr int DefaultSplitX = 3420;
inline constexpr int DefaultSplitY1 = 2970;
inline constexpr int DefaultSplitY2 = 6000;

struct LayoutInput {
    int width = 0;   // inner size
    int height = 0;
    int x = DefaultSplitX;
    int y1 = DefaultSplitY1;
    int y2 = DefaultSplitY2;
    bool browserShown = true;   // the whole browser column
    bool pathListShown = false; // path list instead of drive and directory lists
    bool patternShown = true;
    bool extensionsShown = true;
    bool contentsShown = false;
    int comboHeight = 330;      // of one combo box row
    int toolbarHeight = 450;
    int extensionListWidth = 900;
    int labelWidth = 750;
};

struct LayoutRects {
    QRect cmbBrowse, drvAllDrives, dirAllPath, lstPath;
    QRect imgVert, imgVert2, imgSplitter;
    QRect Label2, cmbFilePattern, lstXTN, File1, lvContents;
    QRect frameToolbar, txtNotes;
};

// Gap between a split position and the panes on either side of it.
inline constexpr int SplitGap = 40;

// The width the file list keeps beside the extension list (all of a narrower column).
inline constexpr int MinimumFileListWidth = 1200;

LayoutRects ComputeLayout(const LayoutInput& input);

}  // namespace mirel
