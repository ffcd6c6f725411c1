#include "document/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/ByteEncoding.h"
#include "document/DocumentLogic.h"

namespace mirel {

FileBlockReader::~FileBlockReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileBlockReader::fail(int number, const QString& text) {
    m_errorNumber = number;
    m_errorText = text.isEmpty() ? qt_error_string(number) : text;
}

bool FileBlockReader::open(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    // Non-blocking, so that opening a pipe with no writer cannot hang the window.
    m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        fail(errno);
        return false;
    }
    struct stat info;
    if (::fstat(m_fd, &info) != 0) {
        fail(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        fail(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(EINVAL, QStringLiteral("Not a regular file"));
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_size = info.st_size;
    return true;
}

qint64 FileBlockReader::read(char* buffer, qint64 capacity) {
    qint64 filled = 0;
    while (filled < capacity) {
        const ssize_t got = ::read(m_fd, buffer + filled, static_cast<size_t>(capacity - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return -1;
        }
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

namespace {

// The outcome of one way of writing: done, failed (with the errno), or not possible
// without losing something of the file, so the other way is to be taken.
enum class Outcome { Written, Failed, CannotKeep };

struct WriteError {
    int number = 0;
    QString text;
};

Outcome Failed(WriteError* error, int number, const QString& text = {}) {
    error->number = number;
    error->text = text.isEmpty() ? qt_error_string(number) : text;
    return Outcome::Failed;
}

// Follows symbolic links to the file they finally name, which need not exist yet.
bool ResolveLinks(QByteArray path, QByteArray* target, int* error) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = path;
            return true;
        }
        QByteArray link(info.st_size > 0 ? info.st_size + 1 : PATH_MAX, Qt::Uninitialized);
        const ssize_t got = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (got < 0) {
            *error = errno;
            return false;
        }
        link.truncate(got);
        if (!link.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0)
                link.prepend(path.left(slash + 1));
        }
        path = link;
    }
    *error = ELOOP;
    return false;
}

// How far the whole write has come, for the caller's progress.
struct WriteTally {
    const WriteProgress* report = nullptr;
    qint64 done = 0;
    qint64 total = 0;
    void add(qint64 bytes) {
        done += bytes;
        if (report && *report)
            (*report)(done, total);
    }
};

bool WriteAll(int fd, const QList<QByteArrayView>& pieces, WriteTally* tally) {
    // Pieces of a few MB when someone is watching, so progress moves smoothly.
    const qint64 step = tally->report && *tally->report ? qint64(8) << 20 : qint64(1) << 30;
    for (const QByteArrayView& piece : pieces) {
        const char* data = piece.data();
        qint64 left = piece.size();
        while (left > 0) {
            const ssize_t wrote = ::write(fd, data, static_cast<size_t>(std::min<qint64>(left, step)));
            if (wrote < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += wrote;
            left -= wrote;
            tally->add(wrote);
        }
    }
    return true;
}

qint64 SizeOf(const QList<QByteArrayView>& pieces) {
    qint64 size = 0;
    for (const QByteArrayView& piece : pieces)
        size += piece.size();
    return size;
}

// A new file in `directory` under a hidden name made from `baseName`; -1 and errno when
// none can be made.
int CreateTemporary(const QByteArray& directory, const QByteArray& baseName, mode_t mode, QByteArray* path) {
    // Room for the dot and the suffix within the longest name a folder takes.
    const QByteArray stem = directory + "/." + baseName.left(200) + ".mirel-";
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < 8; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// The new name reaches the disk with the folder.
void SyncDirectory(const QByteArray& directory) {
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the new file the old one's extended attributes. Labels of the security modules and
// the system's own names are the system's business: those that cannot be set are left to
// it. File capabilities never pass to new contents: the system itself drops them when a
// file is written.
bool CopyExtendedAttributes(const QByteArray& from, int to) {
    QByteArray names;
    for (;;) {
        const ssize_t size = ::listxattr(from.constData(), nullptr, 0);
        if (size <= 0)
            return true;  // none, or a file system without them
        names.resize(size);
        const ssize_t got = ::listxattr(from.constData(), names.data(), static_cast<size_t>(names.size()));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return true;
    }
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty() || name == "security.capability")
            continue;
        const bool systemOwned = name.startsWith("security.") || name.startsWith("system.");
        QByteArray value;
        ssize_t got = -1;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const ssize_t size = ::getxattr(from.constData(), name.constData(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            got = ::getxattr(from.constData(), name.constData(), value.data(), static_cast<size_t>(value.size()));
            if (got >= 0 || errno != ERANGE)
                break;
        }
        if (got < 0) {
            if (systemOwned)
                continue;
            return false;
        }
        value.truncate(got);
        if (::fsetxattr(to, name.constData(), value.constData(), static_cast<size_t>(value.size()), 0) != 0 &&
            !systemOwned)
            return false;
    }
    return true;
}

// A new file beside the old one, renamed over it once complete. `old` is the old file's
// state, or null when there is none.
Outcome WriteByRenaming(const QByteArray& target, const QByteArray& directory, const QByteArray& baseName,
                        const QList<QByteArrayView>& pieces, const struct stat* old, WriteError* error,
                        WriteTally* tally) {
    QByteArray temporary;
    // A new file is made as the system makes any (its mask applies); a copy of an existing
    // one stays private until it has that file's mode.
    const int fd = CreateTemporary(directory, baseName, old ? 0600 : 0666, &temporary);
    if (fd < 0) {
        const int number = errno;
        if (old && (number == EACCES || number == EPERM || number == EROFS))
            return Outcome::CannotKeep;
        return Failed(error, number);
    }
    auto abandon = [&](Outcome outcome, int number = 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        return outcome == Outcome::Failed ? Failed(error, number) : outcome;
    };

    tally->done = 0;
    tally->total = SizeOf(pieces);
    if (!WriteAll(fd, pieces, tally))
        return abandon(Outcome::Failed, errno);
    if (old) {
        struct stat made;
        if (::fstat(fd, &made) != 0)
            return abandon(Outcome::Failed, errno);
        // Owner and group first: changing them clears the set-id bits, which come after.
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return abandon(Outcome::CannotKeep);
        if (!CopyExtendedAttributes(target, fd))
            return abandon(Outcome::CannotKeep);
        const mode_t mode = old->st_mode & 07777;
        if (::fchmod(fd, mode) != 0)
            return abandon(Outcome::CannotKeep);
        // The system drops a set-group-id bit it will not grant, without a word.
        if (::fstat(fd, &made) != 0)
            return abandon(Outcome::Failed, errno);
        if ((made.st_mode & 07777) != mode)
            return abandon(Outcome::CannotKeep);
    }
    if (::fsync(fd) != 0)
        return abandon(Outcome::Failed, errno);
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) {
        const int number = errno;
        ::unlink(temporary.constData());
        return Failed(error, number);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int number = errno;
        ::unlink(temporary.constData());
        return Failed(error, number);
    }
    SyncDirectory(directory);
    return Outcome::Written;
}

// The old file keeps its identity and gets the new bytes. They first go to a copy beside
// it, or in the system's temporary folder where the file's own folder takes no new file,
// so that a failure while the file is rewritten loses nothing.
Outcome WriteInPlace(const QByteArray& target, const QByteArray& directory, const QByteArray& baseName,
                     const QList<QByteArrayView>& pieces, WriteError* error, WriteTally* tally) {
    tally->done = 0;
    tally->total = 2 * SizeOf(pieces);
    QByteArray copy;
    int copyError = 0;
    bool copied = false;
    for (const QByteArray& folder : {directory, QFile::encodeName(QDir::tempPath())}) {
        const int fd = CreateTemporary(folder, baseName, 0600, &copy);
        if (fd < 0) {
            copyError = errno;
            continue;
        }
        const qint64 before = tally->done;
        copied = WriteAll(fd, pieces, tally) && ::fsync(fd) == 0;
        copyError = errno;
        if (::close(fd) != 0 && copied) {
            copied = false;
            copyError = errno;
        }
        if (copied)
            break;
        tally->done = before;
        ::unlink(copy.constData());
    }
    if (!copied)
        return Failed(error, copyError);

    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) {
        // Nothing of the file has changed yet.
        const int number = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(copy.constData());
        return Failed(error, number);
    }
    bool written = WriteAll(fd, pieces, tally) && ::fsync(fd) == 0;
    int number = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        number = errno;
    }
    if (!written) {
        return Failed(error, number,
                      qt_error_string(number) + QStringLiteral(". The file may be only partly written; the new text "
                                                               "is kept in ") +
                          QFile::decodeName(copy));
    }
    ::unlink(copy.constData());
    return Outcome::Written;
}

}  // namespace

bool WriteFileAtomically(const QString& fileName, const char* data, qint64 size, int* errorNumber,
                         QString* errorText) {
    return WriteFileAtomically(fileName, QList<QByteArrayView>{QByteArrayView(data, size)}, errorNumber, errorText);
}

bool WriteFileAtomically(const QString& fileName, const QList<QByteArrayView>& pieces, int* errorNumber,
                         QString* errorText, const WriteProgress& progress) {
    WriteError error;
    WriteTally tally;
    tally.report = &progress;
    const Outcome outcome = [&] {
        QByteArray target;
        int number = 0;
        if (!ResolveLinks(QFile::encodeName(fileName), &target, &number))
            return Failed(&error, number);
        struct stat old;
        const bool exists = ::stat(target.constData(), &old) == 0;
        if (!exists && errno != ENOENT)
            return Failed(&error, errno);
        if (exists && S_ISDIR(old.st_mode))
            return Failed(&error, EISDIR);
        if (exists && !S_ISREG(old.st_mode))
            return Failed(&error, EINVAL, QStringLiteral("Not a regular file"));
        // A write-protected file stays protected: the system would refuse to write it, and
        // a new file in its place would go round that.
        if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return Failed(&error, errno);

        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray directory = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
        const QByteArray baseName = target.mid(slash + 1);
        if (!exists)
            return WriteByRenaming(target, directory, baseName, pieces, nullptr, &error, &tally);
        // Another name of the file would keep the old bytes, and only the superuser can give
        // a file to another owner.
        const bool keepsIdentity = old.st_nlink > 1 || (::geteuid() != 0 && old.st_uid != ::geteuid());
        if (!keepsIdentity) {
            const Outcome renamed = WriteByRenaming(target, directory, baseName, pieces, &old, &error, &tally);
            if (renamed != Outcome::CannotKeep)
                return renamed;
        }
        return WriteInPlace(target, directory, baseName, pieces, &error, &tally);
    }();
    if (outcome == Outcome::Written)
        return true;
    if (errorNumber)
        *errorNumber = error.number;
    if (errorText)
        *errorText = error.text;
    return false;
}

qint64 AvailableMemory() {
    qint64 available = -1;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : meminfo.readAll().split('\n')) {
            if (line.startsWith("MemAvailable:")) {
                bool ok = false;
                const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
                if (ok)
                    available = kib * 1024;
                break;
            }
        }
    }
    if (available < 0) {
        const long pages = ::sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            available = qint64(pages) * pageSize;
    }
    // A control group's limit holds whatever the machine has free.
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    if (groups.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : groups.readAll().split('\n')) {
            if (!line.startsWith("0::"))
                continue;
            const QString folder = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(line.mid(3).trimmed());
            auto number = [&](const QString& name) {
                QFile file(folder + QLatin1Char('/') + name);
                bool ok = false;
                const qint64 value = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong(&ok) : -1;
                return ok ? value : qint64(-1);
            };
            const qint64 limit = number(QStringLiteral("memory.max"));  // "max" when unlimited
            const qint64 used = number(QStringLiteral("memory.current"));
            if (limit >= 0 && used >= 0) {
                const qint64 left = std::max<qint64>(limit - used, 0);
                available = available < 0 ? left : std::min(available, left);
            }
            break;
        }
    }
    return available;
}

std::optional<LoadRefusal> RefuseToLoad(qint64 fileSize, bool rich, qint64 availableMemory) {
    if (fileSize >= MaxDocumentSize)
        return LoadRefusal{EFBIG, QStringLiteral("The file is too large for the text area (2 GiB or more)")};
    if (availableMemory < 0)
        return std::nullopt;
    // The editor's own copy of the text, its line index, undo and a change of encoding take
    // about as much again as the file; laid-out rich text takes several times its size.
    constexpr qint64 Margin = 64 * 1024 * 1024;
    const qint64 needed = fileSize * (rich ? 4 : 2) + Margin;
    if (needed <= availableMemory)
        return std::nullopt;
    constexpr qint64 MB = 1024 * 1024;
    return LoadRefusal{ENOMEM, QStringLiteral("There is not enough memory to open the file: it needs about ") +
                                   QString::number((needed + MB - 1) / MB) + QStringLiteral(" MB, ") +
                                   QString::number(availableMemory / MB) + QStringLiteral(" MB are available")};
}

bool IsRtfFileName(const QString& fileName) {
    return fileName.right(3).toUpper() == QLatin1String("RTF");
}

namespace {

// The line end a file uses first; LF when its first block has none.
QByteArray FirstLineEnd(QByteArrayView block) {
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (block[i] == '\n')
            return QByteArrayLiteral("\n");
        if (block[i] == '\r')
            return i + 1 < block.size() && block[i + 1] == '\n' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

PlainReadOutcome ReadFailure(int number, const QString& text) {
    PlainReadOutcome outcome;
    outcome.errorNumber = number;
    outcome.errorText = text;
    return outcome;
}

}  // namespace

PlainReadOutcome ReadPlainFile(FileBlockReader& reader, qint64 blockSize,
                               const std::function<bool(const char* data, qint64 size)>& append,
                               const std::function<bool(qint64 read)>& keepGoing) {
    const PlainReadOutcome noMemory = ReadFailure(ENOMEM, NoMemoryToOpenText);
    QByteArray block(std::max<qint64>(blockSize, 4096), Qt::Uninitialized);
    std::optional<LongLineBreaker> breaker;
    Utf8Validator utf8;
    bool utf8SoFar = true;
    qint64 total = 0;
    for (;;) {
        const qint64 got = reader.read(block.data(), block.size());
        if (got < 0)
            return ReadFailure(reader.errorNumber(), reader.errorText());
        total += got;
        if (total >= MaxDocumentSize) {  // grew while it was read
            const auto refusal = RefuseToLoad(total, false, -1);
            return ReadFailure(refusal->errorNumber, refusal->errorText);
        }
        if (got == 0)
            break;
        const QByteArrayView bytes(block.constData(), got);
        utf8SoFar = utf8SoFar && utf8.feed(bytes.data(), static_cast<std::size_t>(got));
        // Characters are kept whole as UTF-8 even before the file turns out to be so: in a
        // single-byte file that only moves a break by a byte or two.
        if (!breaker)
            breaker.emplace(LongLineLimit, BrokenLineLength, FirstLineEnd(bytes), true);
        const QByteArray passed = breaker->feed(bytes.data(), got);
        if (!append(passed.constData(), passed.size()))
            return noMemory;
        if (keepGoing && !keepGoing(total))
            return ReadFailure(ECANCELED, QStringLiteral("Opening the file was cancelled"));
    }
    PlainReadOutcome outcome;
    if (breaker) {
        const QByteArray rest = breaker->finish();
        if (!append(rest.constData(), rest.size()))
            return noMemory;
        outcome.longestLine = breaker->longestLine();
        outcome.linesBroken = breaker->breaksAdded() > 0;
    }
    outcome.ok = true;
    outcome.utf8 = utf8SoFar && utf8.finish();
    return outcome;
}

}  // namespace mirel
