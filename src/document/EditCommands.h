#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace mirel {

class MainWindowServices;
class TextArea;

// The text area's edit commands: its two pop-up menus, the toolbar's cut, copy and paste
// buttons, text wrapping, and text or files dropped on it.
class EditCommands : public QObject {
    Q_OBJECT
public:
    explicit EditCommands(MainWindowServices& services);

    // Start-up step: the stored wrapping.
    void RestoreWordWrap();

private:
    void CreateTextPopups();
    void ConnectToolbar(const char* button, void (TextArea::*command)());
    void SelectAllAndCopy();
    void ReplaceAllByClipboard();
    // False in read-only mode, where nothing may change the text.
    bool Editable() const;
    void mnuEditWrap_Click();
    void txtNotes_MouseDown(Qt::MouseButton button);
    void txtNotes_TextDropped(const QString& text);
    void txtNotes_FilesDropped(const QStringList& files);

    MainWindowServices& m_services;
    TextArea& txtNotes;
    QAction* mnuEditWrap = nullptr;
    QMenu* mnuPopUpTextBox = nullptr;
    QMenu* mnuPopUpText = nullptr;
    QAction* mnuPopUpTextBoxWrapText = nullptr;
};

}  // namespace mirel
