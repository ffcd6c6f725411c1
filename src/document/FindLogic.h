#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace mirel {

// What the status bar says when a find is asked for while a large file is still going in.
inline const QString StillOpeningText = QStringLiteral("The file is still being opened: try again once it is in");

// The colour of find-all marks from its stored form (red in the low byte); red when the
// setting is missing or empty.
QColor HighlightColour(const QString& stored);

// What the quick search dialog says of the range it searches.
QString SearchRangeText(qint64 start, qint64 end);

// The line asked for by a go-to-line answer: a whole number from 1, blanks around it
// allowed; nothing for anything else (letters, fractions, 0, a sign, too many digits).
std::optional<qint64> LineNumberAnswer(const QString& answer);
// The status text after a jump to a line.
QString JumpedToLineText(const QString& answer, qint64 lines);

}  // namespace mirel
