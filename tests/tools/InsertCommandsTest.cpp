/*
 * Tests of the Insert menu commands against FakeMainWindow: the caret and selection are set, any
 * dialog answer is queued in the scripted dialogs, the command's QAction is triggered, and the
 * text area is checked together with the prompts shown, the beeps and the refusal of a read-only
 * text.
 */
#include <QAction>
#include <QDateTime>
#include <QLocale>

#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "tools/InsertCommands.h"

namespace mirel::test {
namespace {

class InsertCommandsTest : public ProgramDirTest {
protected:
    void Trigger(const char* name) {
        auto* action = fake.window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // The text with the caret after its first `at` characters.
    void SetText(const QString& text, qint64 at, qint64 selected = 0) {
        fake.text->setText(text);
        // Selects `selected` characters from `at`; zero leaves just the caret.
        fake.text->setSelection(at, selected);
    }
    QString Text() const { return fake.text->text(); }

    FakeMainWindow fake;
    InsertCommands commands{fake};
};

TEST_F(InsertCommandsTest, BoxedTextUsesTheTextsOwnLineBreak) {
    const struct {
        QString text, result;
    } cases[] = {
        {"a\r\nb", "a\r\n---------\r\n  Hello  \r\n---------\r\nb"},
        {"a\nb", "a\n---------\n  Hello  \n---------\nb"},
        {"ab", "a---------\n  Hello  \n---------\nb"},
    };
    for (const auto& c : cases) {
        // The caret goes before 'b'; a text with no break gets LF, and the box goes in with no
        // break before it, hence "a---------".
        SetText(c.text, c.text.indexOf('b'));
        fake.scripted.queue(QString("Hello"));
        Trigger("mnuInsertMenu_4");
        EXPECT_EQ(Text(), c.result);
    }
    ASSERT_FALSE(fake.scripted.prompts().isEmpty());
    EXPECT_EQ(fake.scripted.prompts()[0].text, "Enter the Text to have framed in a box");
    EXPECT_EQ(fake.scripted.prompts()[0].title, "Inserting Boxed Text");

    SetText("ab", 1);
    // The queue is empty after the loop, so this prompt goes unanswered.
    Trigger("mnuInsertMenu_4");  // no answer: nothing inserted
    EXPECT_EQ(Text(), "ab");
}

TEST_F(InsertCommandsTest, ARichTextTakesTheInsertAtItsCaret) {
    ASSERT_TRUE(fake.text->loadFile(QStringLiteral(MIREL_FIXTURES "/text/formatted.rtf")));
    // The caret is moved to the start, so the box comes before the document's first words.
    fake.text->setSelection(0, 0);
    fake.scripted.queue(QString("Hi"));
    Trigger("mnuInsertMenu_4");
    EXPECT_TRUE(Text().startsWith("------\n  Hi  \n------\nHello bold world")) << Text().toStdString();
}

TEST_F(InsertCommandsTest, DateAndTimeReplaceTheSelection) {
    const auto stamp = [] {
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        return locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
               locale.toString(now.time(), QLocale::ShortFormat);
    };
    // From 3 and 8 long, the selection is "SELECTED", which the stamp replaces.
    SetText("on SELECTED.", 3, 8);
    // One stamp before and one after bracket the command, so a minute turning over in between
    // cannot fail the test.
    const QString before = stamp();
    Trigger("mnuInsertMenu_2");
    const QString after = stamp();
    EXPECT_TRUE(Text() == "on " + before + "." || Text() == "on " + after + ".") << Text().toStdString();
}

TEST_F(InsertCommandsTest, AFileIsInsertedEndingWithALineBreak) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString result;
    } cases[] = {
        {"no final break", "last", "last\r\n|x\r\ny"},
        {"own breaks kept", "one\ntwo\n", "one\ntwo\n|x\r\ny"},
        {"empty file", "", "|x\r\ny"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path("insert.txt"), c.bytes);
        // The caret at 0 puts the file before "|x", so the result shows what went in and whether a
        // break was added.
        SetText("|x\r\ny", 0);
        fake.scripted.queue(path("insert.txt"));
        Trigger("mnuInsertMenu_0");
        EXPECT_EQ(Text(), c.result);
    }
    const auto& picker = fake.scripted.prompts().last();
    EXPECT_EQ(picker.kind, ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(picker.title, "Inserting Text from File");
    // The file picker opens in the program directory, here the test's temporary one.
    EXPECT_EQ(picker.defaultText, ProgramPaths::programDirectory());

    // Clearing the queue leaves the picker unanswered, which counts as cancelling.
    fake.scripted.clear();
    Trigger("mnuInsertMenu_0");  // cancelled
    EXPECT_EQ(Text(), "|x\r\ny");
    fake.scripted.queue(path("missing.txt"));
    Trigger("mnuInsertMenu_0");
    EXPECT_EQ(fake.scripted.promptTexts().last(), "Cant load the file " + path("missing.txt"));
    EXPECT_EQ(Text(), "|x\r\ny");
}

TEST_F(InsertCommandsTest, APickedCharacterIsInsertedByItsSingleByteCode) {
    const struct {
        QString code, result;
    } cases[] = {{"65", "xAy"}, {"9", "x\ty"}, {"128", "x\u20acy"}, {"", "xy"}};
    // An empty code queues nothing, so the picker goes unanswered and nothing is inserted.
    for (const auto& c : cases) {
        SetText("xy", 1);
        if (!c.code.isEmpty())
            fake.scripted.queue(c.code);
        Trigger("mnuInsertMenu_5");
        EXPECT_EQ(Text(), c.result) << c.code.toStdString();
    }
    EXPECT_EQ(fake.scripted.prompts()[0].title, "ASCII Character Set");
}

TEST_F(InsertCommandsTest, AReadOnlyTextTakesNothing) {
    SetText("xy", 1);
    fake.text->setReadOnly(true);
    fake.scripted.queue(QString("Hello"));
    Trigger("mnuInsertMenu_4");
    Trigger("mnuInsertMenu_2");
    EXPECT_EQ(Text(), "xy");
    // Each command beeps once and returns before asking anything, even with an answer queued.
    EXPECT_EQ(fake.scripted.beeps(), 2);
    EXPECT_TRUE(fake.scripted.prompts().isEmpty());
}

}  // namespace
}  // namespace mirel::test
