/*
 * Keeps search results compactly and serves them to two Qt views. SearchResultStore holds each
 * found path once in m_files, report rows that point to a path by index and to their line's bytes
 * in one shared string, and name entries that are bare path indices. SearchResultsModel and
 * MatchingFilesModel share one store. They wrap appendRows and appendNames in begin/endInsertRows
 * and wrap the clears in model resets. A model must announce the insert range before the store
 * grows, which is why RowsOf counts a batch ahead of appendRows.
 */
#include "search/SearchResults.h"

#include "app/ByteEncoding.h"
#include "search/modFiles.h"

namespace mirel {

namespace {
// Matching Lines rows fill all four columns. File Details rows fill only two, and the other
// columns come out empty through QStringList::value.
constexpr int ReportColumns = 4;
}  // namespace

QString SearchResultStore::lineText(const Row& row) const {
    const char* bytes = m_text.data() + row.offset;
    const std::size_t length = std::size_t(row.length);
    // Each line picks its own decoding, so one result list can mix files in both encodings.
    if (IsValidUtf8(bytes, length))
        return QString::fromUtf8(bytes, qsizetype(length));
    return DecodeWindows1252(bytes, length);
}

QStringList SearchResultStore::rowValues(std::size_t index) const {
    const Row& row = m_rows[index];
    const QString& path = m_files[row.file];
    if (!row.isLine)
        return {path, QString::number(row.number)};
    return {FileNameOf(path), DirectoryOf(path), QString::number(row.number), lineText(row)};
}

// A path is appended even when it was added before, so each call gets a fresh index and paths are
// never looked up.
quint32 SearchResultStore::AddFile(const QString& path) {
    m_files.push_back(path);
    return static_cast<quint32>(m_files.size() - 1);
}

// This count must equal what appendRows adds, since append announces it to the view first. For
// example, two files with lineCount 3 and 0 give 3 rows in Matching Lines and 2 in the other
// forms.
std::size_t SearchResultStore::RowsOf(const SearchBatch& batch, ResultForm form) {
    if (form != ResultForm::MatchingLines)
        return batch.files.size();
    std::size_t rows = 0;
    for (const SearchBatch::File& found : batch.files)
        rows += std::size_t(found.lineCount);
    return rows;
}

void SearchResultStore::appendRows(const SearchBatch& batch, ResultForm form) {
    const bool lines = form == ResultForm::MatchingLines;
    for (const SearchBatch::File& found : batch.files) {
        const quint32 file = AddFile(found.path);
        if (!lines) {
            m_rows.push_back({file, false, found.matchingLines, 0, 0});
            continue;
        }
        // The offsets in batch.lines point into batch.text, which goes away with the batch. Each
        // line's bytes are therefore copied, and the new offset is m_text's size just before the
        // copy.
        for (qint32 at = found.firstLine; at < found.firstLine + found.lineCount; ++at) {
            const FileOutcome::Line& line = batch.lines[std::size_t(at)];
            const qint64 offset = qint64(m_text.size());
            m_text.append(batch.text, std::size_t(line.offset), std::size_t(line.length));
            m_rows.push_back({file, true, line.number, offset, line.length});
        }
    }
}

void SearchResultStore::appendNames(const SearchBatch& batch) {
    for (const SearchBatch::File& found : batch.files)
        m_names.push_back(AddFile(found.path));
}

void SearchResultStore::clearRows() {
    m_rows.clear();
    // shrink_to_fit gives back the memory of a large run, not just the element count.
    m_rows.shrink_to_fit();
    m_text.clear();
    m_text.shrink_to_fit();
    DropFilesWhenEmpty();
}

void SearchResultStore::clearNames() {
    m_names.clear();
    m_names.shrink_to_fit();
    DropFilesWhenEmpty();
}

// Rows and names both index m_files. The paths are dropped only when neither list still refers to
// them.
void SearchResultStore::DropFilesWhenEmpty() {
    if (m_rows.empty() && m_names.empty()) {
        m_files.clear();
        m_files.shrink_to_fit();
    }
}

// ---------------------------------------------------------------------------------------

SearchResultsModel::SearchResultsModel(SearchResultStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store) {}

void SearchResultsModel::setHeaders(const QStringList& headers) {
    m_headers = headers;
    // All four header sections are reported as changed, whatever the size of the new list.
    emit headerDataChanged(Qt::Horizontal, 0, ReportColumns - 1);
}

void SearchResultsModel::append(const SearchBatch& batch, ResultForm form) {
    const std::size_t added = SearchResultStore::RowsOf(batch, form);
    if (added == 0)
        return;
    const std::size_t before = m_store.rows().size();
    // The early return above ensures added is at least 1, so the last row is never before the
    // first.
    beginInsertRows(QModelIndex(), int(before), int(before + added - 1));
    m_store.appendRows(batch, form);
    endInsertRows();
}

void SearchResultsModel::clear() {
    beginResetModel();
    m_store.clearRows();
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_store.rows().size());
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ReportColumns; }

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    // Tooltips show the same text as the cell, so a cut-off line can still be read.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return m_store.rowValues(std::size_t(index.row())).value(index.column());
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.value(section);
}

// ---------------------------------------------------------------------------------------

MatchingFilesModel::MatchingFilesModel(SearchResultStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {}

void MatchingFilesModel::append(const SearchBatch& batch) {
    if (batch.files.empty())
        return;
    const std::size_t before = m_store.names().size();
    beginInsertRows(QModelIndex(), int(before), int(before + batch.files.size() - 1));
    m_store.appendNames(batch);
    endInsertRows();
}

void MatchingFilesModel::clear() {
    beginResetModel();
    m_store.clearNames();
    endResetModel();
}

int MatchingFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_store.names().size());
}

QVariant MatchingFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // The row number indexes names, which holds a path index into the store's files.
    return m_store.file(m_store.names()[std::size_t(index.row())]);
}

}  // namespace mirel
