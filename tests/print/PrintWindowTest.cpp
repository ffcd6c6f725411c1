/*
 * Drives the running main window from its print menu to a PDF on disk. It opens a small C file,
 * ticks line numbers and bold functions in the print options dialog, answers the file dialog with
 * a PDF path, waits for the background print job and reads the PDF back with pdftotext, skipping
 * when the tool is missing.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "app/BackgroundJob.h"
#include "print/PrintCommands.h"
#include "support/MainWindowDriver.h"

namespace mirel::test {
namespace {

class PrintWindowTest : public MainWindowDriver {};

// From the menu of the running program to the text of the PDF.
TEST_F(PrintWindowTest, TheShownFilePrintsToAPdfWithItsHeaderAndFooter) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    WriteBytes(path("notes.c"), "int main(void)\r\n{\r\n    return 0;\r\n}\r\n");
    auto window = Start({}, path("notes.c"));
    Trigger(*window, "mnuFilePrint");
    auto* options = Find<frmMirelPrintOptions>(*window, "frmMirelPrintOptions");
    ASSERT_NE(options, nullptr);
    options->findChild<QCheckBox*>("chkLineNum")->setChecked(true);
    options->findChild<QCheckBox*>("chkFunction")->setChecked(true);
    // The footer is whatever the dialog shows in txtHeader_1, so the check does not depend on its
    // default text.
    const QString footer = options->findChild<QLineEdit*>("txtHeader_1")->text();
    dialogs.queue(path("notes.pdf"));
    options->findChild<QPushButton*>("cmdPrint")->click();
    auto* commands = window->findChild<PrintCommands*>("PrintCommands");
    ASSERT_NE(commands, nullptr);
    // Printing runs as a background job; the test waits for it to go idle and then handles pending
    // events so the PDF is finished before it is read.
    commands->printJob().waitForIdle();
    QCoreApplication::processEvents();

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path("notes.pdf"), "-"});
    pdftotext.waitForFinished(60000);
    // simplified() folds the layout's runs of spaces and line breaks into single spaces, which is
    // why the expected strings use single spaces.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const QString& expected :
         {QStringLiteral("notes.c Printed by Vantrel Software's Mirel"), QStringLiteral("1 int main(void) 2 { 3 return 0; 4 }"),
          footer})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The file ends with a CRLF after the closing brace, and no fifth numbered line may follow it.
    EXPECT_FALSE(text.contains(" 5 ")) << "the text's own last line end adds no line";
}

}  // namespace
}  // namespace mirel::test
