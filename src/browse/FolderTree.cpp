#include "browse/FolderTree.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/ProgramPaths.h"
#include "search/DirectoryScan.h"
#include "search/modFiles.h"

namespace mirel {

QStringList SubFolderNames(const QString& folder) {
    // Read straight from the directory: a folder of 100,000 files then costs little more
    // than reading its names, since only links and entries of unknown type are looked at.
    // Links to devices, fifos and sockets are left out: opening them means nothing.
    QStringList names;
    for (DirectoryScan scan(folder); scan.next();)
        if (scan.isFolder())
            names << scan.name();
    std::sort(names.begin(), names.end(), ListsBefore);
    return names;
}

QString ExistingFolderOrParent(const QString& folder) {
    if (QDir::isAbsolutePath(folder)) {
        for (QString at = QDir::cleanPath(folder);; at = QFileInfo(at).path()) {
            if (QFileInfo(at).isDir())
                return at;
            if (QFileInfo(at).path() == at)
                break;
        }
    }
    return QDir::homePath();
}

int VolumeIndexOf(const QStringList& volumes, const QString& folder) {
    const QString path = WithTrailingSeparator(QDir::cleanPath(folder));
    int best = 0;
    qsizetype bestLength = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        const QString root = WithTrailingSeparator(volumes[i]);
        if (path.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

}  // namespace mirel
