/*
 * Tests of the Format menu commands against FakeMainWindow: each command is triggered through its
 * QAction, its tool runs in the background through the commands' runner, and the test waits for
 * the runner to stop before checking the text area, status panel, scripted prompts and log. The
 * cases cover one undoable edit per result, a locked text and a beep for a second command while a
 * tool runs, and results dropped after a stop, a failure or a change underneath.
 */
#include <QAction>
#include <QTest>
#include <new>

#include "app/BackgroundJob.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "tools/FormatCommands.h"

namespace mirel::test {
namespace {

// The Format menu against a stand-in for the main window, whose DisplayOutputResults puts
// the result into the text area.
class FormatCommandsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // Error messages name this file, so the failed-tool test builds its expected text from the
        // same path.
        fake.state.TempFileName = path("mirel.tmp");
    }
    void Trigger(const char* name) {
        auto* action = fake.window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // Runs the command and waits for its tool to end.
    void Run(const char* name) {
        Trigger(name);
        // Triggering only starts the tool; the wait of up to 20 seconds keeps the event loop
        // running, so the finished result can reach the text area.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !commands.runner().isRunning(); }, 20000));
    }
    QString Text() const { return fake.text->text(); }
    QString Status() const { return fake.status->panelText("Status"); }
    // A text long enough that its tool is still at work when the test looks.
    static QString LongText() { return QString("apple pie\r\nplum\r\n").repeated(2000000); }

    FakeMainWindow fake;
    // Declared after `fake`, and members are built in declaration order, so the window exists when
    // the commands are built on it.
    FormatCommands commands{fake};
};

TEST_F(FormatCommandsTest, AToolsResultReplacesTheTextAsOneUndoableEdit) {
    fake.text->setText("one\r\ntwo");
    int changes = 0;
    QObject::connect(fake.text, &TextArea::textChanged, [&] { ++changes; });
    Run("mnuFormatCase_0");
    EXPECT_EQ(Text(), "ONE\r\nTWO\r\n");
    // A single textChanged signal shows the result went in as one replacement, which one undo then
    // reverts whole.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Status(), "Done");
    fake.text->undo();
    EXPECT_EQ(Text(), "one\r\ntwo");
}

TEST_F(FormatCommandsTest, EachCommandRunsItsTool) {
    struct Case {
        const char* command;
        QString before, after;
    };
    // Line-ending conversions keep the lines as they are, while the other tools end every line,
    // the last included, with the text's break, hence the added final break in several results.
    const Case cases[] = {
        {"mnuFormatLF", "a\r\nb", "a\nb"},
        {"mnuFormatCR", "a\nb", "a\rb"},
        {"mnuFormatCRLF", "a\nb", "a\r\nb"},
        {"mnuFormatCase_1", "A\nB", "a\nb\n"},
        {"mnuFormatDelLeadingWhiteSpace", " a \n", "a \n\n"},
        {"mnuFormatDelTrailingWhiteSpace", " a \n", " a\n\n"},
        {"mnuFormatDelBothWhiteSpace", "\t a \t", "a\n"},
        {"mnuFormatRemoveSpecialChar_0", "a\r\nb", "a  b"},
        {"mnuFormatRemoveSpecialChar_3", "a\tb", "ab"},
        {"mnuFormatRemoveSpecialChar_4", QString::fromLatin1("ab\x01word\x02", 8), "word\n"},
        {"mnuFormatDeleteLines_7", "a\n  \nb", "a\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fake.text->setText(c.before);
        Run(c.command);
        EXPECT_EQ(Text(), c.after);
    }
    EXPECT_TRUE(fake.scripted.prompts().isEmpty());
}

TEST_F(FormatCommandsTest, ARichTextIsWorkedOnAsItsPlainText) {
    ASSERT_TRUE(fake.text->loadFile(QStringLiteral(MIREL_FIXTURES "/text/formatted.rtf")));
    ASSERT_TRUE(fake.text->isRich());
    Run("mnuFormatCase_0");
    // The tool works on the plain text, so the result carries one more break than that plain text,
    // and undo brings the plain text back.
    EXPECT_EQ(Text(), "HELLO BOLD WORLD\nSECOND LINE\n\n");
    fake.text->undo();
    EXPECT_EQ(Text(), "Hello bold world\nSecond line\n");
}

TEST_F(FormatCommandsTest, ConvertingADosTextToDosAsksFirst) {
    fake.text->setText("a\r\nb");
    fake.scripted.queue(MsgResult::Yes);
    Run("mnuFormatCRLF");
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    EXPECT_EQ(fake.scripted.prompts()[0].title, "File is already contains vbCrLf");
    // Answering Yes converts anyway: every LF gets a CR put before it, so the existing CR LF
    // becomes CR CR LF.
    EXPECT_EQ(Text(), "a\r\r\nb");
    EXPECT_EQ(logMessages().last(), "Converting file to DOS format");

    // No hands the text on unchanged: the output still receives it.
    fake.text->setText("a\r\nb");
    int changes = 0;
    QObject::connect(fake.text, &TextArea::textChanged, [&] { ++changes; });
    // Nothing is queued this time; the text comes back unchanged and still arrives as one change.
    Run("mnuFormatCRLF");
    EXPECT_EQ(Text(), "a\r\nb");
    EXPECT_EQ(changes, 1);
}

TEST_F(FormatCommandsTest, RemovingLinesAsksForTheTextAndStopsOnAnEmptyAnswer) {
    fake.text->setText("apple pie\nplum\napple");
    // With nothing queued the prompt gets no answer, and the command stops before any tool runs.
    Run("mnuFormatDeleteLines_0");  // unanswered: nothing happens
    EXPECT_EQ(Text(), "apple pie\nplum\napple");
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    EXPECT_EQ(fake.scripted.prompts()[0].text, "Enter Text to perform Bulk Line Remove");
    EXPECT_EQ(fake.scripted.prompts()[0].title, "Removing Lines from Text File");

    const struct {
        const char* command;
        QString kept;
    } cases[] = {
        {"mnuFormatDeleteLines_0", "plum\n"},
        {"mnuFormatDeleteLines_1", "apple pie\napple\n"},
        {"mnuFormatDeleteLines_5", "apple\n"},
    };
    for (const auto& c : cases) {
        fake.text->setText("apple pie\nplum\napple");
        // Each run uses up one queued answer, so "apple" is queued anew; mode 0 drops the lines
        // containing it, mode 1 keeps only those, and mode 5 keeps only the line ending in it.
        fake.scripted.queue(QString("apple"));
        Run(c.command);
        EXPECT_EQ(Text(), c.kept) << c.command;
    }
}

TEST_F(FormatCommandsTest, SpecialCharactersOfAProgramFileAreLeftAlone) {
    fake.text->setText("MZ\tbinary");
    fake.state.glbFilename = "/bin/Setup.Exe";
    // The file name ends in .Exe, so the command refuses: the text stays, and one warning goes
    // both to a prompt and to the log.
    Run("mnuFormatRemoveSpecialChar_3");
    EXPECT_EQ(Text(), "MZ\tbinary");
    const QString warning =
        "Removing any characters from a EXE or DLL file will destroy it and cause you lots of problems. You can "
        "right click on any file to view its strings";
    EXPECT_EQ(fake.scripted.promptTexts(), QStringList{warning});
    EXPECT_EQ(logMessages().last(), warning);
}

TEST_F(FormatCommandsTest, APickedCharacterIsRemovedAndNoPickChangesNothing) {
    fake.text->setText("a;b;c");
    Run("mnuFormatRemoveSpecialChar_5");  // nothing picked
    EXPECT_EQ(Text(), "a;b;c");
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    // The prompt shown is the character picker, not a text question.
    EXPECT_EQ(fake.scripted.prompts()[0].kind, ScriptedDialogs::Kind::Character);

    fake.scripted.queue(QString("59"));  // ";"
    Run("mnuFormatRemoveSpecialChar_5");
    EXPECT_EQ(Text(), "abc");
}

TEST_F(FormatCommandsTest, WhileAToolRunsTheTextTakesNoTypingAndNoSecondTool) {
    fake.text->setText(LongText());
    Trigger("mnuFormatCase_0");
    ASSERT_TRUE(commands.runner().isRunning());
    EXPECT_TRUE(fake.text->isReadOnly());
    Trigger("mnuFormatCase_1");
    // The second command is refused with a beep, not queued, and the first tool's upper-case
    // result is what arrives.
    EXPECT_EQ(fake.scripted.beeps(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !commands.runner().isRunning(); }, 20000));
    EXPECT_FALSE(fake.text->isReadOnly());
    EXPECT_TRUE(Text().startsWith("APPLE PIE\r\nPLUM\r\n"));
}

TEST_F(FormatCommandsTest, AStoppedToolChangesNothing) {
    const QString text = LongText();
    fake.text->setText(text);
    Trigger("mnuFormatCase_0");
    // A stopped tool leaves the original text, same length and still lower-case, unlocks it, and
    // still updates the status bar.
    commands.runner().Stop();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !commands.runner().isRunning(); }, 20000));
    EXPECT_EQ(Text().size(), text.size());
    EXPECT_TRUE(Text().startsWith("apple pie"));
    EXPECT_FALSE(fake.text->isReadOnly());
    EXPECT_TRUE(fake.calls.contains("UpdateStatusBar"));
}

TEST_F(FormatCommandsTest, AResultIsNotUsedOnceTheTextChangedUnderTheTool) {
    fake.text->setText(LongText());
    Trigger("mnuFormatCase_0");
    // Replacing the text while the tool runs makes its result stale, so the result is discarded.
    fake.text->setText("set by another command");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !commands.runner().isRunning(); }, 20000));
    EXPECT_EQ(Text(), "set by another command");

    fake.text->setText(LongText());
    Trigger("mnuFormatCase_0");
    fake.state.glbFilename = "/elsewhere/other.txt";  // the browser moved on to another file
    ASSERT_TRUE(QTest::qWaitFor([this] { return !commands.runner().isRunning(); }, 20000));
    // A change of the current file name drops the result too, so the original lower-case text
    // stays.
    EXPECT_TRUE(Text().startsWith("apple pie"));
}

TEST_F(FormatCommandsTest, AFailedToolDeliversNothingAndSaysWhy) {
    fake.text->setText("kept");
    // Runs a job straight through the runner with a body that throws; the two message pieces serve
    // the prompt and the log.
    commands.runner().Run(
        "kept", [](const QString&, JobContext&) -> QString { throw std::bad_alloc(); },
        {" occurred while trying to Remove Lines from file ", " occurred while trying to Remove Lines from file  "});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !commands.runner().isRunning(); }, 20000));
    EXPECT_EQ(Text(), "kept");
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    const QString reason = QString::fromLocal8Bit(std::bad_alloc().what());
    // The prompt uses the first piece (one blank before the file name), the log the second (two
    // blanks); each is followed by CR LF and the exception's own text.
    EXPECT_EQ(fake.scripted.prompts()[0].text,
              "Error #7 occurred while trying to Remove Lines from file " + path("mirel.tmp") + "\r\n" + reason);
    EXPECT_EQ(logMessages().join("\r\n"),
              "Error #7 occurred while trying to Remove Lines from file  " + path("mirel.tmp") + "\r\n" + reason);
    EXPECT_FALSE(fake.text->isReadOnly());
}

}  // namespace
}  // namespace mirel::test
