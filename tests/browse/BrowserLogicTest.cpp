/*
 * Checks the browser's helper functions directly, with no window: how chosen extension entries are
 * joined into a file pattern, the texts for the status panels, the error for a folder that cannot
 * be read, which directory entries count as sub-folders, and the list of mounted volumes. Each
 * test builds its files under dir() and compares the results as they are returned.
 */
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

#include "ReadPermissions.h"
#include "browse/BrowserLogic.h"
#include "browse/FolderTree.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class BrowserLogicTest : public ProgramDirTest {};

TEST_F(BrowserLogicTest, ExtensionPatternJoinsTheChosenEntries) {
    // Each entry is given a "*." prefix unless it already has one; the entry "C;*.H" gets the
    // prefix only at its start.
    EXPECT_EQ(GetXtnPattern({"TXT", "*.LOG"}, "TXT"), "*.TXT;*.LOG");
    EXPECT_EQ(GetXtnPattern({"*"}, "*"), "*.*");
    EXPECT_EQ(GetXtnPattern({"C;*.H"}, "C;*.H"), "*.C;*.H");
    EXPECT_TRUE(logMessages().isEmpty());
    // An empty list falls back to the selected item, trimmed from " BAS " to BAS, and logs the
    // error checked on the next line.
    EXPECT_EQ(GetXtnPattern({}, " BAS "), "*.BAS");
    EXPECT_EQ(logMessages(), QStringList{"Error errorGetXTNpattern - using single selected item"});
}

TEST_F(BrowserLogicTest, StatusTextsForADirectoryAndAFile) {
    QDir(dir()).mkdir("empty");
    StatusTexts empty = BrowsingStatusTexts("*.*", path("empty"));
    EXPECT_EQ(empty.status, "Browsing Directory for files matching '*.*' ");
    EXPECT_EQ(empty.fileName, path("empty") + "  ");
    EXPECT_EQ(empty.total, "0 bytes in 0 files    ");
    ASSERT_TRUE(empty.fileDate.has_value());
    EXPECT_TRUE(empty.fileDate->startsWith("Path Modified "));
    EXPECT_TRUE(empty.fileDate->endsWith("  "));
    // Given with its trailing separator, the same folder yields a date text that does not end in a
    // space.
    EXPECT_FALSE(BrowsingStatusTexts("*.*", path("empty") + "/").fileDate->endsWith(" "));

    WriteBytes(path("a.txt"), QByteArray(1234, 'x'));
    WriteBytes(path("b.log"), "xy");
    // 1,236 is 1234 + 2, the sizes of the two files. An empty pattern counts the same files as the
    // full pattern.
    EXPECT_EQ(BrowsingStatusTexts("*.txt;*.log", dir()).total, "1,236 bytes in 2 files    ");
    EXPECT_EQ(BrowsingStatusTexts("", dir()).total, "1,236 bytes in 2 files    ");  // as the file list shows

    const StatusTexts file = ViewingStatusTexts(dir() + "/", path("a.txt"));
    EXPECT_EQ(file.status, "Viewing File ");
    EXPECT_EQ(file.fileName, dir() + "/a.txt  ");
    EXPECT_EQ(file.total, "1,234 bytes ");
    EXPECT_TRUE(file.fileDate->startsWith("File Modified "));
    EXPECT_TRUE(file.fileDate->endsWith(" "));

    // A vanished directory or file leaves the panels it cannot fill alone.
    const StatusTexts gone = BrowsingStatusTexts("*.*", path("gone"));
    EXPECT_FALSE(gone.total.has_value());
    EXPECT_FALSE(gone.fileDate.has_value());
    EXPECT_FALSE(ViewingStatusTexts(dir() + "/", path("gone.txt")).total.has_value());
}

TEST_F(BrowserLogicTest, AFolderThatCannotBeReadSaysWhy) {
    ASSERT_TRUE(QDir(dir()).mkpath("locked/inner"));
    // Mode 0 takes away every permission; the checks run only while enforced.holds() is true.
    ASSERT_EQ(chmod(QFile::encodeName(path("locked")).constData(), 0), 0);
    {
        const ReadPermissionsEnforced enforced;
        ASSERT_TRUE(enforced.holds());
        const ReadFailure locked = DirectoryReadFailure(path("locked"));
        EXPECT_TRUE(locked);
        EXPECT_EQ(locked.number, EACCES);
        EXPECT_EQ(locked.description, "Permission denied");
        EXPECT_FALSE(DirectoryReadFailure(dir()));
        EXPECT_EQ(DirectoryReadFailure(path("gone")).number, ENOENT);
    }
    // The owner's permissions come back after the scope so that the folder can be listed and
    // removed again.
    chmod(QFile::encodeName(path("locked")).constData(), 0700);
}

TEST_F(BrowserLogicTest, SubFoldersAreWhatLeadsToAFolder) {
    ASSERT_TRUE(QDir(dir()).mkpath("Real/inner"));
    ASSERT_TRUE(QDir(dir()).mkpath(".hidden"));
    WriteBytes(path("file.txt"), "x");
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    const struct {
        const char* link;
        QString target;
    } links[] = {
        {"linked", path("Real")}, {"device", "/dev/null"}, {"gone", path("missing")},
        {"pipe", path("fifo")},   {"file", path("file.txt")},
    };
    for (const auto& [link, target] : links)
        ASSERT_TRUE(QFile::link(target, path(link))) << link;
    // Only the real folder and the link to it count. Hidden folders and links to a device, a
    // missing target, a pipe or a file do not. "linked" sorts before "Real", so the order is not
    // case-sensitive.
    EXPECT_EQ(SubFolderNames(dir()), (QStringList{"linked", "Real"}));
}

TEST(MountedVolumesTest, RootComesFirst) {
    const QStringList volumes = MountedVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first(), "/");
    EXPECT_FALSE(volumes.contains("/proc"));
}

}  // namespace
}  // namespace mirel::test
