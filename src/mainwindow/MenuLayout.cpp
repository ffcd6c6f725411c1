/*
 * Holds the tables for the menu bar, the submenus and the toolbar, each a function-local static
 * built once on first call and returned by reference, and builds the menu bar from them.
 * BuildMenuBar walks each main menu row. FillMenu turns each item into one of three things: a
 * separator, a nested submenu found by name in the submenu table, or an existing action looked up
 * by object name under the command object. Names that match nothing are collected instead of
 * failing, so the caller learns which commands are absent. The menus add the command sets' own
 * QAction objects and do not take ownership of them.
 */
#include "mainwindow/MenuLayout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mirel {

const QList<MenuColumn>& MainMenuLayout() {
    // Built once, on the first call, and the returned reference stays valid for the rest of the
    // program.
    static const QList<MenuColumn> menus = {
        {"mnuFile", "&File",
         {"mnuFileNew", "mnuFileOpen", MenuSeparator,                          //
          "mnuFileSave", "mnuFileSaveAs", MenuSeparator,                       //
          "mnuFilePrint", MenuSeparator,                                       //
          "mnuFileAutoSave", MenuSeparator,                                    //
          "mnuFileRename", "mnuFileDelete", MenuSeparator,                     //
          "mnuFileDirCreate", "mnuFileDirRename", "mnuFileShell", MenuSeparator,  //
          "mnuFileExit"}},
        {"mnuEdit", "&Edit",
         {"mnuEditUndo", MenuSeparator,                                                      //
          "mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete", MenuSeparator,       //
          "mnuEditSelectAll", "mnuEditSelectAndCopy", "mnuEditSelectAndPaste", MenuSeparator,  //
          "mnuEditFind", "mnuEditFindNext", "mnuEditFindAll", "mnuFileEditPowerSearch", "mnuEditGotoLine",
          "mnuEditReplace"}},
        {"mnuView", "&View",
         {"mnuPopupPathView", "mnuViewPathAndFile", "mnuViewXtnList", "mnuViewXtnCombo", MenuSeparator,  //
          "mnuViewXtnAllFiles", MenuSeparator,                                                           //
          "mnuViewScrapWindow", MenuSeparator,                                                           //
          "mnuViewContents", MenuSeparator,                                                              //
          "mnuOptionsFontPick_1", "mnuOptionsFontPick_2", "mnuOptionsFontPick_3", MenuSeparator,           //
          "mnuEditWrap", "mnuEditBreakLongLines", MenuSeparator,                                        //
          "mnuViewSyntaxColours"}},
        {"mnuFormat", "Fo&rmat",
         {"mnuFormatEOL", "mnuFormatCaseMenu", "mnuFormatWhiteSpaceMenu", "mnuFormatSpecialCharMenu",
          "mnuFormatDeleteLinesMenu"}},
        {"mnuInsert", "&Insert",
         {"mnuInsertMenu_0", MenuSeparator, "mnuInsertMenu_2", MenuSeparator, "mnuInsertMenu_4", "mnuInsertMenu_5"}},
        {"mnuToolsMain", "&Tools",
         {"mnuTools0", "mnuTools1", MenuSeparator,  //
          "mnuTools3", MenuSeparator,                //
          "mnuTools5", "mnuTools6", "mnuTools7", "mnuTools8", MenuSeparator,  //
          "mnuTools10"}},
        {"mnuOptions", "&Options", {"mnuOptShowHexChar", "mnuPathListSetup", "mnuOptionsOLEdrag", "mnuOptionsFonts"}},
        {"mnuHelp", "&Help", {"mnuHelpContents", MenuSeparator, "mnuHelpContact", "mnuHelpAbout"}},
    };
    return menus;
}

const QList<MenuColumn>& SubMenuLayout() {
    // A main menu item becomes a submenu when its name equals one of these object names; FillMenu
    // recurses into it, so a submenu row could name another submenu.
    static const QList<MenuColumn> submenus = {
        {"mnuFormatEOL", "Change &File Format (EOL character)", {"mnuFormatCRLF", "mnuFormatLF", "mnuFormatCR"}},
        {"mnuFormatCaseMenu", "Convert Case of Letters", {"mnuFormatCase_0", "mnuFormatCase_1"}},
        {"mnuFormatWhiteSpaceMenu", "Remove &Whitespace",
         {"mnuFormatDelLeadingWhiteSpace", "mnuFormatDelTrailingWhiteSpace", "mnuFormatDelBothWhiteSpace"}},
        {"mnuFormatSpecialCharMenu", "Remove Special Characters",
         {"mnuFormatRemoveSpecialChar_0", "mnuFormatRemoveSpecialChar_3", "mnuFormatRemoveSpecialChar_4",
          "mnuFormatRemoveSpecialChar_5"}},
        {"mnuFormatDeleteLinesMenu", "&Remove Lines from File",
         {"mnuFormatDeleteLines_0", "mnuFormatDeleteLines_1", "mnuFormatDeleteLines_2", "mnuFormatDeleteLines_3",
          "mnuFormatDeleteLines_4", "mnuFormatDeleteLines_5", MenuSeparator, "mnuFormatDeleteLines_7"}},
    };
    return submenus;
}

const QList<ToolbarEntry>& ToolbarLayout() {
    // Each button pairs a theme icon name with a QStyle standard pixmap and a tooltip, under the
    // object name of its action.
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

namespace {

const MenuColumn* FindSubMenu(const QString& name) {
    // A linear search by object name in which the first match wins; nullptr means the item is not
    // a submenu.
    for (const MenuColumn& submenu : SubMenuLayout())
        if (name == QLatin1String(submenu.objectName))
            return &submenu;
    return nullptr;
}

void FillMenu(QMenu* menu, const MenuColumn& column, const QObject& commands, QStringList& missing) {
    menu->setObjectName(QString::fromLatin1(column.objectName));
    // The menu and the action that shows it in its parent get the same object name.
    menu->menuAction()->setObjectName(menu->objectName());
    for (const char* item : column.items) {
        const QString name = QString::fromLatin1(item);
        // The separator test comes first, then submenus, then actions, so a name that is both a
        // submenu and an action becomes a submenu.
        if (name == QLatin1String(MenuSeparator)) {
            menu->addSeparator();
        } else if (const MenuColumn* submenu = FindSubMenu(name)) {
            FillMenu(menu->addMenu(QString::fromLatin1(submenu->title)), *submenu, commands, missing);
        } else if (QAction* action = commands.findChild<QAction*>(name)) {
            menu->addAction(action);
        } else {
            // The row is left out entirely, so a missing action only shortens the menu.
            missing << name;
        }
    }
}

}  // namespace

// Menus are added in table order, File first and Help last, and missing gathers names from every
// menu and submenu into one list.
QStringList BuildMenuBar(QMenuBar* menuBar, const QObject& commands) {
    QStringList missing;
    for (const MenuColumn& column : MainMenuLayout())
        FillMenu(menuBar->addMenu(QString::fromLatin1(column.title)), column, commands, missing);
    return missing;
}

}  // namespace mirel
