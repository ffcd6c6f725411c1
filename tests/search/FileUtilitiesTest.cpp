/*
 * Tests the file and path helpers used by the search: splitting a path into name, directory and
 * extension, joining paths, counting and listing the files of a folder that match a ';'-separated
 * pattern list, showing names that are not valid UTF-8 or that hold control characters, file
 * lengths, per-file detail lines and directory listings. FileListingTest gives each test a folder
 * of its own outside the program directory, and can fill it with normal files next to entries no
 * listing may take. Several helpers take the directory by reference and leave it with a trailing
 * '/', which the tests check after each call.
 */
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "search/modFiles.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(PathPiecesTest, SplitAtTheLastSeparatorAndDot) {
    struct Case {
        QString path, name, directory, extension;
    };
    // The name and the directory come from the last '/', so a bare name gets neither. The
    // extension comes from the last dot of the name alone: "gz" for a double extension, and
    // nothing for a name without a dot.
    const Case cases[] = {
        {"/home/ann/notes.txt", "notes.txt", "/home/ann/", "txt"},
        {"notes.txt", "", "", "txt"},  // a bare name has no separator
        {"/home/ann/archive.tar.gz", "archive.tar.gz", "/home/ann/", "gz"},
        {"/home/ann/Makefile", "Makefile", "/home/ann/", ""},
        {"/home/ann/", "", "/home/ann/", ""},
        {"/", "", "/", ""},
        {"", "", "", ""},
        {"/data/[x] #1 %/été résumé.md", "été résumé.md", "/data/[x] #1 %/", "md"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path.toStdString();
        // FileExtensionOf is given only the part after the last '/', not the whole path.
        const QString bareName = c.path.mid(c.path.lastIndexOf('/') + 1);
        EXPECT_EQ(FileExtensionOf(bareName), c.extension) << c.path.toStdString();
    }
}

TEST(PathPiecesTest, JoinPathAppendsTheSeparatorToTheCallersDirectoryOnce) {
    QString directory = "/home/ann";
    EXPECT_EQ(JoinPath(directory, "a.txt"), "/home/ann/a.txt");
    // JoinPath appends '/' to the caller's own variable when it is missing, and adds no second one
    // on the next call.
    EXPECT_EQ(directory, "/home/ann/");
    EXPECT_EQ(JoinPath(directory, "b.txt"), "/home/ann/b.txt");
    EXPECT_EQ(directory, "/home/ann/");
}

// A data directory apart from the program directory, so the log never shows in a listing.
class FileListingTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_TRUE(m_data.isValid());
        m_folder = m_data.path();
    }

    QString file(const QString& name) const { return m_folder + '/' + name; }
    void make(const QString& name, qint64 size) const { WriteBytes(file(name), QByteArray(size, 'x')); }

    // Normal files a.txt (1 byte), B.TXT (2), c.log (4), readme (8) and link.txt, a link
    // to c.log; besides them things no listing may show.
    void makeMixedFolder() const {
        make("a.txt", 1);
        make("B.TXT", 2);
        make("c.log", 4);
        make("readme", 8);
        ASSERT_EQ(symlink("c.log", QFile::encodeName(file("link.txt")).constData()), 0);
        make(".hidden.txt", 16);
        ASSERT_TRUE(QDir(m_folder).mkdir("folder.txt"));
        ASSERT_EQ(symlink("folder.txt", QFile::encodeName(file("dirlink.txt")).constData()), 0);
        ASSERT_EQ(symlink("missing", QFile::encodeName(file("dangling.txt")).constData()), 0);
        // Reading a fifo would block the listing.
        ASSERT_EQ(mkfifo(QFile::encodeName(file("pipe.txt")).constData(), 0600), 0);
    }

    QTemporaryDir m_data;
    QString m_folder;
};

TEST_F(FileListingTest, CountMatchingFilesCountsAndSumsEachPatternOfTheList) {
    makeMixedFolder();
    struct Case {
        const char* patterns;
        qint64 count, size;
    };
    // Matching ignores case, so *.txt takes a.txt, B.TXT and link.txt, whose 4 bytes are c.log's.
    // Each pattern of the list is counted on its own: *.* also takes readme, which has no dot, and
    // a file that two patterns take counts twice. An empty part between or after patterns is
    // skipped, but a leading ';' leaves nothing counted.
    const Case cases[] = {
        {"*.txt", 3, 1 + 2 + 4},
        {"*.txt;*.log", 4, 1 + 2 + 4 + 4},
        {"*.*", 5, 1 + 2 + 4 + 8 + 4},
        {"readme", 1, 8},
        {"*.txt;*.TXT", 6, 2 * (1 + 2 + 4)},  // a file two patterns take counts twice
        {"*.txt;;*.log", 4, 11},              // empty parts are skipped
        {"*.log;", 1, 4},
        {";*.txt", 0, 0},                      // a leading ";" makes it one pattern
        {";*.txt;*.log", 0, 0},
        {"", 0, 0},
        {"*.none", 0, 0},
    };
    for (const Case& c : cases) {
        QString directory = m_folder;
        // Starting from -7 shows that the size is set, not added to.
        qint64 size = -7;
        EXPECT_EQ(CountMatchingFiles(directory, c.patterns, size), c.count) << c.patterns;
        EXPECT_EQ(size, c.size) << c.patterns;
        EXPECT_EQ(directory, m_folder + '/');
    }
}

TEST_F(FileListingTest, ListMatchingFilesStoresNamesPatternByPatternAfterTheLastUsedSlot) {
    makeMixedFolder();
    struct Case {
        const char* patterns;
        QStringList before;
        qint64 count;
        QStringList after;
    };
    // Names go into the array after its last non-empty slot, and at least from slot 1, with one
    // empty slot kept at the end; each pattern's names come in case-insensitive order. For *.log
    // over {"", "kept", "", ""}, "kept" sits in slot 1, so c.log goes to slot 2 and slot 3 stays
    // empty. An empty pattern list leaves the array as it was.
    const Case cases[] = {
        {"*.log;*.txt", {}, 4, {"", "c.log", "a.txt", "B.TXT", "link.txt", ""}},
        {"*.txt;*.TXT", {"", "", "", ""}, 6, {"", "a.txt", "B.TXT", "link.txt", "a.txt", "B.TXT", "link.txt", ""}},
        {";*.txt", QStringList(8), 3, {"", "a.txt", "B.TXT", "link.txt", "", "", "", ""}},
        {"*.log", {"", "kept", "", ""}, 1, {"", "kept", "c.log", ""}},
        {"", {"", ""}, 0, {"", ""}},
    };
    for (const Case& c : cases) {
        QString directory = m_folder;
        QStringList array = c.before;
        EXPECT_EQ(ListMatchingFiles(directory, c.patterns, array), c.count) << c.patterns;
        EXPECT_EQ(array, c.after) << c.patterns;
        EXPECT_EQ(directory, m_folder + '/');
    }
}

TEST_F(FileListingTest, ListMatchingFilesGrowsTheArrayPastEveryBlockOf200) {
    for (int i = 0; i < 450; ++i)
        make(QString("f%1.dat").arg(i, 3, 10, QChar('0')), 0);
    QString directory = m_folder;
    QStringList array(41);  // sized the way the search sizes it, too small on purpose
    EXPECT_EQ(ListMatchingFiles(directory, "*.dat", array), 450);
    // 450 names from slot 1, plus the empty first and last slots, need at least 452 slots, so the
    // array must grow well past its 41.
    ASSERT_GE(array.size(), 452);
    EXPECT_EQ(array[0], "");
    EXPECT_EQ(array[1], "f000.dat");
    EXPECT_EQ(array[450], "f449.dat");
    EXPECT_EQ(array.last(), "");
}

TEST_F(FileListingTest, MatchingFileNamesListsEachFileOnceInCaseInsensitiveOrder) {
    makeMixedFolder();
    struct Case {
        const char* patterns;
        QStringList names;
    };
    // Unlike the counts above, each file is listed once however many patterns take it.
    const Case cases[] = {
        {"*.txt;*.TXT", {"a.txt", "B.TXT", "link.txt"}},
        {"*.*", {"a.txt", "B.TXT", "c.log", "link.txt", "readme"}},
        {"", {"a.txt", "B.TXT", "c.log", "link.txt", "readme"}},  // no pattern shows all
        {";", {"a.txt", "B.TXT", "c.log", "link.txt", "readme"}},
        {";*.log", {"c.log"}},  // the file list splits at every ";"
        {"*.none", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchingFileNames(m_folder, c.patterns), c.names) << c.patterns;
}

TEST_F(FileListingTest, AHundredFilesSortWithoutRegardToCaseAndStablyBetweenCases) {
    QStringList names;
    for (int i = 0; i < 100; ++i) {
        // Letters out of order, every other name upper case, and pairs differing only in case.
        const QString stem = QString(QChar('a' + (i * 7) % 26)) + QString::number(i / 26);
        names << (i % 2 ? stem.toUpper() + ".txt" : stem + ".TXT");
    }
    names << "a0.txt" << "A0.TXT";
    for (const QString& name : names)
        make(name, 0);

    const QStringList listed = MatchingFileNames(m_folder, "*.txt");
    ASSERT_EQ(listed.size(), names.size());
    for (qsizetype i = 1; i < listed.size(); ++i)
        if (const int order = listed[i - 1].compare(listed[i], Qt::CaseInsensitive); order == 0)
            EXPECT_LT(listed[i - 1], listed[i]);  // same letters: a stable case-sensitive order
        else
            EXPECT_LT(order, 0) << listed[i - 1].toStdString() << " before " << listed[i].toStdString();
    // Names equal but for case fall back to a case-sensitive order, where upper case comes first.
    EXPECT_EQ(listed.mid(0, 3), (QStringList{"A0.TXT", "a0.TXT", "a0.txt"}));
}

TEST_F(FileListingTest, NamesWithSpacesNonAsciiAndWildcardLikeCharactersListAndOpen) {
    const QString sub = "dir [x] #1 100% é";
    ASSERT_TRUE(QDir(m_folder).mkdir(sub));
    const QString folder = m_folder + '/' + sub;
    const QStringList names = {"my notes.txt", "été résumé.txt", "[draft] #2 50%.txt", "日本語.TXT", "[a].txt", "a.txt"};
    for (const QString& name : names)
        WriteBytes(folder + '/' + name, "123");

    const QStringList listed = MatchingFileNames(folder, "*.txt");
    // Case-insensitive order puts '[' before the letters and the non-ASCII names last; 日本語.TXT
    // matches *.txt because case is ignored.
    EXPECT_EQ(listed, (QStringList{"[a].txt", "[draft] #2 50%.txt", "a.txt", "my notes.txt", "été résumé.txt", "日本語.TXT"}));
    for (const QString& name : listed) {
        QString directory = folder;
        EXPECT_EQ(ReadBytes(JoinPath(directory, name)), "123") << name.toStdString();
    }
    // Brackets, '#' and '%' are plain characters here: "[a].txt" matches only itself and not
    // a.txt.
    EXPECT_EQ(MatchingFileNames(folder, "[a].txt"), QStringList{"[a].txt"});
    EXPECT_EQ(MatchingFileNames(folder, "*#*%*"), QStringList{"[draft] #2 50%.txt"});

    QString directory = folder;
    qint64 size = 0;
    EXPECT_EQ(CountMatchingFiles(directory, "*.txt;*.md", size), 6);
    // Six files of three bytes each make 18; nothing matches *.md.
    EXPECT_EQ(size, 18);
}

// Names the directory holds as bytes that are not UTF-8 read as text with U+FFFD in
// place of each undecodable byte: "x\xff.txt" reads like "x\xef\xbf\xbd.txt", a real name
// holding U+FFFD, and "lat\xe9.txt" like no file at all.
TEST_F(FileListingTest, NamesThatAreNotUtf8AreListedMarkedAndNeverGivenToActOn) {
    // Each file is created with its exact bytes as its name, with O_EXCL failing if the name
    // exists. Each one holds its own name as content, so a read shows which file was opened.
    const QByteArray folder = QFile::encodeName(m_folder) + '/';
    for (const QByteArray name : {QByteArray("x\xff.txt"), QByteArray("x\xef\xbf\xbd.txt"), QByteArray("lat\xe9.txt"),
                                  QByteArray("ok.txt")}) {
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, name.constData(), name.size()), name.size());
        ::close(fd);
    }
    const QString replacement(QChar(0xFFFD));

    struct Listed {
        QString name, shown;
        bool usable;
    };
    // The two names that read as x with U+FFFD keep separate entries. The real one is usable and
    // shown as it reads; the one from the raw byte is shown with the byte spelt out and the
    // marker, and comes after the usable one.
    const Listed expected[] = {
        {"lat" + replacement + ".txt", "lat<xE9>.txt" + UnusableNameMarker, false},
        {"ok.txt", "ok.txt", true},
        {"x" + replacement + ".txt", "x" + replacement + ".txt", true},
        {"x" + replacement + ".txt", "x<xFF>.txt" + UnusableNameMarker, false},
    };
    const QList<ListedFile> listed = MatchingFiles(m_folder, "*.txt");
    ASSERT_EQ(listed.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].name, expected[i].name) << i;
        EXPECT_EQ(listed[i].shown, expected[i].shown) << i;
        EXPECT_EQ(listed[i].usable, expected[i].usable) << i;
    }
    // The one usable name that looks like "x\xff.txt" opens its own file.
    EXPECT_EQ(ReadBytes(file(listed[2].name)), "x\xef\xbf\xbd.txt");

    // What the file list shows is what the status bar counts.
    QString directory = m_folder;
    qint64 size = 0;
    // The count takes all four files, the unusable ones included.
    EXPECT_EQ(CountMatchingFiles(directory, "*.txt", size), 4);
    EXPECT_EQ(size, 6 + 8 + 8 + 6);  // each file holds its name

    // The listings that give names or paths to open leave the unusable ones out.
    const QStringList usable = {"ok.txt", "x" + replacement + ".txt"};
    EXPECT_EQ(MatchingFileNames(m_folder, "*.txt"), usable);
    QStringList array;
    EXPECT_EQ(ListMatchingFiles(directory, "*.txt", array), 2);
    // ListMatchingFiles keeps its empty first and last slots around the two usable names.
    // ListFilesToArray replaces the array with full paths and one empty closing entry.
    EXPECT_EQ(array, (QStringList{"", usable[0], usable[1], ""}));
    ListFilesToArray(m_folder, "*.txt", array);
    EXPECT_EQ(array, (QStringList{file(usable[0]), file(usable[1]), ""}));
}

TEST(ShownFileNameTest, ControlsAndUndecodableBytesAreSpeltOut) {
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"notes.txt", "notes.txt"},
        {"\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.txt", QStringLiteral("été 日.txt")},
        {"notes\xe2\x80\xaetxt.sh", "notes<U+202E>txt.sh"},                      // right-to-left override
        {"a\xe2\x80\x8f\xe2\x81\xa6" "b\xd8\x9c", "a<U+200F><U+2066>b<U+061C>"},  // marks and isolates
        {"line\nbreak\ttab\x7f", "line<U+000A>break<U+0009>tab<U+007F>"},
        {"x\xff.txt", "x<xFF>.txt" + UnusableNameMarker},
        {"\xe2\x80\xae\xff", "<U+202E><xFF>" + UnusableNameMarker},
        {"cut\xe2\x80", "cut<xE2><x80>" + UnusableNameMarker},       // a sequence cut short
        {"over\xc0\xaf", "over<xC0><xAF>" + UnusableNameMarker},     // an overlong "/"
        {"sur\xed\xa0\x80", "sur<xED><xA0><x80>" + UnusableNameMarker},  // a surrogate
    };
    // Format and control characters show as <U+XXXX>, and each byte that is not part of valid
    // UTF-8 as <xNN>; any such byte also puts UnusableNameMarker at the end.
    for (const Case& c : cases)
        EXPECT_EQ(ShownFileName(c.bytes), c.shown) << c.bytes.toHex().toStdString();
    // VisibleFileName spells out the same characters in text that is already decoded.
    EXPECT_EQ(VisibleFileName(QStringLiteral("notes\u202Etxt.sh")), "notes<U+202E>txt.sh");
    EXPECT_EQ(VisibleFileName("plain name.txt"), "plain name.txt");
}

TEST_F(FileListingTest, MissingAndUnreadableDirectoriesHaveNoFiles) {
    make("a.txt", 3);
    const QString missing = m_folder + "/gone";
    ASSERT_TRUE(QDir(m_folder).mkdir("locked"));
    const QString locked = m_folder + "/locked";
    WriteBytes(locked + "/inside.txt", "abc");
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);

    QStringList directories = {missing, m_folder + "/a.txt"};  // the second is a file
    // The unreadable folder is tried only when PermissionsApply() is true.
    if (PermissionsApply())
        directories << locked;
    for (const QString& folder : directories) {
        QString directory = folder;
        qint64 size = -1;
        // A missing folder, a plain file and an unreadable folder all give zero files, and the
        // size is set to 0.
        EXPECT_EQ(CountMatchingFiles(directory, "*.*", size), 0) << folder.toStdString();
        EXPECT_EQ(size, 0);
        QStringList array;
        directory = folder;
        EXPECT_EQ(ListMatchingFiles(directory, "*.*", array), 0);
        EXPECT_TRUE(MatchingFileNames(folder, "*.*").isEmpty());
        ListFilesToArray(folder, "*.*", array);
        // Even then ListFilesToArray leaves its single empty closing entry, and the listing keeps
        // its heading.
        EXPECT_EQ(array, QStringList{""});
        directory = folder;
        EXPECT_EQ(ListDirectoryContents(directory), "\r\n\r\nListing of all files from " + folder + "/\r\n");
    }
    // Restores the permissions so the temporary folder can be removed.
    chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST_F(FileListingTest, SafeFileLengthIsMinusOneForWhatCannotBeMeasured) {
    make("120.bin", 120);
    make("empty.bin", 0);
    ASSERT_TRUE(QDir(m_folder).mkdir("locked"));
    make("locked/inside.bin", 5);
    ASSERT_EQ(chmod(QFile::encodeName(file("locked")).constData(), 0), 0);

    EXPECT_EQ(SafeFileLength(file("120.bin")), 120);
    EXPECT_EQ(SafeFileLength(file("empty.bin")), 0);
    // A missing file, a directory and an empty path all give -1, and so does a file in a folder
    // that cannot be entered.
    EXPECT_EQ(SafeFileLength(file("missing.bin")), -1);
    EXPECT_EQ(SafeFileLength(m_folder), -1);
    EXPECT_EQ(SafeFileLength(""), -1);
    if (PermissionsApply()) {
        EXPECT_EQ(SafeFileLength(file("locked/inside.bin")), -1);
    }
    chmod(QFile::encodeName(file("locked")).constData(), 0700);
}

TEST_F(FileListingTest, SizesAboveFourGigabytesAreCountedWhole) {
    // 5 GiB plus 7 bytes, 5368709127, needs 64-bit sizes. The file is grown with resize, and the
    // test is skipped where that fails.
    const qint64 big = (qint64(5) << 30) + 7;  // past 2 GB and 4 GB
    QFile sparse(file("big.iso"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    if (!sparse.resize(big))
        GTEST_SKIP() << "no sparse file of that size here";
    sparse.close();
    make("small.txt", 10);

    EXPECT_EQ(SafeFileLength(file("big.iso")), big);
    QString directory = m_folder;
    qint64 size = 0;
    EXPECT_EQ(CountMatchingFiles(directory, "*.*;*.iso", size), 3);
    // The pattern list takes big.iso twice, so the sum is 2 × 5368709127 + 10.
    EXPECT_EQ(size, 2 * big + 10);
    FileDetailFlags flags;
    flags.size = true;
    EXPECT_EQ(FileDetailsLine(file("big.iso"), "|", flags), "5368709127|");
}

void SetModified(const QString& fileName, const QDateTime& time) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Sets the modification time that the detail lines show.
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

TEST_F(FileListingTest, FileDetailsLineJoinsTheChosenFieldsInTheirOrder) {
    make("report.csv", 120);
    SetModified(file("report.csv"), QDateTime(QDate(2021, 3, 4), QTime(17, 6, 7)));
    const QString path = file("report.csv");
    const QString date = "2021/03/04 17:06:07";

    struct Case {
        FileDetailFlags flags;
        QString expected;
    };
    // The six flags select, in this order, the full path, the name, the directory with its '/',
    // the extension, the size and the modification time. Each chosen field except the time is
    // followed by the separator.
    const Case cases[] = {
        {{false, true, false, false, true, true}, "report.csv, 120, " + date},
        {{true, true, true, true, true, true}, path + ", report.csv, " + m_folder + "/, csv, 120, " + date},
        {{true, false, false, false, false, false}, path + ", "},
        {{false, false, false, true, true, false}, "csv, 120, "},
        {{false, false, false, false, false, true}, date},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDetailsLine(path, ", ", c.flags), c.expected);

    FileDetailFlags all{true, true, true, true, true, true};
    // A missing file still gives its path pieces, with -1 for the size and an empty time.
    EXPECT_EQ(FileDetailsLine(file("gone.txt"), ";", all), file("gone.txt") + ";gone.txt;" + m_folder + "/;txt;-1;");
}

TEST_F(FileListingTest, ListDirectoryContentsGivesOneCrLfLineAFile) {
    make("b.txt", 120);
    make("A.dat", 0);
    make(".hidden", 1);
    ASSERT_TRUE(QDir(m_folder).mkdir("sub"));
    SetModified(file("b.txt"), QDateTime(QDate(2021, 3, 4), QTime(17, 6, 7)));
    SetModified(file("A.dat"), QDateTime(QDate(1999, 12, 31), QTime(5, 4, 3)));

    QString directory = m_folder;
    // Two CRLFs and a heading line start the listing, then comes one "name, size, time" line for
    // each file in case-insensitive order; the hidden file and the subdirectory are left out.
    EXPECT_EQ(ListDirectoryContents(directory),
              "\r\n\r\nListing of all files from " + m_folder + "/\r\n"
              "A.dat, 0, 1999/12/31 05:04:03\r\n"
              "b.txt, 120, 2021/03/04 17:06:07\r\n");
    EXPECT_EQ(directory, m_folder + '/');
}

TEST_F(FileListingTest, ListFilesToArrayGivesFullPathsAndLeavesTheCurrentDirectory) {
    make("b.pth", 1);
    make("A.pth", 1);
    make("notes.txt", 1);
    const QString current = QDir::currentPath();

    for (const QString& directory : {m_folder, m_folder + '/'}) {
        QStringList array = {"old", "entries"};
        ListFilesToArray(directory, "*.pth", array);
        // The old entries are replaced by full paths in case-insensitive order plus one empty
        // closing entry, whether or not the folder has a trailing '/'. The process's current
        // directory is left as it was.
        EXPECT_EQ(array, (QStringList{file("A.pth"), file("b.pth"), ""}));
        EXPECT_EQ(QDir::currentPath(), current);
    }
}

}  // namespace
}  // namespace mirel::test
