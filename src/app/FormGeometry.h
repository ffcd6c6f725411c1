#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace mirel {

// A window's place and size in twips (15 twips to a pixel), as the settings keep them.
struct FormGeometry {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
};

enum class FormState { Normal = 0, Minimized = 1, Maximized = 2 };

// The geometry a window takes from its section of the settings file. A stored size of 0
// (or missing) gives three quarters of the screen when usePosition is set, else the
// current size; any size under 100 twips gives three quarters of the screen. A stored
// value that is not a 32-bit number keeps the current value.
FormGeometry RestoredFormGeometry(const QString& file, const QString& section, bool usePosition,
                                  const FormGeometry& current, qint32 screenWidth, qint32 screenHeight);

// The geometry made to fit the screens (their available areas, in twips): no larger than
// the screen it lands on, and, when its title bar would be on no screen, moved onto the
// nearest one. A window whose title bar is on a screen keeps its place.
FormGeometry FittedToScreens(const FormGeometry& geometry, const QList<QRect>& screens);

// Stores Height, Width, Left and Top for a normal window, and WindowState always.
void SaveFormGeometry(const QString& file, const QString& section, const FormGeometry& geometry, FormState state);

}  // namespace mirel
