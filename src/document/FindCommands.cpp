// Find, find next, find all and highlight, and go to line.

#include "document/FindCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcut>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/BackgroundJob.h"
#include "app/SessionState.h"
#include "document/FindLogic.h"
#include "document/TextArea.h"
#include "document/TextSearch.h"
#include "document/frmReplace.h"
#include "document/frmSearch.h"
#include "search/modFiles.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

// The object is parented to the main window, so it lives as long as the window does. Each menu
// command is registered under its object name with its shortcut. The toolbar's first button, when
// there is one, is enabled and runs Find.
FindCommands::FindCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("FindCommands"));
    NewCommand(this, "mnuEditFind", QStringLiteral("&Find ..."), &FindCommands::mnuEditFind_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    NewCommand(this, "mnuEditFindNext", QStringLiteral("Find &Next"), &FindCommands::mnuEditFindNext_Click)
        ->setShortcut(QKeySequence(Qt::Key_F3));
    NewCommand(this, "mnuEditFindAll", QStringLiteral("&Find All and highlight ..."),
               &FindCommands::mnuEditFindAll_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3));
    NewCommand(this, "mnuEditGotoLine", QStringLiteral("&Goto Line Number..."), &FindCommands::mnuEditGotoLine_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    NewCommand(this, "mnuEditReplace", QStringLiteral("&Replace Text"), &FindCommands::mnuEditReplace_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    if (QAbstractButton* find = services.toolbarButton(QStringLiteral("cmdToolbar1"))) {
        find->setEnabled(true);
        connect(find, &QAbstractButton::clicked, this, &FindCommands::mnuEditFind_Click);
    }

    // A single background job serves every find-all run; its signals drive the marking, the
    // progress text and the cleanup in FindAllEnded.
    m_findAll = new BackgroundJob(this);
    connect(m_findAll, &BackgroundJob::batch, this, &FindCommands::MarkBatch);
    connect(m_findAll, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        // Progress is shown as a whole percentage clamped to 0 to 100: 250 done of 1000 gives 25,
        // and a total of 0 shows 0 instead of dividing by zero.
        const qint64 percent = total > 0 ? std::clamp<qint64>(done * 100 / total, 0, 100) : 0;
        m_services.statusPanels().setPanelText(
            QStringLiteral("Status"),
            QStringLiteral("Highlighting ") + QString::number(percent) + QStringLiteral("% (Esc stops)"));
    });
    connect(m_findAll, &BackgroundJob::finished, this, [this](const QVariant& rest) {
        // The finished job's result is marked like any batch before the run is closed as
        // completed, which puts the caret back.
        MarkBatch(rest);
        FindAllEnded(true);
    });
    connect(m_findAll, &BackgroundJob::stopped, this, [this] { FindAllEnded(false); });
    connect(m_findAll, &BackgroundJob::failed, this, [this](const QString& reason) {
        // Ending the run first puts back the status text saved at the start, and the reason is
        // written after that, so the reason is what stays shown.
        FindAllEnded(false);
        m_services.statusPanels().setPanelText(QStringLiteral("Status"), reason);
    });
    // Marks found in a text that has changed since would land in the wrong places.
    connect(&txtNotes, &TextArea::textChanged, this, &FindCommands::StopFindAll);
    // Escape stops find-all anywhere in the main window, but only while a run is going; the rest
    // of the time the shortcut stays disabled so the key is left for other uses.
    m_stopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &services.mainWindow());
    m_stopShortcut->setContext(Qt::WindowShortcut);
    m_stopShortcut->setEnabled(false);
    connect(m_stopShortcut, &QShortcut::activated, this, &FindCommands::StopFindAll);
}

FindCommands::~FindCommands() {
    // A run still going holds the busy cursor pushed in StartFindAll, and FindAllEnded will not
    // run to pop it, so it is popped here.
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------
// Following the shown file.

void FindCommands::FileShowing() {
    StopFindAll();
    if (m_replace)  // its occurrences are the old text's
        m_replace->stopReplaceAll();
}

void FindCommands::FileShown() {
    SessionState& session = m_services.session();
    // Only a search that was left open follows the new file. Its range becomes the caret up to the
    // file's length, and any negative length is taken as 0.
    if (!session.SearchDialogOpen)
        return;
    session.FindStart = txtNotes.selStart();
    session.FindEnd = std::max<qint64>(SafeFileLength(session.glbFilename), 0);
    if (m_replace) {
        // An open replace dialog shows the new range. The quick search dialog is shown again only
        // if it is visible too.
        m_replace->ShowRange();
        if (!m_dialog || !m_dialog->isVisible())
            return;  // the replace dialog is the one open
    }
    ShowSearchDialog();
}

// ---------------------------------------------------------------------------------------
// The commands.

void FindCommands::mnuEditFind_Click() {
    SessionState& session = m_services.session();
    // With no file shown there is nothing to search, so the power search window is asked for, with
    // no text.
    if (session.glbFilename.isEmpty()) {
        RequestPowerSearch(QString());
        return;
    }
    session.FindStart = txtNotes.selStart();
    session.FindEnd = txtNotes.length();
    session.SearchDialogOpen = true;
    frmSearch* dialog = ShowSearchDialog();
    // The dialog is shown first so that it exists to take the selected text as the text to find.
    if (txtNotes.selLength() > 0)
        dialog->setSearchText(txtNotes.selText());
}

void FindCommands::mnuEditFindNext_Click() {
    SessionState& session = m_services.session();
    // A FindEnd of 0 leaves nothing to search, so Find next opens Find instead, which sets a
    // range.
    if (session.FindEnd == 0) {
        mnuEditFind_Click();
        return;
    }
    if (RefuseWhileLoading())
        return;
    const qint64 end = std::min(session.FindEnd, txtNotes.length());  // the text may have shrunk
    QString problem;
    // find gives the position of the next occurrence from FindStart up to end, or a negative
    // value, with any reason it could not search left in problem.
    const qint64 found = txtNotes.find(session.FindText, session.FindStart, end, session.FindOptions, &problem);
    // The occurrence reached loses its find-all mark.
    txtNotes.removeHighlights(txtNotes.selStart(), txtNotes.selLength());
    if (found < 0) {
        m_services.dialogs().beep();
        if (!problem.isEmpty())  // no box to show it beside: the status bar says it
            m_services.statusPanels().setPanelText(QStringLiteral("Status"), problem);
        return;
    }
    // Overlapping occurrences of a text are found too; a pattern goes on after its match,
    // or \w+ would find every tail of a word.
    session.FindStart = found + ((session.FindOptions & FindRegex) ? std::max<qint64>(txtNotes.selLength(), 1) : 1);
}

void FindCommands::mnuEditFindAll_Click() {
    if (RefuseWhileLoading())
        return;
    SessionState& session = m_services.session();
    // FindStart keeps the caret, which FindAllEnded puts back once the marking completes.
    session.FindStart = txtNotes.selStart();
    session.FindEnd = txtNotes.length();
    session.SearchDialogOpen = true;
    m_markColour = HighlightColour(ReadSetting(session, QStringLiteral("text"), QStringLiteral("highlightColor")));
    const QString text = m_services.dialogs().inputBox(QStringLiteral("Enter search text to be highlighted"),
                                                       QStringLiteral("Find all and Highlight"), QString(), {});
    if (text.isEmpty())
        return;
    // The quick search dialog's "Regular expression" choice holds here too.
    const bool regex = ReadSetting(session, frmSearch::RegexSection, frmSearch::RegexKey) == QLatin1String("1");
    // Only the regex bit of the shared options is replaced; the other options stay as the search
    // dialog left them.
    session.FindOptions = (session.FindOptions & ~FindRegex) | (regex ? FindRegex : 0);
    // The pattern is checked here in UTF-8 units, so a bad one is reported in a box before any
    // background work starts.
    if (const QString problem = FindTextProblem(text, session.FindOptions, SearchableText::Units::Utf8);
        !problem.isEmpty()) {
        m_services.dialogs().messageBox(problem, MsgButtons::Ok, MsgIcon::Warning,
                                        QStringLiteral("Find all and Highlight"));
        return;
    }
    StartFindAll(text);
}

void FindCommands::mnuEditGotoLine_Click() {
    if (RefuseWhileLoading())
        return;
    const qint64 caretLine = txtNotes.textLineFromPosition(txtNotes.selStart()) + 1;
    const QString answer = m_services.dialogs().inputBox(QStringLiteral("Enter line number"),
                                                         QStringLiteral("Goto Line"), QString::number(caretLine), {});
    const std::optional<qint64> line = LineNumberAnswer(answer);
    if (!line)
        return;  // empty, cancelled, or no line number at all
    // The selection is emptied at position 0. The asked line, counted from 1, is then scrolled to
    // the top.
    txtNotes.setSelection(0, 0);
    txtNotes.showLineAtTop(*line - 1);
    // The total is the line of the text's last position plus one.
    m_services.statusPanels().setPanelText(
        QStringLiteral("Total"), JumpedToLineText(answer, txtNotes.textLineFromPosition(txtNotes.length()) + 1));
}

void FindCommands::mnuEditReplace_Click() {
    SessionState& session = m_services.session();
    if (session.glbFilename.isEmpty()) {
        m_services.dialogs().messageBox(QStringLiteral("Select a file from the list first"), MsgButtons::Ok,
                                        MsgIcon::Information, QStringLiteral("No File Selected"));
        return;
    }
    session.FindStart = txtNotes.selStart();
    session.FindEnd = std::max<qint64>(SafeFileLength(session.glbFilename), 0);
    session.SearchDialogOpen = true;
    // The replace dialog is made once and reused; when it already exists, its range display is
    // refreshed.
    if (!m_replace)
        m_replace = new frmReplace(m_services, &m_services.mainWindow());
    else
        m_replace->ShowRange();
    m_replace->show();
    m_replace->raise();
    // A selection of a few words is the range to work in; a single word is the text to find.
    if (txtNotes.selLength() > 0) {
        const QString selected = txtNotes.selText();
        // For example, "foo" becomes the text to find, while "foo bar", or any selection of more
        // than 100 characters, becomes the range from its start to its end.
        if (selected.contains(QLatin1Char(' ')) || selected.size() > 100) {
            session.FindStart = txtNotes.selStart();
            session.FindEnd = txtNotes.selStart() + txtNotes.selLength();
        } else {
            m_replace->setSearchText(selected);
        }
    } else {
        // With nothing selected, the range is the whole text in the editor.
        session.FindStart = 0;
        session.FindEnd = txtNotes.length();
    }
}

bool FindCommands::findingAll() const { return m_findAll->isRunning(); }

frmSearch* FindCommands::searchDialog() const { return m_dialog; }

frmReplace* FindCommands::replaceDialog() const { return m_replace; }

// ---------------------------------------------------------------------------------------
// Helpers.

void FindCommands::RequestPowerSearch(const QString& text) { emit powerSearchRequested(text); }

bool FindCommands::RefuseWhileLoading() { return mirel::RefuseWhileLoading(m_services); }

frmSearch* FindCommands::ShowSearchDialog() {
    // The dialog is made on first use. QPointer turns m_dialog null if the dialog is deleted, so
    // it is made again in that case.
    if (!m_dialog) {
        m_dialog = new frmSearch(m_services, &m_services.mainWindow());
        connect(m_dialog, &frmSearch::powerSearchClicked, this, [this](const QString& text) {
            RequestPowerSearch(text);
            m_dialog->close();
        });
    }
    m_dialog->RefreshSearchDialog();
    m_dialog->show();
    m_dialog->raise();
    return m_dialog;
}

// Find all runs over a copy of the text off the window's thread; the occurrences come back
// in batches and are marked as they come, so the window answers throughout.
void FindCommands::StartFindAll(const QString& text) {
    const SessionState& session = m_services.session();
    // The cursor and the status text to restore are taken only for the first run. A restart while
    // marking must not push a second busy cursor or save the progress text as the text to put
    // back.
    if (!m_busy) {
        m_statusBefore = m_services.statusPanels().panelText(QStringLiteral("Status"));
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busy = true;
    }
    m_stopShortcut->setEnabled(true);
    // The job works on its own copy, so later edits do not reach the running search; through
    // textChanged they stop it instead.
    const SearchableCopy copy = txtNotes.searchableCopy();
    // The search always runs from the start of the text to FindEnd, clamped to the current length,
    // whatever FindStart is.
    const qint64 end = std::min(session.FindEnd, txtNotes.length());
    const int options = session.FindOptions;
    m_findAll->start([copy, text, options, end](JobContext& job) {
        const TextFinder finder(text, options, copy.units);
        std::vector<TextRange> rest = finder.findAll(copy.view(), 0, end, &job);
        // A problem the finder met is thrown out of the job as its error instead of being returned
        // as an empty result.
        if (!finder.problem().isEmpty())
            throw std::runtime_error(finder.problem().toStdString());
        return QVariant::fromValue(std::move(rest));
    });
}

void FindCommands::MarkBatch(const QVariant& ranges) {
    // The variant must hold a vector of TextRange; anything else converts to an empty vector and
    // marks nothing.
    txtNotes.addHighlights(ranges.value<std::vector<TextRange>>(), m_markColour);
}

void FindCommands::FindAllEnded(bool completed) {
    // Finished, stopped and failed can each end a run. The m_busy guard makes the cleanup happen
    // once, so the override cursor is popped only as often as it was pushed.
    if (!m_busy)
        return;
    m_busy = false;
    m_stopShortcut->setEnabled(false);
    QApplication::restoreOverrideCursor();
    SessionState& session = m_services.session();
    m_services.statusPanels().setPanelText(QStringLiteral("Status"), m_statusBefore);
    if (completed)
        txtNotes.setSelection(session.FindStart, 0);  // the caret goes back where it was
    // The flag stays only for a search dialog still open.
    session.SearchDialogOpen = (m_dialog && m_dialog->isVisible()) || (m_replace && m_replace->isVisible());
}

void FindCommands::StopFindAll() {
    m_stopShortcut->setEnabled(false);  // Escape is the file load's again at once
    // Text changes and file switches call this even when no run is going; only a running job is
    // asked to stop.
    if (m_findAll->isRunning())
        m_findAll->stop();
}

}  // namespace mirel
