/*
 * Helpers for Find and Replace: merging the history, status texts, checking a selection, and
 * finding the matches in a range together with their replacement texts. ReplacementsFor walks the
 * range with the finder, can run under a background job, and returns nothing at all when stopped
 * or when the finder reports a problem. A regex finder gets one expanded replacement per match,
 * and any other finder gets one shared text.
 */
#include "document/ReplaceLogic.h"

#include <QSet>
#include <algorithm>

#include "app/BackgroundJob.h"
#include "search/RegexPattern.h"

namespace mirel {

// The newest entry comes first. Empty entries are dropped, and case-folded duplicates keep their
// first spelling, up to ReplaceHistoryLimit. For example, "Foo" with {"foo","Bar"} gives
// {"Foo","Bar"}.
QStringList MergeHistory(const QString& newest, const QStringList& entries) {
    QStringList merged;
    QSet<QString> seen;
    const auto add = [&](const QString& entry) {
        if (entry.isEmpty() || merged.size() >= ReplaceHistoryLimit)
            return;
        const QString key = entry.toCaseFolded();
        if (seen.contains(key))
            return;
        seen.insert(key);
        merged << entry;
    };
    add(newest);
    for (const QString& entry : entries)
        add(entry);
    return merged;
}

QString ReplaceRangeText(qint64 start, qint64 end) {
    return QStringLiteral("Replacing Text from Byte Position ") + QString::number(start) + QStringLiteral(" to  ") +
           QString::number(end);
}

QString ReplaceStatusText(qint64 selStart, qint64 start, qint64 end) {
    return QStringLiteral("Current Pos = ") + QString::number(selStart) + QStringLiteral(". (Replacing Text from ") +
           QString::number(start) + QStringLiteral(" to  ") + QString::number(end);
}

bool SelectionMatches(const QString& selection, const QString& searchText, bool matchCase) {
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Both sides are trimmed, so " abc " matches "abc". An empty selection never matches.
    return !selection.isEmpty() && selection.trimmed().compare(searchText.trimmed(), sensitivity) == 0;
}

std::vector<TextRange> OccurrencesToReplace(const SearchableText& text, const TextFinder& finder, qint64 start,
                                            qint64 end, JobContext* job) {
    return ReplacementsFor(text, finder, QString(), start, end, job).ranges;
}

Replacements ReplacementsFor(const SearchableText& text, const TextFinder& finder, const QString& replacement,
                             qint64 start, qint64 end, JobContext* job) {
    Replacements found;
    const bool expand = finder.isRegex();
    // For a plain finder, texts holds the one replacement used for every range.
    if (!expand)
        found.texts << replacement;
    std::vector<TextRange> groups;
    // The range is clamped to the text, so a negative start or an end past the text is accepted.
    end = std::min(end, text.size);
    qint64 from = std::max<qint64>(start, 0);
    while (from < end) {
        if (job) {
            if (job->stopRequested())
                return {};
            job->progress(from, end);
        }
        const TextRange hit = finder.find(text, from, end, expand ? &groups : nullptr);
        if (!hit.found()) {
            if (!finder.problem().isEmpty())
                return {};  // a partial Replace All would leave the text half done
            break;
        }
        found.ranges.push_back(hit);
        if (expand)
            found.texts << ExpandReplacement(replacement, text, groups);
        // The search moves on by at least one, so an empty match cannot repeat: a hit at 5 with
        // length 0 resumes at 6.
        from = hit.position + std::max<qint64>(hit.length, 1);
    }
    return found;
}

QString ExpandReplacement(const QString& replacement, const SearchableText& text,
                          const std::vector<TextRange>& groups) {
    // The highest group index is the list size minus one, and a group past the list expands to an
    // empty string.
    return ExpandRegexReplacement(replacement, int(groups.size()) - 1, [&](int group) {
        return std::size_t(group) < groups.size() ? TextOfRange(text, groups[std::size_t(group)]) : QString();
    });
}

std::optional<QString> ReplacementForSelection(const SearchableText& text, const TextFinder& finder,
                                               qint64 selStart, qint64 selLength, const QString& replacement) {
    if (selLength <= 0)
        return std::nullopt;
    std::vector<TextRange> groups;
    // Matched on the whole text, so a selection that is only part of a match is none.
    const TextRange hit = finder.find(text, selStart, text.size, &groups);
    // A selection from 10 of length 3 against a match from 10 of length 5 gives nullopt.
    if (hit.position != selStart || hit.length != selLength)
        return std::nullopt;
    return ExpandReplacement(replacement, text, groups);
}

}  // namespace mirel
