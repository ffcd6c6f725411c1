#pragma once

#include <QObject>

#include "browse/Browser.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPoint;
class QTimer;
class QTreeWidget;
class QWidget;

namespace mirel {

class BackgroundJob;
class DirectoryList;
class FileListBox;
class MainWindowServices;
struct LayoutInput;
struct LayoutRects;
struct StatusTexts;

// The browser column of the main window: the path list choice, the drives and directories
// or the path list, the pattern, the extension list and the file list, with their View
// menu items and pop-up menus. A chosen file leaves it as fileChosen.
class BrowserPane : public QObject, public Browser {
    Q_OBJECT
public:
    // The controls are made children of `parent`, the main window's inner area.
    BrowserPane(MainWindowServices& services, QWidget* parent);

    // Start-up steps, in the order the main window runs them.
    void LoadExtensionAndPatternLists();
    void ShowBrowserControls();
    void FillPathListChoice();
    void RestorePathList();
    void RestoreLastDirectory();
    // Exit step: the shown path list is the one to show next time.
    void StorePathListName();

    // The layout's view of the column, and placing its controls in the computed rectangles.
    void FillLayoutInput(LayoutInput& input) const;
    void PlaceControls(const LayoutRects& rects, const LayoutInput& input);

    void UpdateStatusBar();
    // True while the browser still has work under way: a pattern being typed that is not
    // applied yet, the file count of the status bar, or the sub-folders of the folder
    // list. listingSettled says when it ends.
    bool busy() const;
    // Shows the directory of a file and selects the file there, the way the user would
    // browse to it; false when the file is not in its directory.
    bool RevealFile(const QString& absolutePath);
    // After Save As: the browser shows the new file's directory with the file selected.
    void ShowSavedFile(const QString& fileName);

    // Browser.
    bool PathListShown() const override;
    QString BrowsedDirectory() const override;
    QString SelectedFileName() const override;
    void RefreshFiles() override;
    void ShowSelectedFile() override;
    bool ShowFile(const QString& name) override;
    void LeaveFileForDirectory() override;
    void DirectoryCreated(const QString& directory) override;
    void DirectoryRenamed(const QString& directory) override;

signals:
    // The user chose a file that is now glbFilename; the edits of the one before are settled.
    void fileChosen(const QString& fileName);
    void fileListRightClicked(const QPoint& globalPosition);
    void fileListDoubleClicked();
    // A directory is browsed: no file is current any more.
    void fileLeft();
    // The column is shown again after being hidden: it comes back at its default width.
    void columnShownAgain();
    // The file list, its count in the status bar and the folder list are complete: busy()
    // is false now.
    void listingSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls(QWidget* parent);
    void CreateViewMenuItems();
    void CreateExtensionPopup();
    void CreatePathPopup();

    void drvAllDrives_Change();
    void dirAllPath_Click();
    void cmbBrowse_Click();
    void lstPath_Click();
    void cmbFilePattern_Change();
    // Applies the shown pattern now rather than after the pause in typing.
    void ApplyPatternNow();
    // Counts the matching files of the folder off the window's thread; the total panel
    // shows the count when it comes.
    void StartCount(const QString& pattern, const QString& directory);
    void ShowCount(const QVariant& total);
    void StopCount();
    void SettleIfIdle();
    void lstXTN_Click();
    void ShowAllFiles();
    void File1_Click();
    void mnuPopUpXtnAdd_Click();
    void mnuPopUpXtnDelete_Click();
    void mnuPopUpXtnHide_Click();
    void mnuViewPathAndFile_Click();
    void mnuPopupPathAdd_Click();
    void mnuPopupPathRemove_Click();
    void mnuPopupPathListFileDetails_Click();
    void mnuPopupPathView_Click();
    void mnuPathListSetup_Click();
    void ShowPathPopup(const QPoint& globalPosition);

    // Shows the files of the directory with nothing loaded.
    void BrowseDirectory(const QString& directory);
    void LoadShownPathList();
    // Writes the shown path list back to its file (or to TextEditor/DocDirList when set).
    void SavePathList();
    void SetStatusTexts(const StatusTexts& texts);
    void SetCaption(const QString& caption);

    MainWindowServices& m_services;
    // The count of the folder shown: a newer folder or pattern replaces it, so the count of
    // one left behind never reaches the status bar.
    BackgroundJob* m_count = nullptr;
    QString m_countedPattern;
    QString m_countedDirectory;
    // Typing a pattern relists once the keys pause, not at every key.
    QTimer* m_patternPause = nullptr;

    QComboBox* cmbBrowse = nullptr;
    QComboBox* drvAllDrives = nullptr;
    DirectoryList* dirAllPath = nullptr;
    QTreeWidget* lstPath = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbFilePattern = nullptr;
    QListWidget* lstXTN = nullptr;
    FileListBox* File1 = nullptr;

    QAction* mnuPopupPathView = nullptr;
    QAction* mnuViewPathAndFile = nullptr;
    QAction* mnuViewXtnList = nullptr;
    QAction* mnuViewXtnCombo = nullptr;
    QMenu* mnuPopUpXtn = nullptr;
    QMenu* mnuPopupPath = nullptr;
    QAction* mnuPopupPathADd = nullptr;
    QAction* mnuPopupPathRemove = nullptr;
};

}  // namespace mirel
