/*
 * Exercises the scrap paper window through ScrapCommands against FakeMainWindow, which supplies
 * the main window's actions, its state and a queue of scripted answers to prompts. Each test opens
 * the window by menu or by setting text, switches tabs, triggers the window's actions by object
 * name and closes it. Closing deletes the window later, so Close flushes deferred deletes before
 * checking that the window is gone. Only then are the results of closing read: the window's place
 * in the settings file and the tab definitions in scratch.ini.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>

#include "app/modConfig.h"
#include "scrap/ScrapCommands.h"
#include "scrap/frmClipboard.h"
#include "support/FakeMainWindow.h"
#include "support/MainWindowDriver.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The scrap paper window and its commands, against a stand-in for the main window.
class ScrapWindowTest : public ProgramDirTest {
protected:
    // Each test gets its own settings file created with defaults; closing a shown window stores
    // its place there.
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
    }
    // Null once the window has been closed and deleted.
    frmClipboard* Window() { return scrap.ScrapWindow(); }
    QTabBar* Tabs() { return Window()->findChild<QTabBar*>("tabClip"); }
    TextArea* Clip() { return Window()->findChild<TextArea*>("txtClip"); }
    QStringList TabNames() {
        QStringList names;
        for (int index = 0; index < Tabs()->count(); ++index)
            names << Tabs()->tabText(index);
        return names;
    }
    void Trigger(const char* name) { Window()->findChild<QAction*>(name)->trigger(); }
    void Close() {
        Window()->close();
        // The window is removed by a deferred delete; sending those events now makes the deletion
        // happen before Window() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Window(), nullptr);
    }

    FakeMainWindow fake;
    ScrapCommands scrap{fake};
};

TEST_F(ScrapWindowTest, AFirstOpeningShowsThreeScratchPadsAndClosingWritesThem) {
    fake.window.findChild<QAction*>("mnuViewScrapWindow")->trigger();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->windowTitle(), "Scrap Paper for Mirel");
    EXPECT_EQ(TabNames(), QStringList({"Scratch Pad 1", "Scratch Pad 2", "Scratch Pad 3"}));
    // Opening alone writes no definitions file; it appears only on close.
    EXPECT_FALSE(QFile::exists(path("scratch.ini")));
    Close();
    EXPECT_NE(ReadIni(fake.state.IniFileName, "frmClipboard", "Width"), "");
    const QList<QByteArray> lines = ReadBytes(path("scratch.ini")).split('\n');
    // Splitting at LF gives eight parts: the header, a blank line, the section, a blank line, the
    // three tabs and the empty part after the final line end. Each part keeps its CR.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("; SCRATCH.INI created by "));
    EXPECT_EQ(lines[1], "\r");
    EXPECT_EQ(lines[2], "[TabDefinitions]\r");
    EXPECT_EQ(lines[4], "Scratch Pad 1," + path("~scratchpad001.tmp").toUtf8() + ",FREE,\r");
    EXPECT_EQ(lines[6], "Scratch Pad 3," + path("~scratchpad003.tmp").toUtf8() + ",FREE,\r");
}

TEST_F(ScrapWindowTest, EachTabKeepsItsTextAcrossSwitchesAndOpenings) {
    // Setting text while there is no window opens one without showing it.
    scrap.SetScrapText("first");  // opens the window hidden
    EXPECT_FALSE(Window()->isVisible());
    // Switching tabs writes the text of the tab being left to its file, and the new tab starts
    // empty.
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(ReadBytes(path("~scratchpad001.tmp")), "first");
    EXPECT_EQ(scrap.ScrapText(), "");
    // Undo right after a switch brings back nothing.
    Window()->findChild<QAction*>("mnuClipUndo")->trigger();
    EXPECT_EQ(scrap.ScrapText(), "");
    scrap.SetScrapText("second");
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(scrap.ScrapText(), "first");
    Window()->findChild<QAction*>("mnuClipUndo")->trigger();  // nothing of another tab comes back
    EXPECT_EQ(scrap.ScrapText(), "first");
    scrap.SetScrapText("first, edited");
    // Closing keeps the shown text too, and the end of the program closes a hidden window.
    scrap.CloseScrapPaper();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window that was never shown stores no width in the settings file.
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "frmClipboard", "Width"), "");  // never shown: no place stored
    // Reading the text after closing shows that each tab's text came back from its file.
    EXPECT_EQ(scrap.ScrapText(), "first, edited");
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(scrap.ScrapText(), "second");
}

TEST_F(ScrapWindowTest, TabsAreAddedRenamedAndRemovedEachWithItsOwnFile) {
    scrap.mnuViewScrapWindow_Click();
    fake.scripted.queue(QString("Notes"));
    Trigger("popupTabsAdd");
    EXPECT_EQ(TabNames(), QStringList({"Scratch Pad 1", "Scratch Pad 2", "Scratch Pad 3", "Notes"}));
    // Adding a tab prompts under the rename title; the new tab is appended without being selected.
    EXPECT_EQ(Tabs()->currentIndex(), 0);  // the new tab is not selected
    EXPECT_EQ(fake.scripted.prompts().last().text, "Enter the name of the Tab");
    EXPECT_EQ(fake.scripted.prompts().last().title, "Rename Tab");
    Tabs()->setCurrentIndex(3);
    scrap.SetScrapText("notes text");
    Tabs()->setCurrentIndex(2);
    // Leaving tab 4 wrote its text to ~tab4.tmp, the first free tab file.
    EXPECT_EQ(ReadBytes(path("~tab4.tmp")), "notes text");

    fake.scripted.queue(QString("with, comma"));
    Trigger("mnuTabsRename");
    // A name with a comma is refused with a message that mentions the comma, and the tab keeps its
    // old name.
    EXPECT_EQ(Tabs()->tabText(2), "Scratch Pad 3");
    EXPECT_TRUE(fake.scripted.promptTexts().last().contains("comma")) << fake.scripted.promptTexts().last().toStdString();
    fake.scripted.queue(QString("Third"));
    Trigger("mnuTabsRename");
    EXPECT_EQ(Tabs()->tabText(2), "Third");

    // Removing the second tab leaves every other tab with its own text.
    scrap.SetScrapText("third text");
    Tabs()->setCurrentIndex(1);
    Trigger("popupTabsRemove");
    // Removing the selected second tab selects the tab that took its place, and that tab shows its
    // own text.
    EXPECT_EQ(TabNames(), QStringList({"Scratch Pad 1", "Third", "Notes"}));
    EXPECT_EQ(scrap.ScrapText(), "third text");
    Tabs()->setCurrentIndex(2);
    EXPECT_EQ(scrap.ScrapText(), "notes text");
    fake.scripted.queue(QString("Fifth"));
    // There are three tabs again, yet Notes still holds ~tab4.tmp, so Fifth gets ~tab5.tmp.
    Trigger("popupTabsAdd");  // three tabs now, but ~tab4.tmp is taken
    Close();
    const QByteArray definitions = ReadBytes(path("scratch.ini"));
    EXPECT_TRUE(definitions.contains("\r\nThird," + path("~scratchpad003.tmp").toUtf8() + ",FREE,\r\nNotes," +
                                     path("~tab4.tmp").toUtf8() + ",FREE,\r\nFifth," + path("~tab5.tmp").toUtf8()))
        << definitions.toStdString();
    // The removed tab is not written back.
    EXPECT_FALSE(definitions.contains("Scratch Pad 2"));
}

TEST_F(ScrapWindowTest, DroppedFilesFillAnEmptyTabAndNameIt) {
    WriteBytes(path("dropped.txt"), "one\r\ntwo");
    scrap.mnuViewScrapWindow_Click();
    emit Clip()->filesDropped({path("dropped.txt")});
    // Dropping a file on an empty tab fills the tab with the file's text plus two CRLFs and names
    // the tab after the file.
    EXPECT_EQ(scrap.ScrapText(), "one\r\ntwo\r\n\r\n");
    EXPECT_EQ(Tabs()->tabText(0), "dropped.txt");

    Tabs()->setCurrentIndex(1);
    scrap.SetScrapText("kept");
    emit Clip()->filesDropped({path("dropped.txt")});
    // On a tab that already has text, the file's text is added after a CRLF and the tab keeps its
    // name.
    EXPECT_EQ(scrap.ScrapText(), "kept\r\none\r\ntwo\r\n\r\n");
    EXPECT_EQ(Tabs()->tabText(1), "Scratch Pad 2");

    fake.scripted.queue(MsgResult::No);
    // Dropping several files asks first, and answering No leaves the text unchanged.
    emit Clip()->filesDropped({path("dropped.txt"), path("dropped.txt"), path("dropped.txt")});
    EXPECT_EQ(fake.scripted.promptTexts().last(), "Copy contents from 3 files into Textbox?");
    EXPECT_EQ(scrap.ScrapText(), "kept\r\none\r\ntwo\r\n\r\n");

    emit Clip()->textDropped("dropped text");
    // Dropped text is also added after a CRLF.
    EXPECT_TRUE(scrap.ScrapText().endsWith("\r\ndropped text"));
}

TEST_F(ScrapWindowTest, AStatusColoursTheTextAndIsWrittenBackFree) {
    WriteBytes(path("scratch.ini"), "[TabDefinitions]\r\nLocked," + path("a.tmp").toUtf8() + ",LOCKED\r\nFree," +
                                        path("b.tmp").toUtf8() + ",FREE\r\n");
    scrap.mnuViewScrapWindow_Click();
    // The LOCKED tab takes the palette's button colour as its background, and the FREE tab a pale
    // yellow.
    EXPECT_EQ(Clip()->backColor(), Window()->palette().color(QPalette::Button));
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Clip()->backColor(), QColor(255, 255, 216));
    Close();
    // The status is not kept: the locked tab is written back as FREE.
    EXPECT_TRUE(ReadBytes(path("scratch.ini")).contains("\r\nLocked," + path("a.tmp").toUtf8() + ",FREE,\r\n"));
}

TEST_F(ScrapWindowTest, TextGoesBetweenTheScrapPaperAndTheMainWindow) {
    scrap.SendToScrapPaper("tool output");
    // Sending text to the scrap paper also shows the window.
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(scrap.ScrapText(), "tool output");

    Trigger("mnuClipSendToMirel");
    EXPECT_EQ(fake.text->text(), "tool output");
    fake.text->setText("main text");
    Trigger("mnuClipGetFromMirel");
    EXPECT_EQ(scrap.ScrapText(), "main text");

    Trigger("mnuClipClear");
    Trigger("mnuClipSelectAndCopy");
    // Clearing and then copying leaves an empty clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");

    Trigger("mnuDEBUG");
    // The debug action replaces the text with the tab listing.
    EXPECT_TRUE(scrap.ScrapText().startsWith("glbTotalClipboardTabs = 3\r\nTAB # 1  " + path("~scratchpad001.tmp")));
    // Loading and docking stay disabled.
    EXPECT_FALSE(Window()->findChild<QAction*>("mnuClipLoad")->isEnabled());
    EXPECT_FALSE(Window()->findChild<QAction*>("mnuTabDockWindow")->isEnabled());
}

}  // namespace
}  // namespace mirel::test

namespace mirel::test {
namespace {

class ScrapPaperRestartTest : public MainWindowDriver {};

// Runs the real main window twice. Text set on the second tab of a hidden scrap paper at exit is
// there after the next start, and the first tab stays empty.
TEST_F(ScrapPaperRestartTest, TheScrapPaperKeepsItsTabsAndTextsAcrossRestarts) {
    auto window = Start();
    Trigger(*window, "mnuViewScrapWindow");
    auto* scrap = window->findChild<frmClipboard*>("frmClipboard");
    ASSERT_NE(scrap, nullptr);
    scrap->findChild<QTabBar*>("tabClip")->setCurrentIndex(1);
    scrap->SetScrapText("kept until the next start");
    scrap->hide();  // a hidden scrap paper is kept too
    Trigger(*window, "mnuFileExit");

    window = Start();
    Trigger(*window, "mnuViewScrapWindow");
    scrap = window->findChild<frmClipboard*>("frmClipboard");
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->ScrapText(), "");
    scrap->findChild<QTabBar*>("tabClip")->setCurrentIndex(1);
    EXPECT_EQ(scrap->ScrapText(), "kept until the next start");
}

}  // namespace
}  // namespace mirel::test
