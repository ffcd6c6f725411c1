/*
 * Tests the path-list helpers without any dialog. They fill the combo of .pth files, load one list
 * or merge all of them into a checkable list view, skip list files that are too large, and list or
 * locate folders for the tree and the pickers. Each test writes its files into a fresh program
 * folder given by ProgramDirTest. The fixture's TreeWidgetListView wraps a QTreeWidget and is read
 * back through its 1-based item accessors.
 */
#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "app/TextDecoding.h"
#include "browse/FolderTree.h"
#include "browse/PathLists.h"
#include "support/TestSupport.h"
#include "ui/ListAdapters.h"

namespace mirel::test {
namespace {

class PathListsTest : public ProgramDirTest {
protected:
    // Items are numbered from 1 to count in the list adapter, not from 0.
    QStringList Items() const {
        QStringList texts;
        for (int item = 1; item <= list.count(); ++item)
            texts << list.text(item);
        return texts;
    }
    // Also returns true for an empty list.
    bool AllChecked() const {
        for (int item = 1; item <= list.count(); ++item)
            if (!list.checked(item))
                return false;
        return true;
    }

    QTreeWidget widget;
    TreeWidgetListView list{&widget};
};

TEST_F(PathListsTest, TheComboListsThePthFilesOfTheDataFolder) {
    WriteBytes(path("work.pth"), "/srv/\r\n");
    WriteBytes(path("Alpha.PTH"), "");
    WriteBytes(path("notes.txt"), "");
    WriteBytes(path(".hidden.pth"), "");
    ASSERT_TRUE(QDir(dir()).mkdir("folder.pth"));

    StringPlainList combo;
    combo.entries = {"stale"};
    // The old "stale" entry is replaced, not kept. Files ending in .pth match in any letter case,
    // while the hidden .hidden.pth, the folder folder.pth and notes.txt are left out.
    FillPathListCombo(combo);
    EXPECT_EQ(combo.entries, (QStringList{BrowseAllPathsEntry, "Alpha.PTH", "work.pth"}));
}

TEST_F(PathListsTest, LoadingAListDropsBlankLinesAndEndsEveryEntryWithASeparator) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    };
    // Entries may end in CRLF or LF, with or without a final line end. Bytes that are not valid
    // UTF-8 are read as single-byte text, giving "/déjà/".
    const Case cases[] = {
        {"CR LF with blank lines", "/home/a\r\n\r\n/srv/b/\r\n\r\n", {"/home/a/", "/srv/b/"}},
        {"LF only, no final line end", "/x\n\n/y/", {"/x/", "/y/"}},
        {"single-byte names", "/d\xe9j\xe0\r\n", {QString::fromUtf8("/déjà/")}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path("list.pth"), c.bytes);
        // Added before each load to prove that loading replaces whatever the list held.
        list.addItem("left over");
        LoadPathListFile(list, path("list.pth"));
        EXPECT_EQ(Items(), c.entries);
    }
    list.addItem("left over");
    // A missing file clears the list as well.
    LoadPathListFile(list, path("missing.pth"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(PathListsTest, TheMergedListKeepsTheFirstOccurrenceOfEachEntryChecked) {
    WriteBytes(path("a.pth"), "/home/Docs\r\n\r\n/srv/web/\r\n");
    // The duplicates in b.pth differ only in letter case or in a trailing "/", so "/HOME/docs/",
    // "/srv/web" and "/srv/Tools/" are dropped, and each first spelling is kept with a "/" added.
    WriteBytes(path("b.pth"), "/srv/tools/\r\n/HOME/docs/\r\n/srv/web\r\n/srv/Tools/\r\n");
    list.addItem("left over");
    LoadAllPathLists(list);
    EXPECT_EQ(Items(), (QStringList{"/home/Docs/", "/srv/web/", "/srv/tools/"}));
    EXPECT_TRUE(AllChecked());
}

TEST_F(PathListsTest, APathListTooLargeToBeOneIsSkipped) {
    WriteBytes(path("good.pth"), "/srv/good/\r\n");
    QFile big(path("big.pth"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("/srv/big/\r\n");
    // One byte over SmallFileLimit is enough for the file to be skipped by the merge and by a
    // single load.
    ASSERT_TRUE(big.resize(SmallFileLimit + 1));  // sparse: costs no disk
    big.close();

    LoadAllPathLists(list);
    EXPECT_EQ(Items(), QStringList{"/srv/good/"});
    LoadPathListFile(list, path("big.pth"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(PathListsTest, TheMergedListHasNoLimitOnItsLength) {
    QByteArray first, second;
    // Entries 900 to 1199 appear in both files, so 1200 + 600 - 300 gives 1500 distinct entries,
    // the last being "/data/1499/".
    for (int i = 0; i < 1200; ++i)
        first += "/data/" + QByteArray::number(i) + "/\r\n";
    for (int i = 900; i < 1500; ++i)
        second += "/data/" + QByteArray::number(i) + "/\r\n";
    WriteBytes(path("first.pth"), first);
    WriteBytes(path("second.pth"), second);
    LoadAllPathLists(list);
    ASSERT_EQ(list.count(), 1500);
    EXPECT_EQ(list.text(1500), "/data/1499/");
}

TEST_F(PathListsTest, FolderTreeShowsVisibleSubFoldersSortedWithoutRegardToCase) {
    QDir root(dir());
    for (const char* folder : {"beta", "Alpha", ".git", "gamma/inner"})
        ASSERT_TRUE(root.mkpath(folder));
    WriteBytes(path("file.txt"), "");
    // A symbolic link to a folder counts as a folder, so "link" is listed beside the folder it
    // points to.
    ASSERT_TRUE(QFile::link(path("gamma"), path("link")));

    // Only direct children are listed: gamma/inner is not, and neither are the hidden .git or the
    // plain file; the names sort ignoring case, so "Alpha" comes before "beta".
    EXPECT_EQ(SubFolderNames(dir()), (QStringList{"Alpha", "beta", "gamma", "link"}));
    EXPECT_EQ(SubFolderNames(path("missing")), QStringList());
    EXPECT_EQ(SubFolderNames(path("file.txt")), QStringList());
}

TEST_F(PathListsTest, PickersOpenInTheNearestExistingFolderOnItsVolume) {
    ASSERT_TRUE(QDir(dir()).mkpath("docs"));
    // A trailing "/" is dropped, and missing trailing parts are climbed past until an existing
    // folder is found.
    EXPECT_EQ(ExistingFolderOrParent(path("docs") + "/"), path("docs"));
    EXPECT_EQ(ExistingFolderOrParent(path("docs/gone/deeper")), path("docs"));
    // An empty or relative path has no existing parent to climb to, so the home folder is used.
    EXPECT_EQ(ExistingFolderOrParent(""), QDir::homePath());
    EXPECT_EQ(ExistingFolderOrParent("relative/name"), QDir::homePath());

    const QStringList volumes = {"/", "/home", "/home/u/usb"};
    // The result is the deepest volume that contains the path as whole components: "/homework/x"
    // is not under "/home", so it falls back to "/" at index 0.
    EXPECT_EQ(VolumeIndexOf(volumes, "/home/u/usb/music"), 2);
    EXPECT_EQ(VolumeIndexOf(volumes, "/home"), 1);
    EXPECT_EQ(VolumeIndexOf(volumes, "/homework/x"), 0);
    EXPECT_EQ(VolumeIndexOf(volumes, "/"), 0);
}

}  // namespace
}  // namespace mirel::test
