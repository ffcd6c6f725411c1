#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include "mainwindow/frmMirel.h"
#include "mainwindow/QtUserDialogs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mirel.svg")));
    // Lets the desktop match the window to its menu entry (mirel.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("mirel"));

    // The whole command line is one file path, spaces included.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    const QString baseName = QFileInfo(QApplication::applicationFilePath()).completeBaseName();

    mirel::QtUserDialogs dialogs;
    mirel::frmMirel window(QApplication::applicationDirPath(), baseName, dialogs, commandLine);
    dialogs.setParent(&window);
    window.Form_Load();
    window.show();
    // For checks of a packaged or installed copy: start up fully, then close the window as a
    // user would, which runs the exit steps too. The command line cannot carry a switch, since
    // all of it is a file name.
    if (qEnvironmentVariableIsSet("MIREL_QUIT_AFTER_START"))
        QTimer::singleShot(0, &window, &QWidget::close);
    return QApplication::exec();
}
