/*
 * Exercises WriteFileAtomically, RefuseToLoad and AvailableMemory on a POSIX system. A save must
 * keep a file's mode, owner, group, hard links and extended attributes, leave no temporary file
 * behind, and report each failure as an error number with its text. Every test works in a fresh
 * temporary folder open to all users. Tests that need another user, a file size limit or a private
 * tmpfs run the save in a forked child through InChild, which hands back the child's exit code.
 * Some checks need the superuser and are skipped without it; OnFullDisk returns 77 when it cannot
 * mount, and its tests read that as a skip.
 */
#include "document/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The user and group ids that BecomeNobody switches to and that the root-only tests give files to.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

bool IsRoot() { return ::geteuid() == 0; }

struct stat Stat(const QString& fileName) {
    struct stat info {};
    ::stat(QFile::encodeName(fileName).constData(), &info);
    return info;
}

// Keeps the permission bits plus setuid, setgid and sticky, dropping the file type: a regular file
// at 0100644 gives 0644.
mode_t Mode(const QString& fileName) { return Stat(fileName).st_mode & 07777; }

void SetMode(const QString& fileName, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(fileName).constData(), mode), 0);
}

// number and text receive the error number and its message when the save fails, as the failure
// tests read them.
bool Save(const QString& fileName, const QByteArray& bytes, int* number = nullptr, QString* text = nullptr) {
    return WriteFileAtomically(fileName, bytes.constData(), bytes.size(), number, text);
}

// Runs `work` in a child process (with its own limits, mounts or user) and returns its exit
// code; `work` says what went wrong on the error output.
int InChild(const std::function<int()>& work) {
    // Stdio buffers are flushed before fork so buffered output is not written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit gives its code; a death by signal gives 128 plus the signal number, so signal
    // 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: from now on the user nobody.
bool BecomeNobody() {
    // Supplementary groups and the group id are dropped before setuid, because after setuid the
    // process may no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(NoGroup) == 0 && ::setuid(Nobody) == 0;
}

int Report(const char* what) {
    // Returns 1 so that `return Report(...)` in a child is a failing exit code.
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

// Names of files in the folder, hidden ones included.
QStringList Names(const QString& folder) {
    // Hidden entries are listed so a leftover temporary file whose name starts with a dot would
    // still be found.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Reachable by the other user of the tests that need one.
        SetMode(m_dir.path(), 0777);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// ---- What the file is besides its bytes ------------------------------------------------

TEST_F(DocumentFileTest, SavingKeepsEveryModeBit) {
    // Covers setgid (02755), sticky (01644), setuid (04755), both (06775) and a read-only file
    // (0444).
    const mode_t modes[] = {0644, 0600, 0640, 0664, 0755, 02755, 01644, 04755, 06775, 0444};
    for (mode_t mode : modes) {
        // The name carries the mode in octal: 02755 gives m2755.txt.
        const QString file = path(QStringLiteral("m%1.txt").arg(mode, 0, 8));
        WriteBytes(file, "old");
        SetMode(file, mode);
        int number = 0;
        const bool saved = Save(file, "new text", &number);
        // The superuser passes permission checks, so for root 0444 is saved like the others.
        if (mode == 0444 && !IsRoot()) {
            // A write-protected file stays as it is for whoever may not write it.
            EXPECT_FALSE(saved);
            EXPECT_EQ(number, EACCES);
            EXPECT_EQ(ReadBytes(file), QByteArray("old"));
        } else {
            EXPECT_TRUE(saved) << std::oct << mode;
            EXPECT_EQ(ReadBytes(file), QByteArray("new text")) << std::oct << mode;
        }
        // The mode is checked in both branches: a refused save must not change it either.
        EXPECT_EQ(Mode(file), mode) << std::oct << mode;
    }
    // A new file gets the mode any new file gets.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(Save(path(QStringLiteral("new.txt")), "x"));
    // With a mask of 022 this is 0644.
    EXPECT_EQ(Mode(path(QStringLiteral("new.txt"))), 0666 & ~mask);
    // No temporary name containing ".mirel-" may be left in the folder.
    EXPECT_EQ(Names(m_dir.path()).filter(QStringLiteral(".mirel-")), QStringList());
}

TEST_F(DocumentFileTest, SavingKeepsOwnerAndGroup) {
    if (!IsRoot())
        GTEST_SKIP() << "a file of another owner needs the superuser to set up";
    const QString file = path(QStringLiteral("theirs.txt"));
    WriteBytes(file, "old");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), Nobody, NoGroup), 0);
    // The mode is set after chown, which may clear the setuid and setgid bits.
    SetMode(file, 02640);
    ASSERT_TRUE(Save(file, "new"));
    EXPECT_EQ(Stat(file).st_uid, Nobody);
    EXPECT_EQ(Stat(file).st_gid, NoGroup);
    EXPECT_EQ(Mode(file), 02640u);
    EXPECT_EQ(ReadBytes(file), QByteArray("new"));
}

TEST_F(DocumentFileTest, AnotherUsersFileIsRewrittenInPlace) {
    if (!IsRoot())
        GTEST_SKIP() << "needs a second user";
    // Root's file that everyone may write, saved by nobody: it stays root's.
    const QString file = path(QStringLiteral("shared.txt"));
    WriteBytes(file, "old text that is longer");
    SetMode(file, 0666);
    // The inode is recorded to show the file was rewritten, not replaced by a renamed copy.
    const ino_t inode = Stat(file).st_ino;
    // nobody may write both the file (0666) and the folder (0777), yet any new file it made would
    // belong to nobody; the expected result is the same inode still owned by root.
    EXPECT_EQ(InChild([&] {
                  if (!BecomeNobody())
                      return Report("cannot become nobody");
                  int number = 0;
                  QString text;
                  if (!Save(file, "new", &number, &text))
                      return Report(qPrintable(text));
                  return 0;
              }),
              0);
    EXPECT_EQ(ReadBytes(file), QByteArray("new"));
    EXPECT_EQ(Stat(file).st_uid, 0u);
    EXPECT_EQ(Stat(file).st_ino, inode);
    EXPECT_EQ(Mode(file), 0666u);
    // Only the original name remains: no copy is left in the folder.
    EXPECT_EQ(Names(m_dir.path()), QStringList{QStringLiteral("shared.txt")});
}

// Progress counts every byte written, both copies of a rewrite in place included, and
// ends at the whole.
TEST_F(DocumentFileTest, WritingReportsItsProgress) {
    // 20 MiB plus 5 bytes, so the write spans several progress reports.
    const QByteArray bytes(20 * 1024 * 1024 + 5, 'p');
    const QString single = path(QStringLiteral("single.txt"));
    const QString linked = path(QStringLiteral("linked.txt"));
    WriteBytes(linked, "old");
    // other.txt gives linked.txt a second name, which makes its save a rewrite in place and
    // doubles the expected total.
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(path(QStringLiteral("other.txt"))).constData()), 0);
    const struct {
        const char* name;
        QString file;
        qint64 total;
    } cases[] = {
        {"a new file", single, bytes.size()},
        {"a file rewritten in place", linked, 2 * bytes.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<qint64> written;
        // The bytes are passed as two pieces, the first 5 bytes and the rest; the file must equal
        // the whole.
        ASSERT_TRUE(WriteFileAtomically(c.file, {QByteArrayView(bytes).first(5), QByteArrayView(bytes).sliced(5)},
                                        nullptr, nullptr, [&](qint64 done, qint64 total) {
                                            EXPECT_EQ(total, c.total);
                                            written << done;
                                        }));
        // More than two reports, never decreasing, with the last equal to the total.
        ASSERT_GT(written.size(), 2);
        EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
        EXPECT_EQ(written.last(), c.total);
        EXPECT_EQ(ReadBytes(c.file), bytes);
    }
}

TEST_F(DocumentFileTest, EveryNameOfAHardLinkedFileSeesTheNewText) {
    const QString first = path(QStringLiteral("first.txt"));
    const QString second = path(QStringLiteral("second.txt"));
    WriteBytes(first, "old");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(Save(first, "new"));
    EXPECT_EQ(ReadBytes(second), QByteArray("new"));
    // Both names still share one inode after the save.
    EXPECT_EQ(Stat(first).st_ino, Stat(second).st_ino);
    EXPECT_EQ(Names(m_dir.path()).size(), 2);
}

TEST_F(DocumentFileTest, AFileInAReadOnlyFolderIsRewrittenInPlace) {
    // The superuser writes in any folder: the save is made as another user then.
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
    const QString file = folder + QStringLiteral("/notes.txt");
    WriteBytes(file, "old");
    if (IsRoot()) {
        // As root, folder and file are given to nobody, so the child, once it becomes nobody, owns
        // the file but cannot create names in the 0555 folder.
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), Nobody, NoGroup), 0);
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), Nobody, NoGroup), 0);
    }
    SetMode(file, 0640);
    // 0555 forbids new names in the folder, so no copy can be made beside the file.
    SetMode(folder, 0555);
    // The temp folder's listing is taken first, so only copies made by this save are compared.
    const QStringList temporaryBefore = Names(QDir::tempPath());
    EXPECT_EQ(InChild([&] {
                  if (IsRoot() && !BecomeNobody())
                      return Report("cannot become nobody");
                  QString text;
                  if (!Save(file, "new text", nullptr, &text))
                      return Report(qPrintable(text));
                  return 0;
              }),
              0);
    // Write permission is restored so the temporary folder's contents can be removed at the end.
    SetMode(folder, 0755);
    EXPECT_EQ(ReadBytes(file), QByteArray("new text"));
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Names(folder), QStringList{QStringLiteral("notes.txt")});
    // The copy made on the way is gone.
    EXPECT_EQ(Names(QDir::tempPath()).filter(QStringLiteral("notes.txt.mirel-")),
              temporaryBefore.filter(QStringLiteral("notes.txt.mirel-")));
}

TEST_F(DocumentFileTest, SavingKeepsExtendedAttributes) {
    const QString file = path(QStringLiteral("tagged.txt"));
    WriteBytes(file, "old");
    const QByteArray name = QFile::encodeName(file);
    // setxattr fails where the file system keeps no user attributes, and the test skips.
    if (::setxattr(name.constData(), "user.mirel.test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_TRUE(Save(file, "new"));
    char value[16] = {};
    // getxattr returns the value's length, 4; the buffer is zeroed, so the value ends in a
    // terminator for EXPECT_STREQ.
    EXPECT_EQ(::getxattr(name.constData(), "user.mirel.test", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
}

// ---- Failures tell their cause ---------------------------------------------------------

TEST_F(DocumentFileTest, AFailedWriteReportsTheSystemsReason) {
    const QString file = path(QStringLiteral("limited.txt"));
    WriteBytes(file, "old");
    // No file of this program may grow past 4 KiB: the write fails as on a full disk.
    EXPECT_EQ(InChild([&] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  // SIGXFSZ is ignored on the line before, so passing the limit makes the write
                  // fail with EFBIG instead of killing the child.
                  const rlimit limit{4096, 4096};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                      return Report("cannot limit the file size");
                  int number = 0;
                  QString text;
                  // 64 KiB is well past the 4096-byte limit.
                  if (Save(file, QByteArray(64 * 1024, 'x'), &number, &text))
                      return Report("saved past the limit");
                  if (number != EFBIG || text != QStringLiteral("File too large"))
                      return Report(qPrintable(QString::number(number) + QLatin1Char(' ') + text));
                  return 0;
              }),
              0);
    // The old text stays, and no temporary file is left beside it.
    EXPECT_EQ(ReadBytes(file), QByteArray("old"));
    EXPECT_EQ(Names(m_dir.path()), QStringList{QStringLiteral("limited.txt")});
}

// A device or a pipe is never replaced by a file, even through a link and by the superuser.
TEST_F(DocumentFileTest, OnlyRegularFilesAreWritten) {
    const QString pipe = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString link = path(QStringLiteral("link"));
    // A symbolic link to the pipe checks that the type is judged after following the link.
    ASSERT_TRUE(QFile::link(pipe, link));
    for (const QString& name : {pipe, link}) {
        int number = 0;
        QString text;
        EXPECT_FALSE(Save(name, "text", &number, &text));
        EXPECT_EQ(number, EINVAL);
        EXPECT_EQ(text, QStringLiteral("Not a regular file"));
        EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
    }
    // The pipe and the link remain, and nothing else.
    EXPECT_EQ(Names(m_dir.path()).size(), 2);
}

// A full disk, made of a tiny file system that only a child process sees.
class FullDiskTest : public DocumentFileTest {
protected:
    // Takes what is left of the disk.
    static void FillUp(const QString& fileName) {
        // 128 KiB is twice the 64 KiB file system, so this write takes whatever space is left; its
        // failure is not checked.
        QFile filler(fileName);
        if (filler.open(QIODevice::WriteOnly))
            filler.write(QByteArray(128 * 1024, 'f'));
    }

    // Runs `work` with `folder` on a file system of 64 KiB, which it fills.
    int OnFullDisk(const QString& folder, const std::function<int()>& work) {
        return InChild([&] {
            const QByteArray mountPoint = QFile::encodeName(folder);
            // A new mount namespace with all mounts made private keeps the tmpfs out of the
            // parent's view; without the right to mount, 77 is returned.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
                return 77;
            return work();
        });
    }
};

TEST_F(FullDiskTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
    const QString folder = path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("disk")));
    const int result = OnFullDisk(folder, [&] {
        const QString file = folder + QStringLiteral("/notes.txt");
        // The file is made after the mount, inside the tmpfs, because the mount hides whatever the
        // folder held before.
        WriteBytes(file, "old");
        FillUp(folder + QStringLiteral("/filler"));
        int number = 0;
        QString text;
        if (Save(file, QByteArray(32 * 1024, 'x'), &number, &text))
            return Report("saved on a full disk");
        if (number != ENOSPC || text != QStringLiteral("No space left on device"))
            return Report(qPrintable(QString::number(number) + QLatin1Char(' ') + text));
        if (ReadBytes(file) != "old")
            return Report("the old file changed");
        // The listing is sorted by name, so filler comes before notes.txt.
        if (Names(folder) != QStringList{QStringLiteral("filler"), QStringLiteral("notes.txt")})
            return Report("a temporary file was left behind");
        return 0;
    });
    if (result == 77)
        GTEST_SKIP() << "cannot mount a file system here";
    EXPECT_EQ(result, 0);
}

TEST_F(FullDiskTest, ARewriteInPlaceThatFailsNamesTheCopyThatHoldsTheText) {
    const QString folder = path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("disk")));
    // 256 KiB is larger than the whole 64 KiB file system.
    const QByteArray bytes(256 * 1024, 'x');
    const int result = OnFullDisk(folder, [&] {
        const QString file = folder + QStringLiteral("/notes.txt");
        WriteBytes(file, "old");
        // A second name makes the save rewrite the file in place.
        const QByteArray alias = QFile::encodeName(folder + QStringLiteral("/alias"));
        if (::link(QFile::encodeName(file).constData(), alias.constData()) != 0)
            return Report("cannot link");
        FillUp(folder + QStringLiteral("/filler"));
        int number = 0;
        QString text;
        if (Save(file, bytes, &number, &text))
            return Report("saved on a full disk");
        // The message is expected as "No space left on device. " followed by text ending in "kept
        // in " and the copy's path, which section takes.
        const QString kept = text.section(QStringLiteral("kept in "), 1);
        if (number != ENOSPC || !text.startsWith(QStringLiteral("No space left on device. ")) || kept.isEmpty())
            return Report(qPrintable(QString::number(number) + QLatin1Char(' ') + text));
        // The copy holds all 256 KiB, so it cannot lie on the 64 KiB disk.
        if (ReadBytes(kept) != bytes)
            return Report("the copy does not hold the text");
        // The copy lies outside the child's tmpfs and would outlive the test, so it is removed.
        QFile::remove(kept);
        return 0;
    });
    if (result == 77)
        GTEST_SKIP() << "cannot mount a file system here";
    EXPECT_EQ(result, 0);
}

// ---- What can be loaded ----------------------------------------------------------------

TEST(DocumentLoadLimitTest, FilesThatCannotBeEditedOrDoNotFitAreRefused) {
    constexpr qint64 MB = 1024 * 1024;
    // The rows expect: an available memory of -1 loads a file just under MaxDocumentSize, so -1
    // skips the memory check; MaxDocumentSize or more is EFBIG whatever the memory; 100 MB needs
    // more than 200 MB free, or more than 300 MB as rich text; with 0 available, even an empty
    // file is ENOMEM.
    const struct {
        qint64 size;
        bool rich;
        qint64 available;
        int refusal;  // 0: loaded
    } cases[] = {
        {MaxDocumentSize - 1, false, -1, 0},
        {MaxDocumentSize, false, -1, EFBIG},
        {100'000 * MB, false, 1'000'000 * MB, EFBIG},
        {100 * MB, false, 1000 * MB, 0},
        {100 * MB, false, 200 * MB, ENOMEM},  // the editor's copy needs room too
        {100 * MB, true, 300 * MB, ENOMEM},
        {100 * MB, true, 1000 * MB, 0},
        {0, false, 0, ENOMEM},
    };
    for (const auto& c : cases) {
        const auto refusal = RefuseToLoad(c.size, c.rich, c.available);
        EXPECT_EQ(refusal ? refusal->errorNumber : 0, c.refusal) << c.size << " " << c.available;
        if (refusal)
            EXPECT_FALSE(refusal->errorText.isEmpty());
    }
    // The exact text given for the size refusal.
    EXPECT_EQ(RefuseToLoad(MaxDocumentSize, false, -1)->errorText,
              QStringLiteral("The file is too large for the text area (2 GiB or more)"));
    // AvailableMemory is expected to report a positive amount.
    EXPECT_GT(AvailableMemory(), 0);
}

}  // namespace
}  // namespace mirel::test
