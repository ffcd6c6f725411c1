/*
 * These tests write recovery copies and read them back through LeftoverCopies, which offers only
 * the copies of programs that have ended and never its own session. A session is a copy file plus
 * an .ini file, and while its program runs, a lock file as well. LeaveLockOfDeadProgram makes a
 * real lock file and then rewrites the process id it holds, so the lock looks like the leftover of
 * a killed program.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "document/RecoveryStore.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class RecoveryStoreTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        folder = path("recovery");
    }
    // Fails the test, with the error text, if the copy cannot be written.
    void Write(const QString& session, const QString& original, const QByteArray& bytes,
               const QDateTime& when = QDateTime::currentDateTime()) {
        QString error;
        ASSERT_TRUE(WriteRecoveryCopy(folder, session, original, bytes, when, &error)) << error.toStdString();
    }
    // Lists the sessions offered to a program whose own session is named "own".
    QStringList OfferedSessions() const {
        const LeftoverCopies leftovers(folder, "own");
        QStringList sessions;
        for (const RecoveredText& text : leftovers.texts())
            sessions << text.session;
        return sessions;
    }
    // The lock a program leaves when it is killed: its process is gone, the file stays.
    void LeaveLockOfDeadProgram(const QString& session) {
        const QString name = QDir(folder).filePath(session + ".lock");
        QByteArray contents;
        {
            // tryLock writes the lock file, and its contents are read while the lock is still
            // held. Leaving the scope unlocks and removes the file, which WriteBytes then
            // recreates.
            QLockFile lock(name);
            ASSERT_TRUE(lock.tryLock(0));
            contents = ReadBytes(name);
        }
        // Above any process id the system hands out.
        contents = "2147483646" + contents.mid(contents.indexOf('\n'));
        WriteBytes(name, contents);
    }

    QString folder;
};

// The cases cover bytes that include a NUL (hence the explicit length of 22), an empty name with
// empty bytes, and a name with leading and trailing spaces and a line break.
TEST_F(RecoveryStoreTest, ACopyReadsBackAsWritten) {
    const QDateTime when = QDateTime::fromString("2026-12-12T10:11:12.345Z", Qt::ISODateWithMs);
    const struct {
        const char* session;
        QString original;
        QByteArray bytes;
    } cases[] = {
        {"1-1", "/home/u/notes.txt", QByteArray("one\r\ntwo\rthree\n\0\xff\xfe end", 22)},
        {"1-2", "/home/u/Letter.RTF", "{\\rtf1 Hello}"},
        {"1-3", "", ""},
        {"1-4", " /home/u/odd\nname\xC3\xA9 .txt ", "x"},
    };
    for (const auto& c : cases)
        Write(c.session, c.original, c.bytes, when);

    const LeftoverCopies leftovers(folder, "own");
    ASSERT_EQ(leftovers.texts().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        const auto text = std::find_if(leftovers.texts().begin(), leftovers.texts().end(),
                                       [&](const RecoveredText& t) { return t.session == c.session; });
        ASSERT_NE(text, leftovers.texts().end());
        EXPECT_EQ(text->originalFile, c.original);
        EXPECT_EQ(text->written, when);
        EXPECT_EQ(ReadRecoveryCopy(*text), c.bytes);
        // The copy keeps an RTF name's ending, so it loads the way the file does.
        EXPECT_EQ(text->copyFile.endsWith(".rtf"), c.original.endsWith(".RTF"));
    }
}

TEST_F(RecoveryStoreTest, ANewCopyReplacesTheOldOneWhole) {
    Write("s", "/a/notes.rtf", "{\\rtf1 old}");
    Write("s", "/a/notes.txt", "new");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"s.ini", "s.txt"}));
    const LeftoverCopies leftovers(folder, "own");
    ASSERT_EQ(leftovers.texts().size(), 1);
    EXPECT_EQ(ReadRecoveryCopy(leftovers.texts()[0]), "new");
}

TEST_F(RecoveryStoreTest, RemovedCopiesAreGone) {
    Write("s", "/a/notes.txt", "text");
    Write("t", "/a/other.txt", "text");
    RemoveRecoveryCopy(folder, "s");
    EXPECT_EQ(OfferedSessions(), QStringList({"t"}));
    EXPECT_FALSE(QFile::exists(folder + "/s.txt"));
    EXPECT_FALSE(QFile::exists(folder + "/s.ini"));
}

// Only the copies of programs that are no longer running are offered: two programs may
// run at once, and a long-running one keeps its copy however old it is.
TEST_F(RecoveryStoreTest, OnlyCopiesOfEndedProgramsAreOffered) {
    // The running session holds a live lock, so its copy is not offered. "own" is left out as the
    // caller's own session, and "nolock" has no lock at all, so it counts as ended.
    RecoverySession running(folder);
    ASSERT_TRUE(running.begin());
    Write(running.name(), "/a/running.txt", "mine");
    Write("killed", "/a/killed.txt", "lost");
    LeaveLockOfDeadProgram("killed");
    Write("own", "/a/own.txt", "this program's");
    Write("nolock", "/a/nolock.txt", "ended while its lock was going");
    QStringList offered = OfferedSessions();
    offered.sort();
    EXPECT_EQ(offered, QStringList({"killed", "nolock"}));
}

// While the first LeftoverCopies exists, a second one sees nothing to offer. Once the first is
// destroyed without taking the copy, the copy is offered again.
TEST_F(RecoveryStoreTest, CopiesBeingOfferedAreNotOfferedTwice) {
    Write("killed", "/a/killed.txt", "lost");
    LeaveLockOfDeadProgram("killed");
    {
        const LeftoverCopies first(folder, "own");
        ASSERT_EQ(first.texts().size(), 1);
        EXPECT_TRUE(OfferedSessions().isEmpty());  // another program starting meanwhile
    }
    // Kept for later: offered again at the next start.
    EXPECT_EQ(OfferedSessions(), QStringList({"killed"}));
}

// An .ini file with no copy, and a lock with neither, are both deleted, leaving the folder empty.
TEST_F(RecoveryStoreTest, LeftoversWithoutACopyAreCleanedAway) {
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(folder + "/empty.ini", "[recovery]\nfile=%2Fa%2Fx.txt\n");  // its copy never came
    LeaveLockOfDeadProgram("crashed");
    EXPECT_TRUE(OfferedSessions().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// Constructing a session creates nothing on disk, begin creates the lock, and destruction removes
// it.
TEST_F(RecoveryStoreTest, ASessionEndsWithoutALeftover) {
    QString name;
    {
        RecoverySession session(folder);
        name = session.name();
        EXPECT_FALSE(QFileInfo::exists(folder));  // nothing kept yet: no trace
        ASSERT_TRUE(session.begin());
        EXPECT_TRUE(QFile::exists(folder + "/" + name + ".lock"));
    }
    EXPECT_FALSE(QFile::exists(folder + "/" + name + ".lock"));
}

}  // namespace
}  // namespace mirel::test
