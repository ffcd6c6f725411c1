#pragma once

#include <QTreeWidget>

namespace mirel {

// The directory list (`dirAllPath`): the chain of folders from the root down to the current
// directory, and the current directory's sub-directories below it. One click on an entry
// opens it.
class DirectoryList : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The current directory, without a trailing separator (except the root).
    QString path() const { return m_path; }
    // Shows the directory; false (and nothing changes) when it does not exist.
    bool setPath(const QString& directory);
    void refresh();

signals:
    // An entry was opened by the user; path() is already that directory.
    void directoryClicked(const QString& directory);
    void rightButtonDown(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void open(QTreeWidgetItem* item);

    QString m_path;
};

}  // namespace mirel
