/*
 * These tests cover the font preset actions, the toolbar font list and the display options dialog,
 * using a FakeMainWindow and a settings file in the test's folder. Write and Read go straight to
 * that file, so a test can lay out stored presets beforehand and check what OK stored afterwards.
 * FontCommands is given the toolbar widget and places its cmbFont list inside it, which is why the
 * list is looked up on the toolbar.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/IniFile.h"
#include "app/modConfig.h"
#include "document/EditCommands.h"
#include "document/FontCommands.h"
#include "document/FontPresets.h"
#include "document/TextArea.h"
#include "document/frmMirelFonts.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

// The font presets, the font choice list and the display options dialog, against a
// stand-in for the main window.
class FontCommandsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.IniFileName = path("mirel.ini");
        CreateDefaultIni(fake.state.IniFileName);
    }
    // Section and key names are Latin-1. The value is written as given, and an empty value is
    // written as empty.
    void Write(const char* section, const char* key, const QString& value) {
        WriteIni(QString::fromLatin1(section), QString::fromLatin1(key), value, fake.state.IniFileName);
    }
    QString Read(const char* section, const char* key) {
        return ReadIni(fake.state.IniFileName, QString::fromLatin1(section), QString::fromLatin1(key));
    }
    void Trigger(const char* name) { fake.window.findChild<QAction*>(name)->trigger(); }
    frmMirelFonts* OpenDialog() {
        Trigger("mnuOptionsFonts");
        return commands.fontsDialog();
    }
    template <class Control>
    Control* InDialog(const char* name) {
        return commands.fontsDialog()->findChild<Control*>(QString::fromLatin1(name));
    }

    FakeMainWindow fake;
    // The toolbar is a child of the fake window and is declared before commands, so it exists when
    // FontCommands receives it.
    QWidget toolbar{&fake.window};
    FontCommands commands{fake, &toolbar};
};

// Pick_3 chooses the System preset, which is item index 2 of the list. For the fixed preset, the
// empty name falls back to Courier and the size of 3 is raised to 9.
TEST_F(FontCommandsTest, PresetsShowAsStoredWithTheirFallbacks) {
    Write("screen", "SystemName", "DejaVu Sans");
    Write("screen", "SystemSize", "14");
    Write("screen", "SystemBold", "1");
    Write("screen", "FixedName", "");
    Write("screen", "FixedSize", "3");  // too small: 9 points
    Write("screen", "FixedItalic", "1");
    Trigger("mnuOptionsFontPick_3");  // Ctrl+F8
    EXPECT_EQ(toolbar.findChild<QComboBox*>("cmbFont")->currentIndex(), 2);
    EXPECT_EQ(fake.text->fontName(), "DejaVu Sans");
    EXPECT_EQ(fake.text->fontSize(), 14);
    EXPECT_TRUE(fake.text->fontBold());
    Trigger("mnuOptionsFontPick_2");
    EXPECT_EQ(fake.text->fontName(), "Courier");
    EXPECT_EQ(fake.text->fontSize(), 9);
    EXPECT_FALSE(fake.text->fontBold());
    EXPECT_TRUE(fake.text->fontItalic());
}

// Screen/FontFixed names the list's second item "Mono". Because font/name also reads "Mono",
// RestoreFontPreset selects index 1 and applies the FixedName face. It leaves the size of 15 that
// was set before the call.
TEST_F(FontCommandsTest, StartUpFillsTheListAndChoosesTheStoredFontsPreset) {
    Write("Screen", "FontFixed", "Mono");
    Write("font", "name", "Mono");
    Write("screen", "FixedName", "DejaVu Sans Mono");
    commands.RestoreFontChoices();
    auto* list = toolbar.findChild<QComboBox*>("cmbFont");
    EXPECT_EQ(list->itemText(0), "Arial");
    EXPECT_EQ(list->itemText(1), "Mono");
    Write("font", "size", "15");
    fake.text->setFontSize(15);  // the size restored just before: it stays
    commands.RestoreFontPreset();
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(fake.text->fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(fake.text->fontSize(), 15);
}

// The connection wires the popup's font request to SelectFont, as the main window would. The popup
// item chooses the variable preset, which is list index 0.
TEST_F(FontCommandsTest, ThePopupsFontItemsChooseThePreset) {
    EditCommands edit{fake};
    QObject::connect(&edit, &EditCommands::fontChoiceRequested, &commands, &FontCommands::SelectFont);
    Write("screen", "VariableName", "DejaVu Serif");
    Trigger("mnuPopUpTextBoxFontMSSansSerif");
    EXPECT_EQ(fake.text->fontName(), "DejaVu Serif");
    EXPECT_EQ(toolbar.findChild<QComboBox*>("cmbFont")->currentIndex(), 0);
}

// Default only refills the dialog, and OK is what writes the presets and the current font to the
// settings.
TEST_F(FontCommandsTest, DefaultThenOkStoresTheDefaultPresets) {
    OpenDialog();
    InDialog<QPushButton>("cmdDefault")->click();
    InDialog<QPushButton>("cmdOK")->click();
    EXPECT_EQ(Read("screen", "FixedName"), "Courier");
    EXPECT_EQ(Read("screen", "FixedSize"), "9");
    EXPECT_EQ(Read("screen", "VariableName"), "MS Sans Serif");
    EXPECT_EQ(Read("screen", "SystemSize"), "10");
    EXPECT_EQ(Read("screen", "SystemBold"), "1");
    EXPECT_EQ(Read("font", "name"), "Courier");
    EXPECT_EQ(Read("font", "size"), "9");
    EXPECT_EQ(Read("font", "bold"), "0");
    EXPECT_EQ(Read("Screen", "BackColor"), "16777215");  // unchanged white
}

// Only one font answer is queued. The first font button takes it, and the second gets none, which
// counts as cancelled. Colours are stored with red in the low byte, so (0x10, 0x20, 0x30) is
// stored as 0x302010.
TEST_F(FontCommandsTest, PickedFontsAndColourAreStoredAndTheColourShown) {
    QFont picked(QStringLiteral("DejaVu Sans"));
    picked.setPointSizeF(12);
    picked.setItalic(true);
    OpenDialog();
    fake.scripted.queue(picked);
    InDialog<QPushButton>("cmdFont_1")->click();
    InDialog<QPushButton>("cmdFont_2")->click();  // cancelled: unchanged
    fake.scripted.queue(QColor(0x10, 0x20, 0x30));
    InDialog<QPushButton>("cmdBackcolour")->click();
    EXPECT_EQ(fake.scripted.prompts().last().title, "Choose Background Colour");
    InDialog<QPushButton>("cmdOK")->click();
    EXPECT_EQ(Read("screen", "VariableName"), "DejaVu Sans");
    EXPECT_EQ(Read("screen", "VariableSize"), "12");
    EXPECT_EQ(Read("screen", "VariableItalic"), "1");
    EXPECT_EQ(Read("Screen", "BackColor"), QString::number(0x302010));
    EXPECT_EQ(fake.text->backColor(), QColor(0x10, 0x20, 0x30));

    // Cancel stores nothing.
    OpenDialog();
    InDialog<QPushButton>("cmdDefault")->click();
    InDialog<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(Read("screen", "VariableName"), "DejaVu Sans");
}

// Only controls placed directly on the dialog are checked, and labels are skipped. The toolbar
// list is checked as well.
TEST_F(FontCommandsTest, EveryControlHasAnAccessibleName) {
    for (QWidget* control : OpenDialog()->findChildren<QWidget*>())
        if (!control->inherits("QLabel") && control->parent() == commands.fontsDialog())
            EXPECT_FALSE(control->accessibleName().isEmpty()) << qPrintable(control->objectName());
    EXPECT_FALSE(toolbar.findChild<QComboBox*>("cmbFont")->accessibleName().isEmpty());
}

}  // namespace
}  // namespace mirel::test
