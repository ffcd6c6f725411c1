#include "browse/FolderTree.h"

#include <QDir>
#include <QFileInfo>

#include "app/ProgramPaths.h"

namespace mirel {

QStringList SubFolderNames(const QString& folder) {
    if (folder.isEmpty())
        return {};
    // The directory filter also lets through links to devices, fifos and sockets; only
    // what leads to a folder may be shown as one, since opening the rest means nothing.
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        if (entry.isDir())
            names << entry.fileName();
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
