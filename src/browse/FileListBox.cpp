#include "browse/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringListModel>

#include "search/modFiles.h"

namespace mirel {

FileListBox::FileListBox(QWidget* parent) : QListView(parent), m_model(new QStringListModel(this)) {
    setModel(m_model);
    setUniformItemSizes(true);  // keeps directories of many thousand files fast
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString& directory) {
    m_path = directory;
    refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh() {
    m_model->setStringList(m_path.isEmpty() ? QStringList() : MatchingFileNames(m_path, m_pattern));
}

int FileListBox::count() const { return m_model->rowCount(); }

QString FileListBox::entry(int index) const { return m_model->index(index).data().toString(); }

int FileListBox::listIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void FileListBox::setListIndex(int index) {
    if (index < 0 || index >= count()) {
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

bool FileListBox::selectFile(const QString& name) {
    const QStringList names = m_model->stringList();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            setListIndex(i);
            return true;
        }
    }
    return false;
}

bool FileListBox::revealFile(const QString& name) {
    if (selectFile(name))
        return true;
    if (name.isEmpty() || !QFileInfo(QDir(m_path).filePath(name)).isFile())
        return false;
    QStringList names = m_model->stringList();
    const auto at = std::lower_bound(names.begin(), names.end(), name, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const int row = static_cast<int>(at - names.begin());
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row), name);
    setListIndex(row);
    return true;
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit rightButtonDown(event->globalPosition().toPoint());
        return;
    }
    QListView::mousePressEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit fileClicked();
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit fileDoubleClicked();
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    const int before = listIndex();
    QListView::keyPressEvent(event);
    if (listIndex() != before && listIndex() >= 0)
        emit fileClicked();
}

}  // namespace mirel
