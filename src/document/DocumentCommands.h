#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QShortcut;
class QCheckBox;
class QFileSystemWatcher;
class QSlider;
class QWidget;

namespace mirel {

class MainWindowServices;
class TextArea;

// What the status bar says of a file shown in read-only mode.
inline const QString ReadOnlyStatus = QStringLiteral("Viewing File (read only)");

// Showing a file in the text area and saving it: the File menu's save items and auto-save,
// the toolbar's Save button, font size slider and auto-save box, the caret status and the
// option that shows the character code there.
class DocumentCommands : public QObject {
    Q_OBJECT
public:
    // The slider and the auto-save box are made children of `toolbar`.
    DocumentCommands(MainWindowServices& services, QWidget* toolbar);

    // Start-up steps, in the order the main window runs them. RestoreTextAreaFont throws
    // SettingRejected for a stored size the slider does not take.
    void SetAutoSaveFromSettings();
    void ApplyReadOnlyMode();
    void RestoreTextAreaFont();
    void RestoreShowAsciiChar();
    void RestoreFontSettings();
    // Syntax colours as last chosen (on when never chosen).
    void RestoreSyntaxColours();
    // Exit steps.
    void StoreTextAreaFont();
    void StoreFontSettings();

    // Shows glbFilename, just chosen in the browser.
    void ShowFile(const QString& fileName);
    // Puts the caret at the start of the 1-based line and brings it into view (once the
    // file is in, when it is still loading).
    void GoToLine(qint64 line);
    // Stops opening a large file (Escape does it too): nothing is shown then, as when the
    // large-file question is answered No.
    void CancelLoading();
    // Before leaving an edited file: saves it with auto-save on, otherwise asks (Yes, No,
    // or Cancel to stay). False when a save failed or the user stayed.
    bool SaveIfModified();
    // Before the window closes: as SaveIfModified, but a save that fails offers to save
    // under another name, to close and lose the edits, or to stay. True when it may close.
    bool SaveBeforeClosing();
    // Writes the text area to the file (Save As when the name is ""); false when that failed.
    bool SaveTextToFile(const QString& fileName);
    bool SaveAs();
    void ShowCaretPosition();
    // Puts the text of a copy of unsaved edits in place of the shown file's own (the file
    // just shown), marked changed. False when the copy could not be read (logged).
    bool ShowRecoveredText(const QString& fileName, const QString& copyFile);

signals:
    // Save As wrote the text to a new file, which is now glbFilename.
    void savedAs(const QString& fileName);
    // A new text is going into the text area for this file: what was found or outlined in
    // the old one is gone.
    void fileShowing(const QString& fileName);
    // The file is in the text area (glbFilename is "" when the user declined it).
    void fileShown(const QString& fileName);
    // The text's edits were saved, or discarded on purpose: nothing of them is kept.
    void editsSettled();

private:
    enum class Settled { Unchanged, Saved, Discarded, Failed, Stayed };
    Settled SettleEdits();
    // The size and time of the shown file when it was read or written, to notice another
    // program's change to it.
    struct FileStamp {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const QString& fileName);
    void RememberFile(const QString& fileName);
    // Asks before a save would overwrite another program's change; false when the save
    // should not go on (`savedElsewhere` tells whether the text went to another file).
    bool MayOverwrite(const QString& fileName, bool* savedElsewhere);
    void FileChangedOnDisk(const QString& path);
    // Pending: a large file is being read in the background; LoadFinished ends it.
    enum class LoadResult { Loaded, Declined, Failed, Pending };
    struct PendingLoad {
        QString fileName;
        bool reload = false;
        qint64 caret = 0;
        qint64 line = 0;
    };
    void LoadFinished(bool loaded);
    void LoadFailedLog(const QString& fileName, int errorNumber, const QString& errorText);
    // "Loading 45% of ..." in the status bar, when the number changes.
    void ShowProgress(const QString& verb, qint64 done, qint64 total, const QString& fileName);
    // A save still running ends first (the window paints and shows its progress meanwhile).
    void WaitForSave();
    // What follows a write: the log and the clean state, or the reason it failed.
    bool SaveWritten(const QString& fileName, bool saved, int errorNumber, const QString& errorText);
    void BackgroundSaveFinished(bool saved);
    LoadResult LoadFileIntoText(const QString& fileName);
    void ShowFileFailed(const QString& reason);
    // Writes the text area to the file behind the hourglass and logs the save.
    bool WriteTextArea(const QString& fileName, int* errorNumber, QString* errorText);
    void txtNotes_Change();
    void txtNotes_SelChange();
    void Slider1_Change(int value);
    void status_PanelClick(const QString& key);
    void mnuOptShowHexChar_Click();
    void mnuViewSyntaxColours_Click();
    void mnuFileSave_Click();
    void AutoSaveToggle();
    void OfferToBreakLongLines();
    void mnuEditBreakLongLines_Click();

    MainWindowServices& m_services;
    TextArea& txtNotes;
    bool m_autoSaveOn = false;
    QSlider* Slider1 = nullptr;
    QCheckBox* chkAutoSave = nullptr;
    QAction* mnuFileAutoSave = nullptr;
    QAction* mnuOptShowHexChar = nullptr;
    QAction* mnuViewSyntaxColours = nullptr;
    QAction* mnuEditBreakLongLines = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QString m_loadError;  // the text area's reason when the last load failed
    QString m_stampedFile;
    FileStamp m_stamp;
    std::optional<PendingLoad> m_pending;
    QShortcut* m_cancelShortcut = nullptr;
    QString m_savingFile;          // the file a save started from the File menu writes
    bool m_saveInBackground = false;
    int m_shownPercent = -1;
};

}  // namespace mirel
