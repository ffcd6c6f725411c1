/*
 * Opens the scrap paper window on demand and passes text between it and the main window. The
 * window is built once and reused until it closes.
 */
#include "scrap/ScrapCommands.h"

#include "scrap/frmClipboard.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"

namespace mirel {

ScrapCommands::ScrapCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services) {
    setObjectName(QStringLiteral("ScrapCommands"));
    NewCommand(this, "mnuViewScrapWindow", QStringLiteral("Scrap Paper Window"),
               &ScrapCommands::mnuViewScrapWindow_Click);
}

frmClipboard* ScrapCommands::ScrapWindow() const { return m_window; }

frmClipboard& ScrapCommands::OpenWindow() {
    // QPointer turns null once the window deletes itself on closing, so the next use builds a
    // fresh window that reads its tabs again.
    if (!m_window)
        m_window = new frmClipboard(m_services, &m_services.mainWindow());
    return *m_window;
}

QString ScrapCommands::ScrapText() { return OpenWindow().ScrapText(); }

void ScrapCommands::SetScrapText(const QString& text) { OpenWindow().SetScrapText(text); }

void ScrapCommands::SendToScrapPaper(const QString& text) {
    SetScrapText(text);
    mnuViewScrapWindow_Click();
}

void ScrapCommands::mnuViewScrapWindow_Click() {
    frmClipboard& window = OpenWindow();
    // A minimized window is restored rather than only shown.
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

void ScrapCommands::CloseScrapPaper() {
    if (!m_window)
        return;
    // Form_Unload runs first, and its once-only guard makes the later call from closeEvent do
    // nothing.
    m_window->Form_Unload();
    m_window->close();
}

}  // namespace mirel
