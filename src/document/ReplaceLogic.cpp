#include "document/ReplaceLogic.h"

#include <QSet>
#include <algorithm>

#include "app/BackgroundJob.h"

namespace mirel {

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
    return !selection.isEmpty() && selection.trimmed().compare(searchText.trimmed(), sensitivity) == 0;
}

std::vector<TextRange> OccurrencesToReplace(const SearchableText& text, const TextFinder& finder, qint64 start,
                                            qint64 end, JobContext* job) {
    std::vector<TextRange> found;
    end = std::min(end, text.size);
    qint64 from = std::max<qint64>(start, 0);
    while (from < end) {
        if (job) {
            if (job->stopRequested())
                return {};
            job->progress(from, end);
        }
        const TextRange hit = finder.find(text, from, end);
        if (!hit.found())
            break;
        found.push_back(hit);
        from = hit.position + std::max<qint64>(hit.length, 1);
    }
    return found;
}

}  // namespace mirel
