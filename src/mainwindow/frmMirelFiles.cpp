// File and directory commands of the File menu and the file list's pop-up, and the path
// lists: choosing, extending and editing them.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolButton>
#include <QTreeWidget>

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "mainwindow/frmMirel.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "browse/PathLists.h"
#include "browse/modMyFileUtils.h"
#include "document/TextArea.h"
#include "search/modFiles.h"
#include "ui/ListAdapters.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {
// CRLF, used as the line break in texts built for dialogs.
const QString CrLf = QStringLiteral("\r\n");
}  // namespace

// This needs CreateDocumentMenus to have run, since it uses mnuFileSave and mnuOptions, and also
// mnuFileExit as insertion points.
void frmMirel::CreateFileMenus() {
    const auto add = [this](QMenu* menu, QAction* before, const char* name, const QString& text,
                            void (frmMirel::*handler)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        menu->insertAction(before, action);
        return action;
    };
    QAction* save = mnuFileSave;
    mnuFileNew = add(mnuFile, save, "mnuFileNew", QStringLiteral("&New Blank File"), &frmMirel::mnuFileNew_Click);
    mnuFileNew->setShortcut(QKeySequence::New);
    mnuFileOpen = add(mnuFile, save, "mnuFileOpen", QStringLiteral("&Open with Assoc. app"), &frmMirel::mnuFileOpen_Click);
    mnuFile->insertSeparator(save);
    QAction* exit = mnuFileExit;
    mnuFileRename = add(mnuFile, exit, "mnuFileRename", QStringLiteral("&Rename File"), &frmMirel::mnuFileRename_Click);
    mnuFileDelete = add(mnuFile, exit, "mnuFileDelete", QStringLiteral("&Delete File from Hard Disk"),
                        &frmMirel::mnuFileDelete_Click);
    mnuFile->insertSeparator(exit);
    mnuFileDirCreate = add(mnuFile, exit, "mnuFileDirCreate", QStringLiteral("&Create Sub Directory"),
                           &frmMirel::mnuFileDirCreate_Click);
    mnuFileDirRename = add(mnuFile, exit, "mnuFileDirRename", QStringLiteral("&Rename Directory"),
                           &frmMirel::mnuFileDirRename_Click);
    mnuFileShell = add(mnuFile, exit, "mnuFileShell", QStringLiteral("&Shell to current directory"),
                       &frmMirel::mnuFileShell_Click);
    mnuFile->insertSeparator(exit);

    mnuPopupFile = new QMenu(this);
    mnuPopupFile->setObjectName(QStringLiteral("mnuPopupFile"));
    // The pop-up items reuse the File menu's handlers, so both act on ChosenFile or the current
    // folder in the same way.
    add(mnuPopupFile, nullptr, "mnuPopupFileLaunch", QStringLiteral("Launch"), &frmMirel::mnuFileOpen_Click);
    add(mnuPopupFile, nullptr, "mnuPopupFileNew", QStringLiteral("New File"), &frmMirel::mnuFileNew_Click);
    add(mnuPopupFile, nullptr, "mnuPopupFileRename", QStringLiteral("Rename"), &frmMirel::mnuFileRename_Click);
    add(mnuPopupFile, nullptr, "mnuPopupFileDelete", QStringLiteral("Delete"), &frmMirel::mnuFileDelete_Click);
    connect(File1, &FileListBox::rightButtonDown, this, [this](const QPoint& at) { mnuPopupFile->popup(at); });
    // A double-click on a file opens it with its associated program rather than showing it.
    connect(File1, &FileListBox::fileDoubleClicked, this, &frmMirel::mnuFileOpen_Click);

    cmdToolbar[3]->setEnabled(true);
    connect(cmdToolbar[3], &QToolButton::clicked, this, &frmMirel::mnuFileNew_Click);
    cmdToolbar[7]->setEnabled(true);
    connect(cmdToolbar[7], &QToolButton::clicked, this, &frmMirel::mnuFileOpen_Click);

    // Checked means the drive and folder tree is shown. The item is put at the top of the View
    // menu.
    mnuPopupPathView = new QAction(QStringLiteral("&View All Drives and Directories"), this);
    mnuPopupPathView->setObjectName(QStringLiteral("mnuPopupPathView"));
    mnuPopupPathView->setCheckable(true);
    mnuPopupPathView->setChecked(true);
    connect(mnuPopupPathView, &QAction::triggered, this, &frmMirel::mnuPopupPathView_Click);
    mnuView->insertAction(mnuView->actions().value(0), mnuPopupPathView);
    mnuPathListSetup = new QAction(QStringLiteral("Edit &Pathlist ..."), this);
    mnuPathListSetup->setObjectName(QStringLiteral("mnuPathListSetup"));
    connect(mnuPathListSetup, &QAction::triggered, this, &frmMirel::mnuPathListSetup_Click);
    mnuOptions->addAction(mnuPathListSetup);
    CreatePathPopup();
}

void frmMirel::CreatePathPopup() {
    mnuPopupPath = new QMenu(this);
    mnuPopupPath->setObjectName(QStringLiteral("mnuPopupPath"));
    const auto add = [this](const char* name, const QString& text, void (frmMirel::*handler)()) {
        QAction* action = mnuPopupPath->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    mnuPopupPathADd = add("mnuPopupPathADd", QStringLiteral("Add a Path to this List"), &frmMirel::mnuPopupPathAdd_Click);
    mnuPopupPathRemove = add("mnuPopupPathRemove", QStringLiteral("Remove from List"), &frmMirel::mnuPopupPathRemove_Click);
    mnuPopupPathListFileDetails = add("mnuPopupPathListFileDetails", QStringLiteral("List File Details"),
                                      &frmMirel::mnuPopupPathListFileDetails_Click);
    connect(dirAllPath, &DirectoryList::rightButtonDown, this, &frmMirel::ShowPathPopup);
    lstPath->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click first selects the entry under the mouse, so the menu acts on it. The point is
    // mapped from viewport to screen coordinates.
    connect(lstPath, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = lstPath->itemAt(at))
            lstPath->setCurrentItem(item);
        ShowPathPopup(lstPath->viewport()->mapToGlobal(at));
    });
}

void frmMirel::ShowPathPopup(const QPoint& globalPosition) {
    // Add and Remove only make sense with a path list shown; List File Details works in both
    // views.
    mnuPopupPathADd->setEnabled(PathListShown());
    mnuPopupPathRemove->setEnabled(PathListShown());
    mnuPopupPath->popup(globalPosition);
}

QString frmMirel::BrowsedDirectory() const {
    if (!PathListShown())
        return dirAllPath->path();
    // With no current entry in the path list, an empty string is returned.
    const QTreeWidgetItem* item = lstPath->currentItem();
    return item ? item->text(0) : QString();
}

QString frmMirel::ChosenFile() const {
    // The file being shown comes first; otherwise the list's selection is joined to the browsed
    // folder; otherwise an empty string.
    if (!m_session.glbFilename.isEmpty())
        return m_session.glbFilename;
    const QString name = File1->fileName();
    if (name.isEmpty())
        return {};
    QString directory = BrowsedDirectory();
    return JoinPath(directory, name);
}

void frmMirel::LeaveFileForDirectory() {
    // Nothing is saved here. Callers run SaveIfModified first when edits matter.
    m_session.glbFilename.clear();
    txtNotes->clear();
    m_session.TextModified = false;
    setWindowTitle(QStringLiteral("Mirel - browsing directory ") + m_session.glbPathname);
    UpdateStatusBar();
}

void frmMirel::DisplayOutputResults(const QString& text) { txtNotes->setText(text); }

// ---------------------------------------------------------------------------------------
// Files.

void frmMirel::mnuFileNew_Click() {
    // A new file goes into the current folder, or into the browsed one when no folder is current
    // yet.
    QString directory = m_session.glbPathname.isEmpty() ? BrowsedDirectory() : m_session.glbPathname;
    const QString created = CreateBlankFile(directory, m_dialogs);
    // An empty result means cancelled; NameAlreadyExists means no file was made.
    if (created.isEmpty() || created == NameAlreadyExists)
        return;
    File1->refresh();
    WriteLog(QStringLiteral("Created blank file ") + created);
    // Showing the new file goes through ShowSelectedFile, which first deals with edits to the
    // previous file.
    if (File1->revealFile(created))
        ShowSelectedFile(File1->listIndex());
}

void frmMirel::mnuFileOpen_Click() { LaunchFile(ChosenFile(), *m_launcher, m_dialogs); }

void frmMirel::mnuFileRename_Click() {
    if (m_session.glbFilename.isEmpty()) {
        m_dialogs.inform(QStringLiteral("There is no filename selected to rename"));
        return;
    }
    // Edits go to the file before it changes its name, so nothing typed is lost.
    if (!SaveIfModified())
        return;
    // The old name is kept for the log, since leaving the file clears glbFilename.
    const QString old = m_session.glbFilename;
    const QString renamed = RenameFile(old, m_session.glbPathname, m_dialogs);
    if (renamed.isEmpty()) {
        WriteLog(QStringLiteral("User changed mind about renaming ") + old);
        return;
    }
    LeaveFileForDirectory();
    File1->refresh();
    WriteLog(QStringLiteral("renamed ") + old + QStringLiteral(" to ") + renamed);
}

void frmMirel::mnuFileDelete_Click() {
    // The check is on the list's selection, but ChosenFile gives the shown file when there is one.
    if (File1->listIndex() < 0) {
        m_dialogs.messageBox(QStringLiteral("Select a file from the list of files to delete"), MsgButtons::Ok,
                             MsgIcon::Information, QStringLiteral("No File Selected"));
        return;
    }
    const QString file = ChosenFile();
    m_session.TextModified = false;  // the file is going: its edits must not bring it back
    DeleteFileWithCopy(file, true, m_dialogs);
    File1->refresh();
    // The refreshed selection is shown and then cleared, leaving the window browsing the folder.
    ShowSelectedFile(File1->listIndex());
    LeaveFileForDirectory();
}

// ---------------------------------------------------------------------------------------
// Directories.

void frmMirel::SavePathList() {
    // The list file comes from the TextEditor/DocDirList setting. When that is empty, the data
    // file named after the current list is used.
    QString file = ReadSetting("TextEditor", "DocDirList");
    if (file.isEmpty())
        file = ProgramPaths::dataFile(cmbBrowse->currentText());
    const TreeWidgetListView paths(lstPath, false);
    SaveListboxToFile(paths, file);
}

void frmMirel::mnuFileDirCreate_Click() {
    QString name;
    const QString created = CreateNewDir(m_session.glbPathname, name, m_dialogs);
    if (created.isEmpty() || created == NameAlreadyExists)
        return;
    // In path-list mode the new folder is added to the list and the list saved; otherwise the tree
    // is refreshed.
    if (PathListShown()) {
        new QTreeWidgetItem(lstPath, {created});
        SavePathList();
    } else {
        dirAllPath->refresh();
    }
}

void frmMirel::mnuFileDirRename_Click() {
    if (m_session.glbPathname.isEmpty()) {
        m_dialogs.inform(QStringLiteral("Select a directory to rename"));
        return;
    }
    // The trailing separator is stripped so FileNameOf gives the last folder, e.g. "/data/notes/"
    // becomes "/data/notes" and then "notes".
    const QString directory = WithoutTrailingSeparator(m_session.glbPathname);
    const QString old = FileNameOf(directory);
    const QString answer = m_dialogs.inputBox(QStringLiteral("Renaming directory ") + old + QStringLiteral(" in ") +
                                                  m_session.glbPathname + CrLf +
                                                  QStringLiteral("Enter new directory name"),
                                              QStringLiteral("Rename Directory"), old, std::nullopt);
    // An empty answer cancels. Edits must be saved before renaming, because the current file's
    // path changes with the folder.
    if (answer.isEmpty() || !SaveIfModified())
        return;
    const QString renamed = RenameDirectory(directory, answer, m_dialogs);
    if (renamed.isEmpty())
        return;
    // The old entry is replaced by the new name at the end of the list. The list is saved and
    // applied again before the current folder is set.
    if (PathListShown()) {
        delete lstPath->currentItem();
        new QTreeWidgetItem(lstPath, {renamed});
        SavePathList();
        cmbBrowse_Click();
        m_session.glbPathname = renamed;
    } else {
        dirAllPath->setPath(renamed);
        m_session.glbPathname = dirAllPath->path();
    }
    BrowseDirectory(m_session.glbPathname);
}

void frmMirel::mnuFileShell_Click() { ShellToDirectory(m_session.glbPathname, *m_launcher, m_dialogs); }

// ---------------------------------------------------------------------------------------
// Path lists.

void frmMirel::mnuPopupPathAdd_Click() {
    // The picked folder is used only while a path list is shown. It is passed through
    // AppendToDirectory with an empty name before it is stored.
    QString folder = m_dialogs.pickFolder(BrowsedDirectory());
    if (folder.isEmpty() || !PathListShown())
        return;
    folder = AppendToDirectory(folder, QString());
    new QTreeWidgetItem(lstPath, {folder});
    SaveListboxToFile(TreeWidgetListView(lstPath, false), ProgramPaths::dataFile(cmbBrowse->currentText()));
}

void frmMirel::mnuPopupPathRemove_Click() {
    delete lstPath->currentItem();
    // When another entry becomes current after the removal, its files are listed.
    if (lstPath->currentItem())
        lstPath_Click();
    SaveListboxToFile(TreeWidgetListView(lstPath, false), ProgramPaths::dataFile(cmbBrowse->currentText()));
}

void frmMirel::mnuPopupPathListFileDetails_Click() {
    QString directory = BrowsedDirectory();
    if (directory.isEmpty() || !SaveIfModified())
        return;
    // The listing is not the current file's text: the file is left first.
    LeaveFileForDirectory();
    // The listing is cleared of its modified flag so it is never offered for saving.
    DisplayOutputResults(ListDirectoryContents(directory));
    m_session.TextModified = false;
}

void frmMirel::mnuPopupPathView_Click() {
    if (m_session.RestoringSession)
        return;
    // The item toggled itself: checked now means the drives are wanted.
    const int entry = mnuPopupPathView->isChecked() || cmbBrowse->count() < 2 ? 0 : 1;
    mnuPopupPathView->setChecked(entry == 0);
    cmbBrowse->setCurrentIndex(entry);
    cmbBrowse_Click();
}

void frmMirel::mnuPathListSetup_Click() {
    PathListSetup setup;
    if (PathListShown()) {
        // The dialog starts from the current list's folder and entries, or from the tree's folder
        // in drive view.
        setup.startFolder = BrowsedDirectory().isEmpty() ? ProgramPaths::programDirectory() : BrowsedDirectory();
        setup.listName = cmbBrowse->currentText();
        for (int i = 0; i < lstPath->topLevelItemCount(); ++i)
            setup.entries << lstPath->topLevelItem(i)->text(0);
    } else {
        setup.startFolder = dirAllPath->path();
    }
    const QString saved = m_dialogs.setupPathList(setup);
    if (saved.isEmpty())
        return;
    // The combo is refilled, since the dialog may have added or renamed a list. If the saved name
    // is not found, the file list is disabled.
    ComboBoxList choices(cmbBrowse);
    FillPathListCombo(choices);
    const int entry = cmbBrowse->findText(saved, Qt::MatchExactly);
    if (entry < 0) {
        File1->setEnabled(false);
        return;
    }
    cmbBrowse->setCurrentIndex(entry);
    cmbBrowse_Click();
}

void frmMirel::RestorePathList() {
    const QString name = ReadSetting("last_session", "PathListName");
    if (name.isEmpty())
        return;
    const int entry = cmbBrowse->findText(name, Qt::MatchExactly);
    // Only entries above 0 are restored, so the drive view at entry 0 is left as it is.
    if (entry > 0) {
        cmbBrowse->setCurrentIndex(entry);
        lstPath->clear();
        TreeWidgetListView paths(lstPath, false);
        LoadPathListFile(paths, ProgramPaths::dataFile(name));
        ApplyLayout();
    }
}

}  // namespace mirel
