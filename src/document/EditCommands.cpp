/*
 * Wires the text area's editing commands to the Edit menu, two right-click pop-ups and the
 * toolbar's cut, copy and paste buttons. It also handles wrapping, text drops and file drops. Any
 * command that changes the text first asks Editable, which is false in the session's read-only
 * mode. m_pastedOnce makes a paste happen once per command; EditMenuOpening and the toolbar button
 * clear it. The wrap state lives in mnuEditWrap: the pop-up's check copies it, and the stored
 * setting is written only when the session is not being restored.
 */
#include "document/EditCommands.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include "app/ListFiles.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {
QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
}  // namespace

EditCommands::EditCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("EditCommands"));
    mnuEditWrap = NewToggle(this, "mnuEditWrap", QStringLiteral("&Wrap text"), true, &EditCommands::mnuEditWrap_Click);
    mnuOptionsOLEdrag = NewToggle(this, "mnuOptionsOLEdrag", QStringLiteral("Drag and Drop pastes text only"), true,
                                  &EditCommands::mnuOptionsOLEdrag_Click);
    CreateEditMenu();
    CreateTextPopups();
    ConnectToolbar("cmdToolbar4", &TextArea::cut);
    ConnectToolbar("cmdToolbar5", &TextArea::copy);
    if (QAbstractButton* paste = m_services.toolbarButton(QStringLiteral("cmdToolbar6"))) {
        paste->setEnabled(true);
        // The flag is cleared before the click so the paste always happens, and cleared after it
        // so a later menu paste is not blocked.
        connect(paste, &QAbstractButton::clicked, this, [this] {
            m_pastedOnce = false;  // each click is a command of its own
            PasteTextOnce();
            m_pastedOnce = false;
        });
    }
    connect(&txtNotes, &TextArea::mousePressed, this, &EditCommands::txtNotes_MouseDown);
    connect(&txtNotes, &TextArea::textDropped, this, &EditCommands::txtNotes_TextDropped);
    connect(&txtNotes, &TextArea::filesDropped, this, &EditCommands::txtNotes_FilesDropped);
}

// The captions name the keys the text area handles itself (Del, Ctrl+X ...): they are shown
// beside the commands without being taken from the text area.
void EditCommands::CreateEditMenu() {
    QAction* undo = NewCommand(this, "mnuEditUndo", QStringLiteral("&Undo"), [this] {
        // Undo changes the text, so read-only mode turns it into nothing.
        if (Editable())
            txtNotes.undo();
    });
    // Ctrl+Z too, the undo key of every desktop editor.
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // The plain text editor would take Ctrl+Y for redo before the menu sees it.
    if (auto* plain = qobject_cast<QsciScintilla*>(txtNotes.editor()))
        if (QsciCommand* redo = plain->standardCommands()->boundTo(Qt::CTRL | Qt::Key_Y))
            redo->setKey(0);
    NewCommand(this, "mnuEditCut", QStringLiteral("Cu&t     (Shift+Del / Ctrl+X)"), [this] {
        // Focus goes back to the text area first, so the command acts on it after a menu or
        // toolbar click.
        txtNotes.editor()->setFocus();
        txtNotes.cut();
    });
    NewCommand(this, "mnuEditCopy", QStringLiteral("&Copy     (Ctrl+Ins / Ctrl+C)"), [this] {
        txtNotes.editor()->setFocus();
        txtNotes.copy();
    });
    NewCommand(this, "mnuEditPaste", QStringLiteral("&Paste     (Shift+Ins / Ctrl+V)"), &EditCommands::PasteTextOnce);
    NewCommand(this, "mnuEditDelete", QStringLiteral("&Delete\tDel"), [this] { ReplaceSelectionBy(QString()); });
    NewCommand(this, "mnuEditSelectAll", QStringLiteral("Select &All"), &EditCommands::SelectAll)
        ->setShortcut(QKeySequence(Qt::Key_F4));
    NewCommand(this, "mnuEditSelectAndCopy", QStringLiteral("Select All and &Copy"), &EditCommands::SelectAllAndCopy)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    NewCommand(this, "mnuEditSelectAndPaste", QStringLiteral("Select All and &Paste"),
               &EditCommands::ReplaceAllByClipboard)
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
}

void EditCommands::CreateTextPopups() {
    QWidget* window = &m_services.mainWindow();
    mnuPopUpTextBox = NewPopupMenu(window, "mnuPopUpTextBox");
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxSelectAndCopy", QStringLiteral("Select All and Copy"),
                    &EditCommands::SelectAllAndCopy);
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxSendToScrap", QStringLiteral("Send Contents to Scrap Paper"),
                    [this] { emit sendToScrapPaper(txtNotes.text()); });
    mnuPopUpTextBox->addSeparator();
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxPaste", QStringLiteral("Paste Text Here"),
                    [this] { ReplaceSelectionBy(ClipboardText()); });
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxInsertFromScrap",
                    QStringLiteral("Insert Current Scrap Paper Text here"), [this] { ReplaceSelectionBy(ScrapText()); });
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxSelectAndPaste", QStringLiteral("Select All and Paste"),
                    &EditCommands::ReplaceAllByClipboard);
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxReplaceWithScrap",
                    QStringLiteral("Replace with Scrap Paper contents"), [this] {
                        if (Editable())
                            txtNotes.setText(ScrapText());
                    });
    mnuPopUpTextBox->addSeparator();
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxFontSystem", QStringLiteral("View System Font"),
                    [this] { emit fontChoiceRequested(2); });
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxFontCourier", QStringLiteral("View Courier"),
                    [this] { emit fontChoiceRequested(1); });
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxFontMSSansSerif", QStringLiteral("View Variable Width Font"),
                    [this] { emit fontChoiceRequested(0); });
    mnuPopUpTextBoxWrapText = AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxWrapText",
                                              QStringLiteral("Wrap Text"), &EditCommands::mnuPopUpTextBoxWrapText_Click);
    mnuPopUpTextBoxWrapText->setCheckable(true);
    connect(mnuPopUpTextBox, &QMenu::aboutToShow, this, &EditCommands::EditMenuOpening);

    // Shown instead of the first pop-up when text is selected, so its commands act on the
    // selection.
    mnuPopUpText = NewPopupMenu(window, "mnuPopUpText");
    AddPopupCommand(mnuPopUpText, this, "mnuPopUpTextCut", QStringLiteral("Cut"), [this] { txtNotes.cut(); });
    AddPopupCommand(mnuPopUpText, this, "mnuPopUpTextCopy", QStringLiteral("Copy"), [this] { txtNotes.copy(); });
    AddPopupCommand(mnuPopUpText, this, "mnuPopUpTextPaste", QStringLiteral("Paste over Selection"),
                    [this] { ReplaceSelectionBy(ClipboardText()); });
}

void EditCommands::ConnectToolbar(const char* button, void (TextArea::*command)()) {
    QAbstractButton* found = m_services.toolbarButton(QString::fromLatin1(button));
    // A toolbar without this button leaves the command on the menu only.
    if (!found)
        return;
    found->setEnabled(true);
    connect(found, &QAbstractButton::clicked, this, [this, command] {
        txtNotes.editor()->setFocus();
        (txtNotes.*command)();
    });
}

void EditCommands::setScrapTextSource(std::function<QString()> source) { m_scrapText = std::move(source); }

void EditCommands::EditMenuOpening() {
    // While the guard is set, mnuPopUpTextBoxWrapText_Click returns at once, so copying the check
    // does not toggle wrapping a second time.
    m_menuSyncGuard = true;
    mnuPopUpTextBoxWrapText->setChecked(mnuEditWrap->isChecked());
    m_menuSyncGuard = false;
    // Opening the menu starts a new command, so the next paste goes through.
    m_pastedOnce = false;
}

void EditCommands::RestoreWordWrap() {
    SessionState& session = m_services.session();
    // The stored value is read with RestoringSession false. Any value other than "1", a missing
    // one included, means no wrapping.
    session.RestoringSession = false;
    const bool wrap = ReadSetting(session, QStringLiteral("text"), QStringLiteral("wordwrap")) == QLatin1String("1");
    // Set to true while the check changes, so mnuEditWrap_Click does not write back the value just
    // read if it runs. Wrapping is applied directly as well, since setting the check alone may not
    // run that handler.
    session.RestoringSession = true;
    mnuEditWrap->setChecked(wrap);
    txtNotes.setWordWrap(wrap);
    session.RestoringSession = false;
}

void EditCommands::PasteTextOnce() {
    // Focus moves even when nothing is pasted.
    txtNotes.editor()->setFocus();
    if (m_pastedOnce || !Editable())
        return;
    m_pastedOnce = true;
    const QString text = ClipboardText();
    txtNotes.replaceSelection(text);
    WriteLog(QStringLiteral("Pasted text ") + text);
}

void EditCommands::SelectAll() { txtNotes.setSelection(0, txtNotes.length()); }

void EditCommands::SelectAllAndCopy() {
    SelectAll();
    // The clipboard is cleared first, so an empty text leaves it empty instead of holding what was
    // copied before.
    QGuiApplication::clipboard()->clear();
    const QString text = txtNotes.selText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool EditCommands::Editable() const { return !m_services.session().ReadOnlyMode; }

void EditCommands::ReplaceAllByClipboard() {
    if (Editable())
        txtNotes.setText(ClipboardText());
}

void EditCommands::ReplaceSelectionBy(const QString& text) {
    if (Editable())
        txtNotes.replaceSelection(text);
}

// Empty until the main window gives a source.
QString EditCommands::ScrapText() const { return m_scrapText ? m_scrapText() : QString(); }

void EditCommands::mnuEditWrap_Click() {
    txtNotes.setWordWrap(mnuEditWrap->isChecked());
    const SessionState& session = m_services.session();
    // Only the user's changes are stored, never the restore itself.
    if (!session.RestoringSession)
        WriteSetting(session, QStringLiteral("text"), QStringLiteral("wordwrap"), BoolToIni(mnuEditWrap->isChecked()));
}

void EditCommands::mnuPopUpTextBoxWrapText_Click() {
    if (m_menuSyncGuard)
        return;
    // Triggering the menu toggle flips it and runs mnuEditWrap_Click, which applies and stores
    // wrapping. The pop-up's check then copies the result.
    mnuEditWrap->trigger();
    mnuPopUpTextBoxWrapText->setChecked(mnuEditWrap->isChecked());
}

void EditCommands::mnuOptionsOLEdrag_Click() {
    // The notice is shown only when the option is turned on.
    if (!mnuOptionsOLEdrag->isChecked())
        return;
    const SessionState& session = m_services.session();
    ShowNotice(m_services.dialogs(), session.IniFileName, QStringLiteral("DragAndDropPastesTextOnlyHasBeenShown"),
               QStringLiteral("Turning off ") + CrLf + QStringLiteral("Drag and Drop Pastes text only"),
               QStringLiteral("This option allows you to drag and drop multiple files into Mirel. When turned on it "
                              "pastes the contents of the files to the text area, otherwise you only get the link to "
                              "the file"));
}

void EditCommands::txtNotes_MouseDown(Qt::MouseButton button) {
    // Recorded for every button, before the right-button check.
    m_services.session().TextAreaClicked = true;
    if (button != Qt::RightButton)
        return;
    // An empty selection gets the menu that pastes and replaces the whole text; a selection gets
    // cut, copy and paste-over.
    QMenu* popup = txtNotes.selLength() == 0 ? mnuPopUpTextBox : mnuPopUpText;
    popup->popup(QCursor::pos());
}

void EditCommands::txtNotes_TextDropped(const QString& text) {
    // Dropped text goes to the end of the text after a line break, not to the caret or the
    // selection.
    if (Editable())
        txtNotes.appendText(CrLf + text);
}

void EditCommands::txtNotes_FilesDropped(const QStringList& files) {
    if (!Editable())
        return;
    if (!mnuOptionsOLEdrag->isChecked()) {
        // Without pasting contents, a dropped file is its link: the full name, one a line.
        txtNotes.replaceSelection(files.join(CrLf));
        return;
    }
    const QString question =
        QStringLiteral("Copy contents from ") + QString::number(files.size()) + QStringLiteral(" files into Textbox?");
    UserDialogs& dialogs = m_services.dialogs();
    // Anything other than Yes, closing the box included, drops nothing.
    if (dialogs.messageBox(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pasting Text from Files")) !=
        MsgResult::Yes)
        return;
    // Each file is appended in turn as its name, its contents from LoadTextFile and a line break,
    // each set off by CRLF.
    for (const QString& file : files)
        txtNotes.appendText(CrLf + file + CrLf + LoadTextFile(file, dialogs) + CrLf);
}

}  // namespace mirel
