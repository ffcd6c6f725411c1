// The text area's events: showing a file, the caret status, saving and auto-save.

#include "document/DocumentCommands.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <algorithm>
#include <cerrno>
#include <QEventLoop>
#include <QFontDatabase>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/SessionState.h"
#include "app/TextDecoding.h"
#include "app/modConfig.h"
#include "app/modLog.h"
#include "document/DocumentLogic.h"
#include "document/FontPresets.h"
#include "document/TextArea.h"
#include "search/modFiles.h"
#include "ui/BusyCursor.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// Window-title prefix; ShowFile and SaveAs append the shown file's name to it.
const QString ViewingCaption = QStringLiteral("Mirel - ");
// Section and key of the syntax-colour setting, shared by RestoreSyntaxColours and
// mnuViewSyntaxColours_Click so both read and write the same place.
const QString SyntaxColoursSection = QStringLiteral("display");
const QString SyntaxColoursKey = QStringLiteral("syntaxColours");
}  // namespace

// Parented to the main window, so this object lives as long as the window does. txtNotes refers to
// the services' text area, which all the handlers below act on.
DocumentCommands::DocumentCommands(MainWindowServices& services, QWidget* toolbar)
    : QObject(&services.mainWindow()), m_services(services), txtNotes(services.textArea()) {
    setObjectName(QStringLiteral("DocumentCommands"));
    // Until a font is chosen, text shows in the desktop's fixed-width font: columns line up.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    txtNotes.setFontName(fixed.family());
    // pointSizeF is -1 when the system font is sized in pixels, so 10 points is used then.
    txtNotes.setFontSize(fixed.pointSizeF() > 0 ? fixed.pointSizeF() : 10);
    connect(&txtNotes, &TextArea::textChanged, this, &DocumentCommands::txtNotes_Change);
    connect(&txtNotes, &TextArea::selectionChanged, this, &DocumentCommands::txtNotes_SelChange);
    // A key press refreshes the caret status through the same handler as a selection change, so
    // the panel also follows keys that leave the selection as it was.
    connect(&txtNotes, &TextArea::keyPressed, this, &DocumentCommands::txtNotes_SelChange);
    connect(&services.statusPanels(), &StatusPanels::panelClicked, this, &DocumentCommands::status_PanelClick);
    // The text area calls back here before converting the text to UTF-8 for a character it cannot
    // otherwise keep; the user's yes or no is its answer.
    txtNotes.setConversionQuestion([this](const QString& character) {
        return m_services.dialogs().askYesNo(ConversionQuestion(character), QStringLiteral("Convert to UTF-8"));
    });
    connect(&txtNotes, &TextArea::editRefused, this, [this] { m_services.dialogs().beep(); });
    // Load progress is shown only while a load is pending, because the file name comes from
    // m_pending.
    connect(&txtNotes, &TextArea::loadProgress, this, [this](qint64 done, qint64 total) {
        if (m_pending)
            ShowProgress(QStringLiteral("Loading"), done, total, m_pending->fileName);
    });
    connect(&txtNotes, &TextArea::loadFinished, this, &DocumentCommands::LoadFinished);
    // m_savingFile is set by mnuFileSave_Click and WriteTextArea before any save that runs over
    // time, so the name shown is the file being written.
    connect(&txtNotes, &TextArea::saveProgress, this, [this](qint64 done, qint64 total) {
        ShowProgress(QStringLiteral("Saving"), done, total, m_savingFile);
    });
    connect(&txtNotes, &TextArea::saveFinished, this, &DocumentCommands::BackgroundSaveFinished);
    // Escape anywhere in the main window stops a file that is being opened.
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &services.mainWindow());
    // WindowShortcut makes Escape work wherever the focus is in the main window.
    m_cancelShortcut->setContext(Qt::WindowShortcut);
    // Enabled only while a load runs: LoadFileIntoText turns it on, while LoadFinished and
    // ShowRecoveredText turn it off, so Escape is free at other times.
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, this, &DocumentCommands::CancelLoading);
    m_watcher = new QFileSystemWatcher(this);
    // The watched file is chosen by RememberFile; changes to it arrive in FileChangedOnDisk.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentCommands::FileChangedOnDisk);

    // The slider and the box follow the toolbar's eight buttons.
    Slider1 = new QSlider(Qt::Horizontal, toolbar);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setAccessibleName(QStringLiteral("Font size"));
    // These bounds also limit the sizes RestoreTextAreaFont accepts and RestoreFontSettings clamps
    // to.
    Slider1->setRange(6, 72);
    Slider1->setValue(qRound(txtNotes.fontSize()));
    // 8 * 28 + 12 puts the slider at x 236; the check box at 8 * 28 + 144 = 368 begins 12 pixels
    // after the slider's 120-pixel width ends.
    Slider1->setGeometry(8 * 28 + 12, 4, 120, 22);
    connect(Slider1, &QSlider::valueChanged, this, &DocumentCommands::Slider1_Change);
    chkAutoSave = new QCheckBox(QStringLiteral("Auto Save when editing"), toolbar);
    chkAutoSave->setObjectName(QStringLiteral("chkAutoSave"));
    chkAutoSave->setAccessibleName(chkAutoSave->text());
    chkAutoSave->setGeometry(8 * 28 + 144, 4, 200, 22);
    // clicked fires only on a user's click, not on setChecked, so AutoSaveToggle's own setChecked
    // calls do not come back here.
    connect(chkAutoSave, &QCheckBox::clicked, this, &DocumentCommands::AutoSaveToggle);

    NewCommand(this, "mnuFileSave", QStringLiteral("&Save"), &DocumentCommands::mnuFileSave_Click)
        ->setShortcut(QKeySequence::Save);
    NewCommand(this, "mnuFileSaveAs", QStringLiteral("Save &As"), &DocumentCommands::SaveAs)
        ->setShortcut(QKeySequence::SaveAs);
    // The menu toggle and the check box both call AutoSaveToggle, which keeps the two checked in
    // step.
    mnuFileAutoSave = NewToggle(this, "mnuFileAutoSave", QStringLiteral("AUTOSAVE WHEN EDITING - NO PROMPTS"), false,
                                &DocumentCommands::AutoSaveToggle);
    mnuEditBreakLongLines = NewCommand(this, "mnuEditBreakLongLines", QStringLiteral("&Break Long Lines"),
                                       &DocumentCommands::mnuEditBreakLongLines_Click);
    // Enabled only by OfferToBreakLongLines, when the shown file had lines broken.
    mnuEditBreakLongLines->setEnabled(false);
    mnuOptShowHexChar = NewToggle(this, "mnuOptShowHexChar",
                                  QStringLiteral("Show &ASCII value of current letter in status bar"), false,
                                  &DocumentCommands::mnuOptShowHexChar_Click);
    mnuViewSyntaxColours = NewToggle(this, "mnuViewSyntaxColours", QStringLiteral("S&yntax Colours"), true,
                                     &DocumentCommands::mnuViewSyntaxColours_Click);
    // The text area starts with the menu's default (on) until RestoreSyntaxColours reads the
    // stored choice.
    txtNotes.setSyntaxColours(mnuViewSyntaxColours->isChecked());
    // cmdToolbar0 saves like the Save command; ApplyReadOnlyMode may disable it again.
    if (QAbstractButton* save = services.toolbarButton(QStringLiteral("cmdToolbar0"))) {
        save->setEnabled(true);
        connect(save, &QAbstractButton::clicked, this, &DocumentCommands::mnuFileSave_Click);
    }
}

// ---------------------------------------------------------------------------------------
// Start-up and exit.

void DocumentCommands::SetAutoSaveFromSettings() {
    // Only a stored 1 changes anything. AutoSaveToggle flips the state rather than setting it, so
    // this turns auto-save on only if it is off when called.
    if (IniInteger(ReadSetting(m_services.session(), QStringLiteral("TextEditor"), QStringLiteral("AutoSave")))
            .value_or(0) == 1)
        AutoSaveToggle();
}

void DocumentCommands::ApplyReadOnlyMode() {
    SessionState& session = m_services.session();
    // A missing or unreadable ReadOnly setting counts as 1, so editing is on only when the setting
    // says 0.
    session.ReadOnlyMode =
        IniInteger(ReadSetting(session, QStringLiteral("TextEditor"), QStringLiteral("ReadOnly"))).value_or(1) != 0;
    if (QAbstractButton* save = m_services.toolbarButton(QStringLiteral("cmdToolbar0")))
        save->setEnabled(!session.ReadOnlyMode);
    // The box is hidden in read-only mode, where there is nothing to save.
    chkAutoSave->setVisible(!session.ReadOnlyMode);
    txtNotes.setReadOnly(session.ReadOnlyMode);  // typing that could never be saved is refused
}

// Reads the Screen section that StoreTextAreaFont writes; an empty value leaves that property as
// it is.
void DocumentCommands::RestoreTextAreaFont() {
    const SessionState& session = m_services.session();
    const QString screen = QStringLiteral("Screen");
    if (const QString name = ReadSetting(session, screen, QStringLiteral("fontName")); !name.isEmpty())
        txtNotes.setFontName(name);
    if (const QString size = ReadSetting(session, screen, QStringLiteral("fontSize")); !size.isEmpty()) {
        const qint16 points = SettingInt16(size);
        // A size outside 6..72 throws rather than being clamped, so the back colour below is then
        // not restored either.
        if (points < Slider1->minimum() || points > Slider1->maximum())
            throw SettingRejected{380, QStringLiteral("Invalid property value")};
        // setValue emits valueChanged only when the value changes; the direct call covers a stored
        // size equal to the slider's current value.
        Slider1->setValue(points);
        Slider1_Change(points);
    }
    if (const QString color = ReadSetting(session, screen, QStringLiteral("backcolour")); !color.isEmpty())
        txtNotes.setBackColor(StoredColor(color));
}

void DocumentCommands::RestoreShowAsciiChar() {
    SessionState& session = m_services.session();
    // Only the exact text "1" turns the ASCII display on; a missing value turns it off.
    session.ShowAsciiChar =
        ReadSetting(session, QStringLiteral("display"), QStringLiteral("showASCIIchar")) == QLatin1String("1");
    mnuOptShowHexChar->setChecked(session.ShowAsciiChar);
}

// Reads the font section that StoreFontSettings writes, which is separate from the Screen section
// of RestoreTextAreaFont.
void DocumentCommands::RestoreFontSettings() {
    const SessionState& session = m_services.session();
    const QString font = QStringLiteral("font");
    if (const QString color = ReadSetting(session, font, QStringLiteral("backcolor")); !color.isEmpty())
        txtNotes.setBackColor(StoredColor(color));
    // Within the slider's sizes: a size the text cannot be drawn in would also be stored again.
    if (const QString size = ReadSetting(session, font, QStringLiteral("size")); !size.isEmpty() && IniNumber(size) > 0)
        txtNotes.setFontSize(std::clamp<double>(IniNumber(size), Slider1->minimum(), Slider1->maximum()));
}

void DocumentCommands::RestoreSyntaxColours() {
    const QString stored = ReadSetting(m_services.session(), SyntaxColoursSection, SyntaxColoursKey);
    // Anything but "0", including no stored value, turns colours on.
    mnuViewSyntaxColours->setChecked(stored != QLatin1String("0"));
    txtNotes.setSyntaxColours(mnuViewSyntaxColours->isChecked());
}

// Written back to the Screen section that RestoreTextAreaFont reads on the next start.
void DocumentCommands::StoreTextAreaFont() {
    const SessionState& session = m_services.session();
    WriteSetting(session, QStringLiteral("Screen"), QStringLiteral("fontName"), txtNotes.fontName());
    WriteSetting(session, QStringLiteral("Screen"), QStringLiteral("fontSize"), QString::number(txtNotes.fontSize()));
}

void DocumentCommands::StoreFontSettings() {
    const SessionState& session = m_services.session();
    const QString font = QStringLiteral("font");
    // True is written as "-1", false as "0".
    const auto flag = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    WriteSetting(session, font, QStringLiteral("bold"), flag(txtNotes.fontBold()));
    WriteSetting(session, font, QStringLiteral("italic"), flag(txtNotes.fontItalic()));
    WriteSetting(session, font, QStringLiteral("name"), txtNotes.fontName());
    WriteSetting(session, font, QStringLiteral("size"), QString::number(txtNotes.fontSize()));
    // Stored in the form StoredColor reads back in RestoreFontSettings.
    WriteSetting(session, font, QStringLiteral("backcolor"), ColorForSettings(txtNotes.backColor()));
}

// ---------------------------------------------------------------------------------------
// Showing a file.

void DocumentCommands::ShowFile(const QString& fileName) {
    // A save still running reads the text area, so it must finish before the area is cleared
    // below.
    WaitForSave();
    // The newer request wins: a file still loading is dropped unseen.
    m_pending.reset();
    // The area is emptied and the title set first, so a declined or failed load leaves no text of
    // the previous file.
    txtNotes.clear();
    emit fileShowing(fileName);
    m_services.mainWindow().setWindowTitle(ViewingCaption + fileName);
    m_services.UpdateStatusBar();
    // Loaded and Declined finish here, and so does Failed. Pending ends in LoadFinished, which
    // needs the file name kept in m_pending.
    const LoadResult loaded = LoadFileIntoText(fileName);
    if (loaded == LoadResult::Pending) {
        // Stops watching the previous file while the new one is still loading.
        RememberFile(QString());
        m_pending = PendingLoad{fileName};
        return;
    }
    if (loaded == LoadResult::Failed)
        ShowFileFailed(QStringLiteral("cannot be read"));
    // Only a loaded file is watched; a declined or failed one stops any watch.
    RememberFile(loaded == LoadResult::Loaded ? fileName : QString());
    m_services.session().TextModified = false;
    OfferToBreakLongLines();
    // A declined load also emits fileShown, with the name LoadFileIntoText cleared, so it carries
    // an empty name.
    if (loaded != LoadResult::Failed)
        emit fileShown(m_services.session().glbFilename);
}

// A missing file gives the default stamp, whose negative size FileChangedOnDisk treats as "no
// file".
DocumentCommands::FileStamp DocumentCommands::StampOf(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

// Watches one file at most: earlier paths are removed first, and the guard skips the call when
// there is none to remove. The stamp taken here is what later changes are compared against. An
// empty name only stops watching.
void DocumentCommands::RememberFile(const QString& fileName) {
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    m_stampedFile = fileName;
    m_stamp = StampOf(fileName);
    if (!fileName.isEmpty())
        m_watcher->addPath(fileName);
}

// Another program changed the shown file. Unedited text follows it; edited text is left
// alone until a save, which asks first.
void DocumentCommands::FileChangedOnDisk(const QString& path) {
    SessionState& session = m_services.session();
    // Ignores paths other than the shown file. It also ignores changes while a load or save runs,
    // since the program's own save also changes the file.
    if (path != m_stampedFile || path != session.glbFilename || txtNotes.isLoading() || txtNotes.isSaving())
        return;
    if (QFileInfo::exists(path) && !m_watcher->files().contains(path))
        m_watcher->addPath(path);  // replaced by a rename: the watch went with the old file
    const FileStamp now = StampOf(path);
    // A deleted file, an unchanged size and time, or unsaved edits all keep the current text;
    // edits meet MayOverwrite's question when saved.
    if (now.size < 0 || now == m_stamp || session.TextModified)
        return;
    // The caret is kept and put back clamped to the new length: a caret at 500 in text now 300
    // characters long goes to 300.
    const qint64 caret = txtNotes.selStart();
    emit fileShowing(path);
    const LoadResult loaded = LoadFileIntoText(path);
    // The reload finishes in LoadFinished, which uses the reload flag and the caret to restore the
    // position and status.
    if (loaded == LoadResult::Pending) {
        m_pending = PendingLoad{path, true, caret};
        return;
    }
    if (loaded == LoadResult::Failed) {
        ShowFileFailed(QStringLiteral("cannot be read again"));
        RememberFile(QString());
        return;
    }
    // Declined: the user refused the large-file question, and the area is already empty.
    if (loaded != LoadResult::Loaded) {
        RememberFile(QString());
        return;
    }
    RememberFile(path);
    txtNotes.setSelection(std::min(caret, txtNotes.length()), 0);
    session.TextModified = false;
    m_services.UpdateStatusBar();
    m_services.statusPanels().setPanelText(QStringLiteral("Status"),
                                           QStringLiteral("Reloaded: changed by another program"));
    OfferToBreakLongLines();
    emit fileShown(path);
}

// Clearing glbFilename makes txtNotes_SelChange skip the caret status. It also sends a later save
// through SaveTextToFile to SaveAs, since the name is empty.
void DocumentCommands::ShowFileFailed(const QString& reason) {
    SessionState& session = m_services.session();
    WriteLog(QStringLiteral("Err#0 = ") + reason + QStringLiteral(" displaying file '") + session.glbFilename +
             QLatin1Char('\''));
    m_services.dialogs().beep();
    // Why, when the text area said: a file too large for it, or for the memory left.
    txtNotes.setText(QStringLiteral("Cant Open ") + session.glbFilename +
                     (m_loadError.isEmpty() ? QString() : CrLf + m_loadError));
    session.glbFilename.clear();
    m_services.UpdateStatusBar();
    QWidget& window = m_services.mainWindow();
    // Appends to the title ShowFile has just set to the caption and file name.
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" (cant read file)"));
    session.TextModified = false;
}

DocumentCommands::LoadResult DocumentCommands::LoadFileIntoText(const QString& fileName) {
    SessionState& session = m_services.session();
    // A missing MaxFileSizeInKB counts as 0. LargeFileQuestion gives a question only when it
    // judges the file's length worth asking about.
    const int limit =
        IniInteger(ReadSetting(session, QStringLiteral("Options"), QStringLiteral("MaxFileSizeInKB"))).value_or(0);
    if (const auto question = LargeFileQuestion(fileName, SafeFileLength(fileName), limit)) {
        if (m_services.dialogs().messageBox(*question, MsgButtons::YesNo, MsgIcon::Question,
                                            QStringLiteral("Proceed with Text View")) != MsgResult::Yes) {
            m_services.UpdateStatusBar();
            session.glbFilename.clear();
            txtNotes.clear();
            return LoadResult::Declined;
        }
    }
    BusyCursor busy;
    int errorNumber = 0;
    QString errorText;
    // Cleared before each attempt so ShowFileFailed never shows an older load's error.
    m_loadError.clear();
    // Any result other than Failed or Running counts as loaded below.
    const TextArea::Begun begun = txtNotes.openFile(fileName, &errorNumber, &errorText);
    if (begun == TextArea::Begun::Failed) {
        LoadFailedLog(fileName, errorNumber, errorText);
        return LoadResult::Failed;
    }
    if (begun == TextArea::Begun::Running) {
        // -1 matches no percentage, so the first 0% is always shown.
        m_shownPercent = -1;
        ShowProgress(QStringLiteral("Loading"), 0, 1, fileName);
        m_cancelShortcut->setEnabled(true);
        return LoadResult::Pending;
    }
    if (txtNotes.isRich())
        ShowNotice(m_services.dialogs(), session.IniFileName, QStringLiteral("DispayAsRTFHasBeenShown"),
                   QStringLiteral("Viewing RTF Files"),
                   QStringLiteral("Although Mirel displays Rich Text Files in their native format, you will not be "
                                  "able to edit them correctly in RTF mode"));
    session.TextModified = false;
    return LoadResult::Loaded;
}

// Keeps errorText so ShowFileFailed can add it to the text shown in the area.
void DocumentCommands::LoadFailedLog(const QString& fileName, int errorNumber, const QString& errorText) {
    m_loadError = errorText;
    WriteLog(QStringLiteral("Err#") + QString::number(errorNumber) + QLatin1Char('=') + errorText +
             QStringLiteral("  error occurred loading ") + fileName);
}

void DocumentCommands::LoadFinished(bool loaded) {
    // Disabled on every finish, even one whose pending request was already dropped by a newer
    // ShowFile.
    m_cancelShortcut->setEnabled(false);
    if (!m_pending)
        return;
    // Copied and reset before acting, because the steps below can start new work that sets
    // m_pending again.
    const PendingLoad pending = *m_pending;
    m_pending.reset();
    SessionState& session = m_services.session();
    if (session.glbFilename != pending.fileName)
        return;  // the browser has moved on without this file
    if (loaded) {
        RememberFile(pending.fileName);
        session.TextModified = false;
        m_services.UpdateStatusBar();
        if (pending.reload) {
            txtNotes.setSelection(std::min(pending.caret, txtNotes.length()), 0);
            m_services.statusPanels().setPanelText(QStringLiteral("Status"),
                                                   QStringLiteral("Reloaded: changed by another program"));
        } else {
            // Applies the line GoToLine stored while the file was still loading; a line below 1 is
            // ignored there.
            GoToLine(pending.line);
        }
        OfferToBreakLongLines();
        emit fileShown(pending.fileName);
        return;
    }
    RememberFile(QString());
    // ECANCELED is the result of cancelLoad, which Escape reaches through CancelLoading.
    if (txtNotes.lastErrorNumber() == ECANCELED) {
        // Stopped by the user: nothing is shown, as when the file was not to be opened.
        session.glbFilename.clear();
        txtNotes.clear();
        m_services.UpdateStatusBar();
        session.TextModified = false;
        return;
    }
    // Any other error is logged, and the failure text replaces the text area's content.
    LoadFailedLog(pending.fileName, txtNotes.lastErrorNumber(), txtNotes.lastErrorText());
    ShowFileFailed(pending.reload ? QStringLiteral("cannot be read again") : QStringLiteral("cannot be read"));
}

void DocumentCommands::CancelLoading() { txtNotes.cancelLoad(); }

// Loads copyFile in place of fileName. If that cannot be read, fileName itself is shown and false
// is returned; on success the text counts as edited.
bool DocumentCommands::ShowRecoveredText(const QString& fileName, const QString& copyFile) {
    SessionState& session = m_services.session();
    // A large file may still be coming in: the recovered text takes its place.
    m_pending.reset();
    m_cancelShortcut->setEnabled(false);
    emit fileShowing(fileName);
    BusyCursor busy;
    int errorNumber = 0;
    QString errorText;
    m_loadError.clear();
    if (!txtNotes.loadStandIn(copyFile, fileName, &errorNumber, &errorText)) {
        LoadFailedLog(copyFile, errorNumber, errorText);
        m_services.dialogs().inform(QStringLiteral("The recovered edits to ") + fileName +
                                    QStringLiteral(" cannot be read.") + CrLf + errorText);
        // Falls back to the file as it is on disk, after the user has been told.
        ShowFile(fileName);
        return false;
    }
    RememberFile(fileName);
    // The recovered edits are not in the file yet, so closing or moving on will offer to save
    // them.
    session.TextModified = true;
    m_services.UpdateStatusBar();
    OfferToBreakLongLines();
    ShowCaretPosition();
    emit fileShown(fileName);
    return true;
}

// A file with lines too long to edit is shown with them broken, read-only; the user chooses
// whether the breaks become part of the text. With editing off altogether there is nothing
// to choose.
void DocumentCommands::OfferToBreakLongLines() {
    // Above 0 when lines were broken on loading. The menu item stays available in read-only mode,
    // which only skips the question.
    const qint64 longest = txtNotes.longLinesBroken();
    mnuEditBreakLongLines->setEnabled(longest > 0);
    if (longest == 0 || m_services.session().ReadOnlyMode)
        return;
    // Choice 0 breaks the lines for good; 1, or closing the box, keeps them read-only.
    const int choice = m_services.dialogs().choose(LongLineNotice(longest), QStringLiteral("Long Lines"),
                                                   {QStringLiteral("&Break Long Lines"), QStringLiteral("&Keep Read-Only")});
    if (choice == 0)
        mnuEditBreakLongLines_Click();
    else
        ShowCaretPosition();
}

void DocumentCommands::mnuEditBreakLongLines_Click() {
    // Makes the breaks part of the text; the menu item then has nothing left to do.
    txtNotes.keepBrokenLines();
    mnuEditBreakLongLines->setEnabled(false);
    ShowCaretPosition();
}

void DocumentCommands::ShowProgress(const QString& verb, qint64 done, qint64 total, const QString& fileName) {
    // Whole percent of the work: 3 of 8 gives 37. A total of 0 shows 0, and values are clamped to
    // 0..100.
    const int percent = total > 0 ? static_cast<int>(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
    // The panel is written only when the percentage moves, so it is written at most 101 times per
    // load or save.
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    m_services.statusPanels().setPanelText(QStringLiteral("Status"), verb + QLatin1Char(' ') +
                                                                         QString::number(percent) +
                                                                         QStringLiteral("% of ") + fileName);
}

// Returns at once when no save runs; otherwise blocks its caller until saveFinished.
void DocumentCommands::WaitForSave() {
    if (!txtNotes.isSaving())
        return;
    // Painting and progress go on; what the user does waits until the file is whole.
    QEventLoop loop;
    // Connected before the second isSaving check, so a save that ends between the two checks
    // cannot leave the loop waiting for a signal already sent.
    connect(&txtNotes, &TextArea::saveFinished, &loop, &QEventLoop::quit);
    if (txtNotes.isSaving())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// line counts from 1, while positionFromLine counts from 0. During a pending load the line is kept
// for LoadFinished instead.
void DocumentCommands::GoToLine(qint64 line) {
    if (line < 1)
        return;
    if (m_pending && txtNotes.isLoading()) {
        m_pending->line = line;
        return;
    }
    txtNotes.setSelection(txtNotes.positionFromLine(line - 1), 0);
}

void DocumentCommands::ShowCaretPosition() {
    StatusPanels& status = m_services.statusPanels();
    // Read-only status also applies while broken long lines have not been kept, since that text
    // cannot be edited either.
    const bool viewing = m_services.session().ReadOnlyMode || txtNotes.longLinesBroken() > 0;
    status.setPanelText(QStringLiteral("Status"), viewing ? ReadOnlyStatus : QStringLiteral("Editing File"));
    const qint64 length = txtNotes.length();
    const qint64 position = txtNotes.selStart();
    // Lines come from the position of the end: "a\nb" has length 3, lineFromPosition(3) is 1, so 2
    // lines.
    const int lines = txtNotes.lineFromPosition(length) + 1;
    const int line = txtNotes.lineFromPosition(position) + 1;
    status.setPanelText(QStringLiteral("Total"), CaretPositionText(position, length, line, lines,
                                                                   m_services.session().ShowAsciiChar,
                                                                   txtNotes.characterAt(position)));
}

// ---------------------------------------------------------------------------------------
// Text area and toolbar events.

void DocumentCommands::txtNotes_Change() { m_services.session().TextModified = true; }

void DocumentCommands::txtNotes_SelChange() {
    // With no file shown, the caret status is left alone.
    if (!m_services.session().glbFilename.isEmpty())
        ShowCaretPosition();
}

void DocumentCommands::Slider1_Change(int value) {
    // The slider's value goes straight to the text area as whole points.
    txtNotes.setFontSize(value);
    Slider1->setToolTip(QStringLiteral("Font Size = ") + QString::number(value));
}

void DocumentCommands::status_PanelClick(const QString& key) {
    // trigger goes through mnuOptShowHexChar_Click, which stores the new choice; the refresh then
    // covers other panels too.
    if (key == QLatin1String("Total"))
        mnuOptShowHexChar->trigger();
    ShowCaretPosition();
}

void DocumentCommands::mnuViewSyntaxColours_Click() {
    txtNotes.setSyntaxColours(mnuViewSyntaxColours->isChecked());
    // RestoreSyntaxColours treats only "0" as off.
    WriteSetting(m_services.session(), SyntaxColoursSection, SyntaxColoursKey,
                 BoolToIni(mnuViewSyntaxColours->isChecked()));
}

void DocumentCommands::mnuOptShowHexChar_Click() {
    SessionState& session = m_services.session();
    // While a session is restored, the item's own toggle is undone, so the stored choice is
    // neither changed nor written.
    if (session.RestoringSession) {
        mnuOptShowHexChar->setChecked(session.ShowAsciiChar);  // the menu item toggles itself
        return;
    }
    session.ShowAsciiChar = mnuOptShowHexChar->isChecked();
    WriteSetting(session, QStringLiteral("display"), QStringLiteral("showASCIIchar"), BoolToIni(session.ShowAsciiChar));
    ShowCaretPosition();
}

// ---------------------------------------------------------------------------------------
// Saving.

// Save from the menu or the toolbar: a large file is written in the background while the
// window goes on; the text stays read-only until it is on disk.
void DocumentCommands::mnuFileSave_Click() {
    const QString fileName = m_services.session().glbFilename;
    // With no file name, or a load or save running, the blocking path is used. It goes to SaveAs
    // for no name, waits for a running save, and beeps while loading.
    if (fileName.isEmpty() || txtNotes.isLoading() || txtNotes.isSaving()) {
        SaveTextToFile(fileName);
        m_services.UpdateStatusBar();
        return;
    }
    bool savedElsewhere = false;
    if (MayOverwrite(fileName, &savedElsewhere)) {
        int errorNumber = 0;
        QString errorText;
        // Running continues in the background and ends in BackgroundSaveFinished;
        // m_saveInBackground marks it as this path's save.
        const TextArea::Begun begun = txtNotes.startSave(fileName, &errorNumber, &errorText);
        if (begun == TextArea::Begun::Running) {
            m_savingFile = fileName;
            m_saveInBackground = true;
            m_shownPercent = -1;
            ShowProgress(QStringLiteral("Saving"), 0, 1, fileName);
            return;
        }
        // Begun::Done means written at once; any other result that is not Running is reported as a
        // failure.
        SaveWritten(fileName, begun == TextArea::Begun::Done, errorNumber, errorText);
    }
    m_services.UpdateStatusBar();
}

void DocumentCommands::BackgroundSaveFinished(bool saved) {
    if (!m_saveInBackground)
        return;  // WriteTextArea waits for its own saves
    // Cleared first, so a later saveFinished from WriteTextArea's own save is ignored.
    m_saveInBackground = false;
    SaveWritten(m_savingFile, saved, txtNotes.lastErrorNumber(), txtNotes.lastErrorText());
    m_services.UpdateStatusBar();
}

// True when the text was written, or when MayOverwrite's Save As branch saved it under another
// name. An empty name goes to SaveAs.
bool DocumentCommands::SaveTextToFile(const QString& fileName) {
    if (fileName.isEmpty())
        return SaveAs();
    WaitForSave();
    // Half a file is never written over the whole one.
    if (txtNotes.isLoading()) {
        m_services.dialogs().beep();
        return false;
    }
    bool savedElsewhere = false;
    if (!MayOverwrite(fileName, &savedElsewhere))
        return savedElsewhere;
    int errorNumber = 0;
    QString errorText;
    const bool saved = WriteTextArea(fileName, &errorNumber, &errorText);
    return SaveWritten(fileName, saved, errorNumber, errorText);
}

// Logs the outcome both ways and returns saved. On success it clears TextModified and emits
// editsSettled.
bool DocumentCommands::SaveWritten(const QString& fileName, bool saved, int errorNumber, const QString& errorText) {
    if (!saved) {
        const QString message = QStringLiteral("An error occurred while saving the file ") + fileName;
        WriteLog(message + QStringLiteral("  Err#") + QString::number(errorNumber) + QLatin1Char(' ') + errorText);
        // The cause as the system gives it (a full disk is not a read-only file).
        const QString cause = errorText.isEmpty() ? QStringLiteral("The file may be read only") : errorText;
        m_services.dialogs().inform(message + CrLf + cause);
        return false;
    }
    WriteLog(QStringLiteral("Saving ") + fileName);
    m_services.session().TextModified = false;
    if (fileName == m_stampedFile)
        RememberFile(fileName);
    emit editsSettled();
    return true;
}

bool DocumentCommands::MayOverwrite(const QString& fileName, bool* savedElsewhere) {
    // Saving goes ahead without a question when the file is not the watched one, no longer exists,
    // or still has the stamp taken when it was remembered.
    if (fileName != m_stampedFile || !QFileInfo::exists(fileName) || StampOf(fileName) == m_stamp)
        return true;
    const int choice = m_services.dialogs().choose(
        fileName + QStringLiteral(" was changed by another program after it was opened here.") + CrLf +
            QStringLiteral("Saving now replaces that change with this text."),
        QStringLiteral("Saving File"),
        {QStringLiteral("Overwrite the other change"), QStringLiteral("Save under another name"),
         QStringLiteral("Cancel")});
    if (choice == 0)
        return true;
    // The original file is not written: false is returned whatever SaveAs gives, and its result
    // goes out through savedElsewhere.
    if (choice == 1)
        *savedElsewhere = SaveAs();
    return false;
}

// Saves and returns only when done. A save that runs over time is waited for in a local event
// loop; m_saveInBackground stays false, so BackgroundSaveFinished ignores its end.
bool DocumentCommands::WriteTextArea(const QString& fileName, int* errorNumber, QString* errorText) {
    BusyCursor busy;
    const TextArea::Begun begun = txtNotes.startSave(fileName, errorNumber, errorText);
    if (begun == TextArea::Begun::Running) {
        // The callers go on only once the file is whole: the event loop runs meanwhile, so
        // the window paints and the status bar shows how far the save has come.
        m_savingFile = fileName;
        m_shownPercent = -1;
        ShowProgress(QStringLiteral("Saving"), 0, 1, fileName);
        bool saved = false;
        QEventLoop loop;
        connect(&txtNotes, &TextArea::saveFinished, &loop, [&](bool ok) {
            saved = ok;
            loop.quit();
        });
        // The same check as in WaitForSave: a save already finished must not leave the loop
        // waiting.
        if (txtNotes.isSaving())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!saved) {
            // Either out pointer may be null.
            if (errorNumber)
                *errorNumber = txtNotes.lastErrorNumber();
            if (errorText)
                *errorText = txtNotes.lastErrorText();
        }
        m_services.UpdateStatusBar();
        return saved;
    }
    return begun == TextArea::Begun::Done;
}

// Unchanged when there are no edits or editing is off. Auto-save writes without asking; otherwise
// Yes saves, No reports Discarded without writing, and any other answer gives Stayed.
DocumentCommands::Settled DocumentCommands::SettleEdits() {
    const SessionState& session = m_services.session();
    if (!session.TextModified || session.ReadOnlyMode)
        return Settled::Unchanged;
    if (m_autoSaveOn)
        return SaveTextToFile(session.glbFilename) ? Settled::Saved : Settled::Failed;
    // Cancel (or Escape, or closing the box) keeps the user where the edits are.
    switch (m_services.dialogs().messageBox(QStringLiteral("Save Changes to ") + session.glbFilename + QLatin1Char('?'),
                                            MsgButtons::YesNoCancel, MsgIcon::Question,
                                            QStringLiteral("Saving File"))) {
    case MsgResult::Yes: return SaveTextToFile(session.glbFilename) ? Settled::Saved : Settled::Failed;
    case MsgResult::No: emit editsSettled(); return Settled::Discarded;
    default: return Settled::Stayed;
    }
}

bool DocumentCommands::SaveIfModified() {
    WaitForSave();
    const Settled settled = SettleEdits();
    if (settled != Settled::Unchanged)
        m_services.UpdateStatusBar();
    // True lets the caller go on: nothing to save, saved, or discarded.
    return settled != Settled::Failed && settled != Settled::Stayed;
}

// Repeats while saving fails. The user can save under another name, close anyway (true) or cancel
// (false). A cancelled Save As dialog counts as Failed, so the question comes back.
bool DocumentCommands::SaveBeforeClosing() {
    WaitForSave();
    Settled settled = SettleEdits();
    while (settled == Settled::Failed) {
        const QString& file = m_services.session().glbFilename;
        const int choice = m_services.dialogs().choose(
            QStringLiteral("The changes to ") + (file.isEmpty() ? QStringLiteral("the text") : file) +
                QStringLiteral(" could not be saved."),
            QStringLiteral("Saving File"),
            {QStringLiteral("Save under another name"), QStringLiteral("Close and lose the edits"),
             QStringLiteral("Cancel")});
        if (choice == 1)
            return true;
        if (choice != 0)
            return false;
        settled = SaveAs() ? Settled::Saved : Settled::Failed;
    }
    // Stayed means the user cancelled the save question, so closing stops.
    return settled != Settled::Stayed;
}

bool DocumentCommands::SaveAs() {
    SessionState& session = m_services.session();
    UserDialogs& dialogs = m_services.dialogs();
    // Starts in the current file's folder, or the start directory when there is none, with the
    // current file's name.
    const QString directory = session.glbPathname.isEmpty() ? ProgramPaths::startDirectory() : session.glbPathname;
    const QString start = AppendToDirectory(directory, FileNameOf(session.glbFilename));
    const QString chosen = dialogs.saveFileName(QStringLiteral("Saving File"), start, QString());
    if (chosen.isEmpty())
        return false;
    // Saving to the same name goes through SaveTextToFile, with its overwrite question and wait;
    // the result is whether the edits are now saved.
    if (chosen == session.glbFilename) {
        // Waits for the file to be whole: the caller goes on only with the text saved.
        SaveTextToFile(chosen);
        m_services.UpdateStatusBar();
        return !session.TextModified;
    }
    // Declining to overwrite keeps the text marked as changed, so nothing is lost later.
    if (QFileInfo::exists(chosen) &&
        !dialogs.askYesNo(QStringLiteral("Warning File exists - overwrite ?"), QStringLiteral("Overwrite File")))
        return false;
    int errorNumber = 0;
    QString errorText;
    // Checked after the overwrite question; a partly loaded text is never written.
    if (txtNotes.isLoading()) {
        dialogs.beep();
        return false;
    }
    if (!WriteTextArea(chosen, &errorNumber, &errorText)) {
        dialogs.inform(QStringLiteral("An error occurred saving the file '") + chosen + QStringLiteral("'") + CrLf +
                       QLatin1Char('(') + QString::number(errorNumber) + QStringLiteral(") = ") + errorText);
        return false;
    }
    WriteLog(QStringLiteral("Saving ") + chosen);
    // The session now points at the new file. RememberFile watches it and stamps it after the
    // write, so the write itself is not seen as another program's change.
    session.glbPathname = DirectoryOf(chosen);
    session.glbFilename = chosen;
    RememberFile(chosen);
    emit savedAs(chosen);
    m_services.mainWindow().setWindowTitle(ViewingCaption + session.glbFilename);
    m_services.UpdateStatusBar();
    session.TextModified = false;
    emit editsSettled();
    return true;
}

// The AutoSaveToggling flag stops any call that arrives while a toggle is still under way from
// flipping the state a second time.
void DocumentCommands::AutoSaveToggle() {
    SessionState& session = m_services.session();
    if (session.AutoSaveToggling)
        return;
    session.AutoSaveToggling = true;
    m_autoSaveOn = !m_autoSaveOn;
    {
        // Blocks both senders while they are set to the new state, so neither sends its signal
        // back here.
        const QSignalBlocker blockBox(chkAutoSave);
        const QSignalBlocker blockMenu(mnuFileAutoSave);
        chkAutoSave->setChecked(m_autoSaveOn);
        mnuFileAutoSave->setChecked(m_autoSaveOn);
    }
    // The warning is shown only when turning auto-save on.
    if (m_autoSaveOn)
        ShowNotice(m_services.dialogs(), session.IniFileName, QStringLiteral("WarningAboutAutosaveHasBeenShown"),
                   QStringLiteral("Turning on ") + CrLf + QStringLiteral("'Autosave' "),
                   QStringLiteral("WARNING - files will automatically be saved when you click on another file, or "
                                  "folder. This is a fast convenient way to edit lots of files quickly, but you "
                                  "should be careful when using commands from the Tools or Format menu."));
    session.AutoSaveToggling = false;
}

}  // namespace mirel
