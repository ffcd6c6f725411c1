#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "print/frmMirelPrintOptions.h"

class QFile;
class QPrinter;
class QProgressDialog;

namespace mirel {

class BackgroundJob;
class MainWindowServices;
class frmPrintPreview;

// File > Print and the toolbar's Print button: the options window, the print job (to a
// printer or a PDF file, in the background, with a way to stop it) and the preview.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    explicit PrintCommands(MainWindowServices& services);
    ~PrintCommands() override;

    // The running print, for whoever needs to wait for or stop it.
    BackgroundJob& printJob() { return *m_printJob; }

    void mnuFilePrint_Click();
    void Print(const PrintChoice& choice);
    frmPrintPreview* Preview(const PrintChoice& choice);

private:
    std::shared_ptr<QFile> OpenTextToPrint(bool selectedText);
    PrintSettings SettingsFor(const PrintChoice& choice) const;
    void PrintFinished(const QVariant& result);
    void PrintStopped();
    void PrintFailed(const QString& reason);
    void EndPrint();

    MainWindowServices& m_services;
    QPointer<frmMirelPrintOptions> m_options;
    BackgroundJob* m_printJob = nullptr;
    QProgressDialog* m_progress = nullptr;
    std::shared_ptr<QPrinter> m_printer;
    QString m_pdfFile;      // the PDF asked for, "" when printing on paper
    QString m_pdfPartial;   // where it is written until it is whole
};

}  // namespace mirel
