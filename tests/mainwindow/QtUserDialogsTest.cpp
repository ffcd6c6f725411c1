#include <QFileDialog>

#include "mainwindow/QtUserDialogs.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

TEST(QtUserDialogsTest, ATitleShowsItsLineBreaksAsSpaces) {
    const struct {
        QString title, shown;
    } cases[] = {
        {"Turning on \r\n'Autosave' ", "Turning on  'Autosave' "},
        {"a\rb\nc", "a b c"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleForDisplay(c.title), c.shown);
}

// The caller asks "Warning File exists - overwrite ?" itself; the save dialog must not ask too.
TEST(QtUserDialogsTest, TheSaveDialogLeavesTheOverwriteQuestionToTheCaller) {
    EXPECT_TRUE(QtUserDialogs::SaveFileDialogOptions().testFlag(QFileDialog::DontConfirmOverwrite));
}

}  // namespace
}  // namespace mirel::test
