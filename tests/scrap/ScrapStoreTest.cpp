/*
 * Checks how scrap paper tab definitions are read from and written to scratch.ini. It covers the
 * defaults when no tab is listed, trimming and line-end handling when loading, the fixed layout
 * and the FREE status when saving, how a file is chosen for a new tab, the rule on commas in tab
 * names and the debug listing.
 */
#include <QDir>

#include "app/ProgramPaths.h"
#include "scrap/modClipBoard.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class ScrapStoreTest : public ProgramDirTest {};

TEST_F(ScrapStoreTest, WithoutDefinitionsThereAreThreeScratchPads) {
    // The three default tabs keep their files in the program directory, each with status FREE.
    const QList<ScrapTab> expected = {
        {"Scratch Pad 1", path("~scratchpad001.tmp"), "FREE"},
        {"Scratch Pad 2", path("~scratchpad002.tmp"), "FREE"},
        {"Scratch Pad 3", path("~scratchpad003.tmp"), "FREE"},
    };
    EXPECT_EQ(ScratchIniPath(), path("scratch.ini"));
    EXPECT_EQ(LoadTabDefinitions(path("scratch.ini")), expected);
    // A file that lists no tab would leave the text nowhere to be kept.
    WriteBytes(path("scratch.ini"), "; nothing\r\n[TabDefinitions]\r\n\r\n");
    EXPECT_EQ(LoadTabDefinitions(path("scratch.ini")), expected);
}

TEST_F(ScrapStoreTest, TabLinesAfterTheSectionAreReadTrimmed) {
    // Lines before [TabDefinitions] and blank lines are ignored. Fields are trimmed and a fourth
    // field is dropped; a missing path stays empty, an empty status becomes FREE, and a line with
    // an empty name is skipped.
    WriteBytes(path("scratch.ini"),
               "; header\r\n"
               "Before , /x/before.tmp, FREE,\r\n"
               "[TabDefinitions]\r\n"
               "\r\n"
               "  Notes  ,  /x/notes.tmp  , LOCKED , extra\n"  // a lone LF ends a line too
               "Only a name\r"
               " , /x/nameless.tmp\r\n"
               "Plain,/x/plain.tmp,,\r\n");
    const QList<ScrapTab> expected = {
        {"Notes", "/x/notes.tmp", "LOCKED"},
        {"Only a name", "", "FREE"},
        {"Plain", "/x/plain.tmp", "FREE"},
    };
    EXPECT_EQ(LoadTabDefinitions(path("scratch.ini")), expected);
}

TEST_F(ScrapStoreTest, DefinitionsAreWrittenWholeWithEveryTabFree) {
    const QList<ScrapTab> tabs = {{"One", "/x/one.tmp", "LOCKED"}, {"Two", "/x/two.tmp", ""}};
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 9));
    ASSERT_TRUE(SaveTabDefinitions(path("scratch.ini"), tabs, when));
    // The header line carries the program's base name and the given time. Every tab is written
    // with status FREE and a trailing comma, whatever status it held, and each line ends in CRLF.
    EXPECT_EQ(ReadBytes(path("scratch.ini")),
              "; SCRATCH.INI created by " + ProgramPaths::baseName().toUtf8() +
                  " on Sat,07-Mar-2026 14:05:09\r\n"
                  "\r\n"
                  "[TabDefinitions]\r\n"
                  "\r\n"
                  "One,/x/one.tmp,FREE,\r\n"
                  "Two,/x/two.tmp,FREE,\r\n");
    const QList<ScrapTab> readBack = {{"One", "/x/one.tmp", "FREE"}, {"Two", "/x/two.tmp", "FREE"}};
    EXPECT_EQ(LoadTabDefinitions(path("scratch.ini")), readBack);
}

TEST_F(ScrapStoreTest, ATabFileInAFolderWithACommaIsKeptBesideTheDefinitions) {
    const QString folder = path("a,b");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString definitions = folder + "/scratch.ini";
    const QList<ScrapTab> tabs = {{"One", folder + "/~tab1.tmp", "FREE"}};
    ASSERT_TRUE(SaveTabDefinitions(definitions, tabs));
    // A tab file in the same folder as the definitions is written by its bare name, so the comma
    // in the folder cannot split the field; loading turns it back into the full path.
    EXPECT_TRUE(ReadBytes(definitions).endsWith("\r\nOne,~tab1.tmp,FREE,\r\n"));
    EXPECT_EQ(LoadTabDefinitions(definitions), tabs);
}

TEST_F(ScrapStoreTest, ANewTabNeverTakesAFileInUseOrLeftOnDisk) {
    QList<ScrapTab> tabs = DefaultTabs();
    // With the three defaults, the new file is ~tab4.tmp.
    EXPECT_EQ(NewTabFile(tabs), path("~tab4.tmp"));
    tabs.append({"Four", path("~tab4.tmp"), ""});
    tabs.removeAt(0);  // three tabs again, one of them on ~tab4.tmp
    WriteBytes(path("~tab5.tmp"), "a removed tab's text");
    // ~tab4.tmp is held by a tab and ~tab5.tmp already exists on disk, so both are passed over.
    EXPECT_EQ(NewTabFile(tabs), path("~tab6.tmp"));
}

TEST_F(ScrapStoreTest, NamesWithACommaCannotBeKept) {
    EXPECT_TRUE(IsValidTabName("Notes and more"));
    EXPECT_FALSE(IsValidTabName("Notes, more"));
}

TEST_F(ScrapStoreTest, TheDebugListingNamesEveryTab) {
    const QString listing = DebugListing({{"One", "/x/one.tmp", "FREE"}, {"Two", "/x/two.tmp", ""}});
    // A count line comes first, then for each tab its number, path, name and status, each field
    // followed by a comma, with every line ending in CRLF.
    EXPECT_EQ(listing,
              "glbTotalClipboardTabs = 2\r\n"
              "TAB # 1  /x/one.tmp,  One,  FREE,\r\n"
              "TAB # 2  /x/two.tmp,  Two,  ,\r\n");
}

}  // namespace
}  // namespace mirel::test
