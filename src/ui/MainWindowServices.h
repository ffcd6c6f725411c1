#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace mirel {

class Launcher;
class StatusPanels;
class TextArea;
class UserDialogs;
struct SessionState;

// What a subsystem may ask of the main window. Command sets and panes hold this and never
// the main window itself, so they can be built and tested against a small fake, and so a
// new feature cannot grow into the one class that knows everything.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    virtual SessionState& session() = 0;
    virtual UserDialogs& dialogs() = 0;
    // Programs and documents are started through this; tests put a fake in.
    virtual Launcher& launcher() = 0;
    virtual TextArea& textArea() = 0;
    virtual StatusPanels& statusPanels() = 0;
    // The main window itself: the parent of pop-up menus, the owner of the caption.
    virtual QWidget& mainWindow() = 0;
    // A toolbar button by its object name ("cmdToolbar0" ...); null when there is none.
    virtual QAbstractButton* toolbarButton(const QString& name) = 0;

    // Before leaving an edited file: saves it with auto-save on, otherwise asks. False when
    // a save failed or was cancelled, so the caller stays where it is.
    virtual bool SaveIfModified() = 0;
    // Shows a file the way a click in the browser would, with the caret at the start of the
    // 1-based line when one is given. False (with a log line) when it is not there.
    virtual bool OpenFileByPath(const QString& fileName, qint64 line = 0) = 0;
    // Writes the text area to the current file without asking; false when that failed (the
    // user has been told why).
    virtual bool SaveCurrentFile() = 0;
    // Delivers a tool's output: to the scrap paper while the Tools menu sends output there,
    // otherwise in place of the text area's text, as one edit that undo takes back.
    virtual void DisplayOutputResults(const QString& text) = 0;
    // The status bar for the current directory or file.
    virtual void UpdateStatusBar() = 0;
    // Places the panes again after something was shown or hidden.
    virtual void Relayout() = 0;
};

}  // namespace mirel
