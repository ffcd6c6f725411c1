#pragma once

#include <QListView>

namespace mirel {

class BackgroundJob;
class FileListModel;

// The file list (`File1`): the normal files of `path` that match `pattern` (wildcards
// separated by ";"), sorted by name without regard to case. Choosing an entry with the
// mouse or the arrow keys reports a click.
//
// A folder is read off the window's thread: the list is empty until its names are in
// (`listed`). Asking for the entries meanwhile (count, entry, selectFile ...) waits for them.
//
// An entry shows its name with bidirectional controls and control characters spelt out
// ("<U+202E>"), so a name cannot pass for another; the entry still stands for the file's
// real name. A name that is not UTF-8 is listed, marked, but cannot be selected: read as
// text it would stand for another file or none, so choosing it only reports why.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& directory);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Both at once, read once: a big folder is not listed twice when both change.
    void setPathAndPattern(const QString& directory, const QString& pattern);
    void refresh();
    // True while the names of the folder are being read.
    bool isListing() const;

    int count() const;
    // The name of the file the entry stands for; for an entry that cannot be used, the
    // text it shows.
    QString entry(int index) const;
    // What the entry shows.
    QString shownEntry(int index) const;
    // False for an entry whose name is not UTF-8.
    bool isUsable(int index) const;
    int listIndex() const;  // -1 when nothing is selected
    // Selects the entry; an index out of range, or of an entry that cannot be used,
    // clears the selection.
    void setListIndex(int index);
    QString fileName() const;  // the selected entry, "" when none
    // Selects the entry of exactly that name, or when there is none, the first one that
    // differs only in case; false when neither is listed.
    bool selectFile(const QString& name);
    // Selects the file even when the pattern or its being hidden keeps it out of the list:
    // an existing file of exactly that name is added to the entries first. Only when there
    // is no such file does a listed name differing in case do.
    bool revealFile(const QString& name);

    // What choosing an entry that cannot be used tells the user.
    static QString UnusableEntryMessage(const QString& shown);

signals:
    // The names of the folder are in the list.
    void listed();
    void fileClicked();
    void fileDoubleClicked();
    void rightButtonDown(const QPoint& globalPosition);
    // The user clicked an entry that cannot be used; nothing was selected.
    void unusableEntryChosen(const QString& message);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The entries, once the listing under way is in.
    const FileListModel& entries() const;
    int findEntry(const QString& name, Qt::CaseSensitivity sensitivity) const;
    // The selected row under the mouse, or -1.
    int selectedRowAt(const QPoint& position) const;

    FileListModel* m_model;
    BackgroundJob* m_listing;
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

}  // namespace mirel
