/*
 * Lists a folder's matching files in a QListView backed by a private model, reading the names on a
 * BackgroundJob so a big folder does not hold the window. refresh empties the model at once and
 * starts the job, whose finished or failed result fills the model and emits listed. The accessors
 * go through entries(), which makes them wait for a listing under way before the model is read.
 * The mouse and key overrides turn user actions into fileClicked, fileDoubleClicked,
 * rightButtonDown and unusableEntryChosen, and together with the model's flags keep unusable
 * entries from being selected.
 */
#include "browse/FileListBox.h"

#include <QAbstractListModel>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "app/BackgroundJob.h"
#include "search/modFiles.h"

namespace mirel {

// The entries of the list: what each shows, and the name it stands for.
class FileListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_files.size());
    }

    // Display and accessibility text are the shown form; the real name is used only through
    // FileListBox.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_files.size())
            return {};
        const ListedFile& file = m_files[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return file.shown;
        case Qt::ToolTipRole:
            // An unusable entry's tooltip explains why it cannot be used; a usable one gets a
            // tooltip only when its shown text differs from its real name.
            if (!file.usable)
                return FileListBox::UnusableEntryMessage(file.shown);
            return file.shown != file.name ? file.shown : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= m_files.size())
            return Qt::NoItemFlags;
        // Shown, but never selected: nothing can then act on it.
        return m_files[index.row()].usable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                                           : Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    const QList<ListedFile>& files() const { return m_files; }

    // A full reset: views lose their selection and current index with the old rows.
    void setFiles(QList<ListedFile> files) {
        beginResetModel();
        m_files = std::move(files);
        endResetModel();
    }

    // Inserts one row without a reset, so the view keeps its state; the caller must pick the row
    // that keeps the order.
    void insert(int row, ListedFile file) {
        beginInsertRows({}, row, row);
        m_files.insert(row, std::move(file));
        endInsertRows();
    }

private:
    QList<ListedFile> m_files;
};

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), m_model(new FileListModel(this)), m_listing(new BackgroundJob(this)) {
    setModel(m_model);
    // The QVariant carries the QList<ListedFile> produced by the job started in refresh.
    connect(m_listing, &BackgroundJob::finished, this, [this](const QVariant& files) {
        m_model->setFiles(files.value<QList<ListedFile>>());
        emit listed();
    });
    // A folder that could not be read lists nothing, as one that holds nothing.
    connect(m_listing, &BackgroundJob::failed, this, [this] { emit listed(); });
    setUniformItemSizes(true);  // keeps directories of many thousand files fast
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single selection is what listIndex relies on: the first selected index is the only one.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QString FileListBox::UnusableEntryMessage(const QString& shown) {
    return QStringLiteral("The name of the file '") + shown +
           QStringLiteral("' is not UTF-8 text, so it cannot be opened, renamed or deleted here.") +
           QStringLiteral("\r\nRename it with a tool that handles such names, then choose it again.");
}

void FileListBox::setPath(const QString& directory) {
    // Always re-reads, even the same folder, so changes on disk show up.
    m_path = directory;
    refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    // An unchanged pattern does not re-read the folder.
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    refresh();
}

void FileListBox::setPathAndPattern(const QString& directory, const QString& pattern) {
    m_path = directory;
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh() {
    // The names of the folder before go at once: none of them is in this one.
    m_model->setFiles({});
    // With no folder, any listing under way is stopped and listed is still emitted, with the list
    // empty.
    if (m_path.isEmpty()) {
        m_listing->stop();
        emit listed();
        return;
    }
    // The path and pattern are copied into the job, so later changes to the members cannot reach a
    // listing under way.
    m_listing->start([path = m_path, pattern = m_pattern](JobContext&) {
        return QVariant::fromValue(MatchingFiles(path, pattern));
    });
}

bool FileListBox::isListing() const { return m_listing->isRunning(); }

const FileListModel& FileListBox::entries() const {
    // finishNow makes even const accessors wait for a listing under way before the model is read.
    m_listing->finishNow();
    return *m_model;
}

int FileListBox::count() const { return entries().rowCount(); }

QString FileListBox::entry(int index) const {
    // The range check calls count(), which itself waits for the listing.
    if (index < 0 || index >= count())
        return {};
    const ListedFile& file = entries().files()[index];
    // An unusable entry gives its shown text, since its real name cannot stand as text.
    return file.usable ? file.name : file.shown;
}

QString FileListBox::shownEntry(int index) const {
    return index < 0 || index >= count() ? QString() : entries().files()[index].shown;
}

bool FileListBox::isUsable(int index) const {
    return index >= 0 && index < count() && entries().files()[index].usable;
}

int FileListBox::listIndex() const {
    // At most one index under single selection; -1 when none.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void FileListBox::setListIndex(int index) {
    // Out-of-range and unusable rows clear the selection instead; for example -1 and count() both
    // clear it.
    if (!isUsable(index)) {
        clearSelection();
        return;
    }
    setCurrentIndex(m_model->index(index));
    scrollTo(currentIndex());
}

QString FileListBox::fileName() const {
    const int index = listIndex();
    return index < 0 ? QString() : entry(index);
}

// Unusable entries never match, so they can never be selected by name.
int FileListBox::findEntry(const QString& name, Qt::CaseSensitivity sensitivity) const {
    const QList<ListedFile>& files = entries().files();
    for (int i = 0; i < files.size(); ++i)
        if (files[i].usable && files[i].name.compare(name, sensitivity) == 0)
            return i;
    return -1;
}

bool FileListBox::selectFile(const QString& name) {
    // "blank.txt" beside "BLANK.TXT" is its own file: the name's own case comes first.
    int row = findEntry(name, Qt::CaseSensitive);
    if (row < 0)
        row = findEntry(name, Qt::CaseInsensitive);
    if (row < 0)
        return false;
    setListIndex(row);
    return true;
}

// The exact-case search goes through entries(), so any listing is complete before the model is
// read directly below.
bool FileListBox::revealFile(const QString& name) {
    if (const int row = findEntry(name, Qt::CaseSensitive); row >= 0) {
        setListIndex(row);
        return true;
    }
    // Only a bare name that is a file in this folder is added; a name holding "/" would point
    // elsewhere.
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && QFileInfo(QDir(m_path).filePath(name)).isFile()) {
        const QList<ListedFile>& files = m_model->files();
        // lower_bound finds the first entry that does not list before the name by ListsBefore, so
        // the inserted row keeps that order.
        const auto at = std::lower_bound(files.begin(), files.end(), name,
                                         [](const ListedFile& file, const QString& wanted) {
                                             return ListsBefore(file.name, wanted);
                                         });
        const int row = static_cast<int>(at - files.begin());
        m_model->insert(row, {name, VisibleFileName(name), true});
        setListIndex(row);
        return true;
    }
    // Neither listed exactly nor a file here: the case-insensitive search decides.
    return selectFile(name);
}

int FileListBox::selectedRowAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    // A click counts only on the row now selected, not on empty space or another row.
    return index.isValid() && index.row() == listIndex() ? index.row() : -1;
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    // Right presses never reach the base class, so they do not move the selection.
    if (event->button() == Qt::RightButton) {
        emit rightButtonDown(event->globalPosition().toPoint());
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && !isUsable(index.row())) {
        // The selection stays where it was, and the file shown with it.
        emit unusableEntryChosen(UnusableEntryMessage(shownEntry(index.row())));
        return;
    }
    QListView::mousePressEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the release first, so the selection is already updated when checked.
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && selectedRowAt(event->position().toPoint()) >= 0)
        emit fileClicked();
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !isUsable(index.row()))
        return;  // the press has told why already
    QListView::mouseDoubleClickEvent(event);
    // Only the entry that the first click selected: another file must not be launched.
    if (event->button() == Qt::LeftButton && selectedRowAt(event->position().toPoint()) >= 0)
        emit fileDoubleClicked();
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    // Only a key that moves the selection to a row reports a click; keys that leave or clear the
    // selection report nothing.
    const int before = listIndex();
    QListView::keyPressEvent(event);
    if (listIndex() != before && listIndex() >= 0)
        emit fileClicked();
}

}  // namespace mirel
