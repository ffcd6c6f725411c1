/*
 * Reads the program's path list files ("*.pth" in the config folder) and fills combos and list
 * views from them. Every reader goes through PathListEntries, so all callers see blank lines
 * skipped and a separator on each entry.
 */
#include "browse/PathLists.h"

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "browse/FolderTree.h"
#include "search/modFiles.h"
#include "tools/LineTools.h"
#include "ui/ListAbstractions.h"

namespace mirel {

// The single shared value behind the extern in the header; the pickers set it before opening and
// read it afterwards.
QString PickedPath;

namespace {

// The entries of one path list file as the browser shows them.
QStringList PathListFileEntries(const QString& fileName) {
    // A file that cannot be read gives no bytes, and so no entries, the same as an empty one.
    return PathListEntries(ReadRegularFile(fileName).value_or(QByteArray()));
}

}  // namespace

QStringList PathListEntries(const QByteArray& bytes) {
    QStringList entries = ListFileLines(bytes);
    for (QString& entry : entries)
        entry = WithTrailingSeparator(entry);
    return entries;
}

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
    for (const QString& entry : PathListFileEntries(fileName))
        list.addItem(entry);
}

void LoadAllPathLists(ListView& list) {
    QStringList entries;
    // All lists are gathered first so duplicates across lists are removed in one pass, the earlier
    // list's entry kept.
    for (const QString& name : PathListFileNames())
        entries += PathListFileEntries(ProgramPaths::configFile(name));
    list.clear();
    for (const QString& entry : UniqueLines(entries, false))
        list.setChecked(list.addItem(entry), true);
}

}  // namespace mirel
