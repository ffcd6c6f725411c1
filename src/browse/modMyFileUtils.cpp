#include "browse/modMyFileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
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

// A copy of a file about to be deleted, made in the kept-copy folder under a hidden
// temporary name. It takes the kept copy's name (replacing an older copy) only once the file
// is gone, and is removed otherwise: a file that stays leaves no copy behind, and the older
// copy of the same name survives. Not a QSaveFile: when the rename fails after the file is
// gone, the temporary is the only copy left and must stay, where QSaveFile would drop it.
class KeptCopy {
public:
    // False (after telling the user) when no copy could be made: the file must then stay.
    bool make(const QString& filePath, UserDialogs& dialogs) {
        const QString folder = ProgramPaths::dataFile(QStringLiteral("deleted"));
        if (!IsDirectory(folder)) {
            QString name = QStringLiteral("deleted");
            CreateNewDir(ProgramPaths::dataDirectory(), name, dialogs);
        }
        m_target = AppendToDirectory(folder, FileNameOf(filePath));
        // Deleting a kept copy itself: it cannot be kept anywhere else.
        if (SameFile(filePath, m_target))
            return true;
        QString error;
        if (copy(filePath, folder, error))
            return true;
        m_temporary.reset();
        dialogs.inform(QStringLiteral("Cannot keep a copy of '") + filePath + QStringLiteral("' in ") + folder + CrLf +
                       QStringLiteral("The file was not deleted"));
        WriteLog(QStringLiteral("File Deletion error:  ") + error + QStringLiteral(" , filename=") + filePath);
        return false;
    }

    // The file is gone: the copy takes its name.
    void commit(UserDialogs& dialogs) {
        if (!m_temporary)
            return;
        const QString temporary = m_temporary->fileName();
        if (::rename(Native(temporary).constData(), Native(m_target).constData()) == 0) {
            m_temporary->setAutoRemove(false);
            return;
        }
        const int error = errno;
        m_temporary->setAutoRemove(false);  // the only copy left of a deleted file
        const QString message = QStringLiteral("The copy of the deleted file is kept as ") + temporary;
        dialogs.inform(message);
        WriteLog(message + QStringLiteral(":  ") + SystemErrorText(error) + QStringLiteral(" , filename=") + m_target);
    }

private:
    bool copy(const QString& from, const QString& folder, QString& error) {
        if (IsDirectory(from)) {
            error = SystemErrorText(EISDIR);
            return false;
        }
        // A folder where the copy belongs would refuse the copy only after the file is gone.
        const std::optional<struct stat> target = StatOf(m_target, false);
        if (target && S_ISDIR(target->st_mode)) {
            error = SystemErrorText(EISDIR);
            return false;
        }
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly)) {
            error = FileErrorText(source);
            return false;
        }
        m_temporary = std::make_unique<QTemporaryFile>(AppendToDirectory(folder, QStringLiteral(".deleting-XXXXXX")));
        if (!m_temporary->open()) {
            error = FileErrorText(*m_temporary);
            return false;
        }
        // To the end of what can be read: some files say they are empty and are not.
        for (;;) {
            const QByteArray chunk = source.read(1 << 16);
            if (chunk.isEmpty()) {
                if (source.error() == QFileDevice::NoError)
                    break;
                error = FileErrorText(source);
                return false;
            }
            if (m_temporary->write(chunk) != chunk.size()) {
                error = FileErrorText(*m_temporary);
                return false;
            }
        }
        // On the disk before the file is deleted: it will be the only one.
        if (!m_temporary->flush() || ::fsync(m_temporary->handle()) != 0) {
            error = m_temporary->error() != QFileDevice::NoError ? FileErrorText(*m_temporary) : SystemErrorText(errno);
            return false;
        }
        m_temporary->setPermissions(source.permissions());
        return true;
    }

    std::unique_ptr<QTemporaryFile> m_temporary;
    QString m_target;
};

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

// Asks before a program runs for the first time in the session. The question shows the
// name with its direction controls spelt out, so "notes\u202Etxt.sh" cannot pass for a text file.
bool UserAllowsProgram(const QString& filePath, Launcher& launcher, UserDialogs& dialogs) {
    const QString canonical = QFileInfo(filePath).canonicalFilePath();
    const QString program = canonical.isEmpty() ? filePath : canonical;
    if (launcher.isProgramAllowed(program))
        return true;
    const MsgResult answer = dialogs.messageBox(
        QStringLiteral("Do you want to run the program '") + VisibleFileName(filePath) + QStringLiteral("'?") + CrLf +
            QStringLiteral("Run only programs you trust: a program can change or delete your files."),
        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Run Program"));
    if (answer != MsgResult::Yes)
        return false;
    launcher.allowProgram(program);
    return true;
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
    KeptCopy copy;  // dropped on every way out before commit
    if (keepCopy && !copy.make(filePath, dialogs))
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
    copy.commit(dialogs);
    return true;
}

bool IsProgramFile(const QString& filePath) {
    const QFileInfo info(filePath);
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;  // what cannot be read cannot be told from a document
    const QByteArray start = file.read(4);
    return start == QByteArrayView("\x7F" "ELF") || start.startsWith("#!");
}

void LaunchFile(const QString& filePath, Launcher& launcher, UserDialogs& dialogs) {
    if (filePath.isEmpty())
        return;
    Launcher::Result result;
    if (IsProgramFile(filePath)) {
        if (!UserAllowsProgram(filePath, launcher, dialogs))
            return;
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
