/*
 * Shows the current directory as a chain of nested rows from the root down, with the sub-folders
 * of the current directory listed under its row. setPath stores a normalised path and calls
 * refresh, which rebuilds every row. Sub-folder names are read either at once or, after
 * setReadsInBackground(true), by a BackgroundJob whose finished handler adds them under the
 * current row and emits subFoldersShown. Clicking or activating a row makes its folder the path
 * and emits directoryClicked, while a right press only emits rightButtonDown.
 */
#include "browse/DirectoryList.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMouseEvent>

#include "app/BackgroundJob.h"
#include "app/ProgramPaths.h"
#include "browse/FolderTree.h"

namespace mirel {

namespace {
constexpr int PathRole = Qt::UserRole;
}  // namespace

DirectoryList::DirectoryList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(12);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { open(item); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { open(item); });
}

// An empty or non-directory path returns false and leaves m_path and the rows as they were. The
// stored form is what the PathRole data of the rows is compared against.
bool DirectoryList::setPath(const QString& directory) {
    const QFileInfo info(directory);
    if (directory.isEmpty() || !info.isDir())
        return false;
    m_path = WithoutTrailingSeparator(QDir::cleanPath(info.absoluteFilePath()));
    refresh();
    return true;
}

void DirectoryList::refresh() {
    clear();
    if (m_path.isEmpty())
        return;
    const QFileIconProvider icons;
    const QIcon folder = icons.icon(QFileIconProvider::Folder);

    // The chain from the root down to the current directory, each nested in the one above.
    QStringList chain;
    // For example, "/home/a" gives the chain "/", "/home", "/home/a". The loop stops at "/" or at
    // the first path that QFileInfo::path no longer shortens.
    for (QString at = m_path;; at = QFileInfo(at).path()) {
        chain.prepend(at);
        if (at == QLatin1String("/") || QFileInfo(at).path() == at)
            break;
    }
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& folderPath : chain) {
        const QString name = folderPath == QLatin1String("/") ? folderPath : QFileInfo(folderPath).fileName();
        auto* item = parentItem ? new QTreeWidgetItem(parentItem, {name}) : new QTreeWidgetItem(this, {name});
        item->setData(0, PathRole, folderPath);
        item->setIcon(0, folder);
        item->setExpanded(true);
        parentItem = item;
    }
    // m_path is not empty here, so the chain holds at least one entry and parentItem is not null.
    QTreeWidgetItem* current = parentItem;
    current->setExpanded(true);
    setCurrentItem(current);
    scrollToItem(current);
    // The folder is captured by value so the job never reads m_path. Until the job finishes, the
    // current row has no children.
    if (m_reading) {
        const QString folder = m_path;
        m_reading->start([folder](JobContext&) { return QVariant(SubFolderNames(folder)); });
    } else {
        showSubFolders(current, SubFolderNames(m_path));
    }
}

void DirectoryList::setReadsInBackground(bool background) {
    // Nothing happens when the mode is unchanged. Turning background reading off deletes the job.
    if (background == (m_reading != nullptr))
        return;
    if (background) {
        m_reading = new BackgroundJob(this);
        connect(m_reading, &BackgroundJob::finished, this, [this](const QVariant& names) {
            // A newer folder starts a newer reading, whose result alone arrives.
            if (QTreeWidgetItem* current = currentFolderItem())
                showSubFolders(current, names.toStringList());
            emit subFoldersShown();
        });
    } else {
        delete m_reading;
        m_reading = nullptr;
    }
}

bool DirectoryList::busy() const { return m_reading && m_reading->isRunning(); }

QTreeWidgetItem* DirectoryList::currentFolderItem() const {
    // The chain's last entry stands for the current directory.
    QTreeWidgetItem* item = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    // Each row of the chain has a single child, so following child(0) reaches the row whose path
    // equals m_path. Null is returned when no such row exists.
    while (item && item->childCount() > 0 && item->data(0, PathRole).toString() != m_path)
        item = item->child(0);
    return item && item->data(0, PathRole).toString() == m_path ? item : nullptr;
}

void DirectoryList::showSubFolders(QTreeWidgetItem* current, const QStringList& names) {
    const QFileIconProvider icons;
    const QIcon folder = icons.icon(QFileIconProvider::Folder);
    QList<QTreeWidgetItem*> items;
    items.reserve(names.size());
    for (const QString& child : names) {
        auto* item = new QTreeWidgetItem({child});
        item->setData(0, PathRole, AppendToDirectory(m_path, child));
        item->setIcon(0, folder);
        items << item;
    }
    current->addChildren(items);
    current->setExpanded(true);
}

void DirectoryList::open(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QString directory = item->data(0, PathRole).toString();
    // When setPath fails, m_path keeps the previous folder and refresh rebuilds that folder's
    // rows.
    if (!setPath(directory)) {
        refresh();  // it vanished: show what is there now
        return;
    }
    emit directoryClicked(m_path);
}

void DirectoryList::mousePressEvent(QMouseEvent* event) {
    // A right press neither selects nor opens a row. Its screen position is passed on for a pop-up
    // menu.
    if (event->button() == Qt::RightButton) {
        emit rightButtonDown(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

}  // namespace mirel
