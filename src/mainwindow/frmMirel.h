#pragma once

#include <QList>
#include <QMainWindow>
#include <memory>

#include "app/SessionState.h"
#include "ui/LayoutGeometry.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QSlider;
class QToolButton;
class QTreeWidget;

namespace mirel {

class DirectoryList;
class FileListBox;
class Launcher;
class SplitterGrip;
class StatusPanels;
class TextArea;
class UserDialogs;
struct StatusTexts;

// The main window. It lives from start to end of the program, owns the session state and
// wires the browser column, the text area, the menus and the status bar together; the
// work itself lives in the subsystem modules.
class frmMirel : public QMainWindow {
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

    SessionState& session() { return m_session; }
    const SessionState& session() const { return m_session; }
    UserDialogs& dialogs() { return m_dialogs; }
    StatusPanels* status() const { return m_status; }

    // The status bar for the current directory or file.
    void UpdateStatusBar();
    // Makes the file list's selected entry the current file and shows it.
    void ShowSelectedFile(int index);
    // Shows a file the way a click in the browser would: its directory in the browser, the
    // file chosen in the file list. False (with a log line) when it is not there.
    bool OpenFileByPath(const QString& fileName);
    // Writes the text area to the file (Save As when the name is ""); false when that failed.
    bool SaveTextToFile(const QString& fileName);
    // Before leaving an edited file: saves it with auto-save on, otherwise asks. False when
    // a save failed or was cancelled, so the caller stays where it is.
    bool SaveIfModified();
    bool SaveAs();
    void ShowCaretPosition();
    bool autoSaveOn() const { return m_autoSaveOn; }
    // Shows a tool's output: for now it replaces the text area's text.
    void DisplayOutputResults(const QString& text);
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window.
    void CreateBrowserColumn();
    void CreateToolbar();
    void CreateSplitters();
    void CreateMenus();
    void CreateViewMenu();
    void CreateExtensionPopup();

    // Start-up steps, in the order Form_Load runs them.
    void ComputeSessionFileNames();
    void EmptyTextArea();
    void StartUpCheck();
    void WriteTitleAndVersion();
    void ReadListFileNames();
    void ApplyReadOnlyMode();
    void LoadExtensionAndPatternLists();
    void CreateDefaultFilesWhenNoPathList();
    void SetAutoSaveFromSettings();
    void ShowBrowserControls();
    void FillPathListChoice();
    void StartMirelWithSettings();
    void OpenCommandLineFile();
    void ReadContentsLineChangeWidth();

    // Steps of StartMirelWithSettings that need more than a line.
    void RestoreSplitters();
    void RestoreTextAreaFont();
    void RestoreShowAsciiChar();
    void RestoreWordWrap();
    void RestoreFontSettings();
    void RestoreLastDirectory();
    void StoreTextAreaFont();

    // Browser events.
    void drvAllDrives_Change();
    void dirAllPath_Click();
    void cmbBrowse_Click();
    void lstPath_Click();
    void cmbFilePattern_Change();
    void lstXTN_Click();
    void ShowAllFiles();
    void File1_Click();
    void mnuPopUpXtnAdd_Click();
    void mnuPopUpXtnDelete_Click();
    void mnuPopUpXtnHide_Click();
    void mnuViewPathAndFile_Click();
    void mnuViewXtnList_Click();
    void mnuViewXtnCombo_Click();
    void mnuFileExit_Click();

    // Document events.
    void CreateTextArea();
    void CreateDocumentMenus();
    enum class LoadResult { Loaded, Declined, Failed };
    LoadResult LoadFileIntoText(const QString& fileName);
    void ShowFileFailed(const QString& reason);
    void txtNotes_Change();
    void txtNotes_SelChange();
    void txtNotes_MouseDown(Qt::MouseButton button);
    void txtNotes_TextDropped(const QString& text);
    void txtNotes_FilesDropped(const QStringList& files);
    void Slider1_Change(int value);
    void status_PanelClick(const QString& key);
    void mnuOptShowHexChar_Click();
    void mnuEditWrap_Click();
    void mnuFileSave_Click();
    // Writes the text area to the file behind the hourglass and logs the save.
    bool WriteTextArea(const QString& fileName, int* errorNumber, QString* errorText);
    void AutoSaveToggle();
    void CreateTextPopups();
    void SelectAllAndCopy();
    void ReplaceAllByClipboard();

    // File and directory commands, and the path list's pop-up.
    void CreateFileMenus();
    void CreatePathPopup();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileRename_Click();
    void mnuFileDelete_Click();
    void mnuFileDirCreate_Click();
    void mnuFileDirRename_Click();
    void mnuFileShell_Click();
    void mnuPopupPathAdd_Click();
    void mnuPopupPathRemove_Click();
    void mnuPopupPathListFileDetails_Click();
    void mnuPopupPathView_Click();
    void mnuPathListSetup_Click();
    void ShowPathPopup(const QPoint& globalPosition);
    void RestorePathList();
    // The folder of the selected path list entry, or of the directory list when no path
    // list is shown.
    QString BrowsedDirectory() const;
    // Writes the shown path list back to its file (or to TextEditor/DocDirList when set).
    void SavePathList();
    // The file the file commands act on: the current file, else the file list's selection.
    QString ChosenFile() const;
    // The text area no longer belongs to a file: browsing glbPathname again.
    void LeaveFileForDirectory();

    // Shared by the browse events: shows the files of the directory with nothing loaded.
    void BrowseDirectory(const QString& directory);
    void SetStatusTexts(const StatusTexts& texts);
    bool PathListShown() const;

    // Layout.
    void Form_Resize();
    LayoutInput CurrentLayoutInput() const;
    void ApplyLayout();

    QString ReadSetting(const char* section, const char* key) const;
    void WriteSetting(const char* section, const char* key, const QString& value);

    UserDialogs& m_dialogs;
    QString m_commandLine;
    SessionState m_session;
    bool m_ending = false;
    bool m_autoSaveOn = false;
    std::unique_ptr<Launcher> m_ownLauncher;
    Launcher* m_launcher = nullptr;
    LayoutInput m_split;

    QWidget* m_inner = nullptr;  // the area between the menu bar and the status bar
    StatusPanels* m_status = nullptr;

    QComboBox* cmbBrowse = nullptr;
    QComboBox* drvAllDrives = nullptr;
    DirectoryList* dirAllPath = nullptr;
    QTreeWidget* lstPath = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbFilePattern = nullptr;
    QListWidget* lstXTN = nullptr;
    FileListBox* File1 = nullptr;
    QFrame* frameToolbar = nullptr;
    QList<QToolButton*> cmdToolbar;
    TextArea* txtNotes = nullptr;
    QSlider* Slider1 = nullptr;
    QCheckBox* chkAutoSave = nullptr;
    SplitterGrip* imgSplitter = nullptr;
    SplitterGrip* imgVert = nullptr;
    SplitterGrip* imgVert2 = nullptr;
    QFrame* picSplitter = nullptr;
    QFrame* picVert = nullptr;
    QFrame* picVert2 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileAutoSave = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditWrap = nullptr;
    QMenu* mnuPopUpTextBox = nullptr;
    QMenu* mnuPopUpText = nullptr;
    QAction* mnuPopUpTextBoxWrapText = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuOptShowHexChar = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewPathAndFile = nullptr;
    QAction* mnuViewXtnList = nullptr;
    QAction* mnuViewXtnCombo = nullptr;
    QAction* mnuViewXtnAllFiles = nullptr;
    QMenu* mnuPopUpXtn = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileRename = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFileDirCreate = nullptr;
    QAction* mnuFileDirRename = nullptr;
    QAction* mnuFileShell = nullptr;
    QMenu* mnuPopupFile = nullptr;
    QMenu* mnuPopupPath = nullptr;
    QAction* mnuPopupPathADd = nullptr;
    QAction* mnuPopupPathRemove = nullptr;
    QAction* mnuPopupPathListFileDetails = nullptr;
    QAction* mnuPopupPathView = nullptr;
    QAction* mnuPathListSetup = nullptr;
};

}  // namespace mirel
