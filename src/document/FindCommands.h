#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class QShortcut;

namespace mirel {

class BackgroundJob;
class MainWindowServices;
class TextArea;
class frmReplace;
class frmSearch;

// Finding in the text area: Find (which opens the quick search dialog), Find next, Find
// all and highlight, Go to line, and the toolbar's Find button. The find state lives in
// the session (FindText, FindStart, FindEnd, FindOptions, SearchDialogOpen), where the
// quick search dialog and the replace dialog share it.
class FindCommands : public QObject {
    Q_OBJECT
public:
    explicit FindCommands(MainWindowServices& services);
    ~FindCommands() override;

    // A new text is about to go into the text area: marking the old one stops.
    void FileShowing();
    // A file was shown: an open search dialog searches it from the caret to its end.
    void FileShown();

    void mnuEditFind_Click();
    void mnuEditFindNext_Click();
    void mnuEditFindAll_Click();
    void mnuEditGotoLine_Click();
    void mnuEditReplace_Click();

    // Whether find-all is still marking occurrences (in the background).
    bool findingAll() const;
    // The quick search dialog, when it was ever opened.
    frmSearch* searchDialog() const;
    // The replace dialog while it is open.
    frmReplace* replaceDialog() const;

signals:
    // The power search window is wanted, with this text to look for ("" for none).
    void powerSearchRequested(const QString& text);

private:
    void RequestPowerSearch(const QString& text);
    // True (with a beep and a word in the status bar) while the file is still going in.
    bool RefuseWhileLoading();
    frmSearch* ShowSearchDialog();
    void StartFindAll(const QString& text);
    void MarkBatch(const QVariant& ranges);
    void FindAllEnded(bool completed);
    void StopFindAll();

    MainWindowServices& m_services;
    TextArea& txtNotes;
    QPointer<frmSearch> m_dialog;
    QPointer<frmReplace> m_replace;
    BackgroundJob* m_findAll = nullptr;
    QShortcut* m_stopShortcut = nullptr;
    QColor m_markColour;
    QString m_statusBefore;
    bool m_busy = false;
};

}  // namespace mirel
