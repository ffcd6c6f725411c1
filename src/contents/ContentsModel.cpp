/*
 * Keeps the outline entries in one vector and shows them to Qt views as a flat two-column table.
 * Every cell's text comes from cellText, so the view, the sort and the clipboard list all see the
 * same strings. Any change of the entries, a sort included, goes through setEntries, which
 * replaces the whole vector inside a model reset. Only the text column gets a colour, chosen by
 * the entry's kind.
 */
#include "contents/ContentsModel.h"

#include <QColor>
#include <algorithm>
#include <numeric>

#include "app/TextDecoding.h"

namespace mirel {

// The reset brackets make attached views drop every index and selection before the vector is
// swapped; the entries are moved in, not copied.
void ContentsModel::setEntries(std::vector<OutlineEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

QString ContentsModel::cellText(int row, int column) const {
    const OutlineEntry& shown = entry(row);
    return column == 0 ? OutlineLineNumber(shown.line) : shown.text;
}

void ContentsModel::sortByText(int column, Qt::SortOrder order) {
    // Each text once, its case folded, rather than folding at every comparison: a million
    // rows sort in a moment.
    std::vector<QString> keys(m_entries.size());
    for (std::size_t row = 0; row < m_entries.size(); ++row)
        keys[row] = cellText(static_cast<int>(row), column).toCaseFolded();
    // Row numbers are sorted instead of entries, so keys[a] keeps matching the entry it was made
    // from; each entry then moves only once, below.
    std::vector<std::size_t> rows(m_entries.size());
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        // Folded keys compared case-sensitively amount to a caseless comparison; equal keys give
        // false in both directions, so stable_sort keeps their order whether ascending or
        // descending.
        const int compared = QString::compare(keys[a], keys[b], Qt::CaseSensitive);
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    std::vector<OutlineEntry> sorted;
    sorted.reserve(m_entries.size());
    for (std::size_t row : rows)
        sorted.push_back(std::move(m_entries[row]));
    setEntries(std::move(sorted));
}

QString ContentsModel::ListText() const {
    QString text;
    for (int row = 0; row < entryCount(); ++row)
        text += cellText(row, 0) + QStringLiteral(", ") + cellText(row, 1) + CrLf;
    return text;
}

// A valid parent never has children, which keeps the view a flat list.
int ContentsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : entryCount(); }

int ContentsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ContentsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entryCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return cellText(index.row(), index.column());
    if (role == Qt::ForegroundRole && index.column() == 1) {
        switch (entry(index.row()).kind) {
        case LineKind::Function: return QColor(0, 0, 255);
        case LineKind::Comment: return QColor(0, 128, 0);
        case LineKind::Header: return QColor(0, 0, 0);
        default: break;  // line changes keep the list's own colour
        }
    }
    return {};
}

QVariant ContentsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Line") : QStringLiteral("Auto Contents");
}

}  // namespace mirel
