/*
 * Drives the folder picker (frmBrowseFolders) and the path-list set-up dialog (frmSetupPathList)
 * through their named child widgets, then checks the value each dialog leaves in the shared
 * PickedPath and any .pth file it writes into the program folder. The fixture builds docs/sub
 * (holding readme.txt), src and a hidden .cache folder. It also resets PickedPath to a marker, so
 * a test can tell a dialog that never wrote it from one that cleared it. Message boxes go through
 * a ScriptedDialogs object that records each prompt and answers from a queue. Opening a sub-folder
 * is done by emitting the directory list's itemClicked signal.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "browse/FolderTree.h"
#include "browse/PathLists.h"
#include "browse/frmBrowseFolders.h"
#include "browse/frmSetupPathList.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

namespace mirel::test {
namespace {

// The help prompt is compared to this whole string, so every CRLF, blank line and word must match
// exactly.
const QString HelpText = QStringLiteral(
    "This form allows you to create a lists of your paths\r\n"
    "where you save you document and datafiles.\r\n"
    "\r\n"
    "\r\n"
    "To create your path list, follow these simple steps:\r\n"
    "1. Chose paths from the Left hand side directory list\r\n"
    "\r\n"
    "2. click the '>' (Add) button to add it to your list\r\n"
    "   If you make a mistake, click the '<' to remove it\r\n"
    "\r\n"
    "3. Chose a filename to save the list to\r\n"
    "\r\n"
    "4. Click Ok\r\n"
    "\r\n");

class PathListDialogsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // mkpath creates docs and docs/sub in one call; src and the hidden .cache later let the
        // tree test check that only visible folders appear as children.
        ASSERT_TRUE(QDir(dir()).mkpath("docs/sub"));
        ASSERT_TRUE(QDir(dir()).mkpath("src"));
        ASSERT_TRUE(QDir(dir()).mkpath(".cache"));
        WriteBytes(path("docs/sub/readme.txt"), "hi");
        docs = path("docs");
        // Dialogs either write a result here or clear it to an empty string, so this marker
        // surviving proves a dialog wrote nothing.
        PickedPath = "unchanged";
    }

    // Uses EXPECT_NE because gtest's ASSERT macros only compile in functions returning void; the
    // object name is streamed into the failure message.
    template <typename T>
    static T* Control(QWidget& window, const char* name) {
        T* control = window.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QString Text(QWidget& window, const char* name) { return Control<QLabel>(window, name)->text(); }
    static void Click(QWidget& window, const char* name) { Control<QPushButton>(window, name)->click(); }
    // Opens a sub-directory of the directory list as a click on it does.
    static void OpenInDir1(QWidget& window, const QString& name) {
        auto* list = Control<DirectoryList>(window, "Dir1");
        // MatchRecursive searches nested items as well as top-level ones, and the first match is
        // used.
        const QList<QTreeWidgetItem*> items = list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        // Emitting the signal runs the same slot a mouse click would, without showing the window.
        emit list->itemClicked(items.first(), 0);
    }

    // An empty listName opens the dialog for a new list, a given name opens it for editing, and
    // entries fill the right-hand list; the left side starts in docs.
    std::unique_ptr<frmSetupPathList> OpenSetup(const QString& listName = {}, const QStringList& entries = {}) {
        return std::make_unique<frmSetupPathList>(dialogs, PathListSetup{docs, listName, entries});
    }
    static QStringList PathListItems(QWidget& window) {
        auto* list = Control<QListWidget>(window, "lstPathList");
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // The name is checked only when OK is pressed, so each naming rule is tested through this
    // path.
    void SaveAs(frmSetupPathList& window, const QString& name) {
        Control<QLineEdit>(window, "txtSaveAs")->setText(name);
        Click(window, "cmdOK");
    }
    // Only plain files directly in the program folder, sorted by name, are listed; it is used to
    // prove that a refused or cancelled save wrote nothing.
    QStringList DataFiles() const { return QDir(dir()).entryList(QDir::Files, QDir::Name); }

    // Shared by every set-up dialog a test opens; prompts() keeps growing until clear() is called.
    ScriptedDialogs dialogs;
    QString docs;
};

// --- folder picker

TEST_F(PathListDialogsTest, PickerOkAtOnceReturnsTheStartFolderUnchanged) {
    // With a trailing slash, the directory list shows docs without the slash, but the label and
    // the returned value keep the slash as it was given.
    PickedPath = docs + "/";
    frmBrowseFolders picker;
    EXPECT_EQ(picker.windowTitle(), "Select Folder");
    EXPECT_EQ(Control<DirectoryList>(picker, "Dir1")->path(), docs);
    EXPECT_EQ(Text(picker, "lblFullPath"), docs + "/");
    Click(picker, "cmdOK");
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(PickedPath, docs + "/");
}

TEST_F(PathListDialogsTest, PickerDriveChangeKeepsTheFolderChosenBefore) {
    PickedPath = docs;
    frmBrowseFolders picker;
    OpenInDir1(picker, "sub");
    EXPECT_EQ(Text(picker, "lblFullPath"), docs + "/sub");

    auto* drives = Control<QComboBox>(picker, "Drive1");
    // The drive combo lists "/" first; the test then adds src as an extra entry so the switch does
    // not depend on what the machine mounts.
    EXPECT_EQ(drives->itemText(0), "/");
    drives->addItem(path("src"));  // a volume of its own, whatever this machine mounts
    drives->setCurrentIndex(drives->count() - 1);
    EXPECT_EQ(Control<DirectoryList>(picker, "Dir1")->path(), path("src"));
    // Changing drive moves only the directory list; the chosen folder stays docs/sub until another
    // folder is opened.
    EXPECT_EQ(Text(picker, "lblFullPath"), docs + "/sub");

    Click(picker, "cmdOK");
    EXPECT_EQ(PickedPath, docs + "/sub");
}

TEST_F(PathListDialogsTest, PickerCancelAfterNavigatingReturnsNothing) {
    PickedPath = docs;
    frmBrowseFolders picker;
    OpenInDir1(picker, "sub");
    Click(picker, "cmdCancel");
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // Cancel clears the previous value rather than leaving docs, so callers see "" as "nothing
    // chosen".
    EXPECT_EQ(PickedPath, "");
}

TEST_F(PathListDialogsTest, PickerStartingInAMissingFolderOffersItsNearestParent) {
    // docs/gone does not exist, so the picker climbs to docs and offers it without the trailing
    // slash.
    PickedPath = docs + "/gone/";
    frmBrowseFolders picker;
    EXPECT_EQ(Text(picker, "lblFullPath"), docs);
    Click(picker, "cmdOK");
    EXPECT_EQ(PickedPath, docs);
}

TEST_F(PathListDialogsTest, ClosingAModalDialogIsACancel) {
    const auto closeWhenShown = [] {
        // A zero-delay single shot runs once the modal dialog's event loop is running, so it
        // closes whichever dialog Pick or Run has opened.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    };
    closeWhenShown();
    EXPECT_EQ(frmBrowseFolders::Pick(nullptr, docs), "");
    EXPECT_EQ(PickedPath, "");

    // The marker is reset so the second half proves that Run clears PickedPath too and writes no
    // Work.pth.
    PickedPath = "unchanged";
    closeWhenShown();
    EXPECT_EQ(frmSetupPathList::Run(nullptr, dialogs, {docs, "Work.pth", {"/a/"}}), "");
    EXPECT_EQ(PickedPath, "");
    EXPECT_TRUE(DataFiles().isEmpty());
}

TEST_F(PathListDialogsTest, FolderNamesThatLookLikeMarkupShowAsTheyAre) {
    const QString folder = docs + "/<u>und";
    ASSERT_TRUE(QDir().mkdir(folder));
    PickedPath = folder;
    frmBrowseFolders picker;
    auto setup = OpenSetup();
    OpenInDir1(*setup, "<u>und");
    const struct {
        QWidget* window;
        const char* label;
    } shown[] = {{&picker, "lblFullPath"}, {setup.get(), "lblFullPath"}, {setup.get(), "lblMessage"}};
    for (const auto& [window, name] : shown) {
        // Names which of the three labels failed.
        SCOPED_TRACE(name);
        EXPECT_EQ(Control<QLabel>(*window, name)->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(Text(picker, "lblFullPath"), folder);
}

// --- path list set-up

TEST_F(PathListDialogsTest, SetupCreatesANewListFromTheFoldersAdded) {
    auto window = OpenSetup();
    EXPECT_EQ(window->windowTitle(), "Creating New Path List ");
    EXPECT_EQ(Control<QLineEdit>(*window, "txtSaveAs")->text(), "");
    EXPECT_TRUE(PathListItems(*window).isEmpty());
    EXPECT_EQ(Text(*window, "lblMessage"), "Set your Load options, then click any drive.");
    EXPECT_EQ(Text(*window, "lblFullPath"), docs);
    EXPECT_EQ(Control<QPushButton>(*window, "cmdAddPath")->toolTip(), "Add a path to list");
    EXPECT_EQ(Control<QPushButton>(*window, "Command1")->toolTip(), "Remove the selected path from the list");

    // The first Add, before any navigation, adds docs itself; each added entry gets a trailing "/"
    // even though the label shows none.
    Click(*window, "cmdAddPath");
    OpenInDir1(*window, "sub");
    EXPECT_EQ(Text(*window, "lblFullPath"), docs + "/sub");
    // File1 follows the opened folder, so its first entry is the only file in docs/sub.
    EXPECT_EQ(Control<FileListBox>(*window, "File1")->entry(0), "readme.txt");
    Click(*window, "cmdAddPath");
    EXPECT_EQ(PathListItems(*window), (QStringList{docs + "/", docs + "/sub/"}));

    SaveAs(*window, "Source Code");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(PickedPath, "Source Code.pth");
    // The list is saved in the program folder as one entry per line, each ending in CRLF.
    // PickedPath receives the file name, not its full path.
    EXPECT_EQ(ReadBytes(path("Source Code.pth")), (docs + "/\r\n" + docs + "/sub/\r\n").toUtf8());
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(PathListDialogsTest, SetupAppendsThePthExtensionOnlyWhenMissing) {
    struct Case {
        QString typed;
        QString saved;
    };
    // ".pth" is appended unless the trimmed name already ends with it in any letter case:
    // "Web.PTH" is kept, "  Notes  " becomes "Notes.pth", and "my.list" keeps its own suffix and
    // becomes "my.list.pth".
    const Case cases[] = {
        {"Docs", "Docs.pth"}, {"Docs.pth", "Docs.pth"}, {"Web.PTH", "Web.PTH"}, {"  Notes  ", "Notes.pth"},
        {"my.list", "my.list.pth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The program folder is emptied for each case, so DataFiles shows only the file this case
        // saved.
        QDir(dir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir()));
        auto window = OpenSetup();
        SaveAs(*window, c.typed);
        EXPECT_EQ(PickedPath, c.saved);
        EXPECT_EQ(DataFiles(), QStringList{c.saved});
    }
}

TEST_F(PathListDialogsTest, SetupEditsAnExistingList) {
    // The old contents on disk are replaced without an overwrite prompt, because the list is saved
    // under its own name.
    WriteBytes(path("Work.pth"), "/old/\r\n");
    auto window = OpenSetup("Work.pth", {"/a/", "/b/", "/c/"});
    EXPECT_EQ(window->windowTitle(), "Editing Path List Work.pth");
    EXPECT_EQ(Control<QLineEdit>(*window, "txtSaveAs")->text(), "Work.pth");
    EXPECT_EQ(PathListItems(*window), (QStringList{"/a/", "/b/", "/c/"}));

    auto* list = Control<QListWidget>(*window, "lstPathList");
    // Row 1 is "/b/", so Command1 (remove) leaves "/a/" and "/c/".
    list->setCurrentRow(1);
    Click(*window, "Command1");
    EXPECT_EQ(PathListItems(*window), (QStringList{"/a/", "/c/"}));

    Click(*window, "cmdOK");
    EXPECT_EQ(PickedPath, "Work.pth");
    EXPECT_EQ(ReadBytes(path("Work.pth")), "/a/\r\n/c/\r\n");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(PathListDialogsTest, SetupRemoveWithNothingSelectedExplains) {
    auto window = OpenSetup("Work.pth", {"/a/"});
    Control<QListWidget>(*window, "lstPathList")->clearSelection();
    Click(*window, "Command1");
    // Removing with no selection shows one information prompt and leaves the list untouched.
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].text,
              "Select a path from the Right hand side list to remove, then click this remove button");
    EXPECT_EQ(dialogs.prompts()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.prompts()[0].title, "Removing Path from List");
    EXPECT_EQ(PathListItems(*window), QStringList{"/a/"});
}

TEST_F(PathListDialogsTest, SetupWithoutANameAsksForOneAndStaysOpen) {
    // An empty name and a spaces-only name are both refused. The window stays open and PickedPath
    // keeps the marker.
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        // Cleared each pass so the count of one prompt applies to this name alone.
        dialogs.clear();
        auto window = OpenSetup();
        SaveAs(*window, typed);
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_EQ(dialogs.prompts()[0].text,
                  "Enter a name for this path list, eg Documents, Source Code, HTML files, etc");
        EXPECT_EQ(dialogs.prompts()[0].icon, MsgIcon::None);
        EXPECT_EQ(dialogs.prompts()[0].title, DefaultTitle);
        EXPECT_NE(window->result(), QDialog::Accepted);
        EXPECT_EQ(PickedPath, "unchanged");
    }
    EXPECT_TRUE(DataFiles().isEmpty());
}

TEST_F(PathListDialogsTest, SetupRefusesNamesThatWouldLeaveTheProgramFolderOrHideTheList) {
    // Names containing "/" or starting with "." are refused, which covers "." and ".." too, and
    // the hidden ".pth" and ".secret".
    for (const char* typed : {"../evil", "docs/inner", ".", "..", ".pth", ".secret"}) {
        SCOPED_TRACE(typed);
        dialogs.clear();
        auto window = OpenSetup();
        SaveAs(*window, typed);
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_TRUE(dialogs.prompts()[0].text.startsWith("A path list name cannot contain \"/\""));
        EXPECT_NE(window->result(), QDialog::Accepted);
        EXPECT_EQ(PickedPath, "unchanged");
    }
    EXPECT_TRUE(DataFiles().isEmpty());
    // "docs/inner" would have landed inside docs.
    EXPECT_TRUE(QDir(path("docs")).entryList(QDir::Files).isEmpty());
    // "../evil" would have landed beside the program folder, in its parent.
    EXPECT_FALSE(QFile::exists(QFileInfo(dir()).path() + "/evil.pth"));
}

TEST_F(PathListDialogsTest, SetupAsksBeforeReplacingAnotherList) {
    WriteBytes(path("Docs.pth"), "/keep/\r\n");
    // The dialog edits Work.pth but is saved as Docs, which would replace the other, existing
    // list.
    auto window = OpenSetup("Work.pth", {"/new/"});
    SaveAs(*window, "Docs");  // unscripted: the answer is No
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadBytes(path("Docs.pth")), "/keep/\r\n");
    EXPECT_NE(window->result(), QDialog::Accepted);

    // The queued answer is used by the next prompt, so this OK overwrites Docs.pth and completes
    // the save.
    dialogs.queue(MsgResult::Yes);
    Click(*window, "cmdOK");
    EXPECT_EQ(ReadBytes(path("Docs.pth")), "/new/\r\n");
    EXPECT_EQ(PickedPath, "Docs.pth");
}

TEST_F(PathListDialogsTest, SetupReportsAListItCannotSave) {
    // Writing to a path that is a folder fails, so the dialog shows an error prompt naming the
    // full path, stays open, and leaves PickedPath unchanged.
    ASSERT_TRUE(QDir(dir()).mkdir("Work.pth"));  // a folder where the list file should go
    auto window = OpenSetup("Work.pth", {"/a/"});
    Click(*window, "cmdOK");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.prompts()[0].text.startsWith("Cant save the path list " + path("Work.pth") + "  Err#"));
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_EQ(PickedPath, "unchanged");
}

TEST_F(PathListDialogsTest, SetupCancelSavesNothing) {
    auto window = OpenSetup("Work.pth", {"/a/"});
    Click(*window, "cmdCancel");
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // Cancel clears PickedPath and saves nothing, even though the list already holds entries.
    EXPECT_EQ(PickedPath, "");
    EXPECT_TRUE(DataFiles().isEmpty());
}

TEST_F(PathListDialogsTest, SetupHelpShowsTheStepsLineByLine) {
    auto window = OpenSetup();
    Click(*window, "cmdHelp");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].text, HelpText);
    EXPECT_EQ(dialogs.prompts()[0].title, "Help on Creating a Path List");
    EXPECT_EQ(dialogs.prompts()[0].icon, MsgIcon::Information);
}

TEST_F(PathListDialogsTest, SetupTreeReadsSubFoldersOnceWhenANodeIsClicked) {
    auto window = OpenSetup();
    auto* tree = Control<QTreeWidget>(*window, "tvwcontrol");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* node = tree->topLevelItem(0);
    // The tree has a single root, "My Computer", whose first child is the filesystem root "/".
    EXPECT_EQ(node->text(0), "My Computer");
    ASSERT_GT(node->childCount(), 0);
    node = node->child(0);
    EXPECT_EQ(node->text(0), "/");

    // Walk down from "/" to the program folder, one click a level.
    int shown = 0;
    // For a folder such as /tmp/x, levels is ["tmp", "x"]. The loop clicks "/" at level 0, "tmp"
    // at level 1 and "x" at level 2, where it stops.
    const QStringList levels = QDir::cleanPath(dir()).split('/', Qt::SkipEmptyParts);
    for (int level = 0;; ++level) {
        emit tree->itemClicked(node, 0);
        // lblMessage shows a running total of folders read across every clicked node, not just
        // this node's count.
        shown += node->childCount();
        EXPECT_EQ(Text(*window, "lblMessage"), "Total folders displayed : " + QString::number(shown));
        if (level == levels.size())
            break;
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (node->child(i)->text(0) == levels[level])
                next = node->child(i);
        // Hidden folders are not listed, so a temporary folder under one cannot be reached by
        // clicking.
        if (!next)
            GTEST_SKIP() << "the temporary folder lies under a hidden folder";
        node = next;
    }
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << node->child(i)->text(0);
    // The hidden .cache folder made in SetUp is left out.
    EXPECT_EQ(children, (QStringList{"docs", "src"}));
    EXPECT_EQ(Text(*window, "lblFullPath"), QDir::cleanPath(dir()) + "/");

    emit tree->itemClicked(node, 0);  // a second click reads nothing again
    // The node is read only once: it still has 2 children and the total does not change.
    EXPECT_EQ(node->childCount(), 2);
    EXPECT_EQ(Text(*window, "lblMessage"), "Total folders displayed : " + QString::number(shown));

    Click(*window, "cmdAddPath");
    // With a tree node selected, Add takes that folder, ending in "/".
    EXPECT_EQ(PathListItems(*window), QStringList{QDir::cleanPath(dir()) + "/"});
}

}  // namespace
}  // namespace mirel::test
