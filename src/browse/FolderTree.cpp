#include "browse/FolderTree.h"

#include <QDir>
#include <QFileInfo>

#include "app/ProgramPaths.h"

namespace mirel {

QStringList SubFolderNames(const QString& folder) {
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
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
