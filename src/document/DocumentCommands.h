#pragma once

#include <QObject>

class QAction;
class QCheckBox;
class QSlider;
class QWidget;

namespace mirel {

class MainWindowServices;
class TextArea;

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
    // Exit steps.
    void StoreTextAreaFont();
    void StoreFontSettings();

    // Shows glbFilename, just chosen in the browser.
    void ShowFile(const QString& fileName);
    // Puts the caret at the start of the 1-based line and brings it into view.
    void GoToLine(qint64 line);
    bool SaveIfModified();
    // Writes the text area to the file (Save As when the name is ""); false when that failed.
    bool SaveTextToFile(const QString& fileName);
    bool SaveAs();
    void ShowCaretPosition();

signals:
    // Save As wrote the text to a new file, which is now glbFilename.
    void savedAs(const QString& fileName);

private:
    enum class LoadResult { Loaded, Declined, Failed };
    LoadResult LoadFileIntoText(const QString& fileName);
    void ShowFileFailed(const QString& reason);
    // Writes the text area to the file behind the hourglass and logs the save.
    bool WriteTextArea(const QString& fileName, int* errorNumber, QString* errorText);
    void txtNotes_Change();
    void txtNotes_SelChange();
    void Slider1_Change(int value);
    void status_PanelClick(const QString& key);
    void mnuOptShowHexChar_Click();
    void mnuFileSave_Click();
    void AutoSaveToggle();

    MainWindowServices& m_services;
    TextArea& txtNotes;
    bool m_autoSaveOn = false;
    QSlider* Slider1 = nullptr;
    QCheckBox* chkAutoSave = nullptr;
    QAction* mnuFileAutoSave = nullptr;
    QAction* mnuOptShowHexChar = nullptr;
};

}  // namespace mirel
