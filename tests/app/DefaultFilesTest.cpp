/*
 * Checks that CreateDefaultFiles writes the default path lists, pattern list and extension list
 * only where each file is missing, and logs what it creates. The fixture's folder, reached through
 * path() and dir(), serves as the program folder, and the expected lines end in CR LF. The caller
 * names the extension list's path, while the other files stay in the program folder. The last test
 * ties LoadListFileOrDefaults to the same built-in lines, so a list file that cannot be read shows
 * the lines CreateDefaultFiles would have written.
 */
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/DefaultFiles.h"
#include "app/ListFiles.h"
#include "support/TestSupport.h"
#include "ui/ListAbstractions.h"

namespace mirel::test {
namespace {

// Adds helpers that build the expected bytes and folder names in the form the default path lists
// hold them.
class DefaultFilesTest : public ProgramDirTest {
protected:
    // Every line, the last included, ends in CR LF; {"a", "b"} gives "a\r\nb\r\n", and an empty
    // list gives empty bytes.
    static QByteArray Lines(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        return bytes;
    }
    // The writable location without its trailing separator, the form in which folders appear in
    // the path lists.
    static QString Folder(QStandardPaths::StandardLocation location) {
        return WithoutTrailingSeparator(QStandardPaths::writableLocation(location));
    }
};

TEST_F(DefaultFilesTest, WritesEachMissingFileWithItsDefaultLines) {
    EXPECT_TRUE(CreateDefaultFiles(path("myXTN.txt")));
    const QString documents = Folder(QStandardPaths::DocumentsLocation);
    // The folders appear in this order: documents, then desktop, then the program folder.
    EXPECT_EQ(ReadBytes(path("Documents and Notes.pth")),
              Lines({documents, Folder(QStandardPaths::DesktopLocation), dir()}));
    EXPECT_EQ(ReadBytes(path("System Files.pth")), "/\r\n/etc\r\n");
    EXPECT_EQ(ReadBytes(path("Source Code.pth")), Lines({documents, dir()}));
    EXPECT_EQ(ReadBytes(path("pattern.lis")),
              "*.*\r\n*.C;*.H;*.CPP;*.HH;*.MAK;*.PRJ\r\n*.VB?;*.BAS;*.FRM\r\n*.GIF;*.JPG;*.BMP\r\n"
              "*.HTM;*.TXT;*.CGI;*.GIF\r\n*.TXT;*.LIS;*.DAT\r\nAUTOEXEC.*;CONFIG.*;*.BAT;*.SYS;*.TXT;*.INI;*.CFG\r\n");
    EXPECT_EQ(ReadBytes(path("myXTN.txt")), "*\r\nC\r\nH\r\nHTM\r\nBAS\r\nFRM\r\nVBP\r\nEXE\r\nDOC\r\nXLS\r\nTXT\r\nLIS\r\nZIP\r\n");
    // Three messages: one covers all the path lists, and the pattern and extension lists get one
    // each, the latter with its full path.
    EXPECT_EQ(logMessages(), (QStringList{"Creating Default Path Lists", "Creating patterns.lis",
                                          "Creating glbXTNList : " + path("myXTN.txt")}));
}

TEST_F(DefaultFilesTest, ExistingFilesAreLeftAlone) {
    CreateDefaultFiles(path("myXTN.txt"));
    WriteBytes(path("Source Code.pth"), "");  // empty counts as present
    WriteBytes(path("pattern.lis"), "*.md\r\n");
    QFile::remove(path("System Files.pth"));
    // Removing the log empties logMessages, so only the second call's messages are compared.
    QFile::remove(path("mirel.log"));

    EXPECT_TRUE(CreateDefaultFiles(path("myXTN.txt")));
    EXPECT_EQ(ReadBytes(path("System Files.pth")), "/\r\n/etc\r\n");
    EXPECT_EQ(ReadBytes(path("Source Code.pth")), "");
    EXPECT_EQ(ReadBytes(path("pattern.lis")), "*.md\r\n");
    // The pattern and extension lists already exist, so only the path-list message appears, while
    // System Files.pth gets its default lines back.
    EXPECT_EQ(logMessages(), QStringList{"Creating Default Path Lists"});
}

TEST_F(DefaultFilesTest, TheExtensionListMayLiveElsewhere) {
    QDir(dir()).mkdir("lists");
    // Only the extension list follows the given path, and pattern.lis is still written to the
    // program folder.
    CreateDefaultFiles(path("lists/xtn.txt"));
    EXPECT_TRUE(QFileInfo::exists(path("lists/xtn.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("pattern.lis")));
    EXPECT_FALSE(QFileInfo::exists(path("lists/pattern.lis")));
}

TEST_F(DefaultFilesTest, AFolderThatCannotBeWrittenStopsAndSaysSo) {
    // With a program folder that does not exist, creation fails and no folder is made along the
    // way.
    ProgramPaths::set(path("missing/folder"), "mirel");
    EXPECT_FALSE(CreateDefaultFiles(path("missing/folder/myXTN.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("missing")));

    ProgramPaths::set(dir(), "mirel");
    EXPECT_FALSE(CreateDefaultFiles(path("missing/myXTN.txt")));  // only the last file fails
    // The logged failure names the file that could not be written.
    EXPECT_TRUE(logMessages().last().startsWith("Cant create the default file " + path("missing/myXTN.txt")));
}

// Start-up shows the default lists when their files cannot be read, as in a program
// folder where they could not be created.
TEST_F(DefaultFilesTest, ListsFallBackToTheDefaultLinesOnlyWithoutAFileToRead) {
    WriteBytes(path("own.lis"), "*.md\r\n\r\n*.txt\r\n");
    WriteBytes(path("empty.lis"), "");
    // Each case gives the list file, the entries expected afterwards, and whether they came from
    // the file; own.lis has a blank line that is skipped.
    const struct {
        QString file;
        QStringList entries;
        bool fromFile;
    } cases[] = {
        {path("own.lis"), {"*.md", "*.txt"}, true},
        {path("empty.lis"), {}, true},
        {path("missing.lis"), DefaultPatternLines(), false},
        {dir(), DefaultPatternLines(), false},
        {"", DefaultPatternLines(), false},
    };
    for (const auto& c : cases) {
        StringPlainList list;
        // A leftover entry shows that the list is replaced rather than appended to, whether the
        // lines come from the file or from the defaults.
        list.entries = {"left over"};
        EXPECT_EQ(LoadListFileOrDefaults(list, c.file, DefaultPatternLines()), c.fromFile) << c.file.toStdString();
        EXPECT_EQ(list.entries, c.entries) << c.file.toStdString();
    }
    // The first logged message names the missing file and says the built-in list is used.
    EXPECT_EQ(logMessages().first(), "Cant read the list file '" + path("missing.lis") + "', using the built-in list");

    // Files written by CreateDefaultFiles read back as exactly the built-in lines, so the file and
    // the fallback agree.
    CreateDefaultFiles(path("myXTN.txt"));
    EXPECT_EQ(ReadListFile(path("myXTN.txt")), DefaultExtensionLines());
    EXPECT_EQ(ReadListFile(path("pattern.lis")), DefaultPatternLines());
}

}  // namespace
}  // namespace mirel::test
