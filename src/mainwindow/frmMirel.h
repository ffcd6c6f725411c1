#pragma once

#include <QList>
#include <QMainWindow>
#include <memory>

#include "app/SessionState.h"
#include "ui/LayoutGeometry.h"
#include "ui/MainWindowServices.h"

class QFrame;
class QToolButton;

namespace mirel {

class BrowserPane;
class ContentsPane;
class DocumentCommands;
class EditCommands;
class FontCommands;
class FileCommands;
class ScrapCommands;
class FindCommands;
class RecoveryCommands;
class SplitterGrip;
class ToolsCommands;

// The main window. It lives from start to end of the program, owns the session state and
// composes the browser column, the text area, the status bar and the subsystems' command
// sets: it builds them, runs their start-up and exit steps in order, wires the events that
// cross subsystems and lays the panes out. The work itself lives in the command sets.
class frmMirel : public QMainWindow, public MainWindowServices {
    Q_OBJECT
public:
    // programDirectory holds the settings, log and list files; baseName names the settings
    // and log files; commandLine is the file to show once the session is restored.
    frmMirel(const QString& programDirectory, const QString& baseName, UserDialogs& dialogs,
             QString commandLine = {}, QWidget* parent = nullptr);
    ~frmMirel() override;

    // The start-up sequence; called once, before the window is first shown.
    void Form_Load();
    // Stores the session and ends the program.
    void EndMirel();

    // What the command sets may ask of the main window.
    SessionState& session() override { return m_session; }
    UserDialogs& dialogs() override { return m_dialogs; }
    Launcher& launcher() override { return *m_launcher; }
    TextArea& textArea() override { return *txtNotes; }
    StatusPanels& statusPanels() override { return *m_status; }
    QWidget& mainWindow() override { return *this; }
    QAbstractButton* toolbarButton(const QString& name) override;
    bool SaveIfModified() override;
    bool OpenFileByPath(const QString& fileName, qint64 line = 0) override;
    bool SaveCurrentFile() override;
    void DisplayOutputResults(const QString& text) override;
    void UpdateStatusBar() override;
    void Relayout() override { ApplyLayout(); }

    // Programs and documents are started through this; tests put a fake in.
    void setLauncher(Launcher* launcher) { m_launcher = launcher; }

    // Split positions in twips, as the settings keep them.
    int splitX() const { return m_split.x; }
    int splitY1() const { return m_split.y1; }
    int splitY2() const { return m_split.y2; }
    void SizeControls(int& x);
    void SizeControlsVert(int& y1);
    void SizeControlsVert2(int& y2);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Building the window.
    void CreateToolbar();
    void CreateSplitters();
    void CreateCommandSets();
    void CreateMenus();

    // Start-up steps of the window itself; the command sets run theirs in between.
    void ComputeSessionFileNames();
    void EmptyTextArea();
    void StartUpCheck();
    void WriteTitleAndVersion();
    void ReadListFileNames();
    void CreateDefaultFilesWhenNoPathList();
    void StartMirelWithSettings();
    void RestoreSplitters();
    void OpenCommandLineFile();

    void mnuFileExit_Click();
    void ShowToolOutputFile(const QString& fileName);

    // Layout.
    void Form_Resize();
    LayoutInput CurrentLayoutInput() const;
    void ApplyLayout();
    // The contents pane was hidden or is shown again: the lower splitter follows.
    void ContentsHidden(bool storeSplit);
    void ContentsShown();

    UserDialogs& m_dialogs;
    QString m_commandLine;
    SessionState m_session;
    bool m_ending = false;
    std::unique_ptr<Launcher> m_ownLauncher;
    Launcher* m_launcher = nullptr;
    LayoutInput m_split;

    QWidget* m_inner = nullptr;  // the area between the menu bar and the status bar
    StatusPanels* m_status = nullptr;
    QFrame* frameToolbar = nullptr;
    TextArea* txtNotes = nullptr;
    SplitterGrip* imgSplitter = nullptr;
    SplitterGrip* imgVert = nullptr;
    SplitterGrip* imgVert2 = nullptr;
    QFrame* picSplitter = nullptr;
    QFrame* picVert = nullptr;
    QFrame* picVert2 = nullptr;

    BrowserPane* m_browser = nullptr;
    FileCommands* m_files = nullptr;
    DocumentCommands* m_document = nullptr;
    EditCommands* m_edit = nullptr;
    FontCommands* m_fonts = nullptr;
    ScrapCommands* m_scrap = nullptr;
    ToolsCommands* m_tools = nullptr;
    ContentsPane* m_contents = nullptr;
    FindCommands* m_find = nullptr;
    RecoveryCommands* m_recovery = nullptr;
};

}  // namespace mirel
