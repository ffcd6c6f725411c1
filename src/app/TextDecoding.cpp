#include "app/TextDecoding.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ByteEncoding.h"

namespace mirel {

namespace {

bool IsRegularAndSmall(const struct stat& info, qint64 maxBytes) {
    return S_ISREG(info.st_mode) && info.st_size <= maxBytes;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::optional<QByteArray> ReadRegularFile(const QString& fileName, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info {};
    // Asked before opening, because opening a device can itself do something (a tape
    // rewinds, a terminal becomes the controlling one).
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0 || !IsRegularAndSmall(info, maxBytes))
        return std::nullopt;
    // Without blocking and asked again of the open file, so a pipe put in its place
    // meanwhile neither holds the open nor gets read.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !IsRegularAndSmall(info, maxBytes))
        return std::nullopt;

    // One byte more than the limit is asked for, so that a file grown since fstat is noticed.
    QByteArray bytes(qMin<qint64>(info.st_size, maxBytes) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes)
                return std::nullopt;
            bytes.resize(qMin<qint64>(qMax<qint64>(2 * total, 4096), maxBytes + 1));
        }
        const ssize_t count = ::read(file.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (count == 0)
            break;
        total += count;
    }
    bytes.resize(total);
    return bytes;
}

QString DecodeText(const QByteArray& bytes) {
    // The same test as the text area's, so a file reads as UTF-8 here exactly when it
    // shows as UTF-8 there.
    if (!IsValidUtf8(bytes))
        return QString::fromLatin1(bytes);
    // The decoder would drop a mark of its own on top of ours: one mark goes, a second one is
    // text, so that what EncodeText writes reads back unchanged.
    QString text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                            QStringDecoder::Flag::ConvertInitialBom)
                       .decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray EncodeText(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (text.startsWith(QChar(0xFEFF)))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

namespace {

QStringList SplitLines(const QString& text, bool lineFeedEndsLine) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            lines << text.mid(start, i - start);
            if (i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        } else if (c == QLatin1Char('\n') && lineFeedEndsLine) {
            lines << text.mid(start, i - start);
            start = i + 1;
        }
    }
    if (start < size)
        lines << text.mid(start);
    return lines;
}

}  // namespace

QStringList SplitLinesAnyEnding(const QString& text) { return SplitLines(text, true); }
QStringList SplitLinesCrOrCrLf(const QString& text) { return SplitLines(text, false); }

}  // namespace mirel
