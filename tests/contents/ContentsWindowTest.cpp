/*
 * Drives the running main window against a small folder of text files to check the contents pane
 * and the quick search dialog. SetUp lays out docs with two files and a subfolder before any test
 * starts a window. Start writes a default ini only when none exists, so a second window in the
 * same test reads what the first one saved, and it always points the last session at docs. Entries
 * waits for the background outline to finish, then reads the heading text of each row for the
 * tests to compare.
 */
#include <QAbstractItemModel>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include "app/modConfig.h"
#include "support/MainWindowDriver.h"

namespace mirel::test {
namespace {

// The contents pane and the quick search dialog in the running main window.
class ContentsWindowTest : public MainWindowDriver {
protected:
    void SetUp() override {
        MainWindowDriver::SetUp();
        // mkpath creates docs and docs/sub in one call; the subfolder gives the outline test a
        // directory to click.
        ASSERT_TRUE(QDir(dir()).mkpath("docs/sub"));
        docs = path("docs");
        // CRLF breaks and a blank line before the comment: the outline of a.txt is expected to
        // hold only the first line and the comment.
        WriteBytes(docs + "/a.txt", "Title\r\nbody\r\n\r\n// note\r\n");
        WriteBytes(docs + "/b.txt", "Other\n");
    }
    std::unique_ptr<frmMirel> Start(const Settings& settings = {}) {
        if (!QFile::exists(path("mirel.ini")))
            CreateDefaultIni(path("mirel.ini"));
        // The caller's settings are added to the session path that every test needs.
        return MainWindowDriver::Start(Settings{{"last_session/glbPathname", docs}} + settings);
    }
    static QStringList Entries(frmMirel& window) {
        auto* list = Find<QTreeView>(window, "lvContents");
        // The outline is built in the background: it is there once the busy pointer is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 10000));
        // Events queued while the busy pointer was removed are handled before the rows are read.
        QApplication::processEvents();
        QStringList entries;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            entries << list->model()->index(row, 1).data().toString();
        return entries;
    }

    QString docs;
};

TEST_F(ContentsWindowTest, TheOutlineFollowsTheClickedFile) {
    auto window = Start({{"AutoContents/ContentsWindowShown", "1"}});
    EXPECT_TRUE(Find<QTreeView>(*window, "lvContents")->isVisibleTo(window.get()));
    EXPECT_TRUE(Checked(*window, "mnuViewContents"));
    ClickFile(*window, "a.txt");
    EXPECT_EQ(Entries(*window), (QStringList{"Title", "// note"}));
    ClickFile(*window, "b.txt");
    EXPECT_EQ(Entries(*window), QStringList{"Other"});
    // Clicking a folder rather than a file is expected to leave the pane empty.
    ClickDirectory(*window, "sub");
    EXPECT_TRUE(Entries(*window).isEmpty());
}

TEST_F(ContentsWindowTest, ThePaneAndItsButtonHaveNamesAScreenReaderCanSay) {
    auto window = Start({{"AutoContents/ContentsWindowShown", "1"}});
    // The window is sized and shown because the loop below skips controls that are not visible; a
    // hidden window would check nothing.
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* list = Find<QTreeView>(*window, "lvContents");
    QList<QWidget*> controls{list, Find<QWidget>(*window, "cmdContents")};
    for (QAbstractItemView* part : list->findChildren<QAbstractItemView*>())
        controls << part;  // the column headers
    for (QWidget* control : controls) {
        if (!control->isVisible())
            continue;
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        // The object name is streamed so a failure says which control lacks a name.
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << control->objectName().toStdString();
    }
}

TEST_F(ContentsWindowTest, ThePaneItsOptionsAndWidthAreKeptAcrossRestarts) {
    {
        auto window = Start();
        EXPECT_FALSE(Find<QTreeView>(*window, "lvContents")->isVisibleTo(window.get()));
        Trigger(*window, "mnuViewContents");
        EXPECT_TRUE(Find<QTreeView>(*window, "lvContents")->isVisibleTo(window.get()));
        Trigger(*window, "mnuPopUpContShow_3");
        // The answer is queued before the trigger so the width dialog takes it and sets 12 without
        // user input.
        dialogs.queue(QStringLiteral("12"));
        Trigger(*window, "mnuPopUpContWidth");
        // EndMirel runs before the scope ends so the second Start, which reuses the same ini,
        // finds the pane, option and width.
        window->EndMirel();
    }
    auto window = Start();
    EXPECT_TRUE(Find<QTreeView>(*window, "lvContents")->isVisibleTo(window.get()));
    EXPECT_TRUE(Checked(*window, "mnuPopUpContShow_3"));
    EXPECT_EQ(window->session().ContentsLineChangeWidth, 12);

    // Hidden from the View menu, the lower splitter's place is kept for its return.
    Trigger(*window, "mnuViewContents");
    EXPECT_FALSE(Find<QTreeView>(*window, "lvContents")->isVisibleTo(window.get()));
    // The ini is read right after hiding, so the value is expected to be written then, not only at
    // exit.
    EXPECT_EQ(ReadIni(path("mirel.ini"), "Screen", "LowerVertSplit"), QString::number(window->splitY2()));
}

TEST_F(ContentsWindowTest, AnOpenSearchDialogFollowsTheFileClicked) {
    auto window = Start();
    ClickFile(*window, "a.txt");
    Trigger(*window, "mnuEditFind");
    ClickFile(*window, "b.txt");
    auto* dialog = window->findChild<QWidget*>("frmSearch");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("lblFile")->text(), docs + "/b.txt");
    // b.txt holds six bytes, so the dialog is expected to point at byte 0 of 6 of the newly
    // clicked file.
    EXPECT_EQ(dialog->findChild<QLabel*>("lblPos")->text(), "Byte Position 0 of 6");
}

}  // namespace
}  // namespace mirel::test
