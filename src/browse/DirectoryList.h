#pragma once

#include <QTreeWidget>

namespace mirel {

class BackgroundJob;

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
    // Reads the sub-folders off the window's thread: the chain shows at once, the
    // sub-folders when read, so a folder of 100,000 files never holds the window. Off,
    // they are read before setPath returns.
    void setReadsInBackground(bool background);
    // True while sub-folders are being read in the background.
    bool busy() const;

signals:
    // The sub-folders read in the background are shown.
    void subFoldersShown();
    // An entry was opened by the user; path() is already that directory.
    void directoryClicked(const QString& directory);
    void rightButtonDown(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void open(QTreeWidgetItem* item);
    void showSubFolders(QTreeWidgetItem* current, const QStringList& names);
    QTreeWidgetItem* currentFolderItem() const;

    QString m_path;
    BackgroundJob* m_reading = nullptr;  // set when reading in the background
};

}  // namespace mirel
