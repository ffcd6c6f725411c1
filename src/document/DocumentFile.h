#pragma once

#include <QString>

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

// Writes the bytes to the file through a temporary file renamed over it, so a failure
// leaves the old file whole. The old file's permissions are kept, and a symbolic link
// stays a link: the file it points to gets the bytes. On failure the number is the
// QFileDevice::FileError of the write and the text says why.
bool WriteFileAtomically(const QString& fileName, const char* data, qint64 size,
                         int* errorNumber = nullptr, QString* errorText = nullptr);

// True when the name's last three characters are "RTF" in any case.
bool IsRtfFileName(const QString& fileName);

}  // namespace mirel
