/*
 * Decides, and keeps in one file-scope Places value, the folders the program uses for settings,
 * logs, shipped files and file pickers, and builds file names inside them. set chooses the layout
 * or takes the one given, fills a fresh Places and then assigns it whole, so every getter sees one
 * consistent set. A getter called before any set sees the defaults, all pointing at ".".
 * CreateUserDirectories makes the per-user folders for the installed layout only, so it belongs
 * after set.
 */
#include "app/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/modLog.h"

#ifndef MIREL_SHARED_DIR_FROM_BIN
// Path of the shared folder relative to the program directory; a build can define it differently
// before this point.
#define MIREL_SHARED_DIR_FROM_BIN "../share/mirel"
#endif

namespace mirel {

namespace {

// The name of the per-user folders, whatever the executable is called: renaming the
// program must not lose its settings.
const QString UserFolderName = QStringLiteral("mirel");

// Members initialize in declaration order, so config, data, shared and start can copy program
// because program comes first.
struct Places {
    QString program = QStringLiteral(".");
    QString baseName = QStringLiteral("mirel");
    ProgramPaths::Layout layout = ProgramPaths::Layout::Portable;
    QString config = program;
    QString data = program;
    QString shared = program;
    QString start = program;
};
// Written only by set; every getter below reads it.
Places g_places;

// The ".." parts are collapsed, e.g. "/usr/bin" gives "/usr/bin/../share/mirel", cleaned to
// "/usr/share/mirel".
QString InstalledSharedDirectory(const QString& programDirectory) {
    return QDir::cleanPath(AppendToDirectory(programDirectory, QStringLiteral(MIREL_SHARED_DIR_FROM_BIN)));
}

// The per-user folder under a standard location; the program directory when the system
// names none (no home), so the files still have a place to go.
QString UserFolder(QStandardPaths::StandardLocation location, const QString& fallback) {
    const QString base = QStandardPaths::writableLocation(location);
    // An empty location means the system names none, so the caller's folder is used unchanged.
    if (base.isEmpty())
        return fallback;
    return AppendToDirectory(WithoutTrailingSeparator(base), UserFolderName);
}

// A new folder is the user's alone: the log and the histories name the files they work on.
bool MakeFolder(const QString& folder) {
    // A folder that already exists is accepted as it is, and its permissions are left alone.
    if (QFileInfo(folder).isDir())
        return true;
    if (QDir().mkpath(folder)) {
        // Only the last folder gets owner-only rights; parents that mkpath had to create keep the
        // default ones.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ExeUser);
        return true;
    }
    // The failure is logged and reported to the caller, and nothing else is done.
    WriteLog(QStringLiteral("Cant create the folder ") + folder + QStringLiteral(", going on with the default settings"));
    return false;
}

}  // namespace

void ProgramPaths::set(const QString& programDirectory, const QString& baseName) {
    set(programDirectory, baseName, DecideLayout(programDirectory));
}

void ProgramPaths::set(const QString& programDirectory, const QString& baseName, Layout layout) {
    // Built aside and assigned in one step, so a getter never sees half of the old places and half
    // of the new.
    Places places;
    // "/opt/x/bin/" becomes "/opt/x/bin", while "/" stays "/".
    places.program = WithoutTrailingSeparator(programDirectory);
    places.baseName = baseName;
    places.layout = layout;
    if (layout == Layout::Portable) {
        places.config = places.data = places.shared = places.start = places.program;
    } else {
        // With no home, each user folder falls back to the program directory.
        places.config = UserFolder(QStandardPaths::GenericConfigLocation, places.program);
        places.data = UserFolder(QStandardPaths::GenericDataLocation, places.program);
        const QString shared = InstalledSharedDirectory(places.program);
        // The shared folder is used only when it exists; otherwise shipped files are looked for
        // beside the program.
        places.shared = QFileInfo(shared).isDir() ? shared : places.program;
        places.start = WithoutTrailingSeparator(QDir::homePath());
    }
    g_places = places;
}

ProgramPaths::Layout ProgramPaths::DecideLayout(const QString& programDirectory) {
    // An existing share/mirel folder beside the program decides the matter before writability is
    // checked, which keeps root, who may write anywhere, on the installed layout.
    if (QFileInfo(InstalledSharedDirectory(programDirectory)).isDir())
        return Layout::Installed;
    const QFileInfo folder(programDirectory);
    // A directory that does not exist is neither a folder nor unwritable here, so it gives
    // Portable.
    return folder.isDir() && !folder.isWritable() ? Layout::Installed : Layout::Portable;
}

ProgramPaths::Layout ProgramPaths::layout() { return g_places.layout; }
QString ProgramPaths::programDirectory() { return g_places.program; }
QString ProgramPaths::baseName() { return g_places.baseName; }
QString ProgramPaths::configDirectory() { return g_places.config; }
QString ProgramPaths::dataDirectory() { return g_places.data; }
QString ProgramPaths::sharedDirectory() { return g_places.shared; }
QString ProgramPaths::startDirectory() { return g_places.start; }

QString ProgramPaths::configFile(const QString& fileName) { return AppendToDirectory(configDirectory(), fileName); }
QString ProgramPaths::dataFile(const QString& fileName) { return AppendToDirectory(dataDirectory(), fileName); }
QString ProgramPaths::sharedFile(const QString& fileName) { return AppendToDirectory(sharedDirectory(), fileName); }

// With base name "mirel" this gives "<config folder>/mirel.ini".
QString ProgramPaths::iniFileName() { return configFile(g_places.baseName + QStringLiteral(".ini")); }
QString ProgramPaths::logFileName() { return dataFile(g_places.baseName + QStringLiteral(".log")); }
// A fixed name that does not follow the base name.
QString ProgramPaths::errorLogFileName() { return dataFile(QStringLiteral("error.log")); }
QString ProgramPaths::tempFileName() { return dataFile(QStringLiteral("~MirelDgtrdkvx.tmp")); }
QString ProgramPaths::recoveryDirectory() { return dataFile(QStringLiteral("recovery")); }

bool ProgramPaths::CreateUserDirectories() {
    // A portable copy writes beside itself and needs no folders made.
    if (g_places.layout == Layout::Portable)
        return true;
    // The data folder first, so that the log has a place when only the config one fails.
    const bool data = MakeFolder(g_places.data);
    // Both folders are attempted even when the first fails, because each result is stored before
    // the && is evaluated.
    const bool config = MakeFolder(g_places.config);
    return data && config;
}

QString AppendToDirectory(const QString& directory, const QString& name) {
    // "/" and "a" give "/a"; "/x" and "a" give "/x/a".
    if (directory.endsWith(PathSeparator))
        return directory + name;
    return directory + PathSeparator + name;
}

QString WithoutTrailingSeparator(const QString& directory) {
    // Only one separator is removed: "/a//" gives "/a/".
    if (directory.size() > 1 && directory.endsWith(PathSeparator))
        return directory.chopped(1);
    return directory;
}

QString WithTrailingSeparator(const QString& directory) {
    if (directory.isEmpty())
        return directory;
    qsizetype end = directory.size();
    // The whole trailing run is skipped: "/a//" gives "/a/", and "/" gives end 0, so the result is
    // "" plus "/", which is "/".
    while (end > 0 && directory.at(end - 1) == PathSeparator)
        --end;
    return directory.left(end) + PathSeparator;
}

}  // namespace mirel
