#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace mirel {

class JobContext;

// What a line of text is in the outline. The names are the ones the classification has
// always returned, so callers (the pane, printing) can compare against them.
inline const QString KindComment = QStringLiteral("Comment");
inline const QString KindFunction = QStringLiteral("Function");
inline const QString KindHeader = QStringLiteral("Header");
inline const QString KindLineChanged = QStringLiteral("LineChanged");

enum class LineKind { None, Comment, Function, Header, LineChanged };
QString LineKindName(LineKind kind);

// The line-change width used when none (or 0) is set.
inline constexpr int DefaultLineChangeWidth = 8;

// The rules that do not come from the two lines themselves: HTML headings count as
// functions in a file whose name holds ".htm"; a line whose first `lineChangeWidth`
// characters differ from the line before is a line change.
struct OutlineRules {
    bool html = false;
    int lineChangeWidth = DefaultLineChangeWidth;
};
OutlineRules OutlineRulesFor(const QString& fileName, int lineChangeWidth);

// The kind of `line` after `previousLine`, as text ("" for a line that is no entry).
QString ClassifyLine(const QString& line, const QString& previousLine, const QString& fileName,
                     int lineChangeWidth);
// The same on the bytes of a file (UTF-8 or one byte a character): the rules look at ASCII
// only, except the line-change comparison, which decodes what it compares when needed.
LineKind ClassifyLineBytes(QByteArrayView line, QByteArrayView previousLine, const OutlineRules& rules);

// Which kinds the outline lists.
struct OutlineFilter {
    bool comments = true;
    bool functions = true;
    bool headings = true;
    bool lineChanges = false;
    bool shows(LineKind kind) const;
};

struct OutlineEntry {
    qint64 line = 0;  // from 1
    QString text;     // tabs shown as four spaces
    LineKind kind = LineKind::None;
};

struct Outline {
    bool read = false;  // false: the file could not be opened or read
    qint64 lines = 0;
    std::vector<OutlineEntry> entries;
};

// One pass over the file on disk. A line ends at CR LF, a lone CR or a lone LF; lines may
// be of any length and count to any number. `job` (may be null) is told the line reached
// every 122 lines as progress(line, 0) and is asked whether to stop; a stopped build
// returns what it has with `read` false. Entries are decoded as UTF-8 when the whole file
// is UTF-8, else one character a byte (Windows-1252).
Outline FillAutoContents(const QString& fileName, const OutlineFilter& filter, int lineChangeWidth,
                         JobContext* job = nullptr);

// "0007": the line number as the pane shows it, at least four digits.
QString OutlineLineNumber(qint64 line);
// The status texts of a build.
QString OutlineProgressText(qint64 line);
QString OutlineDoneText(qint64 entries, qint64 lines);
// The log line of a file that could not be outlined.
QString OutlineErrorText(const QString& fileName);

}  // namespace mirel
