#pragma once

#include <QRect>

class QWidget;

namespace mirel {

// A rectangle computed in twips, in pixels.
QRect TwipsToPixels(const QRect& twips);

// Shows the control in the rectangle (in twips), or hides it.
void PlaceControl(QWidget* control, const QRect& twips, bool shown);

}  // namespace mirel
