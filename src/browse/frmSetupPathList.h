#pragma once

#include <QDialog>

#include "ui/UserDialogs.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mirel {

class DirectoryList;
class FileListBox;

// The path list set-up dialog ("Mirel Path List Editor"): folders are picked in a tree on
// the left and collected in a list on the right, which OK saves as a ".pth" file.
class frmSetupPathList : public QDialog {
    Q_OBJECT
public:
    frmSetupPathList(UserDialogs& dialogs, const PathListSetup& setup, QWidget* parent = nullptr);

    // Shows the dialog modally; returns the saved list's file name ("Name.pth"), "" when
    // cancelled, and leaves the same in PickedPath.
    static QString Run(QWidget* parent, UserDialogs& dialogs, const PathListSetup& setup);

    // Escape and the window's close button cancel as cmdCancel does.
    void reject() override;

private:
    void BuildControls();
    QWidget* BuildFolderSide();
    QWidget* BuildListSide();
    void Form_Load(const PathListSetup& setup);
    void FillDriveNodes();
    void FillFolderNode(QTreeWidgetItem* node);
    void ShowFolder(const QString& folder);
    void tvwcontrol_NodeClick(QTreeWidgetItem* node);
    void Drive1_Change(int index);
    void cmdAddPath_Click();
    void Command1_Click();
    void cmdOK_Click();
    void cmdHelp_Click();
    // The list's file name for the name typed, or "" after telling the user why not.
    QString ListFileNameToSave();

    UserDialogs& m_dialogs;
    QString m_editedList;
    int m_nodesAtLoad = 0;
    int m_nodeCount = 0;

    QTreeWidget* tvwcontrol = nullptr;
    QLabel* lblMessage = nullptr;
    QComboBox* Drive1 = nullptr;
    DirectoryList* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    QLabel* lblFullPath = nullptr;
    QListWidget* lstPathList = nullptr;
    QLineEdit* txtSaveAs = nullptr;
    QPushButton* cmdAddPath = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};

}  // namespace mirel
