/*
 * Walks one directory's entries with opendir and readdir, skipping every name that starts with a
 * dot. It answers questions about the current entry from the type the directory records. Only when
 * that type is a link or unknown, or when the size is wanted, does it call fstatat on the open
 * directory; that result is cached per entry. isNormalFile, isFolder, isLink and size read the
 * entry unchecked, so call them only after next() returned true.
 */
#include "search/DirectoryScan.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace mirel {

DirectoryScan::DirectoryScan(const QString& directory) {
    if (!directory.isEmpty())
        m_dir = opendir(QFile::encodeName(directory).constData());
}

DirectoryScan::~DirectoryScan() {
    if (m_dir)
        closedir(m_dir);
}

bool DirectoryScan::next() {
    if (!m_dir)
        return false;
    while ((m_entry = readdir(m_dir)) != nullptr) {
        if (m_entry->d_name[0] == '.')
            continue;
        // Resetting both caches ties name() and the stat result to this entry; without it the
        // previous entry's answers would come back.
        m_status = Status::Unknown;
        m_nameDecoded = false;
        return true;
    }
    return false;
}

const QString& DirectoryScan::name() const {
    if (!m_nameDecoded) {
        const QByteArrayView raw = rawName();
        m_name = QFile::decodeName(QByteArray::fromRawData(raw.data(), raw.size()));
        m_nameDecoded = true;
    }
    return m_name;
}

QByteArrayView DirectoryScan::rawName() const {
    return m_entry ? QByteArrayView(m_entry->d_name, qsizetype(std::strlen(m_entry->d_name))) : QByteArrayView();
}

bool DirectoryScan::nameIsExact() const {
    const QByteArrayView raw = rawName();
    // Plain ASCII, the common case, always survives: no need to encode it again.
    if (std::all_of(raw.begin(), raw.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return true;
    // Round trip: a non-ASCII name is exact only when encoding its decoded form gives back the
    // same bytes.
    return QFile::encodeName(name()) == raw;
}

bool DirectoryScan::statEntry() {
    if (m_status == Status::Unknown)
        m_status = fstatat(dirfd(m_dir), m_entry->d_name, &m_stat, 0) == 0 ? Status::Known : Status::Failed;
    return m_status == Status::Known;
}

bool DirectoryScan::isNormalFile() {
    switch (m_entry->d_type) {
    case DT_REG:
        return true;
    case DT_LNK:
    case DT_UNKNOWN:  // file systems that do not record the type in the directory
        return statEntry() && S_ISREG(m_stat.st_mode);
    default:
        return false;
    }
}

bool DirectoryScan::isFolder() {
    switch (m_entry->d_type) {
    case DT_DIR:
        return true;
    case DT_LNK:
    case DT_UNKNOWN:
        return statEntry() && S_ISDIR(m_stat.st_mode);
    default:
        return false;
    }
}

bool DirectoryScan::isLink() const {
    if (m_entry->d_type != DT_UNKNOWN)
        return m_entry->d_type == DT_LNK;
    // Not cached: this looks at the link itself, while m_stat holds its target.
    struct stat status {};
    return fstatat(dirfd(m_dir), m_entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

qint64 DirectoryScan::size() {
    if (m_entry->d_type != DT_REG && m_entry->d_type != DT_LNK && m_entry->d_type != DT_UNKNOWN)
        return -1;
    if (!statEntry() || !S_ISREG(m_stat.st_mode))
        return -1;
    return m_stat.st_size;
}

}  // namespace mirel
