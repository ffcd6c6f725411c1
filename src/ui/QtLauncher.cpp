/*
 * Starts documents, programs and terminals with Qt: documents through the desktop's URL handler,
 * programs and terminals as detached processes with argument lists. Each method checks the file or
 * directory first and reports a Launcher::Result. openTerminal tries a fixed list of terminal
 * programs in order and stops at the first that starts.
 */
#include "ui/QtLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace mirel {

namespace {

// A terminal program and the arguments that name its start directory.
struct TerminalCommand {
    QString program;
    QStringList arguments;
};

// Each terminal starts in its working directory; those that can be handed the directory as
// well get it, because a terminal that joins an already running instance may otherwise open
// in that instance's directory.
QList<TerminalCommand> TerminalCommands(const QString& directory) {
    const QString workingDirectory = QStringLiteral("--working-directory=") + directory;
    return {
        {QStringLiteral("x-terminal-emulator"), {}},
        {QStringLiteral("gnome-terminal"), {workingDirectory}},
        {QStringLiteral("konsole"), {QStringLiteral("--workdir"), directory}},
        {QStringLiteral("xfce4-terminal"), {workingDirectory}},
        {QStringLiteral("mate-terminal"), {workingDirectory}},
        {QStringLiteral("lxterminal"), {workingDirectory}},
        {QStringLiteral("xterm"), {}},
    };
}

}  // namespace

Launcher::Result QtLauncher::openDocument(const QString& filePath) {
    const QFileInfo info(filePath);
    if (!info.exists())
        return Result::FileNotFound;
    if (!info.isReadable())
        return Result::AccessDenied;
    // A false result from openUrl is reported as no associated application.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? Result::Started
                                                                                     : Result::NoAssociation;
}

Launcher::Result QtLauncher::startProgram(const QString& program, const QStringList& arguments,
                                          const QString& workingDirectory) {
    // A name without "/" is searched on the PATH; a name with "/" is used as given.
    const QString executable =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return Result::FileNotFound;
    const QFileInfo info(executable);
    if (!info.exists())
        return Result::FileNotFound;
    if (!info.isFile() || !info.isExecutable())
        return Result::AccessDenied;
    return QProcess::startDetached(executable, arguments, workingDirectory) ? Result::Started : Result::Failed;
}

Launcher::Result QtLauncher::openTerminal(const QString& directory) {
    if (!QFileInfo(directory).isDir())
        return Result::FileNotFound;
    bool anyInstalled = false;
    for (const TerminalCommand& command : TerminalCommands(directory)) {
        const QString executable = QStandardPaths::findExecutable(command.program);
        if (executable.isEmpty())
            continue;
        anyInstalled = true;
        // A terminal that is installed but fails to start does not end the search; the next one is
        // tried.
        if (QProcess::startDetached(executable, command.arguments, directory))
            return Result::Started;
    }
    // Failed means some terminal was found but none started; NoAssociation means none is
    // installed.
    return anyInstalled ? Result::Failed : Result::NoAssociation;
}

}  // namespace mirel
