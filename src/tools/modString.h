#pragma once

#include <QString>

namespace mirel {

// Pure helpers of the text tools; any length of text.
QString ReplaceLineBreaks(const QString& text);  // every CR and every LF becomes one blank
QString ExpandTabs(const QString& text);         // every TAB becomes four blanks
QString TrimAtNull(const QString& text);         // the part before the first NUL
QString PadRight(QString& text, int width);      // pads the argument itself to length width + 1
QString VersionString();                         // "v" + the program version

}  // namespace mirel
