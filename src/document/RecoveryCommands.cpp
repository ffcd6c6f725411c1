// Copies of unsaved edits against a crash, and the offer of those a crash left behind.

#include "document/RecoveryCommands.h"

#include <QFileInfo>
#include <QTimer>
#include <new>

#include "app/BackgroundJob.h"
#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "document/DocumentFile.h"
#include "document/RecoveryStore.h"
#include "document/TextArea.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

const QString OfferTitle = QStringLiteral("Recovered Edits");

QString TextName(const QString& fileName) {
    return fileName.isEmpty() ? QStringLiteral("a text without a file") : fileName;
}

QString TimeText(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("an unknown time");
}

QString Described(const RecoveredText& text) {
    return TextName(text.originalFile) + QStringLiteral(" from ") + TimeText(text.written);
}

}  // namespace

RecoveryCommands::RecoveryCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("RecoveryCommands"));
    m_writer = new BackgroundJob(this);
    connect(m_writer, &BackgroundJob::finished, this, &RecoveryCommands::CopyWritten);
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, &RecoveryCommands::CopyDue);
    m_longest = new QTimer(this);
    m_longest->setSingleShot(true);
    connect(m_longest, &QTimer::timeout, this, &RecoveryCommands::CopyDue);
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, &RecoveryCommands::CheckCopyStillWanted);
    connect(&txtNotes, &TextArea::textChanged, this, &RecoveryCommands::txtNotes_Change);
}

RecoveryCommands::~RecoveryCommands() = default;

void RecoveryCommands::setCopyDelays(int idleMilliseconds, int longestMilliseconds) {
    m_idleDelay = idleMilliseconds;
    m_longestDelay = longestMilliseconds;
}

QString RecoveryCommands::RecoveryFolder() const { return m_session ? m_session->directory() : QString(); }

// ---------------------------------------------------------------------------------------
// Start-up and exit.

void RecoveryCommands::StartRecoverySession() {
    m_session = std::make_unique<RecoverySession>(ProgramPaths::recoveryDirectory());
    QTimer::singleShot(0, this, &RecoveryCommands::OfferRecoveredTexts);
}

void RecoveryCommands::EndRecoverySession() {
    RemoveCopy();
    m_session.reset();
}

// ---------------------------------------------------------------------------------------
// Keeping the copy.

void RecoveryCommands::txtNotes_Change() {
    if (!m_session)
        return;
    m_unsavedSinceCopy = true;
    m_idle->start(m_idleDelay);
    if (!m_longest->isActive())
        m_longest->start(m_longestDelay);
}

void RecoveryCommands::CopyDue() {
    m_idle->stop();
    m_longest->stop();
    const SessionState& session = m_services.session();
    // Edits that can never be saved (editing turned off) are not kept either.
    if (!m_session || !session.TextModified || session.ReadOnlyMode) {
        CheckCopyStillWanted();
        return;
    }
    if (!m_unsavedSinceCopy)
        return;
    // Asked again later: the text is on its way in or out, or the last copy is still
    // being written.
    if (txtNotes.isLoading() || txtNotes.isSaving() || m_writer->isRunning()) {
        m_idle->start(m_idleDelay);
        return;
    }
    if (txtNotes.length() >= LargeTextSize && m_sinceCopy.isValid() &&
        m_sinceCopy.elapsed() < LargeTextGapMilliseconds) {
        m_idle->start(static_cast<int>(LargeTextGapMilliseconds - m_sinceCopy.elapsed()));
        return;
    }
    WriteCopy();
}

void RecoveryCommands::WriteCopy() {
    const SessionState& session = m_services.session();
    const QString fileName = session.glbFilename;
    if (!m_session->begin()) {
        LogFailureOnce(QStringLiteral("Recovery - no copies of unsaved edits can be kept in ") + m_session->directory());
        return;
    }
    // The copy would cost the text's size again: where that could starve the editor itself,
    // it waits for memory to come free rather than risk the whole program.
    const qint64 available = AvailableMemory();
    if (available >= 0 && txtNotes.length() > available / 2) {
        LogFailureOnce(QStringLiteral("Recovery - not enough memory to copy the unsaved edits to ") + TextName(fileName));
        m_idle->start(LargeTextGapMilliseconds);
        return;
    }
    QByteArray bytes;
    try {
        // The one copy the window's thread makes: the worker must not read the editor.
        bytes = txtNotes.bytesToSave(fileName);
    } catch (const std::bad_alloc&) {
        LogFailureOnce(QStringLiteral("Recovery - not enough memory to copy the unsaved edits to ") + TextName(fileName));
        m_idle->start(m_idleDelay);
        return;
    }
    m_unsavedSinceCopy = false;
    m_watch->start(m_idleDelay);
    const QString folder = m_session->directory();
    const QString name = m_session->name();
    const QDateTime now = QDateTime::currentDateTime();
    m_writer->start([folder, name, fileName, bytes = std::move(bytes), now](JobContext& job) -> QVariant {
        QString error;
        if (WriteRecoveryCopy(folder, name, fileName, bytes, now, &error, [&job] { return !job.stopRequested(); }))
            return QString();
        return error.isEmpty() ? QStringLiteral("unknown error") : error;
    });
}

void RecoveryCommands::CopyWritten(const QVariant& result) {
    const QString error = result.toString();
    if (!error.isEmpty()) {
        LogFailureOnce(QStringLiteral("Recovery - the copy of the unsaved edits could not be written: ") + error);
        m_unsavedSinceCopy = true;
    } else {
        m_failureLogged = false;
        m_sinceCopy.restart();
        if (!m_adoptedSession.isEmpty())
            RemoveRecoveryCopy(RecoveryFolder(), m_adoptedSession);
        m_adoptedSession.clear();
    }
    if (m_unsavedSinceCopy && !m_idle->isActive())
        m_idle->start(m_idleDelay);
}

void RecoveryCommands::EditsSettled() { RemoveCopy(); }

// Once until a copy is written again: a full disk would otherwise fill the log too.
void RecoveryCommands::LogFailureOnce(const QString& message) {
    if (!m_failureLogged)
        WriteLog(message);
    m_failureLogged = true;
}

void RecoveryCommands::CheckCopyStillWanted() {
    const SessionState& session = m_services.session();
    if (!session.TextModified || session.ReadOnlyMode)
        RemoveCopy();
}

void RecoveryCommands::RemoveCopy() {
    m_idle->stop();
    m_longest->stop();
    m_watch->stop();
    m_unsavedSinceCopy = false;
    if (!m_session)
        return;
    // A write still going would bring the copy back after it was removed.
    m_writer->stop();
    m_writer->waitForIdle();
    RemoveRecoveryCopy(RecoveryFolder(), m_session->name());
    if (!m_adoptedSession.isEmpty())
        RemoveRecoveryCopy(RecoveryFolder(), m_adoptedSession);
    m_adoptedSession.clear();
}

// ---------------------------------------------------------------------------------------
// Offering what a crash left.

void RecoveryCommands::OfferRecoveredTexts() {
    if (!m_session)
        return;
    // The claims on the crashed sessions last while the user answers: a second program
    // starting meanwhile does not offer the same texts.
    const LeftoverCopies leftovers(RecoveryFolder(), m_session->name());
    for (const RecoveredText& text : leftovers.texts())
        if (OfferText(text) == Offer::Stop)
            break;
}

RecoveryCommands::Offer RecoveryCommands::OfferText(const RecoveredText& text) {
    const SessionState& session = m_services.session();
    QString why;
    if (text.originalFile.isEmpty())
        why = QStringLiteral("The text had no file of its own.");
    else if (!QFileInfo(text.originalFile).isFile())
        why = text.originalFile + QStringLiteral(" no longer exists.");
    else if (session.ReadOnlyMode)
        why = QStringLiteral("Editing is turned off.");
    QString question = QStringLiteral("Mirel closed unexpectedly. Unsaved edits to ") + Described(text) +
                       QStringLiteral(" were recovered.");
    if (!why.isEmpty())
        question += CrLf + why + QStringLiteral(" Show asks where to save them.");
    const int choice = m_services.dialogs().choose(
        question, OfferTitle,
        {QStringLiteral("&Show the edits"), QStringLiteral("&Throw them away"), QStringLiteral("Decide &later")});
    if (choice == 0)
        return why.isEmpty() ? ShowInPlace(text) : SaveRecoveredAs(text, why);
    if (choice == 1) {
        RemoveRecoveryCopy(RecoveryFolder(), text.session);
        WriteLog(QStringLiteral("Recovery - threw away the recovered edits to ") + Described(text));
        return Offer::ThrownAway;
    }
    WriteLog(QStringLiteral("Recovery - kept the recovered edits to ") + Described(text) +
             QStringLiteral(" for the next start"));
    return Offer::Kept;
}

// The file is shown as a click in the browser shows it, then its text is the recovered
// one, marked changed: the user saves or discards it the usual ways.
RecoveryCommands::Offer RecoveryCommands::ShowInPlace(const RecoveredText& text) {
    SessionState& session = m_services.session();
    if (!m_services.OpenFileByPath(text.originalFile))
        return SaveRecoveredAs(text, text.originalFile + QStringLiteral(" cannot be shown in the browser."));
    if (session.glbFilename != text.originalFile) {
        // The user stayed with the edits shown before: the rest waits for the next start.
        WriteLog(QStringLiteral("Recovery - kept the recovered edits to ") + Described(text) +
                 QStringLiteral(" for the next start"));
        return Offer::Stop;
    }
    if (!m_showRecovered || !m_showRecovered(text.originalFile, text.copyFile))
        return Offer::Kept;
    WriteLog(QStringLiteral("Recovery - showing the recovered edits to ") + Described(text));
    // This session keeps the text from now on; the crashed one's copy goes once this
    // session's copy is on disk.
    m_adoptedSession = text.session;
    m_unsavedSinceCopy = true;
    CopyDue();
    return Offer::Shown;
}

RecoveryCommands::Offer RecoveryCommands::SaveRecoveredAs(const RecoveredText& text, const QString& why) {
    UserDialogs& dialogs = m_services.dialogs();
    const SessionState& session = m_services.session();
    const QString folder = session.glbPathname.isEmpty() ? ProgramPaths::startDirectory() : session.glbPathname;
    const QString start = text.originalFile.isEmpty() ? AppendToDirectory(folder, QStringLiteral("recovered.txt"))
                                                      : text.originalFile;
    const QString chosen = dialogs.saveFileName(QStringLiteral("Save the Recovered Edits"), start, QString());
    const QString kept = QStringLiteral("Recovery - kept the recovered edits to ") + Described(text) +
                         QStringLiteral(" for the next start (") + why + QLatin1Char(')');
    if (chosen.isEmpty() ||
        (QFileInfo::exists(chosen) &&
         !dialogs.askYesNo(QStringLiteral("Warning File exists - overwrite ?"), QStringLiteral("Overwrite File")))) {
        WriteLog(kept);
        return Offer::Kept;
    }
    const std::optional<QByteArray> bytes = ReadRecoveryCopy(text);
    int errorNumber = 0;
    QString errorText = QStringLiteral("The recovered copy cannot be read");
    if (!bytes || !WriteFileAtomically(chosen, bytes->constData(), bytes->size(), &errorNumber, &errorText)) {
        dialogs.inform(QStringLiteral("An error occurred saving the file '") + chosen + QStringLiteral("'") + CrLf +
                       QLatin1Char('(') + QString::number(errorNumber) + QStringLiteral(") = ") + errorText);
        WriteLog(kept);
        return Offer::Kept;
    }
    RemoveRecoveryCopy(RecoveryFolder(), text.session);
    WriteLog(QStringLiteral("Recovery - saved the recovered edits to ") + Described(text) + QStringLiteral(" as ") +
             chosen);
    m_services.OpenFileByPath(chosen);
    return Offer::Shown;
}

}  // namespace mirel
