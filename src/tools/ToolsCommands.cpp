/*
 * Builds the Tools menu's commands and runs them in two ways: the text tools hand the whole text
 * to the shared TextToolRunner, and the file tools run one at a time on a single BackgroundJob. A
 * file tool runs in this order: its command first stores in m_onFileFailure how its failure is
 * reported, then RunFileTool records the output name, BeginTool puts the title in the status bar
 * and turns on Escape, and the job starts. FileToolFinished reads the job's result, where a
 * two-item list means failure, and otherwise emits outputFileWritten. An event filter on the
 * editors lets the menu's shortcuts win over keys the editors bind themselves.
 */
#include "tools/ToolsCommands.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <cerrno>

#include "app/BackgroundJob.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "search/modFiles.h"
#include "tools/TextToolRunner.h"
#include "tools/ToolsLogic.h"
#include "tools/modHtmlFunctions.h"
#include "ui/Commands.h"
#include "ui/DisplayFormat.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// The id given to ShowNotice, with the session's ini file name, for the notice shown when the
// output switch is turned off.
const QString OutputNoticeId = QStringLiteral("SendingOutputToTempFileHasBeenShown");
// Log suffix used by the URL, email address and function header tools alike.
const QString UrlFailureLog = QStringLiteral(" occurred while extracting URLS");

// What the work of a file tool returns: nothing when it wrote its file, else why not.
QVariant FailureResult(const std::optional<ToolFailure>& failure) {
    // An empty QVariant means success; FileToolFinished sees it as a list of size 0.
    if (!failure)
        return {};
    // Exactly two items, number then description, which is the shape FileToolFinished checks for.
    return QVariantList{failure->number, failure->description};
}

}  // namespace

ToolsCommands::ToolsCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("ToolsCommands"));
    CreateCommands();
    // The runner gets its own job, stop key and status text; m_fileJob below serves only the file
    // tools.
    m_runner = new TextToolRunner(services, this);
    m_fileJob = NewJob("fileToolJob", &ToolsCommands::FileToolFinished);
    // The failed signal is not connected in NewJob, so only the file job gets this handler.
    connect(m_fileJob, &BackgroundJob::failed, this, [this](const QString& reason) {
        // The status bar and the Escape key are restored before the failure report, which may open
        // a dialog.
        ToolEnded();
        // A job failure is reported under ENOMEM's number, with the job's own reason as the
        // description.
        m_onFileFailure({ENOMEM, reason});
    });
    // Escape anywhere in the main window stops a file tool under way.
    m_stopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &services.mainWindow());
    m_stopShortcut->setContext(Qt::WindowShortcut);
    // Off until BeginTool turns it on, so Escape goes to the rest of the window while no file tool
    // runs.
    m_stopShortcut->setEnabled(false);
    connect(m_stopShortcut, &QShortcut::activated, this, &ToolsCommands::StopTools);
    // The editors bind some of these keys themselves (Ctrl+L would cut a line): the menu's
    // commands come first.
    for (QWidget* editor : txtNotes.findChildren<QWidget*>())
        editor->installEventFilter(this);
}

void ToolsCommands::CreateCommands() {
    NewCommand(this, "mnuTools0", QStringLiteral("View Strings in &Binary File"), &ToolsCommands::ViewBinaryStrings);
    NewCommand(this, "mnuTools1", QStringLiteral("View Strings in &DLL File"), &ToolsCommands::ViewDllStrings);
    m_outputSwitch = NewToggle(this, "mnuTools3", QStringLiteral("Send &Output to 'Scrap Paper'"), true,
                               &ToolsCommands::ToggleOutputToScrapPaper);
    // The text tools and the HTML conversion get shortcuts, and eventFilter then claims these keys
    // from the editors.
    const auto tool = [this](const char* name, const QString& text, const QKeySequence& keys, auto handler) {
        NewCommand(this, name, text, handler)->setShortcut(keys);
    };
    tool("mnuTools5", QStringLiteral("Extract List of &URLs"), QKeySequence(Qt::CTRL | Qt::Key_U),
         &ToolsCommands::mnuToolsExtractUrls_Click);
    tool("mnuTools6", QStringLiteral("Extract List of &Email Addresses"), QKeySequence(Qt::CTRL | Qt::Key_E),
         &ToolsCommands::mnuToolsExtractEmail_Click);
    tool("mnuTools7", QStringLiteral("Strip All HTML &Tags"), QKeySequence(Qt::CTRL | Qt::Key_T),
         &ToolsCommands::mnuToolsStripHtml_Click);
    tool("mnuTools8", QStringLiteral("Convert this Text File to &HTML"), QKeySequence(Qt::CTRL | Qt::Key_H),
         &ToolsCommands::ConvertToHtmlFile);
    tool("mnuTools10", QStringLiteral("&List Source Code Function Headers"), QKeySequence(Qt::CTRL | Qt::Key_L),
         &ToolsCommands::mnuToolsListFunctions_Click);
    // The file list's pop-up menu offers the string views too; the main window places them.
    NewCommand(this, "mnuPopupFileView", QStringLiteral("View Strings in Binary File"),
               &ToolsCommands::ViewBinaryStrings);
    NewCommand(this, "mnuPopupFileView2", QStringLiteral("View Strings in DLL File"), &ToolsCommands::ViewDllStrings);
}

// Each job shows its progress through ShowProgress, and a stop ends it through ToolEnded; only the
// result handler differs from job to job.
BackgroundJob* ToolsCommands::NewJob(const char* name, void (ToolsCommands::*finished)(const QVariant&)) {
    auto* job = new BackgroundJob(this);
    job->setObjectName(QString::fromLatin1(name));
    connect(job, &BackgroundJob::progress, this, &ToolsCommands::ShowProgress);
    connect(job, &BackgroundJob::finished, this, finished);
    connect(job, &BackgroundJob::stopped, this, &ToolsCommands::ToolEnded);
    return job;
}

// Only the ShortcutOverride query is handled; returning true keeps it from the editor, which could
// otherwise accept it and take the key as typing.
bool ToolsCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    // Only actions that are direct children of this object are compared, and an action with no
    // shortcut never matches.
    for (const QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;  // not taken by the editor, so the shortcut goes to the menu
    // Other keys go on to the editor as usual.
    return false;
}

bool ToolsCommands::SendsOutputToScrapPaper() const { return m_outputSwitch->isChecked(); }

void ToolsCommands::WaitForTools() {
    // The end of a tool always comes as an event, so waiting for events cannot hang.
    while (m_runner->isRunning() || m_fileJob->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// ---------------------------------------------------------------------------------------
// The output switch.

void ToolsCommands::ToggleOutputToScrapPaper() {
    // The action has already flipped its check mark: off now means it was on.
    if (m_outputSwitch->isChecked())
        return;
    const SessionState& session = m_services.session();
    // Shown only on the change from on to off; turning the switch on says nothing.
    ShowNotice(m_services.dialogs(), session.IniFileName, OutputNoticeId,
               QStringLiteral("Turning off ") + CrLf + QStringLiteral("'Send output to Scrap Paper' "),
               QStringLiteral("When you perform commands such as 'remove lines', extract URLs, etc, the output can be "
                              "sent to Scrap Paper."));
}

// ---------------------------------------------------------------------------------------
// Text tools: the whole text in, the output to DisplayOutputResults.

void ToolsCommands::mnuToolsExtractUrls_Click() {
    RunTextTool(UrlFailureLog,
                [](const QString& text, JobContext& job) { return ExtractUrls(text, &job); });
}

void ToolsCommands::mnuToolsExtractEmail_Click() {
    RunTextTool(UrlFailureLog,
                [](const QString& text, JobContext& job) { return ExtractEmailAddresses(text, &job); });
}

void ToolsCommands::mnuToolsStripHtml_Click() {
    RunTextTool(QStringLiteral(" occurred while  Removing HTML tag"),
                [](const QString& text, JobContext& job) { return StripHtmlTags(text, &job); });
}

void ToolsCommands::mnuToolsListFunctions_Click() {
    RunTextTool(UrlFailureLog,
                [](const QString& text, JobContext& job) { return ListFunctionHeaders(text, &job); });
}

void ToolsCommands::RunTextTool(const QString& failureLog,
                                std::function<QString(const QString& text, JobContext& job)> tool) {
    // CanRun beeps and refuses while a file is loading or another text tool runs, and nothing is
    // started then.
    if (!m_runner->CanRun())
        return;
    // A failure is only logged: the text and the scrap paper keep what they hold.
    const auto report = [failureLog](const QString& reason) {
        // The log line reads " Err#", ENOMEM's number, a blank, the reason, then the tool's
        // suffix, for example " Err#<n> <reason> occurred while extracting URLS".
        WriteLog(QStringLiteral(" Err#") + QString::number(ENOMEM) + QLatin1Char(' ') + reason + failureLog);
    };
    // The text is taken at the click, and the shown and logged parts stay empty because report
    // replaces the standard failure message.
    m_runner->Run(txtNotes.text(), std::move(tool), {QString(), QString(), report});
}

// ---------------------------------------------------------------------------------------
// Tools that write a file beside the current one.

void ToolsCommands::ViewBinaryStrings() {
    const QString input = m_services.session().glbFilename;
    // With no current file, the user is told to pick one and no job starts.
    if (input.isEmpty()) {
        m_services.dialogs().messageBox(QStringLiteral("Select a file from the list first"), MsgButtons::Ok,
                                        MsgIcon::Information, QStringLiteral("No File Selected"));
        return;
    }
    // Only this strings view asks about size; the DLL view never does.
    if (!LargeFileConfirmed(input))
        return;
    // Both string views write to the same name, the input's full path with ".str" added.
    const QString output = input + QStringLiteral(".str");
    // Set before the job starts, because FileToolFinished and the failed handler both call
    // whatever handler is stored at the moment the job ends.
    m_onFileFailure = [this, input](const ToolFailure& failure) {
        const QString start = QStringLiteral("An error occurred while extracting the strings from the file '") + input +
                              QStringLiteral(" '");
        const QString error = QStringLiteral("Err#") + ErrorText(failure.number, failure.description);
        m_services.dialogs().inform(start + CrLf + error);
        WriteLog(start + QLatin1Char(' ') + error);
    };
    RunFileTool(QStringLiteral("Extracting strings from"), output, [input, output](JobContext& job) {
        return FailureResult(ExtractBinaryStrings(input, output, &job));
    });
}

bool ToolsCommands::LargeFileConfirmed(const QString& fileName) {
    const qint64 size = SafeFileLength(fileName);
    // A file of exactly 250000 bytes runs without asking; at 250001 the user is asked first.
    if (size <= LargeBinaryFileSize)
        return true;
    const QString question = QStringLiteral("This file is ") + FormatThousands(size) +
                             QStringLiteral(" bytes long, and it may take a LONG time to process. Are you sure you "
                                            "want to continue?");
    // Any answer but Yes, closing the box included, cancels the tool.
    return m_services.dialogs().messageBox(question, MsgButtons::YesNo, MsgIcon::Question,
                                           QStringLiteral("Strings on Large File Warning")) == MsgResult::Yes;
}

void ToolsCommands::ViewDllStrings() {
    const QString input = m_services.session().glbFilename;
    if (input.isEmpty()) {
        m_services.dialogs().messageBox(QStringLiteral("Select a file from the list first"), MsgButtons::Ok,
                                        MsgIcon::Information, QStringLiteral("No File Selected"));
        return;
    }
    const QString output = input + QStringLiteral(".str");
    // A no-op still has to be stored, since the failed handler calls m_onFileFailure
    // unconditionally and would otherwise call an earlier tool's handler.
    m_onFileFailure = [](const ToolFailure&) {};  // the extraction logs its own failures
    RunFileTool(QStringLiteral("Extracting strings from"), output, [input, output](JobContext& job) {
        ExtractPrintableStrings(input, output, &job);
        // Always an empty result, so FileToolFinished always emits outputFileWritten for this view
        // unless the job itself fails.
        return QVariant();
    });
}

void ToolsCommands::ConvertToHtmlFile() {
    const SessionState& session = m_services.session();
    // With no current file this command does nothing, and no message is shown.
    if (session.glbFilename.isEmpty())
        return;
    // The page is made from the file on disk, so unsaved edits must be saved first; declining or a
    // failed save cancels the conversion.
    if (session.TextModified) {
        if (m_services.dialogs().messageBox(
                QStringLiteral("Do you want to save changes before converting a HTML version ?"), MsgButtons::YesNo,
                MsgIcon::Question, QStringLiteral("File hasn't been saved")) != MsgResult::Yes)
            return;
        // The page is made from the file, so it must hold what the user sees.
        if (!m_services.SaveCurrentFile())
            return;
    }
    // Read after the save, through the session reference.
    const QString input = session.glbFilename;
    const QString output = input + QStringLiteral(".html");
    // A failed conversion is only logged, and the user sees no dialog.
    m_onFileFailure = [input, output](const ToolFailure& failure) {
        WriteLog(QStringLiteral("Error occurred while converting file '") + input +
                 QStringLiteral("' to HTML output file '") + output + QStringLiteral("'") + CrLf +
                 QStringLiteral("Err#") + ErrorText(failure.number, failure.description));
    };
    RunFileTool(QStringLiteral("Converting to HTML"), output, [input, output](JobContext& job) {
        return FailureResult(ConvertToHtml(input, output, &job));
    });
}

void ToolsCommands::RunFileTool(const QString& title, const QString& outputFile, FileTool tool) {
    // Kept for FileToolFinished, which names this file in outputFileWritten.
    m_fileToolOutput = outputFile;
    // The status title is the given words, a blank, then FileNameOf of the output path; it is set
    // before the job starts so the first progress report finds it.
    BeginTool(title + QLatin1Char(' ') + FileNameOf(outputFile));
    m_fileJob->start(std::move(tool));
}

void ToolsCommands::FileToolFinished(const QVariant& result) {
    // Escape and the status bar are restored before the failure handler or any receiver of
    // outputFileWritten runs.
    ToolEnded();
    const QVariantList failure = result.toList();
    // Only the two-item list from FailureResult counts as failure; an empty result emits
    // outputFileWritten.
    if (failure.size() == 2) {
        m_onFileFailure({failure[0].toInt(), failure[1].toString()});
        return;
    }
    emit outputFileWritten(m_fileToolOutput);
}

// ---------------------------------------------------------------------------------------
// Progress and stopping.

void ToolsCommands::BeginTool(const QString& title) {
    m_runningTitle = title;
    // Reset so that the 0% below is always shown, even when the last tool also ended at 0%.
    m_shownPercent = -1;
    ShowProgress(0, 1);
    m_stopShortcut->setEnabled(true);
}

void ToolsCommands::ShowProgress(qint64 done, qint64 total) {
    // Whole percent, clamped to 0 to 100, and 0 when total is not positive; for example 512 of
    // 2048 gives 25.
    const int percent = total > 0 ? static_cast<int>(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
    // The panel is rewritten only when the whole percent changes, not on every report.
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    m_services.statusPanels().setPanelText(QStringLiteral("Status"), m_runningTitle + QLatin1Char(' ') +
                                                                         QString::number(percent) +
                                                                         QStringLiteral("% (Esc stops)"));
}

void ToolsCommands::ToolEnded() {
    // While the file job still reports that it runs, Escape and the progress text are left in
    // place.
    if (m_fileJob->isRunning())
        return;
    m_stopShortcut->setEnabled(false);
    // Replaces the progress text with the normal status bar.
    m_services.UpdateStatusBar();
}

// Escape here stops only the file job; the text tools are stopped by the runner's own key.
void ToolsCommands::StopTools() { m_fileJob->stop(); }

}  // namespace mirel
