/*
 * Turns a window's stored settings into a geometry and keeps it on a screen. RestoredFormGeometry
 * reads the four values through ReadIni and IniInteger. FittedToScreens then adjusts the result to
 * the available screen areas, and SaveFormGeometry writes the values back. All values are in
 * twips.
 */
#include "app/FormGeometry.h"

#include <algorithm>

#include "app/modConfig.h"

namespace mirel {

namespace {

// A size read the restoring way; nullopt when the stored text is no usable number.
std::optional<qint32> StoredSize(const QString& file, const QString& section, const char* key, bool usePosition,
                                 qint32 current, qint32 screen) {
    const std::optional<qint32> stored = IniInteger(ReadIni(file, section, QString::fromLatin1(key)));
    if (!stored)
        return std::nullopt;
    // For example, with a screen 15360 twips wide and a stored Width of 0 under usePosition, the
    // width is 15360/4*3 = 11520. A stored Width of 60 is under 100, so it also gives 11520.
    qint32 size = *stored;
    if (size == 0)
        size = usePosition ? screen / 4 * 3 : current;
    if (size < 100)
        size = screen / 4 * 3;
    return size;
}

// The strip along the top of a window that must be on a screen for the user to reach the
// title bar: its height, and how much of its width is enough to grab it.
constexpr qint64 TitleBarTwips = 450;
constexpr qint64 GrabWidthTwips = 1500;

QRect TitleBar(const FormGeometry& g) {
    // The bar starts at the window's top-left corner; a width of at least 1 keeps the rectangle
    // from being empty for a zero-width window.
    return QRect(g.left, g.top, std::max<qint32>(g.width, 1), static_cast<int>(TitleBarTwips));
}

qint64 DistanceSquared(const QRect& screen, const QPoint& point) {
    // Each axis gives zero when the point lies within the screen's span there. right() and
    // bottom() are the last pixel inside. qint64 keeps the squares of large twip values from
    // overflowing.
    const qint64 dx = point.x() < screen.left() ? screen.left() - point.x()
                      : point.x() > screen.right() ? point.x() - screen.right() : 0;
    const qint64 dy = point.y() < screen.top() ? screen.top() - point.y()
                      : point.y() > screen.bottom() ? point.y() - screen.bottom() : 0;
    return dx * dx + dy * dy;
}

}  // namespace

FormGeometry FittedToScreens(const FormGeometry& geometry, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return geometry;
    FormGeometry g = geometry;
    const QRect bar = TitleBar(g);
    const QRect* target = nullptr;
    // The first screen in list order that shows enough of the bar wins. Enough means at least 1500
    // twips of it, or all of it when the window is narrower; for example, a 1000-twip window needs
    // all 1000.
    for (const QRect& screen : screens) {
        const QRect reachable = screen.intersected(bar);
        if (!reachable.isEmpty() && reachable.width() >= std::min<qint64>(GrabWidthTwips, bar.width())) {
            target = &screen;
            break;
        }
    }
    const bool reachable = target != nullptr;
    // When no screen shows enough of the bar, the screen nearest the top-left corner is taken. A
    // corner inside a screen has distance 0, and a tie goes to the earlier screen.
    if (!target) {
        const QPoint corner(g.left, g.top);
        target = &screens.first();
        for (const QRect& screen : screens)
            if (DistanceSquared(screen, corner) < DistanceSquared(*target, corner))
                target = &screen;
    }
    // The size is always capped by the chosen screen, and the lower bound of 1 also lifts zero or
    // negative stored sizes.
    g.width = std::clamp<qint32>(g.width, 1, std::max(1, target->width()));
    g.height = std::clamp<qint32>(g.height, 1, std::max(1, target->height()));
    if (!reachable) {
        // Only an unreachable window is moved. Since the width already fits, the upper bound is
        // never below the lower one, and the window ends up wholly on the screen.
        g.left = std::clamp<qint32>(g.left, target->left(), target->left() + target->width() - g.width);
        g.top = std::clamp<qint32>(g.top, target->top(), target->top() + target->height() - g.height);
    }
    return g;
}

FormGeometry RestoredFormGeometry(const QString& file, const QString& section, bool usePosition,
                                  const FormGeometry& current, qint32 screenWidth, qint32 screenHeight) {
    FormGeometry geometry = current;
    geometry.height = StoredSize(file, section, "Height", usePosition, current.height, screenHeight)
                          .value_or(current.height);
    geometry.width = StoredSize(file, section, "Width", usePosition, current.width, screenWidth)
                         .value_or(current.width);
    if (usePosition) {
        geometry.left = IniInteger(ReadIni(file, section, QStringLiteral("Left"))).value_or(current.left);
        geometry.top = IniInteger(ReadIni(file, section, QStringLiteral("Top"))).value_or(current.top);
    } else {
        // Without usePosition, the stored Left and Top are not read and the window goes to 0,0.
        geometry.left = 0;
        geometry.top = 0;
    }
    return geometry;
}

void SaveFormGeometry(const QString& file, const QString& section, const FormGeometry& geometry, FormState state) {
    // A minimized or maximized window leaves the last normal geometry in the file, and only the
    // state changes.
    if (state == FormState::Normal) {
        WriteIni(section, QStringLiteral("Height"), QString::number(geometry.height), file);
        WriteIni(section, QStringLiteral("Width"), QString::number(geometry.width), file);
        WriteIni(section, QStringLiteral("Left"), QString::number(geometry.left), file);
        WriteIni(section, QStringLiteral("Top"), QString::number(geometry.top), file);
    }
    WriteIni(section, QStringLiteral("WindowState"), QString::number(static_cast<int>(state)), file);
}

}  // namespace mirel
