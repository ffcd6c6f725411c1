#include <QDir>
#include <QRegularExpression>

#include "app/modLog.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class LogTest : public ProgramDirTest {};

TEST_F(LogTest, WritesFiveFieldLinesAndSkipsHigherLevels) {
    WriteLog("Saving a, b and c");
    WriteLog("not written", 3);
    WriteLog("two\r\nlines");
    const QByteArray log = ReadBytes(path("mirel.log"));
    const QString prefix = QStringLiteral(R"(\d{8},\d\d:\d\d:\d\d,)") + QRegularExpression::escape(LogUserName()) +
                           ',' + QRegularExpression::escape(LogComputerName()) + ',';
    const QRegularExpression expected("^" + prefix + "Saving a, b and c\r\n" + prefix + "two\r\nlines\r\n$");
    EXPECT_TRUE(expected.match(QString::fromUtf8(log)).hasMatch()) << log.toStdString();
    EXPECT_FALSE(LogUserName().isEmpty());
}

TEST_F(LogTest, ADeletedLogIsCreatedAgain) {
    WriteLog("first");
    QFile::remove(path("mirel.log"));
    WriteLog("second");
    EXPECT_EQ(logMessages(), QStringList{"second"});
}

TEST_F(LogTest, AnUnwritableLogFallsBackToErrorLog) {
    QDir(dir()).mkdir("mirel.log");  // cannot be opened as a file, whatever the user's rights
    WriteLog("lost, but kept");
    const QString fallback = QString::fromUtf8(ReadBytes(path("error.log")));
    EXPECT_TRUE(fallback.startsWith("LOGGING ERROR ")) << fallback.toStdString();
    EXPECT_TRUE(fallback.endsWith(" - text = lost, but kept\r\n")) << fallback.toStdString();
}

}  // namespace
}  // namespace mirel::test
