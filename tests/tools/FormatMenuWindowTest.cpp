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
    Type(*window, "one\r\ntwo");
    window->session().TextModified = false;
    Trigger(*window, "mnuFormatCase_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*window)->text() == "ONE\r\nTWO\r\n"; }, 20000));
    EXPECT_TRUE(window->session().TextModified);
    Text(*window)->undo();
    EXPECT_EQ(Text(*window)->text(), "one\r\ntwo");
}

}  // namespace
}  // namespace mirel::test
