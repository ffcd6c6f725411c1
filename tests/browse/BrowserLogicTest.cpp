#include <QDir>

#include "browse/BrowserLogic.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class BrowserLogicTest : public ProgramDirTest {};

TEST_F(BrowserLogicTest, ExtensionPatternJoinsTheChosenEntries) {
    EXPECT_EQ(GetXtnPattern({"TXT", "*.LOG"}, "TXT"), "*.TXT;*.LOG");
    EXPECT_EQ(GetXtnPattern({"*"}, "*"), "*.*");
    EXPECT_EQ(GetXtnPattern({"C;*.H"}, "C;*.H"), "*.C;*.H");
    EXPECT_TRUE(logMessages().isEmpty());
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
    EXPECT_FALSE(BrowsingStatusTexts("*.*", path("empty") + "/").fileDate->endsWith(" "));

    WriteBytes(path("a.txt"), QByteArray(1234, 'x'));
    WriteBytes(path("b.log"), "xy");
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

TEST(MountedVolumesTest, RootComesFirst) {
    const QStringList volumes = MountedVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first(), "/");
    EXPECT_FALSE(volumes.contains("/proc"));
}

}  // namespace
}  // namespace mirel::test
