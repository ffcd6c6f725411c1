#pragma once

#include <QStatusBar>

class QLabel;

namespace mirel {

// The main window's status bar: four panels found by key ("Status", "FileName", "Total",
// "FileDate"), each a label of that object name.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void setPanelText(const QString& key, const QString& text);
    QString panelText(const QString& key) const;

signals:
    void panelClicked(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* panel(const QString& key) const;
};

}  // namespace mirel
