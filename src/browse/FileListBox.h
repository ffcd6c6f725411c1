#pragma once

#include <QListView>

class QStringListModel;

namespace mirel {

// The file list (`File1`): the normal files of `path` that match `pattern` (wildcards
// separated by ";"), sorted by name without regard to case. Choosing an entry with the
// mouse or the arrow keys reports a click.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& directory);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    void refresh();

    int count() const;
    QString entry(int index) const;
    int listIndex() const;  // -1 when nothing is selected
    void setListIndex(int index);
    QString fileName() const;  // the selected entry, "" when none
    // Selects the entry of that name (without regard to case); false when it is not listed.
    bool selectFile(const QString& name);
    // Selects the file even when the pattern or its being hidden keeps it out of the list:
    // an existing file of the directory is added to the entries first.
    bool revealFile(const QString& name);

signals:
    void fileClicked();
    void fileDoubleClicked();
    void rightButtonDown(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringListModel* m_model;
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

}  // namespace mirel
