#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

#include "browse/PathLists.h"
#include "browse/frmBrowseFolders.h"
#include "browse/frmSetupPathList.h"
#include "support/MainWindowDriver.h"

namespace mirel::test {
namespace {

// Controls that others are still naming; each comes off this list once it has its name.
const QStringList NotYetNamed = {};

bool IsInputControl(const QWidget* widget) {
    if (qobject_cast<const QScrollBar*>(widget))
        return false;  // part of the list or text it scrolls
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

bool IsExcepted(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (NotYetNamed.contains(at->objectName()))
            return true;  // the control itself, or a part inside it (the text area's editor)
    return false;
}

bool HasLabel(const QWidget& window, const QWidget* widget) {
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->buddy() == widget; });
}

// The controls of the window that a keyboard reaches or that take input, and that a
// screen reader would announce without a name: what it hears is the accessible name Qt
// gives them (their own, their caption, or their label's).
QStringList UnnamedControls(QWidget& window) {
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || IsExcepted(widget))
            continue;
        if (qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;  // the text box of an editable combo answers for the combo
        if (!(widget->focusPolicy() & Qt::TabFocus) && !IsInputControl(widget))
            continue;
        // Qt lets a combo box without a name announce its current entry, which is a value,
        // not what the box is for.
        const bool valueAsName = qobject_cast<QComboBox*>(widget) && widget->accessibleName().isEmpty() &&
                                 !HasLabel(window, widget);
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (valueAsName || !accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                       : widget->objectName());
    }
    return unnamed;
}

class AccessibleNamesTest : public MainWindowDriver {};

TEST_F(AccessibleNamesTest, EveryControlHasANameAScreenReaderCanSay) {
    ASSERT_TRUE(QDir(dir()).mkdir("empty"));
    WriteBytes(path("Work.pth"), (path("empty") + "/\r\n").toUtf8());
    auto window = Start();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(UnnamedControls(*window), QStringList()) << "drives and folders shown";
    ChoosePathList(*window, "Work.pth");
    EXPECT_EQ(UnnamedControls(*window), QStringList()) << "a path list shown";
    // The status panels say which panel speaks before what it says.
    ClickPathEntry(*window, 0);
    WaitForBrowser(*window);  // the count of the files comes from the background
    const struct {
        const char* key;
        QString name;
    } panels[] = {
        {"Status", "Status: Browsing Directory for files matching '*.*'"},
        {"FileName", "File name: " + path("empty") + "/"},
        {"Total", "Total: 0 bytes in 0 files"},
    };
    for (const auto& [key, name] : panels) {
        const QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(Find<QLabel>(*window, key));
        EXPECT_EQ(panel->text(QAccessible::Name), name) << key;
    }

    Trigger(*window, "mnuViewScrapWindow");
    auto* scrap = window->findChild<QWidget*>("frmClipboard");
    ASSERT_NE(scrap, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scrap));
    EXPECT_EQ(UnnamedControls(*scrap), QStringList()) << "scrap paper";

    frmSetupPathList setup(dialogs, PathListSetup{dir(), "Work.pth", {dir() + "/"}});
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    EXPECT_EQ(UnnamedControls(setup), QStringList()) << "path list set-up";

    PickedPath = dir();
    frmBrowseFolders picker;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(UnnamedControls(picker), QStringList()) << "folder picker";
}

}  // namespace
}  // namespace mirel::test
