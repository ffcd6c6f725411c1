#pragma once

#include <QString>

namespace mirel {

// Writes each missing default data file: the three path lists and the pattern list in the
// program's data folder, the extension list under extensionListFile. Existing files, even
// empty ones, are left alone. Stops at the first file that cannot be written.
void CreateDefaultFiles(const QString& extensionListFile);

// The default extension list's full name.
QString DefaultExtensionListFile();
QString DefaultPatternListFile();

}  // namespace mirel
