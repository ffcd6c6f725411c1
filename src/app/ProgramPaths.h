#pragma once

#include <QString>

namespace mirel {

// Where the program keeps its settings, log and list files. Everything that names one of
// those files asks here, so this is the one place that decides where they live.
//
// A portable copy (run from a folder it may write, such as build/) keeps every file beside
// itself. An installed copy keeps them per user: settings, path lists, the pattern and the
// extension lists in the config folder ($XDG_CONFIG_HOME/mirel, ~/.config/mirel), the log,
// histories, scrap paper and work files in the data folder ($XDG_DATA_HOME/mirel,
// ~/.local/share/mirel). A copy counts as installed when it lies in the installed layout
// (share/mirel beside its folder: <prefix>/bin and <prefix>/share/mirel, as `cmake --install`
// makes them), or when its folder exists and cannot be written. The layout is the signal
// that holds for root too, who may write anywhere.
class ProgramPaths {
public:
    enum class Layout { Portable, Installed };

    // The program directory and the executable's base name ("mirel"). The main program
    // passes the directory of the running executable; tests pass a temporary directory.
    // The layout is decided from the directory, unless given.
    static void set(const QString& programDirectory, const QString& baseName);
    static void set(const QString& programDirectory, const QString& baseName, Layout layout);
    static Layout DecideLayout(const QString& programDirectory);

    static Layout layout();
    static QString programDirectory();  // without a trailing separator, except "/"
    static QString baseName();
    // The folder of the settings and list files; the program directory when portable.
    static QString configDirectory();
    // The folder of the log, histories, scrap paper and work files; the program directory
    // when portable.
    static QString dataDirectory();
    // The folder of the files shipped with the program (the help page): share/mirel of the
    // installed layout, otherwise the program directory.
    static QString sharedDirectory();
    // Where file pickers and the default path lists start: the program directory when
    // portable, the user's home when installed (the program's own folder is no place
    // for the user's files then).
    static QString startDirectory();

    // A directory above joined with a file name.
    static QString configFile(const QString& fileName);
    static QString dataFile(const QString& fileName);
    static QString sharedFile(const QString& fileName);

    static QString iniFileName();   // <base name>.ini, a config file
    static QString logFileName();   // <base name>.log, a data file
    static QString errorLogFileName();
    static QString tempFileName();  // scratch file of the text tools

    // Creates the config and data folders when missing. A folder that cannot be made is
    // logged (the log falls back to standard error when its own folder is missing) and
    // the program goes on with its defaults; false then.
    static bool CreateUserDirectories();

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
