#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/DefaultFiles.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class DefaultFilesTest : public ProgramDirTest {
protected:
    static QByteArray Lines(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        return bytes;
    }
    static QString Folder(QStandardPaths::StandardLocation location) {
        return WithoutTrailingSeparator(QStandardPaths::writableLocation(location));
    }
};

TEST_F(DefaultFilesTest, WritesEachMissingFileWithItsDefaultLines) {
    CreateDefaultFiles(path("myXTN.txt"));
    const QString documents = Folder(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(ReadBytes(path("Documents and Notes.pth")),
              Lines({documents, Folder(QStandardPaths::DesktopLocation), dir()}));
    EXPECT_EQ(ReadBytes(path("System Files.pth")), "/\r\n/etc\r\n");
    EXPECT_EQ(ReadBytes(path("Source Code.pth")), Lines({documents, dir()}));
    EXPECT_EQ(ReadBytes(path("pattern.lis")),
              "*.*\r\n*.C;*.H;*.CPP;*.HH;*.MAK;*.PRJ\r\n*.VB?;*.BAS;*.FRM\r\n*.GIF;*.JPG;*.BMP\r\n"
              "*.HTM;*.TXT;*.CGI;*.GIF\r\n*.TXT;*.LIS;*.DAT\r\nAUTOEXEC.*;CONFIG.*;*.BAT;*.SYS;*.TXT;*.INI;*.CFG\r\n");
    EXPECT_EQ(ReadBytes(path("myXTN.txt")), "*\r\nC\r\nH\r\nHTM\r\nBAS\r\nFRM\r\nVBP\r\nEXE\r\nDOC\r\nXLS\r\nTXT\r\nLIS\r\nZIP\r\n");
    EXPECT_EQ(logMessages(), (QStringList{"Creating Default Path Lists", "Creating patterns.lis",
                                          "Creating glbXTNList : " + path("myXTN.txt")}));
}

TEST_F(DefaultFilesTest, ExistingFilesAreLeftAlone) {
    CreateDefaultFiles(path("myXTN.txt"));
    WriteBytes(path("Source Code.pth"), "");  // empty counts as present
    WriteBytes(path("pattern.lis"), "*.md\r\n");
    QFile::remove(path("System Files.pth"));
    QFile::remove(path("mirel.log"));

    CreateDefaultFiles(path("myXTN.txt"));
    EXPECT_EQ(ReadBytes(path("System Files.pth")), "/\r\n/etc\r\n");
    EXPECT_EQ(ReadBytes(path("Source Code.pth")), "");
    EXPECT_EQ(ReadBytes(path("pattern.lis")), "*.md\r\n");
    EXPECT_EQ(logMessages(), QStringList{"Creating Default Path Lists"});
}

TEST_F(DefaultFilesTest, TheExtensionListMayLiveElsewhere) {
    QDir(dir()).mkdir("lists");
    CreateDefaultFiles(path("lists/xtn.txt"));
    EXPECT_TRUE(QFileInfo::exists(path("lists/xtn.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("pattern.lis")));
    EXPECT_FALSE(QFileInfo::exists(path("lists/pattern.lis")));
}

TEST_F(DefaultFilesTest, AFolderThatCannotBeWrittenStopsQuietly) {
    ProgramPaths::set(path("missing/folder"), "mirel");
    CreateDefaultFiles(path("missing/folder/myXTN.txt"));  // must simply return
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

}  // namespace
}  // namespace mirel::test
