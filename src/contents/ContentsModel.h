#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "contents/modAutoContents.h"

namespace mirel {

// The outline behind the contents list: one row per entry, the columns "Line" (the number
// as "000#") and "Auto Contents" (the line's text, coloured by its kind). A view over it
// stays quick with a million entries, since no row is an object of its own.
class ContentsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(std::vector<OutlineEntry> entries);
    void clear() { setEntries({}); }
    const OutlineEntry& entry(int row) const { return m_entries[static_cast<std::size_t>(row)]; }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    // The text of a cell as the list shows it.
    QString cellText(int row, int column) const;
    // Sorts the rows by the column's text, as text ("0999" before "1000", "10000" before
    // "2000"); rows of equal text keep their order.
    void sortByText(int column, Qt::SortOrder order);
    // One line per row: the line number, ", ", the text, CR LF.
    QString ListText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<OutlineEntry> m_entries;
};

}  // namespace mirel
