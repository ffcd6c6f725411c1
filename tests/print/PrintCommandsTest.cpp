/*
 * Tests the print commands on a fake main window holding a four-line text and a file name. Each
 * test opens the print options from the File menu or the toolbar button, changes their controls
 * and checks the header, the footer and which controls are enabled. Printing runs as a background
 * job that writes a PDF, whose text is read back with pdftotext when that tool is installed. A
 * scripted dialog queue supplies the PDF file name and the answers, and records each prompt for
 * checking. Previews run their own jobs and are closed by a click.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include "app/BackgroundJob.h"
#include "print/PrintCommands.h"
#include "print/frmPrintPreview.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace mirel::test {
namespace {

class PrintCommandsTest : public ProgramDirTest {
protected:
    // The toolbar button is made before PrintCommands is constructed, so it already exists when
    // the commands are built. The file name supplies the header the options show.
    void SetUp() override {
        ProgramDirTest::SetUp();
        fake.state.glbFilename = path("notes.c");
        fake.state.TempFileName = path("print.tmp");
        fake.text->setText("zero\r\n// one\r\ntwo\r\nthree");
        auto* button = new QToolButton(&fake.window);
        button->setObjectName("cmdToolbar2");
        commands = std::make_unique<PrintCommands>(fake);
    }
    // The options and preview windows are top-level widgets, so they are deleted here to keep them
    // out of the next test.
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("mirel::frmPrintPreview") || window->inherits("mirel::frmMirelPrintOptions"))
                delete window;
    }

    // Answers null if triggering the menu item opened no options window.
    frmMirelPrintOptions* Open() {
        fake.window.findChild<QAction*>("mnuFilePrint")->trigger();
        return fake.window.findChild<frmMirelPrintOptions*>("frmMirelPrintOptions");
    }
    template <class T>
    T* Control(QWidget* window, const char* name) {
        T* control = window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Header(QWidget* window) { return Control<QLineEdit>(window, "txtHeader_0")->text(); }
    QString Footer(QWidget* window) { return Control<QLineEdit>(window, "txtHeader_1")->text(); }
    // Waits for the print job to finish, then processes events twice so that results posted when
    // it ends, such as the closing message, are delivered before the checks.
    void WaitForPrint() {
        commands->printJob().waitForIdle();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    FakeMainWindow fake;
    std::unique_ptr<PrintCommands> commands;
};

// The footer holds the date and time it was made. Accepting the text for both the time before
// opening and the time now keeps the check true if the clock moves on in between.
bool FooterIsNow(const QString& footer, const QDateTime& before) {
    return footer == FooterDateText(before) || footer == FooterDateText(QDateTime::currentDateTime());
}

TEST_F(PrintCommandsTest, OptionsStartFromTheFileAndTheTime) {
    const QDateTime before = QDateTime::currentDateTime();
    frmMirelPrintOptions* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), "Printing Options for Mirel");
    EXPECT_EQ(Control<QLabel>(options, "lblFilename")->text(), "Printing " + path("notes.c"));
    EXPECT_EQ(Control<QComboBox>(options, "cmbPrintWhat")->currentText(), "Entire Document");
    EXPECT_TRUE(Control<QCheckBox>(options, "chkLineNum")->isEnabled());
    EXPECT_EQ(Header(options), "notes.c");
    EXPECT_TRUE(FooterIsNow(Footer(options), before));

    // Every button, combo box, line edit and group box in the options must carry an accessible
    // name.
    for (QWidget* control : options->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QLineEdit*>(control) || qobject_cast<QGroupBox*>(control))
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();

    // Clearing the date box empties the footer and setting it again restores the current date.
    // Clearing the file name box empties the header.
    auto* date = Control<QCheckBox>(options, "chkDate");
    date->click();
    EXPECT_EQ(Footer(options), "");
    date->click();
    EXPECT_TRUE(FooterIsNow(Footer(options), before));
    Control<QCheckBox>(options, "chkFilename")->click();
    EXPECT_EQ(Header(options), "");
}

// With a selection the options choose Selected Text, turn line numbers off and mark the header as
// selected text.
TEST_F(PrintCommandsTest, ASelectionPrintsWithoutLineNumbersUntilTheWholeTextIsChosen) {
    fake.text->setSelection(6, 7);
    frmMirelPrintOptions* options = Open();
    auto* what = Control<QComboBox>(options, "cmbPrintWhat");
    auto* lineNum = Control<QCheckBox>(options, "chkLineNum");
    EXPECT_EQ(what->currentText(), "Selected Text");
    EXPECT_FALSE(lineNum->isEnabled());
    EXPECT_FALSE(lineNum->isChecked());
    EXPECT_EQ(Header(options), "notes.c  (selected text)");

    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is sent by hand as a user pick would. Choosing the entire document enables line
    // numbers again but leaves them unchecked.
    what->setCurrentIndex(0);
    emit what->activated(0);
    EXPECT_TRUE(lineNum->isEnabled());
    EXPECT_FALSE(lineNum->isChecked());
    EXPECT_EQ(Header(options), "notes.c");
}

TEST_F(PrintCommandsTest, TheToolbarButtonOpensTheOptionsOnce) {
    auto* button = fake.window.findChild<QToolButton*>("cmdToolbar2");
    EXPECT_TRUE(button->isEnabled());
    button->click();
    button->click();
    EXPECT_EQ(fake.window.findChildren<frmMirelPrintOptions*>().size(), 1);
}

// Runs pdftotext with "-" as the output, so the extracted text arrives on standard output. It
// waits up to a minute.
QString PdfText(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {pdf, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(PrintCommandsTest, PrintsTheSelectionToAPdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    fake.text->setSelection(6, 13);  // "// one\r\ntwo"
    frmMirelPrintOptions* options = Open();
    Control<QLineEdit>(options, "txtHeader_1")->setText("page foot");
    // The queued path answers the PDF file picker that Print opens.
    fake.scripted.queue(path("out.pdf"));
    Control<QPushButton>(options, "cmdPrint")->click();
    WaitForPrint();

    // Only the picker may prompt on a first print to a new file.
    EXPECT_TRUE(fake.scripted.prompts().size() == 1) << fake.scripted.promptTexts().join(" | ").toStdString();
    const QString text = PdfText(path("out.pdf"));
    for (const char* expected : {"notes.c (selected text)", "Printed by Vantrel Software's Mirel", "// one", "two", "page foot"})
        EXPECT_TRUE(text.simplified().contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("zero"));
    EXPECT_FALSE(QFile::exists(path("out.pdf.printing")));

    // Printing again over it asks first; No keeps the old file.
    options = Open();
    // The second print names the same file, so an overwrite question follows the picker. The
    // queued No answers it and the old bytes must remain.
    fake.scripted.queue(path("out.pdf"));
    fake.scripted.queue(MsgResult::No);
    const QByteArray before = ReadBytes(path("out.pdf"));
    Control<QPushButton>(options, "cmdPrint")->click();
    WaitForPrint();
    EXPECT_TRUE(fake.scripted.prompts().last().text.endsWith("already exists. Do you want to replace it?"));
    EXPECT_EQ(ReadBytes(path("out.pdf")), before);
}

// Each case must end with exactly two prompts, the picker and the message, and with neither the
// PDF nor its .printing file left behind.
TEST_F(PrintCommandsTest, AFailedOrStoppedPrintSaysSoAndLeavesNoPdf) {
    struct Case {
        const char* pdf;
        bool stop;
        const char* message;
    };
    // Fifty thousand lines make the job run long enough for stop to reach it before it ends.
    QString big;
    for (int i = 0; i < 50000; ++i)
        big += QStringLiteral("a line of text to print %1\r\n").arg(i);
    // The missing directory makes the write fail. The second case stops the job right after Print
    // is clicked.
    const Case cases[] = {
        {"missing/out.pdf", false, "could not be written; the text was not printed."},
        {"stopped.pdf", true, "Printing was stopped; the text was not printed."},
    };
    for (const Case& c : cases) {
        fake.scripted.clear();
        fake.text->setText(c.stop ? big : QStringLiteral("short"));
        frmMirelPrintOptions* options = Open();
        fake.scripted.queue(path(c.pdf));
        Control<QPushButton>(options, "cmdPrint")->click();
        if (c.stop)
            commands->printJob().stop();
        WaitForPrint();
        EXPECT_FALSE(QFile::exists(path(c.pdf))) << c.pdf;
        EXPECT_FALSE(QFile::exists(path(c.pdf) + ".printing")) << c.pdf;
        ASSERT_EQ(fake.scripted.prompts().size(), 2) << c.pdf;
        EXPECT_TRUE(fake.scripted.prompts().last().text.endsWith(c.message)) << fake.scripted.prompts().last().text.toStdString();
    }
}

// With no path queued the scripted picker gives no file, so no job starts and the picker is the
// only prompt.
TEST_F(PrintCommandsTest, ACancelledPdfPickerPrintsNothing) {
    frmMirelPrintOptions* options = Open();
    Control<QPushButton>(options, "cmdPrint")->click();
    WaitForPrint();
    EXPECT_EQ(fake.scripted.prompts().size(), 1);
    EXPECT_FALSE(commands->printJob().isRunning());
}

// Three hundred lines fill at least three pages. Two clicks open two separate previews while the
// options stay open.
TEST_F(PrintCommandsTest, EachPreviewShowsEveryPageAndAClickClosesIt) {
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    fake.text->setText(text);
    frmMirelPrintOptions* options = Open();
    auto* preview = Control<QPushButton>(options, "cmdPrintPreview");
    preview->click();
    preview->click();
    EXPECT_TRUE(options->isVisible());
    QList<frmPrintPreview*> previews = fake.window.findChildren<frmPrintPreview*>();
    ASSERT_EQ(previews.size(), 2);
    for (frmPrintPreview* preview : previews)
        preview->job().waitForIdle();
    QCoreApplication::processEvents();
    for (frmPrintPreview* preview : previews)
        EXPECT_GE(preview->pageCount(), 3);
    // QPointer turns null once the preview is deleted. The click schedules that deletion, and
    // sending the deferred-delete events carries it out.
    QPointer<frmPrintPreview> first = previews[0];
    EXPECT_EQ(first->windowTitle(), "Print Preview - click on form to return to application");
    QTest::mouseClick(first, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

}  // namespace
}  // namespace mirel::test
