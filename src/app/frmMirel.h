#pragma once

#include <QMainWindow>

#include "app/SessionState.h"

class QAction;
class QMenu;

namespace mirel {

class StatusPanels;
class UserDialogs;

// The main window. It lives from start to end of the program and owns the session state.
class frmMirel : public QMainWindow {
    Q_OBJECT
public:
    // programDirectory holds the settings, log and list files; baseName names the settings
    // and log files; commandLine is the file to show once the session is restored.
    frmMirel(const QString& programDirectory, const QString& baseName, UserDialogs& dialogs,
             QString commandLine = {}, QWidget* parent = nullptr);
    ~frmMirel() override;

    // The start-up sequence; called once, before the window is first shown.
    void Form_Load();
    // Stores the session and ends the program.
    void EndMirel();

    SessionState& session() { return m_session; }
    const SessionState& session() const { return m_session; }
    UserDialogs& dialogs() { return m_dialogs; }
    StatusPanels* status() const { return m_status; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void mnuFileExit_Click();

    // Start-up steps, in the order Form_Load runs them.
    void ComputeSessionFileNames();
    void StartUpCheck();
    void WriteTitleAndVersion();
    void ReadListFileNames();
    void ApplyReadOnlyMode();
    void CreateDefaultFilesWhenNoPathList();
    void StartMirelWithSettings();
    void OpenCommandLineFile();
    void ReadContentsLineChangeWidth();

    QString ReadSetting(const char* section, const char* key) const;
    void WriteSetting(const char* section, const char* key, const QString& value);

    UserDialogs& m_dialogs;
    QString m_commandLine;
    SessionState m_session;
    bool m_ending = false;

    StatusPanels* m_status = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileExit = nullptr;
};

}  // namespace mirel
