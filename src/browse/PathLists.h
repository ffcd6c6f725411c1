#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirel {

class ListView;
class PlainList;

// The folder handed to and from the folder picker and the path list set-up: the start
// folder going in; the chosen folder or saved list name coming out, "" when cancelled.
extern QString PickedPath;

inline const QString BrowseAllPathsEntry = QStringLiteral("Browse All paths on Hard Drives");

// The "*.pth" files of the program's data folder (the extension matched without regard to
// case), bare names, in the file list's order: by name without regard to case.
QStringList PathListFileNames();

// Clears the combo, adds "Browse All paths on Hard Drives", then every path list's name.
void FillPathListCombo(PlainList& combo);

// The entries of a path list file's bytes: blank lines skipped, a separator appended to
// each entry that lacks one, file order kept.
QStringList PathListEntries(const QByteArray& bytes);

// Fills the list view from a path list file: blank lines skipped, a separator appended to
// each entry that lacks one, file order kept. The list is emptied first.
void LoadPathListFile(ListView& list, const QString& fileName);

// The entries of every path list, read as LoadPathListFile reads one, list after list;
// duplicates (without regard to case) removed, the first occurrence kept; every item
// checked. There is no limit on the number of entries. The list is emptied first.
void LoadAllPathLists(ListView& list);

}  // namespace mirel
