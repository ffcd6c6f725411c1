#pragma once

#include <QString>
#include <QStringList>

namespace mirel {

// Each distinct non-empty line once, in the order of first appearance, with the first
// spelling met. Without case sensitivity "Docs" and "DOCS" are the same line.
QStringList UniqueLines(const QStringList& lines, bool caseSensitive);

// Rewrites the file with UniqueLines of its lines, each ended by CR LF. A line ends at
// CR LF, LF or a lone CR. The bytes of the kept lines are written back as they were read,
// whatever their encoding. On failure the file is left whole, the log gets
// "Error removing duplicate lines from <file>  Err#<n> = <reason>" and the result is false.
bool RemoveDuplicateLines(const QString& fileName, bool caseSensitive);

}  // namespace mirel
