#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "document/TextSearch.h"

namespace mirel {

class JobContext;

// The history lists of the replace dialog keep this many entries.
inline constexpr qsizetype ReplaceHistoryLimit = 100;

// The history to store: the newest text first, then the older entries; a text met again in
// another case is dropped (the first spelling met stays), empty texts go, and no more
// than ReplaceHistoryLimit entries remain.
QStringList MergeHistory(const QString& newest, const QStringList& entries);

// What the replace dialog's position label says.
QString ReplaceRangeText(qint64 start, qint64 end);
QString ReplaceStatusText(qint64 selStart, qint64 start, qint64 end);

// Whether the selection is an occurrence of the search text: blanks around either are
// ignored, and so is case unless the search matches case.
bool SelectionMatches(const QString& selection, const QString& searchText, bool matchCase);

// The occurrences that Replace All replaces, in one pass over the text: each one wholly
// inside [start, end), each search starting right after the last occurrence, so they never
// overlap and an inserted text is never searched again. `job` (may be null) is asked to
// stop between occurrences and told how far the pass has come.
std::vector<TextRange> OccurrencesToReplace(const SearchableText& text, const TextFinder& finder, qint64 start,
                                            qint64 end, JobContext* job = nullptr);

// What Replace All puts in: the occurrences as OccurrencesToReplace finds them and the text
// for each. A regular expression expands its replacement for each match ($1 to $99, $&, $$:
// see ExpandRegexReplacement); otherwise `texts` holds the one replacement for them all.
// A match that ran too long leaves nothing to replace, and the finder's problem() says so.
struct Replacements {
    std::vector<TextRange> ranges;
    QStringList texts;
};
Replacements ReplacementsFor(const SearchableText& text, const TextFinder& finder, const QString& replacement,
                             qint64 start, qint64 end, JobContext* job = nullptr);

// The replacement for a regular expression's match, its groups as the finder gave them.
QString ExpandReplacement(const QString& replacement, const SearchableText& text,
                          const std::vector<TextRange>& groups);

// Replace: the text that replaces the selection [selStart, selStart + selLength) when it is
// one match of the regular expression, found from the selection's start; nothing when it
// is not.
std::optional<QString> ReplacementForSelection(const SearchableText& text, const TextFinder& finder,
                                               qint64 selStart, qint64 selLength, const QString& replacement);

}  // namespace mirel
