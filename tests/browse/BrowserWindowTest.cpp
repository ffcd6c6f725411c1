#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "app/modConfig.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "support/MainWindowDriver.h"
#include "ui/SplitterGrip.h"
#include "ui/StatusPanels.h"

namespace mirel::test {
namespace {

class BrowserWindowTest : public MainWindowDriver {
protected:
    void SetUp() override {
        MainWindowDriver::SetUp();
        ASSERT_TRUE(QDir(dir()).mkpath("docs [1] #%/sub"));
        docs = path("docs [1] #%");
        WriteBytes(docs + "/b.TXT", "hello");
        WriteBytes(docs + "/a.txt", QByteArray(1500, 'a'));
        WriteBytes(docs + "/notes.log", "log");
        WriteBytes(docs + "/é.md", "md");
    }
    std::unique_ptr<frmMirel> Start() {
        auto window = MainWindowDriver::Start();
        window->resize(900, 600);
        return window;
    }

    QString docs;
};

TEST_F(BrowserWindowTest, StartShowsTheLastDirectoryFilteredByPatternAndExtensions) {
    Start()->EndMirel();  // a first start writes the settings
    WriteIni("last_session", "glbPathname", docs + "/", path("mirel.ini"));
    auto window = Start();
    EXPECT_EQ(window->findChild<DirectoryList*>("dirAllPath")->path(), docs);
    EXPECT_EQ(window->session().glbPathname, docs);
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT", "notes.log", "é.md"}));

    auto* pattern = window->findChild<QComboBox*>("cmbFilePattern");
    EXPECT_EQ(pattern->currentText(), "*.*");
    EXPECT_EQ(pattern->count(), 7);
    pattern->setEditText("*.txt");
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_EQ(Panel(*window, "Status"), "Browsing Directory for files matching '*.txt' ");
    EXPECT_EQ(Panel(*window, "FileName"), docs + "  ");
    EXPECT_EQ(Panel(*window, "Total"), "1,505 bytes in 2 files    ");

    auto* extensions = window->findChild<QListWidget*>("lstXTN");
    extensions->findItems("TXT", Qt::MatchExactly).first()->setSelected(true);
    QListWidgetItem* lis = extensions->findItems("LIS", Qt::MatchExactly).first();
    lis->setSelected(true);
    extensions->setCurrentItem(lis, QItemSelectionModel::Select);
    emit extensions->itemClicked(lis);
    EXPECT_EQ(pattern->currentText(), "*.TXT;*.LIS");
    EXPECT_EQ(Files(*window), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_EQ(window->windowTitle(), "Mirel - browsing directory " + docs);

    Trigger(*window, "mnuViewXtnAllFiles");
    EXPECT_EQ(pattern->currentText(), "*.*");
    EXPECT_TRUE(extensions->selectedItems().isEmpty());
    EXPECT_EQ(Files(*window).size(), 4);
}

TEST_F(BrowserWindowTest, LastDirectoryWithoutSeparatorOrGone) {
    Start()->EndMirel();
    WriteIni("last_session", "glbPathname", docs, path("mirel.ini"));
    EXPECT_EQ(Start()->session().glbPathname, docs);

    WriteIni("last_session", "glbPathname", path("gone"), path("mirel.ini"));
    auto window = Start();
    EXPECT_EQ(window->findChild<DirectoryList*>("dirAllPath")->path(), QDir::homePath());
    EXPECT_EQ(window->session().glbFilename, "");
}

TEST_F(BrowserWindowTest, ClickingDirectoriesAndFilesUpdatesCaptionAndStatus) {
    auto window = Start();
    auto* directories = window->findChild<DirectoryList*>("dirAllPath");
    directories->setPath(docs);
    QTreeWidgetItem* sub = directories->findItems("sub", Qt::MatchExactly | Qt::MatchRecursive).first();
    emit directories->itemClicked(sub, 0);
    EXPECT_EQ(window->session().glbPathname, docs + "/sub");
    EXPECT_EQ(window->windowTitle(), "Mirel - browsing directory " + docs + "/sub");
    EXPECT_EQ(Panel(*window, "Total"), "0 bytes in 0 files    ");

    QTreeWidgetItem* up = directories->findItems("docs [1] #%", Qt::MatchExactly | Qt::MatchRecursive).first();
    emit directories->itemClicked(up, 0);
    auto* files = window->findChild<FileListBox*>("File1");
    files->setListIndex(0);
    emit files->fileClicked();
    EXPECT_EQ(window->session().glbFilename, docs + "/a.txt");
    EXPECT_EQ(window->windowTitle(), "Mirel - " + docs + "/a.txt");
    EXPECT_EQ(Panel(*window, "Status"), "Viewing File ");
    EXPECT_EQ(Panel(*window, "Total"), "1,500 bytes ");
}

TEST_F(BrowserWindowTest, ExtensionsCanBeAddedAndRemoved) {
    auto window = Start();
    auto* extensions = window->findChild<QListWidget*>("lstXTN");
    dialogs.queue(QString("*.md"));
    Trigger(*window, "mnuPopUpXtnAdd");
    EXPECT_EQ(dialogs.prompts().last().text, "Enter File Extenstion to Add to list");
    EXPECT_EQ(dialogs.prompts().last().title, "Add File Extension");
    EXPECT_EQ(dialogs.prompts().last().defaultText, "*.");
    EXPECT_TRUE(ReadBytes(path("myXTN.txt")).endsWith("ZIP\r\n*.md\r\n"));

    Trigger(*window, "mnuPopUpXtnAdd");  // cancelled: nothing changes
    EXPECT_EQ(extensions->count(), 14);

    extensions->setCurrentRow(0);
    Trigger(*window, "mnuPopUpXtnDelete");
    EXPECT_TRUE(ReadBytes(path("myXTN.txt")).startsWith("C\r\nH\r\n"));
}

TEST_F(BrowserWindowTest, SplittersRespectTheirLimitsAndSurviveARestart) {
    auto window = Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* grip = window->findChild<SplitterGrip*>("imgSplitter");
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(1, 5));
    QTest::mouseMove(grip, QPoint(-grip->x() - 50, 5));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(-grip->x() - 50, 5));
    EXPECT_EQ(window->splitX(), 500);

    auto* upper = window->findChild<SplitterGrip*>("imgVert");
    QTest::mousePress(upper, Qt::LeftButton, {}, QPoint(5, 1));
    QTest::mouseRelease(upper, Qt::LeftButton, {}, QPoint(5, 100));
    const int y1 = window->splitY1();
    EXPECT_GT(y1, 2970);
    window->EndMirel();

    auto again = Start();
    EXPECT_EQ(again->splitX(), 500);
    EXPECT_EQ(again->splitY1(), y1);
}

TEST_F(BrowserWindowTest, AStoredValueThatDoesNotFitEndsTheRestoringOnly) {
    Start()->EndMirel();
    WriteIni("Screen", "HorzSplit", "70000", path("mirel.ini"));
    WriteIni("last_session", "glbPathname", docs, path("mirel.ini"));
    auto window = Start();
    EXPECT_TRUE(logMessages().contains("There was an error reading the settings for Mirel. Err#6 = Overflow"));
    EXPECT_NE(window->session().glbPathname, docs);  // settings after the failing one are not applied
    EXPECT_EQ(window->session().ContentsLineChangeWidth, 8);  // start-up went on
}

TEST_F(BrowserWindowTest, LowerSplitterIsKeptBelowTheUpperOne) {
    Start()->EndMirel();
    WriteIni("Screen", "VertSplit", "3000", path("mirel.ini"));
    WriteIni("Screen", "LowerVertSplit", "3500", path("mirel.ini"));
    auto window = std::make_unique<frmMirel>(dir(), "mirel", dialogs);
    window->resize(900, 700);
    window->Form_Load();
    EXPECT_EQ(window->splitY2(), 4000);
}

}  // namespace
}  // namespace mirel::test
