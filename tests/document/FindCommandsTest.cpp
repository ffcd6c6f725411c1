/*
 * These tests drive the find, find next, find all, go to line and search dialog commands by
 * triggering named QActions on a FakeMainWindow. Afterwards they check the selection, the
 * highlighted runs, the shared state fields, the scripted prompts and the beeps. Answers to
 * prompts are queued on fake.scripted before a command runs, and the prompts actually asked are
 * read back afterwards. SetUp gives every test a default settings file and the same short text,
 * with no search range set. Find all may finish after its trigger returns, so FindAll waits for
 * commands.findingAll() to turn false before any marks are read.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/modConfig.h"
#include "document/FindCommands.h"
#include "document/FindLogic.h"
#include "document/frmSearch.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// Joins name onto the text fixtures folder named by the MIREL_FIXTURES macro.
QString Fixture(const QString& name) { return QStringLiteral(MIREL_FIXTURES "/text/") + name; }

// Find, find next, find all and go to line on their own, against a stand-in for the main
// window, with a file shown.
class FindCommandsTest : public ProgramDirTest {
protected:
    // The settings file must be set and filled with defaults before commands read or store options
    // such as FindRegex. In the text shown here, "cat" starts at 4, 13 and 21, and the text is 24
    // characters long.
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
        ShowText("one cat, two cats; a cat");
    }
    // Resets FindEnd to 0 and TextModified to false, so each newly shown text starts with no
    // search range and counts as unedited.
    void ShowText(const QByteArray& bytes) {
        WriteBytes(path("shown.txt"), bytes);
        fake.text->loadFile(path("shown.txt"));
        fake.state.glbFilename = path("shown.txt");
        fake.state.FindEnd = 0;
        fake.state.TextModified = false;
    }
    // The action must exist under exactly this object name on the fake window, because findChild
    // returns null otherwise.
    void Trigger(const char* name) { fake.window.findChild<QAction*>(name)->trigger(); }
    // The answer is queued first because the command asks for its search text as soon as it is
    // triggered.
    void FindAll(const QString& text) {
        fake.scripted.queue(text);
        Trigger("mnuEditFindAll");
        // Waits up to 10 seconds for the search to finish, then handles pending events so that
        // anything posted as it ended is applied before marks are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !commands.findingAll(); }, 10000));
        QApplication::processEvents();
    }
    // Returns the start of each highlighted run: a position counts when it is highlighted and the
    // one before it is not. Marks over 4–6, 13–15 and 21–23 give {4, 13, 21}, while two touching
    // marks would show as a single start.
    QList<qint64> Marked() const {
        QList<qint64> starts;
        for (qint64 at = 0; at < fake.text->length(); ++at)
            if (fake.text->isHighlighted(at) && (at == 0 || !fake.text->isHighlighted(at - 1)))
                starts << at;
        return starts;
    }
    // Uses searchDialog() directly, so the dialog must already have been opened, for example by
    // mnuEditFind.
    template <class Control>
    Control* InDialog(const char* name) {
        return commands.searchDialog()->findChild<Control*>(QString::fromLatin1(name));
    }

    // fake is declared first, so it is built before commands, which is constructed from it, and
    // destroyed after it.
    FakeMainWindow fake;
    FindCommands commands{fake};
};

// With "aa" in "aaaa", each press starts one position past the previous match, giving 0, 1 and 2.
// The fourth press finds nothing from 3, so the selection stays at 2 and the command beeps once.
TEST_F(FindCommandsTest, FindNextFindsOverlappingOccurrencesThenBeeps) {
    ShowText("aaaa");
    fake.state.FindText = "aa";
    fake.state.FindEnd = 4;
    QList<qint64> selected;
    for (int press = 0; press < 4; ++press) {
        Trigger("mnuEditFindNext");
        selected << fake.text->selStart();
    }
    EXPECT_EQ(selected, (QList<qint64>{0, 1, 2, 2}));
    EXPECT_EQ(fake.scripted.beeps(), 1);
    EXPECT_FALSE(fake.state.TextModified);
}

// The selection (4, 3) covers "cat". With no search set up, find next opens the dialog with that
// text, and the range runs from 4 to the end of the text.
TEST_F(FindCommandsTest, FindNextWithNoSearchSetUpOpensTheSearchDialog) {
    fake.text->setSelection(4, 3);
    Trigger("mnuEditFindNext");
    ASSERT_NE(commands.searchDialog(), nullptr);
    EXPECT_TRUE(commands.searchDialog()->isVisible());
    EXPECT_TRUE(fake.state.SearchDialogOpen);
    EXPECT_EQ(InDialog<QLineEdit>("txtSearch")->text(), "cat");  // the selection is what to find
    EXPECT_EQ(fake.state.FindText, "cat");
    EXPECT_EQ(fake.state.FindStart, 4);
    EXPECT_EQ(fake.state.FindEnd, fake.text->length());
    EXPECT_EQ(InDialog<QLabel>("lblPos")->text(), SearchRangeText(4, fake.text->length()));
    EXPECT_EQ(InDialog<QLabel>("lblFile")->text(), path("shown.txt"));
    commands.searchDialog()->close();
    EXPECT_FALSE(fake.state.SearchDialogOpen);
}

// Without a shown file there is nothing to search locally, so find asks for the power search with
// empty text and shows no prompt.
TEST_F(FindCommandsTest, FindWithNoFileAsksForThePowerSearch) {
    fake.state.glbFilename.clear();
    QStringList asked;
    QObject::connect(&commands, &FindCommands::powerSearchRequested, [&](const QString& text) { asked << text; });
    Trigger("mnuEditFind");
    EXPECT_EQ(asked, QStringList{""});
    EXPECT_TRUE(fake.scripted.prompts().isEmpty());
}

// The caret sits at 3 with nothing selected. Marks land on 4, 13 (the "cat" inside "cats") and 21,
// and the caret returns to 3 afterwards.
TEST_F(FindCommandsTest, FindAllMarksEveryOccurrenceWithoutAnEdit) {
    fake.text->setSelection(3, 0);
    FindAll("cat");
    EXPECT_EQ(Marked(), (QList<qint64>{4, 13, 21}));
    EXPECT_EQ(fake.scripted.prompts()[0].text, "Enter search text to be highlighted");
    EXPECT_EQ(fake.scripted.prompts()[0].title, "Find all and Highlight");
    EXPECT_EQ(fake.text->selStart(), 3);  // the caret is back where it was
    EXPECT_EQ(fake.text->selLength(), 0);
    EXPECT_FALSE(fake.state.TextModified);
    EXPECT_FALSE(fake.state.SearchDialogOpen);
    EXPECT_EQ(fake.text->text(), "one cat, two cats; a cat");

    // Find next takes the mark off the occurrence it reaches.
    fake.state.FindText = "cat";
    Trigger("mnuEditFindNext");
    EXPECT_EQ(Marked(), (QList<qint64>{13, 21}));
}

// Whole word drops the "cat" in "cats" at 13, leaving 4 and 21.
TEST_F(FindCommandsTest, FindAllAppliesTheSearchOptionsAndMayFindNothing) {
    fake.state.FindOptions = FindWholeWord;
    FindAll("cat");
    EXPECT_EQ(Marked(), (QList<qint64>{4, 21}));

    ShowText("nothing here");
    fake.text->setSelection(5, 0);
    FindAll("cat");
    EXPECT_TRUE(Marked().isEmpty());
    EXPECT_EQ(fake.text->selStart(), 5);

    // No search starts at all, so findingAll() is already false right after the trigger.
    fake.scripted.queue(QString());  // an empty answer searches nothing
    Trigger("mnuEditFindAll");
    EXPECT_FALSE(commands.findingAll());
}

// The word searched for is whatever comes before the first space in the rich text's plain content,
// so it is sure to occur at least once.
TEST_F(FindCommandsTest, FindAllInRichTextKeepsTheDocumentUnchanged) {
    fake.text->loadFile(Fixture("formatted.rtf"));
    const QString before = fake.text->text();
    const QString word = before.section(' ', 0, 0).trimmed();
    ASSERT_FALSE(word.isEmpty());
    FindAll(word);
    EXPECT_FALSE(Marked().isEmpty());
    EXPECT_FALSE(fake.state.TextModified);
    EXPECT_EQ(fake.text->text(), before);
}

// Inserting "x" at the caret shifts the first "cat" from 4 to 5, which still lies inside the range
// ending at 10. Find next must leave TextModified set.
TEST_F(FindCommandsTest, TypingThenFindNextLeavesTheTextChanged) {
    fake.state.FindText = "cat";
    fake.state.FindEnd = 10;
    fake.text->replaceSelection("x");
    fake.state.TextModified = true;
    Trigger("mnuEditFindNext");
    EXPECT_TRUE(fake.state.TextModified);
    EXPECT_EQ(fake.text->selStart(), 5);
}

// 500 lines separated by CR LF, with the final CR LF chopped so that exactly 500 lines remain. The
// window is shown and sized so that the view has a real height for firstVisibleLine.
TEST_F(FindCommandsTest, GoToLineShowsThatLineAtTheTop) {
    QByteArray text;
    for (int line = 1; line <= 500; ++line)
        text += "line " + QByteArray::number(line) + "\r\n";
    ShowText(text.chopped(2));
    fake.window.resize(600, 400);
    fake.text->setGeometry(0, 0, 600, 400);
    fake.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fake.window));

    fake.scripted.queue(QStringLiteral("120"));
    Trigger("mnuEditGotoLine");
    EXPECT_EQ(fake.scripted.prompts()[0].defaultText, "1");
    EXPECT_EQ(fake.scripted.prompts()[0].title, "Goto Line");
    // Line numbers are 1-based in the prompt but 0-based in the view, so asking for 120 puts line
    // index 119 at the top.
    EXPECT_EQ(fake.text->firstVisibleLine(), 119);
    EXPECT_EQ(fake.text->selStart(), 0);
    EXPECT_EQ(fake.status->panelText("Total"), " Jumped to Line 120 of 500 lines)");

    // Not a line number: nothing moves and nothing is said.
    fake.text->setSelection(fake.text->positionFromLine(9), 0);
    fake.scripted.queue(QStringLiteral("ten"));
    Trigger("mnuEditGotoLine");
    // The prompt's default is the caret's line plus one, so the caret at line index 9 offers "10".
    EXPECT_EQ(fake.scripted.prompts().last().defaultText, "10");
    EXPECT_EQ(fake.text->selStart(), fake.text->positionFromLine(9));

    fake.scripted.queue(QStringLiteral("99999"));  // as far as the view goes
    Trigger("mnuEditGotoLine");
    EXPECT_GT(fake.text->firstVisibleLine(), 119);
}

// Each \par ends a paragraph, and go to line counts paragraphs in rich text, so asking for 100
// shows paragraph index 99 at the top.
TEST_F(FindCommandsTest, GoToLineInRichTextCountsItsParagraphs) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int line = 1; line <= 300; ++line)
        rtf += "line " + QByteArray::number(line) + "\\par ";
    rtf += "}";
    WriteBytes(path("long.rtf"), rtf);
    ASSERT_TRUE(fake.text->loadFile(path("long.rtf")));
    ASSERT_TRUE(fake.text->isRich());
    fake.window.resize(600, 400);
    fake.text->setGeometry(0, 0, 600, 400);
    fake.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fake.window));
    fake.scripted.queue(QStringLiteral("100"));
    Trigger("mnuEditGotoLine");
    EXPECT_EQ(fake.text->firstVisibleLine(), 99);
    EXPECT_EQ(fake.text->selStart(), 0);
}

// "a cat and a cat" is 15 characters long, with "cat" at 2 and 12. The third click finds nothing,
// beeps once and leaves the selection on 12, with FindStart at the end of the text.
TEST_F(FindCommandsTest, TheSearchDialogStepsThroughOccurrences) {
    ShowText("a cat and a cat");
    Trigger("mnuEditFind");
    frmSearch* dialog = commands.searchDialog();
    InDialog<QLineEdit>("txtSearch")->setText("cat");
    auto* find = InDialog<QPushButton>("Command1_0");
    QList<qint64> found;
    for (int click = 0; click < 3; ++click) {
        find->click();
        found << fake.text->selStart();
    }
    EXPECT_EQ(found, (QList<qint64>{2, 12, 12}));
    EXPECT_EQ(fake.scripted.beeps(), 1);
    EXPECT_EQ(fake.state.FindStart, 15);
    EXPECT_EQ(InDialog<QLabel>("lblPos")->text(), "Byte Position 15 of 15");

    InDialog<QPushButton>("Command1_3")->click();  // Top
    EXPECT_EQ(fake.state.FindStart, 0);
    find->click();
    EXPECT_EQ(fake.text->selStart(), 2);

    // With match case on, "CAT" matches nothing, so the click beeps. The option is stored as
    // FindMatchCase, and the dialog stays open.
    InDialog<QCheckBox>("chkCase")->setChecked(true);
    InDialog<QLineEdit>("txtSearch")->setText("CAT");
    find->click();
    EXPECT_EQ(fake.scripted.beeps(), 2);
    EXPECT_EQ(fake.state.FindOptions, FindMatchCase);
    EXPECT_TRUE(dialog->isVisible());
}

// Each case lists start and length pairs for every click until the first beep. With case on,
// "id=7" has only one digit and "id" is lower case, so only "id=42" (6, 5) and "ID" (13, 2) match.
// The line starts in "a\nb\r\nc" are 0, 2 and 5.
TEST_F(FindCommandsTest, ARegularExpressionFindSelectsEachMatchAndMovesOnFromAnEmptyOne) {
    struct Case {
        QByteArray text;
        QString pattern;
        QList<qint64> starts;  // selection start, length, ... of each click until the beep
    };
    const Case cases[] = {
        {"id=7; id=42; ID=9", "id=\\d{2}|ID", {6, 5, 13, 2}},
        {"a\nb\r\nc", "^", {0, 0, 2, 0, 5, 0}},  // every line start once, CR LF as one break
        {"ab", "x*", {0, 0, 1, 0}},
    };
    // The dialog is opened once before the cases so that the regex and case boxes can be set, and
    // they stay set for every case.
    Trigger("mnuEditFind");
    InDialog<QCheckBox>("chkRegex")->click();
    InDialog<QCheckBox>("chkCase")->setChecked(true);
    for (const Case& c : cases) {
        ShowText(c.text);
        fake.text->setSelection(0, 0);
        Trigger("mnuEditFind");
        InDialog<QLineEdit>("txtSearch")->setText(c.pattern);
        const int beeps = fake.scripted.beeps();
        QList<qint64> found;
        // Stops at five clicks or at the first beep, and records a selection only from a click
        // that did not beep.
        for (int click = 0; click < 5 && fake.scripted.beeps() == beeps; ++click) {
            InDialog<QPushButton>("Command1_0")->click();
            if (fake.scripted.beeps() == beeps)
                found << fake.text->selStart() << fake.text->selLength();
        }
        EXPECT_EQ(found, c.starts) << qPrintable(c.pattern);
        EXPECT_EQ(fake.scripted.beeps(), beeps + 1) << qPrintable(c.pattern);
    }
    // The choice is kept, and find next follows it from the end of each match.
    EXPECT_EQ(ReadSetting(fake.state, "Search", "FindRegex"), "1");
    EXPECT_EQ(fake.state.FindOptions, FindRegex | FindMatchCase);
    // \w+ matches "hello", "big" and "world" at 0, 6 and 10. Each find next starts where the
    // previous match ended.
    ShowText("hello big world");
    InDialog<QLineEdit>("txtSearch")->setText("\\w+");
    fake.state.FindStart = 0;
    fake.state.FindEnd = 15;
    QList<qint64> found;
    for (int press = 0; press < 3; ++press) {
        Trigger("mnuEditFindNext");
        found << fake.text->selStart();
    }
    EXPECT_EQ(found, (QList<qint64>{0, 6, 10}));
}

// The selection (4, 3) is "cat". The error label exists and carries an accessible name even before
// any error is shown.
TEST_F(FindCommandsTest, ABadPatternIsShownBesideTheBoxAndFindsNothing) {
    fake.text->setSelection(4, 3);
    Trigger("mnuEditFind");
    auto* error = InDialog<QLabel>("lblPatternError");
    EXPECT_EQ(error->text(), "");
    EXPECT_EQ(error->accessibleName(), "Pattern error");
    InDialog<QCheckBox>("chkRegex")->click();
    InDialog<QLineEdit>("txtSearch")->setText("cat(s");
    InDialog<QPushButton>("Command1_0")->click();
    EXPECT_EQ(error->text(), "missing closing parenthesis at position 5");
    // A pattern that fails to compile is reported and not searched, so the selection stays put and
    // nothing beeps.
    EXPECT_EQ(fake.text->selStart(), 4);  // nothing was searched
    EXPECT_EQ(fake.scripted.beeps(), 0);

    InDialog<QLineEdit>("txtSearch")->setText("cat(s)");  // mended: the error goes
    EXPECT_EQ(error->text(), "");
    InDialog<QLineEdit>("txtSearch")->setText("[");
    InDialog<QPushButton>("Command1_0")->click();
    EXPECT_NE(error->text(), "");
    InDialog<QCheckBox>("chkRegex")->click();  // unchecked: "[" is text again
    EXPECT_EQ(error->text(), "");
    EXPECT_EQ(ReadSetting(fake.state, "Search", "FindRegex"), "0");

    // Find all has no box beside it: a message says why instead, and nothing is marked.
    WriteSetting(fake.state, "Search", "FindRegex", "1");
    FindAll("cat(");
    EXPECT_TRUE(Marked().isEmpty());
    EXPECT_EQ(fake.scripted.prompts().last().text, "missing closing parenthesis at position 4");
    FindAll("cats?");
    // "cats?" marks from 4, 13 and 21, and the match at 13 covers "cats".
    EXPECT_EQ(Marked(), (QList<qint64>{4, 13, 21}));
}

// The power search button hands over the dialog's current text and hides the dialog.
TEST_F(FindCommandsTest, TheSearchDialogHandsItsTextToThePowerSearch) {
    Trigger("mnuEditFind");
    InDialog<QLineEdit>("txtSearch")->setText("needle");
    QStringList asked;
    QObject::connect(&commands, &FindCommands::powerSearchRequested, [&](const QString& text) { asked << text; });
    InDialog<QPushButton>("cmdPowerSearch")->click();
    EXPECT_EQ(asked, QStringList{"needle"});
    EXPECT_FALSE(commands.searchDialog()->isVisible());
    EXPECT_FALSE(fake.state.SearchDialogOpen);
}

// FileShown takes the caret (3) and the new text's length (20) as the dialog's range and updates
// the position label.
TEST_F(FindCommandsTest, AnOpenSearchDialogFollowsTheShownFile) {
    Trigger("mnuEditFind");
    ShowText("another, longer text");
    fake.text->setSelection(3, 0);
    commands.FileShown();
    EXPECT_EQ(fake.state.FindStart, 3);
    EXPECT_EQ(fake.state.FindEnd, 20);
    EXPECT_EQ(InDialog<QLabel>("lblPos")->text(), "Byte Position 3 of 20");

    // The range outlives a text that shrank: the search stops at the text's end.
    fake.text->setText("short");
    InDialog<QLineEdit>("txtSearch")->setText("t");
    InDialog<QPushButton>("Command1_0")->click();
    // The range still ends at 20, but "short" is only 5 characters long. The search for "t" from 3
    // stops at the text's end and finds the "t" at 4.
    EXPECT_EQ(fake.text->selStart(), 4);
}

// A file larger than TextArea::BackgroundSize opens in the background. While it loads, find next
// and go to line each beep instead of prompting, and the status panel shows StillOpeningText.
// cancelLoad stops the load before teardown.
TEST_F(FindCommandsTest, AFileStillGoingInIsNotSearched) {
    QByteArray big(int(TextArea::BackgroundSize) + 1024, 'x');
    WriteBytes(path("big.txt"), big);
    ASSERT_EQ(fake.text->openFile(path("big.txt")), TextArea::Begun::Running);
    fake.state.FindText = "x";
    fake.state.FindEnd = 10;
    Trigger("mnuEditFindNext");
    Trigger("mnuEditGotoLine");
    EXPECT_EQ(fake.scripted.beeps(), 2);
    EXPECT_TRUE(fake.scripted.prompts().isEmpty());
    EXPECT_EQ(fake.status->panelText("Status"), StillOpeningText);
    fake.text->cancelLoad();
}

// Checks only buttons, line edits and labels, and each of them must give assistive tools a name
// that is not blank.
TEST_F(FindCommandsTest, EveryControlOfTheSearchDialogHasAName) {
    Trigger("mnuEditFind");
    for (QWidget* control : commands.searchDialog()->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
            !qobject_cast<QLabel*>(control))
            continue;
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace mirel::test
