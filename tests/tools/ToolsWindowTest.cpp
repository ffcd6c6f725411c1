/*
 * Drives the Tools menu of a running main window whose last session points at a docs folder
 * holding a small text page and a small binary file. Commands are triggered by action name, and
 * each test waits on ToolsCommands::WaitForTools before looking at the result. While mnuTools3 is
 * checked the result lands on the scrap paper; otherwise it replaces the text. Dialog answers are
 * queued on the scripted dialogs before the command that asks for them, and the prompts shown are
 * compared word for word.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/modConfig.h"
#include "document/TextArea.h"
#include "scrap/frmClipboard.h"
#include "support/MainWindowDriver.h"
#include "tools/ToolsCommands.h"

namespace mirel::test {
namespace {

// The Tools menu in the running main window, with its output to the text area or to the
// scrap paper.
class ToolsWindowTest : public MainWindowDriver {
protected:
    void SetUp() override {
        MainWindowDriver::SetUp();
        // Every test opens files from this docs folder, so it must exist before Start.
        ASSERT_TRUE(QDir(dir()).mkpath("docs"));
        docs = path("docs");
        WriteBytes(docs + "/page.txt", "<b>see</b> http://a.example/x and\r\nmail joe@example.org\r\n");
        // The explicit length of 12 keeps the NUL and the bytes after it, which a plain C string
        // would cut short. That leaves 'abc' and 'defgh' as the only printable runs.
        WriteBytes(docs + "/data.bin", QByteArray("\x01\x02" "abc\0defgh\x05", 12));
    }
    std::unique_ptr<frmMirel> Start() {
        // A fresh default ini each time, with the session path set to docs so that ClickFile finds
        // the files there.
        CreateDefaultIni(path("mirel.ini"));
        return MainWindowDriver::Start(Settings{{"last_session/glbPathname", docs}});
    }
    // Runs a Tools command and waits until its result is delivered.
    static void RunTool(frmMirel& window, const char* action) {
        Trigger(window, action);
        // Triggering only starts the tool, so the test waits here for the result.
        window.findChild<ToolsCommands*>("ToolsCommands")->WaitForTools();
    }
    static QString ScrapText(frmMirel& window) {
        auto* scrap = window.findChild<frmClipboard*>("frmClipboard");
        // A marker in place of the text when the scrap paper is missing or hidden, so a failed
        // comparison shows which of the two happened.
        return scrap && scrap->isVisible() ? scrap->ScrapText() : QStringLiteral("<no scrap paper>");
    }

    QString docs;
};

TEST_F(ToolsWindowTest, OutputGoesToTheScrapPaperUntilTheSwitchIsTurnedOff) {
    auto window = Start();
    ClickFile(*window, "page.txt");
    const QString original = Text(*window)->text();
    // The default ini starts with output sent to the scrap paper.
    EXPECT_TRUE(Checked(*window, "mnuTools3"));
    RunTool(*window, "mnuTools5");
    // The page's CR LF breaks carry through into the output, while the text itself stays as loaded
    // and unmodified.
    EXPECT_EQ(ScrapText(*window), "http://a.example/x\r\n");
    RunTool(*window, "mnuTools6");
    EXPECT_EQ(ScrapText(*window), "joe@example.org\r\n");
    EXPECT_EQ(Text(*window)->text(), original);
    EXPECT_FALSE(window->session().TextModified);

    // Turning it off tells once what it does; "Dont ask me again" keeps it quiet.
    dialogs.queue(NoticeAnswer{true});
    Trigger(*window, "mnuTools3");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].kind, ScriptedDialogs::Kind::Notice);
    EXPECT_EQ(dialogs.prompts()[0].title, "Turning off \r\n'Send output to Scrap Paper' ");
    EXPECT_EQ(dialogs.prompts()[0].text,
              "When you perform commands such as 'remove lines', extract URLs, etc, the output can be sent to Scrap "
              "Paper.");
    // Turning it back on and off again brings no second notice.
    Trigger(*window, "mnuTools3");
    Trigger(*window, "mnuTools3");
    EXPECT_EQ(dialogs.prompts().size(), 1);
    EXPECT_FALSE(Checked(*window, "mnuTools3"));

    // Now the output takes the text's place as one edit.
    RunTool(*window, "mnuTools7");
    // The tags are gone but the text and its CR LF breaks stay. A single undo brings the whole
    // original back.
    EXPECT_EQ(Text(*window)->text(), "see http://a.example/x and\r\nmail joe@example.org\r\n");
    EXPECT_TRUE(window->session().TextModified);
    Text(*window)->undo();
    EXPECT_EQ(Text(*window)->text(), original);
}

TEST_F(ToolsWindowTest, TheToolKeysReachTheMenuFromTheText) {
    auto window = Start();
    window->show();
    QApplication::setActiveWindow(window.get());
    Trigger(*window, "mnuTools3");  // output into the text, so no other window takes the keys
    // Ctrl+U, Ctrl+T and Ctrl+L are the editor's own keys too (Ctrl+L would cut the line).
    const std::pair<Qt::Key, const char*> cases[] = {
        {Qt::Key_U, "http://a.example/x"},
        {Qt::Key_T, "see http://a.example/x and"},
        {Qt::Key_L, "001 at line 0002  int main(void)"},
        {Qt::Key_E, "joe@example.org"},
    };
    // Each key starts from the same LF text. Since the output replaces the text, only its start is
    // checked; Ctrl+L finds main on the second line as entry 001.
    for (const auto& [key, output] : cases) {
        Text(*window)->setText("<b>see</b> http://a.example/x and\nint main(void)\nmail joe@example.org\n");
        Text(*window)->editor()->setFocus();
        QTest::keyClick(Text(*window)->editor(), key, Qt::ControlModifier);
        window->findChild<ToolsCommands*>("ToolsCommands")->WaitForTools();
        EXPECT_TRUE(Text(*window)->text().startsWith(output)) << Text(*window)->text().toStdString();
    }
}

TEST_F(ToolsWindowTest, ARichTextIsReadAndReplacedAsItsPlainText) {
    WriteBytes(docs + "/page.rtf", "{\\rtf1\\ansi {\\b see} http://r.example/x\\par <i>tag</i>}");
    auto window = Start();
    ClickFile(*window, "page.rtf");
    ASSERT_TRUE(Text(*window)->isRich());
    // The plain text of a rich document is read with LF breaks, so the URL line ends in LF.
    RunTool(*window, "mnuTools5");
    EXPECT_EQ(ScrapText(*window), "http://r.example/x\n");
    Trigger(*window, "mnuTools3");
    RunTool(*window, "mnuTools7");
    // Stripping the tags replaces the plain text but keeps the document rich.
    EXPECT_TRUE(Text(*window)->isRich());
    EXPECT_EQ(Text(*window)->text().trimmed(), "see http://r.example/x\ntag");
}

TEST_F(ToolsWindowTest, OutputMeantForAReadOnlyTextGoesToTheScrapPaper) {
    CreateDefaultIni(path("mirel.ini"));
    // The read-only setting is given here directly, in place of the fixture's Start.
    auto window = MainWindowDriver::Start(Settings{{"last_session/glbPathname", docs}, {"TextEditor/ReadOnly", "1"}});
    ClickFile(*window, "page.txt");
    const QString original = Text(*window)->text();
    Trigger(*window, "mnuTools3");
    ASSERT_FALSE(Checked(*window, "mnuTools3"));
    // With the switch off the output would replace the text, but for a read-only text it goes to
    // the scrap paper instead and nothing is marked modified.
    RunTool(*window, "mnuTools7");
    EXPECT_EQ(Text(*window)->text(), original);
    EXPECT_FALSE(window->session().TextModified);
    EXPECT_EQ(ScrapText(*window), "see http://a.example/x and\r\nmail joe@example.org\r\n");
}

TEST_F(ToolsWindowTest, OutputMeantForTheTextIsDroppedWhenTheTextChangedMeanwhile) {
    auto window = Start();
    ClickFile(*window, "page.txt");
    Trigger(*window, "mnuTools3");
    Trigger(*window, "mnuTools10");
    // The text changes after the tool has started and before its result is delivered. The test
    // then checks that the delivered result is not applied over the newer text.
    Text(*window)->setText("typed while the tool ran");
    window->findChild<ToolsCommands*>("ToolsCommands")->WaitForTools();
    EXPECT_EQ(Text(*window)->text(), "typed while the tool ran");
}

TEST_F(ToolsWindowTest, StringViewsWriteBesideTheFileAndShowIt) {
    auto window = Start();
    RunTool(*window, "mnuTools0");
    // Without a selected file the command only shows this notice.
    EXPECT_EQ(dialogs.promptTexts(), QStringList{"Select a file from the list first"});
    EXPECT_EQ(dialogs.prompts()[0].title, "No File Selected");

    ClickFile(*window, "data.bin");
    RunTool(*window, "mnuTools0");
    // Only 'defgh' is long enough to keep. The new .str file then becomes the current file.
    EXPECT_EQ(ReadBytes(docs + "/data.bin.str"), "defgh\r\n");
    EXPECT_EQ(window->session().glbFilename, docs + "/data.bin.str");

    ClickFile(*window, "data.bin");
    window->findChild<QAction*>("mnuPopupFileView2")->trigger();  // the file list's pop-up
    window->findChild<ToolsCommands*>("ToolsCommands")->WaitForTools();
    // The pop-up's view keeps 'abc' and 'defgh' as one line across the NUL, where mnuTools0
    // dropped 'abc'.
    EXPECT_EQ(ReadBytes(docs + "/data.bin.str"), "abcdefgh\r\n");  // a NUL keeps the line open
    auto* filePopup = window->findChild<QMenu*>("mnuPopupFile");
    ASSERT_NE(filePopup, nullptr);
    EXPECT_TRUE(filePopup->actions().contains(window->findChild<QAction*>("mnuPopupFileView")));
}

TEST_F(ToolsWindowTest, AStringViewThatFailsSaysWhyAndShowsNothing) {
    auto window = Start();
    ClickFile(*window, "data.bin");
    ASSERT_TRUE(QFile::remove(docs + "/data.bin"));  // gone behind the program's back
    RunTool(*window, "mnuTools0");
    // The message puts a blank before the closing quote after the path. The dialog then puts CR LF
    // before the error, while the log puts a blank there.
    const QString start = "An error occurred while extracting the strings from the file '" + docs + "/data.bin '";
    EXPECT_EQ(dialogs.promptTexts(), QStringList{start + "\r\nErr#2 = Not a regular file"});
    EXPECT_EQ(logMessages().last(), start + " Err#2 = Not a regular file");
    // A failed view writes no .str file and keeps the selection on the binary file.
    EXPECT_FALSE(QFile::exists(docs + "/data.bin.str"));
    EXPECT_EQ(window->session().glbFilename, docs + "/data.bin");
}

TEST_F(ToolsWindowTest, ALargeBinaryFileIsViewedOnlyWhenTheUserAgrees) {
    WriteBytes(docs + "/big.bin", QByteArray(250001, 'x'));
    auto window = Start();
    ClickFile(*window, "big.bin");
    dialogs.queue(MsgResult::No);
    RunTool(*window, "mnuTools0");
    // The size is shown with thousands separators.
    EXPECT_EQ(dialogs.promptTexts().last(),
              "This file is 250,001 bytes long, and it may take a LONG time to process. Are you sure you want to "
              "continue?");
    EXPECT_FALSE(QFile::exists(docs + "/big.bin.str"));
    dialogs.queue(MsgResult::Yes);
    RunTool(*window, "mnuTools0");
    // With Yes the 250,001 bytes form one run, giving 250,001 bytes plus CR LF.
    EXPECT_EQ(ReadBytes(docs + "/big.bin.str").size(), 250003);
}

TEST_F(ToolsWindowTest, ConvertingAnEditedFileSavesItFirstOnYes) {
    auto window = Start();
    ClickFile(*window, "page.txt");
    Type(*window, "A & B ");
    dialogs.queue(MsgResult::No);
    RunTool(*window, "mnuTools8");
    // No here cancels the conversion outright, so no page is written.
    EXPECT_EQ(dialogs.promptTexts().last(), "Do you want to save changes before converting a HTML version ?");
    EXPECT_FALSE(QFile::exists(docs + "/page.txt.html"));

    dialogs.queue(MsgResult::Yes);
    RunTool(*window, "mnuTools8");
    // Yes saves the typed text into page.txt before converting. The page then carries the escaped,
    // linked text and becomes the current file.
    EXPECT_TRUE(ReadBytes(docs + "/page.txt").startsWith("A & B <b>see</b>"));
    const QByteArray page = ReadBytes(docs + "/page.txt.html");
    EXPECT_TRUE(page.contains("A &amp; B &lt;b&gt;see&lt;/b&gt; <a href=\"http://a.example/x\">http://a.example/x</a> "
                              "and<BR>\r\n"))
        << page.toStdString();
    EXPECT_EQ(window->session().glbFilename, docs + "/page.txt.html");
}

}  // namespace
}  // namespace mirel::test
