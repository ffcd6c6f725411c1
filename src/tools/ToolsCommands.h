#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QShortcut;

namespace mirel {

class BackgroundJob;
class JobContext;
class MainWindowServices;
class TextArea;
class TextToolRunner;
struct ToolFailure;

// The Tools menu: the string views of a binary file (also on the file list's pop-up menu),
// the text tools whose output goes to DisplayOutputResults, the conversion of the current
// file to a web page, and the switch that sends tool output to the scrap paper.
//
// The work runs in the background, with its progress in the status bar; Escape stops it.
// The text tools run one at a time through the shared text tool runner.
class ToolsCommands : public QObject {
    Q_OBJECT
public:
    explicit ToolsCommands(MainWindowServices& services);

    // The "Send Output to 'Scrap Paper'" switch, on when the window is created.
    bool SendsOutputToScrapPaper() const;
    // Blocks until the tool under way has ended and its result is delivered (for tests).
    void WaitForTools();

    void ViewBinaryStrings();
    void ViewDllStrings();
    void ToggleOutputToScrapPaper();
    void mnuToolsExtractUrls_Click();
    void mnuToolsExtractEmail_Click();
    void mnuToolsStripHtml_Click();
    void ConvertToHtmlFile();
    void mnuToolsListFunctions_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A tool wrote this file beside the current one: the browser lists and shows it.
    void outputFileWritten(const QString& fileName);

private:
    void CreateCommands();
    BackgroundJob* NewJob(const char* name, void (ToolsCommands::*finished)(const QVariant& result));
    void RunTextTool(const QString& failureLog, std::function<QString(const QString& text, JobContext& job)> tool);
    using FileTool = std::function<QVariant(JobContext& job)>;
    // Runs a tool that writes outputFile; the work returns nothing, or the error number and
    // description of its failure.
    void RunFileTool(const QString& title, const QString& outputFile, FileTool tool);
    void FileToolFinished(const QVariant& result);
    void BeginTool(const QString& title);
    void ShowProgress(qint64 done, qint64 total);
    void ToolEnded();
    void StopTools();
    // Asks to go on with a large binary file; true to go on.
    bool LargeFileConfirmed(const QString& fileName);

    MainWindowServices& m_services;
    TextArea& txtNotes;
    QAction* m_outputSwitch = nullptr;
    TextToolRunner* m_runner = nullptr;  // the text tools, one at a time
    BackgroundJob* m_fileJob = nullptr;
    QShortcut* m_stopShortcut = nullptr;
    QString m_runningTitle;
    int m_shownPercent = -1;
    QString m_fileToolOutput;
    std::function<void(const ToolFailure&)> m_onFileFailure;  // tells of a file tool's failure
};

}  // namespace mirel
