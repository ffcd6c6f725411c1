#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

#include "browse/FileListBox.h"
#include "search/modFiles.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// A folder of files that each hold their own name, so a test can tell which one opened.
class FileListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The name as the directory holds it, bytes that are not UTF-8 included.
    void make(const QByteArray& name) const {
        const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, name.constData(), name.size()), name.size());
        ::close(fd);
    }
    QByteArray contentOf(const QString& name) const { return ReadBytes(m_dir.path() + '/' + name); }

    void click(FileListBox& list, int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
    }
    void doubleClick(FileListBox& list, int row) {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
    }

    QTemporaryDir m_dir;
};

// The names are read off the window's thread: the list of the folder before is gone at once,
// a newer folder wins over one still being read, and asking for the entries waits for them.
TEST_F(FileListBoxTest, AFolderIsListedInTheBackground) {
    for (const char* name : {"a.txt", "b.txt"})
        make(name);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    WriteBytes(other.path() + "/only.txt", "x");

    FileListBox list;
    QSignalSpy listed(&list, &FileListBox::listed);
    list.setPath(other.path());
    list.setPath(m_dir.path());
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.entry(1), "b.txt");
    EXPECT_FALSE(list.isListing());
    QTest::qWait(50);  // nothing of the older folder arrives late
    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(listed.count(), 1);

    list.setPath(other.path());
    EXPECT_TRUE(list.isListing());
    ASSERT_TRUE(listed.wait(5000));
    EXPECT_EQ(list.model()->rowCount(), 1);
}

// The name asked for, in its own case, wins over a listed name that differs only in case;
// only when there is none does the case not matter.
TEST_F(FileListBoxTest, ANameSelectsItsOwnFileBeforeOneDifferingInCase) {
    for (const char* name : {"BLANK.TXT", "blank.txt", "Notes.txt"})
        make(name);
    FileListBox list;
    list.setPath(m_dir.path());
    ASSERT_EQ(list.count(), 3);

    struct Case {
        QString asked;
        QString selected;  // "" when nothing is
    };
    const Case cases[] = {
        {"blank.txt", "blank.txt"}, {"BLANK.TXT", "BLANK.TXT"}, {"Blank.Txt", "BLANK.TXT"},
        {"notes.txt", "Notes.txt"}, {"missing.txt", ""},
    };
    for (const Case& c : cases) {
        for (const bool reveal : {false, true}) {
            list.setListIndex(-1);
            EXPECT_EQ(reveal ? list.revealFile(c.asked) : list.selectFile(c.asked), !c.selected.isEmpty())
                << c.asked.toStdString();
            EXPECT_EQ(list.fileName(), c.selected) << c.asked.toStdString() << (reveal ? " revealed" : " selected");
            if (!c.selected.isEmpty()) {
                EXPECT_EQ(contentOf(list.fileName()), c.selected.toUtf8());
            }
        }
    }

    // A file made after the listing is revealed in its own right, in its place in the order.
    make("NOTES.TXT");
    EXPECT_TRUE(list.revealFile("NOTES.TXT"));
    EXPECT_EQ(list.fileName(), "NOTES.TXT");
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.entry(2), "NOTES.TXT");
    EXPECT_EQ(list.entry(3), "Notes.txt");
}

// "x\xff.txt" reads as text like "x\xef\xbf\xbd.txt"; acting on that text would reach the
// second file. The first is listed, marked, and cannot be chosen.
TEST_F(FileListBoxTest, AnEntryWhoseNameIsNotUtf8IsShownMarkedAndNeverChosen) {
    for (const char* name : {"x\xff.txt", "x\xef\xbf\xbd.txt", "lat\xe9.txt"})
        make(name);
    FileListBox list;
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setPath(m_dir.path());

    const QString replacement(QChar(0xFFFD));
    const QString unusableX = "x<xFF>.txt" + UnusableNameMarker;
    ASSERT_EQ(list.count(), 3);
    const QStringList shown = {"lat<xE9>.txt" + UnusableNameMarker, "x" + replacement + ".txt", unusableX};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.model()->index(row, 0).data().toString(), shown[row]);
        EXPECT_EQ(list.shownEntry(row), shown[row]);
        EXPECT_EQ(list.isUsable(row), row == 1);
    }
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::ToolTipRole).toString(), FileListBox::UnusableEntryMessage(unusableX));
    EXPECT_TRUE(FileListBox::UnusableEntryMessage(unusableX).contains("is not UTF-8 text, so it cannot be opened"));

    // The name as text finds the file that really has it.
    ASSERT_TRUE(list.selectFile("x" + replacement + ".txt"));
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(contentOf(list.fileName()), "x\xef\xbf\xbd.txt");
    EXPECT_FALSE(list.selectFile("lat" + replacement + ".txt"));
    EXPECT_EQ(list.listIndex(), 1);
    list.setListIndex(2);
    EXPECT_EQ(list.listIndex(), -1);

    QSignalSpy clicked(&list, &FileListBox::fileClicked);
    QSignalSpy doubleClicked(&list, &FileListBox::fileDoubleClicked);
    QSignalSpy refused(&list, &FileListBox::unusableEntryChosen);
    list.setListIndex(1);
    click(list, 2);
    doubleClick(list, 2);
    EXPECT_EQ(list.listIndex(), 1);  // the file shown stays chosen
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(doubleClicked.count(), 0);
    ASSERT_GE(refused.count(), 1);
    EXPECT_EQ(refused.first().first().toString(), FileListBox::UnusableEntryMessage(unusableX));

    // The arrow keys pass over it without choosing it.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_NE(list.listIndex(), 2);
    EXPECT_EQ(clicked.count(), 0);

    click(list, 1);
    doubleClick(list, 1);
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_GE(clicked.count(), 1);
    EXPECT_EQ(doubleClicked.count(), 1);
}

// A right-to-left override turns "notes\u202Etxt.sh" into "noteshs.txt" on screen: the list
// spells it out, and the entry still stands for the real name.
TEST_F(FileListBoxTest, DirectionControlsInNamesAreSpeltOut) {
    const QString name = QStringLiteral("notes\u202Etxt.sh");
    make(name.toUtf8());
    make("plain.txt");
    FileListBox list;
    list.setPath(m_dir.path());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "notes<U+202E>txt.sh");
    EXPECT_EQ(list.model()->index(1, 0).data().toString(), "plain.txt");
    EXPECT_EQ(list.entry(0), name);
    ASSERT_TRUE(list.selectFile(name));
    EXPECT_EQ(contentOf(list.fileName()), name.toUtf8());
}

}  // namespace
}  // namespace mirel::test
