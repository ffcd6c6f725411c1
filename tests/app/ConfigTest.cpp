/*
 * Checks the settings helpers: how IniBool, IniNumber and IniInteger read values, and how stored
 * window geometry is restored and saved in twips. It also checks the default settings file's exact
 * bytes, the logging of a failed write, quote trimming in ReadIni, and a notice that stops
 * appearing once the user ticks its box.
 */
#include <QDate>
#include <algorithm>
#include <QWidget>

#include "app/FormGeometry.h"
#include "app/FormPosition.h"
#include "app/modConfig.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

namespace mirel::test {
namespace {

class ConfigTest : public ProgramDirTest {};

TEST(IniBoolTest, AcceptsOneAndTheYesWords) {
    const struct {
        QString value;
        bool expected;
        QString valueAfter;
    } cases[] = {
        {"1", true, "1"},       {" yes ", true, "1"}, {"TRUE", true, "1"},  {"y", true, "1"},
        {"0", false, "0"},      {"", false, ""},      {"-1", false, "-1"},  {"2", false, "2"},
        {"FALSE", false, "FALSE"}, {" 1 ", true, " 1 "},
    };
    for (const auto& c : cases) {
        QString value = c.value;
        // IniBool takes the value by reference. A padded yes word is rewritten to "1", as " yes "
        // and "TRUE" show, while " 1 " and every false value stay as they were.
        EXPECT_EQ(IniBool(value), c.expected) << c.value.toStdString();
        EXPECT_EQ(value, c.valueAfter) << c.value.toStdString();
    }
    EXPECT_EQ(BoolToIni(true), "1");
    EXPECT_EQ(BoolToIni(false), "0");
}

TEST(IniNumberTest, ReadsTheLeadingNumber) {
    const struct {
        QString value;
        double number;
        std::optional<qint32> integer;
    } cases[] = {
        {"", 0, 0},          {"abc", 0, 0},       {"12abc", 12, 12},   {" 3420 ", 3420, 3420},
        {"9.75", 9.75, 10},  {"2.5", 2.5, 2},     {"3.5", 3.5, 4},     {"-15", -15, -15},
        {"1e3", 1000, 1000}, {"70000", 70000, 70000}, {"99999999999", 99999999999.0, std::nullopt},
    };
    // Only the leading number counts and text after it is ignored. IniInteger rounds half to even,
    // so 2.5 gives 2 and 3.5 gives 4, and it gives nullopt when the value does not fit 32 bits.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(IniNumber(c.value), c.number) << c.value.toStdString();
        EXPECT_EQ(IniInteger(c.value), c.integer) << c.value.toStdString();
    }
}

TEST_F(ConfigTest, ProgramVersionHasThreeParts) {
    // QT_STRINGIFY turns the three version macros into string literals that join with the dots.
    EXPECT_EQ(ProgramVersion(), QT_STRINGIFY(MIREL_VERSION_MAJOR) "." QT_STRINGIFY(MIREL_VERSION_MINOR) "."
                                QT_STRINGIFY(MIREL_VERSION_PATCH));
}

TEST_F(ConfigTest, RestoredGeometryFollowsTheStoredValues) {
    const FormGeometry current{150, 300, 6000, 4500};
    const qint32 screenWidth = 19200, screenHeight = 14400;
    const struct {
        const char* name;
        QByteArray section;
        bool usePosition;
        FormGeometry expected;
    } cases[] = {
        {"stored values", "Height=6000\nWidth=9000\nLeft=300\nTop=450\n", true, {300, 450, 9000, 6000}},
        {"nothing stored", "", true, {0, 0, 14400, 10800}},
        {"nothing stored, no position", "", false, {0, 0, 6000, 4500}},
        {"height of 50", "Height=50\nWidth=9000\n", true, {0, 0, 9000, 10800}},
        {"saved 0", "Height=0\nWidth=0\n", true, {0, 0, 14400, 10800}},
        {"position ignored", "Height=6000\nWidth=9000\nLeft=300\nTop=450\n", false, {0, 0, 9000, 6000}},
        {"wider than 16 bits", "Height=6000\nWidth=57600\n", true, {0, 0, 57600, 6000}},
        {"not a 32-bit number", "Height=99999999999\nWidth=9000\n", true, {0, 0, 9000, 4500}},
    };
    // With usePosition and no stored size, the size becomes three quarters of this screen: 19200
    // by 14400 twips gives 14400 by 10800. Without usePosition, the current 6000 by 4500 stays. A
    // height of 50 or a stored 0 is replaced the same way, and a value beyond 32 bits keeps the
    // current size. A width wider than the screen is kept, and left and top stay 0 unless they are
    // stored and usePosition is set.
    for (const auto& c : cases) {
        WriteBytes(path("t.ini"), "[frmTest]\n" + c.section);
        const FormGeometry g =
            RestoredFormGeometry(path("t.ini"), "frmTest", c.usePosition, current, screenWidth, screenHeight);
        EXPECT_EQ(g.left, c.expected.left) << c.name;
        EXPECT_EQ(g.top, c.expected.top) << c.name;
        EXPECT_EQ(g.width, c.expected.width) << c.name;
        EXPECT_EQ(g.height, c.expected.height) << c.name;
    }
}

TEST_F(ConfigTest, SavedGeometryRoundTripsThroughAWindow) {
    QWidget window;
    window.setObjectName("frmTest");
    window.move(20, 30);
    window.resize(400, 300);
    SaveFormPosition(&window, path("t.ini"));
    // The expected values use 15 twips per pixel: position 20,30 becomes 300,450 and size 400 by
    // 300 becomes 6000 by 4500, written as Height, Width, Left, Top, then WindowState.
    EXPECT_EQ(ReadBytes(path("t.ini")), "[frmTest]\nHeight=4500\nWidth=6000\nLeft=300\nTop=450\nWindowState=0\n");

    QWidget restored;
    restored.setObjectName("frmTest");
    RestoreFormPosition(&restored, path("t.ini"), true);
    EXPECT_EQ(restored.pos(), QPoint(20, 30));
    EXPECT_EQ(restored.size(), QSize(400, 300));
}

TEST_F(ConfigTest, AMaximisedWindowKeepsItsLastNormalGeometry) {
    WriteBytes(path("t.ini"), "[frmTest]\nHeight=4500\nWidth=6000\nLeft=300\nTop=450\nWindowState=0\n");
    // A maximised window writes only WindowState=2; the stored normal geometry stays as it was.
    SaveFormGeometry(path("t.ini"), "frmTest", {0, 0, 28800, 16200}, FormState::Maximized);
    EXPECT_EQ(ReadBytes(path("t.ini")), "[frmTest]\nHeight=4500\nWidth=6000\nLeft=300\nTop=450\nWindowState=2\n");
}

TEST_F(ConfigTest, CreateDefaultIniWritesTheDefaultsInOrder) {
    EXPECT_TRUE(CreateDefaultIni(path("mirel.ini")));
    // Sections and keys must appear in exactly this order; the two list entries are full paths
    // built with path().
    const QByteArray expected = "[general]\ntitle=MIREL\nversion=" + ProgramVersion().toUtf8() + "\n"
                                "[TextEditor]\nFilePatternList=" + path("pattern.lis").toUtf8() +
                                "\nFileXtnList=" + path("myXTN.txt").toUtf8() +
                                "\n[Screen]\nHorzSplit=3420\nVertSplit=2970\nBackColor=16777215\nFont=System\n"
                                "FontSize=9.75\nSystemName=System\nSystemSize=9.75\nSystemBold=1\nSystemItalic=0\n"
                                "FixedName=Courier\nFixedSize=9\nFixedBold=0\nFixedItalic=0\nVariableName=Arial\n"
                                "VariableSize=10\nVariableBold=0\nVariableItalic=0\n"
                                "[Options]\nMaxFileSizeInKB=1000\n"
                                "[AutoContents]\nShowComments=1\nShowFunctions=1\nShowHeadings=1\n"
                                "ShowLineChanges=0\nContentsLineChangeWidth=8\n"
                                "[text]\nhighlightColor=255\n"
                                "[last_session]\nPathListName=\nFilename=welcome.txt\n";
    EXPECT_EQ(ReadBytes(path("mirel.ini")), expected);
    EXPECT_TRUE(QFile::exists(path("myXTN.txt")));  // the default data files follow
}

TEST_F(ConfigTest, ASettingsFileThatCannotBeWrittenIsReported) {
    // The directory "missing" does not exist, so the write fails and leaves no file.
    EXPECT_FALSE(CreateDefaultIni(path("missing/mirel.ini")));
    EXPECT_FALSE(QFile::exists(path("missing/mirel.ini")));
    const QString expected = "Cant create the settings file " + path("missing/mirel.ini") + " Err#";
    const QStringList log = logMessages();
    // Only the start of the logged line is checked, since the error number after Err# is not fixed
    // here.
    EXPECT_TRUE(std::any_of(log.cbegin(), log.cend(), [&](const QString& line) { return line.startsWith(expected); }))
        << log.join('|').toStdString();
}

TEST_F(ConfigTest, ReadIniTrimsWhatTheQuotesKept) {
    WriteBytes(path("t.ini"), "[a]\nx=\" padded \"\n");
    EXPECT_EQ(ReadIni(path("t.ini"), "a", "x"), "padded");
}

TEST_F(ConfigTest, NoticeShowsUntilTheUserTicksDontAskAgain) {
    ScriptedDialogs dialogs;
    const QString ini = path("mirel.ini");
    dialogs.queue(NoticeAnswer{false});
    // The first answer leaves the box unticked, so the notice shows again. The second ticks it and
    // stores today's date as yyyyMMdd, so the third call shows nothing, leaving two prompts.
    ShowNotice(dialogs, ini, "SomeNotice", "Title", "Text");
    dialogs.queue(NoticeAnswer{true});
    ShowNotice(dialogs, ini, "SomeNotice", "Title", "Text");
    ShowNotice(dialogs, ini, "SomeNotice", "Title", "Text");
    ASSERT_EQ(dialogs.prompts().size(), 2);
    EXPECT_EQ(dialogs.prompts()[0].title, "Title");
    EXPECT_EQ(dialogs.prompts()[0].text, "Text");
    EXPECT_EQ(ReadIni(ini, "PopUpInformation", "SomeNotice"), QDate::currentDate().toString("yyyyMMdd"));
}

}  // namespace
}  // namespace mirel::test
