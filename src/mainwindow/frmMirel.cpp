#include "mainwindow/frmMirel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "app/DefaultFiles.h"
#include "app/FormGeometry.h"
#include "app/FormPosition.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "browse/BrowserLogic.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "browse/PathLists.h"
#include "document/TextArea.h"
#include "ui/ListAdapters.h"
#include "ui/QtLauncher.h"
#include "ui/SplitterGrip.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {
const QString MainCaption = QStringLiteral("Mirel (Divazo Veririv)");
}  // namespace

frmMirel::frmMirel(const QString& programDirectory, const QString& baseName, UserDialogs& dialogs,
                   QString commandLine, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_commandLine(std::move(commandLine)) {
    ProgramPaths::set(programDirectory, baseName);
    setObjectName(QStringLiteral("frmMirel"));
    setWindowTitle(MainCaption);
    setMinimumWidth(MinimumWindowWidthTwips / TwipsPerPixel);
    m_inner = new QWidget(this);
    setCentralWidget(m_inner);
    m_status = new StatusPanels(this);
    setStatusBar(m_status);
    CreateBrowserColumn();
    CreateToolbar();
    CreateTextArea();
    CreateSplitters();
    CreateMenus();
    m_ownLauncher = std::make_unique<QtLauncher>();
    m_launcher = m_ownLauncher.get();
}

frmMirel::~frmMirel() = default;

// ---------------------------------------------------------------------------------------
// Building the window.

void frmMirel::CreateBrowserColumn() {
    cmbBrowse = new QComboBox(m_inner);
    cmbBrowse->setObjectName(QStringLiteral("cmbBrowse"));
    drvAllDrives = new QComboBox(m_inner);
    drvAllDrives->setObjectName(QStringLiteral("drvAllDrives"));
    dirAllPath = new DirectoryList(m_inner);
    dirAllPath->setObjectName(QStringLiteral("dirAllPath"));
    lstPath = new QTreeWidget(m_inner);
    lstPath->setObjectName(QStringLiteral("lstPath"));
    lstPath->setHeaderHidden(true);
    lstPath->setRootIsDecorated(false);
    lstPath->hide();
    Label2 = new QLabel(QStringLiteral("Pattern"), m_inner);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setToolTip(QStringLiteral("Click to show all file types ( *.* )"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    cmbFilePattern = new QComboBox(m_inner);
    cmbFilePattern->setObjectName(QStringLiteral("cmbFilePattern"));
    cmbFilePattern->setEditable(true);
    cmbFilePattern->setInsertPolicy(QComboBox::NoInsert);
    lstXTN = new QListWidget(m_inner);
    lstXTN->setObjectName(QStringLiteral("lstXTN"));
    lstXTN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstXTN->setToolTip(QStringLiteral("Hold CTRL key to select multiple File Extensions"));
    lstXTN->setContextMenuPolicy(Qt::CustomContextMenu);
    File1 = new FileListBox(m_inner);
    File1->setObjectName(QStringLiteral("File1"));

    connect(drvAllDrives, &QComboBox::activated, this, &frmMirel::drvAllDrives_Change);
    connect(dirAllPath, &DirectoryList::directoryClicked, this, &frmMirel::dirAllPath_Click);
    connect(cmbBrowse, &QComboBox::activated, this, &frmMirel::cmbBrowse_Click);
    connect(lstPath, &QTreeWidget::itemClicked, this, &frmMirel::lstPath_Click);
    connect(lstPath, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current && lstPath->hasFocus())
            lstPath_Click();  // the arrow keys browse the path list
    });
    connect(cmbFilePattern, &QComboBox::currentTextChanged, this, &frmMirel::cmbFilePattern_Change);
    connect(lstXTN, &QListWidget::itemClicked, this, &frmMirel::lstXTN_Click);
    connect(lstXTN, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPopUpXtn->popup(lstXTN->viewport()->mapToGlobal(at)); });
    connect(File1, &FileListBox::fileClicked, this, &frmMirel::File1_Click);
}

void frmMirel::CreateToolbar() {
    frameToolbar = new QFrame(m_inner);
    frameToolbar->setObjectName(QStringLiteral("frameToolbar"));
    const struct {
        const char* theme;
        QStyle::StandardPixmap fallback;
        const char* tip;
    } buttons[] = {
        {"document-save", QStyle::SP_DialogSaveButton, "Save (Ctrl+S)"},
        {"edit-find", QStyle::SP_FileDialogContentsView, "Find"},
        {"document-print", QStyle::SP_FileDialogDetailedView, "Print"},
        {"document-new", QStyle::SP_FileIcon, "New blank file"},
        {"edit-cut", QStyle::SP_ArrowLeft, "Cut"},
        {"edit-copy", QStyle::SP_FileLinkIcon, "Copy"},
        {"edit-paste", QStyle::SP_ArrowRight, "Paste"},
        {"document-open", QStyle::SP_DirOpenIcon, "Open with its application"},
    };
    int left = 2;
    for (const auto& [theme, fallback, tip] : buttons) {
        auto* button = new QToolButton(frameToolbar);
        button->setObjectName(QStringLiteral("cmdToolbar%1").arg(cmdToolbar.size()));
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(theme), style()->standardIcon(fallback)));
        button->setToolTip(QString::fromLatin1(tip));
        button->setAutoRaise(true);
        button->setGeometry(left, 2, 26, 26);
        button->setEnabled(false);  // each is enabled when its command is there
        left += 28;
        cmdToolbar << button;
    }
}

void frmMirel::CreateSplitters() {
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
    imgSplitter = new SplitterGrip(Qt::Vertical, picSplitter, m_inner);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgVert = new SplitterGrip(Qt::Horizontal, picVert, m_inner);
    imgVert->setObjectName(QStringLiteral("imgVert"));
    imgVert2 = new SplitterGrip(Qt::Horizontal, picVert2, m_inner);
    imgVert2->setObjectName(QStringLiteral("imgVert2"));

    const auto innerSize = [this] { return m_inner->size() * TwipsPerPixel; };
    imgSplitter->setClamp([=](int p) { return ClampVerticalDrag(p, innerSize().width()); });
    imgVert->setClamp([=, this](int p) { return ClampUpperDrag(p, innerSize().height(), m_split.y2); });
    imgVert2->setClamp([=, this](int p) { return ClampLowerDrag(p, innerSize().height(), m_split.y1); });
    connect(imgSplitter, &SplitterGrip::released, this, [this](int x) { SizeControls(x); });
    connect(imgVert, &SplitterGrip::released, this, [this](int y1) { SizeControlsVert(y1); });
    connect(imgVert2, &SplitterGrip::released, this, [this](int y2) { SizeControlsVert2(y2); });
}

void frmMirel::CreateMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    mnuFileExit->setShortcut(QKeySequence::Quit);
    connect(mnuFileExit, &QAction::triggered, this, &frmMirel::mnuFileExit_Click);
    CreateViewMenu();
    CreateDocumentMenus();
    CreateFileMenus();
    CreateExtensionPopup();
}

void frmMirel::CreateViewMenu() {
    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    const auto toggle = [this](const char* name, const QString& text, void (frmMirel::*handler)()) {
        QAction* action = mnuView->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    mnuViewPathAndFile = toggle("mnuViewPathAndFile", QStringLiteral("Display Pathlist and FileList Window"),
                                &frmMirel::mnuViewPathAndFile_Click);
    mnuViewXtnList = toggle("mnuViewXtnList", QStringLiteral("File Extension List"), &frmMirel::mnuViewXtnList_Click);
    mnuViewXtnCombo = toggle("mnuViewXtnCombo", QStringLiteral("File Pattern Combo"), &frmMirel::mnuViewXtnCombo_Click);
    mnuView->addSeparator();
    mnuViewXtnAllFiles = mnuView->addAction(QStringLiteral("Show &All Files ( *.* )"));
    mnuViewXtnAllFiles->setObjectName(QStringLiteral("mnuViewXtnAllFiles"));
    connect(mnuViewXtnAllFiles, &QAction::triggered, this, &frmMirel::ShowAllFiles);
}

void frmMirel::CreateExtensionPopup() {
    mnuPopUpXtn = new QMenu(this);
    mnuPopUpXtn->setObjectName(QStringLiteral("mnuPopUpXtn"));
    const auto item = [this](const char* name, const QString& text, void (frmMirel::*handler)()) {
        QAction* action = mnuPopUpXtn->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    item("mnuPopUpXtnAdd", QStringLiteral("Add XTN to List"), &frmMirel::mnuPopUpXtnAdd_Click);
    item("mnuPopUpXtnDelete", QStringLiteral("Remove Xtn from List"), &frmMirel::mnuPopUpXtnDelete_Click);
    item("mnuPopUpXtnHide", QStringLiteral("Hide this box"), &frmMirel::mnuPopUpXtnHide_Click);
}

QString frmMirel::ReadSetting(const char* section, const char* key) const {
    return ReadIni(m_session.IniFileName, QString::fromLatin1(section), QString::fromLatin1(key));
}

void frmMirel::WriteSetting(const char* section, const char* key, const QString& value) {
    WriteIni(QString::fromLatin1(section), QString::fromLatin1(key), value, m_session.IniFileName);
}

// ---------------------------------------------------------------------------------------
// Start-up. Each step keeps its place in this order; later features add theirs in between.

void frmMirel::Form_Load() {
    ComputeSessionFileNames();           // 1. settings and scratch file names
    EmptyTextArea();                     // 2.
    StartUpCheck();                      // 3. create or update the settings file
                                         // 4. pop-up menus
    SetAutoSaveFromSettings();           // 5.
    ReadListFileNames();                 // 6. extension and pattern list files
    ApplyReadOnlyMode();                 // 7.
    LoadExtensionAndPatternLists();      // 8.
    CreateDefaultFilesWhenNoPathList();  // 9.
    ShowBrowserControls();               // 10.
    FillPathListChoice();                // 11.
    StartMirelWithSettings();            // 12.
    QCoreApplication::processEvents();   // 13.
    OpenCommandLineFile();               // 14.
    ReadContentsLineChangeWidth();       // 15.
}

void frmMirel::ComputeSessionFileNames() {
    m_session.TempFileName = ProgramPaths::tempFileName();
    m_session.IniFileName = ProgramPaths::iniFileName();
}

void frmMirel::EmptyTextArea() {
    txtNotes->clear();
    m_session.TextModified = false;
}

void frmMirel::SetAutoSaveFromSettings() {
    if (IniInteger(ReadSetting("TextEditor", "AutoSave")).value_or(0) == 1)
        AutoSaveToggle();
}

void frmMirel::StartUpCheck() {
    WriteLog(QStringLiteral("Setup - performing StartUp Check"));
    const QString title = ReadSetting("general", "title");
    WriteLog(QStringLiteral("Reading Title from INI file : '") + title + QLatin1Char('\''));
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
    cmdToolbar[0]->setEnabled(!m_session.ReadOnlyMode);
    chkAutoSave->setVisible(!m_session.ReadOnlyMode);
}

void frmMirel::LoadExtensionAndPatternLists() {
    if (QFileInfo::exists(m_session.glbXTNList)) {
        ListWidgetList extensions(lstXTN);
        LoadFileToListBox(extensions, m_session.glbXTNList, 0);
    }
    if (QFileInfo::exists(m_session.PatternListFile)) {
        ComboBoxList patterns(cmbFilePattern);
        LoadFileToListBox(patterns, m_session.PatternListFile, 0);
    }
    cmbFilePattern->setEditText(QStringLiteral("*.*"));
}

void frmMirel::CreateDefaultFilesWhenNoPathList() {
    const QDir dataDirectory(ProgramPaths::dataDirectory());
    if (dataDirectory.entryList({QStringLiteral("*.pth")}, QDir::Files).isEmpty())
        CreateDefaultFiles(m_session.glbXTNList);
}

void frmMirel::ShowBrowserControls() {
    for (QWidget* control : {static_cast<QWidget*>(File1), static_cast<QWidget*>(Label2),
                             static_cast<QWidget*>(cmbFilePattern), static_cast<QWidget*>(lstXTN)})
        control->show();
}

void frmMirel::FillPathListChoice() {
    ComboBoxList choices(cmbBrowse);
    FillPathListCombo(choices);
    drvAllDrives->clear();
    drvAllDrives->addItems(MountedVolumes());
    // Until a directory is chosen the lists show the user's home folder.
    dirAllPath->setPath(QDir::homePath());
    m_session.glbPathname = dirAllPath->path();
    File1->setPattern(cmbFilePattern->currentText());
    File1->setPath(m_session.glbPathname);
    cmbBrowse->setCurrentIndex(0);
    cmbBrowse_Click();
    UpdateStatusBar();
}

void frmMirel::OpenCommandLineFile() {
    if (m_commandLine.isEmpty())
        return;
    if (QFileInfo(m_commandLine).isFile()) {
        OpenFileByPath(m_commandLine);
        return;
    }
    WriteLog(QStringLiteral("An invalid filename was passed on the command line to this program :\r\n") +
             m_commandLine);
    m_dialogs.beep();
}

void frmMirel::ReadContentsLineChangeWidth() {
    const int width = IniInteger(ReadSetting("AutoContents", "ContentsLineChangeWidth")).value_or(0);
    m_session.ContentsLineChangeWidth = width == 0 ? 8 : width;
}

// Applies the stored settings. A value that a control rejects ends the restoring there;
// start-up goes on with what was applied so far.
void frmMirel::StartMirelWithSettings() {
    try {
        RestoreFormPosition(this, m_session.IniFileName, true);  // 1.
        RestoreSplitters();                                      // 2.
        RestoreTextAreaFont();                                   // 3.
        RestorePathList();                                       // 4.
        m_session.RestoringSession = true;                       // 5.
        mnuPopupPathView->setChecked(!PathListShown());
        RestoreShowAsciiChar();                                  // 6.
        RestoreWordWrap();                                       // 7.
        RestoreLastDirectory();                                  // 8.
                                                                 // 9. font choice list
        RestoreFontSettings();                                   // 10.
                                                                 // 11-12. font preset, contents pane
        m_session.RestoringSession = true;                       // 13.
        Form_Resize();
        m_session.RestoringSession = false;
    } catch (const SettingRejected& error) {
        m_session.RestoringSession = false;
        WriteLog(QStringLiteral("There was an error reading the settings for Mirel. Err#") +
                 QString::number(error.number) + QStringLiteral(" = ") + error.description);
        QApplication::restoreOverrideCursor();
    }
}

void frmMirel::RestoreSplitters() {
    if (const QString x = ReadSetting("Screen", "HorzSplit"); !x.isEmpty())
        m_split.x = SettingInt16(x);
    if (const QString y1 = ReadSetting("Screen", "VertSplit"); !y1.isEmpty())
        m_split.y1 = SettingInt16(y1);
    if (const QString y2 = ReadSetting("Screen", "LowerVertSplit"); !y2.isEmpty())
        m_split.y2 = std::max<int>(SettingInt16(y2), m_split.y1 + 1000);
    const int innerHeight = m_inner->height() * TwipsPerPixel;
    if (m_split.y1 > innerHeight - 2000)
        m_split.y1 = innerHeight - 2000;
    if (m_split.y2 < m_split.y1 + 1000)
        m_split.y2 = m_split.y1 + 1000;
}

// A stored colour: red in the low byte.
static QColor StoredColor(const QString& value) {
    const qint64 rgb = static_cast<qint64>(IniNumber(value));
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

static QString ColorForSettings(const QColor& color) {
    return QString::number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

void frmMirel::RestoreTextAreaFont() {
    if (const QString name = ReadSetting("Screen", "fontName"); !name.isEmpty())
        txtNotes->setFontName(name);
    if (const QString size = ReadSetting("Screen", "fontSize"); !size.isEmpty()) {
        const qint16 points = SettingInt16(size);
        if (points < Slider1->minimum() || points > Slider1->maximum())
            throw SettingRejected{380, QStringLiteral("Invalid property value")};
        Slider1->setValue(points);
        Slider1_Change(points);
    }
    if (const QString color = ReadSetting("Screen", "backcolour"); !color.isEmpty())
        txtNotes->setBackColor(StoredColor(color));
}

void frmMirel::RestoreShowAsciiChar() {
    m_session.ShowAsciiChar = ReadSetting("display", "showASCIIchar") == QLatin1String("1");
    mnuOptShowHexChar->setChecked(m_session.ShowAsciiChar);
}

void frmMirel::RestoreWordWrap() {
    m_session.RestoringSession = false;
    const bool wrap = ReadSetting("text", "wordwrap") == QLatin1String("1");
    m_session.RestoringSession = true;
    mnuEditWrap->setChecked(wrap);
    txtNotes->setWordWrap(wrap);
    m_session.RestoringSession = false;
}

void frmMirel::RestoreFontSettings() {
    if (const QString color = ReadSetting("font", "backcolor"); !color.isEmpty())
        txtNotes->setBackColor(StoredColor(color));
    if (const QString size = ReadSetting("font", "size"); !size.isEmpty() && IniNumber(size) > 0)
        txtNotes->setFontSize(IniNumber(size));
}

void frmMirel::StoreTextAreaFont() {
    WriteSetting("Screen", "fontName", txtNotes->fontName());
    WriteSetting("Screen", "fontSize", QString::number(txtNotes->fontSize()));
}

void frmMirel::RestoreLastDirectory() {
    const QString stored = WithoutTrailingSeparator(ReadSetting("last_session", "glbPathName"));
    if (stored.isEmpty() || !QFileInfo(stored).isDir())
        return;  // the lists keep the directory they show
    if (PathListShown()) {
        TreeWidgetListView paths(lstPath, false);
        const int item = FindListViewItem(AppendToDirectory(stored, QString()), paths);
        lstPath->setCurrentItem(lstPath->topLevelItem(item - 1));
        lstPath_Click();
    } else {
        dirAllPath->setPath(stored);
        m_session.glbPathname = dirAllPath->path();
    }
    File1->setEnabled(true);
    m_session.glbFilename.clear();
    File1->setPattern(cmbFilePattern->currentText());
    File1->setPath(m_session.glbPathname);
    UpdateStatusBar();
}

// ---------------------------------------------------------------------------------------
// Exit.

void frmMirel::mnuFileExit_Click() {
    if (SaveIfModified())
        EndMirel();
}

void frmMirel::EndMirel() {
    if (m_ending)
        return;
    m_ending = true;
    WriteSetting("Screen", "HorzSplit", QString::number(m_split.x));  // 1.
    WriteSetting("Screen", "VertSplit", QString::number(m_split.y1));
    WriteSetting("Screen", "LowerVertSplit", QString::number(m_split.y2));
    StoreTextAreaFont();                                                 // 2.
    WriteSetting("last_session", "glbFilename", m_session.glbFilename);  // 3.
    WriteSetting("last_session", "glbPathname", m_session.glbPathname);
    WriteSetting("last_session", "PathListName", PathListShown() ? cmbBrowse->currentText() : QString());  // 4.
    SaveFormPosition(this, m_session.IniFileName);                       // 5.
    WriteSetting("font", "bold", txtNotes->fontBold() ? QStringLiteral("-1") : QStringLiteral("0"));  // 6.
    WriteSetting("font", "italic", txtNotes->fontItalic() ? QStringLiteral("-1") : QStringLiteral("0"));
    WriteSetting("font", "name", txtNotes->fontName());
    WriteSetting("font", "size", QString::number(txtNotes->fontSize()));
    WriteSetting("font", "backcolor", ColorForSettings(txtNotes->backColor()));
    close();                                                             // 7.
    QCoreApplication::quit();
}

void frmMirel::closeEvent(QCloseEvent* event) {
    // Unsaved edits get the same chance as with File > Exit; a failed save keeps the window.
    if (!m_ending && !SaveIfModified()) {
        event->ignore();
        return;
    }
    if (!m_ending) {
        // The other windows close first, the last opened first.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (qsizetype i = windows.size() - 1; i >= 0; --i)
            if (windows[i] != this && windows[i]->isVisible() && windows[i]->isWindow())
                windows[i]->close();
        EndMirel();
    }
    event->accept();
}

}  // namespace mirel
