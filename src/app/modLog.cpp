#include "app/modLog.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"

namespace mirel {

namespace {

QString SystemUserName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// True only when every byte reached the file: a full disk shows in the write (or in the
// close), not in the open. Not blocking, so a named pipe without a reader fails at once.
bool AppendLine(const QString& fileName, const QString& line) {
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const QByteArray bytes = (line + CrLf).toUtf8();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += count;
    }
    const bool closed = ::close(fd) == 0;
    return written == bytes.size() && closed;
}

// The system's time format with its seconds: the short one often leaves them out, and
// the long one adds the time zone, which is dropped here.
QString TimeFormatWithSeconds(const QLocale& locale) {
    QString format;
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            format += c;
    }
    return format.simplified();
}

}  // namespace

QString ErrorText(int number, const QString& description) {
    return QString::number(number) + QStringLiteral(" = ") + description;
}

QString FileErrorText(const QFileDevice& file) {
    return ErrorText(static_cast<int>(file.error()), file.errorString());
}

QString LogUserName() {
    static const QString name = SystemUserName();
    return name;
}

QString LogComputerName() {
    static const QString name = QSysInfo::machineHostName();
    return name;
}

void WriteLog(const QString& message, int level) {
    const QString fileName = ProgramPaths::logFileName();
    const QString user = LogUserName();
    const QString computer = LogComputerName();
    if (level > LogThreshold)
        return;

    const QDateTime now = QDateTime::currentDateTime();
    const QString line = now.toString(QStringLiteral("yyyyMMdd,HH:mm:ss,")) + user + QLatin1Char(',') +
                         computer + QLatin1Char(',') + message;
    if (AppendLine(fileName, line))
        return;

    const QLocale locale;
    const QString fallback = QStringLiteral("LOGGING ERROR ") + locale.toString(now.date(), QLocale::ShortFormat) +
                             QLatin1Char(' ') + locale.toString(now.time(), TimeFormatWithSeconds(locale)) +
                             QStringLiteral(" - text = ") + message;
    if (!AppendLine(ProgramPaths::errorLogFileName(), fallback))
        qWarning("%s", qPrintable(fallback));  // nowhere else to put it
}

}  // namespace mirel
