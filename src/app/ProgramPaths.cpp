#include "app/ProgramPaths.h"

namespace mirel {

namespace {
QString g_programDirectory = QStringLiteral(".");
QString g_baseName = QStringLiteral("mirel");
}  // namespace

void ProgramPaths::set(const QString& programDirectory, const QString& baseName) {
    g_programDirectory = WithoutTrailingSeparator(programDirectory);
    g_baseName = baseName;
}

QString ProgramPaths::programDirectory() { return g_programDirectory; }
QString ProgramPaths::baseName() { return g_baseName; }
QString ProgramPaths::dataDirectory() { return g_programDirectory; }

QString ProgramPaths::dataFile(const QString& fileName) {
    return AppendToDirectory(dataDirectory(), fileName);
}

QString ProgramPaths::iniFileName() { return dataFile(g_baseName + QStringLiteral(".ini")); }
QString ProgramPaths::logFileName() { return dataFile(g_baseName + QStringLiteral(".log")); }
QString ProgramPaths::errorLogFileName() { return dataFile(QStringLiteral("error.log")); }
QString ProgramPaths::tempFileName() { return dataFile(QStringLiteral("~MirelDgtrdkvx.tmp")); }
QString ProgramPaths::recoveryDirectory() { return dataFile(QStringLiteral("recovery")); }

QString AppendToDirectory(const QString& directory, const QString& name) {
    if (directory.endsWith(PathSeparator))
        return directory + name;
    return directory + PathSeparator + name;
}

QString WithoutTrailingSeparator(const QString& directory) {
    if (directory.size() > 1 && directory.endsWith(PathSeparator))
        return directory.chopped(1);
    return directory;
}

QString WithTrailingSeparator(const QString& directory) {
    if (directory.isEmpty())
        return directory;
    qsizetype end = directory.size();
    while (end > 0 && directory.at(end - 1) == PathSeparator)
        --end;
    return directory.left(end) + PathSeparator;
}

}  // namespace mirel
