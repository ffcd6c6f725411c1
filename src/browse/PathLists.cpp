#include "browse/PathLists.h"

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "browse/FolderTree.h"
#include "search/modFiles.h"
#include "tools/LineTools.h"
#include "ui/ListAbstractions.h"

namespace mirel {

QString PickedPath;

namespace {

// The entries of one path list file as the browser shows them.
QStringList PathListEntries(const QString& fileName) {
    QStringList entries = ReadListFile(fileName);
    for (QString& entry : entries)
        entry = WithTrailingSeparator(entry);
    return entries;
}

}  // namespace

QStringList PathListFileNames() {
    return MatchingFileNames(ProgramPaths::configDirectory(), QStringLiteral("*.pth"));
}

void FillPathListCombo(PlainList& combo) {
    combo.clear();
    combo.append(BrowseAllPathsEntry);
    for (const QString& name : PathListFileNames())
        combo.append(name);
}

void LoadPathListFile(ListView& list, const QString& fileName) {
    list.clear();
    for (const QString& entry : PathListEntries(fileName))
        list.addItem(entry);
}

void LoadAllPathLists(ListView& list) {
    QStringList entries;
    for (const QString& name : PathListFileNames())
        entries += PathListEntries(ProgramPaths::configFile(name));
    list.clear();
    for (const QString& entry : UniqueLines(entries, false))
        list.setChecked(list.addItem(entry), true);
}

}  // namespace mirel
