/*
 * Builds the main window and runs it from construction to exit. The constructor creates the inner
 * area, status bar, toolbar, text area, splitter grips, command sets and menus in that order, so
 * each step can find the widgets and actions that earlier steps made. Form_Load then runs the
 * numbered start-up steps against the session state the window owns, which the command sets reach
 * through MainWindowServices. EndMirel writes splits, the last file, the window position and fonts
 * back, and runs only once, whether it is reached from File > Exit or from closeEvent.
 */
#include "mainwindow/frmMirel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "app/DefaultFiles.h"
#include "app/FormPosition.h"
#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "browse/BrowserPane.h"
#include "browse/FileCommands.h"
#include "contents/ContentsPane.h"
#include "document/DocumentCommands.h"
#include "document/EditCommands.h"
#include "document/FindCommands.h"
#include "document/FontCommands.h"
#include "document/RecoveryCommands.h"
#include "document/TextArea.h"
#include "mainwindow/MenuLayout.h"
#include "help/HelpCommands.h"
#include "print/PrintCommands.h"
#include "scrap/ScrapCommands.h"
#include "search/PowerSearchCommands.h"
#include "search/modFiles.h"
#include "tools/ToolsCommands.h"
#include "tools/FormatCommands.h"
#include "tools/InsertCommands.h"
#include "ui/Commands.h"
#include "ui/QtLauncher.h"
#include "ui/SplitterGrip.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {
const QString MainCaption = QStringLiteral("Mirel (Divazo Veririv)");
}  // namespace

// The command line is moved in, and the dialogs object is held by reference, so it must outlive
// the window.
frmMirel::frmMirel(const QString& programDirectory, const QString& baseName, UserDialogs& dialogs,
                   QString commandLine, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_commandLine(std::move(commandLine)) {
    // Program paths are set first because ComputeSessionFileNames, the settings and the list files
    // all derive their locations from them.
    ProgramPaths::set(programDirectory, baseName);
    setObjectName(QStringLiteral("frmMirel"));
    setWindowTitle(MainCaption);
    // The minimum width is kept in twips and divided by TwipsPerPixel to get the pixel width Qt
    // expects.
    setMinimumWidth(MinimumWindowWidthTwips / TwipsPerPixel);
    // The window owns a default launcher, and m_launcher points at it until setLauncher swaps in
    // another; the owned one stays alive either way.
    m_ownLauncher = std::make_unique<QtLauncher>();
    m_launcher = m_ownLauncher.get();
    m_inner = new QWidget(this);
    setCentralWidget(m_inner);
    m_status = new StatusPanels(this);
    setStatusBar(m_status);
    // The toolbar must exist before CreateCommandSets, because the document, font and contents
    // sets are given frameToolbar and take buttons from it.
    CreateToolbar();
    txtNotes = new TextArea(m_inner);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setAccessibleName(QStringLiteral("Text"));
    // The text area's direct child editors get the same accessible name, so a screen reader
    // announces the inner widget the same way as the area.
    for (QWidget* editor : txtNotes->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        editor->setAccessibleName(QStringLiteral("Text"));
    // Menus come last because BuildMenuBar looks up actions that the command sets created by name.
    CreateSplitters();
    CreateCommandSets();
    CreateMenus();
}

frmMirel::~frmMirel() = default;

// ---------------------------------------------------------------------------------------
// Building the window.

void frmMirel::CreateToolbar() {
    frameToolbar = new QFrame(m_inner);
    frameToolbar->setObjectName(QStringLiteral("frameToolbar"));
    // Buttons are 26 pixels square on a 28-pixel stride, so they start at x = 2, 30, 58 and so on,
    // with a 2-pixel gap between them.
    int left = 2;
    for (const ToolbarEntry& entry : ToolbarLayout()) {
        auto* button = new QToolButton(frameToolbar);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        // The theme icon is used when the desktop theme has it; otherwise the style's standard
        // icon for the entry is used.
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(entry.iconTheme), style()->standardIcon(entry.fallbackIcon)));
        button->setToolTip(QString::fromLatin1(entry.toolTip));
        button->setAccessibleName(QString::fromLatin1(entry.toolTip));  // what a screen reader says
        button->setAutoRaise(true);
        button->setGeometry(left, 2, 26, 26);
        button->setEnabled(false);  // each is enabled by the command set that answers it
        left += 28;
    }
}

QAbstractButton* frmMirel::toolbarButton(const QString& name) {
    // This searches only the toolbar's direct children and returns nullptr when no button has that
    // object name.
    return frameToolbar->findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

void frmMirel::CreateSplitters() {
    // Each bar is a dark, filled frame that a grip moves while it is being dragged.
    const auto bar = [this](const char* name) {
        auto* frame = new QFrame(m_inner);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setAutoFillBackground(true);
        frame->setBackgroundRole(QPalette::Dark);
        return frame;
    };
    picSplitter = bar("picSplitter");
    picVert = bar("picVert");
    picVert2 = bar("picVert2");
    // The upper grip drags vertically across the width, and the other two drag horizontally; each
    // is tied to its frame.
    imgSplitter = new SplitterGrip(Qt::Vertical, picSplitter, m_inner);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgVert = new SplitterGrip(Qt::Horizontal, picVert, m_inner);
    imgVert->setObjectName(QStringLiteral("imgVert"));
    imgVert2 = new SplitterGrip(Qt::Horizontal, picVert2, m_inner);
    imgVert2->setObjectName(QStringLiteral("imgVert2"));

    // The size is read at each call and converted from pixels to twips, so the clamps follow
    // window resizes.
    const auto innerSize = [this] { return m_inner->size() * TwipsPerPixel; };
    imgSplitter->setClamp([=](int p) { return ClampVerticalDrag(p, innerSize().width()); });
    // The upper horizontal split is limited by the current lower one (y2), and the lower split by
    // the upper one (y1), so the two bars cannot pass each other.
    imgVert->setClamp([=, this](int p) { return ClampUpperDrag(p, innerSize().height(), m_split.y2); });
    imgVert2->setClamp([=, this](int p) { return ClampLowerDrag(p, innerSize().height(), m_split.y1); });
    // A grip reports its final position in twips on release, and the size methods then relay out
    // the panes.
    connect(imgSplitter, &SplitterGrip::released, this, [this](int x) { SizeControls(x); });
    connect(imgVert, &SplitterGrip::released, this, [this](int y1) { SizeControlsVert(y1); });
    connect(imgVert2, &SplitterGrip::released, this, [this](int y2) { SizeControlsVert2(y2); });
}

// Each subsystem's share of the window, and the events that run between them.
void frmMirel::CreateCommandSets() {
    // The browser comes first because FileCommands is built on it and most of the wiring below
    // starts from its signals.
    m_browser = new BrowserPane(*this, m_inner);
    m_files = new FileCommands(*this, *m_browser);
    m_document = new DocumentCommands(*this, frameToolbar);
    m_edit = new EditCommands(*this);
    auto* powerSearch = new PowerSearchCommands(*this);
    m_scrap = new ScrapCommands(*this);
    m_tools = new ToolsCommands(*this);
    // No pointer is kept to these four; the window never calls them directly.
    new FormatCommands(*this);
    new InsertCommands(*this);
    new PrintCommands(*this);
    new HelpCommands(*this);

    connect(m_browser, &BrowserPane::fileChosen, m_document, &DocumentCommands::ShowFile);
    connect(m_browser, &BrowserPane::fileListRightClicked, m_files, &FileCommands::ShowFilePopup);
    connect(m_browser, &BrowserPane::fileListDoubleClicked, m_files, &FileCommands::mnuFileOpen_Click);
    // When the browser column is shown again, it gets the default width back instead of a stale
    // split.
    connect(m_browser, &BrowserPane::columnShownAgain, this, [this] { m_split.x = DefaultSplitX; });
    connect(m_document, &DocumentCommands::savedAs, m_browser, &BrowserPane::ShowSavedFile);
    connect(m_tools, &ToolsCommands::outputFileWritten, this, &frmMirel::ShowToolOutputFile);
    connect(m_edit, &EditCommands::sendToScrapPaper, m_scrap, &ScrapCommands::SendToScrapPaper);
    // Edit commands pull the scrap text through this callback instead of holding the scrap command
    // set.
    m_edit->setScrapTextSource([this] { return m_scrap->ScrapText(); });
    m_fonts = new FontCommands(*this, frameToolbar);
    connect(m_edit, &EditCommands::fontChoiceRequested, m_fonts, &FontCommands::SelectFont);
    // The file pop-up gets the tool set's two View actions, so this must run after m_tools exists;
    // without a pop-up menu of that name, nothing is added.
    if (auto* filePopup = findChild<QMenu*>(QStringLiteral("mnuPopupFile")))
        for (const char* name : {"mnuPopupFileView", "mnuPopupFileView2"})
            filePopup->addAction(m_tools->findChild<QAction*>(QString::fromLatin1(name)));

    // Contents and find are built after the document commands because they connect to its signals;
    // for each signal, Qt calls the slots in the order they were connected.
    m_contents = new ContentsPane(*this, m_inner, frameToolbar);
    m_find = new FindCommands(*this);
    connect(m_document, &DocumentCommands::fileShowing, m_contents, &ContentsPane::ClearContents);
    connect(m_document, &DocumentCommands::fileShowing, m_find, &FindCommands::FileShowing);
    connect(m_document, &DocumentCommands::fileShown, m_contents, &ContentsPane::FileShown);
    connect(m_document, &DocumentCommands::fileShown, m_find, &FindCommands::FileShown);
    // Leaving a file in the browser clears the contents and the find state the same way as
    // starting to show a new file.
    connect(m_browser, &BrowserPane::fileLeft, m_contents, &ContentsPane::ClearContents);
    connect(m_browser, &BrowserPane::fileLeft, m_find, &FindCommands::FileShowing);
    connect(m_find, &FindCommands::powerSearchRequested, powerSearch, &PowerSearchCommands::ShowPowerSearch);
    connect(m_contents, &ContentsPane::paneHidden, this, &frmMirel::ContentsHidden);
    connect(m_contents, &ContentsPane::paneShown, this, &frmMirel::ContentsShown);

    m_recovery = new RecoveryCommands(*this);
    connect(m_document, &DocumentCommands::editsSettled, m_recovery, &RecoveryCommands::EditsSettled);
    // Recovery shows recovered text through the document commands, which this callback reaches
    // without RecoveryCommands knowing them.
    m_recovery->setRecoveredTextShower([this](const QString& fileName, const QString& copyFile) {
        return m_document->ShowRecoveredText(fileName, copyFile);
    });
}

void frmMirel::CreateMenus() {
    // No shortcut: Ctrl+Q, the desktop's usual key to quit, opens the power search here.
    NewCommand(this, "mnuFileExit", QStringLiteral("E&xit"), &frmMirel::mnuFileExit_Click);
    // Each name in the menu table with no matching action is logged as a warning, and start-up
    // goes on without that item.
    for (const QString& missing : BuildMenuBar(menuBar(), *this))
        qWarning("The menu table names %s, which no command set provides", qPrintable(missing));
    // The Edit menu refreshes its items each time just before it opens.
    if (auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit")))
        connect(edit, &QMenu::aboutToShow, m_edit, &EditCommands::EditMenuOpening);
}

// ---------------------------------------------------------------------------------------
// What the command sets ask of the window.

bool frmMirel::SaveIfModified() { return m_document->SaveIfModified(); }

void frmMirel::UpdateStatusBar() {
    // The browser fills the panels first; read-only mode then overrides only the Status panel, and
    // only while a file is shown.
    m_browser->UpdateStatusBar();
    if (m_session.ReadOnlyMode && !m_session.glbFilename.isEmpty())
        m_status->setPanelText(QStringLiteral("Status"), ReadOnlyStatus);
}

bool frmMirel::SaveCurrentFile() {
    // The status bar is refreshed whether the save succeeded or not, and the result goes back to
    // the caller unchanged.
    const bool saved = m_document->SaveTextToFile(m_session.glbFilename);
    UpdateStatusBar();
    return saved;
}

void frmMirel::DisplayOutputResults(const QString& text) {
    // Tool output either goes to the scrap paper or replaces the whole text area, as the tools'
    // setting chooses.
    if (m_tools->SendsOutputToScrapPaper())
        m_scrap->SendToScrapPaper(text);
    else
        txtNotes->setText(text);
}

// A file a tool wrote beside the current one is listed and shown, unless the browser has
// moved to another folder meanwhile.
void frmMirel::ShowToolOutputFile(const QString& fileName) {
    // The file list is refreshed first so the new file is in it. Both directories get a trailing
    // separator before the compare, so a path with and without the final slash count as the same
    // folder.
    m_browser->RefreshFiles();
    if (WithTrailingSeparator(m_browser->BrowsedDirectory()) == WithTrailingSeparator(DirectoryOf(fileName)))
        m_browser->ShowFile(FileNameOf(fileName));
}

// This resets the text-area click and find state, then shows the file by its absolute path. It
// returns false and logs when the browser cannot reveal the file; otherwise it goes to line
// (default 0) only if a file actually opened.
bool frmMirel::OpenFileByPath(const QString& fileName, qint64 line) {
    m_session.TextAreaClicked = false;
    m_session.FindEnd = 0;
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (!m_browser->RevealFile(absolute)) {
        WriteLog(QStringLiteral("Power Search Results: user doubleclicked on a file reference, but I Cant find ") +
                 FileNameOf(absolute) + QStringLiteral(" in ") + DirectoryOf(absolute));
        return false;
    }
    m_browser->ShowSelectedFile();
    if (!m_session.glbFilename.isEmpty())
        m_document->GoToLine(line);
    // The window is raised and activated, so a file opened from another window comes to the front.
    raise();
    activateWindow();
    return true;
}

// ---------------------------------------------------------------------------------------
// Start-up. Each step keeps its place in this order; later features add theirs in between.

void frmMirel::Form_Load() {
    // Session file names come first: StartUpCheck, the position restore and every setting read
    // need IniFileName.
    ComputeSessionFileNames();                // 1. settings and scratch file names
    EmptyTextArea();                          // 2.
    StartUpCheck();                           // 3. create or update the settings file
    // The window takes its place before anything can show a notice over it: a notice makes
    // the window exist on screen, and a place given after that would be the inside's.
    RestoreFormPosition(this, m_session.IniFileName, true);
                                              // 4. pop-up menus
    m_document->SetAutoSaveFromSettings();    // 5.
    // The list file names must be read before the lists are loaded (8) and before default files
    // are created (9), which use glbXTNList.
    ReadListFileNames();                      // 6. extension and pattern list files
    m_document->ApplyReadOnlyMode();          // 7.
    m_browser->LoadExtensionAndPatternLists();  // 8.
    CreateDefaultFilesWhenNoPathList();       // 9.
    m_browser->ShowBrowserControls();         // 10.
    m_browser->FillPathListChoice();          // 11.
    StartMirelWithSettings();                 // 12.
    // Pending events run here so the restored layout and controls settle before the command-line
    // file is shown.
    QCoreApplication::processEvents();        // 13.
    OpenCommandLineFile();                    // 14.
    m_contents->ReadContentsLineChangeWidth();  // 15.
    // Once the window shows and the last file is back: what a crash left is offered.
    m_recovery->StartRecoverySession();       // 16.
}

void frmMirel::ComputeSessionFileNames() {
    ProgramPaths::CreateUserDirectories();
    m_session.TempFileName = ProgramPaths::tempFileName();
    m_session.IniFileName = ProgramPaths::iniFileName();
}

void frmMirel::EmptyTextArea() {
    txtNotes->clear();
    m_session.TextModified = false;
}

void frmMirel::StartUpCheck() {
    WriteLog(QStringLiteral("Setup - performing StartUp Check"));
    const QString title = ReadSetting(m_session, QStringLiteral("general"), QStringLiteral("title"));
    WriteLog(QStringLiteral("Reading Title from INI file : '") + title + QLatin1Char('\''));
    // An empty title means either no settings file (a default one is created) or a file without a
    // title (title and version are written). Both cases return without checking the version.
    if (title.isEmpty()) {
        if (!QFileInfo::exists(m_session.IniFileName)) {
            // When creation fails, this is only logged; reads then fall back to default settings.
            if (CreateDefaultIni(m_session.IniFileName))
                WriteLog(QStringLiteral("Setup - created new INI File (no other was there)"));
            else
                WriteLog(QStringLiteral("Setup - could not create a new INI File, going on with the default settings"));
        } else {
            WriteLog(QStringLiteral("Setup - updating existing INI file"));
            WriteTitleAndVersion();
        }
        return;
    }
    const QString version = ReadSetting(m_session, QStringLiteral("general"), QStringLiteral("version"));
    WriteLog(QStringLiteral("Reading Version number from INI file : '") + version + QLatin1Char('\''));
    // Any stored version that differs from ProgramVersion, older or newer, rewrites both title and
    // version.
    if (version != ProgramVersion()) {
        WriteLog(QStringLiteral("New version installed - ") + ProgramVersion() +
                 QStringLiteral(" replacing old version - ' ") + version + QStringLiteral(" '"));
        WriteTitleAndVersion();
    }
}

void frmMirel::WriteTitleAndVersion() {
    WriteSetting(m_session, QStringLiteral("general"), QStringLiteral("title"), ProgramPaths::baseName());
    WriteSetting(m_session, QStringLiteral("general"), QStringLiteral("version"), ProgramVersion());
}

void frmMirel::ReadListFileNames() {
    m_session.glbXTNList = ReadSetting(m_session, QStringLiteral("TextEditor"), QStringLiteral("FileXtnList"));
    // An empty setting selects the default list file; the same applies to the pattern list below.
    if (m_session.glbXTNList.isEmpty())
        m_session.glbXTNList = DefaultExtensionListFile();
    m_session.PatternListFile = ReadSetting(m_session, QStringLiteral("TextEditor"), QStringLiteral("FilePatternList"));
    if (m_session.PatternListFile.isEmpty())
        m_session.PatternListFile = DefaultPatternListFile();
}

void frmMirel::CreateDefaultFilesWhenNoPathList() {
    const QDir configDirectory(ProgramPaths::configDirectory());
    // Default files are written only when the config directory holds no .pth file at all; a single
    // existing path list prevents it.
    if (configDirectory.entryList({QStringLiteral("*.pth")}, QDir::Files).isEmpty())
        CreateDefaultFiles(m_session.glbXTNList);
}

void frmMirel::OpenCommandLineFile() {
    if (m_commandLine.isEmpty())
        return;
    if (QFileInfo(m_commandLine).isFile()) {
        OpenFileByPath(m_commandLine);
        return;
    }
    WriteLog(QStringLiteral("An invalid filename was passed on the command line to this program :") + CrLf +
             m_commandLine);
    m_dialogs.beep();
}

// Applies the stored settings. A value that a control rejects ends the restoring there;
// start-up goes on with what was applied so far.
void frmMirel::StartMirelWithSettings() {
    // A SettingRejected thrown by any step skips all the steps after it. The catch clears
    // RestoringSession so later events are handled again, and drops any override cursor a step
    // left set.
    try {
                                                                 // 1. done first of all
        RestoreSplitters();                                      // 2.
        m_document->RestoreTextAreaFont();                       // 3.
        m_browser->RestorePathList();                            // 4.
        // While RestoringSession is true, handlers such as cmbBrowse_Click ignore the changes made
        // by the restore steps.
        m_session.RestoringSession = true;                       // 5.
        m_document->RestoreShowAsciiChar();                      // 6.
        m_document->RestoreSyntaxColours();
        m_edit->RestoreWordWrap();                               // 7.
        m_browser->RestoreLastDirectory();                       // 8.
        m_fonts->RestoreFontChoices();                           // 9.
        m_document->RestoreFontSettings();                       // 10.
        m_fonts->RestoreFontPreset();                            // 11.
        m_contents->RestoreContentsOptions();                    // 12.
        m_session.RestoringSession = true;                       // 13.
        // The final resize lays the panes out with the restored splits before restoring ends.
        Form_Resize();
        m_session.RestoringSession = false;
    } catch (const SettingRejected& error) {
        m_session.RestoringSession = false;
        WriteLog(QStringLiteral("There was an error reading the settings for Mirel. Err#") +
                 ErrorText(error.number, error.description));
        QApplication::restoreOverrideCursor();
    }
}

void frmMirel::RestoreSplitters() {
    // The layout is activated first so m_inner already has the restored window's size when it is
    // read.
    if (layout())
        layout()->activate();  // the inner area takes the restored window's size
    const QSize inner = m_inner->size() * TwipsPerPixel;
    const QString screen = QStringLiteral("Screen");
    // A stored position goes where a drag could put it, so it never hides the browser column.
    if (const QString x = ReadSetting(m_session, screen, QStringLiteral("HorzSplit")); !x.isEmpty())
        m_split.x = ClampVerticalDrag(SettingInt16(x), inner.width());
    if (const QString y1 = ReadSetting(m_session, screen, QStringLiteral("VertSplit")); !y1.isEmpty())
        m_split.y1 = SettingInt16(y1);
    // y2 is kept at least 1000 twips below y1, and y1 at most 2000 twips above the inner bottom.
    // Example with an inner height of 6000: stored y1 5000 and y2 5500 give y2 = 6000, then y1 =
    // 4000, and y2 stays 6000. Stored y1 3000 and y2 3500 give y2 = 4000.
    if (const QString y2 = ReadSetting(m_session, screen, QStringLiteral("LowerVertSplit")); !y2.isEmpty())
        m_split.y2 = std::max<int>(SettingInt16(y2), m_split.y1 + 1000);
    if (m_split.y1 > inner.height() - 2000)
        m_split.y1 = inner.height() - 2000;
    if (m_split.y2 < m_split.y1 + 1000)
        m_split.y2 = m_split.y1 + 1000;
}

// ---------------------------------------------------------------------------------------
// Exit.

void frmMirel::mnuFileExit_Click() {
    // The program ends only if SaveBeforeClosing returns true; otherwise the window stays open.
    if (m_document->SaveBeforeClosing())
        EndMirel();
}

void frmMirel::EndMirel() {
    // The close() below calls closeEvent again. m_ending makes that call accept without asking,
    // and stops a second EndMirel from writing the settings twice.
    if (m_ending)
        return;
    m_ending = true;
    const QString screen = QStringLiteral("Screen");
    // Settings are written before the window closes, while the splits, the browser and the fonts
    // still hold their live values.
    WriteSetting(m_session, screen, QStringLiteral("HorzSplit"), QString::number(m_split.x));  // 1.
    WriteSetting(m_session, screen, QStringLiteral("VertSplit"), QString::number(m_split.y1));
    WriteSetting(m_session, screen, QStringLiteral("LowerVertSplit"), QString::number(m_split.y2));
    m_document->StoreTextAreaFont();  // 2.
    const QString lastSession = QStringLiteral("last_session");
    WriteSetting(m_session, lastSession, QStringLiteral("glbFilename"), m_session.glbFilename);  // 3.
    WriteSetting(m_session, lastSession, QStringLiteral("glbPathname"), m_session.glbPathname);
    m_browser->StorePathListName();                          // 4.
    SaveFormPosition(this, m_session.IniFileName);           // 5.
    m_document->StoreFontSettings();                         // 6.
    m_scrap->CloseScrapPaper();                              // the scrap paper keeps its texts
    m_recovery->EndRecoverySession();                        // the copy of unsaved edits goes
    close();                                                 // 7.
    QCoreApplication::quit();
}

void frmMirel::closeEvent(QCloseEvent* event) {
    // Unsaved edits get the same chance as with File > Exit; a failed save keeps the window.
    if (!m_ending && !m_document->SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    if (!m_ending) {
        // The other windows close first, the last opened first.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (qsizetype i = windows.size() - 1; i >= 0; --i)
            if (windows[i] != this && windows[i]->isVisible() && windows[i]->isWindow())
                windows[i]->close();
        // EndMirel is called after the other windows have closed; its own close() comes back here
        // with m_ending set.
        EndMirel();
    }
    event->accept();
}

}  // namespace mirel
