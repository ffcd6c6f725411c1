/*
 * Runs one text transform at a time on a BackgroundJob and keeps the UI settled around it. Run
 * records the session's file name, makes the text area read-only, enables an Escape shortcut and
 * starts the job on a captured copy of the text. The job's signals come back to Progress,
 * Finished, Failed and the stop handler, and the last three call Settle. Settle clears m_running,
 * disables Escape and restores the session's read-only mode. A finished result reaches
 * DisplayOutputResults only when neither the text nor the session's file name changed during the
 * run.
 */
#include "tools/TextToolRunner.h"

#include <QShortcut>
#include <QWidget>

#include "app/BackgroundJob.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// The number of the failure that ends a tool: the work ran out of memory (or threw).
constexpr int OutOfMemory = 7;

}  // namespace

TextToolRunner::TextToolRunner(MainWindowServices& services, QObject* parent)
    : QObject(parent), m_services(services) {
    m_job = new BackgroundJob(this);
    connect(m_job, &BackgroundJob::progress, this, &TextToolRunner::Progress);
    connect(m_job, &BackgroundJob::finished, this,
            [this](const QVariant& result) { Finished(result.toString()); });
    connect(m_job, &BackgroundJob::stopped, this, [this] {
        Settle();
        m_services.UpdateStatusBar();
    });
    connect(m_job, &BackgroundJob::failed, this, &TextToolRunner::Failed);

    // Escape stops a run only while one runs: it is enabled in Run and disabled again in Settle.
    m_stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), &services.mainWindow());
    m_stopKey->setContext(Qt::WindowShortcut);
    m_stopKey->setEnabled(false);
    connect(m_stopKey, &QShortcut::activated, this, &TextToolRunner::Stop);

    TextArea& txtNotes = services.textArea();
    connect(&txtNotes, &TextArea::textChanged, this, [this] {
        if (m_running)
            m_textChanged = true;
    });
    // Another file coming in makes the result useless, and Escape then stops the load.
    connect(&txtNotes, &TextArea::loadProgress, this, [this] {
        if (m_running)
            Stop();
    });
}

bool TextToolRunner::CanRun() {
    if (!m_running && !m_services.textArea().isLoading())
        return true;
    m_services.dialogs().beep();
    return false;
}

void TextToolRunner::Run(const QString& text, Transform transform, const FailureText& failure) {
    m_failure = failure;
    m_fileName = m_services.session().glbFilename;
    m_running = true;
    m_textChanged = false;
    // -1 matches no percentage, so the Progress(0, 1) below always shows 0%.
    m_shownPercent = -1;
    m_services.textArea().setReadOnly(true);
    m_stopKey->setEnabled(true);
    Progress(0, 1);
    m_job->start([text, transform](JobContext& job) { return QVariant(transform(text, job)); });
}

void TextToolRunner::Stop() {
    if (m_running)
        m_job->stop();
}

void TextToolRunner::Progress(qint64 done, qint64 total) {
    // For 524288 done of 2097152 this gives 25; a total of zero shows 100.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    SetStatus(QString::number(percent) + QStringLiteral("% complete"));
}

void TextToolRunner::Finished(const QString& result) {
    // Settle runs first, so the text area takes changes again whatever the outcome.
    Settle();
    if (m_textChanged || m_services.session().glbFilename != m_fileName) {
        SetStatus(QStringLiteral("The text changed while the tool ran: its result was not used"));
    } else {
        SetStatus(QStringLiteral("Done"));
        m_services.DisplayOutputResults(result);
    }
}

void TextToolRunner::Failed(const QString& reason) {
    Settle();
    // A failure text with a report callback handles the failure itself, with no message box or log
    // line.
    if (m_failure.report) {
        m_failure.report(reason);
        m_services.UpdateStatusBar();
        return;
    }
    const QString head = QStringLiteral("Error #") + QString::number(OutOfMemory);
    const QString tail = m_services.session().TempFileName + CrLf + reason;
    m_services.dialogs().messageBox(head + m_failure.shown + tail, MsgButtons::Ok, MsgIcon::None, DefaultTitle);
    WriteLog(head + m_failure.logged + tail);
    m_services.UpdateStatusBar();
}

void TextToolRunner::Settle() {
    m_running = false;
    m_stopKey->setEnabled(false);
    // Restores the session's read-only mode rather than simply making the text writable.
    m_services.textArea().setReadOnly(m_services.session().ReadOnlyMode);
}

void TextToolRunner::SetStatus(const QString& text) {
    m_services.statusPanels().setPanelText(QStringLiteral("Status"), text);
}

}  // namespace mirel
