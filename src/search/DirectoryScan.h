#pragma once

#include <QByteArrayView>
#include <QString>

#include <dirent.h>
#include <sys/stat.h>

namespace mirel {

// Walks the entries of one directory in the order the file system keeps them, skipping
// hidden (dot) entries. The listings of big directories go through here rather than QDir:
// a name is decoded once, and the file's status is asked of the system only when the entry
// itself does not say what it is or when its size is wanted, so listing 100,000 files costs
// little more than reading the directory.
//
// A directory that cannot be opened (missing, vanished, no permission, not a directory)
// simply has no entries.
class DirectoryScan {
public:
    explicit DirectoryScan(const QString& directory);
    ~DirectoryScan();
    DirectoryScan(const DirectoryScan&) = delete;
    DirectoryScan& operator=(const DirectoryScan&) = delete;

    // Moves to the next entry; false at the end.
    bool next();
    // Decoded when first asked for: a scan that looks for folders among 100,000 files
    // never decodes the names of the files.
    const QString& name() const;
    // The entry's name as the directory holds it.
    QByteArrayView rawName() const;
    // Whether name() gives back the entry's own bytes. A name that is not UTF-8 does not:
    // each undecodable byte reads as U+FFFD, so "x\xff.txt" and "x\xef\xbf\xbd.txt" both
    // read "x\uFFFD.txt", and the path made from name() reaches the second file or none.
    bool nameIsExact() const;

    // A "normal file" of the listings: a regular file, or a symbolic link to one. Fifos,
    // devices and sockets are not, so a listing never opens something that could block.
    bool isNormalFile();
    // A folder, or a symbolic link to one; asks the system only when the entry does not say.
    bool isFolder();
    // A symbolic link, whatever it points to; a walk into sub-folders passes these by.
    bool isLink() const;
    // The length of a normal file; -1 for anything else or when it cannot be read (for
    // example a file deleted since the directory was read).
    qint64 size();

private:
    bool statEntry();

    DIR* m_dir = nullptr;
    const dirent* m_entry = nullptr;
    mutable QString m_name;
    mutable bool m_nameDecoded = false;
    enum class Status { Unknown, Known, Failed } m_status = Status::Unknown;
    struct stat m_stat {};
};

}  // namespace mirel
