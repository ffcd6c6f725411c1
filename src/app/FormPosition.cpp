#include "app/FormPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "app/FormGeometry.h"
#include "ui/LayoutGeometry.h"

namespace mirel {

namespace {

// Position of the frame and size of the inside, so that a restore puts back what was saved.
FormGeometry GeometryInTwips(const QWidget* window) {
    const QPoint position = window->pos();
    const QSize size = window->size();
    return {position.x() * TwipsPerPixel, position.y() * TwipsPerPixel, size.width() * TwipsPerPixel,
            size.height() * TwipsPerPixel};
}

FormState StateOf(const QWidget* window) {
    if (window->isMinimized())
        return FormState::Minimized;
    if (window->isMaximized() || window->isFullScreen())
        return FormState::Maximized;
    return FormState::Normal;
}

}  // namespace

void RestoreFormPosition(QWidget* window, const QString& file, bool usePosition) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    QList<QRect> screens;
    for (const QScreen* each : QGuiApplication::screens()) {
        const QRect area = each->availableGeometry();
        screens << QRect(area.topLeft() * TwipsPerPixel, area.size() * TwipsPerPixel);
    }
    const FormGeometry geometry = FittedToScreens(
        RestoredFormGeometry(file, window->objectName(), usePosition, GeometryInTwips(window),
                             screenSize.width() * TwipsPerPixel, screenSize.height() * TwipsPerPixel),
        screens);
    const QPoint position(geometry.left / TwipsPerPixel, geometry.top / TwipsPerPixel);
    // The stored place is the frame's. Before the window exists on the screen, a move places
    // the frame; afterwards it would place the inside, and the window would creep by its
    // title bar at every start.
    if (QWindow* handle = window->windowHandle())
        handle->setFramePosition(position);
    else
        window->move(position);
    window->resize(geometry.width / TwipsPerPixel, geometry.height / TwipsPerPixel);
}

void SaveFormPosition(const QWidget* window, const QString& file) {
    SaveFormGeometry(file, window->objectName(), GeometryInTwips(window), StateOf(window));
}

void SetFormOnTop(QWidget* window, bool onTop) {
    // Changing the flags hides the window; it is shown again without taking the focus.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
}

}  // namespace mirel
