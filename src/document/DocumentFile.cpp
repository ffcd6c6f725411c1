#include "document/DocumentFile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteFileAtomically(const QString& fileName, const char* data, qint64 size, int* errorNumber,
                         QString* errorText) {
    // QSaveFile resolves a symbolic link to the file it names and gives the new file the
    // old one's permissions.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(data, size) == size && file.commit())
        return true;
    if (errorNumber)
        *errorNumber = static_cast<int>(file.error());
    if (errorText)
        *errorText = file.errorString();
    file.cancelWriting();
    return false;
}

bool IsRtfFileName(const QString& fileName) {
    return fileName.right(3).toUpper() == QLatin1String("RTF");
}

}  // namespace mirel
