/*
 * Shared test helpers: a fresh program directory per test that ProgramPaths points at, byte-level
 * file reading and writing, a reader for the messages in the program's log, a check for tests
 * whose permission rules root ignores, and gtest printers for Qt strings.
 */
#include "support/TestSupport.h"

#include <QFile>
#include <ostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "app/TextDecoding.h"

namespace mirel::test {

// An effective user id of 0 is root, whom file permissions do not stop.
bool PermissionsApply() { return geteuid() != 0; }

QString NullDeviceForTests(const QString& directory) {
    if (geteuid() != 0)
        return QStringLiteral("/dev/null");
    const QString node = directory + QStringLiteral("/null-device");
    // As root the node is made in the test's own directory; if mknod fails the empty string comes
    // back, so a caller has to check for it.
    if (mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return QString();
    return node;
}

QByteArray ReadBytes(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened, a missing one included, reads as an empty array, the same as
    // an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    // These fatal gtest assertions sit in a void helper, so a failure ends only this helper and
    // the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fileName.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void ProgramDirTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    ProgramPaths::set(m_dir.path(), QStringLiteral("mirel"));
}

QStringList ProgramDirTest::logMessages() const {
    QStringList messages;
    for (const QString& line : SplitLinesCrOrCrLf(DecodeText(ReadBytes(ProgramPaths::logFileName())))) {
        qsizetype at = -1;
        // Each search starts just after the previous comma, so after four rounds `at` is the
        // fourth comma: "t,l,x,y,saved, ok" gives "saved, ok", with later commas kept in the
        // message.
        for (int comma = 0; comma < 4; ++comma)
            at = line.indexOf(QLatin1Char(','), at + 1);
        messages << line.mid(at + 1);
    }
    return messages;
}

}  // namespace mirel::test

// Declared inside Qt's namespace so gtest finds these printers for QString and QByteArray by
// argument-dependent lookup.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }
QT_END_NAMESPACE
