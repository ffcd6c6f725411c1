#include "search/PowerSearchCommands.h"

#include <QAction>
#include <QWidget>

#include "search/frmSearchPower.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"

namespace mirel {

PowerSearchCommands::PowerSearchCommands(MainWindowServices& services)
    : QObject(&services.mainWindow()), m_services(services) {
    mnuFileEditPowerSearch = NewCommand(this, "mnuFileEditPowerSearch", QStringLiteral("Power &Search"),
                                        &PowerSearchCommands::mnuFileEditPowerSearch_Click);
    mnuFileEditPowerSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

frmSearchPower* PowerSearchCommands::window() const { return m_window; }

void PowerSearchCommands::mnuFileEditPowerSearch_Click() { OpenWindow(); }

void PowerSearchCommands::ShowPowerSearch(const QString& text) { OpenWindow()->SetSearchText(text); }

frmSearchPower* PowerSearchCommands::OpenWindow() {
    if (!m_window) {
        // Closing the window discards it: the next opening starts from the main window's
        // path list and patterns again, with the options at their defaults.
        m_window = new frmSearchPower(m_services, &m_services.mainWindow());
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->show();
        m_window->Form_Load();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

}  // namespace mirel
