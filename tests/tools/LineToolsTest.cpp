/*
 * Tests of the duplicate-line tools: UniqueLines on a list in memory, and RemoveDuplicateLines
 * rewriting a file in the test's program directory, including a missing file and a write that the
 * directory's permissions refuse.
 */
#include <QDir>
#include <QFile>

#include "support/TestSupport.h"
#include "tools/LineTools.h"

namespace mirel::test {
namespace {

TEST(UniqueLinesTest, KeepsTheFirstSpellingOfEachNonEmptyLineInOrder) {
    const QStringList lines = {"Word", "", "word", "Second", "WORD", "second", "Été", "éTÉ"};
    // Ignoring case, the first spelling wins and later ones in any case, accented letters
    // included, are dropped; empty lines go in both modes.
    EXPECT_EQ(UniqueLines(lines, false), (QStringList{"Word", "Second", "Été"}));
    EXPECT_EQ(UniqueLines(lines, true), (QStringList{"Word", "word", "Second", "WORD", "second", "Été", "éTÉ"}));
}

class RemoveDuplicateLinesTest : public ProgramDirTest {};

TEST_F(RemoveDuplicateLinesTest, RewritesTheFileWithEachLineOnceEndedByCrLf) {
    struct Case {
        const char* name;
        QByteArray before;
        bool caseSensitive;
        QByteArray after;
    };
    // Whatever break a line has, each kept line is written back followed by CR LF, so the mixed
    // file ends as "a\r\nb\r\nc\r\n"; an empty file stays empty.
    const Case cases[] = {
        {"mixed case and a blank line", "Word\r\nWORD\r\n\r\nSecond\r\n", false, "Word\r\nSecond\r\n"},
        {"case sensitive", "Word\r\nWORD\r\nWord\r\n", true, "Word\r\nWORD\r\n"},
        {"LF, lone CR and no final line end", "a\nb\rA\r\nc", false, "a\r\nb\r\nc\r\n"},
        {"single-byte text keeps its bytes", "caf\xe9\r\nCAF\xc9\r\n", false, "caf\xe9\r\n"},
        {"a byte-order mark stays", "\xEF\xBB\xBFone\r\nONE\r\n", false, "\xEF\xBB\xBFone\r\n"},
        {"empty file", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("history.log");
        WriteBytes(file, c.before);
        EXPECT_TRUE(RemoveDuplicateLines(file, c.caseSensitive));
        EXPECT_EQ(ReadBytes(file), c.after);
    }
}

TEST_F(RemoveDuplicateLinesTest, AMissingFileIsLoggedAndNotCreated) {
    const QString file = path("missing.log");
    EXPECT_FALSE(RemoveDuplicateLines(file, false));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_FALSE(logMessages().isEmpty());
    EXPECT_TRUE(logMessages().last().startsWith("Error removing duplicate lines from " + file + "  Err#"))
        << logMessages().last().toStdString();
}

TEST_F(RemoveDuplicateLinesTest, AFailedWriteLeavesTheFileWhole) {
    if (!PermissionsApply())
        GTEST_SKIP() << "permissions do not stop root";
    ASSERT_TRUE(QDir(dir()).mkdir("locked"));
    const QString file = path("locked/history.log");
    WriteBytes(file, "a\r\nA\r\n");
    // Only read and execute are left on the directory, so the rewrite cannot happen there while
    // the file itself stays readable.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(RemoveDuplicateLines(file, false));
    // Write permission is restored before checking, so the directory's contents can be deleted
    // with the rest of the test directory.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadBytes(file), "a\r\nA\r\n");
    EXPECT_TRUE(logMessages().last().startsWith("Error removing duplicate lines from " + file));
}

}  // namespace
}  // namespace mirel::test
