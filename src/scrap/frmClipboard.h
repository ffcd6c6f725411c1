#pragma once

#include <QList>
#include <QWidget>

#include "scrap/modClipBoard.h"

class QMenu;
class QTabBar;

namespace mirel {

class MainWindowServices;
class TextArea;

// The scrap paper window: named tabs, each keeping a text in a file of its own, the text
// of the selected tab in the text area under them, a pop-up menu for the tabs and one for
// the text. Dropped text and files are added to the text. Building it runs its start-up:
// the tabs are read and the first tab's text shown.
class frmClipboard : public QWidget {
    Q_OBJECT
public:
    explicit frmClipboard(MainWindowServices& services, QWidget* parent = nullptr);

    // The current scrap text: what the text area shows.
    QString ScrapText() const;
    void SetScrapText(const QString& text);

    // What closing does, once: the window's place, the shown tab's text and the tab
    // definitions are stored.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void CreatePopups();
    void FillTabs();
    void tabClip_Click(int index);
    // Writes the shown text to its tab's file; false, after telling the user, when that failed.
    bool SaveShownTab();
    void ShowTab(int index);
    void ApplyStatusColour(const QString& status);
    QString AskTabName();
    void popupTabsAdd_Click();
    void popupTabsRemove_Click();
    void mnuTabsRename_Click();
    void mnuDEBUG_Click();
    void mnuClipSelectAndCopy_Click();
    void mnuClipSendToMirel_Click();
    void txtClip_MouseDown(Qt::MouseButton button);
    void txtClip_TextDropped(const QString& text);
    void txtClip_FilesDropped(const QStringList& files);

    MainWindowServices& m_services;
    QTabBar* tabClip = nullptr;
    TextArea* txtClip = nullptr;
    QMenu* popupTabs = nullptr;
    QMenu* popupClip = nullptr;
    QString m_scratchIni;
    QList<ScrapTab> m_tabs;
    int m_current = 0;  // the tab whose text is shown
    bool m_unloaded = false;
    bool m_everShown = false;  // a window opened hidden has no place of its own to store
};

}  // namespace mirel
