/*
 * Exercises ContentsPane, the outline pane built from the shown file, wired to a FakeMainWindow
 * whose state, status bar, text view and scripted prompts the tests read. SetUp writes a default
 * ini that marks the pane as shown, then restores the pane's options and line-change width from
 * it, so each test starts from stored settings. The outline arrives asynchronously, so Show and
 * Settle wait until building() is false before reading the model. Menu actions are triggered by
 * object name, and stored settings are checked by reading the ini back.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <QTreeView>

#include "app/modConfig.h"
#include "contents/ContentsModel.h"
#include "contents/ContentsPane.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The pane on its own, against a stand-in for the main window.
class ContentsPaneTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
        WriteIni("AutoContents", "ContentsWindowShown", "1", fake.state.IniFileName);
        // The pane's actions end up under fake.window, which is where Trigger and the checks below
        // look them up.
        pane = std::make_unique<ContentsPane>(fake, &fake.window, &fake.window);
        pane->RestoreContentsOptions();
        pane->ReadContentsLineChangeWidth();
    }
    // Takes the first action of that name under the window; when a second pane exists, lookups
    // must filter by parent instead.
    void Trigger(const char* name) { fake.window.findChild<QAction*>(name)->trigger(); }
    // Shows the file as the main window would, and waits for its outline.
    void Show(const QString& name, const QByteArray& bytes) {
        WriteBytes(path(name), bytes);
        fake.state.glbFilename = path(name);
        pane->ClearContents();
        pane->FileShown();
        Settle();
    }
    // qWaitFor keeps processing events while it polls, and fails the test after 10 seconds.
    void Settle() { ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->building(); }, 10000)); }
    QStringList Lines() const {
        QStringList lines;
        // Column 0 holds each entry's line number as four-digit text.
        for (int row = 0; row < pane->model()->entryCount(); ++row)
            lines << pane->model()->cellText(row, 0);
        return lines;
    }
    QTreeView* List() { return fake.window.findChild<QTreeView*>("lvContents"); }

    FakeMainWindow fake;
    std::unique_ptr<ContentsPane> pane;
};

TEST_F(ContentsPaneTest, TheOutlineFollowsTheShownFile) {
    Show("a.txt", "Title\nbody\n\nSecond\n// note\n");
    EXPECT_EQ(Lines(), (QStringList{"0001", "0004", "0005"}));
    EXPECT_EQ(fake.status->panelText("Status"), "Created 3 contents headings from 5 lines ");

    // An outline asked for a file that is no longer shown never lands.
    WriteBytes(path("b.txt"), "Other\n");
    fake.state.glbFilename = path("b.txt");
    // The outline is requested for b.txt, but glbFilename is switched back before it finishes, so
    // its result no longer matches the shown file and is dropped.
    pane->FillAutoContents();
    fake.state.glbFilename = path("a.txt");
    Settle();
    // Lets any queued delivery run before checking that nothing landed.
    QApplication::processEvents();
    EXPECT_TRUE(Lines().isEmpty());

    pane->ClearContents();  // a directory is browsed
    EXPECT_EQ(pane->model()->entryCount(), 0);
}

TEST_F(ContentsPaneTest, ShowEntriesAreStoredAndRebuildTheOutline) {
    Show("log.txt", "20240101 a\n20240101 b\n20240102 c\n");
    EXPECT_EQ(Lines(), (QStringList{"0001"}));
    Trigger("mnuPopUpContShow_3");
    Settle();
    EXPECT_EQ(Lines(), (QStringList{"0001", "0003"}));
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "AutoContents", "ShowLineChanges"), "1");
    Trigger("mnuPopUpContShow_2");
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "AutoContents", "ShowHeadings"), "0");

    // The next start finds them as they were left.
    ContentsPane again(fake, &fake.window, &fake.window);
    again.RestoreContentsOptions();
    // Both panes' actions share object names under the window, so only actions owned by the second
    // pane are checked.
    const auto checked = [&](const char* name) {
        for (QAction* action : fake.window.findChildren<QAction*>(name))
            if (action->parent() == &again)
                return action->isChecked();
        return false;
    };
    EXPECT_TRUE(checked("mnuPopUpContShow_3"));
    EXPECT_FALSE(checked("mnuPopUpContShow_2"));
    // Show_0 was never touched and stays checked.
    EXPECT_TRUE(checked("mnuPopUpContShow_0"));
}

TEST_F(ContentsPaneTest, TheWidthEditorTakesOnlyNumbersFromOneTo32000) {
    // Each bad value gives two prompts: the input box at index 0 and the error at index 1, while
    // the width stays 8.
    for (const char* wrong : {"0", "", "32001", "abc"}) {
        fake.scripted.clear();
        fake.scripted.queue(QString::fromLatin1(wrong));
        Trigger("mnuPopUpContWidth");
        ASSERT_EQ(fake.scripted.prompts().size(), 2) << wrong;
        EXPECT_EQ(fake.scripted.prompts()[1].text, "Please enter a number from 1 to 32000");
        EXPECT_EQ(fake.scripted.prompts()[1].title, "Incorrect Line Width Value");
        EXPECT_EQ(fake.scripted.prompts()[1].icon, MsgIcon::Critical);
        EXPECT_EQ(fake.state.ContentsLineChangeWidth, 8);
    }
    // The input box offers the current width as its default text.
    EXPECT_EQ(fake.scripted.prompts()[0].defaultText, "8");
    // Spaces around the number are accepted, and the new width is stored in the ini.
    fake.scripted.queue(QStringLiteral(" 12 "));
    Trigger("mnuPopUpContWidth");
    EXPECT_EQ(fake.state.ContentsLineChangeWidth, 12);
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "AutoContents", "ContentsLineChangeWidth"), "12");
}

TEST_F(ContentsPaneTest, ACopyHasOneLinePerEntry) {
    Show("a.txt", "One\n\nTwo\n");
    Trigger("mnuPopUpContCopy");
    // Each entry is copied as "line, text" followed by CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0001, One\r\n0003, Two\r\n");
}

TEST_F(ContentsPaneTest, AClickShowsTheEntrysLineAtTheTopWithTheCaretAtTheStart) {
    QByteArray text;
    for (int line = 1; line <= 500; ++line)
        text += line == 120 ? "\nChapter\n" : "x\n";
    Show("long.txt", text);
    fake.text->setText(QString::fromLatin1(text));
    fake.text->setWordWrap(true);
    fake.window.resize(600, 400);
    fake.text->setGeometry(0, 0, 600, 400);
    // The first visible line depends on laid-out geometry, so the window must be exposed before
    // jumping.
    fake.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fake.window));
    // Puts the caret at offset 50 so the jump can be seen to move it back to the start.
    fake.text->setSelection(50, 0);

    const QModelIndex row = pane->model()->index(Lines().indexOf("0121"), 0);
    ASSERT_TRUE(row.isValid());
    List()->setCurrentIndex(row);
    pane->JumpToContentsLine();
    EXPECT_EQ(fake.text->firstVisibleLine(), 120);
    EXPECT_EQ(fake.text->selStart(), 0);
    EXPECT_TRUE(fake.text->wordWrap());

    // Nothing selected: the view goes to the top and stays there.
    List()->setCurrentIndex({});
    pane->JumpToContentsLine();
    EXPECT_EQ(fake.text->firstVisibleLine(), 0);
}

TEST_F(ContentsPaneTest, AHeaderClickSortsDescendingWhileAModifierIsHeld) {
    Show("a.txt", "One\n\nTwo\n\nThree\n");
    // Ascending order of One, Two and Three is One, Three, Two, so row 0 is One and row 2 is Two.
    List()->header()->sectionClicked(1);
    EXPECT_EQ(pane->model()->cellText(0, 1), "One");
    EXPECT_EQ(pane->model()->cellText(2, 1), "Two");

    // Shift goes down in the main window and stays down for the click (the window system
    // gives the state from before the key, which the event turns into Shift held).
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(List(), &shift);
    EXPECT_TRUE(fake.state.ModifierKeyDown);
    List()->header()->sectionClicked(1);
    // Descending order, Two, Three, One, puts Two in row 0.
    EXPECT_EQ(pane->model()->cellText(0, 1), "Two");
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(List(), &up);
    EXPECT_FALSE(fake.state.ModifierKeyDown);
}

TEST_F(ContentsPaneTest, HiddenPaneBuildsNothingAndTheViewEntrySaysWhy) {
    QList<bool> hidden;
    int shown = 0;
    QObject::connect(pane.get(), &ContentsPane::paneHidden, [&](bool store) { hidden << store; });
    QObject::connect(pane.get(), &ContentsPane::paneShown, [&] { ++shown; });
    Trigger("mnuPopUpContHide");
    Trigger("mnuViewContents");  // shows it again
    Trigger("mnuViewContents");  // hides it, keeping the splitter's place
    // Hide from the popup reports false; the second View toggle hides again and reports true.
    EXPECT_EQ(hidden, (QList<bool>{false, true}));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(pane->IsShown());
    Show("a.txt", "One\n");
    // A hidden pane builds no outline, even for a newly shown file.
    EXPECT_EQ(pane->model()->entryCount(), 0);

    // The next start shows it as it was left.
    EXPECT_EQ(ReadIni(fake.state.IniFileName, "AutoContents", "ContentsWindowShown"), "0");
    ContentsPane again(fake, &fake.window, &fake.window);
    again.RestoreContentsOptions();
    // ContentsWindowShown was stored as 0, so a new pane restores itself hidden.
    EXPECT_FALSE(again.IsShown());
}

}  // namespace
}  // namespace mirel::test
