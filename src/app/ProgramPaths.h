#pragma once

#include <QString>

namespace mirel {

// Where the program keeps its settings, log and list files. Everything that names one of
// those files asks here, so moving them (for example to a per-user folder when the program
// directory cannot be written) is a change in this one place.
class ProgramPaths {
public:
    // The program directory and the executable's base name ("mirel"). The main program
    // passes the directory of the running executable; tests pass a temporary directory.
    static void set(const QString& programDirectory, const QString& baseName);

    static QString programDirectory();  // without a trailing separator, except "/"
    static QString baseName();
    static QString dataDirectory();     // the folder of the settings, log and list files

    // dataDirectory() joined with a file name.
    static QString dataFile(const QString& fileName);

    static QString iniFileName();   // <base name>.ini
    static QString logFileName();   // <base name>.log
    static QString errorLogFileName();
    static QString tempFileName();  // scratch file of the text tools
    // The folder of the copies of unsaved edits kept against a crash.
    static QString recoveryDirectory();
};

// The path separator of the platform.
inline constexpr QChar PathSeparator = QLatin1Char('/');

// Directory + separator + name, adding the separator only when the directory lacks one.
QString AppendToDirectory(const QString& directory, const QString& name);

// The directory without its trailing separator, except for the root itself.
QString WithoutTrailingSeparator(const QString& directory);

// The directory ending with the separator exactly once: one is added when missing and a run
// of them at the end becomes one ("/" stays "/"). An empty directory stays empty, because it
// means "no directory" and must not turn into the root.
QString WithTrailingSeparator(const QString& directory);

}  // namespace mirel
