/*
 * Tests drive the power search window through PowerSearchCommands, which builds it from the main
 * window's path list and file pattern box, then click its controls and read back its result
 * models, status panels and labels. Searches are started by clicking cmdSearch and awaited through
 * the searchEnded signal, so each test waits for that signal before it reads any results. The
 * scripted prompts on fake record every message shown and hand out queued answers, such as No or a
 * file name, so an answer must be queued before the action that asks for it. A second fixture
 * starts the real main window to check the Ctrl+Q shortcut, opening a match in the editor, and the
 * hand-over from the quick search dialog.
 */
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "app/SessionState.h"
#include "search/PowerSearchCommands.h"
#include "search/frmSearchPower.h"
#include "document/TextArea.h"
#include "document/frmSearch.h"
#include "support/FakeMainWindow.h"
#include "support/MainWindowDriver.h"
#include "support/TestSupport.h"
#include "ui/ListAdapters.h"

namespace mirel::test {
namespace {

// The power search window against a stand-in main window whose path list holds two
// folders of small files.
class PowerSearchWindowTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        write("one/a.txt", "hit here\nnothing\nHIT again\n");
        write("one/b.txt", "nothing\n");
        write("two/c.txt", "x\r\nthe hit\r\n");
        write("two/sub/d.txt", "hit below\n");
        // These widgets carry the object names of the window's own path list and pattern box; the
        // first test expects their two paths and two patterns to appear in the power search
        // window.
        mainPaths = new QTreeWidget(&fake.window);
        mainPaths->setObjectName("lstPath");
        // Each entry ends with a slash; the subdirectory test expects "*" to be added to and
        // removed from the end of such an entry.
        TreeWidgetListView paths(mainPaths, false);
        paths.addItem(dir() + "/one/");
        paths.addItem(dir() + "/two/");
        mainPattern = new QComboBox(&fake.window);
        mainPattern->setObjectName("cmbFilePattern");
        mainPattern->setEditable(true);
        mainPattern->addItems({"*.*", "*.txt;*.log"});
        // The edit text "*.txt" is not one of the two items, so the window must show it as current
        // text while still holding only two entries.
        mainPattern->setEditText("*.txt");
    }

    void write(const QString& relative, const QByteArray& bytes) {
        // Parent folders are made first so nested names such as two/sub/d.txt can be written.
        QDir().mkpath(QFileInfo(path(relative)).path());
        WriteBytes(path(relative), bytes);
    }

    // ShowPowerSearch reuses one window across calls, so the returned reference stays valid for
    // the whole test.
    frmSearchPower& open(const QString& text = "hit") {
        commands.ShowPowerSearch(text);
        return *commands.window();
    }

    static void search(frmSearchPower& window) {
        // The spy is created before the click so a searchEnded sent during the click is still
        // counted; the wait fails the test after ten seconds, and the ASSERT returns only from
        // this helper.
        QSignalSpy ended(&window, &frmSearchPower::searchEnded);
        window.cmdSearch->click();
        ASSERT_TRUE(ended.wait(10000));
    }

    // Joins each row's columns with '|', so a File Details row reads "path|count||" with its two
    // empty columns, and a matching-line row reads "name|folder|line|text".
    static QStringList reportRows(const frmSearchPower& window) {
        QStringList rows;
        const QAbstractItemModel* model = window.lvResults->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList values;
            for (int column = 0; column < model->columnCount(); ++column)
                values << model->index(row, column).data().toString();
            rows << values.join('|');
        }
        return rows;
    }

    FakeMainWindow fake;
    PowerSearchCommands commands{fake};
    QTreeWidget* mainPaths = nullptr;
    QComboBox* mainPattern = nullptr;
};

TEST_F(PowerSearchWindowTest, OpensFromTheMenuWithTheMainWindowsPathsAndPatterns) {
    fake.window.findChild<QAction*>("mnuFileEditPowerSearch")->trigger();
    frmSearchPower& window = *commands.window();
    EXPECT_EQ(window.windowTitle(), "Power Search");
    ASSERT_EQ(window.lstPath->topLevelItemCount(), 2);
    EXPECT_EQ(window.lstPath->topLevelItem(1)->text(0), dir() + "/two/");
    EXPECT_EQ(window.cmbFilePattern->currentText(), "*.txt");
    EXPECT_EQ(window.cmbFilePattern->count(), 2);
    EXPECT_FALSE(window.ProgressBar1->isVisible());
    EXPECT_TRUE(window.chkClearResults->isChecked());
    EXPECT_EQ(window.Label2->text(), "Multiple File Search Results");
    // Opened again it is the same window, with the text handed over.
    commands.ShowPowerSearch("other");
    EXPECT_EQ(commands.window(), &window);
    EXPECT_EQ(window.txtSearch->text(), "other");
}

TEST_F(PowerSearchWindowTest, WithoutAnyDirectoryItSaysHowToMakeAList) {
    mainPaths->clear();
    open();
    EXPECT_EQ(fake.scripted.promptTexts(),
              QStringList{"Create a list of paths to search from the main Mirel window via the Edit Path List "
                          "from the Options menu"});
}

TEST_F(PowerSearchWindowTest, EveryControlHasAnAccessibleName) {
    frmSearchPower& window = open();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                             qobject_cast<QProgressBar*>(widget);
        if (control && !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
        }
    }
}

TEST_F(PowerSearchWindowTest, FileDetailsThenMatchingLinesWithTheStatusTexts) {
    frmSearchPower& window = open();
    search(window);
    // b.txt has no match and d.txt lies in a subfolder that is not searched, so only a.txt with 2
    // matches and c.txt with 1 are listed.
    EXPECT_EQ(reportRows(window), (QStringList{dir() + "/one/a.txt|2||", dir() + "/two/c.txt|1||"}));
    EXPECT_EQ(window.panels[1]->text(), "Found 2 references containing 'hit'");
    EXPECT_EQ(window.panels[0]->text(), "Searched all 2 directories in list.");
    EXPECT_EQ(window.Label2->text(), "Search Results showing Full Path and Filename and the number of matches");
    EXPECT_TRUE(window.cmdSave->isVisibleTo(&window));
    EXPECT_FALSE(window.cmbCancel->isVisibleTo(&window));
    EXPECT_TRUE(window.cmdSearch->isEnabled());

    // Results are kept when asked, and the count covers both runs.
    window.chkClearResults->setChecked(false);
    // Form 2 is the matching-line view; its fourth column header becomes "Matching Text".
    window.optDisplay_Click(2);
    EXPECT_EQ(reportRows(window).size(), 2);  // switching the form keeps the rows
    EXPECT_EQ(window.lvResults->model()->headerData(3, Qt::Horizontal).toString(), "Matching Text");
    // The second run appends three rows after the two kept ones, hence mid(2). The total of 5 is
    // the earlier 2 plus these 3. c.txt's line is shown as "the hit" without its carriage return.
    search(window);
    EXPECT_EQ(reportRows(window).mid(2), (QStringList{"a.txt|" + dir() + "/one/|1|hit here",
                                                      "a.txt|" + dir() + "/one/|3|HIT again",
                                                      "c.txt|" + dir() + "/two/|2|the hit"}));
    EXPECT_EQ(window.panels[1]->text(), "Found 5 references containing 'hit'");
    EXPECT_EQ(window.Label2->text(), "Search Results showing each matching line found");
}

TEST_F(PowerSearchWindowTest, FilenameOnlyCheckedPathsAndSubdirectories) {
    frmSearchPower& window = open();
    // Form 1 lists only file names, so lstMatches takes the place of lvResults.
    window.optDisplay_Click(1);
    EXPECT_FALSE(window.lvResults->isVisibleTo(&window));
    EXPECT_TRUE(window.lstMatches->isVisibleTo(&window));

    // Include Subdirectory on the second entry; twice gives the entry back.
    window.lstPath->setCurrentItem(window.lstPath->topLevelItem(1));
    QAction* subDir = window.findChild<QAction*>("mnuPathListSubDir");
    subDir->trigger();
    EXPECT_EQ(window.lstPath->topLevelItem(1)->text(0), dir() + "/two/*");
    subDir->trigger();
    EXPECT_EQ(window.lstPath->topLevelItem(1)->text(0), dir() + "/two/");
    subDir->trigger();

    // All checks are cleared first, so checking entry 1 leaves exactly one checked path for the
    // label's count of 1.
    window.findChild<QAction*>("mnuPathListAllOff")->trigger();
    window.lstPath->topLevelItem(1)->setCheckState(0, Qt::Checked);  // a check-box change picks "Checked Paths"
    EXPECT_EQ(window.optLookIn->checkedId(), 2);
    EXPECT_EQ(window.Label2->text(), "Search the 1 paths which are Checked ");
    search(window);
    // Only the checked second folder is searched, and with its subfolders, so the hits are c.txt
    // and sub/d.txt.
    EXPECT_EQ(window.lstMatches->model()->rowCount(), 2);
    EXPECT_EQ(window.lstMatches->model()->index(0, 0).data().toString(), dir() + "/two/c.txt");
    EXPECT_EQ(window.lstMatches->model()->index(1, 0).data().toString(), dir() + "/two/sub/d.txt");
    EXPECT_EQ(window.panels[1]->text(), "Found 2 files containing 'hit'");
    EXPECT_EQ(window.panels[0]->text(), "Searched selected paths");

    // A double click asks before launching.
    window.lstMatches->setCurrentIndex(window.lstMatches->model()->index(0, 0));
    // No is queued before the double click so it answers the launch prompt.
    fake.scripted.queue(MsgResult::No);
    window.lstMatches_DblClick();
    ASSERT_FALSE(fake.scripted.prompts().isEmpty());
    EXPECT_EQ(fake.scripted.prompts().last().text, "Launch the file " + dir() + "/two/c.txt");
    EXPECT_EQ(fake.scripted.prompts().last().title, "Launching File");
}

TEST_F(PowerSearchWindowTest, WholeWordSearchesTheWordAndOneSpaceOnce) {
    // w.txt adds "the hit", where the word ends its line, and "hit me", where a space follows it.
    write("one/w.txt", "the hit\nhit me\n");
    frmSearchPower& window = open(" hit  ");
    // Clicking the box shows a warning prompt, read back as the first recorded prompt text.
    window.chkWholeWord->click();
    EXPECT_EQ(fake.scripted.promptTexts().value(0), "This is a little buggy");
    window.optDisplay_Click(2);
    search(window);
    // The padded text is trimmed to the word plus one trailing space. The second search shows that
    // the space is not added again.
    EXPECT_EQ(window.txtSearch->text(), "hit ");
    search(window);
    EXPECT_EQ(window.txtSearch->text(), "hit ");
    QStringList lines;
    for (const QString& row : reportRows(window))
        lines << row.section('|', 3);
    // Only lines with "hit " survive. c.txt and w.txt end their "the hit" lines with the word, so
    // neither line has the space.
    EXPECT_EQ(lines, (QStringList{"hit here", "HIT again", "hit me"}));  // not "the hit" at a line end
}

TEST_F(PowerSearchWindowTest, SavedResultsHoldTheHeaderAndOneLineARow) {
    frmSearchPower& window = open();
    search(window);
    // The queued name answers the save prompt, which makes the save go to saved.txt.
    fake.scripted.queue(QString(path("saved.txt")));
    window.cmdSave->click();
    // The file ends with CRLF, so splitting gives 8 parts: a title line, two rules around two
    // status lines, two result lines and an empty last part.
    const QStringList lines = QString::fromUtf8(ReadBytes(path("saved.txt"))).split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("Mirel Power Search Results from Found 2 references containing 'hit' created "));
    // The timestamp after " created " must parse as day-month name-year with a 24-hour time.
    EXPECT_TRUE(QDateTime::fromString(lines[0].section(" created ", 1), "d-MMM-yyyy HH:mm:ss").isValid()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString(76, '-'));
    EXPECT_EQ(lines[2], "Status Caption#1 :  Searched all 2 directories in list.");
    EXPECT_EQ(lines[3], "Status Caption#2 :  Found 2 references containing 'hit'");
    EXPECT_EQ(lines[4], QString(76, '-'));
    EXPECT_EQ(lines[5], dir() + "/one/a.txt,2");
    EXPECT_EQ(lines[6], dir() + "/two/c.txt,1");
    EXPECT_EQ(lines[7], "");
    // The save prompt offers search.txt in the program folder as its default.
    EXPECT_EQ(fake.scripted.prompts().first().defaultText, path("search.txt"));

    // A place that cannot be written is reported, not passed over.
    fake.scripted.clear();
    // The missing/dir folder is never made, so writing there fails.
    fake.scripted.queue(QString(path("missing/dir/saved.txt")));
    window.cmdSave->click();
    ASSERT_EQ(fake.scripted.prompts().size(), 2);
    EXPECT_TRUE(fake.scripted.prompts()[1].text.startsWith("Could not save the search results to "));
}

TEST_F(PowerSearchWindowTest, DoubleClickOnAMatchingLineOpensTheFileAtThatLine) {
    frmSearchPower& window = open();
    window.optDisplay_Click(2);
    search(window);
    window.lvResults->setCurrentIndex(window.lvResults->model()->index(1, 0));
    window.lvResults_DblClick();
    EXPECT_EQ(fake.calls.last(), "OpenFileByPath " + dir() + "/one/a.txt 3");

    // A File Details row kept from an earlier run opens its file, whatever form is shown.
    window.chkClearResults->setChecked(false);
    window.optDisplay_Click(0);
    search(window);
    window.optDisplay_Click(2);
    window.lvResults->setCurrentIndex(window.lvResults->model()->index(3, 0));
    window.lvResults_DblClick();
    EXPECT_EQ(fake.calls.last(), "OpenFileByPath " + dir() + "/one/a.txt 0");
}

TEST_F(PowerSearchWindowTest, ARegularExpressionFindsMatchingLinesAndABadOneRunsNothing) {
    // Giving the state an ini file lets ReadSetting read back the regex setting that the check box
    // stores.
    fake.state.IniFileName = path("mirel.ini");
    frmSearchPower& window = open("^(hit|the) \\w+$");
    window.chkRegex->click();
    window.optDisplay_Click(2);
    // The anchored pattern takes "hit here", "HIT again" and c.txt's "the hit". It skips
    // "nothing", and d.txt is not searched. The match ignores case and needs the line ending
    // stripped before "$".
    search(window);
    EXPECT_EQ(reportRows(window), (QStringList{"a.txt|" + dir() + "/one/|1|hit here",
                                               "a.txt|" + dir() + "/one/|3|HIT again",
                                               "c.txt|" + dir() + "/two/|2|the hit"}));
    EXPECT_EQ(window.panels[1]->text(), "Found 3 references containing '^(hit|the) \\w+$'");
    EXPECT_EQ(window.lblPatternError->text(), "");

    window.txtSearch->setText("hit(");
    QSignalSpy ended(&window, &frmSearchPower::searchEnded);
    // A pattern that does not compile starts no run: searching() stays false and no searchEnded is
    // sent.
    window.cmdSearch->click();
    EXPECT_FALSE(window.searching());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(window.lblPatternError->text(), "missing closing parenthesis at position 4");
    EXPECT_EQ(window.lblPatternError->accessibleName(), "Pattern error");
    EXPECT_EQ(reportRows(window).size(), 3);  // the last results stay
    // Editing the text to a valid pattern clears the error without any search.
    window.txtSearch->setText("hit(s)?");
    EXPECT_EQ(window.lblPatternError->text(), "");
    EXPECT_EQ(ReadSetting(fake.state, "Search", "PowerSearchRegex"), "1");
    window.chkRegex->click();
    EXPECT_EQ(ReadSetting(fake.state, "Search", "PowerSearchRegex"), "0");
}

TEST_F(PowerSearchWindowTest, StopEndsTheRunAndSaysItWasHalted) {
    // 400 files of over 20000 bytes each keep the run going long enough for the stop button to be
    // clicked while it is still searching.
    for (int i = 0; i < 400; ++i)
        write(QStringLiteral("one/many%1.txt").arg(i), QByteArray(20000, 'x') + "\nhit\n");
    frmSearchPower& window = open();
    QSignalSpy ended(&window, &frmSearchPower::searchEnded);
    window.cmdSearch->click();
    EXPECT_FALSE(window.cmdSearch->isEnabled());
    EXPECT_TRUE(window.cmbCancel->isVisibleTo(&window));
    window.cmbCancel->click();
    // The label turns to "Partial" at the click, before the run has ended.
    EXPECT_EQ(window.Label2->text(), "Partial Search Results showing Full Path and Filename and the number of matches");
    ASSERT_TRUE(ended.wait(10000));
    // The halted marker is added to the end of the count text once the run stops.
    EXPECT_TRUE(window.panels[1]->text().endsWith("<search halted>"));
    EXPECT_TRUE(window.cmdSearch->isEnabled());
}

// Through the real main window: Ctrl+Q opens the window on the shown path list, and a
// double click on a matching line shows the file with the search text selected on it.
class PowerSearchMainWindowTest : public MainWindowDriver {};

TEST_F(PowerSearchMainWindowTest, CtrlQSearchesAndADoubleClickSelectsTheTextOnItsLine) {
    ASSERT_TRUE(QDir(dir()).mkpath("docs"));
    QByteArray text;
    for (int line = 1; line <= 200; ++line)
        text += line == 150 ? "before the Needle here\r\n" : "filler line\r\n";
    text += "needle again\r\n";
    WriteBytes(path("docs/long.txt"), text);
    // The path list file names the docs folder as its only entry, ending in CRLF.
    WriteBytes(path("Work.pth"), (path("docs") + "/\r\n").toUtf8());
    auto window = Start();
    ChoosePathList(*window, "Work.pth");

    // Ctrl+Q belongs to this command alone: a second action on the key would silence both.
    QStringList onCtrlQ;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q))
            onCtrlQ << action->objectName();
    EXPECT_EQ(onCtrlQ, QStringList{"mnuFileEditPowerSearch"});
    Trigger(*window, "mnuFileEditPowerSearch");
    auto* search = window->findChild<frmSearchPower*>();
    ASSERT_NE(search, nullptr);
    // The single folder from Work.pth is copied into the window's path list.
    ASSERT_EQ(search->lstPath->topLevelItemCount(), 1);
    search->txtSearch->setText("needle");
    search->optDisplay_Click(2);
    QSignalSpy ended(search, &frmSearchPower::searchEnded);
    search->cmdSearch->click();
    // The search must end before the two result rows are counted.
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_EQ(search->lvResults->model()->rowCount(), 2);

    search->lvResults->setCurrentIndex(search->lvResults->model()->index(0, 0));
    search->lvResults_DblClick();
    // The open completes later, so the selection is polled for up to five seconds. The selected
    // text keeps the file's own case, "Needle".
    QTRY_COMPARE_WITH_TIMEOUT(Text(*window)->selText(), QString("Needle"), 5000);
    EXPECT_EQ(Text(*window)->lineFromPosition(Text(*window)->selStart()), 149);
    EXPECT_EQ(Text(*window)->firstVisibleLine(), 149);
}

TEST_F(PowerSearchMainWindowTest, TheQuickSearchDialogHandsItsTextOverAndCloses) {
    ASSERT_TRUE(QDir(dir()).mkpath("docs"));
    WriteBytes(path("docs/a.txt"), "some text\r\n");
    WriteBytes(path("Work.pth"), (path("docs") + "/\r\n").toUtf8());
    auto window = Start();
    ChoosePathList(*window, "Work.pth");
    // A path entry and a.txt are chosen in the main window before the Find command opens the quick
    // search dialog.
    ClickPathEntry(*window, 0);
    ClickFile(*window, "a.txt");
    Trigger(*window, "mnuEditFind");
    auto* quick = window->findChild<frmSearch*>();
    ASSERT_NE(quick, nullptr);
    quick->findChild<QLineEdit*>("txtSearch")->setText("wanted");
    // cmdPowerSearch passes the typed text to the power search window and hides the quick dialog.
    quick->findChild<QPushButton*>("cmdPowerSearch")->click();
    auto* search = window->findChild<frmSearchPower*>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->txtSearch->text(), "wanted");
    EXPECT_FALSE(quick->isVisible());
    EXPECT_TRUE(dialogs.prompts().isEmpty());  // no word that the window is missing
}

}  // namespace
}  // namespace mirel::test
