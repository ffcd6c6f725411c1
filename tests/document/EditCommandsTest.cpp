/*
 * Tests EditCommands on its own, with FakeMainWindow supplying the actions, text area, state and
 * scripted dialogs that the commands use. Each test triggers actions by object name, then checks
 * the text, the clipboard, the ini and the signals EditCommands emits.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/modConfig.h"
#include "document/TextArea.h"
#include "document/EditCommands.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The edit commands on their own, against a stand-in for the main window.
class EditCommandsTest : public ProgramDirTest {
protected:
    // The ini path is set and filled with defaults before any command stores a setting. The text
    // starts as the 8 characters "one\r\ntwo".
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
        fake.text->setText("one\r\ntwo");
    }
    void Trigger(const char* name) { fake.window.findChild<QAction*>(name)->trigger(); }

    FakeMainWindow fake;
    // Declared after fake, so members are built in that order and fake exists when commands is
    // built from it.
    EditCommands commands{fake};
};

// RestoreWordWrap applies the stored setting, which is off by default. The pop-up item toggles the
// menu item, and the change is stored. While a session is being restored, toggling changes the
// wrapping but leaves the stored 1 alone.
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

// Dropped text goes after a CRLF at the end, whatever the caret position.
TEST_F(EditCommandsTest, DroppedTextGoesAtTheEndOnALineOfItsOwn) {
    emit fake.text->textDropped("dropped");
    EXPECT_EQ(fake.text->text(), "one\r\ntwo\r\ndropped");
}

TEST_F(EditCommandsTest, EditMenuCommandsActOnTheText) {
    // Deleting the selection 0..3 removes "one", and undo brings it back.
    fake.text->setSelection(0, 3);
    Trigger("mnuEditDelete");
    EXPECT_EQ(fake.text->text(), "\r\ntwo");
    Trigger("mnuEditUndo");
    EXPECT_EQ(fake.text->text(), "one\r\ntwo");
    Trigger("mnuEditSelectAll");
    EXPECT_EQ(fake.text->selLength(), fake.text->length());

    fake.text->setText("");
    QGuiApplication::clipboard()->setText("old");
    Trigger("mnuEditSelectAndCopy");  // nothing to copy: the clipboard is emptied
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");

    // In read-only mode, none of the paste or delete commands changes the text.
    fake.state.ReadOnlyMode = true;
    QGuiApplication::clipboard()->setText("new");
    for (const char* command : {"mnuEditSelectAndPaste", "mnuEditPaste", "mnuPopUpTextBoxPaste", "mnuEditDelete"})
        Trigger(command);
    EXPECT_EQ(fake.text->text(), "");
}

// The second delivery of the same command is ignored until EditMenuOpening resets it. The first
// paste replaces "one" with X, and the next one inserts at the caret after it, giving "XX".
TEST_F(EditCommandsTest, PasteOnceLogsOnceUntilTheMenuOpensAgain) {
    QGuiApplication::clipboard()->setText("X");
    fake.text->setSelection(0, 3);
    Trigger("mnuEditPaste");
    Trigger("mnuEditPaste");  // the same command delivered twice
    EXPECT_EQ(fake.text->text(), "X\r\ntwo");
    EXPECT_EQ(logMessages().filter("Pasted text X").size(), 1);
    commands.EditMenuOpening();
    Trigger("mnuEditPaste");
    EXPECT_EQ(fake.text->text(), "XX\r\ntwo");
}

TEST_F(EditCommandsTest, PopupsExchangeTextWithTheScrapPaperAndChooseFonts) {
    // The scrap source is called when scrap text is inserted or used as a replacement.
    commands.setScrapTextSource([] { return QStringLiteral("scrap"); });
    QStringList sent;
    QList<int> fonts;
    QObject::connect(&commands, &EditCommands::sendToScrapPaper, [&](const QString& text) { sent << text; });
    QObject::connect(&commands, &EditCommands::fontChoiceRequested, [&](int choice) { fonts << choice; });
    Trigger("mnuPopUpTextBoxSendToScrap");
    // With no selection, the whole text is sent.
    EXPECT_EQ(sent, QStringList{"one\r\ntwo"});
    fake.text->setSelection(3, 0);
    // Inserting at the caret (position 3) gives "onescrap\r\ntwo"; the replace command then
    // replaces the whole text.
    Trigger("mnuPopUpTextBoxInsertFromScrap");
    EXPECT_EQ(fake.text->text(), "onescrap\r\ntwo");
    Trigger("mnuPopUpTextBoxReplaceWithScrap");
    EXPECT_EQ(fake.text->text(), "scrap");
    for (const char* item : {"mnuPopUpTextBoxFontSystem", "mnuPopUpTextBoxFontCourier", "mnuPopUpTextBoxFontMSSansSerif"})
        Trigger(item);
    // The three font items request choices 2, 1 and 0, in the order they are triggered.
    EXPECT_EQ(fonts, (QList<int>{2, 1, 0}));
}

// Toggling either wrap item and opening the edit menu both keep the pop-up check equal to the menu
// check and to the wrapping.
TEST_F(EditCommandsTest, PopupWrapCheckFollowsTheEditMenu) {
    auto* menuWrap = fake.window.findChild<QAction*>("mnuEditWrap");
    auto* popupWrap = fake.window.findChild<QAction*>("mnuPopUpTextBoxWrapText");
    Trigger("mnuEditWrap");
    commands.EditMenuOpening();
    EXPECT_EQ(popupWrap->isChecked(), menuWrap->isChecked());
    Trigger("mnuPopUpTextBoxWrapText");
    EXPECT_EQ(popupWrap->isChecked(), menuWrap->isChecked());
    EXPECT_EQ(fake.text->wordWrap(), menuWrap->isChecked());
}

TEST_F(EditCommandsTest, DroppedFilesPasteTheirContentsOnlyWithTheOptionOn) {
    WriteBytes(path("a.txt"), "contents");
    // With the option off, a dropped file inserts its path at the caret.
    Trigger("mnuOptionsOLEdrag");  // off: a dropped file is its name
    fake.text->setSelection(0, 0);
    emit fake.text->filesDropped({path("a.txt")});
    EXPECT_EQ(fake.text->text(), path("a.txt") + "one\r\ntwo");

    // Turning the option back on gives one notice. A dropped file then adds CRLF, its path, CRLF
    // and its contents after a Yes.
    Trigger("mnuOptionsOLEdrag");  // on again: told once what it does
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    EXPECT_EQ(fake.scripted.prompts()[0].kind, ScriptedDialogs::Kind::Notice);
    fake.text->setText("");
    fake.scripted.queue(MsgResult::Yes);
    emit fake.text->filesDropped({path("a.txt")});
    EXPECT_TRUE(fake.text->text().startsWith("\r\n" + path("a.txt") + "\r\ncontents\r\n"));
}

}  // namespace
}  // namespace mirel::test
