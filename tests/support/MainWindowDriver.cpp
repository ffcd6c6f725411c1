/*
 * Drives a real frmMirel from tests. Start writes the given settings into mirel.ini in the test's
 * program directory and then loads the window. The other helpers find widgets by object name and
 * trigger actions, type text, or emit the clicked and activated signals a user would cause.
 * Helpers that read the browser, the file list or the status panels first wait until the
 * BrowserPane is no longer busy, since it fills in the background.
 */
#include "support/MainWindowDriver.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include "app/modConfig.h"
#include "browse/BrowserPane.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "document/TextArea.h"
#include "ui/StatusPanels.h"

namespace mirel::test {

// Keys are "Section/Key": the part before the first slash names the INI section and the rest the
// key, so "Search/Threads" writes Threads under [Search]. A default file is created only when
// there are settings and none exists yet. Everything is written before the window is built and
// Form_Load runs, so the load sees it.
std::unique_ptr<frmMirel> MainWindowDriver::Start(const Settings& settings, const QString& commandLine) {
    const QString ini = path("mirel.ini");
    if (!settings.isEmpty() && !QFile::exists(ini))
        CreateDefaultIni(ini);
    for (const auto& [key, value] : settings)
        WriteIni(key.section('/', 0, 0), key.section('/', 1), value, ini);
    auto window = std::make_unique<frmMirel>(dir(), "mirel", dialogs, commandLine);
    if (launcher)
        window->setLauncher(launcher);
    window->Form_Load();
    return window;
}

// A name that finds no action is ignored without failing the test.
void MainWindowDriver::Trigger(frmMirel& window, const char* action) {
    if (auto* found = Find<QAction>(window, action))
        found->trigger();
}

// A missing action reads as unchecked.
bool MainWindowDriver::Checked(frmMirel& window, const char* action) {
    auto* found = Find<QAction>(window, action);
    return found && found->isChecked();
}

TextArea* MainWindowDriver::Text(frmMirel& window) { return Find<TextArea>(window, "txtNotes"); }

void MainWindowDriver::Type(frmMirel& window, const QString& text) {
    Text(window)->setSelection(0, 0);
    Text(window)->replaceSelection(text);
}

// The panel is read only after the browser is idle, so a panel it updates is read once its
// background work is done.
QString MainWindowDriver::Panel(frmMirel& window, const char* key) {
    WaitForBrowser(window);
    return window.statusPanels().panelText(QString::fromLatin1(key));
}

void MainWindowDriver::WaitForBrowser(frmMirel& window) {
    const auto* browser = window.findChild<BrowserPane*>(QStringLiteral("BrowserPane"));
    // ASSERT_NE in a helper returns from this helper only, so the calling test continues after
    // recording the failure.
    ASSERT_NE(browser, nullptr);
    // Generous: a loaded machine may take long; a browser that never settles fails here.
    EXPECT_TRUE(QTest::qWaitFor([browser] { return !browser->busy(); }, 60000)) << "the browser never settled";
}

QStringList MainWindowDriver::Files(frmMirel& window) {
    WaitForBrowser(window);
    const auto* list = Find<FileListBox>(window, "File1");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->entry(i);
    return names;
}

void MainWindowDriver::ClickFile(frmMirel& window, const QString& name) {
    auto* files = Find<FileListBox>(window, "File1");
    // The file must be present and selectable before the click signal is emitted by hand, as a
    // user's click would emit it.
    ASSERT_TRUE(files->selectFile(name)) << name.toStdString();
    emit files->fileClicked();
}

void MainWindowDriver::ClickDirectory(frmMirel& window, const QString& name) {
    WaitForBrowser(window);  // the sub-folders are read in the background
    auto* directories = Find<DirectoryList>(window, "dirAllPath");
    // The search is exact and goes through the whole tree. If several folders share the name, the
    // first one found is clicked.
    const QList<QTreeWidgetItem*> found = directories->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    emit directories->itemClicked(found.first(), 0);
}

void MainWindowDriver::ChoosePathList(frmMirel& window, const QString& name) {
    auto* choice = Find<QComboBox>(window, "cmbBrowse");
    // The index is set before activated is emitted, so the handler reads the chosen entry as
    // current.
    choice->setCurrentIndex(choice->findText(name));
    emit choice->activated(choice->currentIndex());
}

QStringList MainWindowDriver::PathEntries(frmMirel& window) {
    auto* paths = Find<QTreeWidget>(window, "lstPath");
    QStringList entries;
    for (int i = 0; i < paths->topLevelItemCount(); ++i)
        entries << paths->topLevelItem(i)->text(0);
    return entries;
}

void MainWindowDriver::ClickPathEntry(frmMirel& window, int index) {
    auto* paths = Find<QTreeWidget>(window, "lstPath");
    // The item becomes current before itemClicked is emitted, so handlers that read the current
    // item see the clicked one.
    paths->setCurrentItem(paths->topLevelItem(index));
    emit paths->itemClicked(paths->topLevelItem(index), 0);
}

}  // namespace mirel::test
