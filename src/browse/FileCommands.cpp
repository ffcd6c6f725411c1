/*
 * Builds the File menu commands, the file list's pop-up menu and two toolbar buttons, and carries
 * out each command. Every command reads the current file and folder from the session (glbFilename,
 * glbPathname), and some fall back on the browser's selection and browsed directory when those are
 * empty. The dialogs each command needs come from MainWindowServices. Commands that change the
 * disk save pending edits where needed, then call the matching helper. Only when that helper
 * succeeds do they tell the browser to refresh or move, so a cancelled or failed step leaves the
 * lists as they were.
 */
#include "browse/FileCommands.h"

#include <QAbstractButton>

#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "browse/Browser.h"
#include "browse/modMyFileUtils.h"
#include "search/modFiles.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

// Parented to the main window, so it is deleted with it; the services and browser are held by
// reference and must outlive it.
FileCommands::FileCommands(MainWindowServices& services, Browser& browser)
    : QObject(&services.mainWindow()), m_services(services), m_browser(browser) {
    setObjectName(QStringLiteral("FileCommands"));
    // New Blank File also gets the platform's standard New shortcut; the pop-up's Launch and the
    // menu's Open share one handler, as do the two New entries.
    NewCommand(this, "mnuFileNew", QStringLiteral("&New Blank File"), &FileCommands::mnuFileNew_Click)
        ->setShortcut(QKeySequence::New);
    NewCommand(this, "mnuFileOpen", QStringLiteral("&Open with Assoc. app"), &FileCommands::mnuFileOpen_Click);
    NewCommand(this, "mnuFileRename", QStringLiteral("&Rename File"), &FileCommands::mnuFileRename_Click);
    NewCommand(this, "mnuFileDelete", QStringLiteral("&Delete File from Hard Disk"), &FileCommands::mnuFileDelete_Click);
    NewCommand(this, "mnuFileDirCreate", QStringLiteral("&Create Sub Directory"), &FileCommands::mnuFileDirCreate_Click);
    NewCommand(this, "mnuFileDirRename", QStringLiteral("&Rename Directory"), &FileCommands::mnuFileDirRename_Click);
    NewCommand(this, "mnuFileShell", QStringLiteral("&Shell to current directory"), &FileCommands::mnuFileShell_Click);

    mnuPopupFile = NewPopupMenu(&services.mainWindow(), "mnuPopupFile");
    AddPopupCommand(mnuPopupFile, this, "mnuPopupFileLaunch", QStringLiteral("Launch"), &FileCommands::mnuFileOpen_Click);
    AddPopupCommand(mnuPopupFile, this, "mnuPopupFileNew", QStringLiteral("New File"), &FileCommands::mnuFileNew_Click);
    AddPopupCommand(mnuPopupFile, this, "mnuPopupFileRename", QStringLiteral("Rename"),
                    &FileCommands::mnuFileRename_Click);
    AddPopupCommand(mnuPopupFile, this, "mnuPopupFileDelete", QStringLiteral("Delete"),
                    &FileCommands::mnuFileDelete_Click);

    // Each toolbar button is optional: when the services find none under that name, nothing is
    // enabled or connected for it.
    if (QAbstractButton* button = services.toolbarButton(QStringLiteral("cmdToolbar3"))) {
        button->setEnabled(true);
        connect(button, &QAbstractButton::clicked, this, &FileCommands::mnuFileNew_Click);
    }
    if (QAbstractButton* button = services.toolbarButton(QStringLiteral("cmdToolbar7"))) {
        button->setEnabled(true);
        connect(button, &QAbstractButton::clicked, this, &FileCommands::mnuFileOpen_Click);
    }
}

void FileCommands::ShowFilePopup(const QPoint& globalPosition) { mnuPopupFile->popup(globalPosition); }

// Example: with no current file, a selection "a.txt" and browsed directory "/home/u/docs" give the
// two joined; with neither a current file nor a selection the result is "".
QString FileCommands::ChosenFile() const {
    const SessionState& session = m_services.session();
    if (!session.glbFilename.isEmpty())
        return session.glbFilename;
    const QString name = m_browser.SelectedFileName();
    if (name.isEmpty())
        return {};
    QString directory = m_browser.BrowsedDirectory();
    return JoinPath(directory, name);
}

// ---------------------------------------------------------------------------------------
// Files.

void FileCommands::mnuFileNew_Click() {
    const SessionState& session = m_services.session();
    // A new file goes into the session's folder when there is one, else into the folder the
    // browser shows.
    QString directory = session.glbPathname.isEmpty() ? m_browser.BrowsedDirectory() : session.glbPathname;
    const QString created = CreateBlankFile(directory, m_services.dialogs());
    // Both an empty result and NameAlreadyExists mean nothing was created, so the lists are left
    // alone.
    if (created.isEmpty() || created == NameAlreadyExists)
        return;
    // The list is re-read before ShowFile so that the new name is among the entries to show.
    m_browser.RefreshFiles();
    WriteLog(QStringLiteral("Created blank file ") + created);
    m_browser.ShowFile(created);
}

void FileCommands::mnuFileOpen_Click() { LaunchFile(ChosenFile(), m_services.launcher(), m_services.dialogs()); }

void FileCommands::mnuFileRename_Click() {
    const SessionState& session = m_services.session();
    // Only the session's current file is renamed; a selection in the file list alone is not
    // enough.
    if (session.glbFilename.isEmpty()) {
        m_services.dialogs().inform(QStringLiteral("There is no filename selected to rename"));
        return;
    }
    // Edits go to the file before it changes its name, so nothing typed is lost.
    if (!m_services.SaveIfModified())
        return;
    const QString old = session.glbFilename;
    const QString renamed = RenameFile(old, session.glbPathname, m_services.dialogs());
    // An empty name back from RenameFile is taken as the user cancelling: it is logged and nothing
    // is refreshed.
    if (renamed.isEmpty()) {
        WriteLog(QStringLiteral("User changed mind about renaming ") + old);
        return;
    }
    // The old name no longer exists, so the browser leaves it as the current file before the list
    // is re-read.
    m_browser.LeaveFileForDirectory();
    m_browser.RefreshFiles();
    WriteLog(QStringLiteral("renamed ") + old + QStringLiteral(" to ") + renamed);
}

void FileCommands::mnuFileDelete_Click() {
    if (m_browser.SelectedFileName().isEmpty()) {
        m_services.dialogs().messageBox(QStringLiteral("Select a file from the list of files to delete"),
                                        MsgButtons::Ok, MsgIcon::Information, QStringLiteral("No File Selected"));
        return;
    }
    // A file that stays keeps its edits: they are dropped only once it is gone.
    if (!DeleteFileWithCopy(ChosenFile(), true, m_services.dialogs()))
        return;
    m_services.session().TextModified = false;  // the file is gone: its edits must not bring it back
    // The list is re-read first so the browser's next steps work on a list without the deleted
    // file.
    m_browser.RefreshFiles();
    m_browser.ShowSelectedFile();
    m_browser.LeaveFileForDirectory();
}

// ---------------------------------------------------------------------------------------
// Directories.

void FileCommands::mnuFileDirCreate_Click() {
    QString name;
    // The new folder goes under the session's folder.
    const QString created = CreateNewDir(m_services.session().glbPathname, name, m_services.dialogs());
    // Both an empty result and NameAlreadyExists mean no folder was made, so the browser is not
    // told.
    if (created.isEmpty() || created == NameAlreadyExists)
        return;
    m_browser.DirectoryCreated(created);
}

void FileCommands::mnuFileDirRename_Click() {
    const QString current = m_services.session().glbPathname;
    if (current.isEmpty()) {
        m_services.dialogs().inform(QStringLiteral("Select a directory to rename"));
        return;
    }
    // The separator is removed so FileNameOf gives the last folder: "/home/u/docs/" becomes
    // "/home/u/docs", whose name is "docs", offered as the default answer.
    const QString directory = WithoutTrailingSeparator(current);
    const QString old = FileNameOf(directory);
    const QString answer = m_services.dialogs().inputBox(
        QStringLiteral("Renaming directory ") + old + QStringLiteral(" in ") + current + CrLf +
            QStringLiteral("Enter new directory name"),
        QStringLiteral("Rename Directory"), old, std::nullopt);
    // An empty answer ends the command before pending edits are saved, so cancelling the prompt
    // changes nothing; a save that does not go through ends it too.
    if (answer.isEmpty() || !m_services.SaveIfModified())
        return;
    const QString renamed = RenameDirectory(directory, answer, m_services.dialogs());
    // Only a successful rename moves the browser to the new name.
    if (!renamed.isEmpty())
        m_browser.DirectoryRenamed(renamed);
}

void FileCommands::mnuFileShell_Click() {
    // Opens a shell in the session's folder through the launcher.
    ShellToDirectory(m_services.session().glbPathname, m_services.launcher(), m_services.dialogs());
}

}  // namespace mirel
