#pragma once

#include <QObject>
#include <QPointer>

namespace mirel {

class MainWindowServices;
class frmClipboard;

// The main window's side of the scrap paper: the View menu's "Scrap Paper Window" and the
// hand-overs of text between the main window and the scrap paper. Reading or setting the
// scrap text while the window is closed opens it hidden first, so the first tab's text is
// in before it is read or replaced.
class ScrapCommands : public QObject {
    Q_OBJECT
public:
    explicit ScrapCommands(MainWindowServices& services);

    // The text of the scrap paper's shown tab.
    QString ScrapText();
    void SetScrapText(const QString& text);
    // Puts the text on the scrap paper's shown tab and shows the window (modeless).
    void SendToScrapPaper(const QString& text);
    void mnuViewScrapWindow_Click();
    // Exit step: an open scrap paper window, shown or hidden, stores its texts and tabs.
    void CloseScrapPaper();
    // The open window, shown or hidden; null when it is closed.
    frmClipboard* ScrapWindow() const;

private:
    frmClipboard& OpenWindow();

    MainWindowServices& m_services;
    QPointer<frmClipboard> m_window;
};

}  // namespace mirel
