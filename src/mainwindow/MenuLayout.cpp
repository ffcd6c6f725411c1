#include "mainwindow/MenuLayout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mirel {

const QList<MenuColumn>& MainMenuLayout() {
    static const QList<MenuColumn> menus = {
        {"mnuFile", "&File",
         {"mnuFileNew", "mnuFileOpen", MenuSeparator,                          //
          "mnuFileSave", "mnuFileSaveAs", MenuSeparator,                       //
          "mnuFileAutoSave", MenuSeparator,                                    //
          "mnuFileRename", "mnuFileDelete", MenuSeparator,                     //
          "mnuFileDirCreate", "mnuFileDirRename", "mnuFileShell", MenuSeparator,  //
          "mnuFileExit"}},
        {"mnuEdit", "&Edit", {"mnuFileEditPowerSearch"}},
        {"mnuView", "&View",
         {"mnuPopupPathView", "mnuViewPathAndFile", "mnuViewXtnList", "mnuViewXtnCombo", MenuSeparator,  //
          "mnuViewXtnAllFiles", MenuSeparator,                                                           //
          "mnuEditWrap"}},
        {"mnuOptions", "&Options", {"mnuOptShowHexChar", "mnuPathListSetup"}},
    };
    return menus;
}

const QList<ToolbarEntry>& ToolbarLayout() {
    static const QList<ToolbarEntry> buttons = {
        {"cmdToolbar0", "document-save", QStyle::SP_DialogSaveButton, "Save (Ctrl+S)"},
        {"cmdToolbar1", "edit-find", QStyle::SP_FileDialogContentsView, "Find"},
        {"cmdToolbar2", "document-print", QStyle::SP_FileDialogDetailedView, "Print"},
        {"cmdToolbar3", "document-new", QStyle::SP_FileIcon, "New blank file"},
        {"cmdToolbar4", "edit-cut", QStyle::SP_ArrowLeft, "Cut"},
        {"cmdToolbar5", "edit-copy", QStyle::SP_FileLinkIcon, "Copy"},
        {"cmdToolbar6", "edit-paste", QStyle::SP_ArrowRight, "Paste"},
        {"cmdToolbar7", "document-open", QStyle::SP_DirOpenIcon, "Open with its application"},
    };
    return buttons;
}

QStringList BuildMenuBar(QMenuBar* menuBar, const QObject& commands) {
    QStringList missing;
    for (const MenuColumn& column : MainMenuLayout()) {
        QMenu* menu = menuBar->addMenu(QString::fromLatin1(column.title));
        menu->setObjectName(QString::fromLatin1(column.objectName));
        for (const char* item : column.items) {
            const QString name = QString::fromLatin1(item);
            if (name == QLatin1String(MenuSeparator)) {
                menu->addSeparator();
            } else if (QAction* action = commands.findChild<QAction*>(name)) {
                menu->addAction(action);
            } else {
                missing << name;
            }
        }
    }
    return missing;
}

}  // namespace mirel
