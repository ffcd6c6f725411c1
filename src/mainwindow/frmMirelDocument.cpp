// The text area's events: showing a file, the caret status, saving and auto-save.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "mainwindow/frmMirel.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "document/DocumentLogic.h"
#include "document/TextArea.h"
#include "search/modFiles.h"
#include "ui/BusyCursor.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

const QString CrLf = QStringLiteral("\r\n");

}  // namespace

void frmMirel::CreateTextArea() {
    txtNotes = new TextArea(m_inner);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    // Until a font is chosen, text shows in the desktop's fixed-width font: columns line up.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    txtNotes->setFontName(fixed.family());
    // pointSizeF() is -1 when the system font is sized in pixels, so 10 points is used in that
    // case.
    txtNotes->setFontSize(fixed.pointSizeF() > 0 ? fixed.pointSizeF() : 10);
    connect(txtNotes, &TextArea::textChanged, this, &frmMirel::txtNotes_Change);
    connect(txtNotes, &TextArea::selectionChanged, this, &frmMirel::txtNotes_SelChange);
    // A key press is sent to the same handler as a selection change, so the caret status in the
    // status bar follows cursor keys as well as clicks.
    connect(txtNotes, &TextArea::keyPressed, this, &frmMirel::txtNotes_SelChange);
    connect(txtNotes, &TextArea::mousePressed, this, &frmMirel::txtNotes_MouseDown);
    connect(txtNotes, &TextArea::textDropped, this, &frmMirel::txtNotes_TextDropped);
    connect(txtNotes, &TextArea::filesDropped, this, &frmMirel::txtNotes_FilesDropped);
    connect(m_status, &StatusPanels::panelClicked, this, &frmMirel::status_PanelClick);

    Slider1 = new QSlider(Qt::Horizontal, frameToolbar);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // The slider works in whole points from 6 to 72. Its value is set before valueChanged is
    // connected, so creating it does not call Slider1_Change.
    Slider1->setRange(6, 72);
    Slider1->setValue(qRound(txtNotes->fontSize()));
    // Example: the slider starts at 8*28+12 = 236 pixels and is 120 wide, so it ends at 356. The
    // check box below starts at 8*28+144 = 368, leaving a 12 pixel gap.
    Slider1->setGeometry(8 * 28 + 12, 4, 120, 22);
    connect(Slider1, &QSlider::valueChanged, this, &frmMirel::Slider1_Change);
    chkAutoSave = new QCheckBox(QStringLiteral("Auto Save when editing"), frameToolbar);
    chkAutoSave->setObjectName(QStringLiteral("chkAutoSave"));
    chkAutoSave->setGeometry(8 * 28 + 144, 4, 200, 22);
    // clicked fires only on a user click, not on setChecked. AutoSaveToggle flips m_autoSaveOn
    // itself rather than reading the box's state.
    connect(chkAutoSave, &QCheckBox::clicked, this, &frmMirel::AutoSaveToggle);

    cmdToolbar[0]->setEnabled(true);
    connect(cmdToolbar[0], &QToolButton::clicked, this, &frmMirel::mnuFileSave_Click);
}

// This must run before CreateFileMenus, which inserts its items before mnuFileSave and adds to
// mnuOptions.
void frmMirel::CreateDocumentMenus() {
    mnuFileSave = new QAction(QStringLiteral("&Save"), this);
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setShortcut(QKeySequence::Save);
    connect(mnuFileSave, &QAction::triggered, this, &frmMirel::mnuFileSave_Click);
    mnuFileSaveAs = new QAction(QStringLiteral("Save &As"), this);
    mnuFileSaveAs->setObjectName(QStringLiteral("mnuFileSaveAs"));
    mnuFileSaveAs->setShortcut(QKeySequence::SaveAs);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmMirel::SaveAs);
    mnuFileAutoSave = new QAction(QStringLiteral("AUTOSAVE WHEN EDITING - NO PROMPTS"), this);
    mnuFileAutoSave->setObjectName(QStringLiteral("mnuFileAutoSave"));
    mnuFileAutoSave->setCheckable(true);
    // The menu item and the toolbar check box share one handler, which keeps both in step.
    connect(mnuFileAutoSave, &QAction::triggered, this, &frmMirel::AutoSaveToggle);
    // value(0) is null when the File menu is empty. Inserting before a null action appends, so the
    // order Save, Save As, separator, auto-save, separator holds either way.
    QAction* first = mnuFile->actions().value(0);
    mnuFile->insertActions(first, {mnuFileSave, mnuFileSaveAs});
    mnuFile->insertSeparator(first);
    mnuFile->insertAction(first, mnuFileAutoSave);
    mnuFile->insertSeparator(first);

    mnuView->addSeparator();
    mnuEditWrap = mnuView->addAction(QStringLiteral("&Wrap text"));
    mnuEditWrap->setObjectName(QStringLiteral("mnuEditWrap"));
    mnuEditWrap->setCheckable(true);
    mnuEditWrap->setChecked(true);
    connect(mnuEditWrap, &QAction::triggered, this, &frmMirel::mnuEditWrap_Click);
    // CreateTextPopups needs mnuEditWrap to exist already, because its Wrap Text item and its
    // aboutToShow refresh use it.
    CreateTextPopups();

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptShowHexChar = mnuOptions->addAction(QStringLiteral("Show &ASCII value of current letter in status bar"));
    mnuOptShowHexChar->setObjectName(QStringLiteral("mnuOptShowHexChar"));
    mnuOptShowHexChar->setCheckable(true);
    connect(mnuOptShowHexChar, &QAction::triggered, this, &frmMirel::mnuOptShowHexChar_Click);
}

// ---------------------------------------------------------------------------------------
// Showing a file.

void frmMirel::ShowSelectedFile(int index) {
    // Pending edits are saved, or the user is asked, before switching. If saving fails, the list
    // is moved back to the current file and nothing else changes.
    if (!SaveIfModified()) {
        File1->selectFile(FileNameOf(m_session.glbFilename));  // stay on the file that could not be saved
        return;
    }
    m_session.FindEnd = 0;
    // A negative index means no file is selected. The file name is dropped, but the text area
    // keeps whatever it showed.
    if (index < 0) {
        m_session.glbFilename.clear();
        return;
    }
    txtNotes->clear();
    // The directory gets a trailing separator so the join below gives a full path, e.g.
    // "/home/notes" plus "a.txt" gives "/home/notes/a.txt".
    if (!m_session.glbPathname.endsWith(PathSeparator))
        m_session.glbPathname += PathSeparator;
    m_session.glbFilename = m_session.glbPathname + File1->entry(index);
    setWindowTitle(QStringLiteral("Mirel - ") + m_session.glbFilename);
    UpdateStatusBar();
    // A declined large file is already cleared by LoadFileIntoText, so only a failed read shows
    // the error text.
    if (LoadFileIntoText(m_session.glbFilename) == LoadResult::Failed)
        ShowFileFailed(QStringLiteral("cannot be read"));
    // This is reset after every path above, so the text just shown (or the failure message) is not
    // seen as an unsaved edit by SaveIfModified.
    m_session.TextModified = false;
}

// The file name is cleared here. A later Save then goes to SaveAs through SaveTextToFile, and
// txtNotes_SelChange stops updating the caret status.
void frmMirel::ShowFileFailed(const QString& reason) {
    WriteLog(QStringLiteral("Err#0 = ") + reason + QStringLiteral(" displaying file '") + m_session.glbFilename +
             QLatin1Char('\''));
    m_dialogs.beep();
    txtNotes->setText(QStringLiteral("Cant Open ") + m_session.glbFilename);
    m_session.glbFilename.clear();
    UpdateStatusBar();
    // This appends to the title that ShowSelectedFile has just set.
    setWindowTitle(windowTitle() + QStringLiteral(" (cant read file)"));
    m_session.TextModified = false;
}

frmMirel::LoadResult frmMirel::LoadFileIntoText(const QString& fileName) {
    // The limit is 0 when the Options/MaxFileSizeInKB setting is missing or not an integer.
    const int limit = IniInteger(ReadSetting("Options", "MaxFileSizeInKB")).value_or(0);
    // A question is asked only when LargeFileQuestion returns one for this length and limit. Any
    // answer but Yes leaves the area empty, with no file current.
    if (const auto question = LargeFileQuestion(fileName, SafeFileLength(fileName), limit)) {
        if (m_dialogs.messageBox(*question, MsgButtons::YesNo, MsgIcon::Question,
                                 QStringLiteral("Proceed with Text View")) != MsgResult::Yes) {
            UpdateStatusBar();
            m_session.glbFilename.clear();
            txtNotes->clear();
            return LoadResult::Declined;
        }
    }
    // The busy cursor lasts until the function returns, covering the read and any notice.
    BusyCursor busy;
    int errorNumber = 0;
    QString errorText;
    // The error number and text filled in by loadFile go only to the log. The caller shows the
    // user a general message.
    if (!txtNotes->loadFile(fileName, &errorNumber, &errorText)) {
        WriteLog(QStringLiteral("Err#") + QString::number(errorNumber) + QLatin1Char('=') + errorText +
                 QStringLiteral("  error occurred loading ") + fileName);
        return LoadResult::Failed;
    }
    if (txtNotes->isRich())
        ShowNotice(m_dialogs, m_session.IniFileName, QStringLiteral("DispayAsRTFHasBeenShown"),
                   QStringLiteral("Viewing RTF Files"),
                   QStringLiteral("Although Mirel displays Rich Text Files in their native format, you will not be "
                                  "able to edit them correctly in RTF mode"));
    m_session.TextModified = false;
    return LoadResult::Loaded;
}

// The browser is moved to the file's folder and the file is selected there. It returns false only
// when the file cannot be found in the refreshed list.
bool frmMirel::OpenFileByPath(const QString& fileName) {
    m_session.TextAreaClicked = false;
    m_session.FindEnd = 0;
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    const QString directory = DirectoryOf(absolute);
    const QString name = FileNameOf(absolute);
    if (PathListShown()) {
        QList<QTreeWidgetItem*> found = lstPath->findItems(directory, Qt::MatchExactly);
        // In path-list mode a folder that is not in the list yet is added as a new entry. It is
        // not written to the list file here.
        QTreeWidgetItem* entry = found.isEmpty() ? new QTreeWidgetItem(lstPath, {directory}) : found.first();
        lstPath->setCurrentItem(entry);
        lstPath_Click();
    } else {
        dirAllPath->setPath(directory);
        dirAllPath_Click();
    }
    if (!File1->revealFile(name)) {
        WriteLog(QStringLiteral("Power Search Results: user doubleclicked on a file reference, but I Cant find ") + name +
                 QStringLiteral(" in ") + directory);
        return false;
    }
    // ShowSelectedFile can still keep the old file if saving it fails, yet this returns true.
    ShowSelectedFile(File1->listIndex());
    raise();
    activateWindow();
    return true;
}

void frmMirel::ShowCaretPosition() {
    m_status->setPanelText(QStringLiteral("Status"), QStringLiteral("Editing File"));
    const qint64 length = txtNotes->length();
    const qint64 position = txtNotes->selStart();
    const int lines = txtNotes->lineFromPosition(length) + 1;
    const int line = txtNotes->lineFromPosition(position) + 1;
    m_status->setPanelText(QStringLiteral("Total"),
                           CaretPositionText(position, length, line, lines, m_session.ShowAsciiChar,
                                             txtNotes->characterAt(position)));
}

// ---------------------------------------------------------------------------------------
// Text area events.

void frmMirel::txtNotes_Change() { m_session.TextModified = true; }

void frmMirel::txtNotes_SelChange() {
    // With no file shown (a directory listing, or a failed read), the caret status is left as it
    // is.
    if (!m_session.glbFilename.isEmpty())
        ShowCaretPosition();
}

void frmMirel::CreateTextPopups() {
    mnuPopUpTextBox = new QMenu(this);
    mnuPopUpTextBox->setObjectName(QStringLiteral("mnuPopUpTextBox"));
    // Each action's connection uses its menu as the context object, so the handler lambdas go away
    // with the menu.
    const auto add = [](QMenu* menu, const char* name, const QString& text, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, menu, handler);
        return action;
    };
    add(mnuPopUpTextBox, "mnuPopUpTextBoxSelectAndCopy", QStringLiteral("Select All and Copy"),
        [this] { SelectAllAndCopy(); });
    mnuPopUpTextBox->addSeparator();
    add(mnuPopUpTextBox, "mnuPopUpTextBoxPaste", QStringLiteral("Paste Text Here"), [this] { txtNotes->paste(); });
    add(mnuPopUpTextBox, "mnuPopUpTextBoxSelectAndPaste", QStringLiteral("Select All and Paste"),
        [this] { ReplaceAllByClipboard(); });
    mnuPopUpTextBox->addSeparator();
    // The popup item triggers the View menu's Wrap item, so mnuEditWrap_Click does the work. The
    // popup's own check mark is copied from it each time the menu opens.
    mnuPopUpTextBoxWrapText = add(mnuPopUpTextBox, "mnuPopUpTextBoxWrapText", QStringLiteral("Wrap Text"),
                                  [this] { mnuEditWrap->trigger(); });
    mnuPopUpTextBoxWrapText->setCheckable(true);
    connect(mnuPopUpTextBox, &QMenu::aboutToShow, this,
            [this] { mnuPopUpTextBoxWrapText->setChecked(mnuEditWrap->isChecked()); });

    mnuPopUpText = new QMenu(this);
    mnuPopUpText->setObjectName(QStringLiteral("mnuPopUpText"));
    add(mnuPopUpText, "mnuPopUpTextCut", QStringLiteral("Cut"), [this] { txtNotes->cut(); });
    add(mnuPopUpText, "mnuPopUpTextCopy", QStringLiteral("Copy"), [this] { txtNotes->copy(); });
    add(mnuPopUpText, "mnuPopUpTextPaste", QStringLiteral("Paste over Selection"), [this] { txtNotes->paste(); });

    // Buttons 4, 5 and 6 run cut, copy and paste through a member pointer. Focus is moved back to
    // the editor before the command runs.
    const auto toolbar = [this](int index, void (TextArea::*command)()) {
        cmdToolbar[index]->setEnabled(true);
        connect(cmdToolbar[index], &QToolButton::clicked, this, [this, command] {
            txtNotes->editor()->setFocus();
            (txtNotes->*command)();
        });
    };
    toolbar(4, &TextArea::cut);
    toolbar(5, &TextArea::copy);
    toolbar(6, &TextArea::paste);
}

void frmMirel::SelectAllAndCopy() {
    // The whole text stays selected after copying.
    txtNotes->setSelection(0, txtNotes->length());
    QGuiApplication::clipboard()->setText(txtNotes->selText());
}

void frmMirel::ReplaceAllByClipboard() { txtNotes->setText(QGuiApplication::clipboard()->text()); }

void frmMirel::txtNotes_MouseDown(Qt::MouseButton button) {
    // Any button marks the text area as clicked. Only the right button opens a menu: the edit menu
    // when text is selected, the other one when not.
    m_session.TextAreaClicked = true;
    if (button != Qt::RightButton)
        return;
    QMenu* popup = txtNotes->selLength() == 0 ? mnuPopUpTextBox : mnuPopUpText;
    popup->popup(QCursor::pos());
}

// Dropped text always starts on a new line after the existing text.
void frmMirel::txtNotes_TextDropped(const QString& text) { txtNotes->appendText(CrLf + text); }

void frmMirel::txtNotes_FilesDropped(const QStringList& files) {
    const QString question =
        QStringLiteral("Copy contents from ") + QString::number(files.size()) + QStringLiteral(" files into Textbox?");
    if (m_dialogs.messageBox(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pasting Text from Files")) !=
        MsgResult::Yes)
        return;
    for (const QString& file : files)
        txtNotes->appendText(CrLf + file + CrLf + LoadTextFile(file, m_dialogs) + CrLf);
}

void frmMirel::Slider1_Change(int value) {
    txtNotes->setFontSize(value);
    Slider1->setToolTip(QStringLiteral("Font Size = ") + QString::number(value));
}

void frmMirel::status_PanelClick(const QString& key) {
    // A click on the Total panel goes through the menu item, so its check mark and the stored
    // setting change together. Any panel click refreshes the caret text.
    if (key == QLatin1String("Total"))
        mnuOptShowHexChar->trigger();
    ShowCaretPosition();
}

void frmMirel::mnuOptShowHexChar_Click() {
    // During session restore, the toggle that triggering just made is undone and nothing is
    // written.
    if (m_session.RestoringSession) {
        mnuOptShowHexChar->setChecked(m_session.ShowAsciiChar);  // the menu item toggles itself
        return;
    }
    m_session.ShowAsciiChar = mnuOptShowHexChar->isChecked();
    WriteSetting("display", "showASCIIchar", BoolToIni(m_session.ShowAsciiChar));
    ShowCaretPosition();
}

void frmMirel::mnuEditWrap_Click() {
    txtNotes->setWordWrap(mnuEditWrap->isChecked());
    // Wrapping is always applied, but the setting is stored only outside a session restore.
    if (!m_session.RestoringSession)
        WriteSetting("text", "wordwrap", BoolToIni(mnuEditWrap->isChecked()));
}

// ---------------------------------------------------------------------------------------
// Saving.

void frmMirel::mnuFileSave_Click() {
    // With no current file, SaveTextToFile hands over to SaveAs.
    SaveTextToFile(m_session.glbFilename);
    UpdateStatusBar();
}

bool frmMirel::SaveTextToFile(const QString& fileName) {
    // This returns SaveAs's result, which is false if the user cancels the file dialog.
    if (fileName.isEmpty())
        return SaveAs();
    int errorNumber = 0;
    QString errorText;
    if (!WriteTextArea(fileName, &errorNumber, &errorText)) {
        const QString message = QStringLiteral("An error occurred while saving the file ") + fileName;
        WriteLog(message + QStringLiteral("  Err#") + QString::number(errorNumber) + QLatin1Char(' ') + errorText);
        // The user sees the message only. The error number and text go to the log.
        m_dialogs.inform(message + CrLf + QStringLiteral("The file may be read only"));
        return false;
    }
    m_session.TextModified = false;
    return true;
}

bool frmMirel::WriteTextArea(const QString& fileName, int* errorNumber, QString* errorText) {
    // TextModified is left alone; each caller clears it once its own save has worked.
    BusyCursor busy;
    if (!txtNotes->saveFile(fileName, errorNumber, errorText))
        return false;
    WriteLog(QStringLiteral("Saving ") + fileName);
    return true;
}

bool frmMirel::SaveIfModified() {
    // In read-only mode, or with no edits, this reports success without saving. Answering No also
    // returns true, so the caller goes on and the edits are dropped. False means a save was tried
    // and failed, or SaveAs was cancelled.
    if (!m_session.TextModified || m_session.ReadOnlyMode)
        return true;
    bool saved = true;
    // With auto-save on, the file is written without asking.
    if (m_autoSaveOn)
        saved = SaveTextToFile(m_session.glbFilename);
    else if (m_dialogs.askYesNo(QStringLiteral("Save Changes to ") + m_session.glbFilename + QLatin1Char('?'),
                                QStringLiteral("Saving File")))
        saved = SaveTextToFile(m_session.glbFilename);
    UpdateStatusBar();
    return saved;
}

bool frmMirel::SaveAs() {
    const QString presetName = FileNameOf(m_session.glbFilename);
    // The dialog starts at the current file's name in its folder, or in the program's folder when
    // no folder is known.
    const QString start = AppendToDirectory(m_session.glbPathname.isEmpty() ? ProgramPaths::programDirectory()
                                                                            : m_session.glbPathname,
                                            presetName);
    const QString chosen = m_dialogs.saveFileName(QStringLiteral("Saving File"), start, QString());
    if (chosen.isEmpty())
        return false;
    if (chosen == m_session.glbFilename) {
        // Choosing the current file is an ordinary save, and success is read back from
        // TextModified.
        mnuFileSave_Click();
        return !m_session.TextModified;
    }
    // Declining to overwrite keeps the text marked as changed, so nothing is lost later.
    if (QFileInfo::exists(chosen) &&
        !m_dialogs.askYesNo(QStringLiteral("Warning File exists - overwrite ?"), QStringLiteral("Overwrite File")))
        return false;
    int errorNumber = 0;
    QString errorText;
    if (!WriteTextArea(chosen, &errorNumber, &errorText)) {
        m_dialogs.inform(QStringLiteral("An error occurred saving the file '") + chosen + QStringLiteral("'") + CrLf +
                         QLatin1Char('(') + QString::number(errorNumber) + QStringLiteral(") = ") + errorText);
        return false;
    }
    // After a successful write the new file becomes current, and the browser and list move to its
    // folder. In path-list mode the list itself is not changed.
    m_session.glbPathname = DirectoryOf(chosen);
    m_session.glbFilename = chosen;
    if (!PathListShown())
        dirAllPath->setPath(m_session.glbPathname);
    File1->setPath(m_session.glbPathname);
    File1->selectFile(FileNameOf(chosen));
    setWindowTitle(QStringLiteral("Mirel - ") + m_session.glbFilename);
    UpdateStatusBar();
    m_session.TextModified = false;
    return true;
}

void frmMirel::AutoSaveToggle() {
    // A call that comes in before the flag is cleared at the end does nothing.
    if (m_session.AutoSaveToggling)
        return;
    m_session.AutoSaveToggling = true;
    m_autoSaveOn = !m_autoSaveOn;
    {
        // The blockers keep the check box and menu item from signalling while both are set to the
        // new state.
        const QSignalBlocker blockBox(chkAutoSave);
        const QSignalBlocker blockMenu(mnuFileAutoSave);
        chkAutoSave->setChecked(m_autoSaveOn);
        mnuFileAutoSave->setChecked(m_autoSaveOn);
    }
    // The warning is offered only when turning auto-save on.
    if (m_autoSaveOn)
        ShowNotice(m_dialogs, m_session.IniFileName, QStringLiteral("WarningAboutAutosaveHasBeenShown"),
                   QStringLiteral("Turning on ") + CrLf + QStringLiteral("'Autosave' "),
                   QStringLiteral("WARNING - files will automatically be saved when you click on another file, or "
                                  "folder. This is a fast convenient way to edit lots of files quickly, but you "
                                  "should be careful when using commands from the Tools or Format menu."));
    m_session.AutoSaveToggling = false;
}

}  // namespace mirel
