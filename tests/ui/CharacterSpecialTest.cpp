/*
 * Drives the frmCharacterSpecial dialog through its named child widgets and reads the pick from
 * the shared ChosenCharCode string. A fresh dialog is shown for each test, after SetUp has emptied
 * that string so that earlier picks do not leak in. The tests cover the 256-entry list, picking by
 * double click, by OK and by typing, closing without a pick, the Pick helper under a given title,
 * and accessible names for the controls.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/frmCharacterSpecial.h"

namespace mirel::test {
namespace {

class CharacterSpecialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChosenCharCode.clear();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    template <class Control>
    Control* Find(const char* name) {
        // A missing control fails the test by name but still returns null, so callers then fail on
        // their own use of it.
        auto* control = dialog.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QListWidget* List() { return Find<QListWidget>("lstChars"); }
    QLineEdit* Letter() { return Find<QLineEdit>("txtLetter"); }
    QLineEdit* Code() { return Find<QLineEdit>("txtASCII"); }
    void ClickOK() { QTest::mouseClick(Find<QPushButton>("cmdOK"), Qt::LeftButton); }

    frmCharacterSpecial dialog;
};

TEST_F(CharacterSpecialTest, ListsEveryCodeWithItsCharacter) {
    ASSERT_EQ(List()->count(), 256);
    // Each entry is the code as three digits, three blanks, then the character.
    EXPECT_EQ(List()->item(65)->text(), "065   A");
    EXPECT_EQ(List()->item(128)->text(), "128   \u20ac");  // as a single-byte document shows it
    EXPECT_EQ(List()->item(10)->text(), "010   \u240a");  // a line feed as its picture
    EXPECT_EQ(dialog.windowTitle(), "ASCII Character Set");
}

TEST_F(CharacterSpecialTest, DoubleClickingAnEntryPicksItsCode) {
    QListWidgetItem* tab = List()->item(9);
    List()->scrollToItem(tab);
    const QPoint at = List()->visualItemRect(tab).center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);  // the first click of the two
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ChosenCharCode, "9");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(CharacterSpecialTest, OkWithoutAChoicePicksZero) {
    // OK with nothing chosen picks '0' and also writes it into the code field.
    ClickOK();
    EXPECT_EQ(ChosenCharCode, "0");
    EXPECT_EQ(Code()->text(), "0");
}

TEST_F(CharacterSpecialTest, TypingTheCharacterOrItsCodeFillsTheOther) {
    QTest::keyClicks(Letter(), "A");
    EXPECT_EQ(Code()->text(), "65");
    // The display label mirrors the character as well.
    EXPECT_EQ(Find<QLabel>("lblDisplay")->text(), "A");
    Code()->clear();
    QTest::keyClicks(Code(), "97");
    EXPECT_EQ(Letter()->text(), "a");
    ClickOK();
    EXPECT_EQ(ChosenCharCode, "97");
}

TEST_F(CharacterSpecialTest, ClosingTheWindowPicksNothing) {
    List()->setCurrentRow(66);
    dialog.close();
    EXPECT_EQ(ChosenCharCode, "");

    // Picking under a title, then closing the window that shows it.
    QTimer::singleShot(0, [] {
        // The timer fires once Pick's dialog is running. It rejects only a visible dialog titled
        // 'Pick one', so Pick must return an empty pick.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<frmCharacterSpecial*>(window);
            if (shown && shown->isVisible() && shown->windowTitle() == "Pick one")
                shown->reject();
        }
    });
    EXPECT_EQ(frmCharacterSpecial::Pick(nullptr, "Pick one"), "");
}

TEST_F(CharacterSpecialTest, EveryControlHasAName) {
    for (const char* name : {"lstChars", "txtLetter", "txtASCII", "cmdOK"}) {
        // Each named control must give a non-empty accessible name.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;
    }
}

}  // namespace
}  // namespace mirel::test
