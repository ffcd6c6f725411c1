#pragma once

#include <QWidget>

#include "search/SearchEngine.h"
#include "search/SearchResults.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace mirel {

class BackgroundJob;
class MainWindowServices;

// The power search window: the directories to search, the options, the two result lists,
// Stop and Save Results, and the way back into the main window from a result. The search
// itself runs in the background; rows stream into the lists while it runs.
class frmSearchPower : public QWidget {
    Q_OBJECT
public:
    explicit frmSearchPower(MainWindowServices& services, QWidget* parent = nullptr);
    ~frmSearchPower() override;

    // Copies the main window's path list (or all path lists) and pattern list; says so
    // when there is no directory to search.
    void Form_Load();
    void SetSearchText(const QString& text);
    bool searching() const;

    void cmdSearch_Click();
    void cmbCancel_Click();
    void cmdSave_Click();
    void optDisplay_Click(int index);
    void optLookIn_Click(int index);
    void lvResults_DblClick();
    void lstMatches_DblClick();

signals:
    // A run ended (finished or stopped) and the window is idle again.
    void searchEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateOptions();
    QWidget* CreatePositionFrame(const QString& checkCaption, const QString& frameCaption, const char* checkName,
                                 const char* frameName, const char* comboName, const char* textName,
                                 QCheckBox*& check, QFrame*& frame);
    QWidget* CreateResults();
    void CreatePathListMenu();

    void lstPath_Click();
    void lstPath_CheckChanged(QTreeWidgetItem* item, int column);
    void mnuPathListAllOn_Click();
    void mnuPathListAllOff_Click();
    void mnuPathListSubDir_Click();
    void chkWholeWord_Click();
    void chkRegex_Click(bool checked);
    void SetAllChecks(bool checked);

    int lookIn() const;
    ResultForm resultForm() const;
    QString SelectedPathEntry() const;
    std::vector<SearchDirectoryEntry> EntriesToSearch(int where) const;
    void ShowBatch(const QVariant& items);
    void SearchEnded(const SearchSummary& summary);
    void SetResultsCaption(bool partial);
    bool reportShown() const;
    void SelectTextInLine(qint64 line, const QString& text);
    void ShowClock();

    MainWindowServices& m_services;
    BackgroundJob* m_search = nullptr;
    SearchResultStore m_store;
    SearchResultsModel* m_report = nullptr;
    MatchingFilesModel* m_names = nullptr;
    // What the running search was asked: its form decides where rows go.
    ResultForm m_runForm = ResultForm::FileDetails;
    int m_runWhere = 3;
    QString m_runText;
    QString m_runPath;
    bool m_checkJustChanged = false;
    bool m_fillingPaths = false;

public:
    QLineEdit* txtSearch = nullptr;
    QComboBox* cmbSearchType = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkRegex = nullptr;
    QLabel* lblPatternError = nullptr;
    QButtonGroup* optLookIn = nullptr;
    QComboBox* cmbFilePattern = nullptr;
    QCheckBox* chkAnyLine = nullptr;
    QFrame* frameLine = nullptr;
    QCheckBox* chkAnyCol = nullptr;
    QFrame* frameCol = nullptr;
    QButtonGroup* optDisplay = nullptr;
    QCheckBox* chkClearResults = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmbCancel = nullptr;
    QPushButton* cmdSave = nullptr;
    QTreeWidget* lstPath = nullptr;
    QTreeView* lvResults = nullptr;
    QListView* lstMatches = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* panels[3] = {nullptr, nullptr, nullptr};
    QMenu* mnuPathList = nullptr;
    QTimer* m_clock = nullptr;
};

}  // namespace mirel
