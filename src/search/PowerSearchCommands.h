#pragma once

#include <QObject>
#include <QPointer>

class QAction;

namespace mirel {

class MainWindowServices;
class frmSearchPower;

// The main window's way into the power search: the Edit menu's "Power Search" (Ctrl+Q) and
// the hand-over from the quick search dialog. There is one window; opening it while it is
// shown brings it to the front with its results and options kept.
class PowerSearchCommands : public QObject {
    Q_OBJECT
public:
    explicit PowerSearchCommands(MainWindowServices& services);

    // The open window, null when there is none.
    frmSearchPower* window() const;

public slots:
    // Opens the window (modeless) with the text in its search box.
    void ShowPowerSearch(const QString& text);
    void mnuFileEditPowerSearch_Click();

private:
    frmSearchPower* OpenWindow();

    MainWindowServices& m_services;
    QPointer<frmSearchPower> m_window;
    QAction* mnuFileEditPowerSearch = nullptr;
};

}  // namespace mirel
