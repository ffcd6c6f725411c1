/*
 * A MainWindowServices for tests. It owns a plain QWidget as the main window, with a real TextArea
 * named "txtNotes" and status panels as its children, plus a session state, scripted dialogs and a
 * launcher that fails every request. Calls that would reach file or layout code only append a line
 * to `calls`, so a test can check which were made and in what order. Both save calls return
 * `saveAnswer`, so a test chooses whether saving succeeds.
 */
#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include "app/SessionState.h"
#include "document/TextArea.h"
#include "ui/Launcher.h"
#include "ui/MainWindowServices.h"
#include "ui/ScriptedDialogs.h"
#include "ui/StatusPanels.h"

namespace mirel::test {

// The main window as a command set sees it, without the rest of the program: a text area,
// status panels, the session state and scripted dialogs. Calls that would reach other
// subsystems are recorded.
class FakeMainWindow : public MainWindowServices {
public:
    // Every launch reports Failed, so code under test takes its failure branch and nothing outside
    // the test starts.
    class NoLauncher : public Launcher {
    public:
        Result openDocument(const QString&) override { return Result::Failed; }
        Result startProgram(const QString&, const QStringList&, const QString&) override { return Result::Failed; }
        Result openTerminal(const QString&) override { return Result::Failed; }
    };

    // Both widgets are children of `window`, which Qt deletes along with itself. The object name
    // lets lookups of "txtNotes" find the text area, as in the real window.
    FakeMainWindow() {
        text = new TextArea(&window);
        text->setObjectName(QStringLiteral("txtNotes"));
        status = new StatusPanels(&window);
    }

    SessionState& session() override { return state; }
    UserDialogs& dialogs() override { return scripted; }
    Launcher& launcher() override { return noLauncher; }
    TextArea& textArea() override { return *text; }
    StatusPanels& statusPanels() override { return *status; }
    QWidget& mainWindow() override { return window; }
    // Searches the window's descendants by object name, so it returns null unless a test has added
    // such a button.
    QAbstractButton* toolbarButton(const QString& name) override {
        return window.findChild<QAbstractButton*>(name);
    }
    bool SaveIfModified() override {
        calls << QStringLiteral("SaveIfModified");
        return saveAnswer;
    }
    // Records the file name and line number and always reports success without opening anything.
    bool OpenFileByPath(const QString& fileName, qint64 line) override {
        calls << QStringLiteral("OpenFileByPath %1 %2").arg(fileName).arg(line);
        return true;
    }
    bool SaveCurrentFile() override {
        calls << QStringLiteral("SaveCurrentFile");
        return saveAnswer;
    }
    // Output replaces the text area's contents directly and is not recorded in `calls`.
    void DisplayOutputResults(const QString& output) override { text->setText(output); }
    void UpdateStatusBar() override { calls << QStringLiteral("UpdateStatusBar"); }
    void Relayout() override { calls << QStringLiteral("Relayout"); }

    QWidget window;
    TextArea* text = nullptr;
    StatusPanels* status = nullptr;
    SessionState state;
    ScriptedDialogs scripted;
    NoLauncher noLauncher;
    bool saveAnswer = true;
    QStringList calls;
};

}  // namespace mirel::test
