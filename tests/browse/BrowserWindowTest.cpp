/*
 * Drives the main window through its directory tree, file list, pattern box, extension list, path
 * list, splitters and status panels, and checks what each action leaves in the session, the
 * caption, the panels and the dialog log. SetUp fills a folder whose name holds brackets, '#' and
 * '%' with four files of known sizes. These are 1500, 5, 3 and 2 bytes, and the expected totals
 * are built from them. Many tests first start and end the window once so that a settings file
 * exists for WriteIni to change before the real start.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

#include "ReadPermissions.h"
#include "app/modConfig.h"
#include "browse/BrowserPane.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "support/MainWindowDriver.h"
#include "ui/SplitterGrip.h"
#include "ui/StatusPanels.h"

namespace mirel::test {
namespace {

class BrowserWindowTest : public MainWindowDriver {
protected:
    // The folder name holds brackets, '#' and '%', and one file name is non-ASCII, so that paths
    // pass through unchanged.
    void SetUp() override {
        MainWindowDriver::SetUp();
        ASSERT_TRUE(QDir(dir()).mkpath("docs [1] #%/sub"));
        docs = path("docs [1] #%");
        WriteBytes(docs + "/b.TXT", "hello");
        WriteBytes(docs + "/a.txt", QByteArray(1500, 'a'));
        WriteBytes(docs + "/notes.log", "log");
        WriteBytes(docs + "/é.md", "md");
    }
    std::unique_ptr<frmMirel> Start() {
        auto window = MainWindowDriver::Start();
        window->resize(900, 600);
        return window;
    }
    // Shown and active, so that a click gives a control the focus as it does on a desktop.
    std::unique_ptr<frmMirel> StartShown() {
        // A window that is not active would leave the focus checks in the path list test
        // meaningless.
        auto window = Start();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    static void ClickEntry(QAbstractItemView* list, const QModelIndex& entry, Qt::MouseButton button) {
        // Clicks the centre of the entry's rectangle on the viewport, since mouse events for list
        // entries go to the viewport.
        QTest::mouseClick(list->viewport(), button, {}, list->visualRect(entry).center());
    }
    // A right click opens a pop-up menu; the test goes on without it.
    static void ClosePopup(frmMirel& window, const char* name) {
        if (auto* menu = window.findChild<QMenu*>(name))
            menu->hide();
    }
    void ShowFolder(frmMirel& window, const QString& folder) {
        auto* directories = Find<DirectoryList>(window, "dirAllPath");
        // Sets the tree and then emits directoryClicked by hand, so the window reacts as it would
        // to a user's click.
        directories->setPath(folder);
        emit directories->directoryClicked(folder);
    }
    QStringList PromptTexts() const {
        QStringList texts;
        for (const auto& prompt : dialogs.prompts())
            texts << prompt.text;
        return texts;
    }

    QString docs;
};

TEST_F(BrowserWindowTest, StartShowsTheLastDirectoryFilteredByPatternAndExtensions) {
    // Ending the first window writes the settings file that WriteIni then edits.
    Start()->EndMirel();  // a first start writes the settings
    WriteIni("last_session", "glbPathname", docs + "/", path("mirel.ini"));
    auto window = Start();
    EXPECT_EQ(window->findChild<DirectoryList*>("dirAllPath")->path(), docs);
    EXPECT_EQ(window->session().glbPathname, docs);
    // The order a, b, n, é ignores case, so b.TXT sits between a.txt and notes.log.
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT", "notes.log", "é.md"}));

    auto* pattern = window->findChild<QComboBox*>("cmbFilePattern");
    EXPECT_EQ(pattern->currentText(), "*.*");
    EXPECT_EQ(pattern->count(), 7);
    pattern->setEditText("*.txt");
    // "*.txt" also matches b.TXT, so matching ignores case.
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_EQ(Panel(*window, "Status"), "Browsing Directory for files matching '*.txt' ");
    EXPECT_EQ(Panel(*window, "FileName"), docs + "  ");
    // 1,505 is a.txt's 1500 plus b.TXT's 5.
    EXPECT_EQ(Panel(*window, "Total"), "1,505 bytes in 2 files    ");

    auto* extensions = window->findChild<QListWidget*>("lstXTN");
    extensions->findItems("TXT", Qt::MatchExactly).first()->setSelected(true);
    QListWidgetItem* lis = extensions->findItems("LIS", Qt::MatchExactly).first();
    lis->setSelected(true);
    extensions->setCurrentItem(lis, QItemSelectionModel::Select);
    emit extensions->itemClicked(lis);
    // The chosen entries are joined in the order of the list. No .LIS file exists, so the listing
    // stays at the two text files.
    EXPECT_EQ(pattern->currentText(), "*.TXT;*.LIS");
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_EQ(window->windowTitle(), "Mirel - browsing directory " + docs);

    Trigger(*window, "mnuViewXtnAllFiles");
    EXPECT_EQ(pattern->currentText(), "*.*");
    EXPECT_TRUE(extensions->selectedItems().isEmpty());
    EXPECT_EQ(Files(*window).size(), 4);
}

TEST_F(BrowserWindowTest, LastDirectoryWithoutSeparatorOrGone) {
    Start()->EndMirel();
    WriteIni("last_session", "glbPathname", docs, path("mirel.ini"));
    // A stored folder without a trailing separator is still accepted.
    EXPECT_EQ(Start()->session().glbPathname, docs);

    WriteIni("last_session", "glbPathname", path("gone"), path("mirel.ini"));
    auto window = Start();
    // A stored folder that no longer exists makes the window fall back to the home directory, with
    // no file chosen.
    EXPECT_EQ(window->findChild<DirectoryList*>("dirAllPath")->path(), QDir::homePath());
    EXPECT_EQ(window->session().glbFilename, "");
}

TEST_F(BrowserWindowTest, ClickingDirectoriesAndFilesUpdatesCaptionAndStatus) {
    auto window = Start();
    auto* directories = window->findChild<DirectoryList*>("dirAllPath");
    directories->setPath(docs);
    WaitForBrowser(*window);
    QTreeWidgetItem* sub = directories->findItems("sub", Qt::MatchExactly | Qt::MatchRecursive).first();
    emit directories->itemClicked(sub, 0);
    EXPECT_EQ(window->session().glbPathname, docs + "/sub");
    EXPECT_EQ(window->windowTitle(), "Mirel - browsing directory " + docs + "/sub");
    // sub is empty at this point, so its totals are zero.
    EXPECT_EQ(Panel(*window, "Total"), "0 bytes in 0 files    ");

    QTreeWidgetItem* up = directories->findItems("docs [1] #%", Qt::MatchExactly | Qt::MatchRecursive).first();
    emit directories->itemClicked(up, 0);
    auto* files = window->findChild<FileListBox*>("File1");
    // Index 0 is a.txt because the list is sorted without regard to case.
    files->setListIndex(0);
    emit files->fileClicked();
    EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");
    EXPECT_EQ(window->windowTitle(), "Mirel - " + docs + "/a.txt");
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");
    EXPECT_EQ(Panel(*window, "Total"), "1,500 bytes ");
}

TEST_F(BrowserWindowTest, NamesThatLookLikeMarkupShowAsTheyAre) {
    ASSERT_TRUE(QDir(docs).mkdir("<u>und"));
    auto window = Start();
    ShowFolder(*window, docs);
    ClickDirectory(*window, "<u>und");
    // The folder name looks like an underline tag. It must be shown as its literal characters.
    EXPECT_EQ(Panel(*window, "FileName"), docs + "/<u>und  ");
    QList<QLabel*> labels = window->statusPanels().findChildren<QLabel*>();
    labels << Find<QLabel>(*window, "Label2");
    // Plain text format on every status label and on Label2 stops Qt from reading a name as rich
    // text.
    for (const QLabel* label : labels)
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(BrowserWindowTest, APathEntryIsEnteredOncePerClickByKeysAndNeverByARightClick) {
    // Three entries: the docs folder, a folder that does not exist, and docs/sub.
    WriteBytes(path("Work.pth"), (docs + "/\r\n" + path("gone") + "/\r\n" + docs + "/sub/\r\n").toUtf8());
    auto window = StartShown();
    ChoosePathList(*window, "Work.pth");
    auto* paths = Find<QTreeWidget>(*window, "lstPath");
    const auto entry = [&](int row) { return paths->model()->index(row, 0); };
    const QString missing = "This directory does not exist on the hard drive";

    ClickEntry(paths, entry(1), Qt::LeftButton);
    EXPECT_TRUE(paths->hasFocus());
    // A single click on the missing entry must produce exactly one prompt, not one for the press
    // and another for the selection change.
    EXPECT_EQ(PromptTexts(), QStringList{missing}) << "one click, one visit";

    ClickEntry(paths, entry(0), Qt::LeftButton);
    EXPECT_EQ(window->session().glbPathname, docs + "/");
    ClickEntry(paths, entry(1), Qt::RightButton);
    ClosePopup(*window, "mnuPopupPath");
    // The right click moves the current entry to row 1 but must not enter it, or the missing
    // folder would prompt again.
    EXPECT_EQ(paths->currentIndex(), entry(1)) << "the pop-up menu works on the entry under the pointer";
    EXPECT_EQ(window->session().glbPathname, docs + "/") << "but the entry is not entered";
    EXPECT_EQ(PromptTexts(), QStringList{missing});

    // Moving down from row 1 enters row 2, docs/sub. The next Up enters the missing folder again
    // and prompts a second time.
    QTest::keyClick(paths, Qt::Key_Down);
    EXPECT_EQ(window->session().glbPathname, docs + "/sub/");
    QTest::keyClick(paths, Qt::Key_Up);
    EXPECT_EQ(PromptTexts(), (QStringList{missing, missing}));
    QTest::keyClick(paths, Qt::Key_Up);
    EXPECT_EQ(window->session().glbPathname, docs + "/");
    QTest::keyClick(paths, Qt::Key_Up);  // already at the top: nothing moves, nothing happens
    // At the top the key changes nothing, and Return on the existing docs entry adds no prompt, so
    // the count stays at 2.
    QTest::keyClick(paths, Qt::Key_Return);
    EXPECT_EQ(PromptTexts().size(), 2);
}

TEST_F(BrowserWindowTest, AFolderThatCannotBeReadIsReportedAndLogged) {
    const QString locked = docs + "/locked";
    ASSERT_TRUE(QDir(docs).mkdir("locked"));
    WriteBytes(locked + "/inside.txt", "x");
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    WriteBytes(path("Work.pth"), (locked + "/\r\n").toUtf8());
    {
        const ReadPermissionsEnforced enforced;
        ASSERT_TRUE(enforced.holds());
        auto window = Start();
        ShowFolder(*window, docs);
        ClickFile(*window, "a.txt");

        // The directory list stays where it was, with the file shown.
        ClickDirectory(*window, "locked");
        EXPECT_EQ(PromptTexts(), QStringList{"Cannot read the directory '" + locked + "'\r\nErr#13 = Permission denied"});
        EXPECT_TRUE(logMessages().contains("dirAllPath_Click: Err #13 = Permission denied  glbPathname=" + locked));
        EXPECT_EQ(Find<DirectoryList>(*window, "dirAllPath")->path(), docs);
        EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");
        EXPECT_EQ(Files(*window).size(), 4);

        dialogs.clear();
        ChoosePathList(*window, "Work.pth");
        ClickPathEntry(*window, 0);
        // Entered from the path list, the same folder gets a different message, and the file list
        // is disabled instead of kept.
        EXPECT_EQ(PromptTexts(), QStringList{"The path '" + locked + "/\r\ndoes not exist"});
        EXPECT_TRUE(logMessages().contains("lstPath_Click: Err #13 = Permission denied  glbPathname=" + locked + "/"));
        EXPECT_FALSE(Find<FileListBox>(*window, "File1")->isEnabled());
    }
    chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST_F(BrowserWindowTest, ExtensionListFiltersByKeysAndKeepsItsChoiceOnARightClick) {
    auto window = StartShown();
    ShowFolder(*window, docs);
    auto* extensions = Find<QListWidget>(*window, "lstXTN");
    auto* pattern = Find<QComboBox>(*window, "cmbFilePattern");
    ASSERT_EQ(extensions->item(2)->text(), "H");
    // Row 1 is the C entry, so the pattern becomes "*.C".
    ClickEntry(extensions, extensions->model()->index(1, 0), Qt::LeftButton);
    EXPECT_EQ(pattern->currentText(), "*.C");

    QTest::keyClick(extensions, Qt::Key_Down);
    EXPECT_EQ(pattern->currentText(), "*.H");
    // Shift+Down extends the selection to row 3, so the pattern joins H and HTM.
    QTest::keyClick(extensions, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pattern->currentText(), "*.H;*.HTM");
    EXPECT_EQ(window->windowTitle(), "Mirel - browsing directory " + docs);

    // A right click on row 10 only opens the menu: the current row stays at 3, two entries stay
    // selected and the pattern does not change.
    ClickEntry(extensions, extensions->model()->index(10, 0), Qt::RightButton);
    ClosePopup(*window, "mnuPopUpXtn");
    EXPECT_EQ(extensions->currentRow(), 3);
    EXPECT_EQ(extensions->selectedItems().size(), 2);
    EXPECT_EQ(pattern->currentText(), "*.H;*.HTM");
}

TEST_F(BrowserWindowTest, TheDirectoryListShowsOnlyWhatLeadsToAFolder) {
    ASSERT_TRUE(QFile::link("/dev/null", docs + "/device"));
    ASSERT_TRUE(QFile::link(docs + "/sub", docs + "/linked"));
    auto window = Start();
    ShowFolder(*window, docs);
    WaitForBrowser(*window);
    auto* directories = Find<DirectoryList>(*window, "dirAllPath");
    // A link to a device is left out of the tree, and a link to a folder appears once.
    EXPECT_TRUE(directories->findItems("device", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    EXPECT_EQ(directories->findItems("linked", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}

TEST_F(BrowserWindowTest, ExtensionsCanBeAddedAndRemoved) {
    auto window = Start();
    auto* extensions = window->findChild<QListWidget*>("lstXTN");
    // The queued answer is used by the next prompt. The second Trigger finds no answer queued and
    // is taken as a cancel.
    dialogs.queue(QString("*.md"));
    Trigger(*window, "mnuPopUpXtnAdd");
    EXPECT_EQ(dialogs.prompts().last().text, "Enter File Extenstion to Add to list");
    EXPECT_EQ(dialogs.prompts().last().title, "Add File Extension");
    EXPECT_EQ(dialogs.prompts().last().defaultText, "*.");
    // The new entry is written last, with CRLF endings like the rest of the file.
    EXPECT_TRUE(ReadBytes(path("myXTN.txt")).endsWith("ZIP\r\n*.md\r\n"));

    Trigger(*window, "mnuPopUpXtnAdd");  // cancelled: nothing changes
    EXPECT_EQ(extensions->count(), 14);

    extensions->setCurrentRow(0);
    Trigger(*window, "mnuPopUpXtnDelete");
    // Deleting row 0 leaves the file starting with C, which was row 1.
    EXPECT_TRUE(ReadBytes(path("myXTN.txt")).startsWith("C\r\nH\r\n"));
}

TEST_F(BrowserWindowTest, SplittersRespectTheirLimitsAndSurviveARestart) {
    auto window = Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* grip = window->findChild<SplitterGrip*>("imgSplitter");
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(1, 5));
    // Drags the vertical grip far past the window's left edge. splitX stops at its lower limit of
    // 500 instead of following the pointer.
    QTest::mouseMove(grip, QPoint(-grip->x() - 50, 5));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(-grip->x() - 50, 5));
    EXPECT_EQ(window->splitX(), 500);

    auto* upper = window->findChild<SplitterGrip*>("imgVert");
    QTest::mousePress(upper, Qt::LeftButton, {}, QPoint(5, 1));
    // Dragging the upper grip down by 99 pixels must leave splitY1 above 2970. EndMirel stores
    // both values for the next start.
    QTest::mouseRelease(upper, Qt::LeftButton, {}, QPoint(5, 100));
    const int y1 = window->splitY1();
    EXPECT_GT(y1, 2970);
    window->EndMirel();

    auto again = Start();
    EXPECT_EQ(again->splitX(), 500);
    EXPECT_EQ(again->splitY1(), y1);
}

TEST_F(BrowserWindowTest, AStoredValueThatDoesNotFitEndsTheRestoringOnly) {
    Start()->EndMirel();
    WriteIni("Screen", "HorzSplit", "70000", path("mirel.ini"));
    WriteIni("last_session", "glbPathname", docs, path("mirel.ini"));
    auto window = Start();
    // A stored value too large for the setting stops the restoring with an overflow message.
    EXPECT_TRUE(logMessages().contains("There was an error reading the settings for Mirel. Err#6 = Overflow"));
    // glbPathname comes after HorzSplit in the restoring, so the stored docs folder is never
    // applied.
    EXPECT_NE(window->session().glbPathname, docs);  // settings after the failing one are not applied
    // A default setting is still in place, which shows that start-up went on after the failure.
    EXPECT_EQ(window->session().ContentsLineChangeWidth, 8);  // start-up went on
}

TEST_F(BrowserWindowTest, LowerSplitterIsKeptBelowTheUpperOne) {
    Start()->EndMirel();
    WriteIni("Screen", "VertSplit", "3000", path("mirel.ini"));
    WriteIni("Screen", "LowerVertSplit", "3500", path("mirel.ini"));
    // The window is built and loaded by hand without being shown, so the stored splits are checked
    // as Form_Load applies them.
    auto window = std::make_unique<frmMirel>(dir(), "mirel", dialogs);
    window->resize(900, 700);
    window->Form_Load();
    // With the upper split at 3000, the stored lower split of 3500 is raised to 4000.
    EXPECT_EQ(window->splitY2(), 4000);
}


TEST_F(BrowserWindowTest, TypingAPatternRelistsOnceTheKeysPauseAndAChosenEntryAtOnce) {
    auto window = Start();
    ShowFolder(*window, docs);
    WaitForBrowser(*window);
    auto* pattern = Find<QComboBox>(*window, "cmbFilePattern");
    auto* files = Find<FileListBox>(*window, "File1");
    QSignalSpy relisted(files, &FileListBox::listed);

    pattern->lineEdit()->selectAll();
    QTest::keyClicks(pattern->lineEdit(), "*.txt");
    EXPECT_EQ(pattern->currentText(), "*.txt");
    WaitForBrowser(*window);
    // Five typed keys cause a single listing, made once typing pauses and the browser settles.
    EXPECT_EQ(relisted.count(), 1) << "one listing for the whole pattern, none for its first keys";
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_EQ(Panel(*window, "Status"), "Browsing Directory for files matching '*.txt' ");
    EXPECT_EQ(Panel(*window, "Total"), "1,505 bytes in 2 files    ");

    // An entry of the drop-down is a whole pattern: it is listed without waiting.
    const int entry = pattern->findText("*.*");
    ASSERT_GE(entry, 0);
    pattern->setCurrentIndex(entry);
    emit pattern->activated(entry);
    EXPECT_EQ(files->count(), 4);
    // 1,510 is the sum of all four files: 1500 + 5 + 3 + 2.
    EXPECT_EQ(Panel(*window, "Total"), "1,510 bytes in 4 files    ");
}

TEST_F(BrowserWindowTest, AReadingStillRunningGivesWayToTheNewerFolderOrTheFileChosen) {
    WriteBytes(docs + "/sub/only.txt", "123");
    ASSERT_TRUE(QDir(docs).mkpath("sub/deeper"));
    auto window = Start();
    auto* browser = window->findChild<BrowserPane*>("BrowserPane");
    ASSERT_NE(browser, nullptr);
    QSignalSpy settled(browser, &BrowserPane::listingSettled);

    // No event is handled between the clicks: the first folder's count is still on its way.
    ShowFolder(*window, docs);
    ShowFolder(*window, docs + "/sub");
    // Only sub's file, only.txt with 3 bytes, is counted, so the results of the earlier docs
    // listing were dropped.
    EXPECT_EQ(Panel(*window, "Total"), "3 bytes in 1 files    ");
    EXPECT_EQ(Panel(*window, "FileName"), docs + "/sub  ");
    const QTreeWidgetItem* shown = Find<DirectoryList>(*window, "dirAllPath")->currentItem();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(0), "sub");
    // The earlier listing must not attach docs' sub-folders to the sub entry. Only deeper is
    // expected.
    ASSERT_EQ(shown->childCount(), 1) << "the sub-folders of the folder shown, not of the one before";
    EXPECT_EQ(shown->child(0)->text(0), "deeper");
    EXPECT_FALSE(browser->busy());
    EXPECT_GE(settled.count(), 1);

    ShowFolder(*window, docs);
    // Choosing a file after a folder must show the file's texts in the panels, not the folder's
    // totals.
    ClickFile(*window, "a.txt");
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");
    EXPECT_EQ(Panel(*window, "Total"), "1,500 bytes ");
}

TEST_F(BrowserWindowTest, ATypedPatternIsNotCompletedFromTheList) {
    auto window = Start();
    auto* pattern = Find<QComboBox>(*window, "cmbFilePattern");
    pattern->lineEdit()->clear();
    QTest::keyClicks(pattern->lineEdit(), "*.t");
    // Typing "*.t" must not be completed to a longer entry from the drop-down, such as "*.txt".
    EXPECT_EQ(pattern->currentText(), "*.t");
}

}  // namespace
}  // namespace mirel::test
