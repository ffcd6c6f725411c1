#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "search/SearchEngine.h"

namespace mirel {

// The rows of the power search window, for both result lists: the report list (File
// Details and Matching Lines rows, which may stand side by side when results are kept from
// run to run) and the plain list of file names (Filename Only). A row costs a few dozen
// bytes plus its line's bytes, and the lists are views over models, never a widget item per
// row, so a million matching lines stay quick and fit in memory.
class SearchResultStore {
public:
    struct Row {
        quint32 file;   // index into the files
        bool isLine;    // a Matching Lines row; otherwise File Details
        qint64 number;  // the line number, or the number of matching lines
        qint64 offset;  // the line's bytes in the text
        qint64 length;
    };

    const QString& file(quint32 index) const { return m_files[index]; }
    const std::vector<Row>& rows() const { return m_rows; }
    const std::vector<quint32>& names() const { return m_names; }
    // The line of a Matching Lines row as text: UTF-8 when its bytes are, else Windows-1252.
    QString lineText(const Row& row) const;
    // The values of a report row, one a column: File Details gives path and number, Matching
    // Lines gives file name, directory, line number and line.
    QStringList rowValues(std::size_t row) const;

    // Adds what a batch found: files with their counts (File Details), their names (Filename
    // Only) or their lines (Matching Lines).
    void appendRows(const SearchBatch& batch, ResultForm form);
    void appendNames(const SearchBatch& batch);
    // How many report rows appendRows makes of the batch.
    static std::size_t RowsOf(const SearchBatch& batch, ResultForm form);
    void clearRows();
    void clearNames();

private:
    quint32 AddFile(const QString& path);
    void DropFilesWhenEmpty();

    std::vector<QString> m_files;
    std::vector<Row> m_rows;
    std::vector<quint32> m_names;
    std::string m_text;
};

// The report list (`lvResults`): four columns whose headers follow the result form.
class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SearchResultsModel(SearchResultStore& store, QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    void append(const SearchBatch& batch, ResultForm form);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SearchResultStore& m_store;
    QStringList m_headers;
};

// The plain list (`lstMatches`): one full path an entry.
class MatchingFilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    MatchingFilesModel(SearchResultStore& store, QObject* parent = nullptr);

    void append(const SearchBatch& batch);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    SearchResultStore& m_store;
};

}  // namespace mirel
