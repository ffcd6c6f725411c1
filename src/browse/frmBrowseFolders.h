#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirel {

class DirectoryList;

// The folder picker ("Select Folder"): a drive list, a directory list and the chosen path.
// It opens in the folder held in PickedPath and leaves the chosen folder there, "" when
// cancelled.
class frmBrowseFolders : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowseFolders(QWidget* parent = nullptr);

    // Shows the picker modally, starting in startFolder (also put in PickedPath); returns the
    // chosen folder, "" when cancelled, and leaves the same in PickedPath.
    static QString Pick(QWidget* parent, const QString& startFolder);

    // Escape and the window's close button cancel as cmdCancel does.
    void reject() override;

private:
    void BuildControls();
    void OpenAt(const QString& startFolder);
    void CentreOnScreen();
    void Dir1_Click(const QString& directory);
    void Drive1_Change(int index);
    void cmdOK_Click();

    QComboBox* Drive1 = nullptr;
    DirectoryList* Dir1 = nullptr;
    QLabel* lblFullPath = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace mirel
