#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QRect;
class QTreeView;
class QWidget;

namespace mirel {

class BackgroundJob;
class ContentsModel;
class MainWindowServices;
struct OutlineFilter;

// The contents pane: the outline of the current file (`lvContents`), built off the
// window's thread from the file on disk, its "contents" button, the View menu entry, and
// its pop-up menu with the Show entries and the line-change width. A click on an entry
// shows its line at the top of the text area.
class ContentsPane : public QObject {
    Q_OBJECT
public:
    // The list is made a child of `parent` (the main window's inner area), the button a
    // child of `toolbar`.
    ContentsPane(MainWindowServices& services, QWidget* parent, QWidget* toolbar);
    ~ContentsPane() override;

    // Start-up steps: the Show entries and whether the pane is shown, from the settings;
    // the line-change width.
    void RestoreContentsOptions();
    void ReadContentsLineChangeWidth();

    bool IsShown() const { return m_shown; }
    // Places the list in the rectangle (twips), or hides it.
    void PlaceControls(const QRect& twips, bool columnShown);

    // A new file (or none) is about to be shown: the old outline goes at once.
    void ClearContents();
    // A file was shown: its outline follows when the pane is shown.
    void FileShown();
    // Builds the outline of glbFilename with the checked Show entries.
    void FillAutoContents();
    // Shows the line of the selected entry at the top of the text area, the caret at the
    // start of the text.
    void JumpToContentsLine();

    bool building() const;
    ContentsModel* model() const { return m_model; }

signals:
    // The pane was hidden; `storeSplit` when the lower splitter's place is to be kept.
    void paneHidden(bool storeSplit);
    // The pane is shown again: the lower splitter takes its place before the outline builds.
    void paneShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    OutlineFilter Filter() const;
    void ShowOutline(const QVariant& result);
    void EndBusy();
    void SetShown(bool shown);
    void lvContents_ColumnClick(int column);
    void mnuViewContents_Click();
    void mnuPopUpContHide_Click();
    void mnuPopUpContCopy_Click();
    void mnuPopUpContWidth_Click();
    void mnuPopUpContShow_Click(int index);

    MainWindowServices& m_services;
    ContentsModel* m_model = nullptr;
    QTreeView* lvContents = nullptr;
    QPushButton* cmdContents = nullptr;
    QAction* mnuViewContents = nullptr;
    QMenu* mnuPopupContents = nullptr;
    QList<QAction*> mnuPopUpContShow;
    BackgroundJob* m_job = nullptr;
    QString m_building;  // the file whose outline is being built
    bool m_shown = false;
    bool m_busy = false;
};

}  // namespace mirel
