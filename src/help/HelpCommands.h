#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QTextBrowser;
class QUrl;
class QWidget;

namespace mirel {

class MainWindowServices;

// The Help menu: the help page in a window of its own, the About box and the contact box,
// whose buttons hand the author's e-mail address and web page to the desktop.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    // Opens a mail or web address; the desktop's handler unless a test puts a recorder in.
    using UrlOpener = std::function<bool(const QUrl&)>;
    explicit HelpCommands(MainWindowServices& services, UrlOpener openUrl = {});

    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();
    void mnuHelpContact_Click();

private:
    MainWindowServices& m_services;
    UrlOpener m_openUrl;
    QPointer<QWidget> m_help;
};

}  // namespace mirel
