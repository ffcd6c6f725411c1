/*
 * Runs the Help menu. The constructor creates three named actions under this object, which the
 * menu builder finds by name, and each handler opens one window or box. The contents window is
 * built on first use and reused while it exists; because it deletes itself on close, the QPointer
 * then becomes null and the next click builds a fresh one. Contact hands the chosen address to a
 * URL opener, which is the desktop's unless one was passed in.
 */
#include "help/HelpCommands.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "help/HelpPage.h"
#include "ui/Commands.h"
#include "ui/MainWindowServices.h"
#include "ui/UserDialogs.h"

namespace mirel {

namespace {

// The help page's window: the page itself, links to the web opening in the browser.
QWidget* NewHelpWindow(QWidget* parent) {
    auto* window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("frmHelp"));
    window->setWindowTitle(QStringLiteral("Mirel Help"));
    // Deletion on close is what empties m_help between uses.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("txtHelp"));
    browser->setAccessibleName(QStringLiteral("Mirel Help"));
    // Links go to the desktop's handler instead of being followed inside the browser widget.
    browser->setOpenExternalLinks(true);
    browser->setHtml(HelpPageHtml());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    window->resize(640, 560);
    return window;
}

}  // namespace

HelpCommands::HelpCommands(MainWindowServices& services, UrlOpener openUrl)
    : QObject(&services.mainWindow()), m_services(services), m_openUrl(std::move(openUrl)) {
    setObjectName(QStringLiteral("HelpCommands"));
    // An empty opener, which is the default argument, falls back to QDesktopServices.
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    NewCommand(this, "mnuHelpContents", QStringLiteral("&Contents"), &HelpCommands::mnuHelpContents_Click)
        ->setShortcut(QKeySequence::HelpContents);
    NewCommand(this, "mnuHelpContact", QStringLiteral("C&ontact ..."), &HelpCommands::mnuHelpContact_Click);
    NewCommand(this, "mnuHelpAbout", QStringLiteral("&About Mirel"), &HelpCommands::mnuHelpAbout_Click);
}

void HelpCommands::mnuHelpContents_Click() {
    if (!m_help)
        m_help = NewHelpWindow(&m_services.mainWindow());
    m_help->show();
    // raise and activateWindow bring back a window that already exists but is hidden behind
    // others.
    m_help->raise();
    m_help->activateWindow();
}

void HelpCommands::mnuHelpAbout_Click() {
    m_services.dialogs().messageBox(AboutText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("About Mirel"));
}

void HelpCommands::mnuHelpContact_Click() {
    const QStringList choices = {QStringLiteral("Send E-mail"), QStringLiteral("Visit Web Page"),
                                 QStringLiteral("Close")};
    const int chosen = m_services.dialogs().choose(ContactText(), QStringLiteral("Contact"), choices);
    // Index 2 ("Close") or any other answer gives an empty address, and the handler returns
    // without opening anything.
    const QString address = chosen == 0 ? ContactMail : chosen == 1 ? ContactWeb : QString();
    if (address.isEmpty())
        return;
    // A false result from the opener is reported to the user with the address.
    if (!m_openUrl(QUrl(address)))
        m_services.dialogs().inform(QStringLiteral("Cant open ") + address);
}

}  // namespace mirel
