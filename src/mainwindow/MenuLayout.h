#pragma once

#include <QList>
#include <QStringList>
#include <QStyle>

class QMenuBar;
class QObject;

namespace mirel {

// The main window's menus and toolbar, by name. Command sets create their actions under
// the object names listed here; the table alone decides where each one stands, so the
// order never depends on which command set was built first. A new feature adds its rows
// here and its command set to the main window, nothing more.

// A row that draws a line between groups of items.
inline constexpr const char* MenuSeparator = "-";

struct MenuColumn {
    const char* objectName;
    const char* title;
    QList<const char*> items;  // action object names, in menu order
};

const QList<MenuColumn>& MainMenuLayout();
// Submenus: a row of a menu that names one of these opens it, with its own rows.
const QList<MenuColumn>& SubMenuLayout();

struct ToolbarEntry {
    const char* objectName;
    const char* iconTheme;
    QStyle::StandardPixmap fallbackIcon;
    const char* toolTip;
};

const QList<ToolbarEntry>& ToolbarLayout();

// Fills the menu bar from the table with the actions found below `commands` by name.
// Returns the names of the rows no action answered (each such row is left out).
QStringList BuildMenuBar(QMenuBar* menuBar, const QObject& commands);

}  // namespace mirel
