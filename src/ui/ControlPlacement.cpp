/*
 * Converts twips rectangles to pixels and shows or hides widgets in them.
 */
#include "ui/ControlPlacement.h"

#include <QWidget>

#include "ui/LayoutGeometry.h"

namespace mirel {

QRect TwipsToPixels(const QRect& twips) {
    // Integer division drops the remainder of each part: 100 twips become 6 pixels.
    return QRect(twips.left() / TwipsPerPixel, twips.top() / TwipsPerPixel, twips.width() / TwipsPerPixel,
                 twips.height() / TwipsPerPixel);
}

void PlaceControl(QWidget* control, const QRect& twips, bool shown) {
    control->setVisible(shown);
    if (shown)
        control->setGeometry(TwipsToPixels(twips));
}

}  // namespace mirel
