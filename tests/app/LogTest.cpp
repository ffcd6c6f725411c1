/*
 * Checks WriteLog, which appends lines to mirel.log in the fixture folder, or writes a line to
 * error.log instead when the log cannot be written. A log line has five comma-separated fields: an
 * eight-digit date, the time, the user name, the computer name and the text. A message given level
 * 3 is left out, and a deleted log file is created again on the next write.
 */
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include "app/modLog.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class LogTest : public ProgramDirTest {};

TEST_F(LogTest, WritesFiveFieldLinesAndSkipsHigherLevels) {
    WriteLog("Saving a, b and c");
    WriteLog("not written", 3);
    // The text is written as given, line break included, with nothing escaped.
    WriteLog("two\r\nlines");
    const QByteArray log = ReadBytes(path("mirel.log"));
    // The user and computer names are escaped so that any characters in them match literally.
    const QString prefix = QStringLiteral(R"(\d{8},\d\d:\d\d:\d\d,)") + QRegularExpression::escape(LogUserName()) +
                           ',' + QRegularExpression::escape(LogComputerName()) + ',';
    // Anchored at both ends, so the skipped level-3 message or any extra line would fail the
    // match.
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

TEST_F(LogTest, ALogOnAFullDiskFallsBackToErrorLog) {
    ASSERT_TRUE(QFile::link("/dev/full", path("mirel.log")));  // opens, but every write fails
    WriteLog("the disk is full");
    const QString fallback = QString::fromUtf8(ReadBytes(path("error.log")));
    EXPECT_TRUE(fallback.startsWith("LOGGING ERROR ")) << fallback.toStdString();
    EXPECT_TRUE(fallback.endsWith(" - text = the disk is full\r\n")) << fallback.toStdString();
}

TEST_F(LogTest, TheFallbackLineKeepsTheSecondsOfTheTime) {
    // Keeps the system locale so that it can be restored right after the write.
    const QLocale system;
    // A locale whose short time format leaves the seconds out.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QDir(dir()).mkdir("mirel.log");
    WriteLog("when exactly?");
    QLocale::setDefault(system);
    const QString fallback = QString::fromUtf8(ReadBytes(path("error.log")));
    // The US short time has no seconds, yet the fallback line must show them; \W accepts whichever
    // separator the locale puts before AM or PM.
    const QRegularExpression expected(
        R"(^LOGGING ERROR \d{1,2}/\d{1,2}/\d\d \d{1,2}:\d\d:\d\d\W[AP]M - text = when exactly\?\r\n$)");
    EXPECT_TRUE(expected.match(fallback).hasMatch()) << fallback.toStdString();
}

}  // namespace
}  // namespace mirel::test
