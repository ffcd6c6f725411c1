/*
 * Connects File > Print and the toolbar's Print button to a single options window and runs what it
 * asks for. A print saves the selection or the whole text to a temporary file and reopens it. It
 * then lays the text out in the background on a QPrinter: either a chosen printer, or a PDF
 * written under a temporary name and renamed into place once complete. A progress dialog can stop
 * the print. The job's finished, stopped and failed signals all end in EndPrint, which removes the
 * dialog, releases the printer and deletes any partial PDF. A preview lays the same text out into
 * pictures in the preview window's own job.
 */
#include "print/PrintCommands.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include "app/BackgroundJob.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "print/frmPrintPreview.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// Pages go to the preview a few at a time, so it shows the first one at once and the
// window's thread is not woken for every page.
constexpr qsizetype PreviewBatch = 8;

QString TextToPrintFile(MainWindowServices& services) {
    // The session's temporary name when set, otherwise the program's default one.
    const QString name = services.session().TempFileName;
    return name.isEmpty() ? ProgramPaths::tempFileName() : name;
}

void ReportFailure(UserDialogs& dialogs, const QString& message) {
    // Every failure is both shown to the user and written to the log.
    dialogs.messageBox(message, MsgButtons::Ok, MsgIcon::Critical, DefaultTitle);
    WriteLog(message);
}

}  // namespace

// Parented to the main window, so it lives and dies with it.
PrintCommands::PrintCommands(MainWindowServices& services) : QObject(&services.mainWindow()), m_services(services) {
    setObjectName(QStringLiteral("PrintCommands"));
    NewCommand(this, "mnuFilePrint", QStringLiteral("&Print ..."), &PrintCommands::mnuFilePrint_Click)
        ->setShortcut(QKeySequence::Print);
    // The toolbar button is optional; without it, printing starts from the menu command and its
    // shortcut.
    if (QAbstractButton* button = m_services.toolbarButton(QStringLiteral("cmdToolbar2"))) {
        connect(button, &QAbstractButton::clicked, this, &PrintCommands::mnuFilePrint_Click);
        button->setEnabled(true);
    }
    // One job serves every print; Print refuses to start another while it runs.
    m_printJob = new BackgroundJob(this);
    connect(m_printJob, &BackgroundJob::finished, this, &PrintCommands::PrintFinished);
    connect(m_printJob, &BackgroundJob::stopped, this, &PrintCommands::PrintStopped);
    connect(m_printJob, &BackgroundJob::failed, this, &PrintCommands::PrintFailed);
}

PrintCommands::~PrintCommands() {
    delete m_printJob;  // stops a running print before the printer it paints on goes
}

void PrintCommands::mnuFilePrint_Click() {
    // The QPointer turns null once the options window is destroyed, so a second click brings up
    // the open window instead of making another.
    if (m_options) {
        m_options->raise();
        m_options->activateWindow();
        return;
    }
    m_options = new frmMirelPrintOptions(m_services, QPrinterInfo::availablePrinterNames(), &m_services.mainWindow());
    // A top-level window of its own that is still owned by the main window.
    m_options->setWindowFlag(Qt::Window);
    connect(m_options, &frmMirelPrintOptions::printClicked, this, &PrintCommands::Print);
    connect(m_options, &frmMirelPrintOptions::previewClicked, this, &PrintCommands::Preview);
    m_options->show();
}

std::shared_ptr<QFile> PrintCommands::OpenTextToPrint(bool selectedText) {
    // A file left from an earlier print must never be printed in place of this text.
    const QString name = TextToPrintFile(m_services);
    QFile::remove(name);
    const TextArea& area = m_services.textArea();
    QString text = selectedText ? area.selText() : area.text();
    // The file gets a line end after the text; a text that ends with its own would
    // otherwise print an extra empty line.
    if (text.endsWith(CrLf))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    // With the trailing line end chopped, both "abc\r\n" and "abc\n" are saved as "abc".
    SaveTextFile(name, text, m_services.dialogs());
    // The old file was removed first, so a missing file here means the save did not happen.
    if (!QFileInfo::exists(name))
        return nullptr;  // the failed write has been reported
    // Opened here, so a later print or preview that rewrites the file cannot take it away
    // from a job still reading it.
    auto file = std::make_shared<QFile>(name);
    if (!file->open(QIODevice::ReadOnly)) {
        ReportFailure(m_services.dialogs(), CantOpenForPrintingText(name));
        return nullptr;
    }
    // The shared pointer lets the job's closure keep the file open after this call returns.
    return file;
}

PrintSettings PrintCommands::SettingsFor(const PrintChoice& choice) const {
    // The options window's choices, completed with the text area's font, the document's name for
    // line classification and the current time for the credit line.
    PrintSettings settings = choice.settings;
    settings.fontName = m_services.textArea().fontName();
    settings.fontSize = m_services.textArea().fontSize();
    settings.sourceName = m_services.session().glbFilename;
    settings.printedAt = QDateTime::currentDateTime();
    return settings;
}

void PrintCommands::Print(const PrintChoice& choice) {
    // Only one print at a time, since a second would share m_printer, m_progress and the PDF
    // names.
    if (m_printJob->isRunning()) {
        m_services.dialogs().inform(QStringLiteral("The text is still being printed; wait for it or stop it first."));
        return;
    }
    // Held both here and by the job's closure, so the printer lives until the later of the two
    // lets go.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Cleared first so a paper print never renames or deletes a PDF from an earlier one.
    m_pdfFile.clear();
    m_pdfPartial.clear();
    // An empty printer name means printing to a PDF file.
    if (choice.printer.isEmpty()) {
        const QString glb = m_services.session().glbFilename;
        // Suggested name: the document's folder and base name with .pdf, so "/docs/notes.txt"
        // gives "/docs/notes.pdf"; an untitled document gets mirel.pdf in the start directory.
        const QString start = glb.isEmpty() ? AppendToDirectory(ProgramPaths::startDirectory(), QStringLiteral("mirel.pdf"))
                                            : QFileInfo(glb).path() + QLatin1Char('/') +
                                                  QFileInfo(glb).completeBaseName() + QStringLiteral(".pdf");
        m_pdfFile = m_services.dialogs().saveFileName(QStringLiteral("Print to PDF file"), start,
                                                      QStringLiteral("PDF files (*.pdf)"));
        if (m_pdfFile.isEmpty())
            return;
        // Declining the replacement clears m_pdfFile so nothing later acts on that name.
        if (QFileInfo::exists(m_pdfFile) &&
            !m_services.dialogs().askYesNo(m_pdfFile + QStringLiteral(" already exists. Do you want to replace it?"))) {
            m_pdfFile.clear();
            return;
        }
        // The PDF is written beside its place and put there only when it is whole, so a
        // stopped or failed print never leaves half a document under the chosen name.
        m_pdfPartial = m_pdfFile + QStringLiteral(".printing");
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_pdfPartial);
    } else {
        printer->setPrinterName(choice.printer);
        // An unusable printer is turned away before any text is written.
        if (!printer->isValid()) {
            ReportFailure(m_services.dialogs(),
                          QStringLiteral("The printer ") + choice.printer + QStringLiteral(" cannot be used; nothing was printed."));
            return;
        }
    }
    // The text is saved only after the destination is settled, so backing out of it writes
    // nothing.
    const auto file = OpenTextToPrint(choice.selectedText);
    if (!file)
        return;
    printer->setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setDocName(QFileInfo(m_services.session().glbFilename).fileName());
    // Kept until EndPrint so this side holds the printer until the job's outcome is handled.
    m_printer = printer;

    m_progress = new QProgressDialog(QStringLiteral("Printing ..."), QStringLiteral("Stop"), 0, 100,
                                     &m_services.mainWindow());
    m_progress->setObjectName(QStringLiteral("frmPrintProgress"));
    m_progress->setAccessibleName(QStringLiteral("Printing"));
    m_progress->setWindowTitle(QStringLiteral("Printing"));
    // Neither auto close nor auto reset, so reaching 100 does not close or reset the dialog before
    // the outcome arrives; EndPrint removes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Prints shorter than half a second finish without the dialog appearing.
    m_progress->setMinimumDuration(500);
    // Stop only asks; the layout checks for the request between lines.
    connect(m_progress, &QProgressDialog::canceled, m_printJob, &BackgroundJob::stop);
    connect(m_printJob, &BackgroundJob::progress, m_progress, [progress = m_progress](qint64 done, qint64 total) {
        // Percent of bytes read: 512 of 2048 gives 25, and an empty file shows 0.
        progress->setValue(total > 0 ? int(done * 100 / total) : 0);
    });

    const PrintSettings settings = SettingsFor(choice);
    const PageOptions page = choice.page;
    // The closure holds copies of settings and page and shares ownership of printer and file; it
    // refers to nothing in this object.
    m_printJob->start([printer, settings, page, file](JobContext& job) {
        // Surface and target live only for this run; the target begins the first page as it is
        // built.
        PagedDeviceSurface surface(*printer);
        PainterTarget target(surface, page);
        const PrintResult result = PrintTextFile(target, *file, settings, &job);
        if (result != PrintResult::Printed)
            printer->abort();
        return QVariant(int(result));
    });
}

void PrintCommands::EndPrint() {
    if (m_progress) {
        // Disconnected first so closing the dialog cannot send canceled to the job.
        m_progress->disconnect();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    // Releases this side's hold; the job's closure may still hold its own.
    m_printer.reset();
    // After a successful rename the partial file is gone; otherwise this deletes the PDF of a
    // stopped or failed print.
    if (!m_pdfPartial.isEmpty())
        QFile::remove(m_pdfPartial);
}

void PrintCommands::PrintFinished(const QVariant& result) {
    // The job's QVariant carries the PrintResult as an int.
    const auto outcome = PrintResult(result.toInt());
    if (outcome == PrintResult::Printed && !m_pdfFile.isEmpty()) {
        // The user already agreed to replace an existing file, and the rename needs the name free.
        QFile::remove(m_pdfFile);
        if (!QFile::rename(m_pdfPartial, m_pdfFile)) {
            // EndPrint runs before the message so the partial file is gone while the user reads
            // it.
            EndPrint();
            ReportFailure(m_services.dialogs(),
                          QStringLiteral("The PDF file ") + m_pdfFile + QStringLiteral(" could not be written; the text was not printed."));
            return;
        }
    }
    EndPrint();
    switch (outcome) {
    case PrintResult::Printed:
        return;
    case PrintResult::CantOpen:  // the file was opened before the job started
    case PrintResult::Stopped:
        // Stopped and CantOpen results get the same message as a stop reported by the job.
        PrintStopped();
        return;
    case PrintResult::Failed:
        // The message names the PDF when one was asked for, otherwise the printer.
        ReportFailure(m_services.dialogs(),
                      m_pdfFile.isEmpty()
                          ? QStringLiteral("The printer did not take the pages; the text was not printed.")
                          : QStringLiteral("The PDF file ") + m_pdfFile + QStringLiteral(" could not be written; the text was not printed."));
        return;
    }
}

void PrintCommands::PrintStopped() {
    EndPrint();
    m_services.dialogs().inform(QStringLiteral("Printing was stopped; the text was not printed."));
}

void PrintCommands::PrintFailed(const QString& reason) {
    EndPrint();
    // The job's reason is wrapped into a sentence for the user.
    ReportFailure(m_services.dialogs(), QStringLiteral("Printing failed (") + reason + QStringLiteral("); the text was not printed."));
}

frmPrintPreview* PrintCommands::Preview(const PrintChoice& choice) {
    // Preview does not look at m_printJob, so it can run while a print is in progress.
    const auto file = OpenTextToPrint(choice.selectedText);
    if (!file)
        return nullptr;
    // The printer only supplies the page size; with no name given it stays the default printer.
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.printer.isEmpty())
        printer.setPrinterName(choice.printer);
    printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Printable area in points times 20 gives twips: 540 points becomes 10800 twips.
    const QSizeF pageTwips = printer.pageLayout().paintRect(QPageLayout::Point).size() * 20;

    // The preview window owns the job that lays out its pages.
    auto* preview = new frmPrintPreview(pageTwips, &m_services.mainWindow());
    preview->show();
    const PrintSettings settings = SettingsFor(choice);
    const PageOptions page = choice.page;
    preview->job().start([pageTwips, settings, page, file](JobContext& job) {
        QList<QPicture> pending;
        // Sends the waiting pages as one batch and starts a new one; nothing is sent when no page
        // is waiting.
        const auto send = [&job, &pending] {
            if (!pending.isEmpty())
                job.batch(QVariant::fromValue(pending));
            pending.clear();
        };
        int pages = 0;
        PicturePageSurface surface(pageTwips, [&](const QPicture& picture) {
            pending << picture;
            // Page 1 is sent by itself; after that a batch leaves when it holds PreviewBatch
            // pages, so pages 2 to 9 travel together.
            if (++pages == 1 || pending.size() >= PreviewBatch)
                send();
        });
        PainterTarget target(surface, page);
        const PrintResult result = PrintTextFile(target, *file, settings, &job);
        // Flushes the last partial batch whatever the result, so a stopped preview still shows the
        // pages it made.
        send();
        return QVariant(int(result));
    });
    return preview;
}

}  // namespace mirel
