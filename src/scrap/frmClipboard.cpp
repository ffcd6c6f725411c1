/*
 * Runs the scrap paper window: a tab bar over one text area, where each tab's text lives in a file
 * of its own and only the selected tab's text is loaded. Switching tabs first writes the shown
 * text back to its file and refuses to switch if that fails. m_current names the tab whose text is
 * in the area, and m_tabs holds the definitions in the tab bar's order. Start-up reads the
 * definitions and shows the first tab, and Form_Unload, run once on closing, stores the position,
 * the shown text and the definitions.
 */
#include "scrap/frmClipboard.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/FormPosition.h"
#include "app/ListFiles.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "search/modFiles.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {
const QString TabNameTitle = QStringLiteral("Rename Tab");
}  // namespace

frmClipboard::frmClipboard(MainWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services) {
    setObjectName(QStringLiteral("frmClipboard"));
    setWindowTitle(QStringLiteral("Scrap Paper for Mirel"));
    setAttribute(Qt::WA_DeleteOnClose);
    tabClip = new QTabBar(this);
    tabClip->setObjectName(QStringLiteral("tabClip"));
    tabClip->setAccessibleName(QStringLiteral("Scrap paper tabs"));
    tabClip->setContextMenuPolicy(Qt::CustomContextMenu);
    txtClip = new TextArea(this);
    txtClip->setObjectName(QStringLiteral("txtClip"));
    txtClip->setAccessibleName(QStringLiteral("Scrap paper text"));
    // The text area's inner widgets get the same accessible name, so screen readers announce them
    // too.
    for (QWidget* editor : txtClip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        editor->setAccessibleName(QStringLiteral("Scrap paper text"));
    // The scrap paper is the program's own file: any character may go in, as UTF-8.
    txtClip->setConversionQuestion([](const QString&) { return true; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(tabClip);
    // Stretch factor 1 gives all spare height to the text.
    layout->addWidget(txtClip, 1);
    CreatePopups();
    // Form_Load runs only after this connection, and FillTabs blocks signals, so tabClip_Click
    // does not fire during start-up.
    connect(tabClip, &QTabBar::currentChanged, this, &frmClipboard::tabClip_Click);
    // Right-clicking the tab bar opens the tab menu at the clicked point, mapped to screen
    // coordinates.
    connect(tabClip, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupTabs->popup(tabClip->mapToGlobal(at)); });
    connect(txtClip, &TextArea::mousePressed, this, &frmClipboard::txtClip_MouseDown);
    connect(txtClip, &TextArea::textDropped, this, &frmClipboard::txtClip_TextDropped);
    connect(txtClip, &TextArea::filesDropped, this, &frmClipboard::txtClip_FilesDropped);
    Form_Load();
}

void frmClipboard::CreatePopups() {
    popupTabs = NewPopupMenu(this, "popupTabs");
    AddPopupCommand(popupTabs, this, "popupTabsAdd", QStringLiteral("Insert a Tab"), &frmClipboard::popupTabsAdd_Click);
    AddPopupCommand(popupTabs, this, "popupTabsRemove", QStringLiteral("Remove this tab"),
                    &frmClipboard::popupTabsRemove_Click);
    AddPopupCommand(popupTabs, this, "mnuTabsRename", QStringLiteral("Rename this Tab"),
                    &frmClipboard::mnuTabsRename_Click);
    popupTabs->addSeparator();
    AddPopupCommand(popupTabs, this, "mnuDEBUG", QStringLiteral("DEBUG - dump globals to scratch pad"),
                    &frmClipboard::mnuDEBUG_Click);
    AddPopupCommand(popupTabs, this, "mnuTabDockWindow", QStringLiteral("Dock Scratch Pad Window to Mirel"), [] {})
        ->setEnabled(false);

    popupClip = NewPopupMenu(this, "popupClip");
    AddPopupCommand(popupClip, this, "mnuClipUndo", QStringLiteral("Undo"), [this] { txtClip->undo(); });
    popupClip->addSeparator();
    AddPopupCommand(popupClip, this, "mnuClipCut", QStringLiteral("Cut"), [this] { txtClip->cut(); });
    AddPopupCommand(popupClip, this, "mnuClipCopy", QStringLiteral("Copy"), [this] { txtClip->copy(); });
    AddPopupCommand(popupClip, this, "mnuClipPaste", QStringLiteral("Paste"), [this] { txtClip->paste(); });
    popupClip->addSeparator();
    // Selects from position 0 to the text's length, which is the whole text.
    AddPopupCommand(popupClip, this, "mnuClipSelectAll", QStringLiteral("Select All"),
                    [this] { txtClip->setSelection(0, txtClip->length()); });
    AddPopupCommand(popupClip, this, "mnuClipSelectAndCopy", QStringLiteral("Select All and Copy"),
                    &frmClipboard::mnuClipSelectAndCopy_Click);
    AddPopupCommand(popupClip, this, "mnuClipSendToMirel", QStringLiteral("Send Text back to Mirel Window"),
                    &frmClipboard::mnuClipSendToMirel_Click);
    // Copies the main window's whole text over the shown tab's text.
    AddPopupCommand(popupClip, this, "mnuClipGetFromMirel", QStringLiteral("Get Mirel Window contents"),
                    [this] { SetScrapText(m_services.textArea().text()); });
    popupClip->addSeparator();
    AddPopupCommand(popupClip, this, "mnuClipClear", QStringLiteral("Clear this Clipboard"),
                    [this] { SetScrapText(QString()); });
    AddPopupCommand(popupClip, this, "mnuClipLoad", QStringLiteral("Load a Text File"), [] {})->setEnabled(false);
    AddPopupCommand(popupClip, this, "mnuClipSave", QStringLiteral("Save this Clipboard as a File"), [] {})
        ->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Opening and closing.

void frmClipboard::Form_Load() {
    m_scratchIni = ScratchIniPath();
    // The position comes from the session's own ini file, not from scratch.ini.
    RestoreFormPosition(this, m_services.session().IniFileName, true);
    // An unreadable or empty definitions file yields the three default tabs, so at least one tab
    // always exists.
    m_tabs = LoadTabDefinitions(m_scratchIni);
    FillTabs();
    // m_current is already 0, which matches the tab bar's first tab after FillTabs.
    ShowTab(0);
}

void frmClipboard::FillTabs() {
    // Signals are blocked so that removing and adding tabs does not call tabClip_Click while the
    // bar and m_tabs disagree.
    const QSignalBlocker quiet(tabClip);
    while (tabClip->count() > 0)
        tabClip->removeTab(0);
    for (const ScrapTab& tab : m_tabs)
        tabClip->addTab(tab.name);
}

void frmClipboard::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // Accepting lets the close go on. The window then deletes itself, and ScrapCommands' pointer
    // to it turns null.
    event->accept();
}

void frmClipboard::showEvent(QShowEvent* event) {
    // A window opened hidden only to read or set text never reaches here.
    m_everShown = true;
    QWidget::showEvent(event);
}

void frmClipboard::Form_Unload() {
    // Both CloseScrapPaper and closeEvent call this, and the flag stops the second call.
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_everShown)
        SaveFormPosition(this, m_services.session().IniFileName);
    // The text shown is kept as well: closing never loses what was typed.
    SaveShownTab();
    // Names are copied back from the tab bar, bounded by both counts.
    for (int index = 0; index < tabClip->count() && index < m_tabs.size(); ++index)
        m_tabs[index].name = tabClip->tabText(index);
    QString error;
    if (!SaveTabDefinitions(m_scratchIni, m_tabs, QDateTime::currentDateTime(), &error))
        WriteLog(QStringLiteral("Cant Save the file ") + m_scratchIni + QStringLiteral(" Err#") + error);
}

// ---------------------------------------------------------------------------------------
// Tabs.

QString frmClipboard::ScrapText() const { return txtClip->text(); }

void frmClipboard::SetScrapText(const QString& text) { txtClip->setText(text); }

void frmClipboard::tabClip_Click(int index) {
    // A negative index comes from an empty bar. The same index comes back when the selection is
    // put back after a failed save.
    if (index == m_current || index < 0)
        return;
    if (!SaveShownTab()) {
        const QSignalBlocker quiet(tabClip);
        // Signals are blocked so that putting the tab back does not run this handler again.
        tabClip->setCurrentIndex(m_current);  // stays where the text is
        return;
    }
    ShowTab(index);
}

bool frmClipboard::SaveShownTab() {
    // A tab without a file, or an index past the list, has nothing to store and counts as saved.
    if (m_current >= m_tabs.size() || m_tabs[m_current].file.isEmpty())
        return true;
    const QString& file = m_tabs[m_current].file;
    int errorNumber = 0;
    QString errorText;
    if (txtClip->saveFile(file, &errorNumber, &errorText))
        return true;
    const QString message = QStringLiteral("Cant Save the file ") + file;
    WriteLog(message + QStringLiteral(" Err#") + ErrorText(errorNumber, errorText));
    // CrLf puts the error text on a line of its own under the message.
    m_services.dialogs().inform(message + CrLf + errorText);
    return false;
}

void frmClipboard::ShowTab(int index) {
    m_current = index;
    // An index past the list shows an empty text.
    const QString file = index < m_tabs.size() ? m_tabs[index].file : QString();
    // The area is cleared first, so a missing or unreadable file leaves it empty instead of
    // showing the previous tab's text.
    txtClip->clear();
    if (!file.isEmpty() && QFileInfo::exists(file))
        txtClip->loadFile(file);  // an unreadable file leaves the text empty
    if (index < m_tabs.size())
        ApplyStatusColour(m_tabs[index].status);
}

void frmClipboard::ApplyStatusColour(const QString& status) {
    // Any other status, including an empty one, keeps the current colour.
    if (status == QLatin1String("LOCKED"))
        txtClip->setBackColor(palette().color(QPalette::Button));
    else if (status == QLatin1String("FREE"))
        txtClip->setBackColor(QColor(255, 255, 216));
    else if (status == QLatin1String("APPEND"))
        txtClip->setBackColor(Qt::white);
}

// The name for a new or renamed tab; "" when none was given or it cannot be kept.
QString frmClipboard::AskTabName() {
    UserDialogs& dialogs = m_services.dialogs();
    const QString name = dialogs.inputBox(QStringLiteral("Enter the name of the Tab"), TabNameTitle, QString(), {});
    // An empty answer is passed through unchecked, and callers treat it as no name chosen.
    if (name.isEmpty() || IsValidTabName(name))
        return name;
    // A comma would split the name across fields when the definitions are written.
    dialogs.messageBox(QStringLiteral("A tab name cannot hold a comma: ") + name, MsgButtons::Ok, MsgIcon::Information,
                       TabNameTitle);
    return {};
}

void frmClipboard::popupTabsAdd_Click() {
    const QString name = AskTabName();
    if (name.isEmpty())
        return;
    // The new tab gets a file that no tab uses and that does not exist on disk, plus an empty
    // status. It is added at the end without being shown.
    m_tabs.append({name, NewTabFile(m_tabs), QString()});
    const QSignalBlocker quiet(tabClip);
    tabClip->addTab(name);
}

void frmClipboard::popupTabsRemove_Click() {
    // The text needs a tab to be kept in.
    if (m_tabs.size() <= 1) {
        // Removing the last tab is refused with a beep.
        m_services.dialogs().beep();
        return;
    }
    // The tab's text stays in its file, which no later tab takes over.
    SaveShownTab();
    const int removed = m_current;
    m_tabs.removeAt(removed);
    {
        const QSignalBlocker quiet(tabClip);
        tabClip->removeTab(removed);
        // The tab that slides into the removed place becomes current, or else the new last one.
        // Removing index 2 of three shows index 1; removing index 0 shows the old second tab, now
        // at index 0.
        tabClip->setCurrentIndex(std::min<int>(removed, m_tabs.size() - 1));
    }
    // ShowTab is called directly because the bar's signals were blocked, and it also resets
    // m_current.
    ShowTab(tabClip->currentIndex());
}

void frmClipboard::mnuTabsRename_Click() {
    const QString name = AskTabName();
    // Nothing changes if the name was cancelled or rejected.
    if (name.isEmpty() || m_current >= m_tabs.size())
        return;
    tabClip->setTabText(m_current, name);
    m_tabs[m_current].name = name;
}

// Replaces the shown text with the tab count and each tab's file, name and status.
void frmClipboard::mnuDEBUG_Click() { SetScrapText(DebugListing(m_tabs)); }

// ---------------------------------------------------------------------------------------
// The text.

void frmClipboard::mnuClipSelectAndCopy_Click() {
    // The whole text is selected in the area as well as copied.
    txtClip->setSelection(0, txtClip->length());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txtClip->selText());
}

void frmClipboard::mnuClipSendToMirel_Click() {
    // In read-only mode nothing may change the main text.
    if (m_services.session().ReadOnlyMode) {
        m_services.dialogs().beep();
        return;
    }
    // Replaces the main window's whole text.
    m_services.textArea().setText(ScrapText());
}

void frmClipboard::txtClip_MouseDown(Qt::MouseButton button) {
    // Only a right press opens the text menu, at the cursor's screen position.
    if (button == Qt::RightButton)
        popupClip->popup(QCursor::pos());
}

// Dropped text starts on a new line after what is already there.
void frmClipboard::txtClip_TextDropped(const QString& text) { txtClip->appendText(CrLf + text); }

void frmClipboard::txtClip_FilesDropped(const QStringList& files) {
    UserDialogs& dialogs = m_services.dialogs();
    if (files.size() == 1) {
        const QString text = LoadTextFile(files.first(), dialogs);
        // A single file dropped on a non-empty area is appended, with line breaks before and after
        // it.
        if (txtClip->length() > 0) {
            txtClip->appendText(CrLf + text + CrLf);
            return;
        }
        // In an empty area the file's text replaces everything, and the tab takes the file's name.
        SetScrapText(text + CrLf);
        // A name the definitions file could not hold keeps the tab's own.
        if (const QString name = FileNameOf(files.first()); IsValidTabName(name) && m_current < m_tabs.size()) {
            tabClip->setTabText(m_current, name);
            m_tabs[m_current].name = name;
        }
        return;
    }
    // Several files need a yes first; three files ask "Copy contents from 3 files into Textbox?".
    const QString question =
        QStringLiteral("Copy contents from ") + QString::number(files.size()) + QStringLiteral(" files into Textbox?");
    if (dialogs.messageBox(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pasting Text from Files")) !=
        MsgResult::Yes)
        return;
    // Each file's text is added in drop order, between line breaks.
    for (const QString& file : files)
        txtClip->appendText(CrLf + LoadTextFile(file, dialogs) + CrLf);
}

}  // namespace mirel
