#include "document/EditCommands.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

#include "app/ListFiles.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modConfig.h"
#include "document/TextArea.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

EditCommands::EditCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("EditCommands"));
    mnuEditWrap = NewToggle(this, "mnuEditWrap", QStringLiteral("&Wrap text"), true, &EditCommands::mnuEditWrap_Click);
    CreateTextPopups();
    ConnectToolbar("cmdToolbar4", &TextArea::cut);
    ConnectToolbar("cmdToolbar5", &TextArea::copy);
    ConnectToolbar("cmdToolbar6", &TextArea::paste);
    connect(&txtNotes, &TextArea::mousePressed, this, &EditCommands::txtNotes_MouseDown);
    connect(&txtNotes, &TextArea::textDropped, this, &EditCommands::txtNotes_TextDropped);
    connect(&txtNotes, &TextArea::filesDropped, this, &EditCommands::txtNotes_FilesDropped);
}

void EditCommands::CreateTextPopups() {
    QWidget* window = &m_services.mainWindow();
    mnuPopUpTextBox = NewPopupMenu(window, "mnuPopUpTextBox");
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxSelectAndCopy", QStringLiteral("Select All and Copy"),
                    &EditCommands::SelectAllAndCopy);
    mnuPopUpTextBox->addSeparator();
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxPaste", QStringLiteral("Paste Text Here"),
                    [this] { txtNotes.paste(); });
    AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxSelectAndPaste", QStringLiteral("Select All and Paste"),
                    &EditCommands::ReplaceAllByClipboard);
    mnuPopUpTextBox->addSeparator();
    mnuPopUpTextBoxWrapText = AddPopupCommand(mnuPopUpTextBox, this, "mnuPopUpTextBoxWrapText",
                                              QStringLiteral("Wrap Text"), [this] { mnuEditWrap->trigger(); });
    mnuPopUpTextBoxWrapText->setCheckable(true);
    connect(mnuPopUpTextBox, &QMenu::aboutToShow, this,
            [this] { mnuPopUpTextBoxWrapText->setChecked(mnuEditWrap->isChecked()); });

    mnuPopUpText = NewPopupMenu(window, "mnuPopUpText");
    AddPopupCommand(mnuPopUpText, this, "mnuPopUpTextCut", QStringLiteral("Cut"), [this] { txtNotes.cut(); });
    AddPopupCommand(mnuPopUpText, this, "mnuPopUpTextCopy", QStringLiteral("Copy"), [this] { txtNotes.copy(); });
    AddPopupCommand(mnuPopUpText, this, "mnuPopUpTextPaste", QStringLiteral("Paste over Selection"),
                    [this] { txtNotes.paste(); });
}

void EditCommands::ConnectToolbar(const char* button, void (TextArea::*command)()) {
    QAbstractButton* found = m_services.toolbarButton(QString::fromLatin1(button));
    if (!found)
        return;
    found->setEnabled(true);
    connect(found, &QAbstractButton::clicked, this, [this, command] {
        txtNotes.editor()->setFocus();
        (txtNotes.*command)();
    });
}

void EditCommands::RestoreWordWrap() {
    SessionState& session = m_services.session();
    session.RestoringSession = false;
    const bool wrap = ReadSetting(session, QStringLiteral("text"), QStringLiteral("wordwrap")) == QLatin1String("1");
    session.RestoringSession = true;
    mnuEditWrap->setChecked(wrap);
    txtNotes.setWordWrap(wrap);
    session.RestoringSession = false;
}

void EditCommands::SelectAllAndCopy() {
    txtNotes.setSelection(0, txtNotes.length());
    QGuiApplication::clipboard()->setText(txtNotes.selText());
}

bool EditCommands::Editable() const { return !m_services.session().ReadOnlyMode; }

void EditCommands::ReplaceAllByClipboard() {
    if (Editable())
        txtNotes.setText(QGuiApplication::clipboard()->text());
}

void EditCommands::mnuEditWrap_Click() {
    txtNotes.setWordWrap(mnuEditWrap->isChecked());
    const SessionState& session = m_services.session();
    if (!session.RestoringSession)
        WriteSetting(session, QStringLiteral("text"), QStringLiteral("wordwrap"), BoolToIni(mnuEditWrap->isChecked()));
}

void EditCommands::txtNotes_MouseDown(Qt::MouseButton button) {
    m_services.session().TextAreaClicked = true;
    if (button != Qt::RightButton)
        return;
    QMenu* popup = txtNotes.selLength() == 0 ? mnuPopUpTextBox : mnuPopUpText;
    popup->popup(QCursor::pos());
}

void EditCommands::txtNotes_TextDropped(const QString& text) {
    if (Editable())
        txtNotes.appendText(CrLf + text);
}

void EditCommands::txtNotes_FilesDropped(const QStringList& files) {
    if (!Editable())
        return;
    const QString question =
        QStringLiteral("Copy contents from ") + QString::number(files.size()) + QStringLiteral(" files into Textbox?");
    UserDialogs& dialogs = m_services.dialogs();
    if (dialogs.messageBox(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pasting Text from Files")) !=
        MsgResult::Yes)
        return;
    for (const QString& file : files)
        txtNotes.appendText(CrLf + file + CrLf + LoadTextFile(file, dialogs) + CrLf);
}

}  // namespace mirel
