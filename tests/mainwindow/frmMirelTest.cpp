/*
 * Starts the main window through MainWindowDriver in a scratch program directory and checks what
 * start-up, exit and close leave behind. These are the settings file, the list files, the log and
 * the window's place and size. Several tests start twice: the first start writes the settings, and
 * the second reads them back or overrides single keys passed to Start. Stored positions and sizes
 * are fifteen times the pixel values, so every worked number divides or multiplies by fifteen. The
 * remaining tests reach the text area through its pop-up menu and its undo keys.
 */
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/modConfig.h"
#include "support/MainWindowDriver.h"
#include "document/TextArea.h"
#include "scrap/frmClipboard.h"
#include "ui/StatusPanels.h"

namespace mirel::test {
namespace {

class frmMirelTest : public MainWindowDriver {
protected:
    // Collects every file in the directory by name, leaving out mirel.log because each start
    // appends to it.
    QMap<QString, QByteArray> DataFiles() const {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(dir()).entryList(QDir::Files))
            if (name != "mirel.log")
                files[name] = ReadBytes(path(name));
        return files;
    }
};

TEST_F(frmMirelTest, FirstStartCreatesSettingsAndDataFiles) {
    auto window = Start();
    EXPECT_EQ(window->windowTitle(), "Mirel (Divazo Veririv)");
    // A first start into an empty directory writes the settings, the log, the extension and
    // pattern lists and three path lists.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{"Documents and Notes.pth", "mirel.ini", "mirel.log", "myXTN.txt", "pattern.lis",
                           "Source Code.pth", "System Files.pth"}));
    EXPECT_EQ(ReadIni(path("mirel.ini"), "general", "title"), "MIREL");
    const QStringList log = logMessages();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], "Setup - performing StartUp Check");
    EXPECT_EQ(log[1], "Reading Title from INI file : ''");
    EXPECT_TRUE(log.contains("Setup - created new INI File (no other was there)"));

    const SessionState& session = window->session();
    EXPECT_EQ(session.IniFileName, path("mirel.ini"));
    EXPECT_EQ(session.TempFileName, path("~MirelDgtrdkvx.tmp"));
    EXPECT_EQ(session.glbXTNList, path("myXTN.txt"));
    EXPECT_EQ(session.PatternListFile, path("pattern.lis"));
    EXPECT_FALSE(session.ReadOnlyMode);
    EXPECT_EQ(session.ContentsLineChangeWidth, 8);
    EXPECT_TRUE(dialogs.prompts().isEmpty());

    // With no stored geometry the window starts at the origin at three quarters of the screen in
    // each direction, allowing one pixel for rounding.
    const QSize screen = window->screen()->geometry().size();
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_NEAR(window->width(), screen.width() * 3 / 4, 1);
    EXPECT_NEAR(window->height(), screen.height() * 3 / 4, 1);
    for (const char* key : {"Status", "FileName", "Total", "FileDate"})
        EXPECT_NE(window->statusPanels().findChild<QWidget*>(key), nullptr) << key;
}

// Only data files are compared, so a second start may write to the log but must leave the settings
// and lists byte for byte unchanged.
TEST_F(frmMirelTest, SecondStartChangesNoDataFile) {
    Start();
    const QMap<QString, QByteArray> before = DataFiles();
    Start();
    EXPECT_EQ(DataFiles(), before);
    EXPECT_TRUE(logMessages().contains("Reading Version number from INI file : '" + ProgramVersion() + "'"));
}

// Exit stores place and size at fifteen times the pixel values: 30 and 45 become 450 and 675, and
// 640 by 480 becomes 9600 by 7200. The next start divides by fifteen again and restores 30, 45 and
// 640 by 480.
TEST_F(frmMirelTest, ExitStoresGeometryAndSession) {
    auto window = Start();
    window->move(30, 45);
    window->resize(640, 480);
    window->session().glbPathname = "/tmp/";
    Trigger(*window, "mnuFileExit");
    const QString ini = path("mirel.ini");
    EXPECT_EQ(ReadIni(ini, "frmMirel", "Left"), "450");
    EXPECT_EQ(ReadIni(ini, "frmMirel", "Top"), "675");
    EXPECT_EQ(ReadIni(ini, "frmMirel", "Width"), "9600");
    EXPECT_EQ(ReadIni(ini, "frmMirel", "Height"), "7200");
    EXPECT_EQ(ReadIni(ini, "frmMirel", "WindowState"), "0");
    EXPECT_EQ(ReadIni(ini, "last_session", "glbPathName"), "/tmp/");
    EXPECT_FALSE(window->isVisible());

    auto again = Start();
    EXPECT_EQ(again->pos(), QPoint(30, 45));
    EXPECT_EQ(again->size(), QSize(640, 480));
}

// Closing takes the same storing path as Exit: a width of 500 pixels is stored as 7500.
TEST_F(frmMirelTest, ClosingTheWindowAlsoStoresTheSession) {
    auto window = Start();
    window->resize(500, 400);
    window->close();
    EXPECT_EQ(ReadIni(path("mirel.ini"), "frmMirel", "Width"), "7500");
}

// A settings file without a general title is updated in place while the ReadOnly key it already
// holds is kept. A version of 0.9 written in afterwards is logged as replaced and overwritten with
// the current version.
TEST_F(frmMirelTest, SettingsWithoutTitleOrWithAnOldVersionAreUpdated) {
    WriteBytes(path("mirel.ini"), "[TextEditor]\r\nReadOnly=1\r\n");
    auto window = Start();
    EXPECT_TRUE(logMessages().contains("Setup - updating existing INI file"));
    EXPECT_EQ(ReadIni(path("mirel.ini"), "general", "title"), "mirel");
    EXPECT_EQ(ReadIni(path("mirel.ini"), "general", "version"), ProgramVersion());
    EXPECT_TRUE(window->session().ReadOnlyMode);
    EXPECT_TRUE(QFileInfo::exists(path("System Files.pth")));  // no path list yet, so the defaults come

    QFile::remove(path("mirel.log"));
    WriteIni("general", "version", "0.9", path("mirel.ini"));
    Start();
    EXPECT_TRUE(
        logMessages().contains("New version installed - " + ProgramVersion() + " replacing old version - ' 0.9 '"));
    EXPECT_EQ(ReadIni(path("mirel.ini"), "general", "version"), ProgramVersion());
}

// The stored list file names and line change width are read from the settings. Because mine.pth is
// a path list that already exists, no default lists are written, so pattern.lis is absent.
TEST_F(frmMirelTest, StoredListNamesAndWidthAreUsed) {
    WriteBytes(path("mirel.ini"), "[general]\ntitle=MIREL\nversion=" + ProgramVersion().toUtf8() +
                                  "\n[TextEditor]\nFileXtnList=/x/ext.txt\n"
                                  "FilePatternList=/x/pat.lis\n[AutoContents]\nContentsLineChangeWidth=12\n");
    WriteBytes(path("mine.pth"), "/\r\n");
    auto window = Start();
    EXPECT_EQ(window->session().glbXTNList, "/x/ext.txt");
    EXPECT_EQ(window->session().PatternListFile, "/x/pat.lis");
    EXPECT_EQ(window->session().ContentsLineChangeWidth, 12);
    EXPECT_FALSE(QFileInfo::exists(path("pattern.lis")));  // a path list exists: no defaults
}

// A command-line file that does not exist is logged and beeps once. The scripted dialogs are
// shared between the two starts, so the count staying at 1 means an existing file adds no beep.
TEST_F(frmMirelTest, ACommandLineNamingNoFileIsLoggedWithABeep) {
    Start({}, path("no such file.txt"));
    EXPECT_TRUE(ReadBytes(path("mirel.log"))
                    .contains(",An invalid filename was passed on the command line to this program :\r\n" +
                              path("no such file.txt").toUtf8() + "\r\n"));
    EXPECT_EQ(dialogs.beeps(), 1);

    WriteBytes(path("real file.txt"), "x");
    Start({}, path("real file.txt"));
    EXPECT_EQ(dialogs.beeps(), 1);
}

// The window is built on a directory that does not exist and loaded directly. Start-up still
// completes with its defaults and does not create the directory.
TEST_F(frmMirelTest, AnUnwritableProgramDirectoryDoesNotStopStartUp) {
    const QString missing = path("gone/away");
    auto window = std::make_unique<frmMirel>(missing, "mirel", dialogs);
    window->Form_Load();
    EXPECT_EQ(window->windowTitle(), "Mirel (Divazo Veririv)");
    EXPECT_EQ(window->session().ContentsLineChangeWidth, 8);
    EXPECT_FALSE(QFileInfo::exists(path("gone")));
    // No list file could be made: the built-in lists stand in.
    EXPECT_GT(Find<QListWidget>(*window, "lstXTN")->count(), 0);
    EXPECT_GT(Find<QComboBox>(*window, "cmbFilePattern")->count(), 0);
}

// The first start writes a settings file, and the second overrides it with values far outside the
// screen. Size and place come back within the screen's available area, the split is raised to at
// least 500 and the font size is cut to 72. After EndMirel the stored values are clamped the same
// way, with the width at most the screen width times fifteen.
TEST_F(frmMirelTest, StoredNumbersAreBroughtWithinTheScreenAndTheWindow) {
    Start()->EndMirel();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        auto window = Start({{"frmMirel/Width", "2000000000"}, {"frmMirel/Height", "2000000000"},
                             {"frmMirel/Left", "-100000"}, {"frmMirel/Top", "-100000"},
                             {"Screen/HorzSplit", "-32768"}, {"font/size", "100000"}});
        EXPECT_LE(window->width(), screen.width());
        EXPECT_LE(window->height(), screen.height());
        EXPECT_TRUE(screen.contains(window->pos())) << window->pos().x() << "," << window->pos().y();
        EXPECT_GE(window->splitX(), 500);
        EXPECT_GT(Find<QWidget>(*window, "File1")->width(), 0);
        EXPECT_EQ(Text(*window)->fontSize(), 72);
        window->EndMirel();
    }
    const QString ini = path("mirel.ini");
    EXPECT_EQ(ReadIni(ini, "font", "size"), "72");
    EXPECT_EQ(ReadIni(ini, "Screen", "fontSize"), "72");
    EXPECT_GE(ReadIni(ini, "Screen", "HorzSplit").toInt(), 500);
    EXPECT_LE(ReadIni(ini, "frmMirel", "Width").toInt(), screen.width() * 15);
    EXPECT_GE(ReadIni(ini, "frmMirel", "Left").toInt(), screen.left() * 15);
}

TEST_F(frmMirelTest, TheUpperSplitterComesBackAtItsPlaceInATallWindow) {
    Start()->EndMirel();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored height is the pixel height times fifteen. The window is kept within 900 pixels
    // and the screen, so the vertical split of 5000 fits inside it and comes back unchanged.
    const int height = std::min(900, screen.height());
    auto window = Start({{"frmMirel/Height", QString::number(height * 15)}, {"frmMirel/Width", "9000"},
                         {"Screen/VertSplit", "5000"}});
    EXPECT_EQ(window->splitY1(), 5000);
}

// A notice shown during start-up (here the auto-save warning) finds the window already at
// its stored place: placing it afterwards would place its inside, one title bar lower.
class PlaceAtNotice : public ScriptedDialogs {
public:
    // Records where the window stands at the moment a notice is shown, before handing the notice
    // to the scripted answers.
    NoticeAnswer notice(const QString& title, const QString& text) override {
        if (window)
            seen = window->pos();
        return ScriptedDialogs::notice(title, text);
    }
    QWidget* window = nullptr;
    QPoint seen{-1, -1};
};

// AutoSave=1 makes start-up show a notice. The window is built directly rather than through Start
// so that the recording dialogs can be given the window before Form_Load. The stored Left of 1500
// and Top of 3000 divide by fifteen to the expected 100 and 200.
TEST_F(frmMirelTest, TheWindowIsInPlaceBeforeAStartUpNotice) {
    Start({{"frmMirel/Left", "1500"}, {"frmMirel/Top", "3000"}, {"frmMirel/Width", "6000"},
           {"frmMirel/Height", "4500"}, {"TextEditor/AutoSave", "1"}});
    PlaceAtNotice place;
    frmMirel window(dir(), "mirel", place);
    place.window = &window;
    window.Form_Load();
    ASSERT_EQ(place.prompts().size(), 1);
    EXPECT_EQ(place.seen, QPoint(100, 200));
}

// Send To Scrap copies the text area's text into the scrap paper window. Insert From Scrap puts it
// at the cursor, which is placed after "x ", giving "x hello". Font System selects entry 2 of the
// font list.
TEST_F(frmMirelTest, TextPopupsReachTheScrapPaperAndTheFontList) {
    auto window = Start();
    Text(*window)->setText("hello");
    Trigger(*window, "mnuPopUpTextBoxSendToScrap");
    auto* scrap = window->findChild<frmClipboard*>();
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->ScrapText(), "hello");
    Text(*window)->setText("x ");
    Text(*window)->setSelection(2, 0);
    Trigger(*window, "mnuPopUpTextBoxInsertFromScrap");
    EXPECT_EQ(Text(*window)->text(), "x hello");
    Trigger(*window, "mnuPopUpTextBoxFontSystem");
    EXPECT_EQ(Find<QComboBox>(*window, "cmbFont")->currentIndex(), 2);
}

// Key events reach the editor only once the window is shown and active. Both Ctrl+Y and Ctrl+Z
// must undo the two typed letters, leaving the text empty.
TEST_F(frmMirelTest, UndoKeysUndoInTheTextArea) {
    auto window = Start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (Qt::Key key : {Qt::Key_Y, Qt::Key_Z}) {
        Text(*window)->setText("");
        Text(*window)->editor()->setFocus();
        QTest::keyClicks(Text(*window)->editor(), "ab");
        QTest::keyClick(Text(*window)->editor(), key, Qt::ControlModifier);
        EXPECT_EQ(Text(*window)->text(), "") << int(key);
    }
}

}  // namespace
}  // namespace mirel::test
