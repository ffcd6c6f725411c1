/*
 * Main window. The constructor fixes the program's folders through ProgramPaths before anything
 * asks for them, then builds the status bar and the File menu. Form_Load runs the start-up steps
 * in a fixed order, and each step reads or fills m_session. The settings file name computed in the
 * first step is where every later ReadSetting and WriteSetting goes. EndMirel saves the session
 * and the window position, then closes and quits; m_ending keeps it from running twice when the
 * closeEvent that its own close() triggers comes back in.
 */
#include "app/frmMirel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

#include "app/DefaultFiles.h"
#include "app/FormPosition.h"
#include "app/ProgramPaths.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {
const QString MainCaption = QStringLiteral("Mirel (Divazo Veririv)");
}  // namespace

frmMirel::frmMirel(const QString& programDirectory, const QString& baseName, UserDialogs& dialogs,
                   QString commandLine, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_commandLine(std::move(commandLine)) {
    // It has to run before Form_Load, because the settings and scratch file names are derived from
    // the places set here.
    ProgramPaths::set(programDirectory, baseName);
    setObjectName(QStringLiteral("frmMirel"));
    setWindowTitle(MainCaption);
    setCentralWidget(new QWidget(this));
    m_status = new StatusPanels(this);
    setStatusBar(m_status);
    CreateMenus();
}

frmMirel::~frmMirel() = default;

void frmMirel::CreateMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    mnuFileExit->setShortcut(QKeySequence::Quit);
    connect(mnuFileExit, &QAction::triggered, this, &frmMirel::mnuFileExit_Click);
}

// Section and key come as Latin-1 text; the file is m_session.IniFileName, so a call made before
// ComputeSessionFileNames has no settings file name to use.
QString frmMirel::ReadSetting(const char* section, const char* key) const {
    return ReadIni(m_session.IniFileName, QString::fromLatin1(section), QString::fromLatin1(key));
}

void frmMirel::WriteSetting(const char* section, const char* key, const QString& value) {
    WriteIni(QString::fromLatin1(section), QString::fromLatin1(key), value, m_session.IniFileName);
}

// ---------------------------------------------------------------------------------------
// Start-up. Each step keeps its place in this order; later features add theirs in between.

void frmMirel::Form_Load() {
    // It has to come first, because every later step reads or writes the settings file named here.
    ComputeSessionFileNames();           // 1. settings and scratch file names
                                         // 2. empty text area
    StartUpCheck();                      // 3. create or update the settings file
                                         // 4-5. pop-up menus, auto-save
    ReadListFileNames();                 // 6. extension and pattern list files
    // A missing or non-numeric ReadOnly value counts as 1, so only a stored 0 turns read-only mode
    // off.
    ApplyReadOnlyMode();                 // 7.
                                         // 8. load the extension and pattern lists
    CreateDefaultFilesWhenNoPathList();  // 9.
                                         // 10-11. browser controls and path-list choice
    StartMirelWithSettings();            // 12.
    // Lets pending events run before the command-line file is looked at.
    QCoreApplication::processEvents();   // 13.
    OpenCommandLineFile();               // 14.
    ReadContentsLineChangeWidth();       // 15.
}

void frmMirel::ComputeSessionFileNames() {
    m_session.TempFileName = ProgramPaths::tempFileName();
    m_session.IniFileName = ProgramPaths::iniFileName();
}

void frmMirel::StartUpCheck() {
    WriteLog(QStringLiteral("Setup - performing StartUp Check"));
    const QString title = ReadSetting("general", "title");
    WriteLog(QStringLiteral("Reading Title from INI file : '") + title + QLatin1Char('\''));
    // An empty title has two cases: with no settings file a default one is created, and with an
    // existing file only the title and version are written. A stored title leads to the version
    // check instead.
    if (title.isEmpty()) {
        if (!QFileInfo::exists(m_session.IniFileName)) {
            CreateDefaultIni(m_session.IniFileName);
            WriteLog(QStringLiteral("Setup - created new INI File (no other was there)"));
        } else {
            WriteLog(QStringLiteral("Setup - updating existing INI file"));
            WriteTitleAndVersion();
        }
        return;
    }
    const QString version = ReadSetting("general", "version");
    WriteLog(QStringLiteral("Reading Version number from INI file : '") + version + QLatin1Char('\''));
    // Any difference, older or newer, rewrites the title and version.
    if (version != ProgramVersion()) {
        WriteLog(QStringLiteral("New version installed - ") + ProgramVersion() +
                 QStringLiteral(" replacing old version - ' ") + version + QStringLiteral(" '"));
        WriteTitleAndVersion();
    }
}

void frmMirel::WriteTitleAndVersion() {
    WriteSetting("general", "title", ProgramPaths::baseName());
    WriteSetting("general", "version", ProgramVersion());
}

void frmMirel::ReadListFileNames() {
    m_session.glbXTNList = ReadSetting("TextEditor", "FileXtnList");
    if (m_session.glbXTNList.isEmpty())
        m_session.glbXTNList = DefaultExtensionListFile();
    m_session.PatternListFile = ReadSetting("TextEditor", "FilePatternList");
    if (m_session.PatternListFile.isEmpty())
        m_session.PatternListFile = DefaultPatternListFile();
}

void frmMirel::ApplyReadOnlyMode() {
    m_session.ReadOnlyMode = IniInteger(ReadSetting("TextEditor", "ReadOnly")).value_or(1) != 0;
}

void frmMirel::CreateDefaultFilesWhenNoPathList() {
    const QDir dataDirectory(ProgramPaths::dataDirectory());
    // QDir::Files lists only files, so a folder named like *.pth does not count, and the defaults
    // are created only when no path-list file is found.
    if (dataDirectory.entryList({QStringLiteral("*.pth")}, QDir::Files).isEmpty())
        CreateDefaultFiles(m_session.glbXTNList);
}

void frmMirel::OpenCommandLineFile() {
    if (m_commandLine.isEmpty())
        return;
    if (QFileInfo(m_commandLine).isFile())
        return;  // shown through the browser once the text area exists
    WriteLog(QStringLiteral("An invalid filename was passed on the command line to this program :\r\n") +
             m_commandLine);
    m_dialogs.beep();
}

void frmMirel::ReadContentsLineChangeWidth() {
    const int width = IniInteger(ReadSetting("AutoContents", "ContentsLineChangeWidth")).value_or(0);
    // A missing, non-numeric or 0 value gives the width 8.
    m_session.ContentsLineChangeWidth = width == 0 ? 8 : width;
}

// Applies the stored settings. A value that a control rejects ends the restoring there;
// start-up goes on with what was applied so far.
void frmMirel::StartMirelWithSettings() {
    try {
        // Only the window position is restored so far; a SettingRejected from it is logged and
        // start-up goes on.
        RestoreFormPosition(this, m_session.IniFileName, true);  // 1.
    } catch (const SettingRejected& error) {
        WriteLog(QStringLiteral("There was an error reading the settings for Mirel. Err#") +
                 QString::number(error.number) + QStringLiteral(" = ") + error.description);
        QApplication::restoreOverrideCursor();
    }
}

// ---------------------------------------------------------------------------------------
// Exit.

void frmMirel::mnuFileExit_Click() { EndMirel(); }

void frmMirel::EndMirel() {
    // The close() below brings closeEvent back here, and this guard makes that second call return
    // at once.
    if (m_ending)
        return;
    m_ending = true;
    WriteSetting("last_session", "glbFilename", m_session.glbFilename);  // 3.
    WriteSetting("last_session", "glbPathname", m_session.glbPathname);
    // Stored empty, so no path list is chosen at the next start.
    WriteSetting("last_session", "PathListName", QStringLiteral(""));    // 4. the path list is not shown
    SaveFormPosition(this, m_session.IniFileName);                       // 5.
    // closeEvent now finds m_ending set and only accepts the event.
    close();                                                             // 7.
    QCoreApplication::quit();
}

void frmMirel::closeEvent(QCloseEvent* event) {
    if (!m_ending) {
        // The other windows close first, the last opened first.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (qsizetype i = windows.size() - 1; i >= 0; --i)
            if (windows[i] != this && windows[i]->isVisible())
                windows[i]->close();
        // A close from the title bar goes through the same save path as the File menu's Exit.
        EndMirel();
    }
    // The close is always accepted; nothing here can cancel it.
    event->accept();
}

}  // namespace mirel
