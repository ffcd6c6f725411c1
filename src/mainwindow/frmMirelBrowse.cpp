// The browser column's events: drives, directories, path list entries, patterns,
// extensions and files.

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

#include "app/FormGeometry.h"
#include "app/ListFiles.h"
#include "app/ProgramPaths.h"
#include "mainwindow/frmMirel.h"
#include "app/modLog.h"
#include "document/TextArea.h"
#include "browse/BrowserLogic.h"
#include "browse/DirectoryList.h"
#include "browse/FileListBox.h"
#include "browse/PathLists.h"
#include "ui/ListAdapters.h"
#include "ui/BusyCursor.h"
#include "ui/StatusPanels.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// The browsed directory's path is appended to this caption.
const QString BrowsingCaption = QStringLiteral("Mirel - browsing directory ");

}  // namespace

// Entry 0 of the combo means no path list; every later entry names a path list data file.
bool frmMirel::PathListShown() const { return cmbBrowse->currentIndex() > 0; }

void frmMirel::SetStatusTexts(const StatusTexts& texts) {
    // The Status panel is always set; the other three change only when the texts carry a value, so
    // missing ones keep their old text.
    m_status->setPanelText(QStringLiteral("Status"), texts.status);
    if (texts.fileName)
        m_status->setPanelText(QStringLiteral("FileName"), *texts.fileName);
    if (texts.total)
        m_status->setPanelText(QStringLiteral("Total"), *texts.total);
    if (texts.fileDate)
        m_status->setPanelText(QStringLiteral("FileDate"), *texts.fileDate);
}

void frmMirel::UpdateStatusBar() {
    // An empty file name means browsing, so the status shows the pattern and directory; otherwise
    // it describes the viewed file.
    if (m_session.glbFilename.isEmpty())
        SetStatusTexts(BrowsingStatusTexts(cmbFilePattern->currentText(), m_session.glbPathname));
    else
        SetStatusTexts(ViewingStatusTexts(m_session.glbPathname, m_session.glbFilename));
}

void frmMirel::BrowseDirectory(const QString& directory) {
    // The file list is re-enabled because lstPath_Click disables it for a missing directory. The
    // pattern is set before the path.
    File1->setEnabled(true);
    m_session.glbFilename.clear();
    File1->setPattern(cmbFilePattern->currentText());
    File1->setPath(directory);
    txtNotes->clear();
    m_session.TextModified = false;
    setWindowTitle(BrowsingCaption + directory);
    UpdateStatusBar();
}

void frmMirel::drvAllDrives_Change() {
    dirAllPath->setPath(drvAllDrives->currentText());  // a volume that cannot be read changes nothing
}

void frmMirel::dirAllPath_Click() {
    BusyCursor busy;
    // When the save fails, the directory tree is set back so it matches the file still shown.
    if (!SaveIfModified()) {
        dirAllPath->setPath(m_session.glbPathname);  // stay with the file that could not be saved
        return;
    }
    m_session.glbPathname = dirAllPath->path();
    BrowseDirectory(m_session.glbPathname);
}

void frmMirel::cmbBrowse_Click() {
    // Ignored during the session restore; otherwise the path list is refilled from the data file
    // named by the chosen combo entry.
    if (m_session.RestoringSession)
        return;
    lstPath->clear();
    if (PathListShown()) {
        TreeWidgetListView paths(lstPath, false);
        LoadPathListFile(paths, ProgramPaths::dataFile(cmbBrowse->currentText()));
    }
    ApplyLayout();
}

void frmMirel::lstPath_Click() {
    BusyCursor busy;
    if (!SaveIfModified())
        return;
    const QTreeWidgetItem* item = lstPath->currentItem();
    if (!item)
        return;
    // glbPathname takes the entry even when it is not a directory; then the file list is disabled
    // and the user told.
    m_session.glbPathname = item->text(0);
    if (QFileInfo(m_session.glbPathname).isDir()) {
        BrowseDirectory(m_session.glbPathname);
        return;
    }
    File1->setEnabled(false);
    m_dialogs.inform(QStringLiteral("This directory does not exist on the hard drive"));
}

void frmMirel::cmbFilePattern_Change() {
    File1->setPattern(cmbFilePattern->currentText());
    UpdateStatusBar();
}

void frmMirel::lstXTN_Click() {
    if (!SaveIfModified())
        return;
    const QTreeWidgetItem* pathItem = lstPath->currentItem();
    // The directory comes from the current path list entry (empty when none is current) or from
    // the directory tree.
    const QString directory = PathListShown() ? (pathItem ? pathItem->text(0) : QString()) : dirAllPath->path();
    File1->setPath(directory);

    QStringList selected;
    for (int row = 0; row < lstXTN->count(); ++row)
        if (lstXTN->item(row)->isSelected())
            selected << lstXTN->item(row)->text();
    const QListWidgetItem* current = lstXTN->currentItem();
    const QString currentText = current ? current->text() : QString();
    // The pattern is built from all selected extensions plus the current one.
    cmbFilePattern->setEditText(GetXtnPattern(selected, currentText));

    txtNotes->clear();
    m_session.glbFilename.clear();
    lstXTN->setToolTip(currentText);
    m_session.TextModified = false;
    UpdateStatusBar();
    setWindowTitle(BrowsingCaption + directory);
}

void frmMirel::ShowAllFiles() {
    // Clearing the selection and the current row leaves no extension chosen, so the pattern *.*
    // lists everything.
    lstXTN->clearSelection();
    lstXTN->setCurrentRow(-1);
    cmbFilePattern->setEditText(QStringLiteral("*.*"));
}

void frmMirel::File1_Click() { ShowSelectedFile(File1->listIndex()); }

void frmMirel::mnuPopUpXtnAdd_Click() {
    // The input box opens at the list's top-left corner in twips, 1000 twips lower. An empty
    // answer, as from cancel, adds nothing; each change is saved to the extension list file.
    const QPoint corner = lstXTN->mapToGlobal(QPoint(0, 0)) * TwipsPerPixel;
    const QString extension =
        m_dialogs.inputBox(QStringLiteral("Enter File Extenstion to Add to list"), QStringLiteral("Add File Extension"),
                           QStringLiteral("*."), QPoint(corner.x(), corner.y() + 1000));
    if (extension.isEmpty())
        return;
    lstXTN->addItem(extension);
    SaveListboxToFile(ListWidgetList(lstXTN), m_session.glbXTNList);
}

void frmMirel::mnuPopUpXtnDelete_Click() {
    // Deleting a null current item does nothing. The click handler then rebuilds the pattern from
    // what is left, before the list is saved.
    delete lstXTN->currentItem();
    lstXTN_Click();
    SaveListboxToFile(ListWidgetList(lstXTN), m_session.glbXTNList);
}

void frmMirel::mnuPopUpXtnHide_Click() {
    mnuViewXtnList->setChecked(false);
    ApplyLayout();
}

void frmMirel::mnuViewPathAndFile_Click() {
    // Turning the column on restores the default width and reloads the path list before the
    // relayout.
    if (mnuViewPathAndFile->isChecked()) {
        m_split.x = DefaultSplitX;
        cmbBrowse_Click();
    }
    ApplyLayout();
}

void frmMirel::mnuViewXtnList_Click() { ApplyLayout(); }
void frmMirel::mnuViewXtnCombo_Click() { ApplyLayout(); }

bool frmMirel::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on Label2 shows all files and is consumed; every other event goes to
    // the base filter.
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ShowAllFiles();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace mirel
