#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace mirel {

class MainWindowServices;
class TextArea;

// The text area's edit commands: the Edit menu's undo, cut, copy, paste, delete and
// select-all commands, its two pop-up menus, the toolbar's cut, copy and paste buttons,
// text wrapping, and text or files dropped on it. The pop-ups exchange text with the
// scrap paper and choose the display font through the main window, which wires them.
class EditCommands : public QObject {
    Q_OBJECT
public:
    explicit EditCommands(MainWindowServices& services);

    // Start-up step: the stored wrapping.
    void RestoreWordWrap();
    // Where the pop-ups read the scrap paper's current page from.
    void setScrapTextSource(std::function<QString()> source);
    // The Edit menu is opening: the pop-up's wrap check follows the menu's, and the next
    // paste is a new command.
    void EditMenuOpening();

    // The main window's paste: once a command, however often the command arrives.
    void PasteTextOnce();

signals:
    // The whole text is to go to the scrap paper's current page, its window shown.
    void sendToScrapPaper(const QString& text);
    // A display font preset was chosen: 0 variable width, 1 fixed width, 2 system.
    void fontChoiceRequested(int choice);

private:
    void CreateEditMenu();
    void CreateTextPopups();
    void ConnectToolbar(const char* button, void (TextArea::*command)());
    void SelectAll();
    void SelectAllAndCopy();
    void ReplaceAllByClipboard();
    void ReplaceSelectionBy(const QString& text);
    QString ScrapText() const;
    // False in read-only mode, where nothing may change the text.
    bool Editable() const;
    void mnuEditWrap_Click();
    void mnuPopUpTextBoxWrapText_Click();
    void mnuOptionsOLEdrag_Click();
    void txtNotes_MouseDown(Qt::MouseButton button);
    void txtNotes_TextDropped(const QString& text);
    void txtNotes_FilesDropped(const QStringList& files);

    MainWindowServices& m_services;
    TextArea& txtNotes;
    std::function<QString()> m_scrapText;
    QAction* mnuEditWrap = nullptr;
    QAction* mnuOptionsOLEdrag = nullptr;
    QMenu* mnuPopUpTextBox = nullptr;
    QMenu* mnuPopUpText = nullptr;
    QAction* mnuPopUpTextBoxWrapText = nullptr;
    bool m_pastedOnce = false;
    bool m_menuSyncGuard = false;  // the pop-up's wrap check is being set to the menu's
};

}  // namespace mirel
