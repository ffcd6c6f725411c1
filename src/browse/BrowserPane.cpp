// The browser column's events: drives, directories, path list entries, patterns,
// extensions and files.

#include "browse/BrowserPane.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/BackgroundJob.h"
#include "app/DefaultFiles.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "browse/BrowserLogic.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "browse/PathLists.h"
#include "document/TextArea.h"
#include "search/modFiles.h"
#include "ui/BusyCursor.h"
#include "ui/Commands.h"
#include "ui/ControlPlacement.h"
#include "ui/LayoutGeometry.h"
#include "ui/ListAdapters.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// Window title prefix; the browsed directory is appended in BrowseDirectory, LeaveFileForDirectory
// and lstXTN_Click.
const QString BrowsingCaption = QStringLiteral("Mirel - browsing directory ");
// Long enough to cover the gap between keys of a pattern being typed, short enough to feel
// like an answer to the last key.
constexpr int PatternPauseMs = 300;

// A list the arrow keys browse, as they browse the file list: a key that moves the current
// entry counts as a click on it; a key that leaves it where it is (Enter, a modifier)
// does nothing, so typing a shortcut never leaves the file shown. Mouse clicks are the
// caller's to connect: the key path is separate, so one click is handled once.
template <class View>
class KeyBrowsedList : public View {
public:
    // Selects lets the view's own mouse handling move the current entry on a right click;
    // LeavesSelection swallows right-button presses.
    enum class RightClick { Selects, LeavesSelection };

    // m_moved runs only on the key path; the caller connects mouse clicks to the same handler
    // itself.
    KeyBrowsedList(QWidget* parent, RightClick rightClick, std::function<void()> moved)
        : View(parent), m_rightClick(rightClick), m_moved(std::move(moved)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QPersistentModelIndex before = this->currentIndex();
        View::keyPressEvent(event);
        // A key that empties the list leaves no valid current entry and does not count as a move.
        if (this->currentIndex().isValid() && this->currentIndex() != before)
            m_moved();
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The pop-up menu still comes; the entries chosen stay as they were.
        if (event->button() == Qt::RightButton && m_rightClick == RightClick::LeavesSelection) {
            event->accept();
            return;
        }
        View::mousePressEvent(event);
    }

private:
    RightClick m_rightClick;
    std::function<void()> m_moved;
};

using PathList = KeyBrowsedList<QTreeWidget>;
using ExtensionList = KeyBrowsedList<QListWidget>;

}  // namespace

// Parented to the main window, so it is deleted with it. The controls must exist before the menus:
// CreatePathPopup connects to dirAllPath and lstPath.
BrowserPane::BrowserPane(MainWindowServices& services, QWidget* parent)
    : QObject(&services.mainWindow()), m_services(services) {
    setObjectName(QStringLiteral("BrowserPane"));
    m_count = new BackgroundJob(this);
    // A finished count goes to ShowCount; a stopped or failed one still calls SettleIfIdle, so
    // listingSettled is emitted even when no total comes.
    connect(m_count, &BackgroundJob::finished, this, &BrowserPane::ShowCount);
    connect(m_count, &BackgroundJob::stopped, this, &BrowserPane::SettleIfIdle);
    connect(m_count, &BackgroundJob::failed, this, [this](const QString& reason) {
        WriteLog(QStringLiteral("Counting the files of ") + m_countedDirectory + QStringLiteral(" failed: ") + reason);
        SettleIfIdle();
    });
    // Every change of the pattern text restarts this timer, so typing "*.txt" quickly applies the
    // pattern once, 300 ms after the last key.
    m_patternPause = new QTimer(this);
    m_patternPause->setSingleShot(true);
    m_patternPause->setInterval(PatternPauseMs);
    connect(m_patternPause, &QTimer::timeout, this, &BrowserPane::cmbFilePattern_Change);
    CreateControls(parent);
    CreateViewMenuItems();
    CreateExtensionPopup();
    CreatePathPopup();
}

// ---------------------------------------------------------------------------------------
// Building the column.

void BrowserPane::CreateControls(QWidget* parent) {
    cmbBrowse = new QComboBox(parent);
    cmbBrowse->setObjectName(QStringLiteral("cmbBrowse"));
    cmbBrowse->setAccessibleName(QStringLiteral("Path list"));
    drvAllDrives = new QComboBox(parent);
    drvAllDrives->setObjectName(QStringLiteral("drvAllDrives"));
    drvAllDrives->setAccessibleName(QStringLiteral("Drive"));
    dirAllPath = new DirectoryList(parent);
    dirAllPath->setObjectName(QStringLiteral("dirAllPath"));
    dirAllPath->setAccessibleName(QStringLiteral("Folders"));
    dirAllPath->setReadsInBackground(true);
    // A right click only selects the entry under the pointer for the pop-up menu.
    lstPath = new PathList(parent, PathList::RightClick::Selects, [this] { lstPath_Click(); });
    lstPath->setObjectName(QStringLiteral("lstPath"));
    lstPath->setAccessibleName(QStringLiteral("Paths"));
    lstPath->setHeaderHidden(true);
    lstPath->setRootIsDecorated(false);
    // Hidden until a path list is chosen; PlaceControls shows either lstPath or the drive combo
    // and directory list.
    lstPath->hide();
    Label2 = new QLabel(QStringLiteral("Pattern"), parent);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setToolTip(QStringLiteral("Click to show all file types ( *.* )"));
    Label2->setCursor(Qt::PointingHandCursor);
    // Clicks on the label reach eventFilter, which shows all files.
    Label2->installEventFilter(this);
    cmbFilePattern = new QComboBox(parent);
    cmbFilePattern->setObjectName(QStringLiteral("cmbFilePattern"));
    cmbFilePattern->setAccessibleName(QStringLiteral("Pattern"));
    cmbFilePattern->setEditable(true);
    // Typed patterns are not added to the drop-down list.
    cmbFilePattern->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the list while typing: "*.t" must not become "*.TXT;*.LIS;*.DAT",
    // whose selected rest the list would then be filtered by.
    cmbFilePattern->setCompleter(nullptr);
    // A right click opens the pop-up menu, whose "Remove" takes the highlighted entry: it
    // must not move the highlight away from the filter that is shown.
    lstXTN = new ExtensionList(parent, ExtensionList::RightClick::LeavesSelection, [this] { lstXTN_Click(); });
    lstXTN->setObjectName(QStringLiteral("lstXTN"));
    lstXTN->setAccessibleName(QStringLiteral("File extensions"));
    lstXTN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstXTN->setToolTip(QStringLiteral("Hold CTRL key to select multiple File Extensions"));
    lstXTN->setContextMenuPolicy(Qt::CustomContextMenu);
    File1 = new FileListBox(parent);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(QStringLiteral("Files"));

    // activated is emitted only for a choice the user makes, not for setCurrentIndex in code, so
    // code that changes cmbBrowse calls cmbBrowse_Click itself.
    connect(drvAllDrives, &QComboBox::activated, this, &BrowserPane::drvAllDrives_Change);
    connect(dirAllPath, &DirectoryList::directoryClicked, this, &BrowserPane::dirAllPath_Click);
    connect(dirAllPath, &DirectoryList::subFoldersShown, this, &BrowserPane::SettleIfIdle);
    connect(cmbBrowse, &QComboBox::activated, this, &BrowserPane::cmbBrowse_Click);
    // Mouse clicks reach lstPath_Click here and arrow keys through the moved callback; each event
    // is handled once.
    connect(lstPath, &QTreeWidget::itemClicked, this, &BrowserPane::lstPath_Click);
    // currentTextChanged also fires for setEditText in code, and that too starts the pause.
    connect(cmbFilePattern, &QComboBox::currentTextChanged, m_patternPause, qOverload<>(&QTimer::start));
    // An entry chosen from the drop-down is complete: no more keys are coming.
    connect(cmbFilePattern, &QComboBox::activated, this, &BrowserPane::ApplyPatternNow);
    connect(lstXTN, &QListWidget::itemClicked, this, &BrowserPane::lstXTN_Click);
    connect(lstXTN, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPopUpXtn->popup(lstXTN->viewport()->mapToGlobal(at)); });
    // Each part that works in the background (file listing, subfolders, count, pattern pause)
    // calls SettleIfIdle when it ends.
    connect(File1, &FileListBox::listed, this, &BrowserPane::SettleIfIdle);
    connect(File1, &FileListBox::fileClicked, this, &BrowserPane::File1_Click);
    connect(File1, &FileListBox::rightButtonDown, this, &BrowserPane::fileListRightClicked);
    connect(File1, &FileListBox::fileDoubleClicked, this, &BrowserPane::fileListDoubleClicked);
    // An entry in the file list that cannot be used is only reported to the user.
    connect(File1, &FileListBox::unusableEntryChosen, this,
            [this](const QString& message) { m_services.dialogs().inform(message); });
}

void BrowserPane::CreateViewMenuItems() {
    // Checked from the start, matching the drives view shown while cmbBrowse is at entry 0.
    mnuPopupPathView = NewToggle(this, "mnuPopupPathView", QStringLiteral("&View All Drives and Directories"), true,
                                 &BrowserPane::mnuPopupPathView_Click);
    mnuViewPathAndFile = NewToggle(this, "mnuViewPathAndFile", QStringLiteral("Display Pathlist and FileList Window"),
                                   true, &BrowserPane::mnuViewPathAndFile_Click);
    // The two extension toggles only relayout: PlaceControls reads their checked state through
    // FillLayoutInput.
    const auto relayout = [this] { m_services.Relayout(); };
    mnuViewXtnList = NewToggle(this, "mnuViewXtnList", QStringLiteral("File Extension List"), true, relayout);
    mnuViewXtnCombo = NewToggle(this, "mnuViewXtnCombo", QStringLiteral("File Pattern Combo"), true, relayout);
    NewCommand(this, "mnuViewXtnAllFiles", QStringLiteral("Show &All Files ( *.* )"), &BrowserPane::ShowAllFiles);
    NewCommand(this, "mnuPathListSetup", QStringLiteral("Edit &Pathlist ..."), &BrowserPane::mnuPathListSetup_Click);
}

void BrowserPane::CreateExtensionPopup() {
    mnuPopUpXtn = NewPopupMenu(&m_services.mainWindow(), "mnuPopUpXtn");
    AddPopupCommand(mnuPopUpXtn, this, "mnuPopUpXtnAdd", QStringLiteral("Add XTN to List"),
                    &BrowserPane::mnuPopUpXtnAdd_Click);
    AddPopupCommand(mnuPopUpXtn, this, "mnuPopUpXtnDelete", QStringLiteral("Remove Xtn from List"),
                    &BrowserPane::mnuPopUpXtnDelete_Click);
    AddPopupCommand(mnuPopUpXtn, this, "mnuPopUpXtnHide", QStringLiteral("Hide this box"),
                    &BrowserPane::mnuPopUpXtnHide_Click);
}

void BrowserPane::CreatePathPopup() {
    mnuPopupPath = NewPopupMenu(&m_services.mainWindow(), "mnuPopupPath");
    // Kept in fields because ShowPathPopup enables them only while a path list is shown.
    mnuPopupPathADd = AddPopupCommand(mnuPopupPath, this, "mnuPopupPathADd", QStringLiteral("Add a Path to this List"),
                                      &BrowserPane::mnuPopupPathAdd_Click);
    mnuPopupPathRemove = AddPopupCommand(mnuPopupPath, this, "mnuPopupPathRemove", QStringLiteral("Remove from List"),
                                         &BrowserPane::mnuPopupPathRemove_Click);
    AddPopupCommand(mnuPopupPath, this, "mnuPopupPathListFileDetails", QStringLiteral("List File Details"),
                    &BrowserPane::mnuPopupPathListFileDetails_Click);
    connect(dirAllPath, &DirectoryList::rightButtonDown, this, &BrowserPane::ShowPathPopup);
    lstPath->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entry under the pointer becomes current so that Remove and List File Details act on it;
    // a click on empty space leaves the current entry unchanged.
    connect(lstPath, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = lstPath->itemAt(at))
            lstPath->setCurrentItem(item);
        ShowPathPopup(lstPath->viewport()->mapToGlobal(at));
    });
}

// Only a left-button release on Label2 is consumed; every other event passes on.
bool BrowserPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ShowAllFiles();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Start-up and exit.

void BrowserPane::LoadExtensionAndPatternLists() {
    // A list file that cannot be read (an unwritable program folder never got one) leaves
    // the built-in list rather than an empty one.
    const SessionState& session = m_services.session();
    ListWidgetList extensions(lstXTN);
    LoadListFileOrDefaults(extensions, session.glbXTNList, DefaultExtensionLines());
    ComboBoxList patterns(cmbFilePattern);
    LoadListFileOrDefaults(patterns, session.PatternListFile, DefaultPatternLines());
    // setEditText starts the pattern pause; ApplyPatternNow stops it and applies "*.*" at once.
    cmbFilePattern->setEditText(QStringLiteral("*.*"));
    ApplyPatternNow();
}

void BrowserPane::ShowBrowserControls() {
    // Shows the four controls; the next layout still hides those whose view items are off.
    for (QWidget* control : {static_cast<QWidget*>(File1), static_cast<QWidget*>(Label2),
                             static_cast<QWidget*>(cmbFilePattern), static_cast<QWidget*>(lstXTN)})
        control->show();
}

void BrowserPane::FillPathListChoice() {
    ComboBoxList choices(cmbBrowse);
    // Index 0 of cmbBrowse is the drives and directories view; path lists follow from index 1.
    FillPathListCombo(choices);
    drvAllDrives->clear();
    drvAllDrives->addItems(MountedVolumes());
    // Until a directory is chosen the lists show the user's home folder.
    dirAllPath->setPath(QDir::homePath());
    // glbPathname takes the path as the directory list reports it, not the home path as given.
    m_services.session().glbPathname = dirAllPath->path();
    File1->setPathAndPattern(m_services.session().glbPathname, cmbFilePattern->currentText());
    // setCurrentIndex does not emit activated, so cmbBrowse_Click is called directly; it does
    // nothing while RestoringSession is set.
    cmbBrowse->setCurrentIndex(0);
    cmbBrowse_Click();
    UpdateStatusBar();
}

void BrowserPane::RestorePathList() {
    const QString name = ReadSetting(m_services.session(), QStringLiteral("last_session"), QStringLiteral("PathListName"));
    if (!name.isEmpty()) {
        const int entry = cmbBrowse->findText(name, Qt::MatchExactly);
        // Only a path list counts: a name that is not found (-1) or matches entry 0 leaves the
        // drives view.
        if (entry > 0) {
            cmbBrowse->setCurrentIndex(entry);
            // Loaded directly rather than through cmbBrowse_Click, which returns at once while
            // RestoringSession is set.
            LoadShownPathList();
            m_services.Relayout();
        }
    }
    // Checked means the drives view, so it is checked exactly when no path list is shown.
    mnuPopupPathView->setChecked(!PathListShown());
}

void BrowserPane::RestoreLastDirectory() {
    SessionState& session = m_services.session();
    const QString stored =
        WithoutTrailingSeparator(ReadSetting(session, QStringLiteral("last_session"), QStringLiteral("glbPathName")));
    if (stored.isEmpty() || !QFileInfo(stored).isDir())
        return;  // the lists keep the directory they show
    if (PathListShown()) {
        TreeWidgetListView paths(lstPath, false);
        const int item = FindListViewItem(WithTrailingSeparator(stored), paths);
        // The found position is taken as one-based. A row out of range gives a null item, and
        // lstPath_Click then browses nothing.
        lstPath->setCurrentItem(lstPath->topLevelItem(item - 1));
        lstPath_Click();
    } else {
        dirAllPath->setPath(stored);
        session.glbPathname = dirAllPath->path();
    }
    // File1 may have been disabled by a failed lstPath_Click; the restored directory is browsed
    // with no file chosen.
    File1->setEnabled(true);
    session.glbFilename.clear();
    File1->setPathAndPattern(session.glbPathname, cmbFilePattern->currentText());
    UpdateStatusBar();
}

void BrowserPane::StorePathListName() {
    // The drives view stores an empty name, which RestorePathList skips.
    WriteSetting(m_services.session(), QStringLiteral("last_session"), QStringLiteral("PathListName"),
                 PathListShown() ? cmbBrowse->currentText() : QString());
}

// ---------------------------------------------------------------------------------------
// Layout and status.

void BrowserPane::FillLayoutInput(LayoutInput& input) const {
    input.browserShown = mnuViewPathAndFile->isChecked();
    input.pathListShown = PathListShown();
    input.patternShown = mnuViewXtnCombo->isChecked();
    input.extensionsShown = mnuViewXtnList->isChecked();
    // Sizes are converted from pixels to twips; the label gets an 8-pixel margin before the
    // conversion.
    input.comboHeight = cmbBrowse->sizeHint().height() * TwipsPerPixel;
    input.labelWidth = (Label2->sizeHint().width() + 8) * TwipsPerPixel;
}

void BrowserPane::PlaceControls(const LayoutRects& rects, const LayoutInput& input) {
    const bool browser = input.browserShown;
    PlaceControl(cmbBrowse, rects.cmbBrowse, browser);
    // The drive combo and directory list on one side and lstPath on the other are never shown
    // together.
    PlaceControl(drvAllDrives, rects.drvAllDrives, browser && !input.pathListShown);
    PlaceControl(dirAllPath, rects.dirAllPath, browser && !input.pathListShown);
    PlaceControl(lstPath, rects.lstPath, browser && input.pathListShown);
    PlaceControl(Label2, rects.Label2, browser && input.patternShown);
    PlaceControl(cmbFilePattern, rects.cmbFilePattern, browser && input.patternShown);
    PlaceControl(lstXTN, rects.lstXTN, browser && input.extensionsShown);
    PlaceControl(File1, rects.File1, browser);
}

void BrowserPane::SetStatusTexts(const StatusTexts& texts) {
    StatusPanels& status = m_services.statusPanels();
    // Status is always set; each other panel changes only when a text comes for it.
    status.setPanelText(QStringLiteral("Status"), texts.status);
    if (texts.fileName)
        status.setPanelText(QStringLiteral("FileName"), *texts.fileName);
    if (texts.total)
        status.setPanelText(QStringLiteral("Total"), *texts.total);
    if (texts.fileDate)
        status.setPanelText(QStringLiteral("FileDate"), *texts.fileDate);
}

void BrowserPane::UpdateStatusBar() {
    const SessionState& session = m_services.session();
    if (session.glbFilename.isEmpty()) {
        const QString pattern = cmbFilePattern->currentText();
        // The total is left out here and counted in the background, so a big folder does not hold
        // up the window.
        SetStatusTexts(BrowsingStatusTexts(pattern, session.glbPathname, false));
        StartCount(pattern, session.glbPathname);
    } else {
        // Viewing a file stops any count; ShowCount's checks also drop a result that arrives
        // later.
        StopCount();
        SetStatusTexts(ViewingStatusTexts(session.glbPathname, session.glbFilename));
    }
}

void BrowserPane::StartCount(const QString& pattern, const QString& directory) {
    if (!QFileInfo(directory).isDir()) {
        // StopCount clears m_countedDirectory, so a result still pending no longer matches.
        StopCount();  // the total panel keeps what it showed
        return;
    }
    // Until the count comes the panel shows none rather than the folder before's.
    m_services.statusPanels().setPanelText(QStringLiteral("Total"), QString());
    m_countedPattern = pattern;
    m_countedDirectory = directory;
    // The job runs off the window's thread, so it captures copies of pattern and directory and
    // reads no widget.
    m_count->start([pattern, directory](JobContext& job) {
        const std::optional<QString> total = BrowsingTotalText(pattern, directory, &job);
        // No total becomes an invalid QVariant, which ShowCount does not show.
        return total ? QVariant(*total) : QVariant();
    });
}

void BrowserPane::StopCount() {
    m_count->stop();
    // A result arriving after this no longer matches a non-empty glbPathname and is not shown.
    m_countedDirectory.clear();
}

void BrowserPane::ShowCount(const QVariant& total) {
    // A file chosen since, or another folder or pattern, has a panel of its own.
    const SessionState& session = m_services.session();
    // Example: a count of "/a" with "*.txt" ends after the user has gone to "/b"; glbPathname "/b"
    // differs from "/a", so the result is dropped.
    if (total.isValid() && session.glbFilename.isEmpty() && session.glbPathname == m_countedDirectory &&
        cmbFilePattern->currentText() == m_countedPattern)
        m_services.statusPanels().setPanelText(QStringLiteral("Total"), total.toString());
    SettleIfIdle();
}

bool BrowserPane::busy() const {
    // listingSettled is emitted only when none of the four is still pending.
    return m_count->isRunning() || m_patternPause->isActive() || dirAllPath->busy() || File1->isListing();
}

void BrowserPane::SettleIfIdle() {
    if (!busy())
        emit listingSettled();
}

void BrowserPane::SetCaption(const QString& caption) { m_services.mainWindow().setWindowTitle(caption); }

// ---------------------------------------------------------------------------------------
// Browsing.

bool BrowserPane::PathListShown() const { return cmbBrowse->currentIndex() > 0; }

QString BrowserPane::BrowsedDirectory() const {
    if (!PathListShown())
        return dirAllPath->path();
    const QTreeWidgetItem* item = lstPath->currentItem();
    // With a path list shown but no entry current, the result is "".
    return item ? item->text(0) : QString();
}

QString BrowserPane::SelectedFileName() const { return File1->fileName(); }

void BrowserPane::RefreshFiles() { File1->refresh(); }

void BrowserPane::BrowseDirectory(const QString& directory) {
    SessionState& session = m_services.session();
    File1->setEnabled(true);
    // glbFilename is cleared before UpdateStatusBar, so the browsing texts and the count are
    // chosen.
    session.glbFilename.clear();
    File1->setPathAndPattern(directory, cmbFilePattern->currentText());
    m_services.textArea().clear();
    emit fileLeft();
    // Reset after the text area is cleared, since the emptied text belongs to no file.
    session.TextModified = false;
    SetCaption(BrowsingCaption + directory);
    UpdateStatusBar();
}

void BrowserPane::LeaveFileForDirectory() {
    // Like BrowseDirectory, but File1 keeps its current path and listing.
    SessionState& session = m_services.session();
    session.glbFilename.clear();
    m_services.textArea().clear();
    emit fileLeft();
    session.TextModified = false;
    SetCaption(BrowsingCaption + session.glbPathname);
    UpdateStatusBar();
}

void BrowserPane::drvAllDrives_Change() {
    // The directory list changes, not glbPathname; that happens only when a directory is clicked.
    dirAllPath->setPath(drvAllDrives->currentText());  // a volume that cannot be read changes nothing
}

void BrowserPane::dirAllPath_Click() {
    BusyCursor busy;
    SessionState& session = m_services.session();
    // A folder whose files cannot be listed is not entered: the file shown stays, and the
    // user learns why instead of seeing an empty list.
    if (const ReadFailure failure = DirectoryReadFailure(dirAllPath->path())) {
        // Taken before the list is put back, so the message names the folder that failed.
        const QString directory = dirAllPath->path();
        dirAllPath->setPath(session.glbPathname);
        WriteLog(QStringLiteral("dirAllPath_Click: Err #") + ErrorText(failure.number, failure.description) +
                 QStringLiteral("  glbPathname=") + directory);
        m_services.dialogs().inform(QStringLiteral("Cannot read the directory '") + directory + QLatin1Char('\'') +
                                    CrLf + QStringLiteral("Err#") + ErrorText(failure.number, failure.description));
        return;
    }
    // The read check comes first, so an unreadable folder never asks to save the current file.
    if (!m_services.SaveIfModified()) {
        dirAllPath->setPath(session.glbPathname);  // stay with the file that could not be saved
        return;
    }
    session.glbPathname = dirAllPath->path();
    BrowseDirectory(session.glbPathname);
}

void BrowserPane::cmbBrowse_Click() {
    // During restore RestorePathList loads the list itself.
    if (m_services.session().RestoringSession)
        return;
    LoadShownPathList();
    m_services.Relayout();
}

void BrowserPane::LoadShownPathList() {
    // Cleared first, so that switching to the drives view leaves lstPath empty.
    lstPath->clear();
    if (PathListShown()) {
        TreeWidgetListView paths(lstPath, false);
        // The list's file is found from the name shown in cmbBrowse.
        LoadPathListFile(paths, ProgramPaths::configFile(cmbBrowse->currentText()));
    }
}

void BrowserPane::lstPath_Click() {
    BusyCursor busy;
    // When the user does not save, nothing is browsed and the current file stays.
    if (!m_services.SaveIfModified())
        return;
    const QTreeWidgetItem* item = lstPath->currentItem();
    if (!item)
        return;
    SessionState& session = m_services.session();
    // glbPathname takes the entry before the checks, so on either failure below it names that
    // folder while File1 is disabled.
    session.glbPathname = item->text(0);
    if (!QFileInfo(session.glbPathname).isDir()) {
        File1->setEnabled(false);
        m_services.dialogs().inform(QStringLiteral("This directory does not exist on the hard drive"));
        return;
    }
    if (const ReadFailure failure = DirectoryReadFailure(session.glbPathname)) {
        // Its files cannot be listed: the list it shows would be another folder's.
        File1->setEnabled(false);
        m_services.dialogs().inform(QStringLiteral("The path '") + session.glbPathname + CrLf +
                                    QStringLiteral("does not exist"));
        WriteLog(QStringLiteral("lstPath_Click: Err #") + ErrorText(failure.number, failure.description) +
                 QStringLiteral("  glbPathname=") + session.glbPathname);
        return;
    }
    BrowseDirectory(session.glbPathname);
}

void BrowserPane::cmbFilePattern_Change() {
    // Stopped here as well, for calls that do not come from the timer.
    m_patternPause->stop();
    File1->setPattern(cmbFilePattern->currentText());
    // The status bar is refreshed, which restarts the count with the new pattern.
    UpdateStatusBar();
    SettleIfIdle();
}

void BrowserPane::ApplyPatternNow() { cmbFilePattern_Change(); }

void BrowserPane::lstXTN_Click() {
    if (!m_services.SaveIfModified())
        return;
    const QTreeWidgetItem* pathItem = lstPath->currentItem();
    // The folder comes from the current path list entry, or from the directory list in the drives
    // view.
    const QString directory = PathListShown() ? (pathItem ? pathItem->text(0) : QString()) : dirAllPath->path();

    QStringList selected;
    // Selected entries are taken in row order: rows "txt" and "doc" selected give "*.txt;*.doc".
    for (int row = 0; row < lstXTN->count(); ++row)
        if (lstXTN->item(row)->isSelected())
            selected << lstXTN->item(row)->text();
    const QListWidgetItem* current = lstXTN->currentItem();
    const QString currentText = current ? current->text() : QString();
    // The folder is read once, with the new pattern: a click is no key of a pattern typed.
    cmbFilePattern->setEditText(GetXtnPattern(selected, currentText));
    // setEditText has just started the pattern pause; stopping it keeps the timer from setting
    // File1's pattern a second time.
    m_patternPause->stop();
    File1->setPathAndPattern(directory, cmbFilePattern->currentText());

    SessionState& session = m_services.session();
    m_services.textArea().clear();
    session.glbFilename.clear();
    // The tooltip now shows the current extension entry instead of the help text.
    lstXTN->setToolTip(currentText);
    session.TextModified = false;
    UpdateStatusBar();
    SetCaption(BrowsingCaption + directory);
}

void BrowserPane::ShowAllFiles() {
    // No extension stays highlighted while "*.*" is shown.
    lstXTN->clearSelection();
    lstXTN->setCurrentRow(-1);
    cmbFilePattern->setEditText(QStringLiteral("*.*"));
    ApplyPatternNow();
}

void BrowserPane::mnuViewPathAndFile_Click() {
    if (mnuViewPathAndFile->isChecked()) {
        // When the column is shown again the path list is reloaded; hiding only relayouts.
        emit columnShownAgain();
        cmbBrowse_Click();
    }
    m_services.Relayout();
}

// ---------------------------------------------------------------------------------------
// Files.

void BrowserPane::File1_Click() { ShowSelectedFile(); }

void BrowserPane::ShowSelectedFile() {
    SessionState& session = m_services.session();
    if (!m_services.SaveIfModified()) {
        // Selecting the old name again undoes the click in the list.
        File1->selectFile(FileNameOf(session.glbFilename));  // stay on the file that could not be saved
        return;
    }
    // FindEnd is reset to 0 before a new file is chosen.
    session.FindEnd = 0;
    const int index = File1->listIndex();
    if (index < 0) {
        // No entry selected: no file is chosen and nothing is emitted.
        session.glbFilename.clear();
        return;
    }
    // The separator makes the join below work: "/home/u" and "a.txt" give "/home/u/a.txt".
    session.glbPathname = WithTrailingSeparator(session.glbPathname);
    session.glbFilename = session.glbPathname + File1->entry(index);
    emit fileChosen(session.glbFilename);
}

bool BrowserPane::ShowFile(const QString& name) {
    if (!File1->revealFile(name))
        return false;
    ShowSelectedFile();
    return true;
}

bool BrowserPane::RevealFile(const QString& absolutePath) {
    // With a path list shown, a folder not in it gets a new entry, which is not saved to the list
    // file.
    const QString directory = DirectoryOf(absolutePath);
    if (PathListShown()) {
        QList<QTreeWidgetItem*> found = lstPath->findItems(directory, Qt::MatchExactly);
        QTreeWidgetItem* entry = found.isEmpty() ? new QTreeWidgetItem(lstPath, {directory}) : found.first();
        lstPath->setCurrentItem(entry);
        lstPath_Click();
    } else {
        dirAllPath->setPath(directory);
        dirAllPath_Click();
    }
    // The result reports only whether the file was found; a folder that could not be entered still
    // leaves File1 as it was.
    return File1->revealFile(FileNameOf(absolutePath));
}

void BrowserPane::ShowSavedFile(const QString& fileName) {
    const QString directory = DirectoryOf(fileName);
    // Unlike RevealFile, nothing is saved or cleared: the lists only move to the saved file's
    // folder and select it.
    if (!PathListShown())
        dirAllPath->setPath(directory);
    File1->setPath(directory);
    File1->selectFile(FileNameOf(fileName));
}

// ---------------------------------------------------------------------------------------
// Extensions.

void BrowserPane::mnuPopUpXtnAdd_Click() {
    // The dialog position is given in twips: the list's top-left corner converted from pixels,
    // then 1000 twips lower.
    const QPoint corner = lstXTN->mapToGlobal(QPoint(0, 0)) * TwipsPerPixel;
    const QString extension = m_services.dialogs().inputBox(QStringLiteral("Enter File Extenstion to Add to list"),
                                                            QStringLiteral("Add File Extension"), QStringLiteral("*."),
                                                            QPoint(corner.x(), corner.y() + 1000));
    // An empty answer adds nothing; an unchanged "*." is added as it stands.
    if (extension.isEmpty())
        return;
    lstXTN->addItem(extension);
    // The list file is rewritten after each addition.
    SaveListboxToFile(ListWidgetList(lstXTN), m_services.session().glbXTNList);
}

void BrowserPane::mnuPopUpXtnDelete_Click() {
    // Deleting a null item does nothing. lstXTN_Click then applies what is left; with nothing
    // selected and no current entry it sets "*." and logs a line.
    delete lstXTN->currentItem();
    lstXTN_Click();
    SaveListboxToFile(ListWidgetList(lstXTN), m_services.session().glbXTNList);
}

void BrowserPane::mnuPopUpXtnHide_Click() {
    mnuViewXtnList->setChecked(false);
    m_services.Relayout();
}

// ---------------------------------------------------------------------------------------
// Path lists.

void BrowserPane::ShowPathPopup(const QPoint& globalPosition) {
    // Adding and removing work only on a path list; List File Details works in both views.
    mnuPopupPathADd->setEnabled(PathListShown());
    mnuPopupPathRemove->setEnabled(PathListShown());
    mnuPopupPath->popup(globalPosition);
}

void BrowserPane::SavePathList() {
    QString file = ReadSetting(m_services.session(), QStringLiteral("TextEditor"), QStringLiteral("DocDirList"));
    // A DocDirList setting, when present, names the file written here; otherwise it is the shown
    // list's own file, the one Add and Remove always use.
    if (file.isEmpty())
        file = ProgramPaths::configFile(cmbBrowse->currentText());
    SaveListboxToFile(TreeWidgetListView(lstPath, false), file);
}

void BrowserPane::mnuPopupPathAdd_Click() {
    const QString folder = m_services.dialogs().pickFolder(BrowsedDirectory());
    // An empty folder means the dialog was cancelled; in the drives view nothing is added either.
    if (folder.isEmpty() || !PathListShown())
        return;
    // Stored with a trailing separator, the form RestoreLastDirectory looks up.
    new QTreeWidgetItem(lstPath, {WithTrailingSeparator(folder)});
    SaveListboxToFile(TreeWidgetListView(lstPath, false), ProgramPaths::configFile(cmbBrowse->currentText()));
}

void BrowserPane::mnuPopupPathRemove_Click() {
    delete lstPath->currentItem();
    // If another entry becomes current after the deletion, that folder is browsed.
    if (lstPath->currentItem())
        lstPath_Click();
    SaveListboxToFile(TreeWidgetListView(lstPath, false), ProgramPaths::configFile(cmbBrowse->currentText()));
}

void BrowserPane::mnuPopupPathListFileDetails_Click() {
    QString directory = BrowsedDirectory();
    if (directory.isEmpty() || !m_services.SaveIfModified())
        return;
    // The listing is not the current file's text: the file is left first.
    LeaveFileForDirectory();
    // The listing is not a file's text, so it is marked unmodified once shown.
    m_services.DisplayOutputResults(ListDirectoryContents(directory));
    m_services.session().TextModified = false;
}

void BrowserPane::mnuPopupPathView_Click() {
    if (m_services.session().RestoringSession)
        return;
    // The item toggled itself: checked now means the drives are wanted.
    const int entry = mnuPopupPathView->isChecked() || cmbBrowse->count() < 2 ? 0 : 1;
    mnuPopupPathView->setChecked(entry == 0);
    cmbBrowse->setCurrentIndex(entry);
    cmbBrowse_Click();
}

void BrowserPane::mnuPathListSetup_Click() {
    PathListSetup setup;
    if (PathListShown()) {
        // With no entry current in the path list, the setup starts in the program's start
        // directory.
        setup.startFolder = BrowsedDirectory().isEmpty() ? ProgramPaths::startDirectory() : BrowsedDirectory();
        setup.listName = cmbBrowse->currentText();
        for (int i = 0; i < lstPath->topLevelItemCount(); ++i)
            setup.entries << lstPath->topLevelItem(i)->text(0);
    } else {
        setup.startFolder = dirAllPath->path();
    }
    const QString saved = m_services.dialogs().setupPathList(setup);
    // An empty name means the setup was cancelled.
    if (saved.isEmpty())
        return;
    // Refilled because the setup may have created or renamed a list.
    ComboBoxList choices(cmbBrowse);
    FillPathListCombo(choices);
    const int entry = cmbBrowse->findText(saved, Qt::MatchExactly);
    if (entry < 0) {
        // A saved name missing from the refilled combo leaves the current view with File1
        // disabled.
        File1->setEnabled(false);
        return;
    }
    cmbBrowse->setCurrentIndex(entry);
    cmbBrowse_Click();
}

// ---------------------------------------------------------------------------------------
// Directories made or renamed by the file commands.

void BrowserPane::DirectoryCreated(const QString& directory) {
    if (PathListShown()) {
        // Added as given, and saved through SavePathList, which follows DocDirList when it is set.
        new QTreeWidgetItem(lstPath, {directory});
        SavePathList();
    } else {
        // The directory list reads its folders again to show the new one.
        dirAllPath->refresh();
    }
}

void BrowserPane::DirectoryRenamed(const QString& directory) {
    SessionState& session = m_services.session();
    if (PathListShown()) {
        // The current entry is the renamed folder; it is replaced by the new path, and the list is
        // saved and loaded again.
        delete lstPath->currentItem();
        new QTreeWidgetItem(lstPath, {directory});
        SavePathList();
        cmbBrowse_Click();
        session.glbPathname = directory;
    } else {
        dirAllPath->setPath(directory);
        // The path as the directory list reports it, as in dirAllPath_Click.
        session.glbPathname = dirAllPath->path();
    }
    BrowseDirectory(session.glbPathname);
}

}  // namespace mirel
