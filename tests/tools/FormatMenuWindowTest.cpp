#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "document/TextArea.h"
#include "support/MainWindowDriver.h"

namespace mirel::test {
namespace {

class FormatMenuWindowTest : public MainWindowDriver {};

// In the main window a tool's result put back into the text area is an edit like typing:
// the file counts as changed and undo brings the text back.
TEST_F(FormatMenuWindowTest, AToolsResultInTheTextAreaIsAnEdit) {
    auto window = Start();
    Trigger(*window, "mnuTools3");  // output into the text area, not to the scrap paper
    Type(*window, "one\r\ntwo");
    window->session().TextModified = false;
    Trigger(*window, "mnuFormatCase_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*window)->text() == "ONE\r\nTWO\r\n"; }, 20000));
    EXPECT_TRUE(window->session().TextModified);
    Text(*window)->undo();
    EXPECT_EQ(Text(*window)->text(), "one\r\ntwo");
}

// The menus' keys reach their commands while the caret is in the text, where the editor
// would otherwise take them for itself.
TEST_F(FormatMenuWindowTest, ShortcutsWorkFromTheText) {
    auto window = Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Trigger(*window, "mnuTools3");  // output into the text area, not to the scrap paper
    Type(*window, "a\n  \nb");
    QWidget* editor = Text(*window)->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*window)->text() == "a\nb\n"; }, 20000));
    Text(*window)->setSelection(0, 0);
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_GT(Text(*window)->text().size(), QString("a\nb\n").size());
}

}  // namespace
}  // namespace mirel::test
