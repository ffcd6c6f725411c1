#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace mirel {

// Reads a document file in large blocks. Only regular files open: a directory, a device or
// a pipe is refused before a byte is read, so nothing can block or run forever.
class FileBlockReader {
public:
    FileBlockReader() = default;
    FileBlockReader(const FileBlockReader&) = delete;
    FileBlockReader& operator=(const FileBlockReader&) = delete;
    ~FileBlockReader();

    bool open(const QString& fileName);
    // The file's size when it was opened; a file that grows meanwhile is read to its end.
    qint64 size() const { return m_size; }
    // Fills up to `capacity` bytes: the count read, 0 at the end, -1 on failure.
    qint64 read(char* buffer, qint64 capacity);

    // errno of the failing call and its text.
    int errorNumber() const { return m_errorNumber; }
    QString errorText() const { return m_errorText; }

private:
    void fail(int number, const QString& text = {});

    int m_fd = -1;
    qint64 m_size = 0;
    int m_errorNumber = 0;
    QString m_errorText;
};

// Writes the bytes to the file so that a failure leaves the old file whole, keeping what
// the file is besides its bytes: a new file takes the old one's place only when it can be
// given the old one's owner, group, every mode bit (set-id and sticky bits included) and
// extended attributes. Where it cannot (a file of another owner, a file with more than one
// name, a folder that refuses a new file), the file is rewritten in place, after the bytes
// are safe in a temporary copy. A symbolic link stays a link: the file it names gets the
// bytes. A file this program may not write is refused, as the system would refuse it.
// On failure the number is the errno of the failing call and the text says why; a
// rewrite in place that fails part-way says so and names the copy that holds the bytes.
bool WriteFileAtomically(const QString& fileName, const char* data, qint64 size,
                         int* errorNumber = nullptr, QString* errorText = nullptr);
// Told how far a write has come: bytes written of all that will be (a rewrite in place
// writes the bytes twice, to the safe copy and to the file, and counts both).
using WriteProgress = std::function<void(qint64 written, qint64 total)>;
// The same, the file's bytes given in pieces written one after another; `progress` is
// called after every few MB.
bool WriteFileAtomically(const QString& fileName, const QList<QByteArrayView>& pieces,
                         int* errorNumber = nullptr, QString* errorText = nullptr,
                         const WriteProgress& progress = {});

// The text area's positions are 32-bit: a document of this size or more cannot be edited.
constexpr qint64 MaxDocumentSize = qint64(1) << 31;

// Memory the system can still give this program, in bytes: what the kernel counts as
// available, within the limit of the program's control group; -1 when unknown.
qint64 AvailableMemory();

// Why a file of `fileSize` bytes cannot be shown, or nothing when it can: too large for
// the text area, or more than `availableMemory` (-1: unknown) can hold while the editor
// works on it. Rich text takes several times its file size once laid out.
struct LoadRefusal {
    int errorNumber;
    QString errorText;
};
std::optional<LoadRefusal> RefuseToLoad(qint64 fileSize, bool rich, qint64 availableMemory);

inline const QString NoMemoryToOpenText = QStringLiteral("There is not enough memory to open the file");

// What reading a plain file into the text area found.
struct PlainReadOutcome {
    bool ok = false;  // every byte went in
    // Why not: errno of the failing call and its text; ECANCELED when it was stopped.
    int errorNumber = 0;
    QString errorText;
    bool utf8 = true;          // the file is UTF-8 throughout
    qint64 longestLine = 0;    // in bytes, as the file has it
    bool linesBroken = false;  // lines too long to edit were broken on the way in
};
// Reads the file to its end in blocks of `blockSize` and hands the bytes to `append` (false:
// the memory ran out), every line longer than LongLineLimit broken with the file's own line
// end (LongLineBreaker). `keepGoing`, told the bytes read so far, is asked after every block;
// false stops the read.
PlainReadOutcome ReadPlainFile(FileBlockReader& reader, qint64 blockSize,
                               const std::function<bool(const char* data, qint64 size)>& append,
                               const std::function<bool(qint64 read)>& keepGoing = {});

// True when the name's last three characters are "RTF" in any case.
bool IsRtfFileName(const QString& fileName);

}  // namespace mirel
