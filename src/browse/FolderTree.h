#pragma once

#include <QString>
#include <QStringList>

namespace mirel {

// The names of the sub-folders of `folder` that a folder tree shows, sorted without regard
// to case. Hidden (dot) folders are left out; links to folders are shown as folders, links
// to anything else (a device, a fifo) or to nothing are not. A folder that cannot be read
// has none.
QStringList SubFolderNames(const QString& folder);

// The folder itself when it exists, otherwise its nearest existing parent; the home folder
// when nothing of the path exists. The pickers open there, so they never show a folder
// that is not there.
QString ExistingFolderOrParent(const QString& folder);

// The position in `volumes` of the volume that holds `folder`: the one with the longest
// root the folder lies under; 0 when none does.
int VolumeIndexOf(const QStringList& volumes, const QString& folder);

}  // namespace mirel
