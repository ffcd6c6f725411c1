#pragma once

#include <QObject>

class QMenu;
class QPoint;

namespace mirel {

class Browser;
class MainWindowServices;

// The file and directory commands of the File menu, the file list's pop-up menu and the
// toolbar's New and Open buttons.
class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(MainWindowServices& services, Browser& browser);

    void ShowFilePopup(const QPoint& globalPosition);

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileRename_Click();
    void mnuFileDelete_Click();
    void mnuFileDirCreate_Click();
    void mnuFileDirRename_Click();
    void mnuFileShell_Click();

private:
    // The file the commands act on: the current file, else the file list's selection.
    QString ChosenFile() const;

    MainWindowServices& m_services;
    Browser& m_browser;
    QMenu* mnuPopupFile = nullptr;
};

}  // namespace mirel
