/*
 * Runs the folder picker: a drive combo, a DirectoryList and a label holding the chosen path. The
 * path travels through the global PickedPath. Pick stores the start folder there before the picker
 * is built, and the constructor opens at it. OK writes the label's text back, while every other
 * way out clears it. Changing drive only moves the directory list; a folder becomes the choice
 * only when clicked.
 */
#include "browse/frmBrowseFolders.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "browse/BrowserLogic.h"
#include "browse/DirectoryList.h"
#include "browse/FolderTree.h"
#include "browse/PathLists.h"

namespace mirel {

frmBrowseFolders::frmBrowseFolders(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Folder"));
    BuildControls();
    // Reads PickedPath, so Pick must set it before the picker is built.
    OpenAt(PickedPath);
    CentreOnScreen();
}

QString frmBrowseFolders::Pick(QWidget* parent, const QString& startFolder) {
    PickedPath = startFolder;
    frmBrowseFolders picker(parent);
    // Anything but OK leaves "" as the result.
    if (picker.exec() != QDialog::Accepted)
        PickedPath.clear();
    return PickedPath;
}

void frmBrowseFolders::BuildControls() {
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    Drive1->addItems(MountedVolumes());

    Dir1 = new DirectoryList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("Folders"));

    lblFullPath = new QLabel(this);
    lblFullPath->setObjectName(QStringLiteral("lblFullPath"));
    lblFullPath->setTextFormat(Qt::PlainText);  // a folder name may hold "<": never markup
    lblFullPath->setFrameShape(QFrame::StyledPanel);
    lblFullPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A deep path must not widen the window; it is cut at the label's edge instead.
    lblFullPath->setMinimumWidth(1);
    lblFullPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Drive1);
    layout->addWidget(Dir1, 1);
    layout->addWidget(lblFullPath);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(Dir1, &DirectoryList::directoryClicked, this, &frmBrowseFolders::Dir1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBrowseFolders::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBrowseFolders::reject);
}

void frmBrowseFolders::OpenAt(const QString& startFolder) {
    // A missing start folder opens at its nearest existing parent, for example "/home/u/old/x" at
    // "/home/u" when only that exists.
    Dir1->setPath(ExistingFolderOrParent(startFolder));
    {
        // Showing the start folder's volume is not a change of drive by the user.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(VolumeIndexOf(MountedVolumes(), Dir1->path()));
    }
    // Connected only after the initial index is set, so opening never calls Drive1_Change.
    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmBrowseFolders::Drive1_Change);
    // An existing start folder comes back exactly as it was given when the user picks nothing.
    lblFullPath->setText(QFileInfo(startFolder).isDir() ? startFolder : Dir1->path());
}

void frmBrowseFolders::CentreOnScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Example: an available area of 1920x1040 at (0,0) and a 360x420 picker give a position of
    // (780, 310).
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void frmBrowseFolders::Dir1_Click(const QString& directory) { lblFullPath->setText(directory); }

// The chosen folder stays the one shown in lblFullPath until a directory is clicked.
void frmBrowseFolders::Drive1_Change(int index) {
    // A combo being emptied reports -1, which moves nothing.
    if (index >= 0)
        Dir1->setPath(Drive1->itemText(index));
}

void frmBrowseFolders::cmdOK_Click() {
    // The label holds the start folder or the last folder clicked, which becomes the result.
    PickedPath = lblFullPath->text();
    accept();
}

void frmBrowseFolders::reject() {
    PickedPath.clear();
    QDialog::reject();
}

}  // namespace mirel
