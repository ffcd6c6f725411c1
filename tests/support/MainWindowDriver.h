#pragma once

#include <QList>
#include <QStringList>
#include <memory>
#include <utility>

#include "mainwindow/frmMirel.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

namespace mirel {
class TextArea;
}

namespace mirel::test {

// Settings written before a start, as "section/key" and value.
using Settings = QList<std::pair<QString, QString>>;

// Base of the tests that drive the main window: starts it on the test's program directory
// with scripted dialogs, and works its controls the way a user would.
class MainWindowDriver : public ProgramDirTest {
protected:
    // Writes the settings (into a settings file with the defaults when there is none yet),
    // then builds the window and runs its start-up. No settings: the start finds the
    // program directory as it is.
    std::unique_ptr<frmMirel> Start(const Settings& settings = {}, const QString& commandLine = {});

    template <class Control>
    static Control* Find(frmMirel& window, const char* name) {
        auto* control = window.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Runs a menu command (or pop-up menu item) by its object name.
    static void Trigger(frmMirel& window, const char* action);
    static bool Checked(frmMirel& window, const char* action);
    static TextArea* Text(frmMirel& window);
    // Types at the start of the text.
    static void Type(frmMirel& window, const QString& text);
    // Waits for the browser's work in the background first, so a count shows complete.
    static QString Panel(frmMirel& window, const char* key);

    // The browser column.
    // Waits until the browser has applied a pattern being typed and delivered the count of
    // the folder shown and its sub-folders.
    static void WaitForBrowser(frmMirel& window);
    // The entries of the file list, once the browser has settled.
    static QStringList Files(frmMirel& window);
    static void ClickFile(frmMirel& window, const QString& name);
    // Clicks a folder shown in the directory list (the first of that name), once the
    // browser has settled.
    static void ClickDirectory(frmMirel& window, const QString& name);
    static void ChoosePathList(frmMirel& window, const QString& name);
    static QStringList PathEntries(frmMirel& window);
    static void ClickPathEntry(frmMirel& window, int index);

    ScriptedDialogs dialogs;
    // Programs and documents are started through this when set.
    Launcher* launcher = nullptr;
};

}  // namespace mirel::test
