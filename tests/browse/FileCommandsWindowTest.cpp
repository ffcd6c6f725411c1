/*
 * Drives the main window through its file and path-list commands, with the driver's scripted
 * dialogs answering each question and a recording launcher standing in for real program starts.
 * SetUp builds a program directory that holds a docs folder, an other folder and the path list
 * Mine.pth. Start then opens the window browsing docs. Each test triggers menu actions or clicks
 * by object name and checks the session state, the files on disk, the log and the prompts that
 * were shown.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QTreeWidget>

#include "app/modConfig.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "document/TextArea.h"
#include "support/MainWindowDriver.h"
#include "ui/Launcher.h"

namespace mirel::test {
namespace {

// Records each launch request as one readable line and always reports success, so tests can
// compare the whole list of calls without starting anything.
class RecordingLauncher : public Launcher {
public:
    QStringList calls;
    Result openDocument(const QString& filePath) override {
        calls << "open " + filePath;
        return Result::Started;
    }
    // The working directory is ignored, so only the program and its space-joined arguments are
    // recorded.
    Result startProgram(const QString& program, const QStringList& arguments, const QString&) override {
        calls << "start " + program + " " + arguments.join(' ');
        return Result::Started;
    }
    Result openTerminal(const QString& directory) override {
        calls << "terminal " + directory;
        return Result::Started;
    }
};

class FileCommandsWindowTest : public MainWindowDriver {
protected:
    void SetUp() override {
        MainWindowDriver::SetUp();
        ASSERT_TRUE(QDir(dir()).mkpath("docs/sub"));
        ASSERT_TRUE(QDir(dir()).mkpath("other"));
        docs = path("docs");
        WriteBytes(docs + "/a.txt", "alpha\n");
        WriteBytes(path("other/o.txt"), "other\n");
        // The blank line and the missing trailing slash on docs are deliberate: test 58 expects
        // two entries, each ending in "/", so the list is read with blank lines dropped and
        // slashes added.
        WriteBytes(path("Mine.pth"), (docs + "\r\n\r\n" + path("other") + "/\r\n").toUtf8());
        // Points the driver's launcher at the recorder, so every open, start or terminal request
        // from the window lands in recording.calls.
        launcher = &recording;
    }
    // Seeds the saved last_session path, so every window opens browsing docs rather than whatever
    // directory came before.
    std::unique_ptr<frmMirel> Start() { return MainWindowDriver::Start({{"last_session/glbPathname", docs}}); }

    RecordingLauncher recording;
    QString docs;
};

TEST_F(FileCommandsWindowTest, APathListIsChosenBrowsedAndShownAgainAfterARestart) {
    auto window = Start();
    auto* choice = window->findChild<QComboBox*>("cmbBrowse");
    // Row 0 is always the all-paths choice, so any path list found must sit at row 1 or later.
    EXPECT_EQ(choice->itemText(0), "Browse All paths on Hard Drives");
    ASSERT_GE(choice->findText("Mine.pth"), 1);
    ChoosePathList(*window, "Mine.pth");
    EXPECT_EQ(PathEntries(*window), (QStringList{docs + "/", path("other") + "/"}));
    // While a path list is shown, the all-paths directory tree is hidden.
    EXPECT_FALSE(window->findChild<DirectoryList*>("dirAllPath")->isVisibleTo(window.get()));
    ClickPathEntry(*window, 1);
    EXPECT_EQ(window->session().glbPathname, path("other") + "/");
    EXPECT_EQ(window->findChild<FileListBox*>("File1")->entry(0), "o.txt");
    // Ending the session writes the chosen list name to mirel.ini, and the second Start reads it
    // back to show Mine.pth again.
    window->EndMirel();
    EXPECT_EQ(ReadIni(path("mirel.ini"), "last_session", "PathListName"), "Mine.pth");

    auto again = Start();
    EXPECT_EQ(again->findChild<QComboBox*>("cmbBrowse")->currentText(), "Mine.pth");
    EXPECT_EQ(PathEntries(*again).size(), 2);
    EXPECT_FALSE(again->findChild<QAction*>("mnuPopupPathView")->isChecked());

    ChoosePathList(*again, "Browse All paths on Hard Drives");
    EXPECT_TRUE(PathEntries(*again).isEmpty());
}

TEST_F(FileCommandsWindowTest, ThePathListGrowsAndShrinksFromItsPopup) {
    auto window = Start();
    ChoosePathList(*window, "Mine.pth");
    // Answers the folder question that the add command asks.
    dialogs.queue(QString(docs + "/sub"));
    Trigger(*window, "mnuPopupPathADd");
    // The whole file is rewritten in CRLF lines, so the blank line of the original is gone and
    // every entry ends in "/".
    EXPECT_EQ(ReadBytes(path("Mine.pth")), (docs + "/\r\n" + path("other") + "/\r\n" + docs + "/sub/\r\n").toUtf8());
    // Nothing is queued, so the folder question is cancelled.
    Trigger(*window, "mnuPopupPathADd");  // cancelled: nothing added
    EXPECT_EQ(PathEntries(*window).size(), 3);

    // Makes the first entry current, since remove acts on the current item of lstPath.
    window->findChild<QTreeWidget*>("lstPath")->setCurrentItem(
        window->findChild<QTreeWidget*>("lstPath")->topLevelItem(0));
    Trigger(*window, "mnuPopupPathRemove");
    EXPECT_EQ(ReadBytes(path("Mine.pth")), (path("other") + "/\r\n" + docs + "/sub/\r\n").toUtf8());
}

TEST_F(FileCommandsWindowTest, EditingAPathListSelectsTheSavedList) {
    auto window = Start();
    // Written before the trigger because the scripted dialog saves nothing; the test does the
    // dialog's saving and only queues the name it returns.
    WriteBytes(path("Fresh.pth"), (docs + "/\r\n").toUtf8());  // what the dialog saves
    dialogs.queue(QString("Fresh.pth"));
    Trigger(*window, "mnuPathListSetup");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    // No list is shown yet, so the dialog gets an empty list name.
    EXPECT_EQ(dialogs.prompts()[0].pathList.listName, "");
    EXPECT_EQ(window->findChild<QComboBox*>("cmbBrowse")->currentText(), "Fresh.pth");
    EXPECT_EQ(PathEntries(*window), QStringList{docs + "/"});

    // Nothing is queued, so the dialog is cancelled; it still receives the shown list's name and
    // entries, and the combo box keeps Fresh.pth.
    Trigger(*window, "mnuPathListSetup");  // cancelled while editing the shown list
    EXPECT_EQ(dialogs.prompts()[1].pathList.listName, "Fresh.pth");
    EXPECT_EQ(dialogs.prompts()[1].pathList.entries, QStringList{docs + "/"});
    EXPECT_EQ(window->findChild<QComboBox*>("cmbBrowse")->currentText(), "Fresh.pth");
}

TEST_F(FileCommandsWindowTest, ANewBlankFileIsCreatedAndShown) {
    auto window = Start();
    dialogs.queue(QString("blank.txt"));
    Trigger(*window, "mnuFileNew");
    EXPECT_EQ(ReadBytes(docs + "/blank.txt"), "");
    EXPECT_EQ(window->session().glbFilename, docs + "/blank.txt");
    EXPECT_TRUE(logMessages().contains("Created blank file blank.txt"));
    // A second request for the same name must be refused with the exists message rather than
    // truncate the file.
    dialogs.queue(QString("blank.txt"));
    Trigger(*window, "mnuFileNew");
    EXPECT_EQ(dialogs.prompts().last().text, "Cant create this file - it already exists");
}

TEST_F(FileCommandsWindowTest, RenamingAnEditedFileSavesTheEditsFirst) {
    auto window = Start();
    // Queued before the trigger so the prompt raised by the auto-save command is answered yes.
    dialogs.queue(NoticeAnswer{true});
    Trigger(*window, "mnuFileAutoSave");
    ClickFile(*window, "a.txt");
    Type(*window, "edited ");
    dialogs.queue(QString("b.txt"));
    Trigger(*window, "mnuFileRename");
    EXPECT_EQ(ReadBytes(docs + "/b.txt"), "edited alpha\n");
    EXPECT_FALSE(QFile::exists(docs + "/a.txt"));
    // After the rename no file is open any more, and the title falls back to browsing the
    // directory.
    EXPECT_EQ(window->session().glbFilename, "");
    EXPECT_EQ(window->windowTitle(), "Mirel - browsing directory " + docs + "/");
    EXPECT_TRUE(logMessages().contains("renamed " + docs + "/a.txt to b.txt"));
}

TEST_F(FileCommandsWindowTest, DeletingKeepsACopyAndLeavesTheFile) {
    auto window = Start();
    ClickFile(*window, "a.txt");
    Trigger(*window, "mnuFileDelete");
    EXPECT_FALSE(QFile::exists(docs + "/a.txt"));
    // The copy goes to the deleted folder of the program directory, not to docs.
    EXPECT_EQ(ReadBytes(path("deleted/a.txt")), "alpha\n");
    EXPECT_EQ(window->session().glbFilename, "");
    EXPECT_EQ(window->findChild<FileListBox*>("File1")->count(), 0);
    // With nothing selected, the delete command only asks for a selection.
    dialogs.clear();
    Trigger(*window, "mnuFileDelete");
    EXPECT_EQ(dialogs.prompts().value(0).text, "Select a file from the list of files to delete");
}

// Nobody, not even the superuser, deletes the files of /proc: the file stays, and so do the
// edits made to it and the copy kept from before.
TEST_F(FileCommandsWindowTest, AFileThatCouldNotBeDeletedKeepsItsEdits) {
    if (!QFileInfo(QStringLiteral("/proc/version")).isFile())
        GTEST_SKIP() << "no /proc here";
    // The older copy must survive, which shows that no copy is written when the deletion fails.
    ASSERT_TRUE(QDir(dir()).mkdir("deleted"));
    WriteBytes(path("deleted/version"), "older copy");
    // Browses /proc itself instead of docs.
    auto window = MainWindowDriver::Start({{"last_session/glbPathname", "/proc"}});
    ClickFile(*window, "version");
    Type(*window, "edited ");
    Trigger(*window, "mnuFileDelete");
    EXPECT_TRUE(dialogs.promptTexts().contains(
        "Cannot delete the file '/proc/version'\r\nIt may be read only, or you may not have permission to delete it"));
    EXPECT_EQ(window->session().glbFilename, "/proc/version");
    EXPECT_TRUE(window->session().TextModified);
    EXPECT_TRUE(Text(*window)->text().startsWith("edited "));
    EXPECT_EQ(ReadBytes(path("deleted/version")), "older copy");
    // Only the older copy is present, so no second file was made beside it.
    EXPECT_EQ(QDir(path("deleted")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"version"});
}

// "blank.txt" beside "BLANK.TXT" is a file of its own: made or named on the command line,
// it is the one shown.
TEST_F(FileCommandsWindowTest, NamesDifferingOnlyInCaseShowTheirOwnFile) {
    // The upper-case file exists first, so a lookup that ignores case would find it instead of the
    // new one.
    WriteBytes(docs + "/BLANK.TXT", "upper");
    {
        auto window = Start();
        dialogs.queue(QString("blank.txt"));
        Trigger(*window, "mnuFileNew");
        EXPECT_EQ(window->session().glbFilename, docs + "/blank.txt");
        EXPECT_EQ(Text(*window)->text(), "");
    }
    WriteBytes(docs + "/blank.txt", "lower");
    // The second argument names a file on the command line; the window must open that exact name.
    auto window = MainWindowDriver::Start({{"last_session/glbPathname", docs}}, docs + "/blank.txt");
    EXPECT_EQ(window->session().glbFilename, docs + "/blank.txt");
    EXPECT_EQ(Text(*window)->text(), "lower");
}

TEST_F(FileCommandsWindowTest, ACreatedDirectoryJoinsTheShownPathList) {
    auto window = Start();
    ChoosePathList(*window, "Mine.pth");
    ClickPathEntry(*window, 0);
    dialogs.queue(QString("made"));
    Trigger(*window, "mnuFileDirCreate");
    EXPECT_TRUE(QFileInfo(docs + "/made").isDir());
    // The new folder is added to the end of the shown list and saved to Mine.pth as well.
    EXPECT_EQ(PathEntries(*window).last(), docs + "/made/");
    EXPECT_TRUE(ReadBytes(path("Mine.pth")).endsWith((docs + "/made/\r\n").toUtf8()));

    dialogs.queue(QString("made"));
    // Nothing is queued, so both the creation and the list update are skipped.
    Trigger(*window, "mnuFileDirCreate");  // exists: nothing added
    EXPECT_EQ(PathEntries(*window).size(), 3);
}

TEST_F(FileCommandsWindowTest, FilesAreLaunchedThroughTheLauncher) {
    auto window = Start();
    ClickFile(*window, "a.txt");
    Trigger(*window, "mnuFileOpen");
    Trigger(*window, "mnuFileShell");
    // The terminal opens in the browsed directory, with its trailing slash.
    EXPECT_EQ(recording.calls, (QStringList{"open " + docs + "/a.txt", "terminal " + docs + "/"}));
}

}  // namespace
}  // namespace mirel::test
