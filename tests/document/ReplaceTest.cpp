/*
 * Tests the replace dialog frmReplace driven through FindCommands, which is wired to a
 * FakeMainWindow whose state, text area and scripted dialogs the tests read back. Show writes a
 * file and loads it as the current file. Open triggers the Edit Replace action that builds the
 * dialog, and Fill types the find and replace texts. ReplaceAll clicks the button, then calls
 * finishReplaceAll to complete the work the click only starts. The tests then check the text, the
 * FindStart and FindEnd range kept in the shared state, the histories in log files, and the
 * prompts and beeps shown.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/ListFiles.h"
#include "app/modConfig.h"
#include "document/FindCommands.h"
#include "document/ReplaceLogic.h"
#include "document/TextArea.h"
#include "document/frmReplace.h"
#include "search/RegexPattern.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The replace dialog against a stand-in for the main window, with a file shown.
class ReplaceTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // Each test reads and writes settings in its own ini, created with defaults.
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
    }
    void Show(const QString& name, const QByteArray& bytes) {
        WriteBytes(path(name), bytes);
        fake.text->loadFile(path(name));
        fake.state.glbFilename = path(name);
        // Clears the range end that an earlier file left in the shared state.
        fake.state.FindEnd = 0;
    }
    frmReplace* Open() {
        fake.window.findChild<QAction*>("mnuEditReplace")->trigger();
        // Null when the action shows a prompt instead of a dialog, as with no file selected.
        return commands.replaceDialog();
    }
    template <class Control>
    Control* In(const char* name) {
        // Looks up a control by object name in the current dialog. The result is null if there is
        // none.
        return commands.replaceDialog()->findChild<Control*>(QString::fromLatin1(name));
    }
    void Fill(const QString& find, const QString& with) {
        In<QComboBox>("cmbSearch")->setEditText(find);
        In<QComboBox>("cmbReplaceText")->setEditText(with);
    }
    void ReplaceAll() {
        In<QPushButton>("cmdReplaceAll")->click();
        // The click only starts the replacements. finishReplaceAll runs them to completion so the
        // test can check the result at once.
        commands.replaceDialog()->finishReplaceAll();
    }

    FakeMainWindow fake;
    FindCommands commands{fake};
};

TEST_F(ReplaceTest, ReplaceAllIsOneUndoStepAndEndsWhenTheReplacementHoldsTheText) {
    // Mixed line endings. Replacing "a" by "aa" puts an "a" in each replacement, so the search
    // must move past every replacement rather than find its own output.
    Show("a.txt", "a\r\nba\nc\ra");
    Open();
    Fill("a", "aa");
    ReplaceAll();
    // The file on disk is untouched; only the text area changes.
    EXPECT_EQ(ReadBytes(path("a.txt")), "a\r\nba\nc\ra");
    EXPECT_EQ(fake.text->text(), "aa\r\nbaa\nc\raa");
    // "aa\r\nbaa\nc\raa" is 4 + 4 + 2 + 2 = 12 characters, so the range ends at the end of the
    // text.
    EXPECT_EQ(fake.state.FindStart, 12);  // right after the last replacement
    EXPECT_EQ(fake.state.FindEnd, 12);
    EXPECT_EQ(In<QLabel>("lblPos")->text(), ReplaceStatusText(12, 12, 12));
    fake.text->undo();
    EXPECT_EQ(fake.text->text(), "a\r\nba\nc\ra");
}

TEST_F(ReplaceTest, ASelectionOfWordsIsTheRangeAndItsEndFollowsTheReplacements) {
    Show("cats.txt", "cat cat cat cat");
    // A selection of 7 characters, "cat cat", sets the range. Two replacements each grow by one,
    // so its end moves from 7 to 9.
    fake.text->setSelection(0, 7);
    Open();
    EXPECT_EQ(fake.state.FindEnd, 7);
    Fill("cat", "lion");
    ReplaceAll();
    EXPECT_EQ(fake.text->text(), "lion lion cat cat");
    EXPECT_EQ(fake.state.FindEnd, 9);

    // A single word selected is the text to find instead, up to the size on disk.
    fake.text->setSelection(10, 3);
    // Closes the dialog so the next Open reads the new selection.
    commands.replaceDialog()->reject();
    Open();
    EXPECT_EQ(In<QComboBox>("cmbSearch")->currentText(), "cat");
    // The range runs from the selected word at 10 to 15, the size of "cat cat cat cat" on disk,
    // although the text is now 17 long.
    EXPECT_EQ(fake.state.FindStart, 10);
    EXPECT_EQ(fake.state.FindEnd, 15);
}

TEST_F(ReplaceTest, ReplaceAllInSingleByteAndRichTexts) {
    // A replacement the single-byte file cannot hold turns it into UTF-8 first; the
    // occurrences found before still are the ones replaced.
    Show("latin.txt", "\xe9 x \xe9 x");
    // Answers yes to the question about converting the file's encoding, so the replace goes ahead.
    fake.text->setConversionQuestion([](const QString&) { return true; });
    Open();
    // The arrow character is the replacement the single-byte file cannot hold.
    Fill("x", QString(QChar(0x2192)));
    ReplaceAll();
    EXPECT_EQ(fake.text->encoding(), TextArea::Encoding::Utf8);
    // Both x's are replaced, and the characters around them survive the change of encoding.
    EXPECT_EQ(fake.text->text(), QString::fromUtf8("\xc3\xa9 \xe2\x86\x92 \xc3\xa9 \xe2\x86\x92"));
    commands.replaceDialog()->reject();

    // In rich text only the characters are searched, so the bold group does not hide the first
    // "cat". The whole replace still undoes in one step.
    Show("styled.rtf", "{\\rtf1 {\\b cat} dog cat}");
    Open();
    Fill("cat", "ox");
    ReplaceAll();
    EXPECT_EQ(fake.text->text(), "ox dog ox");
    fake.text->undo();
    EXPECT_EQ(fake.text->text(), "cat dog cat");
}

TEST_F(ReplaceTest, ReplaceComparesTheSelectionWithTheMatchCaseOption) {
    Show("case.txt", "Cat cat");
    Open();
    Fill("cat", "dog");
    In<QCheckBox>("chkCase")->setChecked(true);
    // With chkCase on, "Cat" is not an occurrence, so Replace selects the next one instead of
    // replacing.
    fake.text->setSelection(0, 3);  // "Cat": no occurrence when case matters
    In<QPushButton>("cmdReplace")->click();
    EXPECT_EQ(fake.text->text(), "Cat cat");
    EXPECT_EQ(fake.text->selStart(), 4);  // the next occurrence is selected instead
    In<QPushButton>("cmdReplace")->click();
    EXPECT_EQ(fake.text->text(), "Cat dog");
    // The second Replace replaces the selected "cat". With no occurrence left, it beeps once.
    EXPECT_EQ(fake.scripted.beeps(), 1);  // nothing further

    In<QCheckBox>("chkCase")->setChecked(false);
    fake.text->setSelection(2, 0);  // no selection: the caret goes to the top, then find
    // FindStart at 0 makes the search start from the top.
    fake.state.FindStart = 0;
    In<QPushButton>("cmdReplace")->click();
    // The first click only selects "Cat", a match now that case is ignored, and the second click
    // replaces it.
    EXPECT_EQ(fake.text->selStart(), 0);
    EXPECT_EQ(fake.text->selLength(), 3);
    In<QPushButton>("cmdReplace")->click();
    EXPECT_EQ(fake.text->text(), "dog dog");
}

TEST_F(ReplaceTest, NothingToReplaceAndNoFileAreSaid) {
    fake.window.findChild<QAction*>("mnuEditReplace")->trigger();
    // With no file shown, the action gives a prompt and builds no dialog.
    EXPECT_EQ(commands.replaceDialog(), nullptr);
    ASSERT_EQ(fake.scripted.prompts().size(), 1);
    EXPECT_EQ(fake.scripted.prompts()[0].text, "Select a file from the list first");
    EXPECT_EQ(fake.scripted.prompts()[0].title, "No File Selected");

    Show("none.txt", "nothing here");
    Open();
    Fill("cat", "dog");
    ReplaceAll();
    // A find text that never occurs ends with a prompt and leaves the text as it was.
    EXPECT_EQ(fake.scripted.prompts().last().text, "Nothing to Replace");
    EXPECT_EQ(fake.text->text(), "nothing here");
}

TEST_F(ReplaceTest, HistoriesAreKeptHoweverTheDialogCloses) {
    // Seeds the find history with two entries, which the combo box lists on open.
    WriteListFile(path("search.log"), {"Dog", "bird"});
    Show("h.txt", "dog");
    Open();
    EXPECT_TRUE(fake.state.SearchDialogOpen);
    EXPECT_EQ(In<QComboBox>("cmbSearch")->count(), 2);
    Fill("dog", "wolf");
    // Closing by the close box still saves both histories. "dog" goes to the top and pushes out
    // "Dog", and each line ends with CRLF.
    commands.replaceDialog()->close();  // the close box
    QApplication::processEvents();
    EXPECT_FALSE(fake.state.SearchDialogOpen);
    EXPECT_EQ(ReadBytes(path("search.log")), "dog\r\nbird\r\n");
    EXPECT_EQ(ReadBytes(path("replace.log")), "wolf\r\n");

    Open();
    Fill("cat", "");
    In<QPushButton>("cmdCancel")->click();
    // Cancel saves the find history too, with the new "cat" on top.
    EXPECT_EQ(ReadBytes(path("search.log")), "cat\r\ndog\r\nbird\r\n");
}

TEST_F(ReplaceTest, CharacterButtonsAppendThePickedCharacter) {
    Show("c.txt", "x");
    Open();
    Fill("ab", "");
    // The first button's picker answers "233", which is appended to the find box. The empty answer
    // for the second button leaves the replace box unchanged. Each picker has its own title.
    fake.scripted.queue(QStringLiteral("233"));
    In<QPushButton>("cmdASCII_0")->click();
    fake.scripted.queue(QString());  // nothing picked
    In<QPushButton>("cmdASCII_1")->click();
    EXPECT_EQ(In<QComboBox>("cmbSearch")->currentText(), QString::fromUtf8("ab\xc3\xa9"));
    EXPECT_EQ(In<QComboBox>("cmbReplaceText")->currentText(), "");
    EXPECT_EQ(fake.scripted.prompts()[0].title, "Choose Character to Find");
    EXPECT_EQ(fake.scripted.prompts()[1].title, "Choose Character to Replace");
}

TEST_F(ReplaceTest, ClickingThePositionOffersToStartAtTheTop) {
    Show("p.txt", "one two");
    fake.text->setSelection(4, 0);
    Open();
    fake.state.FindStart = 4;
    fake.scripted.queue(MsgResult::Yes);
    // Yes to the question moves FindStart and the caret to 0, and the label shows the range from
    // 0.
    QTest::mouseClick(In<QLabel>("lblPos"), Qt::LeftButton);
    EXPECT_EQ(fake.scripted.prompts().last().text, "Move Cursor to top of file?");
    EXPECT_EQ(fake.state.FindStart, 0);
    EXPECT_EQ(fake.text->selStart(), 0);
    EXPECT_EQ(In<QLabel>("lblPos")->text(), ReplaceRangeText(0, fake.state.FindEnd));
}

TEST_F(ReplaceTest, AReplaceAllUnderWayIsDroppedWhenAnotherFileIsShown) {
    Show("first.txt", "cat cat");
    Open();
    Fill("cat", "dog");
    In<QPushButton>("cmdReplaceAll")->click();
    // FileShowing announces another file, so finishing afterwards must not apply what was found in
    // first.txt to second.txt. The button is enabled again.
    commands.FileShowing();
    Show("second.txt", "the cat sat");
    commands.replaceDialog()->finishReplaceAll();
    QApplication::processEvents();
    EXPECT_EQ(fake.text->text(), "the cat sat");
    EXPECT_TRUE(In<QPushButton>("cmdReplaceAll")->isEnabled());
}

TEST_F(ReplaceTest, RegularExpressionReplaceAllExpandsGroupsInOneUndoStep) {
    Show("dates.txt", "2024-05-01\r\nnone\r1999-12-31\n");
    Open();
    In<QCheckBox>("chkRegex")->click();
    // $3/$2/$1 reorder the groups, and $$ writes one dollar sign.
    Fill("(\\d+)-(\\d+)-(\\d+)", "$3/$2/$1 ($$)");
    ReplaceAll();
    // Both dates are rewritten in place with the line endings kept, and one undo restores the
    // whole text.
    EXPECT_EQ(fake.text->text(), "01/05/2024 ($)\r\nnone\r31/12/1999 ($)\n");
    fake.text->undo();
    EXPECT_EQ(fake.text->text(), "2024-05-01\r\nnone\r1999-12-31\n");
}

TEST_F(ReplaceTest, RegularExpressionReplaceTakesTheSelectedMatch) {
    Show("mail.txt", "a@b c@d");
    Open();
    In<QCheckBox>("chkRegex")->click();
    Fill("(\\w)@", "[$1]");
    // Find Next selects the first match. Replace expands $1 against that selected match, then
    // selects the next match, "c@".
    In<QPushButton>("cmdFindNext")->click();
    EXPECT_EQ(fake.text->selText(), "a@");
    In<QPushButton>("cmdReplace")->click();
    EXPECT_EQ(fake.text->text(), "[a]b c@d");
    EXPECT_EQ(fake.text->selText(), "c@");  // and on to the next match
}

TEST_F(ReplaceTest, ABadPatternIsShownBesideTheBoxAndReplacesNothing) {
    Show("p.txt", "a(b");
    Open();
    In<QCheckBox>("chkRegex")->click();
    auto* error = In<QLabel>("lblPatternError");
    Fill("a(", "x");
    // Each button reports the compile error beside the box and changes nothing. finishReplaceAll
    // is called after each button alike.
    for (const char* button : {"cmdReplaceAll", "cmdFindNext", "cmdReplace"}) {
        In<QPushButton>(button)->click();
        commands.replaceDialog()->finishReplaceAll();
        EXPECT_EQ(error->text(), "missing closing parenthesis at position 2") << button;
    }
    EXPECT_EQ(fake.text->text(), "a(b");
    // A bad pattern is not treated as a search that found nothing, so no prompt appears.
    EXPECT_TRUE(fake.scripted.prompts().isEmpty());  // not "Nothing to Replace"
    // The regex option is written to the ini as soon as it is clicked.
    EXPECT_EQ(ReadSetting(fake.state, "Search", "ReplaceRegex"), "1");
    In<QCheckBox>("chkRegex")->click();
    EXPECT_EQ(error->text(), "");
    // As plain text, "a(" occurs once, so the result is "xb".
    ReplaceAll();  // as text it is there
    EXPECT_EQ(fake.text->text(), "xb");

    // A pattern that runs too long stops with a word beside the box and changes nothing.
    Show("long.txt", QByteArray(40, 'a') + "!");
    Open();
    In<QCheckBox>("chkRegex")->click();
    // The same runaway pattern as in the logic tests. failureText() is shown beside the box and
    // the text stays as it was.
    Fill("(a+)+$", "x");
    ReplaceAll();
    QApplication::processEvents();
    EXPECT_EQ(error->text(), RegexPattern::failureText());
    EXPECT_EQ(fake.text->text(), QString(40, QLatin1Char('a')) + "!");
}

TEST_F(ReplaceTest, EveryControlHasAnAccessibleName) {
    Show("n.txt", "x");
    // Only visible controls directly in the dialog are checked, and labels are left out.
    for (QWidget* control : Open()->findChildren<QWidget*>())
        if (!control->inherits("QLabel") && control->isVisible() && control->parent() == commands.replaceDialog())
            EXPECT_FALSE(control->accessibleName().isEmpty()) << qPrintable(control->objectName());
}

}  // namespace
}  // namespace mirel::test
