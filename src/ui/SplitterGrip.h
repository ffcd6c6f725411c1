#pragma once

#include <QWidget>
#include <functional>

namespace mirel {

// The grip of a splitter. Pressing it shows its drag bar, which follows the mouse within
// the limits `clamp` gives; releasing reports where the bar ended. Positions are in twips:
// the left edge for a vertical splitter, the top for a horizontal one.
class SplitterGrip : public QWidget {
    Q_OBJECT
public:
    SplitterGrip(Qt::Orientation orientation, QWidget* dragBar, QWidget* parent);

    void setClamp(std::function<int(int)> clamp) { m_clamp = std::move(clamp); }
    bool dragging() const { return m_dragging; }
    int positionTwips() const;

signals:
    void released(int positionTwips);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int wantedPosition(const QMouseEvent* event) const;
    void moveBar(int positionTwips);

    Qt::Orientation m_orientation;
    QWidget* m_bar;
    std::function<int(int)> m_clamp;
    bool m_dragging = false;
    int m_barTwips = 0;
};

}  // namespace mirel
