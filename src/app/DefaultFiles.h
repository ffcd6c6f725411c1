#pragma once

#include <QString>
#include <QStringList>

namespace mirel {

class PlainList;

// Writes each missing default data file: the three path lists and the pattern list in the
// program's config folder, the extension list under extensionListFile. Existing files, even
// empty ones, are left alone. Stops at the first file that cannot be written (logging
// it) and then returns false; true when every file is there.
bool CreateDefaultFiles(const QString& extensionListFile);

// The lines of the default pattern list and extension list.
QStringList DefaultPatternLines();
QStringList DefaultExtensionLines();

// Fills the list (emptied first) with the entries of the list file, or, when there is no
// list file to read (missing, unreadable, not a regular file, too large: a program folder
// that cannot be written has none), with the default lines and a log line saying so.
// True when the entries came from the file; an empty file gives an empty list.
bool LoadListFileOrDefaults(PlainList& list, const QString& fileName, const QStringList& defaults);

// The default extension list's full name.
QString DefaultExtensionListFile();
QString DefaultPatternListFile();

}  // namespace mirel
