/*
 * Builds the print options dialog, fills its header and footer from the session's file name and
 * the clock, and turns the controls' state into a PrintChoice. BuildControls lays out and wires
 * the widgets. The constructor then sets the starting state and calls the click handlers itself,
 * because setting a value in code does not raise the clicked or activated signals they are wired
 * to. The handlers keep the header, the footer and the line-number box in step with each other.
 * choice() reads every control when Print or Preview is pressed.
 */
#include "print/frmMirelPrintOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/SessionState.h"
#include "document/TextArea.h"
#include "ui/DialogControls.h"
#include "ui/MainWindowServices.h"

namespace mirel {

namespace {

// Added to the header's file name while only selected text is printed, as in "notes.txt  (selected
// text)".
const QString SelectionSuffix = QStringLiteral("  (selected text)");

// A labelled control: the label's caption is what a screen reader says for it.
template <class Control>
Control* Labelled(Control* control, const QString& caption, const QString& name, QGridLayout* grid, int row) {
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    control->setObjectName(name);
    control->setAccessibleName(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    return control;
}

}  // namespace

frmMirelPrintOptions::frmMirelPrintOptions(MainWindowServices& services, const QStringList& printers,
                                           QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("frmMirelPrintOptions"));
    setWindowTitle(QStringLiteral("Printing Options for Mirel"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls(printers);

    // The label shows the full stored path, while the header uses only its file name.
    lblFilename->setText(QStringLiteral("Printing ") + m_services.session().glbFilename);
    const bool selection = !m_services.textArea().selText().isEmpty();
    // Index 1 is "Selected Text", chosen whenever the main text has a selection.
    cmbPrintWhat->setCurrentIndex(selection ? 1 : 0);
    // This must run before the filename box is checked: it decides whether line numbers are
    // enabled, and chkFilename_Click reads that to decide on the selection suffix.
    cmbPrintWhat_Click(cmbPrintWhat->currentIndex());
    chkFilename->setChecked(true);
    // setChecked does not emit clicked, so the handler is called here to fill the header.
    chkFilename_Click();
    chkDate->setChecked(true);
    chkDate_Click();
}

void frmMirelPrintOptions::BuildControls(const QStringList& printers) {
    auto* grid = new QGridLayout;
    lblFilename = new QLabel(this);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    // The file label spans all three columns of row 0.
    grid->addWidget(lblFilename, 0, 0, 1, 3);

    cmbPrintWhat = Labelled(new QComboBox(this), QStringLiteral("What do you want to Print :"),
                            QStringLiteral("cmbPrintWhat"), grid, 1);
    // choice() and cmbPrintWhat_Click rely on this order: index 0 is the whole document and index
    // 1 the selection.
    cmbPrintWhat->addItems({QStringLiteral("Entire Document"), QStringLiteral("Selected Text")});
    chkLineNum = NewDialogCheckBox(QStringLiteral("Line Numbers"), QStringLiteral("chkLineNum"), this);
    grid->addWidget(chkLineNum, 1, 2);

    txtHeader[0] = Labelled(new QLineEdit(this), QStringLiteral("Header :"), QStringLiteral("txtHeader_0"), grid, 2);
    chkFilename = NewDialogCheckBox(QStringLiteral("Filename"), QStringLiteral("chkFilename"), this);
    grid->addWidget(chkFilename, 2, 2);
    txtHeader[1] = Labelled(new QLineEdit(this), QStringLiteral("Footer :"), QStringLiteral("txtHeader_1"), grid, 3);
    chkDate = NewDialogCheckBox(QStringLiteral("Date / Time"), QStringLiteral("chkDate"), this);
    grid->addWidget(chkDate, 3, 2);
    chkPageNumber = NewDialogCheckBox(QStringLiteral("Page number in Footer"), QStringLiteral("chkPageNumber"), this);
    grid->addWidget(chkPageNumber, 4, 1);

    frameFormatting = new QGroupBox(QStringLiteral("Print Formatting Options"), this);
    frameFormatting->setObjectName(QStringLiteral("frameFormatting"));
    frameFormatting->setAccessibleName(frameFormatting->title());
    auto* formatting = new QVBoxLayout(frameFormatting);
    chkFunction = NewDialogCheckBox(QStringLiteral("Print Function Headers in Bold"), QStringLiteral("chkFunction"), frameFormatting);
    chkComment = NewDialogCheckBox(QStringLiteral("Print Comment Lines in Italic"), QStringLiteral("chkComment"), frameFormatting);
    formatting->addWidget(chkFunction);
    formatting->addWidget(chkComment);
    grid->addWidget(frameFormatting, 5, 0, 1, 3);

    cmbPrintHow = Labelled(new QComboBox(this), QStringLiteral("How do you want it Printed:"),
                           QStringLiteral("cmbPrintHow"), grid, 6);
    // choice() reads these by index: 0 is portrait, 1 is landscape and 2 is two-column condensed
    // landscape.
    cmbPrintHow->addItems({QStringLiteral("Normal, Portraight Mode"), QStringLiteral("Landscape Mode"),
                           QStringLiteral("Condensed Landscape (2 columns)")});
    cmbPrinter = Labelled(new QComboBox(this), QStringLiteral("Printer :"), QStringLiteral("cmbPrinter"), grid, 7);
    // The PDF entry stays at index 0, ahead of the machine's printers, which is how choice() tells
    // it apart.
    cmbPrinter->addItem(PrintToPdfChoice);
    cmbPrinter->addItems(printers);

    cmdPrint = NewDialogButton(QStringLiteral("Print"), QStringLiteral("cmdPrint"), this);
    cmdPrintPreview = NewDialogButton(QStringLiteral("Preview"), QStringLiteral("cmdPrintPreview"), this);
    cmdCancel = NewDialogButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this);
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the three buttons to the right.
    buttons->addStretch();
    for (QPushButton* button : {cmdPrint, cmdPrintPreview, cmdCancel})
        buttons->addWidget(button);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);

    connect(chkDate, &QCheckBox::clicked, this, &frmMirelPrintOptions::chkDate_Click);
    connect(chkFilename, &QCheckBox::clicked, this, &frmMirelPrintOptions::chkFilename_Click);
    // activated fires only on the user's choices, not on setCurrentIndex in the constructor.
    connect(cmbPrintWhat, &QComboBox::activated, this, &frmMirelPrintOptions::cmbPrintWhat_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMirelPrintOptions::cmdPrint_Click);
    // Preview leaves the dialog open, so options can be changed and previewed again.
    connect(cmdPrintPreview, &QPushButton::clicked, this, [this] { emit previewClicked(choice()); });
    // With WA_DeleteOnClose, cancelling also deletes the dialog.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString frmMirelPrintOptions::FileName() const {
    // Only the last part of the path is kept: "docs/notes.txt" gives "notes.txt".
    return QFileInfo(m_services.session().glbFilename).fileName();
}

void frmMirelPrintOptions::chkDate_Click() {
    // Unchecking empties the footer, including anything typed into it. Checking replaces it with a
    // date text built from the current time.
    txtHeader[1]->setText(chkDate->isChecked() ? FooterDateText(QDateTime::currentDateTime()) : QString());
}

void frmMirelPrintOptions::chkFilename_Click() {
    if (!chkFilename->isChecked())
        txtHeader[0]->clear();
    else
        txtHeader[0]->setText(FileName() + (chkLineNum->isEnabled() ? QString() : SelectionSuffix));
}

void frmMirelPrintOptions::cmbPrintWhat_Click(int index) {
    const bool selection = index == 1;
    // Line numbers are turned off and locked while the selection is printed. Choosing the whole
    // document enables the box again but leaves it unchecked.
    if (selection)
        chkLineNum->setChecked(false);
    chkLineNum->setEnabled(!selection);
    // The header is rewritten only while the filename box is checked, and this replaces anything
    // typed into it.
    if (chkFilename->isChecked())
        txtHeader[0]->setText(FileName() + (selection ? SelectionSuffix : QString()));
}

void frmMirelPrintOptions::cmdPrint_Click() {
    // The signal goes out before close(), which deletes the dialog, so receivers get the choice
    // while the dialog still exists.
    emit printClicked(choice());
    close();
}

PrintChoice frmMirelPrintOptions::choice() const {
    PrintChoice choice;
    choice.selectedText = cmbPrintWhat->currentIndex() == 1;
    choice.settings.lineNumbers = chkLineNum->isChecked();
    choice.settings.header = txtHeader[0]->text();
    choice.settings.footer = txtHeader[1]->text();
    choice.settings.boldFunctions = chkFunction->isChecked();
    choice.settings.italicComments = chkComment->isChecked();
    choice.page.pageNumbers = chkPageNumber->isChecked();
    // Both landscape entries, at indexes 1 and 2, set landscape.
    choice.landscape = cmbPrintHow->currentIndex() > 0;
    // Condensed mode adds two columns at 0.7 font scale; the other modes keep PageOptions' own
    // column and scale values.
    if (cmbPrintHow->currentIndex() == 2) {
        choice.page.columns = 2;
        choice.page.fontScale = 0.7;
    }
    // Index 0 is the PDF entry and gives an empty printer name; any other index hands over the
    // printer's shown name.
    choice.printer = cmbPrinter->currentIndex() == 0 ? QString() : cmbPrinter->currentText();
    return choice;
}

}  // namespace mirel
