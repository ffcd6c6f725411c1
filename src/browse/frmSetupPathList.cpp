/*
 * Runs the path list editor: a folder tree of the mounted volumes filled on demand, a drive combo
 * with directory and file lists, and the list of paths being built with the name to save it as.
 * Clicking a tree node or opening a directory sets lblFullPath, which ">" adds to the list and "<"
 * removes the selected entry from. OK checks the name and writes the entries as a list file in the
 * program's config folder. It then leaves the saved name in PickedPath; any other way out leaves
 * "". Tree nodes read their sub-folders only when first expanded or clicked.
 */
#include "browse/frmSetupPathList.h"

#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modLog.h"
#include "browse/BrowserLogic.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "browse/FolderTree.h"
#include "browse/PathLists.h"
#include "ui/BusyCursor.h"

namespace mirel {

namespace {

// Folder nodes keep their folder here; the root "My Computer" has none.
constexpr int FolderRole = Qt::UserRole;
// Set once a node's sub-folders have been read, so a node is read only once.
constexpr int FilledRole = Qt::UserRole + 1;

// Appended to a save name that lacks it, compared without regard to case.
const QString PathListExtension = QStringLiteral(".pth");
// The title of every message about saving, not only of refused names.
const QString RefusedNameTitle = QStringLiteral("Saving Path List");

// Joined with CrLf by cmdHelp_Click; each empty string becomes a blank line.
const QStringList HelpLines = {
    QStringLiteral("This form allows you to create a lists of your paths"),
    QStringLiteral("where you save you document and datafiles."),
    QString(),
    QString(),
    QStringLiteral("To create your path list, follow these simple steps:"),
    QStringLiteral("1. Chose paths from the Left hand side directory list"),
    QString(),
    QStringLiteral("2. click the '>' (Add) button to add it to your list"),
    QStringLiteral("   If you make a mistake, click the '<' to remove it"),
    QString(),
    QStringLiteral("3. Chose a filename to save the list to"),
    QString(),
    QStringLiteral("4. Click Ok"),
    QString(),
};

QPushButton* NewButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // No button becomes the default on gaining focus, so Enter presses only the one marked
    // default, OK.
    button->setAutoDefault(false);
    return button;
}

QTreeWidgetItem* NewFolderNode(const QString& text, const QString& folder, const QIcon& icon) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    // The folder is kept apart from the shown text: a drive node shows its volume, a sub-folder
    // node only its name.
    node->setData(0, FolderRole, folder);
    node->setIcon(0, icon);
    // Sub-folders are read when the node is opened; until then it may have some.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

}  // namespace

frmSetupPathList::frmSetupPathList(UserDialogs& dialogs, const PathListSetup& setup, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_editedList(setup.listName) {
    setWindowTitle(QStringLiteral("Mirel Path List Editor"));
    BuildControls();
    Form_Load(setup);
}

QString frmSetupPathList::Run(QWidget* parent, UserDialogs& dialogs, const PathListSetup& setup) {
    // On OK the dialog replaces this with the saved list's name; anything else clears it.
    PickedPath = setup.startFolder;
    frmSetupPathList dialog(dialogs, setup, parent);
    if (dialog.exec() != QDialog::Accepted)
        PickedPath.clear();
    return PickedPath;
}

void frmSetupPathList::BuildControls() {
    cmdAddPath = NewButton(QStringLiteral("cmdAddPath"), QStringLiteral(">"), this);
    cmdAddPath->setToolTip(QStringLiteral("Add a path to list"));
    Command1 = NewButton(QStringLiteral("Command1"), QStringLiteral("<"), this);
    Command1->setToolTip(QStringLiteral("Remove the selected path from the list"));
    for (QPushButton* button : {cmdAddPath, Command1}) {
        // The arrow buttons are held to the width of four wide letters so the lists get the room.
        button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
        button->setAccessibleName(button->toolTip());  // "greater than" says nothing
    }
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addStretch();
    moveButtons->addWidget(cmdAddPath);
    moveButtons->addWidget(Command1);
    moveButtons->addStretch();

    auto* sides = new QHBoxLayout;
    // The folder side gets 3 parts of the width to the list side's 2.
    sides->addWidget(BuildFolderSide(), 3);
    sides->addLayout(moveButtons);
    sides->addWidget(BuildListSide(), 2);

    cmdHelp = NewButton(QStringLiteral("cmdHelp"), QStringLiteral("Help"), this);
    cmdOK = NewButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = NewButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(cmdAddPath, &QPushButton::clicked, this, &frmSetupPathList::cmdAddPath_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSetupPathList::Command1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetupPathList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetupPathList::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSetupPathList::cmdHelp_Click);
}

QWidget* frmSetupPathList::BuildFolderSide() {
    auto* side = new QWidget(this);

    tvwcontrol = new QTreeWidget(side);
    tvwcontrol->setObjectName(QStringLiteral("tvwcontrol"));
    tvwcontrol->setAccessibleName(QStringLiteral("Folder tree"));
    tvwcontrol->setHeaderHidden(true);
    tvwcontrol->setUniformRowHeights(true);
    // Clicking and expanding both lead to FillFolderNode, and either path reads a node's
    // sub-folders only once.
    connect(tvwcontrol, &QTreeWidget::itemClicked, this, &frmSetupPathList::tvwcontrol_NodeClick);
    connect(tvwcontrol, &QTreeWidget::itemExpanded, this, &frmSetupPathList::FillFolderNode);

    Drive1 = new QComboBox(side);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    Dir1 = new DirectoryList(side);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("Folders"));
    File1 = new FileListBox(side);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(QStringLiteral("Files"));
    // A directory opened in Dir1 becomes the chosen folder and has its files listed.
    connect(Dir1, &DirectoryList::directoryClicked, this, &frmSetupPathList::ShowFolder);

    auto* lists = new QSplitter(Qt::Horizontal, side);
    lists->addWidget(Dir1);
    lists->addWidget(File1);
    auto* browser = new QWidget(side);
    auto* browserLayout = new QVBoxLayout(browser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browserLayout->addWidget(Drive1);
    browserLayout->addWidget(lists, 1);

    auto* panes = new QSplitter(Qt::Vertical, side);
    panes->addWidget(tvwcontrol);
    panes->addWidget(browser);

    lblMessage = new QLabel(side);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblFullPath = new QLabel(side);
    lblFullPath->setObjectName(QStringLiteral("lblFullPath"));
    // Both show folder names, which may hold "<": never markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblFullPath->setTextFormat(Qt::PlainText);
    lblFullPath->setFrameShape(QFrame::StyledPanel);
    lblFullPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A deep path must not widen the window; it is cut at the label's edge instead.
    lblFullPath->setMinimumWidth(1);
    lblFullPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panes, 1);
    layout->addWidget(lblMessage);
    layout->addWidget(lblFullPath);
    return side;
}

QWidget* frmSetupPathList::BuildListSide() {
    auto* side = new QWidget(this);
    lstPathList = new QListWidget(side);
    lstPathList->setObjectName(QStringLiteral("lstPathList"));
    lstPathList->setAccessibleName(QStringLiteral("Paths in this list"));
    txtSaveAs = new QLineEdit(side);
    txtSaveAs->setObjectName(QStringLiteral("txtSaveAs"));
    txtSaveAs->setAccessibleName(QStringLiteral("Save as"));

    auto* listLabel = new QLabel(QStringLiteral("&Paths in this list:"), side);
    listLabel->setBuddy(lstPathList);
    auto* name = new QFormLayout;
    name->addRow(QStringLiteral("&Save as:"), txtSaveAs);

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listLabel);
    layout->addWidget(lstPathList, 1);
    layout->addLayout(name);
    return side;
}

void frmSetupPathList::Form_Load(const PathListSetup& setup) {
    // A new list starts empty; an edited one starts with its name and entries.
    if (setup.listName.isEmpty()) {
        setWindowTitle(QStringLiteral("Creating New Path List "));
    } else {
        setWindowTitle(QStringLiteral("Editing Path List ") + setup.listName);
        txtSaveAs->setText(setup.listName);
        lstPathList->addItems(setup.entries);
    }
    FillDriveNodes();
    lblMessage->setText(QStringLiteral("Set your Load options, then click any drive."));

    const QString start = ExistingFolderOrParent(setup.startFolder);
    const QStringList volumes = MountedVolumes();
    Drive1->addItems(volumes);
    // The drive index is set before Drive1_Change is connected, so this does not move Dir1.
    Drive1->setCurrentIndex(VolumeIndexOf(volumes, start));
    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmSetupPathList::Drive1_Change);
    Dir1->setPath(start);
    // Dir1's own path is shown, without a trailing separator, unlike a folder chosen in the tree.
    ShowFolder(Dir1->path());
}

void frmSetupPathList::FillDriveNodes() {
    const QFileIconProvider icons;
    // The root carries no FolderRole, so FillFolderNode leaves it alone.
    auto* root = new QTreeWidgetItem(tvwcontrol, QStringList{QStringLiteral("My Computer")});
    root->setIcon(0, icons.icon(QFileIconProvider::Computer));
    for (const QString& volume : MountedVolumes())
        root->addChild(NewFolderNode(volume, volume, icons.icon(QFileIconProvider::Drive)));
    root->setExpanded(true);
    // Counts the root and the drives, for example 4 with 3 volumes; the messages subtract
    // m_nodesAtLoad so only folders read later are counted.
    m_nodeCount = 1 + root->childCount();
    m_nodesAtLoad = m_nodeCount;
}

void frmSetupPathList::FillFolderNode(QTreeWidgetItem* node) {
    const QString folder = node->data(0, FolderRole).toString();
    // There is nothing to read for the root, and a node already read is not read again.
    if (folder.isEmpty() || node->data(0, FilledRole).toBool())
        return;
    // The mark is set first; the itemExpanded raised by setExpanded in tvwcontrol_NodeClick then
    // finds it and reads nothing more.
    node->setData(0, FilledRole, true);
    const BusyCursor busy;
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    QList<QTreeWidgetItem*> children;
    // Each child's folder is the parent's folder with its name appended; a folder that cannot be
    // read gives no children.
    for (const QString& name : SubFolderNames(folder))
        children << NewFolderNode(name, AppendToDirectory(folder, name), icon);
    // All children are added in one call rather than one at a time.
    node->addChildren(children);
    // Once the sub-folders are known, a folder with none loses its expand arrow.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    m_nodeCount += static_cast<int>(children.size());
    // Example: starting from 4 nodes, reading a drive with 12 folders makes m_nodeCount 16 and
    // shows 12.
    lblMessage->setText(QStringLiteral("Total folders displayed : ") + QString::number(m_nodeCount - m_nodesAtLoad));
}

void frmSetupPathList::ShowFolder(const QString& folder) {
    File1->setPath(folder);
    lblFullPath->setText(folder);
}

void frmSetupPathList::tvwcontrol_NodeClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    lblMessage->setText(QStringLiteral("Searching drive ") + node->text(0) + QStringLiteral(" for folders ... please wait"));
    // Repainted at once, since reading a large folder holds the window before the event loop could
    // draw the message.
    lblMessage->repaint();
    FillFolderNode(node);
    // Expanding raises itemExpanded; FillFolderNode then finds the node already marked and
    // returns.
    node->setExpanded(true);
    lblMessage->setText(QStringLiteral("Total folders displayed : ") + QString::number(m_nodeCount - m_nodesAtLoad));
    const QString folder = node->data(0, FolderRole).toString();
    // The root has no folder and changes neither list; a folder is shown with a trailing
    // separator.
    if (!folder.isEmpty())
        ShowFolder(WithTrailingSeparator(folder));
}

void frmSetupPathList::Drive1_Change(int index) {
    if (index >= 0)
        Dir1->setPath(Drive1->itemText(index));
}

void frmSetupPathList::cmdAddPath_Click() {
    const QString folder = lblFullPath->text();
    // Nothing is added while the label is empty; the same folder added twice is listed twice.
    if (!folder.isEmpty())
        lstPathList->addItem(WithTrailingSeparator(folder));
}

void frmSetupPathList::Command1_Click() {
    QListWidgetItem* selected = lstPathList->currentItem();
    // The current item can exist without being selected; only a selected one is removed.
    if (!selected || !selected->isSelected()) {
        m_dialogs.messageBox(
            QStringLiteral("Select a path from the Right hand side list to remove, then click this remove button"),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Removing Path from List"));
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list.
    delete selected;
}

QString frmSetupPathList::ListFileNameToSave() {
    // Surrounding spaces are dropped; an empty name asks for one and returns "".
    QString name = txtSaveAs->text().trimmed();
    if (name.isEmpty()) {
        m_dialogs.messageBox(QStringLiteral("Enter a name for this path list, eg Documents, Source Code, HTML files, etc"),
                             MsgButtons::Ok, MsgIcon::None, DefaultTitle);
        return {};
    }
    // The list is a file of the program's folder: a name with a separator would put it
    // elsewhere, and a name starting with "." would make it hidden and never listed.
    if (name.contains(PathSeparator) || name.startsWith(QLatin1Char('.'))) {
        m_dialogs.messageBox(QStringLiteral("A path list name cannot contain \"/\" or start with \".\" - please "
                                            "enter a plain name, eg Documents"),
                             MsgButtons::Ok, MsgIcon::Information, RefusedNameTitle);
        return {};
    }
    // Example: "Docs" becomes "Docs.pth", while "Docs.PTH" is kept as typed.
    if (name.right(4).compare(PathListExtension, Qt::CaseInsensitive) != 0)
        name += PathListExtension;
    // Replacing an existing file asks first, except when the name equals the list being edited
    // exactly; a No answer returns "".
    if (name != m_editedList && QFileInfo::exists(ProgramPaths::configFile(name)) &&
        !m_dialogs.askYesNo(QStringLiteral("A path list named ") + name +
                                QStringLiteral(" already exists. Do you want to replace it?"),
                            RefusedNameTitle)) {
        return {};
    }
    return name;
}

void frmSetupPathList::cmdOK_Click() {
    // An empty name means the user has already been told why, and the dialog stays open.
    const QString name = ListFileNameToSave();
    if (name.isEmpty())
        return;
    QStringList entries;
    // Entries are saved in the order they stand in the list.
    for (int row = 0; row < lstPathList->count(); ++row)
        entries << lstPathList->item(row)->text();
    const QString fileName = ProgramPaths::configFile(name);
    QString error;
    // A failed write is logged and shown, and the dialog stays open with the list intact.
    if (!WriteListFile(fileName, entries, &error)) {
        const QString message = QStringLiteral("Cant save the path list ") + fileName + QStringLiteral("  Err#") + error;
        WriteLog(message);
        m_dialogs.messageBox(message, MsgButtons::Ok, MsgIcon::Warning, RefusedNameTitle);
        return;
    }
    // The saved name, extension included, is what Run returns.
    PickedPath = name;
    accept();
}

void frmSetupPathList::reject() {
    // Cancel, Escape and the close button all come here, so every way out but OK returns "".
    PickedPath.clear();
    QDialog::reject();
}

void frmSetupPathList::cmdHelp_Click() {
    QString text;
    for (const QString& line : HelpLines)
        text += line + CrLf;
    m_dialogs.messageBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Help on Creating a Path List"));
}

}  // namespace mirel
