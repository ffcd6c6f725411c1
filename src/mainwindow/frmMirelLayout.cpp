// The main window's panes: the three splitters and what follows a resize.

#include <QFrame>
#include <QLayout>
#include <QResizeEvent>
#include <algorithm>

#include "app/SessionState.h"
#include "browse/BrowserPane.h"
#include "contents/ContentsPane.h"
#include "document/TextArea.h"
#include "mainwindow/frmMirel.h"
#include "ui/ControlPlacement.h"
#include "ui/SplitterGrip.h"

namespace mirel {

LayoutInput frmMirel::CurrentLayoutInput() const {
    LayoutInput input = m_split;
    if (layout())
        layout()->activate();  // the inner area's size is only known once the window's layout has run
    // Pixel sizes are turned into twips, the unit ComputeLayout and m_split use.
    input.width = m_inner->width() * TwipsPerPixel;
    input.height = m_inner->height() * TwipsPerPixel;
    m_browser->FillLayoutInput(input);
    input.contentsShown = m_contents->IsShown();
    input.toolbarHeight = 30 * TwipsPerPixel;
    return input;
}

void frmMirel::ApplyLayout() {
    const LayoutInput in = CurrentLayoutInput();
    // Each control is placed from one computed set of rectangles. The second vertical grip is
    // shown only with the contents pane.
    const LayoutRects r = ComputeLayout(in);
    const bool browser = in.browserShown;
    m_browser->PlaceControls(r, in);
    PlaceControl(imgVert, r.imgVert, browser);
    PlaceControl(imgVert2, r.imgVert2, browser && in.contentsShown);
    m_contents->PlaceControls(r.lvContents, browser);
    PlaceControl(imgSplitter, r.imgSplitter, browser);
    PlaceControl(frameToolbar, r.frameToolbar, true);
    PlaceControl(txtNotes, r.txtNotes, true);
}

void frmMirel::SizeControls(int& x) {
    // The position is clamped and written back through the reference, so the caller sees the value
    // actually used.
    x = ClampSplitX(x, m_inner->width() * TwipsPerPixel);
    m_split.x = x;
    ApplyLayout();
}

void frmMirel::SizeControlsVert(int& y1) {
    y1 = ClampSplitY1(y1, m_inner->height() * TwipsPerPixel);
    m_split.y1 = y1;
    ApplyLayout();
}

void frmMirel::SizeControlsVert2(int& y2) {
    // This position is not clamped here. ContentsShown and Form_Resize bound it before calling.
    m_split.y2 = y2;
    ApplyLayout();
}

void frmMirel::ContentsHidden(bool storeSplit) {
    if (storeSplit)
        WriteSetting(m_session, QStringLiteral("Screen"), QStringLiteral("LowerVertSplit"), QString::number(m_split.y2));
    ApplyLayout();
}

// The pane comes back where it was left, with room above it for the file list and below it
// for a few entries.
void frmMirel::ContentsShown() {
    int y2 = m_split.y2;
    if (const QString stored = ReadSetting(m_session, QStringLiteral("Screen"), QStringLiteral("LowerVertSplit"));
        !stored.isEmpty())
        y2 = stored.toInt();
    // Example: y1 = 2000, a stored 4000 and an inner height of 6000 twips give max(4000, 5000) =
    // 5000, then min(5000, 3500) = 3500. The lower bound wins over the upper one.
    y2 = std::max(y2, m_split.y1 + 3000);
    y2 = std::min(y2, m_inner->height() * TwipsPerPixel - 2500);
    SizeControlsVert2(y2);
}

void frmMirel::Form_Resize() {
    if (isMinimized())
        return;
    if (layout())
        layout()->activate();
    const int innerHeight = m_inner->height() * TwipsPerPixel;
    int y1 = m_split.y1;
    SizeControlsVert(y1);
    // At least 1600 twips are kept below the lower split when the window shrinks.
    if (m_split.y2 + 1600 > innerHeight) {
        int y2 = innerHeight - 1600;
        SizeControlsVert2(y2);
    }
    int x = m_split.x;
    SizeControls(x);
}

void frmMirel::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

}  // namespace mirel
