#include "browse/modMyFileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "search/modFiles.h"
#include "ui/Launcher.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

const QString CreateFileTitle = QStringLiteral("Create New File");
const QString CreateDirTitle = QStringLiteral("Create New Directory");
const QString RenameFileTitle = QStringLiteral("Rename File");
const QString AlreadyExistsMessage = QStringLiteral("Cant create this file - it already exists");

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The system's error number with its description, the form every failure message of these
// procedures shows.
QString SystemErrorText(int error) { return ErrorText(error, qt_error_string(error)); }

std::optional<struct stat> StatOf(const QString& path, bool followLinks) {
    struct stat status {};
    const int rc = followLinks ? ::stat(Native(path).constData(), &status) : ::lstat(Native(path).constData(), &status);
    if (rc != 0)
        return std::nullopt;
    return status;
}

// Any entry counts, a dangling link included: a new name must not take its place.
bool EntryExists(const QString& path) { return StatOf(path, false).has_value(); }

bool IsDirectory(const QString& path) {
    const std::optional<struct stat> status = StatOf(path, true);
    return status && S_ISDIR(status->st_mode);
}

bool SameFile(const QString& first, const QString& second) {
    const std::optional<struct stat> a = StatOf(first, true);
    const std::optional<struct stat> b = StatOf(second, true);
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

// The functions below return 0 or the system's error number.

int CreateEmptyFile(const QString& path) {
    // O_EXCL: a file that appeared after the existence check is never truncated.
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int MakeDirectory(const QString& path) { return ::mkdir(Native(path).constData(), 0777) == 0 ? 0 : errno; }

// Renames without ever replacing an entry of the new name, even one that appeared after
// the caller's check.
int RenameWithoutReplacing(const QString& from, const QString& to) {
    if (::renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot refuse to replace: the existence check is all we have.
    if (EntryExists(to))
        return EEXIST;
    return ::rename(Native(from).constData(), Native(to).constData()) == 0 ? 0 : errno;
}

bool IsUsableNameOrTell(const QString& name, const QString& title, UserDialogs& dialogs) {
    if (IsUsableName(name))
        return true;
    dialogs.messageBox(QStringLiteral("Cant use '") + name + QStringLiteral("' as a name") + CrLf +
                           QStringLiteral("A name may not contain \"/\", be \".\" or \"..\", or be blank"),
                       MsgButtons::Ok, MsgIcon::None, title);
    return false;
}

void ReportFailure(const QString& prefix, int error, const QString& name, UserDialogs& dialogs) {
    const QString message = prefix + SystemErrorText(error) + QStringLiteral(" , filename=") + name;
    dialogs.inform(message);
    WriteLog(message);
}

// Copies through a temporary file that replaces the target only when complete, so an
// older kept copy survives a copy that fails half-way.
bool CopyReplacing(const QString& from, const QString& to, QString& error) {
    if (IsDirectory(from)) {
        error = SystemErrorText(EISDIR);
        return false;
    }
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        error = FileErrorText(source);
        return false;
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        error = FileErrorText(target);
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            error = FileErrorText(source);
            return false;
        }
        if (target.write(chunk) != chunk.size()) {
            error = FileErrorText(target);
            return false;
        }
    }
    if (!target.commit()) {
        error = FileErrorText(target);
        return false;
    }
    return true;
}

// Puts a copy of the file into the kept-copy folder. False (after telling the user) when
// no copy could be made: the file must then stay.
bool KeepCopy(const QString& filePath, UserDialogs& dialogs) {
    const QString folder = ProgramPaths::dataFile(QStringLiteral("deleted"));
    if (!IsDirectory(folder)) {
        QString name = QStringLiteral("deleted");
        CreateNewDir(ProgramPaths::dataDirectory(), name, dialogs);
    }
    const QString copy = AppendToDirectory(folder, FileNameOf(filePath));
    // Deleting a kept copy itself: it cannot be kept anywhere else.
    if (SameFile(filePath, copy))
        return true;
    QString error;
    if (CopyReplacing(filePath, copy, error))
        return true;
    dialogs.inform(QStringLiteral("Cannot keep a copy of '") + filePath + QStringLiteral("' in ") + folder + CrLf +
                   QStringLiteral("The file was not deleted"));
    WriteLog(QStringLiteral("File Deletion error:  ") + error + QStringLiteral(" , filename=") + filePath);
    return false;
}

QString LaunchFailureMessage(Launcher::Result result) {
    switch (result) {
    case Launcher::Result::FileNotFound:
        return QStringLiteral("File not found");
    case Launcher::Result::AccessDenied:
        return QStringLiteral("Access denied");
    case Launcher::Result::NoAssociation:
        return QStringLiteral("No association for file extension");
    case Launcher::Result::Started:
    case Launcher::Result::Failed:
        break;
    }
    return QStringLiteral("Unknown error");
}

QString TerminalFailureReason(Launcher::Result result) {
    switch (result) {
    case Launcher::Result::FileNotFound:
        return QStringLiteral("The directory was not found");
    case Launcher::Result::NoAssociation:
        return QStringLiteral("No terminal program was found on this computer");
    case Launcher::Result::Started:
    case Launcher::Result::AccessDenied:
    case Launcher::Result::Failed:
        break;
    }
    return QStringLiteral("The terminal program could not be started");
}

}  // namespace

bool IsUsableName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(PathSeparator) && !name.contains(QChar(0)) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString CreateBlankFile(QString& directory, UserDialogs& dialogs) {
    // Without a directory the name would be taken relative to wherever the process runs.
    if (directory.isEmpty()) {
        dialogs.messageBox(QStringLiteral("No path specified - cant create a file"), MsgButtons::Ok, MsgIcon::None,
                           CreateFileTitle);
        return QString();
    }
    directory = WithTrailingSeparator(directory);
    const QString answer = dialogs.inputBox(QStringLiteral("Creating blank text file in ") + directory, CreateFileTitle,
                                            QStringLiteral("blank.txt"), std::nullopt);
    if (answer.isEmpty() || !IsUsableNameOrTell(answer, CreateFileTitle, dialogs))
        return QString();
    const QString path = directory + answer;
    if (EntryExists(path)) {
        dialogs.messageBox(AlreadyExistsMessage, MsgButtons::Ok, MsgIcon::None, CreateFileTitle);
        return NameAlreadyExists;
    }
    if (const int error = CreateEmptyFile(path)) {
        ReportFailure(QStringLiteral("CreateBlankFile error:  "), error, answer, dialogs);
        return QString();
    }
    WriteLog(QStringLiteral("Created Text File '") + answer + QStringLiteral("' in ") + directory);
    return answer;
}

QString RenameFile(const QString& filePath, const QString& currentDirectory, UserDialogs& dialogs) {
    const QString name = FileNameOf(filePath);
    const QString answer =
        dialogs.inputBox(QStringLiteral("Renaming ") + name + QStringLiteral(" in the directory ") + currentDirectory +
                             CrLf + QStringLiteral("Enter new filename"),
                         RenameFileTitle, name, std::nullopt);
    if (answer.isEmpty() || !IsUsableNameOrTell(answer, RenameFileTitle, dialogs))
        return QString();
    // The file's own directory, whatever directory the session shows.
    const QString target = DirectoryOf(filePath) + answer;
    if (EntryExists(target)) {
        dialogs.inform(QStringLiteral("Cant rename file - ") + answer + QStringLiteral(" already exists"));
        return QString();
    }
    if (const int error = RenameWithoutReplacing(filePath, target)) {
        ReportFailure(QStringLiteral("RenameFile error:  "), error, name, dialogs);
        return QString();
    }
    return answer;
}

QString CreateNewDir(const QString& parent, QString& name, UserDialogs& dialogs) {
    if (parent.isEmpty()) {
        dialogs.inform(QStringLiteral("No path specified - cant create sub directory"));
        return QString();
    }
    QString title = DefaultTitle;
    if (name.isEmpty()) {
        const QString answer = dialogs.inputBox(QStringLiteral("Creating New Subdirectory under ") + parent + CrLf +
                                                    QStringLiteral("Enter the name of the Folder to create"),
                                                CreateDirTitle, QString(), std::nullopt);
        if (answer.isEmpty())
            return QString();
        name = answer;
        title = CreateDirTitle;
    }
    if (name.endsWith(PathSeparator))
        name.chop(1);
    if (!IsUsableNameOrTell(name, title, dialogs))
        return QString();
    QString directory = parent;
    const QString path = JoinPath(directory, name);
    if (EntryExists(path)) {
        dialogs.messageBox(AlreadyExistsMessage, MsgButtons::Ok, MsgIcon::None, title);
        return NameAlreadyExists;
    }
    if (const int error = MakeDirectory(path)) {
        ReportFailure(QStringLiteral("CreateNewDir error:  "), error, name, dialogs);
        return QString();
    }
    WriteLog(QStringLiteral("Created Directory '") + name + PathSeparator + QStringLiteral("' in ") + parent);
    return path + PathSeparator;
}

bool DeleteFileWithCopy(const QString& filePath, bool keepCopy, UserDialogs& dialogs) {
    if (keepCopy && !KeepCopy(filePath, dialogs))
        return false;
    // unlink, not remove: a directory is never deleted here.
    if (::unlink(Native(filePath).constData()) != 0) {
        const int error = errno;
        dialogs.inform(QStringLiteral("Cannot delete the file '") + filePath + QStringLiteral("'") + CrLf +
                       QStringLiteral("It may be read only, or you may not have permission to delete it"));
        WriteLog(QStringLiteral("File Deletion error:  ") + SystemErrorText(error) + QStringLiteral(" , filename=") + filePath);
        return false;
    }
    WriteLog(QStringLiteral("Deleted ") + filePath);
    return true;
}

bool IsProgramFile(const QString& filePath) {
    const QString name = filePath.mid(filePath.lastIndexOf(PathSeparator) + 1);
    if (name.contains(QLatin1Char('.'))) {
        const QString extension = FileExtensionOf(name).toUpper();
        if (extension == QStringLiteral("EXE") || extension == QStringLiteral("COM") ||
            extension == QStringLiteral("BAT"))
            return true;
    }
    const QFileInfo info(filePath);
    return info.isFile() && info.isExecutable();
}

void LaunchFile(const QString& filePath, Launcher& launcher, UserDialogs& dialogs) {
    if (filePath.isEmpty())
        return;
    Launcher::Result result;
    if (IsProgramFile(filePath)) {
        result = launcher.startProgram(filePath, {}, DirectoryOf(filePath));
        if (result == Launcher::Result::Started)
            WriteLog(QStringLiteral("Started Program '") + filePath + QStringLiteral("'"), 3);
    } else {
        result = launcher.openDocument(filePath);
        if (result == Launcher::Result::Started)
            WriteLog(QStringLiteral("Successfully ShellExecute '") + filePath + QStringLiteral("'"), 3);
    }
    if (result == Launcher::Result::Started)
        return;
    WriteLog(QStringLiteral("Failed to ShellExecute '") + filePath + QStringLiteral("'"));
    dialogs.inform(LaunchFailureMessage(result));
}

QString RenameDirectory(const QString& directory, const QString& newName, UserDialogs& dialogs) {
    const QString bare = WithoutTrailingSeparator(directory);
    const QString oldName = FileNameOf(bare);
    if (oldName.isEmpty()) {
        dialogs.inform(QStringLiteral("Select a directory to rename"));
        return QString();
    }
    if (newName.isEmpty() || !IsUsableNameOrTell(newName, DefaultTitle, dialogs))
        return QString();
    const QString parent = DirectoryOf(bare);
    const QString target = parent + newName;
    if (EntryExists(target)) {
        dialogs.inform(QStringLiteral("Cant rename file - ") + newName + QStringLiteral(" already exists"));
        return QString();
    }
    if (const int error = RenameWithoutReplacing(bare, target)) {
        ReportFailure(QStringLiteral("RenameDirectory error:  "), error, oldName, dialogs);
        return QString();
    }
    WriteLog(QStringLiteral("renamed directory ") + oldName + QStringLiteral(" to ") + newName + QStringLiteral("  in ") +
             directory);
    return target + PathSeparator;
}

bool ShellToDirectory(const QString& directory, Launcher& launcher, UserDialogs& dialogs) {
    if (directory.isEmpty()) {
        dialogs.inform(QStringLiteral("No directory selected - cant open a terminal"));
        return false;
    }
    const Launcher::Result result = launcher.openTerminal(directory);
    if (result == Launcher::Result::Started) {
        WriteLog(QStringLiteral("Opened a terminal in ") + directory, 3);
        return true;
    }
    const QString failure = QStringLiteral("Cant open a terminal in ") + directory;
    const QString reason = TerminalFailureReason(result);
    dialogs.inform(failure + CrLf + reason);
    WriteLog(failure + QStringLiteral(" - ") + reason);
    return false;
}

}  // namespace mirel
