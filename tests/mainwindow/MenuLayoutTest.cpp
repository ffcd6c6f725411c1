#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/MenuLayout.h"
#include "support/MainWindowDriver.h"

namespace mirel::test {
namespace {

class MenuLayoutTest : public MainWindowDriver {};

void ExpectRowsInTableOrder(const QMenu& menu, const MenuColumn& column) {
    QStringList shown;
    for (QAction* action : menu.actions())
        shown << (action->isSeparator() ? QString(MenuSeparator) : action->objectName());
    QStringList listed;
    for (const char* item : column.items)
        listed << item;
    EXPECT_EQ(shown, listed) << column.objectName;
}

// The table alone places every item: each row finds its command, in table order, and no
// command set leaves an action of the menu bar unplaced.
TEST_F(MenuLayoutTest, EveryMenuRowIsACommandInTableOrder) {
    auto window = Start();
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), MainMenuLayout().size());
    for (qsizetype m = 0; m < menus.size(); ++m) {
        const MenuColumn& column = MainMenuLayout()[m];
        QMenu* menu = menus[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), column.objectName);
        EXPECT_EQ(menu->title(), column.title);
        ExpectRowsInTableOrder(*menu, column);
    }
}

// A row naming a submenu opens it, with its own rows in table order.
TEST_F(MenuLayoutTest, EverySubmenuHoldsItsRowsInTableOrder) {
    auto window = Start();
    for (const MenuColumn& submenu : SubMenuLayout()) {
        auto* menu = window->menuBar()->findChild<QMenu*>(submenu.objectName);
        ASSERT_NE(menu, nullptr) << submenu.objectName;
        EXPECT_EQ(menu->title(), submenu.title);
        ExpectRowsInTableOrder(*menu, submenu);
    }
}

}  // namespace
}  // namespace mirel::test
