// The main window's panes: the three splitters and what follows a resize.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QResizeEvent>
#include <QTreeWidget>

#include "app/FormGeometry.h"
#include "mainwindow/frmMirel.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "document/TextArea.h"
#include "ui/SplitterGrip.h"

namespace mirel {

namespace {

QRect ToPixels(const QRect& twips) {
    return QRect(twips.left() / TwipsPerPixel, twips.top() / TwipsPerPixel, twips.width() / TwipsPerPixel,
                 twips.height() / TwipsPerPixel);
}

void Place(QWidget* widget, const QRect& twips, bool shown) {
    widget->setVisible(shown);
    if (shown)
        widget->setGeometry(ToPixels(twips));
}

}  // namespace

LayoutInput frmMirel::CurrentLayoutInput() const {
    LayoutInput input = m_split;
    if (layout())
        layout()->activate();  // the inner area's size is only known once the window's layout has run
    input.width = m_inner->width() * TwipsPerPixel;
    input.height = m_inner->height() * TwipsPerPixel;
    input.browserShown = mnuViewPathAndFile->isChecked();
    input.pathListShown = PathListShown();
    input.patternShown = mnuViewXtnCombo->isChecked();
    input.extensionsShown = mnuViewXtnList->isChecked();
    input.contentsShown = false;
    input.comboHeight = cmbBrowse->sizeHint().height() * TwipsPerPixel;
    input.toolbarHeight = 30 * TwipsPerPixel;
    input.labelWidth = (Label2->sizeHint().width() + 8) * TwipsPerPixel;
    return input;
}

void frmMirel::ApplyLayout() {
    const LayoutInput in = CurrentLayoutInput();
    const LayoutRects r = ComputeLayout(in);
    const bool browser = in.browserShown;
    Place(cmbBrowse, r.cmbBrowse, browser);
    Place(drvAllDrives, r.drvAllDrives, browser && !in.pathListShown);
    Place(dirAllPath, r.dirAllPath, browser && !in.pathListShown);
    Place(lstPath, r.lstPath, browser && in.pathListShown);
    Place(imgVert, r.imgVert, browser);
    Place(Label2, r.Label2, browser && in.patternShown);
    Place(cmbFilePattern, r.cmbFilePattern, browser && in.patternShown);
    Place(lstXTN, r.lstXTN, browser && in.extensionsShown);
    Place(File1, r.File1, browser);
    Place(imgVert2, r.imgVert2, browser && in.contentsShown);
    Place(imgSplitter, r.imgSplitter, browser);
    Place(frameToolbar, r.frameToolbar, true);
    Place(txtNotes, r.txtNotes, true);
}

void frmMirel::SizeControls(int& x) {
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
    m_split.y2 = y2;
    ApplyLayout();
}

void frmMirel::Form_Resize() {
    if (isMinimized())
        return;
    if (layout())
        layout()->activate();
    const int innerHeight = m_inner->height() * TwipsPerPixel;
    int y1 = m_split.y1;
    SizeControlsVert(y1);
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
