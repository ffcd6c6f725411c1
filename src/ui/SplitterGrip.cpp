/*
 * A splitter grip widget. A left press puts the drag bar over the grip, and moves make the bar
 * follow the mouse through the optional clamp. The release hides the bar and emits released with
 * the bar's last position in twips.
 */
#include "ui/SplitterGrip.h"

#include <QMouseEvent>

#include "ui/LayoutGeometry.h"

namespace mirel {

SplitterGrip::SplitterGrip(Qt::Orientation orientation, QWidget* dragBar, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_bar(dragBar) {
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    m_bar->hide();
}

int SplitterGrip::positionTwips() const {
    return (m_orientation == Qt::Vertical ? x() : y()) * TwipsPerPixel;
}

int SplitterGrip::wantedPosition(const QMouseEvent* event) const {
    const QPoint offset = event->position().toPoint();
    // The event position is relative to the grip, so adding the grip's own x or y gives the
    // coordinate in the parent.
    const int pixels = m_orientation == Qt::Vertical ? x() + offset.x() : y() + offset.y();
    const int twips = pixels * TwipsPerPixel;
    return m_clamp ? m_clamp(twips) : twips;
}

void SplitterGrip::moveBar(int positionTwips) {
    m_barTwips = positionTwips;
    // Integer division truncates for display, but m_barTwips keeps the exact clamped value that
    // released reports.
    const int pixels = positionTwips / TwipsPerPixel;
    if (m_orientation == Qt::Vertical)
        m_bar->move(pixels, m_bar->y());
    else
        m_bar->move(m_bar->x(), pixels);
}

void SplitterGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // A thin bar over the grip, as wide (or high) as half of it.
    if (m_orientation == Qt::Vertical)
        m_bar->setGeometry(x(), y(), std::max(1, width() / 2), std::max(1, height() - 20 / TwipsPerPixel));
    else
        m_bar->setGeometry(x(), y(), std::max(1, width() - 20 / TwipsPerPixel), std::max(1, height() / 2));
    m_barTwips = positionTwips();
    m_bar->raise();
    m_bar->show();
}

void SplitterGrip::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        moveBar(wantedPosition(event));
}

void SplitterGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    moveBar(wantedPosition(event));
    // The release moves the bar once more, so the reported position matches where the button came
    // up.
    m_dragging = false;
    m_bar->hide();
    emit released(m_barTwips);
}

}  // namespace mirel
