#include "app/modLog.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QtGlobal>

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

bool AppendLine(const QString& fileName, const QString& line) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = (line + CrLf).toUtf8();
    return file.write(bytes) == bytes.size();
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
                             QLatin1Char(' ') + locale.toString(now.time(), QLocale::ShortFormat) +
                             QStringLiteral(" - text = ") + message;
    if (!AppendLine(ProgramPaths::errorLogFileName(), fallback))
        qWarning("%s", qPrintable(fallback));  // nowhere else to put it
}

}  // namespace mirel
