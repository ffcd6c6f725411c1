#include <QApplication>
#include <QFileInfo>

#include "mainwindow/frmMirel.h"
#include "mainwindow/QtUserDialogs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirel"));

    // The whole command line is one file path, spaces included.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    const QString baseName = QFileInfo(QApplication::applicationFilePath()).completeBaseName();

    mirel::QtUserDialogs dialogs;
    mirel::frmMirel window(QApplication::applicationDirPath(), baseName, dialogs, commandLine);
    dialogs.setParent(&window);
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
