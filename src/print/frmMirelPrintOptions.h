#pragma once

#include <QDialog>

#include "print/PainterTarget.h"
#include "print/PrintLayout.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mirel {

class MainWindowServices;

// What the options window hands over for a print or a preview.
struct PrintChoice {
    bool selectedText = false;
    PrintSettings settings;  // the flags and texts; the command set adds font, file and time
    PageOptions page;
    bool landscape = false;
    QString printer;  // "" prints to a PDF file
};

// "Printing Options for Mirel": what to print, line numbers, header and footer, styling,
// page layout and where the pages go. Modeless, so the text can be looked at meanwhile.
class frmMirelPrintOptions : public QDialog {
    Q_OBJECT
public:
    // `printers` are the machine's printers by name; printing to a PDF file is always offered.
    frmMirelPrintOptions(MainWindowServices& services, const QStringList& printers, QWidget* parent);

    PrintChoice choice() const;

signals:
    void printClicked(const PrintChoice& choice);
    void previewClicked(const PrintChoice& choice);

private:
    void BuildControls(const QStringList& printers);
    void chkDate_Click();
    void chkFilename_Click();
    void cmbPrintWhat_Click(int index);
    void cmdPrint_Click();
    QString FileName() const;

    MainWindowServices& m_services;
    QLabel* lblFilename = nullptr;
    QComboBox* cmbPrintWhat = nullptr;
    QCheckBox* chkLineNum = nullptr;
    QLineEdit* txtHeader[2] = {nullptr, nullptr};
    QCheckBox* chkFilename = nullptr;
    QCheckBox* chkDate = nullptr;
    QGroupBox* frameFormatting = nullptr;
    QCheckBox* chkFunction = nullptr;
    QCheckBox* chkComment = nullptr;
    QCheckBox* chkPageNumber = nullptr;
    QComboBox* cmbPrintHow = nullptr;
    QComboBox* cmbPrinter = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintPreview = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// The text the printer list shows for printing to a PDF file.
inline const QString PrintToPdfChoice = QStringLiteral("PDF file");

}  // namespace mirel
