#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/modConfig.h"
#include "document/EditCommands.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The edit commands on their own, against a stand-in for the main window.
class EditCommandsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
        fake.text->setText("one\r\ntwo");
    }
    void Trigger(const char* name) { fake.window.findChild<QAction*>(name)->trigger(); }

    FakeMainWindow fake;
    EditCommands commands{fake};
};

TEST_F(EditCommandsTest, WrappingFollowsTheMenuAndIsStoredUnlessRestoring) {
    commands.RestoreWordWrap();  // the defaults: no wrapping
    EXPECT_FALSE(fake.text->wordWrap());
    Trigger("mnuPopUpTextBoxWrapText");  // the pop-up item works the menu item
    EXPECT_TRUE(fake.text->wordWrap());
    EXPECT_TRUE(fake.window.findChild<QAction*>("mnuEditWrap")->isChecked());
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "text", "wordwrap"), "1");

    fake.state.RestoringSession = true;
    Trigger("mnuEditWrap");
    EXPECT_FALSE(fake.text->wordWrap());
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "text", "wordwrap"), "1");
}

TEST_F(EditCommandsTest, WholeTextCopiedOrReplacedThroughTheClipboard) {
    Trigger("mnuPopUpTextBoxSelectAndCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\r\ntwo");
    QGuiApplication::clipboard()->setText("pasted");
    Trigger("mnuPopUpTextBoxSelectAndPaste");
    EXPECT_EQ(fake.text->text(), "pasted");
}

TEST_F(EditCommandsTest, DroppedTextGoesAtTheEndOnALineOfItsOwn) {
    emit fake.text->textDropped("dropped");
    EXPECT_EQ(fake.text->text(), "one\r\ntwo\r\ndropped");
}

}  // namespace
}  // namespace mirel::test
