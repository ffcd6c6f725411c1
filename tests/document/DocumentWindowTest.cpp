/*
 * Drives the whole main window through MainWindowDriver to check how a document is opened, edited,
 * saved and left. It covers save questions on leaving or closing, auto-save, failed saves, changes
 * made by other programs, read-only mode, encoding conversion, large and background-loaded files,
 * over-long lines and stored display settings. Each test writes files under a docs folder, starts
 * a window on that folder, queues scripted answers for the dialogs, then checks the text, session
 * state, status panels, files on disk and the ini. Prompts are recorded in order, so their count
 * and text show exactly which questions the window asked.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include "app/modConfig.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "document/DocumentCommands.h"
#include "document/DocumentLogic.h"
#include "document/TextArea.h"
#include "support/MainWindowDriver.h"
#include "ui/StatusPanels.h"

namespace mirel::test {
namespace {

class DocumentWindowTest : public MainWindowDriver {
protected:
    // a.txt uses CRLF line ends (17 bytes) and b.txt uses LF, so the text comparisons also show
    // that line ends are kept as they are on disk.
    void SetUp() override {
        MainWindowDriver::SetUp();
        ASSERT_TRUE(QDir(dir()).mkpath("docs/sub"));
        docs = path("docs");
        WriteBytes(docs + "/a.txt", "alpha\r\nline two\r\n");
        WriteBytes(docs + "/b.txt", "beta\n");
    }
    // Starts the window on the docs folder, from the default settings and the given ones.
    std::unique_ptr<frmMirel> Start(const Settings& settings = {}, const QString& commandLine = {}) {
        // Each call rewrites the default ini. The syntax-colour test therefore calls
        // MainWindowDriver::Start directly when it needs the settings a previous window stored.
        CreateDefaultIni(path("mirel.ini"));
        // The given settings come after the starting folder, so a test can replace
        // last_session/glbPathname, as the closing-failure test does with the gone folder.
        return MainWindowDriver::Start(Settings{{"last_session/glbPathname", docs}} + settings, commandLine);
    }
    static void Click(frmMirel& window, const QString& name) { ClickFile(window, name); }
    // Turning auto-save on shows a warning notice, so callers queue a NoticeAnswer before it.
    static void TurnAutoSaveOn(frmMirel& window) { Trigger(window, "mnuFileAutoSave"); }

    QString docs;
};

// Clicking loads the file's exact bytes and makes it current in the session and the title. Only
// typing marks the text as modified.
TEST_F(DocumentWindowTest, AFileClickShowsTheFile) {
    auto window = Start();
    Click(*window, "a.txt");
    EXPECT_EQ(Text(*window)->text(), "alpha\r\nline two\r\n");
    EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");
    EXPECT_EQ(window->windowTitle(), "Mirel - " + docs + "/a.txt");
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");
    EXPECT_FALSE(window->session().TextModified);
    Type(*window, "x");
    EXPECT_TRUE(window->session().TextModified);
}

TEST_F(DocumentWindowTest, MovingAwayFromAnEditedFile) {
    // Each case sets auto-save, the read-only option, the answer to the save question and whether
    // the move goes to a directory. The file is written only with auto-save on or a Yes answer.
    // Read-only mode refuses the typing, so nothing is asked or written. A prompt is expected
    // exactly when an answer is queued.
    const struct {
        const char* name;
        bool autoSave;
        bool readOnly;
        std::optional<MsgResult> answer;
        bool toDirectory;
        bool written;
    } cases[] = {
        {"auto-save on, to a file", true, false, std::nullopt, false, true},
        {"auto-save off, Yes", false, false, MsgResult::Yes, false, true},
        {"auto-save off, No", false, false, MsgResult::No, false, false},
        {"auto-save off, No, to a directory", false, false, MsgResult::No, true, false},
        {"auto-save on, to a directory", true, false, std::nullopt, true, true},
        {"read-only", false, true, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored each round because an earlier round may have saved "NEW " into it.
        WriteBytes(docs + "/a.txt", "alpha\r\nline two\r\n");
        dialogs.clear();
        auto window = Start({{"TextEditor/ReadOnly", c.readOnly ? "1" : "0"}});
        if (c.autoSave) {
            dialogs.queue(NoticeAnswer{true});
            TurnAutoSaveOn(*window);
        }
        Click(*window, "a.txt");
        Type(*window, "NEW ");
        // Cleared after the auto-save warning so that only the save question is counted.
        dialogs.clear();
        if (c.answer)
            dialogs.queue(*c.answer);
        if (c.toDirectory) {
            // Moving to a directory leaves no file shown, so the text is emptied as well.
            ClickDirectory(*window, "sub");
            EXPECT_EQ(window->session().glbPathname, docs + "/sub");
            EXPECT_EQ(Text(*window)->text(), "");
        } else {
            Click(*window, "b.txt");
            EXPECT_EQ(Text(*window)->text(), "beta\n");
        }
        EXPECT_EQ(ReadBytes(docs + "/a.txt"), c.written ? "NEW alpha\r\nline two\r\n" : "alpha\r\nline two\r\n");
        EXPECT_EQ(dialogs.prompts().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(dialogs.prompts()[0].text, "Save Changes to " + docs + "/a.txt?");
            EXPECT_EQ(dialogs.prompts()[0].title, "Saving File");
        }
        EXPECT_FALSE(window->session().TextModified);
    }
}

TEST_F(DocumentWindowTest, AFailedSaveKeepsTheEditsAndTheFile) {
    // The session's folder is set and the directory list is signalled, so c.txt in the gone folder
    // appears in the file list.
    ASSERT_TRUE(QDir(dir()).mkpath("docs/gone"));
    WriteBytes(docs + "/gone/c.txt", "keep me");
    WriteIni("last_session", "glbPathname", docs + "/gone", path("mirel.ini"));
    auto window = Start();
    window->findChild<DirectoryList*>("dirAllPath")->setPath(docs + "/gone");
    emit window->findChild<DirectoryList*>("dirAllPath")->directoryClicked(docs + "/gone");
    dialogs.queue(NoticeAnswer{true});
    TurnAutoSaveOn(*window);
    Click(*window, "c.txt");
    Type(*window, "edit ");
    // The folder disappears under the editor: nothing can be written there.
    ASSERT_TRUE(QDir(docs + "/gone").removeRecursively());
    dialogs.clear();
    Trigger(*window, "mnuFileSave");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].text,
              "An error occurred while saving the file " + docs + "/gone/c.txt\r\nNo such file or directory");
    EXPECT_TRUE(window->session().TextModified);
    EXPECT_EQ(window->session().glbFilename, docs + "/gone/c.txt");
    EXPECT_TRUE(Text(*window)->text().startsWith("edit "));
    // The log line carries the same message followed by an error number, while the prompt carries
    // the system's error text.
    EXPECT_TRUE(logMessages().last().startsWith("An error occurred while saving the file " + docs + "/gone/c.txt  Err#"));
}

// A Cancel answer, or no queued answer at all, keeps the edits and the current file. There are
// three prompts in all: the b.txt click, the sub click and the close. The path keeps its trailing
// slash.
TEST_F(DocumentWindowTest, CancellingTheSaveQuestionStaysWithTheEdits) {
    auto window = Start();
    Click(*window, "a.txt");
    Type(*window, "NEW ");
    dialogs.queue(MsgResult::Cancel);
    Click(*window, "b.txt");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].buttons, MsgButtons::YesNoCancel);
    ClickDirectory(*window, "sub");  // unanswered (Escape, the close box): stays as well
    window->close();
    EXPECT_EQ(dialogs.prompts().size(), 3);
    EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");
    EXPECT_EQ(window->session().glbPathname, docs + "/");
    EXPECT_TRUE(window->session().TextModified);
    EXPECT_TRUE(Text(*window)->text().startsWith("NEW alpha"));
    EXPECT_EQ(ReadBytes(docs + "/a.txt"), "alpha\r\nline two\r\n");
    // An empty glbFilename in the ini shows that the window's end-of-session write never ran.
    EXPECT_EQ(ReadIni(path("mirel.ini"), "last_session", "glbFilename"), "");  // the window did not end
}

TEST_F(DocumentWindowTest, AFailedSaveOnClosingOffersAnotherNameLosingTheEditsOrStaying) {
    // Auto-save is on and the folder is removed, so saving on close fails and a three-way choice
    // follows. The choice index picks 0 "Save under another name", 1 "Close and lose the edits" or
    // 2 "Cancel".
    const struct {
        const char* name;
        int choice;
        bool closes;
        bool savedElsewhere;
    } cases[] = {
        {"cancel", 2, false, false},
        {"close and lose the edits", 1, true, false},
        {"another name", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(docs).mkpath("gone"));
        WriteBytes(docs + "/gone/c.txt", "keep me");
        // Removed so that a file saved by an earlier round cannot satisfy this round's check.
        QFile::remove(docs + "/elsewhere.txt");
        dialogs.clear();
        auto window = Start({{"TextEditor/AutoSave", "1"}, {"last_session/glbPathname", docs + "/gone"}});
        ClickFile(*window, "c.txt");
        Type(*window, "edit ");
        ASSERT_TRUE(QDir(docs + "/gone").removeRecursively());
        dialogs.clear();
        dialogs.queue(c.choice);
        if (c.savedElsewhere)
            dialogs.queue(QString(docs + "/elsewhere.txt"));
        window->close();
        // The last Choice prompt is taken, since other prompts may come before it.
        const ScriptedDialogs::Prompt* choice = nullptr;
        for (const auto& prompt : dialogs.prompts())
            if (prompt.kind == ScriptedDialogs::Kind::Choice)
                choice = &prompt;
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->text, "The changes to " + docs + "/gone/c.txt could not be saved.");
        EXPECT_EQ(choice->choices,
                  (QStringList{"Save under another name", "Close and lose the edits", "Cancel"}));
        EXPECT_EQ(ReadIni(path("mirel.ini"), "last_session", "glbFilename").isEmpty(), !c.closes);
        EXPECT_EQ(ReadBytes(docs + "/elsewhere.txt"), c.savedElsewhere ? "edit keep me" : "");
        // Cleared so the next round's closes-check starts from an empty value.
        WriteIni("last_session", "glbFilename", "", path("mirel.ini"));
    }
}

// Unedited text reloads when the file changes on disk and keeps the caret at 7, the start of
// "line". Once edited, the text is no longer replaced. Saving then asks before overwriting: an
// unanswered choice cancels and leaves the other program's bytes, and choice 0 overwrites. After
// that save the disk matches what the window wrote, so the next save asks nothing.
TEST_F(DocumentWindowTest, AChangeByAnotherProgramIsFollowedOrGuardedAgainst) {
    auto window = Start();
    Click(*window, "a.txt");
    Text(*window)->setSelection(7, 0);
    // Unedited text follows the file, the caret stays where it was.
    WriteBytes(docs + "/a.txt", "alpha\r\nline 2 from another program\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*window)->text().contains("another program"); }, 5000));
    EXPECT_EQ(Text(*window)->selStart(), 7);
    EXPECT_EQ(Panel(*window, "Status"), "Reloaded: changed by another program");
    EXPECT_FALSE(window->session().TextModified);

    // Edited text is kept; the save asks before it replaces the other program's change.
    Type(*window, "mine ");
    WriteBytes(docs + "/a.txt", "third version\n");
    // A fixed wait gives the file watcher time to fire. What is checked is that the edited text
    // was not reloaded.
    QTest::qWait(200);
    EXPECT_TRUE(Text(*window)->text().startsWith("mine alpha"));
    dialogs.clear();
    Trigger(*window, "mnuFileSave");  // unanswered: cancel
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].kind, ScriptedDialogs::Kind::Choice);
    EXPECT_EQ(ReadBytes(docs + "/a.txt"), "third version\n");
    EXPECT_TRUE(window->session().TextModified);
    dialogs.queue(0);  // overwrite
    Trigger(*window, "mnuFileSave");
    EXPECT_TRUE(ReadBytes(docs + "/a.txt").startsWith("mine alpha"));
    EXPECT_FALSE(window->session().TextModified);
    dialogs.clear();
    Type(*window, "again ");
    Trigger(*window, "mnuFileSave");  // nothing changed on disk since: no question
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

// Typed keys and dropped text are both refused, and the status keeps its read-only note.
TEST_F(DocumentWindowTest, ReadOnlyModeRefusesTypingAndSaysSo) {
    auto window = Start({{"TextEditor/ReadOnly", "1"}});
    Click(*window, "a.txt");
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File (read only)");
    Text(*window)->setSelection(0, 0);
    QTest::keyClicks(Text(*window)->editor(), "xyz");
    emit Text(*window)->textDropped("dropped");
    EXPECT_EQ(Text(*window)->text(), "alpha\r\nline two\r\n");
    EXPECT_FALSE(window->session().TextModified);
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File (read only)");
}

TEST_F(DocumentWindowTest, AWindows1252FileBecomesUtf8OnlyWhenTheUserAgrees) {
    // é is the single byte E9, so the file opens as single-byte text.
    WriteBytes(docs + "/latin.txt", "caf\xe9\n");
    auto window = Start();
    ClickFile(*window, "latin.txt");
    Text(*window)->setSelection(0, 0);
    // Ω (U+03A9) is not in Windows-1252. Declining the conversion beeps and keeps the encoding,
    // and the insertion is dropped, which is why the saved file holds one Ω only.
    dialogs.queue(MsgResult::No);
    Text(*window)->replaceSelection(QString::fromUtf8("\u03a9"));
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].text, ConversionQuestion(QString::fromUtf8("\u03a9")));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(Text(*window)->encoding(), TextArea::Encoding::SingleByte);

    dialogs.queue(MsgResult::Yes);
    Text(*window)->replaceSelection(QString::fromUtf8("\u03a9"));
    EXPECT_EQ(Text(*window)->encoding(), TextArea::Encoding::Utf8);
    Trigger(*window, "mnuFileSave");
    // After the conversion, Ω is written as CE A9 and é is re-encoded as C3 A9.
    EXPECT_EQ(ReadBytes(docs + "/latin.txt"), "\xce\xa9" "caf\xc3\xa9\n");
}

TEST_F(DocumentWindowTest, LargeFilesAreShownOnlyWhenTheUserAgrees) {
    // Puts a newline at every hundredth byte so the file is big without having long lines.
    const auto lines = [](qsizetype size) {
        QByteArray bytes(size, 'x');
        for (qsizetype i = 99; i < size; i += 100)
            bytes[i] = '\n';
        return bytes;
    };
    // 1000499 rounds to 1000k, which is not above the default limit; 1000501 rounds to 1,001k,
    // which is.
    WriteBytes(docs + "/small.log", lines(1000499));
    WriteBytes(docs + "/big.log", lines(1000501));
    auto window = Start();
    // Refreshed because these files were written after the window listed the folder.
    window->findChild<FileListBox*>("File1")->refresh();
    Click(*window, "small.log");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(Text(*window)->length(), 1000499);

    dialogs.queue(MsgResult::No);
    Click(*window, "big.log");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].text, docs + "/big.log is 1,001k\r\nDo you still want to view this file as text ?");
    EXPECT_EQ(dialogs.prompts()[0].title, "Proceed with Text View");
    // Declining keeps the name in the title and the byte total, but shows no text and keeps no
    // current file.
    EXPECT_EQ(window->windowTitle(), "Mirel - " + docs + "/big.log");
    EXPECT_EQ(Text(*window)->length(), 0);
    EXPECT_EQ(window->session().glbFilename, "");
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");
    EXPECT_EQ(Panel(*window, "Total"), "1,000,501 bytes ");

    dialogs.queue(MsgResult::Yes);
    Click(*window, "big.log");
    EXPECT_EQ(Text(*window)->length(), 1000501);
}

// Lines of text large enough to be read and written in the background.
QByteArray LargeText() {
    QByteArray bytes;
    for (int line = 0; bytes.size() < TextArea::BackgroundSize + 300000; ++line)
        bytes += "line " + QByteArray::number(line) + " of a log that goes on and on\r\n";
    return bytes;
}

// True once the text area is neither loading nor saving, giving up after 60 seconds.
bool WaitForText(frmMirel& window) {
    return QTest::qWaitFor([&] { return !window.textArea().isLoading() && !window.textArea().isSaving(); }, 60000);
}

TEST_F(DocumentWindowTest, LargeFilesOpenInTheBackgroundAndCanBeStopped) {
    const QByteArray big = LargeText();
    WriteBytes(docs + "/big.log", big);
    // The raised limit keeps the large-file question from being asked.
    auto window = Start({{"Options/MaxFileSizeInKB", "100000"}});
    window->findChild<FileListBox*>("File1")->refresh();
    const QString file = docs + "/big.log";

    Click(*window, "big.log");
    EXPECT_TRUE(Text(*window)->isLoading());
    // The text is read-only while it loads, and the status shows the progress.
    EXPECT_TRUE(Text(*window)->isReadOnly());
    EXPECT_EQ(window->statusPanels().panelText("Status"), "Loading 0% of " + file);
    ASSERT_TRUE(WaitForText(*window));
    EXPECT_EQ(Text(*window)->length(), big.size());
    EXPECT_EQ(window->session().glbFilename, file);
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");
    EXPECT_FALSE(window->session().TextModified);

    // Escape stops it: nothing is shown, as when the user declines a large file.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (QWidget* focus : {static_cast<QWidget*>(window->findChild<FileListBox*>("File1")), Text(*window)->editor()}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        Click(*window, "big.log");
        ASSERT_TRUE(Text(*window)->isLoading());
        focus->setFocus();
        // Escape cancels the load whether the file list or the editor has focus. The length is
        // checked again after 100 ms to show that no late part of the file arrives.
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(Text(*window)->isLoading());
        EXPECT_EQ(Text(*window)->length(), 0);
        EXPECT_EQ(window->session().glbFilename, "");
        QTest::qWait(100);
        EXPECT_EQ(Text(*window)->length(), 0);
    }

    // A line asked for meanwhile (a search result, say) is gone to once the file is in.
    Click(*window, "big.log");
    window->findChild<DocumentCommands*>("DocumentCommands")->GoToLine(100000);
    ASSERT_TRUE(WaitForText(*window));
    EXPECT_EQ(Text(*window)->selStart(), big.indexOf("line 99999 of"));

    // A newer click wins.
    Click(*window, "big.log");
    // The later click on a.txt replaces the running load, and the read-only state of loading is
    // cleared.
    Click(*window, "a.txt");
    QTest::qWait(200);
    EXPECT_EQ(Text(*window)->text(), "alpha\r\nline two\r\n");
    EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");
    EXPECT_FALSE(Text(*window)->isReadOnly());
}

TEST_F(DocumentWindowTest, LargeFilesSaveInTheBackground) {
    const QByteArray big = LargeText();
    const QString file = docs + "/big.log";
    WriteBytes(file, big);
    auto window = Start({{"Options/MaxFileSizeInKB", "100000"}, {"TextEditor/ReadOnly", "0"}});
    window->findChild<FileListBox*>("File1")->refresh();
    Click(*window, "big.log");
    ASSERT_TRUE(WaitForText(*window));

    // From the menu: the window goes on, the text stays as it is until the file is whole.
    Type(*window, "NEW ");
    Trigger(*window, "mnuFileSave");
    // The save runs in the background: the text is read-only and the status shows progress until
    // the file is whole.
    EXPECT_TRUE(Text(*window)->isSaving());
    EXPECT_TRUE(Text(*window)->isReadOnly());
    EXPECT_EQ(window->statusPanels().panelText("Status"), "Saving 0% of " + file);
    ASSERT_TRUE(WaitForText(*window));
    EXPECT_EQ(ReadBytes(file), "NEW " + big);
    EXPECT_FALSE(window->session().TextModified);
    EXPECT_FALSE(Text(*window)->isReadOnly());
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");

    // Moving to another file while a save runs waits for it.
    Type(*window, "MORE ");
    Trigger(*window, "mnuFileSave");
    Click(*window, "a.txt");
    // The file is checked right after the click with no wait, which shows that the click waited
    // for the save to finish.
    EXPECT_EQ(ReadBytes(file), "MORE NEW " + big);
    EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");

    // Save As under the file's own name goes on only once the file is whole.
    Click(*window, "big.log");
    ASSERT_TRUE(WaitForText(*window));
    Type(*window, "AS ");
    dialogs.queue(QString(file));
    Trigger(*window, "mnuFileSaveAs");
    // Save As under the same name finishes before the trigger returns.
    EXPECT_FALSE(Text(*window)->isSaving());
    EXPECT_EQ(ReadBytes(file), "AS MORE NEW " + big);
    EXPECT_FALSE(window->session().TextModified);

    // Auto-save on the way to another file writes the whole file before moving on.
    dialogs.queue(NoticeAnswer{true});
    TurnAutoSaveOn(*window);
    Click(*window, "big.log");
    ASSERT_TRUE(WaitForText(*window));
    Type(*window, "AUTO ");
    dialogs.clear();
    Click(*window, "b.txt");
    // Auto-save on leaving writes the big file without asking and before b.txt is shown.
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(ReadBytes(file), "AUTO AS MORE NEW " + big);
    EXPECT_EQ(Text(*window)->text(), "beta\n");
}

TEST_F(DocumentWindowTest, AnUnreadableFileShowsWhyAndKeepsNothingCurrent) {
    auto window = Start();
    ASSERT_TRUE(Files(*window).contains("b.txt"));
    // The list still names b.txt, so the click tries to open a file that is gone.
    QFile::remove(docs + "/b.txt");  // vanishes after the list was filled
    Click(*window, "b.txt");
    // The reason is shown in the text itself. No file becomes current, and there is one beep and a
    // log line.
    EXPECT_EQ(Text(*window)->text(), "Cant Open " + docs + "/b.txt\r\nNo such file or directory");
    EXPECT_EQ(window->windowTitle(), "Mirel - " + docs + "/b.txt (cant read file)");
    EXPECT_EQ(window->session().glbFilename, "");
    EXPECT_FALSE(window->session().TextModified);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(logMessages().join('\n').contains("error occurred loading " + docs + "/b.txt"));
}

TEST_F(DocumentWindowTest, SaveAsAsksBeforeOverwritingAndMovesToTheNewFile) {
    auto window = Start();
    Click(*window, "a.txt");
    Type(*window, "A ");
    dialogs.queue(QString(docs + "/b.txt"));
    // The name dialog starts from the current file. Because b.txt exists, an overwrite question
    // follows, and No leaves both b.txt and the modified mark unchanged.
    dialogs.queue(MsgResult::No);
    Trigger(*window, "mnuFileSaveAs");
    EXPECT_EQ(dialogs.prompts()[0].title, "Saving File");
    EXPECT_EQ(dialogs.prompts()[0].defaultText, docs + "/a.txt");
    EXPECT_EQ(dialogs.prompts()[1].text, "Warning File exists - overwrite ?");
    EXPECT_EQ(ReadBytes(docs + "/b.txt"), "beta\n");
    EXPECT_TRUE(window->session().TextModified);  // declining keeps the edits marked

    dialogs.queue(QString(docs + "/sub/new.txt"));
    // The new name does not exist yet, so no overwrite question is asked. The session, title and
    // file list move to the new file, and the path keeps its trailing slash.
    Trigger(*window, "mnuFileSaveAs");
    EXPECT_EQ(ReadBytes(docs + "/sub/new.txt"), "A alpha\r\nline two\r\n");
    EXPECT_EQ(window->session().glbFilename, docs + "/sub/new.txt");
    EXPECT_EQ(window->session().glbPathname, docs + "/sub/");
    EXPECT_EQ(window->windowTitle(), "Mirel - " + docs + "/sub/new.txt");
    EXPECT_FALSE(window->session().TextModified);
    EXPECT_EQ(window->findChild<FileListBox*>("File1")->fileName(), "new.txt");
}

TEST_F(DocumentWindowTest, SavingWithoutAFileNameAsksForOne) {
    auto window = Start();
    Type(*window, "fresh text");
    // With no file name, the save asks for one. Nothing is queued, so that dialog is cancelled and
    // the text stays modified.
    Trigger(*window, "mnuFileSave");  // cancelled
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_TRUE(window->session().TextModified);
}

TEST_F(DocumentWindowTest, ClosingTheWindowWithEditsAsks) {
    // No leaves the file as it was; Yes writes the "Z" typed at the start.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        WriteBytes(docs + "/a.txt", "alpha\r\nline two\r\n");
        dialogs.clear();
        auto window = Start();
        Click(*window, "a.txt");
        Type(*window, "Z");
        dialogs.queue(answer);
        window->close();
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_EQ(dialogs.prompts()[0].text, "Save Changes to " + docs + "/a.txt?");
        EXPECT_EQ(ReadBytes(docs + "/a.txt").startsWith("Z"), answer == MsgResult::Yes);
    }
}

TEST_F(DocumentWindowTest, AutoSaveWarningShowsUntilTheUserTicksTheBox) {
    auto window = Start();
    auto* box = window->findChild<QCheckBox*>("chkAutoSave");
    // The warning is shown whenever auto-save is turned on, until the notice is answered with its
    // box ticked. This click gives no answer, so a second warning comes later. The third turn-on
    // asks nothing, which makes two prompts in all.
    box->click();  // on: warning, not ticked
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(window->findChild<QAction*>("mnuFileAutoSave")->isChecked());
    box->click();  // off: nothing shown
    dialogs.queue(NoticeAnswer{true});
    Trigger(*window, "mnuFileAutoSave");  // on: warning, ticked
    Trigger(*window, "mnuFileAutoSave");
    Trigger(*window, "mnuFileAutoSave");  // on again: no more warning
    EXPECT_TRUE(Checked(*window, "mnuFileAutoSave"));
    ASSERT_EQ(dialogs.prompts().size(), 2);
    EXPECT_EQ(dialogs.prompts()[0].title, "Turning on \r\n'Autosave' ");
    EXPECT_TRUE(dialogs.prompts()[0].text.startsWith("WARNING - files will automatically be saved"));

    // Starting with auto-save stored as on checks both the menu item and the check box.
    auto started = Start({{"TextEditor/AutoSave", "1"}});
    EXPECT_TRUE(Checked(*started, "mnuFileAutoSave"));
    EXPECT_TRUE(started->findChild<QCheckBox*>("chkAutoSave")->isChecked());
}

TEST_F(DocumentWindowTest, TheCommandLineFileWinsOverTheLastDirectory) {
    WriteBytes(docs + "/sub/.hidden.conf", "key=1\n");
    // The command-line file, a hidden dot-file, becomes current, and the directory list moves to
    // its folder.
    auto window = Start({}, docs + "/sub/.hidden.conf");
    EXPECT_EQ(window->session().glbFilename, docs + "/sub/.hidden.conf");
    EXPECT_EQ(Text(*window)->text(), "key=1\n");
    EXPECT_EQ(window->findChild<DirectoryList*>("dirAllPath")->path(), docs + "/sub");
}

TEST_F(DocumentWindowTest, CaretStatusAndTheAsciiOption) {
    auto window = Start();
    Click(*window, "a.txt");
    Text(*window)->setSelection(0, 0);
    Trigger(*window, "mnuOptShowHexChar");
    // a.txt is 7 bytes of "alpha\r\n" plus 10 of "line two\r\n", 17 in all. The final CRLF starts
    // an empty third line, so there are 3 lines.
    EXPECT_EQ(Panel(*window, "Total"), " 1 of 17 bytes (1 of 3 lines) letter 'a' = asc(97) ");
    EXPECT_EQ(ReadIni(path("mirel.ini"), "display", "showASCIIchar"), "1");
    Text(*window)->setSelection(17, 0);
    // Clicking the FileName panel switches the status to "Editing File". Clicking the Total panel
    // toggles the ASCII option, and each change is stored in the ini.
    emit window->statusPanels().panelClicked("FileName");
    EXPECT_EQ(Panel(*window, "Status"), "Editing File");
    EXPECT_EQ(Panel(*window, "Total"), " EOF of 17  (3 of 3 lines) letter '' = ? ");
    emit window->statusPanels().panelClicked("Total");  // turns the option off again
    EXPECT_EQ(Panel(*window, "Total"), " EOF of 17  (3 of 3 lines) ");
    EXPECT_EQ(ReadIni(path("mirel.ini"), "display", "showASCIIchar"), "0");
}

TEST_F(DocumentWindowTest, SyntaxColoursFollowTheViewMenuAcrossAStart) {
    WriteBytes(docs + "/prog.c", "int main(void) { return 0; }\n");
    {
        auto window = Start();
        // Syntax colours are on by default and switch the colouring for a .c file. Turning them
        // off does not mark the text modified, and the choice is stored as 0.
        EXPECT_TRUE(Checked(*window, "mnuViewSyntaxColours"));  // on until the user says otherwise
        Click(*window, "prog.c");
        EXPECT_EQ(Text(*window)->syntaxLanguage(), SyntaxLanguage::Cpp);
        Trigger(*window, "mnuViewSyntaxColours");
        EXPECT_EQ(Text(*window)->syntaxLanguage(), SyntaxLanguage::None);
        EXPECT_FALSE(window->session().TextModified);
        EXPECT_EQ(ReadIni(path("mirel.ini"), "display", "syntaxColours"), "0");
    }
    // The settings file as the last window left it.
    auto window = MainWindowDriver::Start({{"last_session/glbPathname", docs}});
    EXPECT_FALSE(Checked(*window, "mnuViewSyntaxColours"));
    Click(*window, "prog.c");
    EXPECT_EQ(Text(*window)->syntaxLanguage(), SyntaxLanguage::None);
    Trigger(*window, "mnuViewSyntaxColours");
    EXPECT_EQ(Text(*window)->syntaxLanguage(), SyntaxLanguage::Cpp);
    EXPECT_FALSE(window->session().TextModified);
    EXPECT_EQ(ReadIni(path("mirel.ini"), "display", "syntaxColours"), "1");
}

TEST_F(DocumentWindowTest, DroppedFilesAreCopiedInWhenTheUserAgrees) {
    auto window = Start();
    Click(*window, "b.txt");
    dialogs.queue(MsgResult::Yes);
    emit Text(*window)->filesDropped({docs + "/a.txt"});
    EXPECT_EQ(dialogs.prompts()[0].text, "Copy contents from 1 files into Textbox?");
    // Each dropped file is added after the text as CRLF, its path, CRLF, its contents, then CRLF.
    EXPECT_EQ(Text(*window)->text(), "beta\n\r\n" + docs + "/a.txt\r\nalpha\r\nline two\r\n\r\n");
    EXPECT_TRUE(window->session().TextModified);
}

TEST_F(DocumentWindowTest, TheRightButtonOffersTheMenuForWhatIsSelected) {
    auto window = Start();
    Click(*window, "a.txt");
    auto* withoutSelection = window->findChild<QMenu*>("mnuPopUpTextBox");
    auto* withSelection = window->findChild<QMenu*>("mnuPopUpText");
    // The right button opens the text-box menu when nothing is selected and the text menu when
    // there is a selection.
    emit Text(*window)->mousePressed(Qt::RightButton);
    EXPECT_TRUE(withoutSelection->isVisible());
    EXPECT_FALSE(withSelection->isVisible());
    withoutSelection->hide();
    Text(*window)->setSelection(0, 5);
    emit Text(*window)->mousePressed(Qt::RightButton);
    EXPECT_TRUE(withSelection->isVisible());
    withSelection->hide();
    EXPECT_TRUE(window->session().TextAreaClicked);
}

TEST_F(DocumentWindowTest, TextAreaSettingsAreRestoredAndStored) {
    auto window = Start({{"Screen/fontSize", "13.6"}, {"text/wordwrap", "1"}, {"font/backcolor", "255"}});
    // A size of 13.6 is applied and stored as 14. The back colour 255 carries red in its low byte,
    // so it shows as (255, 0, 0). EndMirel writes the settings back, including bold as 0.
    EXPECT_DOUBLE_EQ(Text(*window)->fontSize(), 14);
    EXPECT_TRUE(Text(*window)->wordWrap());
    EXPECT_EQ(Text(*window)->backColor(), QColor(255, 0, 0));
    window->EndMirel();
    EXPECT_EQ(ReadIni(path("mirel.ini"), "font", "backcolor"), "255");
    EXPECT_EQ(ReadIni(path("mirel.ini"), "Screen", "fontSize"), "14");
    EXPECT_EQ(ReadIni(path("mirel.ini"), "font", "bold"), "0");
}

TEST_F(DocumentWindowTest, AFileWithLinesTooLongToEditIsShownBrokenAndTheUserChooses) {
    // The 300000-byte second line is too long to edit, so editable mode asks. Choice 1 keeps the
    // text read-only: typing is refused and saving writes nothing.
    const QByteArray bytes = "x\n" + QByteArray(300000, 'a') + "\n";
    WriteBytes(docs + "/long.txt", bytes);
    auto window = Start({{"TextEditor/ReadOnly", "0"}});
    window->findChild<FileListBox*>("File1")->refresh();
    dialogs.queue(1);  // Keep Read-Only
    Click(*window, "long.txt");
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts()[0].text, LongLineNotice(300000));
    EXPECT_TRUE(Text(*window)->isReadOnly());
    QTest::keyClicks(Text(*window)->editor(), "typed");
    EXPECT_FALSE(window->session().TextModified);
    Trigger(*window, "mnuFileSave");
    EXPECT_EQ(ReadBytes(docs + "/long.txt"), bytes);

    // Breaking the lines marks the text modified and editable. The saved bytes match
    // BreakLongLines on the original bytes.
    Trigger(*window, "mnuEditBreakLongLines");
    EXPECT_TRUE(window->session().TextModified);
    EXPECT_FALSE(Text(*window)->isReadOnly());
    Trigger(*window, "mnuFileSave");
    EXPECT_EQ(ReadBytes(docs + "/long.txt"), BreakLongLines(bytes));

    // Chosen at once, and never asked when the text is not to be edited at all.
    dialogs.clear();
    WriteBytes(docs + "/long.txt", bytes);
    // Choice 0 breaks the lines as soon as the file opens, which marks it modified straight away.
    // A window started in read-only mode never asks.
    dialogs.queue(0);
    Click(*window, "b.txt");
    Click(*window, "long.txt");
    EXPECT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(window->session().TextModified);
    auto viewer = Start({{"TextEditor/ReadOnly", "1"}});
    dialogs.clear();
    Click(*viewer, "long.txt");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_TRUE(Text(*viewer)->isReadOnly());
}

}  // namespace
}  // namespace mirel::test
