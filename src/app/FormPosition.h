#pragma once

#include <QString>

class QWidget;

namespace mirel {

// Window geometry kept in the settings file, in the section named after the window's
// object name (for example "frmMirel").
void RestoreFormPosition(QWidget* window, const QString& file, bool usePosition);
void SaveFormPosition(const QWidget* window, const QString& file);

// Keeps the window above all others, or lets it go back among them.
void SetFormOnTop(QWidget* window, bool onTop);

}  // namespace mirel
